// The macOS facade's reverse-control channel and AirPlay proxy: class
// messages to the frameworks, the same before and after initVqSdk, with no
// state of the facade's own. Script thread only, each method in an
// autorelease pool of its own.
#import "casting_frameworks.h"

#include "../tovrix_project_lib.h"
#include "../trace.h"
#import "objc_helpers.h"

namespace {

// The receiver's port for reverse control; the script cannot choose it.
constexpr int kReverseReceiverPort = 8186;

const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

int32_t TovrixProjectLib::InitReverse(const char* deviceId, const char* deviceName) {
  Trace("addon ------------- deviceId is ", OrEmpty(deviceId), ", deviceName is ",
        OrEmpty(deviceName));
  @autoreleasepool {
    NSString* identifier = ToNSString(deviceId);
    NSString* name = ToNSString(deviceName);
    [VqMouseControlInterface CreateMouseControlSessionWithDeviceID:identifier andDeviceName:name];
  }
  return 0;
}

int32_t TovrixProjectLib::OpenReverseChannel() {
  @autoreleasepool {
    [VqMouseControlInterface OpenReverseChannel];
  }
  return 0;
}

// The same message as OpenReverseChannel; only what the script gets differs.
int32_t TovrixProjectLib::OpenReverse() { return OpenReverseChannel(); }

int32_t TovrixProjectLib::RegisterToReceiver(const char* address) {
  @autoreleasepool {
    [VqMouseControlInterface registertoReceiverWithIP:ToNSString(address)
                                              andPort:kReverseReceiverPort];
  }
  return 0;
}

int32_t TovrixProjectLib::CloseReverse() {
  @autoreleasepool {
    [VqMouseControlInterface closeReverseChannel];
    [VqMouseControlInterface destorySession];
  }
  return 0;
}

void TovrixProjectLib::RestDeviceName(const char* deviceName) {
  @autoreleasepool {
    [VqMouseControlInterface resetDeviceName:ToNSString(deviceName)];
  }
}

// Sends nothing: the frameworks' control session lives on.
void TovrixProjectLib::DestroyControlManager() {
  Trace("addon DestroyControlManager function is called");
}

int32_t TovrixProjectLib::StartConfigAirplayProxyConfiger(const char* first,
                                                         const char* deviceName) {
  @autoreleasepool {
    NSString* configuration = ToNSString(first);
    NSString* name = ToNSString(deviceName);
    [VqMacLiveInterface startConfigAirplayProxyConfiger:configuration withDeviceName:name];
  }
  return 0;
}

int32_t TovrixProjectLib::StartAirplayProxy() {
  @autoreleasepool {
    [VqMacLiveInterface startAirplayProxy];
  }
  return 0;
}

int32_t TovrixProjectLib::StopAirplayProxy() {
  @autoreleasepool {
    [VqMacLiveInterface stopAirplayProxy];
  }
  return 0;
}
