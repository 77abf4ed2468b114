// The callbacks the sender library calls on its own threads (the entries of
// SenderCallbacks). They only post to event records; any thread.
#ifndef TOVRIX_WIN_SENDER_POSTERS_H_
#define TOVRIX_WIN_SENDER_POSTERS_H_

#include <cstdint>

#include "../event_records.h"

struct WindowRecord;

extern "C" {
void onSessionStatus(int32_t status);
void onCallEnd(int32_t errorCode);
void onFullscreen(uint8_t fullscreen);
void onScreenLock(uint8_t locked);
void onWindowList(WindowRecord* records, int32_t* count);
}

// The Windows build's records beside the shared reverse-notify record.
extern AsyncValueRecord* const sessionEndRecord;
extern AsyncValueRecord* const loginResultRecord;
extern AsyncValueRecord* const fullscreenRecord;
extern AsyncValueRecord* const screenLockRecord;
// Holds the library's session status values; nothing arms it.
extern AsyncValueRecord* const sessionStatusRecord;

#endif  // TOVRIX_WIN_SENDER_POSTERS_H_
