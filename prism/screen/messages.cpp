/*
 * Status-line messages save the row's cells, draw over them, block until Enter and put the cells
 * back, so callers never redraw the row. WithReason builds texts that fit this line, and
 * FatalError leaves the program instead.
 */
#include "prism/screen/messages.h"

#include <string>

#include "console/console.h"
#include "prism/screen/editor_keys.h"
#include "prism/screen/editor_screen.h"
#include "prism/core/text_encoding.h"
#include "prism/core/text_ops.h"

void ShowMessage(std::string_view text, uint8_t attribute) {
  const int columns = ScreenWriter.columnsPerRow;
  // Each cell takes two bytes, a character and an attribute, hence columns * 2.
  std::string saved(size_t(columns) * 2, '\0');
  CopyCells(CellAddress(StatusLine, 1), reinterpret_cast<uint8_t*>(saved.data()), columns);

  PutString(RepeatChar(' ', columns), StatusLine, 1, attribute);
  // Kept clear of the prompt, with a blank between them.
  PutString(text.substr(0, MessageWidth), StatusLine, 2, attribute);
  PutString("Press [Enter]", StatusLine, 67, attribute);

  while (ReadCommandKey() != CommandKeyEnter) {
  }

  CopyCells(reinterpret_cast<const uint8_t*>(saved.data()), CellAddress(StatusLine, 1), columns);
}

void ShowError(std::string_view text) { ShowMessage(text, ErrorAttribute); }

std::string WithReason(std::string_view words, std::string_view reason) {
  std::string text(words);
  // The 2 counts the ": " separator. For example, 60 characters of words and a 3-character reason
  // make 65, which is over 64, so the reason is dropped.
  if (!reason.empty() && text.size() + 2 + reason.size() <= MessageWidth)
    text.append(": ").append(reason);
  return text;
}

void FatalError(std::string_view text) {
  SetTextMode();
  ConsoleWriteLine();
  ConsoleWriteLine(BannerLine);
  ConsoleWriteLine();
  ConsoleWriteLine("FATAL ERROR :\a");
  ConsoleWriteLine(ReportText(text));
  EndProgram(1);
}
