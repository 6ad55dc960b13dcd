/*
 * Parses prism's command line against one table of options, and the same table also produces the
 * option lines of the usage text. An option either chooses a mode or, with mode Screen, modifies
 * one. Modifiers are collected during the scan and checked against the final mode only after every
 * argument is read, so their place on the line does not matter. ReadCommandLine then checks the
 * operand count for the mode and, for --set and --fill, every value through CheckBatchSets. Every
 * refusal goes through Refuse, which prints to standard error and yields 2.
 */
#include "prism/cli/command_line.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "prism/cli/batch.h"
#include "prism/cli/standard_output.h"
#include "prism/core/escaped_text.h"
#include "prism/core/version.h"

namespace {

// One bit per Mode value; Mode's seven values (0 to 6) fit in a uint8_t, so a set of modes such as
// goesWith is a mask.
constexpr uint8_t Bit(Mode mode) { return uint8_t(1u << unsigned(mode)); }
// The modes that change files, which --dry-run goes with; BatchModes adds --json, for --recursive.
constexpr uint8_t WritingModes = Bit(Mode::Set) | Bit(Mode::Strip) | Bit(Mode::FixFileSize);
constexpr uint8_t BatchModes = WritingModes | Bit(Mode::Json);

// One row an option. An option that chooses a mode has `mode` set; one that
// only changes how a mode runs lists the modes it goes with in `goesWith`.
struct Option {
  std::string_view name;
  std::string_view value;  // what it takes, as the usage names it; empty: nothing
  // Mode::Screen here marks a modifier, since no option chooses the full-screen program.
  Mode mode;
  // A mask of Bit() values; 0 for the options that choose a mode.
  uint8_t goesWith;
  std::string_view help;   // lines after the first indented
  bool fieldList = false;  // the help goes on with the fields --set takes
  std::string_view operands = {};  // shown after it in the usage
};

// Table order is the order OptionLines prints in and Find tries names; --set and --fill both
// choose Mode::Set, so they may be mixed.
constexpr Option Options[] = {
    {"--json", "", Mode::Json, 0,
     "one JSON object per line for every file named, or found\n"
     "in a directory named: path, size, sauce (null without a\n"
     "record), problems (\"filesize\", \"comments\", \"date\")"},
    {"--art", "", Mode::Screen, Bit(Mode::Json),
     "with --json: what the art is, measured (format, columns,\n"
     "rows, iCE colours, fonts and 24-bit colours asked for)\n"
     "and the SHA-256 of its bytes before the SAUCE data"},
    {"--recursive", "", Mode::Screen, BatchModes, "subdirectories too (--json and the writing options)"},
    {"--set", "F=V", Mode::Set, 0,
     "set a field and write the record (a file without one gets the record autodetection gives it): ", true},
    {"--fill", "F=V", Mode::Set, 0, "the same, only where the field is blank; with --set too"},
    {"--strip", "", Mode::Strip, 0, "remove the record, its comments and the end-of-file byte"},
    {"--fix-filesize", "", Mode::FixFileSize, 0, "set FileSize to where the file's SAUCE data begins"},
    {"--dry-run", "", Mode::Screen, WritingModes, "say what would change and change nothing"},
    {"--view", "", Mode::View, 0, "show the art of FILE as a VGA showed it; Esc ends", false, "FILE"},
    {"--png", "OUT.png", Mode::Png, 0,
     "write the whole art of FILE as a PNG picture; OUT.png\n"
     "must be new or a PNG (never the art or anything else),\n"
     "- writes to standard output",
     false, "FILE"},
};

constexpr std::string_view Synopsis =
    "Usage: prism [DIR]\n"
    "       prism --json [--art] [--recursive] PATH...\n"
    "       prism --set|--fill FIELD=VALUE... [--recursive] [--dry-run] PATH...\n"
    "       prism --strip [--recursive] [--dry-run] PATH...\n"
    "       prism --fix-filesize [--recursive] [--dry-run] PATH...\n"
    "       prism --view FILE\n"
    "       prism --png OUT.png|- FILE\n";

// `text` in lines of at most `width` characters, broken at blanks.
std::string Wrapped(std::string_view text, size_t width) {
  // Words are taken between single blanks, so runs of blanks give empty words, which are dropped.
  // A word longer than `width` gets a line of its own, and no newline follows the last line.
  // Example, width 10: "aa bb cc dd" gives "aa bb cc\ndd", because 8 + 1 + 2 = 11 exceeds 10.
  std::string lines, line;
  for (size_t at = 0; at < text.size();) {
    // find gives npos for the last word; min turns that into the end of the text, and at = end + 1
    // then ends the loop.
    const size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines += line + "\n";
      line.clear();
    }
    if (!word.empty()) line += (line.empty() ? "" : " ") + std::string(word);
    at = end + 1;
  }
  return lines + line;
}

