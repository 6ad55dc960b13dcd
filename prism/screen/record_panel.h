// The screen frame and the record panel right of the file list: the
// in-memory SauceRecord with the names the INI file gives to its data type,
// file type, TInfo fields and flag bits.
#pragma once

#include <array>

// Recomputed by every DrawRecordPanel that shows a record.
extern std::array<bool, 4> TInfoUsed;  // TInfo1-4 have a label
extern std::array<bool, 4> FlagUsed;   // flag bits 0-3 have a name
extern bool IsBinType;                 // FileType is half the width

// Draws the panel, with the whole frame around it when `withFrame`, for
// the record in memory when `hasRecord` (else "FILE HAS NO SAUCE"), with
// the editable values in the edit form's colour when `editing`.
//
// What the panel cannot show (TInfo values without a label, flag bits
// without a name, bits 4-7) stays in the record as read, so saving a record
// changes only what the user changed.
void DrawRecordPanel(bool withFrame, bool hasRecord, bool editing);
