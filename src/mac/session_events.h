// The macOS build's session records (session end, status, full screen) and
// the reverse-notify record, seen from the bridge's Objective-C++, which
// hands script callbacks over without touching them.
#ifndef TOVRIX_MAC_SESSION_EVENTS_H_
#define TOVRIX_MAC_SESSION_EVENTS_H_

#include <cstdint>

namespace Nan {
class Callback;
}

// Each takes ownership of its callbacks. Only the event loop thread.
void ArmSessionRecords(Nan::Callback* sessionEnd, Nan::Callback* status,
                       Nan::Callback* fullscreen);
void ArmReverseNotifyRecord(Nan::Callback* reverseNotify);
void DiscardCallback(Nan::Callback* callback);

// Logs the end code and posts it to the session-end record. Any thread.
void OnTovrixSessionEnd(int64_t code);

#endif  // TOVRIX_MAC_SESSION_EVENTS_H_
