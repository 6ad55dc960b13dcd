/*
 * Turns a group pack folder into a GroupPack and back again. LoadGroupPack reads GROUP.TXT through
 * Reader, which keeps each meaningful line with its number, and Parse, which walks those lines as
 * blocks (category, notice, essay) and gathers every problem with the line it came from. It then
 * fills in defaults, reads each screen or falls back to Kelp's, and hands back a pack only when no
 * problem was found. GroupText and ExportGroupPack go the other way, writing GROUP.TXT and every
 * screen into a new folder without overwriting anything. Text lives in code page 437 in memory and
 * is converted from and to UTF-8 at the file's edge.
 */
#include "enlist/group_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "console/cp437.h"
#include "formkit/string_helpers.h"

namespace {

// Placeholder in the application file name; LoadGroupPack's default name and the check in Parse
// both require it.
constexpr std::string_view AbbreviationMark = "<abbreviation>";
constexpr int MaxTextLength = 255;
// Longest field lengths: a number box under a short question holds 22, one across a long or more
// row 77, a text 80.
constexpr int MaxShortNumber = 22, MaxLongNumber = 77, MaxText = 80;
// A SAUCE record is the last 128 bytes of a file; each of its comment lines is 64 bytes.
constexpr size_t SauceRecordBytes = 128, CommentLineBytes = 64;

// ---- Text --------------------------------------------------------------

// UTF-8 into code page 437; false with the character that has no place.
bool ToCp437(std::string_view utf8, std::string& out, std::string& why) {
  // Walks one UTF-8 sequence per step: the lead byte gives the count of continuation bytes (0 to
  // 3), -1 for a byte that cannot start one.
  out.clear();
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = uint8_t(utf8[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // For extra 0 the right side is size+1, so this never fires; otherwise it catches a sequence
    // cut off by the end of the text.
    if (extra < 0 || i + size_t(extra) >= utf8.size() + (extra == 0 ? 1 : 0)) {
      why = "this is not UTF-8 text";
      return false;
    }
    // The lead byte keeps its low 6-extra bits; for two bytes (extra 1) that is 0x1F.
    char32_t code = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const unsigned char next = uint8_t(utf8[i + size_t(k)]);
      if ((next & 0xC0) != 0x80) {
        why = "this is not UTF-8 text";
        return false;
      }
      code = code << 6 | (next & 0x3F);
    }
    const std::string shown(utf8.substr(i, size_t(extra) + 1));
    i += size_t(extra) + 1;
    // Controls and DEL are refused before the table lookup; a lookup result of zero or below
    // counts as no place in the code page.
    const int byte = code < 0x20 || code == 0x7F ? -1 : console::UnicodeToCp437(code);
    if (byte <= 0) {
      why = code < 0x20 ? "a control character (a tab?) has no place in a text"
                        : "\"" + shown + "\" is not in code page 437, which the screens and the file use";
      return false;
    }
    out += char(byte);
  }
  return true;
}

// Each code page 437 byte maps through the table, so every byte value gives some character.
std::string ToUtf8(std::string_view cp437) {
  std::string out;
  for (unsigned char c : cp437) console::AppendUtf8(out, console::Cp437ToUnicode[c]);
  return out;
}

// No escaping is needed: Reader::Text takes everything between the first and last quote, quotes
// inside included.
std::string Quote(std::string_view cp437) { return "\"" + ToUtf8(cp437) + "\""; }

// ---- Reading GROUP.TXT -------------------------------------------------

struct Line {
  // The line's number in the file, counting the blank and comment lines that were skipped, so
  // problems point at the right place.
  int number;
  std::string keyword, rest;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return std::string(s);
}

class Reader {
 public:
  // Splits the text into lines, drops a UTF-8 byte order mark from the first, skips blank lines
  // and # comments, and cuts each rest into a lowercase keyword and its trimmed remainder.
  Reader(std::string path, const std::string& text) : path_(std::move(path)) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
      ++number;
      if (number == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
      std::string line = Trimmed(raw);
      if (line.empty() || line[0] == '#') continue;
      size_t space = line.find_first_of(" \t");
      // A line with no blank after its keyword has an empty rest.
      Line l{number, line.substr(0, space), space == std::string::npos ? "" : Trimmed(line.substr(space))};
      for (char& c : l.keyword) c = char(std::tolower(uint8_t(c)));
      lines_.push_back(std::move(l));
    }
  }

