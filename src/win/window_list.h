// Window lists that the sender library reports as events.
#ifndef TOVRIX_WIN_WINDOW_LIST_H_
#define TOVRIX_WIN_WINDOW_LIST_H_

#include <cstdint>
#include <string>

#include "../window_record.h"
#include "../event_records.h"

struct WindowList {
  WindowRecord records[kMaxWindows];  // the latest list; later ones overwrite
  int32_t count;                      // as the library reported it
  std::string iconFolder;             // prefix of the icon files of later lists
};

// One per process, made at load (about 15 MB) and reused for every list.
using WindowListBlock = EventRecord<WindowList>;
extern WindowListBlock* const windowListBlock;

// Run by the host's loop on the script thread.
void deliverWindowList(uv_async_t* handle);

#endif  // TOVRIX_WIN_WINDOW_LIST_H_
