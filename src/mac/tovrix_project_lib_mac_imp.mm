// The macOS facade: start-up, session and media, over the casting
// frameworks. Each method runs on the script thread, in an autorelease pool
// of its own, since a Node host's script thread has none.
#import "tovrix_project_lib_mac_imp.h"

#include <memory>

#include "debug_log.h"
#import "objc_helpers.h"
#include "run_loop_pump.h"
#include "session_events.h"

namespace {

// The receiver that a fresh configer names until startTovrixSession sets one.
NSString* const kDefaultReceiverAddress = @"192.168.1.100";
constexpr int kDefaultReceiverPort = 8190;

constexpr NSInteger kMirrorBitRate = 4000000;

struct MirrorModeSettings {
  int32_t mode;
  NSInteger frameRateType;
  NSInteger sessionPlayMode;
};

// Other mirror modes set the bit rate only.
constexpr MirrorModeSettings kMirrorModes[] = {
    {1, 2, 0},
    {2, 2, 1},
    {3, 3, 0},
};

const MirrorModeSettings* FindMirrorMode(int32_t mode) {
  for (const MirrorModeSettings& settings : kMirrorModes) {
    if (settings.mode == mode) return &settings;
  }
  return nullptr;
}

}  // namespace

TovrixProjectLib* TovrixProjectLib::GetInstance() {
  static TovrixProjectLib* const instance = new TovrixProjectLib;
  return instance;
}

bool TovrixProjectLib::InitVqSdk(uint32_t /*mode*/, const char* logDirectory,
                                 Nan::Callback* reverseNotify) {
  if (impl == nullptr) impl = new TovrixProjectLibMacImp;
  impl->Init(logDirectory, reverseNotify);
  return true;
}

void TovrixProjectLibMacImp::Init(const char* logDirectory, Nan::Callback* reverseNotify) {
  ArmReverseNotifyRecord(reverseNotify);
  @autoreleasepool {
    [UloLog setLogDirectory:ToNSString(logDirectory)];
    ReplaceOwned(configer, [[TovrixOCConfiger alloc] init]);
    [configer setIpAddress:kDefaultReceiverAddress];
    [configer setPort:kDefaultReceiverPort];
    [configer setPassword:@""];
    ReplaceOwned(sessionHandler, [[TovrixSessionEventHandler alloc] init]);
    ReplaceOwned(reverseHandler, [[VqReverseNotifyHandler alloc] init]);
    [VqMacLiveInterface enableLog:YES];
    [VqMacLiveInterface updateConfig:configer];
    [VqMacLiveInterface initializeSDK];
    [VqMacLiveInterface addDelegate:sessionHandler];
    [VqMouseControlInterface addDelegate:reverseHandler];
  }
  if (runLoop != nullptr) return;
  // Kept only once its pump runs, so that a later call can try again.
  auto context = std::make_unique<OCRunLoopContext>();
  if (context->pumping()) runLoop = context.release();
}

int32_t TovrixProjectLib::StartTovrixSession(const char* address, uint16_t port,
                                             const char* password, Nan::Callback* sessionEnd,
                                             Nan::Callback* status, Nan::Callback* fullscreen) {
  @autoreleasepool {
    if (impl == nullptr || ![VqMacLiveInterface checkScreenCapturePremission]) {
      DiscardCallback(sessionEnd);
      DiscardCallback(status);
      DiscardCallback(fullscreen);
      return 0;
    }
    LOG_DEBUG_HERE("--------------------------have premission");
    ArmSessionRecords(sessionEnd, status, fullscreen);
    TovrixOCConfiger* configer = impl->configer;
    [configer setIpAddress:ToNSString(address)];
    [configer setPort:port];
    [configer setPassword:ToNSString(password)];
    NSString* configuredAddress = [configer ipAddress];
    NSNumber* configuredPort = [NSNumber numberWithInt:[configer port]];
    NSString* configuredPassword = [configer password];
    [VqMacLiveInterface setupConfigByIp:configuredAddress
                                   port:configuredPort
                               password:configuredPassword];
    [VqMacLiveInterface updateConfig:configer];
    [VqMacLiveInterface createSession];
  }
  return 0;
}

int32_t TovrixProjectLib::StopTovrixSession() {
  @autoreleasepool {
    [VqMacLiveInterface destroySession];
    [VqMacLiveInterface enableLog:NO];
  }
  return 0;
}

int32_t TovrixProjectLib::RequestFullscreen() {
  @autoreleasepool {
    [VqMacLiveInterface setFullScreen:YES];
  }
  return 0;
}

int32_t TovrixProjectLib::ExitFullscreen() {
  @autoreleasepool {
    [VqMacLiveInterface setFullScreen:NO];
  }
  return 0;
}

int32_t TovrixProjectLib::SetTransportModel(uint32_t mode) {
  if (impl == nullptr) return 0;
  @autoreleasepool {
    NSInteger transferType = static_cast<NSInteger>(mode);  // widened without sign
    [impl->configer setVideoTransferType:transferType];
    [impl->configer setAudioTransferType:transferType];
  }
  return 0;
}

int32_t TovrixProjectLib::SetMirrorMode(int32_t mode) {
  if (impl == nullptr) return 0;
  @autoreleasepool {
    // The settings objects are fetched anew for every send.
    [[VqMacLiveInterface settingEncodeConfig] setBitRate:kMirrorBitRate];
    const MirrorModeSettings* settings = FindMirrorMode(mode);
    if (settings == nullptr) return 0;
    [[VqMacLiveInterface settingEncodeConfig] setFrameRateType:settings->frameRateType];
    [impl->configer setSessionPlayMode:settings->sessionPlayMode];
  }
  return 0;
}

int32_t TovrixProjectLib::SelectImageQuality(int32_t quality) {
  @autoreleasepool {
    [[VqMacLiveInterface settingSessionConfig] setSessionPresentType:quality];
  }
  return 0;
}
