// The layouts that the 32-bit Windows build shares with the sender library.
// run.sh compiles this file, and only checks it, with the 32-bit compiler.
#include <cstddef>

#include "win/sender_api.h"
#include "window_record.h"

static_assert(sizeof(void*) == 4, "the sender library is 32-bit");

#define CHECK_OFFSET(type, field, offset) \
  static_assert(offsetof(type, field) == offset, #type "::" #field)

static_assert(sizeof(WindowRecord) == 307340, "WindowRecord size");
CHECK_OFFSET(WindowRecord, windowId, 0);
CHECK_OFFSET(WindowRecord, title, 4);
CHECK_OFFSET(WindowRecord, icon, 132);
CHECK_OFFSET(WindowRecord, iconSize, 307332);
CHECK_OFFSET(WindowRecord, reserved, 307336);

CHECK_OFFSET(ProbeRecord, address, 0);
CHECK_OFFSET(ProbeRecord, addressCopy, 64);
CHECK_OFFSET(ProbeRecord, port, 80);

static_assert(sizeof(SenderCallbacks) == 5 * 4, "SenderCallbacks size");
CHECK_OFFSET(SenderCallbacks, onSessionStatus, 0);
CHECK_OFFSET(SenderCallbacks, onCallEnd, 4);
CHECK_OFFSET(SenderCallbacks, onFullscreen, 8);
CHECK_OFFSET(SenderCallbacks, onScreenLock, 12);
CHECK_OFFSET(SenderCallbacks, onWindowList, 16);

static_assert(sizeof(ReverseCallbacks) == 4, "ReverseCallbacks size");
CHECK_OFFSET(ReverseCallbacks, onReverseNotify, 0);