  void Problem(int line, const std::string& what) { problems_.push_back({line, what}); }
  std::vector<PackProblem>& Problems() { return problems_; }
  const std::vector<Line>& Lines() const { return lines_; }

  // The text of a line: between the first and the last double quote, or
  // the words as they stand; in code page 437.
  bool Text(const Line& l, std::string& out) {
    // A leading quote demands a closing one as the last character; without a leading quote the
    // whole rest is the text.
    std::string_view rest = l.rest;
    if (!rest.empty() && rest.front() == '"') {
      if (rest.size() < 2 || rest.back() != '"') {
        Problem(l.number, "the text has no closing \" at the end of the line");
        return false;
      }
      rest = rest.substr(1, rest.size() - 2);
    }
    std::string why;
    if (!ToCp437(rest, out, why)) {
      Problem(l.number, why);
      return false;
    }
    // The limit counts code page 437 bytes, after conversion, so a multi-byte UTF-8 character
    // counts once.
    if (int(out.size()) > MaxTextLength) {
      Problem(l.number, "the text is " + std::to_string(out.size()) + " characters; a text holds " +
                            std::to_string(MaxTextLength));
      return false;
    }
    return true;
  }

 private:
  std::string path_;
  std::vector<Line> lines_;
  std::vector<PackProblem> problems_;
};

// A section box of the file, as Kelp's look, around `name`.
std::vector<std::string> DefaultBox(const std::string& name) {
  using formkit::Replicate;
  // For "Essay Section" (13 characters) the top rule is 16 dashes, the heading is 20 characters
  // plus 56 dashes and a dot, 77 in all, matching the 77-wide body and bottom lines.
  const int tab = int(name.size()) + 3;
  std::string heading = ",-' " + name + "  `";
  heading += Replicate(std::max(1, 76 - int(heading.size())), '-') + ".";
  return {"  ," + Replicate(tab, '-') + ".", heading, "|" + Replicate(75, ' ') + "|",
          "`" + Replicate(75, '-') + "'", ""};
}

// Kelp's named answers, by name: a pack that names one shares it.
const std::map<std::string, AnswerMember>& KelpAnswers() {
  // Built once from KelpGroup's questions; a name used by several of them keeps the member of the
  // last one met.
  static const auto names = [] {
    std::map<std::string, AnswerMember> m;
    for (const PackCategory& c : KelpGroup().categories)
      for (const PackQuestion& q : c.questions) m[q.answer.name] = q.answer.member;
    return m;
  }();
  return names;
}

bool ParseNumber(const std::string& word, int& value) {
  // At most four digits, so stoi cannot overflow.
  if (word.empty() || word.size() > 4 || !std::all_of(word.begin(), word.end(), ::isdigit)) return false;
  value = std::stoi(word);
  return true;
}

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// What a block of GROUP.TXT is building.
enum class Block { None, Category, Notice, Essay };

struct Parsed {
  GroupPack pack;
  std::vector<MenuPlace> places;
  // One entry per category, holding the line its block starts on.
  std::vector<int> categoryLines;  // by the categories' order in the file
  std::vector<bool> hasField;      // by question, in the order met
  bool hasName = false, hasEssay = false, hasEssaySection = false;
};