// The options of the modes `first` to `last`, their help from `column` on,
// in lines that end before column 80.
std::string OptionLines(Mode first, Mode last, size_t column) {
  std::string text;
  for (const Option& option : Options) {
    // A modifier is listed under --json when it goes with it (--art, --recursive), else with the
    // writing options (--dry-run). The group ranges rely on the enum order Json, Set, Strip,
    // FixFileSize, View, Png.
    const Mode belongs = option.mode != Mode::Screen ? option.mode
                         : (option.goesWith & Bit(Mode::Json)) ? Mode::Json
                                                                : Mode::FixFileSize;
    if (belongs < first || belongs > last) continue;
    std::string head = "  " + std::string(option.name);
    if (!option.value.empty()) head += " " + std::string(option.value);
    if (!option.operands.empty()) head += " " + std::string(option.operands);
    // Pads to `column` but always leaves two blanks: "  --set F=V" (11 characters) becomes 18 wide
    // at column 18, while a head of 17 or more characters pushes its help further right.
    head.resize(std::max(head.size() + 2, column), ' ');
    const std::string helpText =
        option.fieldList ? Wrapped(std::string(option.help) + SetFieldList(), 79 - column) : std::string(option.help);
    std::string_view help = helpText;
    // After the first line, head becomes `column` blanks, so later help lines sit under the first.
    for (size_t end; !help.empty(); head.assign(column, ' ')) {
      end = help.find('\n');
      text += head + std::string(help.substr(0, end)) + "\n";
      help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
    }
  }
  return text;
}

std::string MakeUsage() {
  return std::string(Synopsis) +
         "Shows, edits, adds and removes the SAUCE records of the files in DIR\n"
         "(the current directory when none is given). Settings come from\n"
         "prism.INI beside the program.\n"
         "\n"
         "Without a terminal, for many files at once:\n" +
         OptionLines(Mode::Json, Mode::FixFileSize, 18) +
         "Failures are reported as \"prism: PATH: reason\" and the run goes on; the\n"
         "exit code is 0 when every file succeeded, 1 when any failed, 2 for a\n"
         "usage error.\n"
         "\n"
         "Example, an art pack:\n"
         "  prism --json --art --recursive pack/ > pack.jsonl\n"
         "  prism --fix-filesize --recursive pack/\n"
         "  prism --fill group=Kelp --recursive --dry-run pack/\n"
         "  prism --strip pack/*.ans\n"
         "\n"
         "The art itself (F3 in the list shows the highlighted file's):\n" +
         OptionLines(Mode::View, Mode::Png, 23) +
         "\n"
         "  --help               show this text\n"
         "  --version            show the version\n";
}

// Returns `code` whatever the write did, so a message and its exit code go out in one expression.
int Print(std::FILE* stream, std::string_view text, int code) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
  return code;
}

// --help and --version: an answer that cannot be written is a failure.
int Answer(std::string_view text) {
  return PutOut(text) && FlushOut() ? 0 : 1;
}

int Refuse(const std::string& problem) {
  // The problem can carry an argument as typed, so it is escaped before printing.
  Print(stderr, "prism: " + EscapedForMessage(problem) + "\n", 2);
  Print(stderr, Synopsis, 2);
  return Print(stderr, "Try 'prism --help' for more.\n", 2);
}

// Matches exactly or, for an option that takes a value, as NAME=VALUE. Here `argument` is longer
// than the name, because an exact match returned first, so the index is in range. An attached
// empty value ("--png=") still has non-null data, which is how the caller tells it from no
// attached value.
const Option* Find(std::string_view argument, std::string_view& attached) {
  for (const Option& option : Options) {
    if (argument == option.name) return &option;
    if (!option.value.empty() && argument.starts_with(option.name) && argument[option.name.size()] == '=') {
      attached = argument.substr(option.name.size() + 1);
      return &option;
    }
  }
  return nullptr;
}

// Phrases a goesWith mask for the message about a modifier given with no mode chosen.
std::string_view GoesWithWords(uint8_t modes) {
  if (modes == Bit(Mode::Json)) return "--json";
  if (modes == WritingModes) return "a writing option";
  return "--json or a writing option";
}

