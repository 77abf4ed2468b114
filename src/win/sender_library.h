// The binding of the sender library: its entry points, the control-manager
// handle and the two callback tables whose addresses the library keeps.
#ifndef TOVRIX_WIN_SENDER_LIBRARY_H_
#define TOVRIX_WIN_SENDER_LIBRARY_H_

#include <cstdint>
#include <string>

#include "sender_api.h"

namespace Nan {
class Callback;
}

// Only the script thread touches it. It must not move once the library has
// the addresses of its tables, and it is kept until the process ends once it
// holds a handle.
struct SenderLibrary : SenderEntryPoints {
  SenderLibrary();

  // Arms the reverse-notify record with `reverseNotify` (taking ownership),
  // finds and loads the library, binds its entry points and, the first time,
  // creates the control manager. True when the library is loaded and the
  // handle is non-zero. `logDirectory` is in the ANSI code page.
  bool Load(uint32_t mode, const char* logDirectory, Nan::Callback* reverseNotify);

  int32_t handle = 0;
  SenderCallbacks senderCallbacks;
  ReverseCallbacks reverseCallbacks;
  // The log directory the control manager was created with; the library may
  // keep its address.
  std::string createdLogDirectory;
};

#endif  // TOVRIX_WIN_SENDER_LIBRARY_H_
