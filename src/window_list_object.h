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

// How many records of a list with `count` windows are taken: none for 0 or
// below, never more than kMaxWindows.
int TakenWindowCount(int32_t count);

// The title's text: up to its first NUL, all 128 bytes when it has none.
std::string WindowTitle(const WindowRecord& record);

WindowSummary SummarizeWindow(const WindowRecord& record);

// kMaxWindows zero-filled records. calloc hands out fresh zero pages for a
// block this large, so a call pays only for the pages the library writes.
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