// Checks one "field" line and sets the question's kind and length; every error is reported on that
// line rather than stopping the parse.
void CheckField(Reader& r, const Line& l, PackQuestion& q) {
  const std::vector<std::string> words = Words(l.rest);
  const std::string kind = words.empty() ? "" : words[0];
  const bool wide = q.form == QuestionForm::Long || q.form == QuestionForm::More;
  const bool lengthGiven = words.size() > 1;
  int length = 0;
  // A second word must be a plain number and nothing may follow it.
  if (lengthGiven && (!ParseNumber(words[1], length) || words.size() > 2)) {
    r.Problem(l.number, "\"" + l.rest + "\": a field is a kind and, for text and number, a length");
    return;
  }
  if (kind == "text" || kind == "number") {
    q.kind = kind == "text" ? FieldKind::Text : FieldKind::Number;
    // For a number the limit depends on the box: a long or more question's box spans the row, so
    // 77; a short or also box gets 22.
    const int most = kind == "text" ? MaxText : wide ? MaxLongNumber : MaxShortNumber;
    if (!lengthGiven)
      r.Problem(l.number, "a " + kind + " field needs its length (\"field " + kind + " 20\")");
    else if (length < 1 || length > most)
      r.Problem(l.number, "a " + kind + " field of this question holds 1 to " +
                              std::to_string(most) + " characters, not " + std::to_string(length));
    // The length is stored even when it was out of range; the problem already recorded keeps the
    // pack from loading.
    q.length = length;
    return;
  }
  // Chosen before the kind is checked; an unknown kind returns below without using it.
  const FieldKind fixed = kind == "date" ? FieldKind::Date : kind == "phone" ? FieldKind::Phone
                                                                             : FieldKind::YesNo;
  if (kind != "date" && kind != "phone" && kind != "yes/no") {
    r.Problem(l.number, "unknown field kind \"" + kind + "\": text, number, date, phone or yes/no");
    return;
  }
  if (lengthGiven) r.Problem(l.number, "a " + kind + " field has a length of its own; give none");
  q.kind = fixed;
}

