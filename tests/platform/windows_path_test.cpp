#include "platform/windows_path.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowsPath, SeparatorsBecomeSlashesAndNothingElseChanges) {
  struct Case {
    const char* windows;
    const char* native;
  };
  const Case cases[] = {
      {"cyberbit.ttf", "cyberbit.ttf"},
      {"/opt/win\\fonts\\arialuni.ttf", "/opt/win/fonts/arialuni.ttf"},
      {"\\fonts\\msmincho.ttf", "/fonts/msmincho.ttf"},
      {"already/native path.ttf", "already/native path.ttf"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(voran::platform::native_path(c.windows), c.native) << c.windows;
}

}  // namespace
