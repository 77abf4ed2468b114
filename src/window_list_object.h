// The window-list object that script receives, from getWindowList and from
// the callback of asyncGetWindowList.
#ifndef TOVRIX_WINDOW_LIST_OBJECT_H_
#define TOVRIX_WINDOW_LIST_OBJECT_H_

#include <nan.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "window_record.h"

// What script sees of one window; the icon bytes reach it only as files.
struct WindowSummary {
  int32_t windowId;
  std::string title;
  int32_t iconSize;
};

// The title's text: up to its first NUL, all 128 bytes when it has none.
std::string WindowTitle(const WindowRecord& record);

WindowSummary SummarizeWindow(const WindowRecord& record);

// kMaxWindows zero-filled records. calloc lets an allocator that maps a block
// this large afresh hand over its zero pages uncleared, so that a call pays
// only for the pages the library writes. glibc maps it afresh only until the
// first such block is freed (its mmap threshold then rises above the block)
// and from then on clears all of it, as a memset would.
struct ZeroedWindowRecords {
  ZeroedWindowRecords()
      : records(static_cast<WindowRecord*>(std::calloc(kMaxWindows, sizeof(WindowRecord)))) {
    for (int i = 0; i < kMaxWindows; ++i) pointers[i] = records ? &records.get()[i] : nullptr;
  }
  struct Free {
    void operator()(WindowRecord* block) const { std::free(block); }
  };
  std::unique_ptr<WindowRecord, Free> records;
  WindowRecord* pointers[kMaxWindows] = {};
};

// {windowCount, windowObjArray: [{windowId, windowTitle, windowIconSize}]}.
// Only the script thread.
v8::Local<v8::Object> MakeWindowListObject(int32_t count,
                                           const std::vector<WindowSummary>& windows);

#endif  // TOVRIX_WINDOW_LIST_OBJECT_H_