Parsed Parse(Reader& r) {
  Parsed p;
  GroupPack& pack = p.pack;
  // Category 0 is left empty, so the first real category is index 1; the loops in LoadGroupPack
  // and ExportGroupPack start there.
  pack.categories.resize(1);
  Block block = Block::None;
  MenuPlace* place = nullptr;
  PackCategory* category = nullptr;
  PackQuestion* question = nullptr;
  bool questionHasField = false;
  std::set<std::string> answerNames;
  // Closes the current question, reporting one that never got a field line; called before each new
  // question and at each block's end.
  auto endQuestion = [&] {
    if (question && !questionHasField)
      r.Problem(question->line, "the question has no field line (\"field text 50\", \"field number 4\","
                                " \"field date\", \"field phone\" or \"field yes/no\")");
    question = nullptr;
  };
  // Runs when a new block starts and after the last line: checks the finished category or notice
  // for its required lines, and gives a category without section lines a default box named by its
  // submenu, else its menu.
  auto endBlock = [&] {
    endQuestion();
    if (block == Block::Category || block == Block::Notice) {
      if (place->menu.empty())
        r.Problem(place->line, std::string("the ") + (block == Block::Notice ? "notice" : "category") +
                                   " names no menu entry (\"menu\")");
      if (block == Block::Notice && place->submenu.empty())
        r.Problem(place->line, "the notice needs its line in the sub-menu (\"submenu\")");
      if (block == Block::Notice && place->notice.empty())
        r.Problem(place->line, "the notice has no text (\"text\")");
    }
    if (block == Block::Category) {
      if (category->screen.empty()) r.Problem(category->line, "the category names no screen (\"screen\")");
      if (category->section.empty())
        category->section = DefaultBox(place->submenu.empty() ? place->menu : place->submenu);
    }
    block = Block::None;
    category = nullptr;
  };

  for (const Line& l : r.Lines()) {
    const std::string& k = l.keyword;
    std::string text;
    // True when the current block is one of those given; otherwise records where the keyword
    // belongs, naming both kinds when two are allowed.
    auto in = [&](std::initializer_list<Block> blocks) {
      if (std::find(blocks.begin(), blocks.end(), block) != blocks.end()) return true;
      r.Problem(l.number, "\"" + k + "\" belongs in a " +
                              (blocks.size() > 1 ? std::string("category or notice")
                               : *blocks.begin() == Block::Category ? std::string("category")
                               : *blocks.begin() == Block::Notice   ? std::string("notice")
                                                                    : std::string("essay")) +
                              " block");
      return false;
    };
    if (k == "group") {
      if (r.Text(l, text)) pack.name = text, p.hasName = true;
    } else if (k == "application") {
      if (r.Text(l, text)) {
        // The name must hold the placeholder and no path separator, as the file is written into
        // the current directory.
        if (text.find(AbbreviationMark) == std::string::npos || text.find('/') != std::string::npos ||
            text.find('\\') != std::string::npos)
          r.Problem(l.number, "the file name needs <abbreviation> where the applicant's goes,"
                              " and no / or \\ (the file is written in the current directory)");
        pack.fileName = text;
      }
    } else if (k == "header" || k == "closing") {
      if (r.Text(l, text)) (k == "header" ? pack.header : pack.closing).push_back(text);
    } else if (k == "category" || k == "notice" || k == "essay") {
      // A new block keyword always closes the one before, so blocks need no end marker.
      endBlock();
      if (!l.rest.empty()) r.Problem(l.number, "\"" + k + "\" stands alone on its line; what it holds follows on lines of their own");
      if (k == "essay") {
        block = Block::Essay;
        p.hasEssay = true;
        continue;
      }
      block = k == "category" ? Block::Category : Block::Notice;
      // Both categories and notices get a menu place; only a category also gets a PackCategory,
      // and the place records its index.
      p.places.push_back({});
      place = &p.places.back();
      place->line = l.number;
      if (block == Block::Category) {
        pack.categories.emplace_back();
        category = &pack.categories.back();
        category->line = l.number;
        place->category = int(pack.categories.size()) - 1;
      }
    } else if (k == "menu" || k == "submenu") {
      if (in({Block::Category, Block::Notice}) && r.Text(l, text)) {
        (k == "menu" ? place->menu : place->submenu) = text;
        // A notice has no category, so its menu lines only reach the place.
        if (category) (k == "menu" ? category->menu : category->submenu) = text;
      }
    } else if (k == "screen") {
      if (in({Block::Category}) && r.Text(l, text)) category->screen = text;
    } else if (k == "title") {
      // "title" and "section" mean the essay's inside an essay block and the category's elsewhere;
      // outside both, in() reports them.
      if (block == Block::Essay) {
        if (r.Text(l, text)) pack.essayTitle = text;
      } else if (in({Block::Category}) && r.Text(l, text)) {
        category->title = text;
      }
    } else if (k == "section") {
      if (block == Block::Essay) {
        if (r.Text(l, text)) pack.essaySection.push_back(text), p.hasEssaySection = true;
      } else if (in({Block::Category}) && r.Text(l, text)) {
        category->section.push_back(text);
      }
    } else if (k == "prompt") {
      if (in({Block::Essay}) && r.Text(l, text)) {
        // Once MaxEssayPrompt lines are kept, any further line is reported, not dropped silently.
        if (int(pack.essayPrompt.size()) == MaxEssayPrompt)
          r.Problem(l.number, "the essay's prompt holds 3 lines (rows 4-6)");
        else if (int(text.size()) > 80)
          r.Problem(l.number, "the line is " + std::to_string(text.size()) + " characters; a row holds 80");
        else
          pack.essayPrompt.push_back(text);
      }
    } else if (k == "text") {
      if (in({Block::Notice}) && r.Text(l, text)) place->notice = text;
    } else if (k == "ask" || k == "also" || k == "long" || k == "more") {
      // A question outside a category is reported and skipped, leaving the open question, if any,
      // in place.
      if (!in({Block::Category})) continue;
      endQuestion();
      PackQuestion q;
      q.form = k == "ask" ? QuestionForm::Short : k == "also" ? QuestionForm::Also
               : k == "long" ? QuestionForm::Long : QuestionForm::More;
      q.line = l.number;
      const bool labelled = q.form == QuestionForm::Short || q.form == QuestionForm::Long;
      if (labelled) {
        // A failed conversion leaves the label empty, so the empty check below also fires.
        r.Text(l, q.label);
        if (q.label.empty()) r.Problem(l.number, "\"" + k + "\" needs its label");
        // A short question's file label gets " : " added, so "Handle" is written as "Handle : "; a
        // "file" line below replaces it as given.
        q.fileLabel = q.form == QuestionForm::Short ? q.label + " : " : q.label;
      } else if (!l.rest.empty()) {
        r.Problem(l.number, "\"" + k + "\" is a box without a label; its line holds nothing else");
      }
      // The default answer name holds the line number, so it is unique and the question shares its
      // answer with no other.
      q.answer.name = "line " + std::to_string(l.number);
      category->questions.push_back(std::move(q));
      question = &category->questions.back();
      questionHasField = false;
    } else if (k == "field" || k == "file" || k == "answer") {
      if (!question) {
        r.Problem(l.number, "\"" + k + "\" belongs to a question (\"ask\", \"also\", \"long\" or \"more\") above it");
        continue;
      }
      if (k == "field") {
        CheckField(r, l, *question);
        // Marked as having a field even when CheckField reported a problem, so no second message
        // about a missing field follows.
        questionHasField = true;
      } else if (k == "file") {
        if (question->form == QuestionForm::Also || question->form == QuestionForm::More)
          r.Problem(l.number, "an answer box without a label has no label in the file either");
        else if (r.Text(l, text))
          question->fileLabel = text;
      } else {
        const std::vector<std::string> words = Words(l.rest);
        if (words.size() != 1) {
          r.Problem(l.number, "\"answer\" gives one name, that questions sharing the answer all give");
          continue;
        }
        question->answer.name = words[0];
        auto kelp = KelpAnswers().find(words[0]);
        // A name Kelp's pack also uses ties the question to Kelp's answer member; any other name
        // gets a null member.
        question->answer.member = kelp == KelpAnswers().end() ? nullptr : kelp->second;
      }
    } else {
      r.Problem(l.number, "unknown word \"" + k + "\" (see the comments at the top of a pack"
                          " that enlist --export-group writes)");
    }
  }
  endBlock();
  return p;
}

