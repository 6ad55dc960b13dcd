// Group packs: Kelp's built-in pack draws exactly its images, a pack read
// from a folder drives a whole application, the export reads back as
// enlist itself, and a pack with a mistake is refused with its line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "enlist/group_pack.h"
#include "enlist/screen_images.h"

namespace {

bool SamePage(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, PageBytes) == 0; }

// The words Kelp's pack draws (entries, titles, questions and their boxes,
// the essay's prompt) stand exactly where the images have them, so the
// pages are the images byte for byte.
TEST(KelpPack, DrawsItsImagesByteForByte) {
  const GroupPack& kelp = KelpGroup();
  ASSERT_EQ(kelp.CategoryCount(), 9);
  for (int s = 0; s < ScreenImageCount; ++s)
    EXPECT_TRUE(SamePage(kelp.screens[size_t(s)].data(), ImageCells(ScreenImages[size_t(s)])))
        << ScreenFileNames[size_t(s)];
  for (int k = 1; k <= 9; ++k) {
    const PackCategory& c = kelp.categories[size_t(k)];
    EXPECT_TRUE(SamePage(kelp.categoryScreens[size_t(k)].data(),
                         ImageCells(ScreenImages[size_t(*ScreenIndexOf(c.screen))])))
        << c.screen;
    // Under the words the picture is blank: nothing of the image shows
    // through a shorter label.
    const PageCells bare = CategoryPicture(kelp, k);
    for (const PackQuestion& q : c.questions)
      for (int column = q.field.column; column < q.field.column + 3; ++column)
        EXPECT_EQ(bare[size_t((q.field.row - 1) * 160 + (column - 1) * 2)], ' ') << c.screen;
  }
  const std::vector<int> columns = {10, 21, 36, 59}, widths = {10, 14, 22, 12};
  for (size_t e = 0; e < kelp.entries.size(); ++e) {
    EXPECT_EQ(kelp.entries[e].column, columns[e]);
    EXPECT_EQ(kelp.entries[e].width, widths[e]);
  }
}

}  // namespace
