// The window-list object that script receives, from getWindowList and from
// the callback of asyncGetWindowList.
#ifndef TOVRIX_WINDOW_LIST_OBJECT_H_
#define TOVRIX_WINDOW_LIST_OBJECT_H_

#include <nan.h>

#include <cstdint>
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

// {windowCount, windowObjArray: [{windowId, windowTitle, windowIconSize}]}.
// Only the script thread.
v8::Local<v8::Object> MakeWindowListObject(int32_t count,
                                           const std::vector<WindowSummary>& windows);

#endif  // TOVRIX_WINDOW_LIST_OBJECT_H_
