// Text between the record's code page 437 fields and the UTF-8 of the
// command line and of JSON.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A fixed-width code page 437 field as UTF-8, trailing blanks and NULs left
// out; the bytes show as on the screen (0x01 as ☺).
std::string FieldToUtf8(const char* field, size_t width);

// The code page 437 bytes of a UTF-8 text; nullopt with the reason in
// `why` for invalid UTF-8, a control character or a character code page
// 437 lacks (its glyphs for 0x01-0x1F, such as ☺, are taken).
std::optional<std::string> Utf8ToCp437(std::string_view text, std::string& why);

// `text` for a report on the normal screen: each control character (0-31
// and 127) becomes the UTF-8 of its code page 437 glyph, as the screen
// shows it, so that a report shows what a file holds and the terminal acts
// on none of it. Other bytes pass as they are.
std::string ReportText(std::string_view text);
