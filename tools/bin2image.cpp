// Turns the raw .BIN screens (4000 bytes: 80x25 cells of character
// and attribute) into a C++ source that defines the ScreenImages table, each
// image with its header words (80, 25, 4000) in front.
//
//   bin2image OUTPUT.cpp IMAGE0.BIN ... IMAGE16.BIN
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "enlist/screen_images.h"

namespace {

constexpr int CellBytes = ScreenImageBytes - ScreenImageHeader;

bool ReadImage(const char* path, std::vector<uint8_t>& cells) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "bin2image: cannot read %s\n", path);
    return false;
  }
  cells.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (cells.size() != CellBytes) {
    std::fprintf(stderr, "bin2image: %s holds %zu bytes, not %d (80x25 cells)\n", path,
                 cells.size(), CellBytes);
    return false;
  }
  return true;
}

void WriteImage(std::ostringstream& out, const char* path, const std::vector<uint8_t>& cells) {
  const uint8_t header[ScreenImageHeader] = {80, 0, 25, 0, CellBytes & 0xFF, CellBytes >> 8};
  out << "    // " << std::filesystem::path(path).filename().string() << "\n    {{";
  int n = 0;
  auto put = [&](uint8_t byte) {
    if (n++ % 16 == 0) out << "\n      ";
    out << int(byte) << ",";
  };
  for (uint8_t byte : header) put(byte);
  for (uint8_t byte : cells) put(byte);
  out << "\n    }},\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 + ScreenImageCount) {
    std::fprintf(stderr, "usage: bin2image OUTPUT.cpp and %d .BIN files in table order\n",
                 ScreenImageCount);
    return 2;
  }
  std::ostringstream out;
  out << "// Made by bin2image from the .BIN screens; edit those, not this.\n"
         "#include \"enlist/screen_images.h\"\n\n"
         "const std::array<ScreenImage, ScreenImageCount> ScreenImages = {{\n";
  std::vector<uint8_t> cells;
  for (int i = 0; i < ScreenImageCount; ++i) {
    const char* path = argv[2 + i];
    if (!ReadImage(path, cells)) return 1;
    WriteImage(out, path, cells);
  }
  out << "}};\n";

  // Written in one go so that a failed run leaves no half table behind.
  std::string tmp = std::string(argv[1]) + ".tmp";
  {
    std::ofstream file(tmp, std::ios::binary);
    file << out.str();
    if (!file.flush()) {
      std::fprintf(stderr, "bin2image: cannot write %s\n", tmp.c_str());
      return 1;
    }
  }
  if (std::rename(tmp.c_str(), argv[1]) != 0) {
    std::fprintf(stderr, "bin2image: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
