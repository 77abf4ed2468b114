#ifndef TOVRIX_ZEROED_WINDOW_RECORDS_H_
#define TOVRIX_ZEROED_WINDOW_RECORDS_H_

#include "platform/platform.h"
#include "window_record.h"

// kMaxWindows zero-filled records for one call, about 15 MB. They come
// straight from the system as fresh zero pages, so a call pays only for the
// pages the library writes; a heap allocator that reuses a freed block has to
// clear all of it first.
struct ZeroedWindowRecords {
  ZeroedWindowRecords()
      : records(static_cast<WindowRecord*>(platform::AllocateZeroedPages(kSize))) {
    for (int i = 0; records != nullptr && i < kMaxWindows; ++i) pointers[i] = &records[i];
  }
  ~ZeroedWindowRecords() { platform::FreePages(records, kSize); }
  ZeroedWindowRecords(const ZeroedWindowRecords&) = delete;
  ZeroedWindowRecords& operator=(const ZeroedWindowRecords&) = delete;

  static constexpr size_t kSize = kMaxWindows * sizeof(WindowRecord);
  WindowRecord* const records;  // null when the system has no memory to give
  WindowRecord* pointers[kMaxWindows] = {};
};

#endif  // TOVRIX_ZEROED_WINDOW_RECORDS_H_
