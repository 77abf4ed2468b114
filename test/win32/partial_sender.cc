// A stand-in sender library that exports only two of the entry points, for
// the loading and binding tests.
#include "win/sender_api.h"

extern "C" {

__declspec(dllexport) int32_t TovrixCreateControlManagerIntf(
    const SenderCallbacks*, uint32_t, const char*, const ReverseCallbacks*) {
  return 7;
}

__declspec(dllexport) void TovrixSwitchTransMode(int32_t, uint32_t) {}

}  // extern "C"
