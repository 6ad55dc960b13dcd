#include "console/terminal/terminal_presenter.h"
#include "enlist/enlist_main.h"

int main() { return console::RunInTerminal(EnlistMain, "enlist"); }
