// A library that keeps itself loaded outlives dlclose; one that does not is
// unloaded by it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Two builds of one library (fixtures/keep_loaded_library.cc), so that each
// case starts with a library that nothing has kept yet.
struct KeepCase {
  const char* file;
  bool keep;
};

void PrintTo(const KeepCase& keepCase, std::ostream* out) { *out << keepCase.file; }

class KeepThisLibraryLoadedTest : public testing::TestWithParam<KeepCase> {};

bool IsLoaded(const std::string& file) {
  void* handle = dlopen(file.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

TEST_P(KeepThisLibraryLoadedTest, OutlivesTheCloseOfWhoeverLoadedIt) {
  const std::string file = GetParam().file;
  void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  if (GetParam().keep) {
    auto keep = reinterpret_cast<int (*)()>(dlsym(library, "fixture_keep_loaded"));
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(keep(), 1);
  }
  ASSERT_EQ(dlclose(library), 0);
  EXPECT_EQ(IsLoaded(file), GetParam().keep);
}

INSTANTIATE_TEST_SUITE_P(
    KeptOrNot, KeepThisLibraryLoadedTest,
    testing::Values(KeepCase{KEEP_LOADED_DIR "/libtovrix_keep_loaded_kept.so", true},
                    KeepCase{KEEP_LOADED_DIR "/libtovrix_keep_loaded_unkept.so", false}),
    [](const testing::TestParamInfo<KeepCase>& info) {
      return std::string(info.param.keep ? "Kept" : "NotKept");
    });

}  // namespace