// ---- Files -------------------------------------------------------------

bool ReadWhole(const std::string& path, std::string& bytes) {
  // Binary mode keeps the bytes exactly, \r included; the caller's strerror(errno) explains a
  // failure to open.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  bytes = s.str();
  return true;
}

// `name` in `dir`, as it is or in any case: an art editor may write
// "menu.bin". Empty when there is none.
std::string FindIn(const std::string& dir, const std::string& name) {
  struct stat st;
  // The exact name is tried first; only then is the folder scanned for the first entry equal to it
  // ignoring case.
  if (stat((dir + "/" + name).c_str(), &st) == 0) return dir + "/" + name;
  std::string found;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (strcasecmp(e->d_name, name.c_str()) == 0) {
        found = dir + "/" + e->d_name;
        break;
      }
    closedir(d);
  }
  return found;
}

bool WriteNew(const std::string& path, std::string_view bytes, std::string& why) {
  // O_EXCL makes the open fail when the file exists, so nothing is overwritten.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    why = path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = true;
  while (ok && !bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    // An interrupted write is retried; a write of zero bytes counts as a failure, ending the loop.
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) bytes.remove_prefix(size_t(n));
  }
  if (!ok) why = path + ": " + std::strerror(errno);
  // A failing close is reported only when the writes succeeded, so the first error's message is
  // the one kept.
  if (close(fd) != 0 && ok) {
    ok = false;
    why = path + ": " + std::strerror(errno);
  }
  // A file that was not written whole is removed.
  if (!ok) unlink(path.c_str());
  return ok;
}

std::string ScreenSizes(const std::string& bytes) {
  return std::to_string(bytes.size()) + " bytes; a screen is 80x25 cells, 4000 bytes (a SAUCE"
         " record after them is fine)";
}

}  // namespace

