// One window as the sender library fills it. The layout is shared with the
// library, so it has no gaps and must not change.
#ifndef TOVRIX_WINDOW_RECORD_H_
#define TOVRIX_WINDOW_RECORD_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>

constexpr int kMaxWindows = 50;
constexpr size_t kWindowTitleSize = 128;
constexpr size_t kWindowIconSize = 307200;

struct WindowRecord {
  int32_t windowId;
  char title[kWindowTitleSize];           // UTF-8, NUL-terminated unless full
  unsigned char icon[kWindowIconSize];    // PNG; the first iconSize bytes hold
  int32_t iconSize;
  void* reserved;                         // the library's; never read
};

static_assert(offsetof(WindowRecord, windowId) == 0, "windowId offset");
static_assert(offsetof(WindowRecord, title) == 4, "title offset");
static_assert(offsetof(WindowRecord, icon) == 132, "icon offset");
static_assert(offsetof(WindowRecord, iconSize) == 307332, "iconSize offset");
static_assert(offsetof(WindowRecord, reserved) == 307336, "reserved offset");
static_assert(sizeof(WindowRecord) == 307336 + sizeof(void*), "record size");

// How many records of a list with `count` windows the module reads: none for
// 0 or below, never more than kMaxWindows.
inline int TakenWindowCount(int32_t count) { return std::clamp<int32_t>(count, 0, kMaxWindows); }

#endif  // TOVRIX_WINDOW_RECORD_H_
