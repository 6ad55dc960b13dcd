// The book of form pages: General Info, one page per ticked category and the
// essay, each an image with the toolkit's fields laid over its dotted boxes.
// Every answer lives in ApplicationAnswers, which outlasts the pages.
#pragma once

#include <cstdint>

#include "enlist/application_answers.h"

// The key hook of every page: PgUp ends the form with 9, PgDn with 10. It
// also enables the board fields of General Info unless the SysOp answer, as
// it stands before this key, is "N", and takes a save's failure report off
// the page.
uint8_t PageHook(uint16_t& key, int& col, int& row, int16_t& id);

// Leads through General Info, the ticked categories among firstCategory to
// lastCategory and the essay; returns after Esc or a save, with MenuScreen
// back on display. A save that fails is reported on the page in words, and
// the applicant goes on where they were.
void RunApplicationPages(int firstCategory, int lastCategory);