// Returns the screen's cells without a SAUCE trailer, or an empty string with the reason when what
// is left is not one page.
std::string ScreenCells(const std::string& bytes, std::string& why) {
  std::string cells = bytes;
  if (cells.size() >= SauceRecordBytes &&
      cells.compare(cells.size() - SauceRecordBytes, 7, "SAUCE00") == 0) {
    // Byte 104 of the SAUCE record holds the count of comment lines, which sit before it as
    // "COMNT" and 64 bytes each; two lines make a 133-byte block.
    const size_t comments = uint8_t(cells[cells.size() - SauceRecordBytes + 104]);
    cells.resize(cells.size() - SauceRecordBytes);
    const size_t block = 5 + comments * CommentLineBytes;
    // The comment block is only cut when its "COMNT" mark is found; then one end-of-file byte 0x1A
    // before the trailer is dropped too.
    if (comments > 0 && cells.size() >= block && cells.compare(cells.size() - block, 5, "COMNT") == 0)
      cells.resize(cells.size() - block);
    if (!cells.empty() && cells.back() == '\x1A') cells.pop_back();
  }
  if (cells.size() != PageBytes) {
    why = ScreenSizes(cells);
    return {};
  }
  return cells;
}

GroupLoad LoadGroupPack(const std::string& dir) {
  GroupLoad load;
  const std::string path = dir + "/" + GroupFileName;
  std::string text;
  if (!ReadWhole(path, text)) {
    load.problems.push_back(path + ": " + std::strerror(errno) +
                            " (a group pack is a folder with GROUP.TXT and its screens)");
    return load;
  }
  Reader reader(path, text);
  Parsed parsed = Parse(reader);
  GroupPack& pack = parsed.pack;
  std::vector<PackProblem>& problems = reader.Problems();
  if (!parsed.hasName) problems.push_back({0, "the pack names no group (\"group \\\"Name\\\"\")"});
  if (pack.fileName.empty()) {
    std::string word;
    // The default file name takes the group name's first eight letters and digits in upper case:
    // "The Kelp Crew" gives "<abbreviation>-THEKELPC.APP", and a name with none gives "GROUP".
    for (char c : pack.name)
      if (std::isalnum(uint8_t(c)) && word.size() < 8) word += char(std::toupper(uint8_t(c)));
    pack.fileName = std::string(AbbreviationMark) + "-" + (word.empty() ? "GROUP" : word) + ".APP";
  }
  // The essay title falls back to "Essay." whenever it is empty.
  if (!parsed.hasEssay || pack.essayTitle.empty()) pack.essayTitle = pack.essayTitle.empty() ? "Essay." : pack.essayTitle;
  if (!parsed.hasEssaySection) pack.essaySection = DefaultBox("Essay Section");
  for (PackProblem& p : BuildMenu(pack, parsed.places)) problems.push_back(std::move(p));
  for (PackProblem& p : LayOutPack(pack)) problems.push_back(std::move(p));

  // The screens: each read whole and checked, or Kelp's in its place.
  std::array<PageCells, ScreenImageCount> pictures{};
  std::vector<PageCells> categoryPictures(pack.categories.size());
  auto readScreen = [&](const std::string& name, int line, PageCells& into) {
    const std::string file = FindIn(dir, name);
    std::string bytes, why;
    if (file.empty()) {
      into = KelpPicture(name);
      load.notes.push_back(dir + "/" + name + " is missing: Kelp's is shown");
      return;
    }
    if (!ReadWhole(file, bytes)) {
      problems.push_back({line, file + ": " + std::strerror(errno)});
      return;
    }
    const std::string cells = ScreenCells(bytes, why);
    if (cells.empty()) {
      if (line)
        problems.push_back({line, name + " is " + why});
      else
        load.problems.push_back(file + ": " + why);
      return;
    }
    std::copy(cells.begin(), cells.end(), into.begin());
  };
  // The pack screens are read first, then each category's own screen, skipping categories that
  // name none.
  for (ScreenImageIndex s : PackScreens) readScreen(std::string(ScreenFileNames[size_t(s)]), 0, pictures[size_t(s)]);
  for (size_t k = 1; k < pack.categories.size(); ++k)
    if (!pack.categories[k].screen.empty())
      readScreen(pack.categories[k].screen, pack.categories[k].line, categoryPictures[k]);

  // A stable sort keeps the problems of one line in the order they were found.
  std::stable_sort(problems.begin(), problems.end(),
                   [](const PackProblem& a, const PackProblem& b) { return a.line < b.line; });
  for (const PackProblem& p : problems)
    load.problems.push_back(path + (p.line ? ":" + std::to_string(p.line) : "") + ": " + p.what);
  // Any problem means no pack is returned, and the missing-screen notes are dropped with it.
  if (!load.problems.empty()) {
    load.notes.clear();
    return load;
  }
  ComposeScreens(pack, pictures, categoryPictures);
  load.pack = std::make_shared<GroupPack>(std::move(pack));
  return load;
}

