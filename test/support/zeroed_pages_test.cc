// Fresh zero-filled pages from the system, over either platform layer: the
// native tests run it over POSIX, the Windows tests over Win32.
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

TEST(ZeroedPages, GivesWritableZeroFilledPagesOfTheSizeAsked) {
  const size_t size = 15 * 1024 * 1024 + 123;
  auto* pages = static_cast<unsigned char*>(platform::AllocateZeroedPages(size));
  ASSERT_NE(nullptr, pages);
  for (size_t offset : {size_t{0}, size / 2, size - 1}) {
    EXPECT_EQ(0, pages[offset]) << offset;
    pages[offset] = 0xA5;
  }
  platform::FreePages(pages, size);
  platform::FreePages(nullptr, size);
}

}  // namespace
