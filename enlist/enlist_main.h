// enlist from start to end: intro, category menu, credits.
#pragma once

// Puts every global of enlist in its start state.
void ResetEnlistGlobals();

// The whole program; ends through EndProgram(0) after Esc in the menu.
void EnlistMain();
