// A library that keeps itself loaded outlives FreeLibrary; one that does not
// is unloaded by it.
#include <gtest/gtest.h>
#include <windows.h>

#include <ostream>
#include <string>

#include "scratch_files.h"

namespace {

// Two builds of one library, so that each case starts with a library that
// nothing has kept yet.
struct KeepCase {
  const char* library;  // in "fixtures" beside this program
  bool keep;
};

void PrintTo(const KeepCase& keepCase, std::ostream* out) { *out << keepCase.library; }

class KeepThisLibraryLoaded : public testing::TestWithParam<KeepCase> {};

TEST_P(KeepThisLibraryLoaded, OutlivesTheFreeOfWhoeverLoadedIt) {
  const std::string path = FolderOf(OwnExecutablePath()) + "\\fixtures\\" + GetParam().library;
  HMODULE library = LoadLibraryA(path.c_str());
  ASSERT_NE(library, nullptr);
  if (GetParam().keep) {
    auto keep = reinterpret_cast<int (*)()>(
        reinterpret_cast<void*>(GetProcAddress(library, "fixture_keep_loaded")));
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(keep(), 1);
  }
  ASSERT_NE(FreeLibrary(library), 0);
  EXPECT_EQ(GetModuleHandleA(path.c_str()) != nullptr, GetParam().keep);
}

INSTANTIATE_TEST_SUITE_P(KeptOrNot, KeepThisLibraryLoaded,
                         testing::Values(KeepCase{"keep_loaded_kept.dll", true},
                                         KeepCase{"keep_loaded_unkept.dll", false}),
                         [](const testing::TestParamInfo<KeepCase>& info) {
                           return std::string(info.param.keep ? "Kept" : "NotKept");
                         });

}  // namespace