// Writes the pack back out in the syntax Parse reads, with comments explaining it, so an exported
// pack loads again as the same groups and questions.
std::string GroupText(const GroupPack& pack) {
  std::string out;
  auto line = [&](const std::string& s) { out += s + "\n"; };
  auto text = [&](const std::string& indent, const std::string& keyword, const std::string& cp437) {
    std::string key = indent + keyword;
    // Pads keyword and indent to at least 11 columns and always one space: "  menu" becomes 13
    // wide, while "application" (11) gets one space.
    key.resize(std::max(key.size() + 1, indent.size() + 11), ' ');
    line(key + Quote(cp437));
  };
  line("# An enlist group pack: the group, its menu, the categories with their questions,");
  line("# the essay and the application file. `enlist --group FOLDER` reads it from the");
  line("# folder's GROUP.TXT; the screens beside it are .BIN files (80x25 cells, character");
  line("# and attribute, as an ANSI art editor saves binary text), named as below. A");
  line("# screen that is missing is Kelp's, and enlist says so when it starts.");
  line("#");
  line("# Lines starting with # are comments. A text stands between double quotes, exactly");
  line("# as it appears on the screen or in the file, spaces included; without quotes, a");
  line("# line's words are taken as they stand.");
  line("#");
  line("# The screens enlist draws its words on: MENU.BIN (the entries on row 20), each");
  line("# category's screen (its title on row 2, its questions from row 5 down to row 23)");
  line("# and ESSAY.BIN (title on row 2, prompt on rows 4-6). Leave those places free.");
  line("# LOGO.BIN, LOGOTAIL.BIN and BACKDROP.BIN make the intro; GENINFO.BIN, THANKS.BIN");
  line("# and CREDITS.BIN are shown as they are (General Info's boxes where Kelp's are).");
  line("");
  text("", "group", pack.name);
  line("");
  line("# The application file: its name (<abbreviation> is the applicant's), the lines it");
  line("# starts with and the lines it ends with.");
  text("", "application", pack.fileName);
  for (const std::string& h : pack.header) text("", "header", h);
  for (const std::string& c : pack.closing) text("", "closing", c);
  line("");
  line("# A category is a page and a section of the file. \"menu\" is the entry of the menu");
  line("# it is under, \"submenu\" its line in that entry's sub-menu (an entry with one");
  line("# category and no \"submenu\" leads straight to it). \"section\" lines open its");
  line("# part of the file.");
  line("#");
  line("# Questions, in the order they are visited:");
  line("#   ask \"label\"    a short question: the label ends in column 52, the box at 56");
  line("#   also           one more box under it, without a label (joined in the file)");
  line("#   long \"label\"   the label on a row of its own, the box across the row below");
  line("#   more           one more box row under a long question");
  line("# Each has a \"field\": text LENGTH (1-80), number DIGITS, date, phone or yes/no;");
  line("# \"file\" is its label in the application file (else the page's); \"answer NAME\"");
  line("# makes questions of the same NAME share one answer.");
  // Counts each answer name's questions, so "answer" is written only for names shared by more than
  // one.
  std::map<std::string, int> uses;
  for (const PackCategory& c : pack.categories)
    for (const PackQuestion& q : c.questions) ++uses[q.answer.name];
  auto category = [&](const PackCategory& c) {
    line("");
    line("category");
    text("  ", "menu", c.menu);
    if (!c.submenu.empty()) text("  ", "submenu", c.submenu);
    text("  ", "screen", c.screen);
    text("  ", "title", c.title);
    for (const std::string& s : c.section) text("  ", "section", s);
    for (const PackQuestion& q : c.questions) {
      switch (q.form) {
        case QuestionForm::Short: text("  ", "ask", q.label); break;
        case QuestionForm::Long: text("  ", "long", q.label); break;
        case QuestionForm::Also: line("  also"); break;
        case QuestionForm::More: line("  more"); break;
      }
      // Indexed by FieldKind's value, so the list follows that enum's order.
      static const char* kinds[] = {"text", "number", "date", "phone", "yes/no"};
      std::string field = std::string("    field      ") + kinds[int(q.kind)];
      if (q.kind == FieldKind::Text || q.kind == FieldKind::Number) field += " " + std::to_string(q.length);
      line(field);
      const bool labelled = q.form == QuestionForm::Short || q.form == QuestionForm::Long;
      if (labelled) text("    ", "file", q.fileLabel);
      if (uses[q.answer.name] > 1) line("    answer     " + q.answer.name);
    }
  };
  // Categories and notices are written in menu order: an entry without sub-menu items stands for
  // its first category alone, and a sub-menu item with category 0 is a notice.
  for (const MenuEntry& e : pack.entries) {
    if (e.items.empty()) category(pack.categories[size_t(e.firstCategory)]);
    for (const SubMenuItem& item : e.items) {
      if (item.category) {
        category(pack.categories[size_t(item.category)]);
        continue;
      }
      line("");
      line("# A line of a sub-menu that shows a notice instead of a box to tick.");
      line("notice");
      text("  ", "menu", e.label);
      text("  ", "submenu", item.label);
      text("  ", "text", item.notice);
    }
  }
  line("");
  line("# The essay page: its title, up to three lines of prompt, and the lines that open");
  line("# its part of the file.");
  line("essay");
  text("  ", "title", pack.essayTitle);
  for (const std::string& p : pack.essayPrompt) text("  ", "prompt", p);
  for (const std::string& s : pack.essaySection) text("  ", "section", s);
  return out;
}

