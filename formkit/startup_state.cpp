#include "formkit/startup_state.h"

#include "console/console.h"
#include "formkit/input_fields.h"
#include "formkit/keyboard.h"
#include "formkit/screen_writer.h"
#include "formkit/string_helpers.h"

namespace formkit {

StartupRecord StartupState;

void StartToolkit() {
  StartupState.CursorCol = ReadCursorColumn();
  StartupState.CursorRow = ReadCursorRow();
  StartupState.Attr = CurrentAttr;
  Display.Init();
  StartBeep();
  CharSet.Init();
  Mouse.Init();
  Keyboard.Init();
  MainScreen.InitScreen(0, 0, 0);
  ScrollChars.Init();
  // Colour or mono is chosen once, from the display as it is now.
  FieldLook.Init(IsColourDisplay());
  NumberFormat.Init();
}

}  // namespace formkit