// The option that chooses `mode`, for messages; this file calls it only for View and Png.
std::string_view NameOf(Mode mode) {
  for (const Option& option : Options)
    if (option.mode == mode) return option.name;
  return "DIR";
}

// The operands each mode takes: at least, at most.
std::pair<size_t, size_t> OperandCounts(Mode mode) {
  // Screen takes an optional DIR, View and Png exactly one FILE, and each batch mode one or more
  // paths.
  switch (mode) {
    case Mode::Screen: return {0, 1};
    case Mode::View:
    case Mode::Png: return {1, 1};
    default: return {1, SIZE_MAX};
  }
}

}  // namespace

const std::string& UsageText() {
  static const std::string usage = MakeUsage();
  return usage;
}

int ReadCommandLine(int argc, char** argv, CommandLine& line) {
  // Resets `line`, so a reused CommandLine keeps nothing from before.
  line = {};
  // The first pass runs before anything is checked, so "prism --bogus --help" prints the help
  // rather than a refusal. Arguments after "--" are operands and are skipped.
  for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
    if (std::string_view(argv[i]) == "--help") return Answer(UsageText());
    if (std::string_view(argv[i]) == "--version") return Answer(VersionLine);
  }
  std::vector<const Option*> modifiers;
  std::string_view chosenBy;  // the option that chose the mode, as named
  bool optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // "-" alone, anything not starting with '-', and everything after "--" are operands.
    if (optionsEnd || argument.size() < 2 || argument[0] != '-') {
      line.operands.emplace_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnd = true;
      continue;
    }
    std::string_view value;
    const Option* option = Find(argument, value);
    if (!option) return Refuse("unknown option " + std::string(argument));
    // Without an attached value, the next argument is the value whatever it looks like, so "--png
    // -" gives "-" as OUT.
    if (!option->value.empty() && value.data() == nullptr) {
      if (++i == argc) return Refuse(std::string(option->name) + " needs " + std::string(option->value));
      value = argv[i];
    }
    if (option->mode == Mode::Screen) {
      modifiers.push_back(option);
    } else if (line.mode != Mode::Screen && line.mode != option->mode) {
      const std::string clash = std::string(option->name) + " cannot be combined with " + std::string(chosenBy);
      const uint8_t both = Bit(line.mode) | Bit(option->mode);
      return Refuse((both & BatchModes) == both ? "choose one of --json, --set, --strip and --fix-filesize: " + clash
                                                : clash);
    } else {
      if (line.mode == Mode::Screen) chosenBy = option->name;
      line.mode = option->mode;
    }
    if (option->name == "--set" || option->name == "--fill") {
      // Split at the first '=', so a value may itself contain '='; what the field and value hold
      // is not judged here.
      const size_t equals = value.find('=');
      if (equals == std::string_view::npos)
        return Refuse(std::string(option->name) + " needs FIELD=VALUE, not '" + std::string(value) + "'");
      line.sets.push_back({std::string(value.substr(0, equals)), std::string(value.substr(equals + 1)),
                           option->name == "--fill"});
    } else if (option->name == "--png") {
      line.pngOut = value;
    } else if (option->name == "--recursive") {
      line.recursive = true;
    } else if (option->name == "--art") {
      line.art = true;
    } else if (option->name == "--dry-run") {
      line.dryRun = true;
    }
  }
  // Examples: --dry-run with --json fails because its mask holds only writing modes. --recursive
  // with no mode gives "--recursive goes with --json or a writing option".
  for (const Option* modifier : modifiers)
    if (!(modifier->goesWith & Bit(line.mode)))
      return Refuse(line.mode == Mode::Screen
                        ? std::string(modifier->name) + " goes with " + std::string(GoesWithWords(modifier->goesWith))
                        : std::string(modifier->name) + " cannot be combined with " + std::string(chosenBy));
  const auto [fewest, most] = OperandCounts(line.mode);
  if (line.operands.size() < fewest)
    return Refuse(line.mode == Mode::View || line.mode == Mode::Png ? std::string(NameOf(line.mode)) + " needs FILE"
                                                                    : "name at least one file");
  // `most` is also the index of the first operand too many; the full-screen program takes one DIR,
  // so a second one is named.
  if (line.operands.size() > most) return Refuse("unexpected operand " + line.operands[most]);
  if (line.mode == Mode::Set) {
    // Every value is checked once before any file is touched.
    std::string why;
    if (!CheckBatchSets(line.sets, why)) return Refuse(why);
  }
  // -1 tells the caller to run the parsed command; 0, 1 and 2 above are exit codes.
  return -1;
}
