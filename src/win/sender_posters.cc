#include "sender_posters.h"

#include "../trace.h"

// Made at load, before the host initialises the module, and never freed:
// the library's threads may post until the process is gone.
AsyncValueRecord* const sessionEndRecord = new AsyncValueRecord;
AsyncValueRecord* const loginResultRecord = new AsyncValueRecord;
AsyncValueRecord* const fullscreenRecord = new AsyncValueRecord;
AsyncValueRecord* const screenLockRecord = new AsyncValueRecord;
AsyncValueRecord* const sessionStatusRecord = new AsyncValueRecord;

void onSessionStatus(int32_t status) { sessionStatusRecord->Post(status); }

void onCallEnd(int32_t errorCode) {
  Trace("onCallEnd err is ", errorCode);
  sessionEndRecord->Post(errorCode);
}

void onFullscreen(uint8_t fullscreen) {
  int flag = fullscreen != 0 ? 1 : 0;
  Trace("fullscreen = ", flag);
  fullscreenRecord->Post(flag);
}

void onScreenLock(uint8_t locked) {
  Trace("addon screen_lock is callback");
  screenLockRecord->Post(locked != 0 ? 1 : 0);
}
