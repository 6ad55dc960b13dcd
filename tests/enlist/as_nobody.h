// The tests run as root, whom no permission stops. A check that the system
// refuses a save on a read-only directory or file runs its save as user
// nobody: the effective user and group switch for the whole process (every
// thread) while one of these lives. Run by another user, nothing switches.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

namespace enlist_test {

class AsNobody {
 public:
  static constexpr uid_t Nobody = 65534;
  static constexpr gid_t NoGroup = 65534;

  AsNobody() {
    if (geteuid() != 0) return;
    switched_ = setegid(NoGroup) == 0 && seteuid(Nobody) == 0;
    EXPECT_TRUE(switched_) << "cannot become nobody";
  }
  ~AsNobody() {
    if (!switched_) return;
    EXPECT_EQ(seteuid(0), 0);
    EXPECT_EQ(setegid(0), 0);
  }
  AsNobody(const AsNobody&) = delete;
  AsNobody& operator=(const AsNobody&) = delete;

 private:
  bool switched_ = false;
};

}  // namespace enlist_test
