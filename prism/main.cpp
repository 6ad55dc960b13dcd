#include "console/terminal/terminal_presenter.h"
#include "prism/prism_main.h"

int main() { return console::RunInTerminal(PrismMain, "prism"); }
