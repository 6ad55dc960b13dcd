// The questions of each category, in one table per category that both the
// form pages and the file writer read: the answer a question fills, the
// field laid over its dotted box on the category's page, and the words the
// application file writes it under. A question is added in one place.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "enlist/application_answers.h"
#include "enlist/screen_images.h"

// What a field does beyond its place and size.
enum class FieldExtra { None, UpperCase, SysOp, NeedsSysOp };

// A field over a dotted box: its first cell, and either a free-text width
// and length or a mask.
struct FieldLayout {
  int column, row;
  int visibleWidth = 0, maxLength = 0;
  std::string_view mask = {};
  FieldExtra extra = FieldExtra::None;
};

// How an answer stands in the application file.
enum class FileLine {
  AfterLabel,    // the label (a question ending in ": " or ":"), then the answer
  Joined,        // one space and the answer at the end of the line before
  UnderHeading,  // an empty line, the label alone, then the answer on a line of its own
  Continued,     // on a line of its own, under the heading before
};

struct Question {
  AnswerMember answer;
  FieldLayout field;
  FileLine line;
  std::string_view label;  // empty for Joined and Continued
};

struct CategoryQuestionTable {
  ScreenImageIndex image;    // the category's form page
  int tabDashes;             // the section box of the file: its tab
  std::string_view heading;  // and its heading line
  std::vector<Question> questions;  // in visiting order, which is the file's
};

// Indexed by category 1-9; element 0 is unused.
extern const std::array<CategoryQuestionTable, CategoryCount + 1> CategoryQuestions;
