// The edit form: every field of one file's record with the single-line
// editor, the F2 pick list of data type and file type pairs, F10 to save
// and Esc to drop the changes.
#pragma once

#include <cstdint>
#include <string>

#include "prism/screen/edit_line.h"

// The field being edited, 0-24 (see the field table in edit_record.cpp).
extern int FormField;
constexpr int FormFieldCount = 25;

// Opens the record of `fileName` in the form and returns on Esc or a
// successful F10, or at once when its record is inconsistent (and is not
// repaired). A file without a record gets one from Autodetect. The file
// changes only on F10, and only the file (device and inode) the form was
// opened on. A failed F10 ("Error adding SAUCE: reason") leaves the file as
// it was and the form open with every field as typed.
void EditRecord(const std::string& fileName);

// Edits a fixed-width character field of the record at (row, column) and
// stores it padded with spaces; returns the key that ended the editing (0
// when the field was filled). Only characters of `accepted` can be typed;
// by default every character of code page 437, as SAUCE text is.
uint8_t EditTextField(char* field, int width, int column, int row,
                      const CharSet& accepted = TextCharacters);

// Edits a number of at most `digits` digits; a number above `most` is
// stored as `most`, so nothing is kept that does not fit its field. An
// empty field is 0.
uint8_t EditNumberField(uint16_t& value, int digits, int column, int row, uint16_t most = 65535);

// The F2 pick list: it opens on the record's pair (the first entry when
// the INI file does not name it) and shows an up or down arrow in its last
// column where entries lie above or below the window. Enter takes the
// highlighted pair, clears Flags and the TInfo values the pair gives no
// label, and redraws the panel; Esc changes
// nothing. A pair whose codes do not fit the record's bytes is refused with
// a beep.
void PickFileType();

// SAUCE keeps the aspect ratio in flag bits 3 and 4 as one field (1
// legacy, 2 square, 3 invalid) for the types whose flags are ANSiFlags
// (Character ASCII, ANSi and ANSiMation, and binary text). Bit 3 set
// there clears bit 4, so a saved record never carries the invalid value.
void KeepAspectRatioValid();
