// Binding the sender library's entry points by name.
#include "win/entry_points.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "scratch_files.h"

namespace {

struct BoundSlot {
  std::string name;
  void* address;
};

std::vector<BoundSlot> SlotsOf(const SenderEntryPoints& slots) {
#define TOVRIX_LIST_SLOT(name, result, parameters) \
  {#name, reinterpret_cast<void*>(slots.name)},
  return {TOVRIX_SENDER_ENTRY_POINTS(TOVRIX_LIST_SLOT)};
#undef TOVRIX_LIST_SLOT
}

TEST(EntryPoints, BindsWhatTheLibraryExportsAndLeavesTheRestNull) {
  const struct {
    const char* library;  // in "fixtures" beside this program
    bool exportsAll;
    std::set<std::string> exported;  // when not all
  } cases[] = {
      {"sender_standin_full.dll", true, {}},
      {"partial_sender.dll",
       false,
       {"TovrixCreateControlManagerIntf", "TovrixSwitchTransMode"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.library);
    const std::string path =
        FolderOf(OwnExecutablePath()) + "\\fixtures\\" + c.library;
    HMODULE library = LoadLibraryA(path.c_str());
    ASSERT_NE(nullptr, library);
    SenderEntryPoints slots;
    BindEntryPoints(&slots, library);
    const std::vector<BoundSlot> bound = SlotsOf(slots);
    EXPECT_EQ(43u, bound.size());
    for (const BoundSlot& slot : bound) {
      const bool expected = c.exportsAll || c.exported.count(slot.name) > 0;
      EXPECT_EQ(expected, slot.address != nullptr) << slot.name;
      if (expected) {
        EXPECT_EQ(reinterpret_cast<void*>(
                      GetProcAddress(library, slot.name.c_str())),
                  slot.address)
            << slot.name;
      }
    }
  }
}

}  // namespace