// Returns an empty string on success, or the message of the first failure.
std::string ExportGroupPack(const GroupPack& pack, const std::string& dir) {
  std::vector<std::pair<std::string, std::string>> files;
  files.push_back({GroupFileName, GroupText(pack)});
  std::set<std::string> named;
  // A file name used twice, such as one screen shared by two categories, is written once, with the
  // first picture given for it.
  auto add = [&](const std::string& name, const PageCells& cells) {
    if (named.insert(name).second) files.push_back({name, std::string(cells.begin(), cells.end())});
  };
  for (ScreenImageIndex s : PackScreens) add(std::string(ScreenFileNames[size_t(s)]), Picture(pack, s));
  for (int k = 1; k <= pack.CategoryCount(); ++k)
    add(pack.categories[size_t(k)].screen, CategoryPicture(pack, k));

  struct stat st;
  // A missing folder is created; an existing path must be a directory.
  if (stat(dir.c_str(), &st) != 0) {
    if (mkdir(dir.c_str(), 0777) != 0) return dir + ": " + std::strerror(errno);
  } else if (!S_ISDIR(st.st_mode)) {
    return dir + ": not a directory";
  }
  // Every file is checked, ignoring case, before any is written, so an existing file stops the
  // export with nothing written.
  for (const auto& [name, bytes] : files)
    if (!FindIn(dir, name).empty())
      return dir + "/" + name + " is there already: a pack is exported into a folder of its own";
  for (const auto& [name, bytes] : files) {
    std::string why;
    // WriteNew's exclusive create still refuses a file that appeared since the check; files
    // written before a failure are left in place.
    if (!WriteNew(dir + "/" + name, bytes, why)) return why;
  }
  return {};
}
