// How facade operations call the sender library: each answers a fixed value
// while the library is not bound or lacks the entry point, and passes the
// control-manager handle first where the entry point takes one.
#ifndef TOVRIX_WIN_ENTRY_POINT_CALLS_H_
#define TOVRIX_WIN_ENTRY_POINT_CALLS_H_

#include <algorithm>
#include <cstring>
#include <memory>

#include "../trace.h"
#include "sender_library.h"

template <typename Slot>
bool Has(const SenderLibrary* library, Slot SenderEntryPoints::*slot) {
  return library != nullptr && library->*slot != nullptr;
}

// An entry point that takes the handle and whose result is passed on.
template <typename Result, typename... Parameters, typename... Arguments>
int32_t Forward(SenderLibrary* library, Result (*SenderEntryPoints::*slot)(int32_t, Parameters...),
                int32_t absent, Arguments... arguments) {
  if (!Has(library, slot)) return absent;
  return (library->*slot)(library->handle, arguments...);
}

// An entry point that takes the handle and whose result nothing uses: 0 once
// called, -1 while absent.
template <typename Result, typename... Parameters, typename... Arguments>
int32_t Invoke(SenderLibrary* library, Result (*SenderEntryPoints::*slot)(int32_t, Parameters...),
               Arguments... arguments) {
  if (!Has(library, slot)) return -1;
  (library->*slot)(library->handle, arguments...);
  return 0;
}

// The monitor and driver queries: no handle, a one-byte answer widened
// without sign, and an optional trace of it.
inline int32_t AskFlag(SenderLibrary* library, uint8_t (*SenderEntryPoints::*slot)(),
                       int32_t absent, const char* trace = nullptr) {
  if (!Has(library, slot)) return absent;
  int32_t answer = (library->*slot)();
  if (trace != nullptr) Trace(trace, answer);
  return answer;
}

// Texts converted for the library, released when the call is done.
using AnsiText = std::unique_ptr<char[]>;

#endif  // TOVRIX_WIN_ENTRY_POINT_CALLS_H_
