#include "prism/screen/prism_main.h"

#include "console/console.h"
#include "prism/screen/edit_record.h"
#include "prism/screen/editor_screen.h"
#include "prism/screen/file_list.h"
#include "prism/core/ini_config.h"
#include "prism/screen/ini_report.h"
#include "prism/screen/messages.h"
#include "prism/screen/record_panel.h"
#include "prism/screen/sauce_record.h"
#include "prism/screen/window_stack.h"

std::string SelectedFile;
bool RescanRequested = true;

namespace {

// Runs on every way out: normal end, fatal error, INI error, break.
void ReleaseTables() {
  ReleaseIniTables();
  ReleaseFileList();
}

// Everything a run changes starts as it does at power-on, so that a run
// never sees what an earlier one in the same process left behind.
void StartFresh() {
  while (WindowStack) {
    WindowStackElement* below = WindowStack->below;
    delete WindowStack;
    WindowStack = below;
  }
  SelectedFile.clear();
  RescanRequested = true;
  TInfoUsed = {};
  FlagUsed = {};
  IsBinType = false;
}

}  // namespace

void PrismMain() { PrismMain(IniFilePath()); }

void PrismMain(const std::string& iniPath) {
  StartFresh();
  SetUpScreenWriter();
  ClearSauce();

  ConsoleWriteLine();
  ConsoleWriteLine(BannerLine);
  ConsoleWriteLine();
  AddExitHandler(ReleaseTables);

  // The five INI tables, then the file list, each only when memory holds it.
  bool reserved = ReserveIniTables();
  reserved = ReserveFileList() && reserved;
  if (!reserved) {
    ConsoleWriteLine("Insufficient memory available");
    EndProgram(1);
  }

  // Ctrl+Break is acted on at every key read and console output from here
  // on: the console does it, nothing to switch on.
  LoadIniFile(iniPath);
  if (!HasVga()) FatalError("PRISM ][ Requires a VGA Card");

  SetTextMode();
  UpdateScrollBar(0, 1, true);  // 8-pixel cells, editor glyphs, a full bar
  HideCursor();
  DrawRecordPanel(true, false, false);

  RescanRequested = true;
  do {
    SelectedFile = BrowseFiles(RescanRequested);
    RescanRequested = false;
    if (!SelectedFile.empty()) EditRecord(SelectedFile);
  } while (!SelectedFile.empty());

  SetTextMode();
  ConsoleWriteLine(BannerLine);
  ConsoleWriteLine("Done.");
  EndProgram(0);
}
