// The sender library's C interface: its entry points, listed once with their
// types, the probe record it reads and the two callback tables it keeps.
// The library is 32-bit with the C calling convention; these layouts are
// shared with it.
#ifndef TOVRIX_WIN_SENDER_API_H_
#define TOVRIX_WIN_SENDER_API_H_

#include <cstddef>
#include <cstdint>

#include "../window_record.h"

// The callbacks the library calls on threads of its own.
struct SenderCallbacks {
  void (*onSessionStatus)(int32_t status);
  void (*onCallEnd)(int32_t errorCode);
  void (*onFullscreen)(uint8_t fullscreen);
  void (*onScreenLock)(uint8_t locked);
  void (*onWindowList)(WindowRecord* records, int32_t* count);
};
static_assert(sizeof(SenderCallbacks) == 5 * sizeof(void*), "five entries");

struct ReverseCallbacks {
  void (*onReverseNotify)(const char* receiverIp1, const char* receiverIp2,
                          const char* targetName, const char* targetPinCode);
};
static_assert(sizeof(ReverseCallbacks) == sizeof(void*), "one entry");

constexpr uint16_t kProbePort = 8188;

// What the probe entry point reads; little-endian, no gaps.
#pragma pack(push, 1)
struct ProbeRecord {
  char address[64];
  char addressCopy[16];
  uint16_t port;
};
#pragma pack(pop)
static_assert(offsetof(ProbeRecord, addressCopy) == 64, "copy offset");
static_assert(offsetof(ProbeRecord, port) == 80, "port offset");
static_assert(sizeof(ProbeRecord) == 82, "probe record size");

// X(name, result, parameters) for every entry point, in binding order; each
// is bound under exactly its name. `h` is the control-manager handle; flags
// come back as one byte. Results that nothing uses are void.
#define TOVRIX_SENDER_ENTRY_POINTS(X)                                                 \
  X(TovrixCreateControlManagerIntf, int32_t,                                          \
    (const SenderCallbacks* callbacks, uint32_t mode, const char* logDirectory,       \
     const ReverseCallbacks* reverseCallbacks))                                       \
  X(TovrixStartServerDetecting, void, (int32_t h))                                    \
  X(TovrixProbe, void, (int32_t h, const ProbeRecord* record))                        \
  X(TovrixLogin, int32_t, (int32_t h, const char* address, uint16_t port,             \
                           const char* password))                                     \
  X(TovrixStartMirror, int32_t, (int32_t h))                                          \
  X(TovrixStopMirror, int32_t, (int32_t h))                                           \
  X(TovrixSetMirrorMode, int32_t, (int32_t h, int32_t mode))                          \
  X(TovrixScreenCount, int32_t, (int32_t h))                                          \
  X(TovrixSetScreen, void, (int32_t h, int32_t index))                                \
  X(TovrixMicphoneCount, int32_t, (int32_t h))                                        \
  X(TovrixMicphoneName, int32_t, (int32_t h, int32_t index, char* name))              \
  X(TovrixSelectMicphone, void, (int32_t h, int32_t index))                           \
  X(TovrixRequestFullscreen, void, (int32_t h))                                       \
  X(TovrixExitFullscreen, void, (int32_t h))                                          \
  X(TovrixStopServerDetecting, void, (int32_t h))                                     \
  X(TovrixDestoryControlManagerIntf, void, (int32_t h))                               \
  X(TovrixModifyMirrorModeConfiguration, void, ())                                    \
  X(TovrixFindConfigurationData, int32_t, (int32_t h, int32_t value))                 \
  X(TovrixSwitchTransMode, void, (int32_t h, uint32_t mode))                          \
  X(TovrixInitReverse, int32_t, (int32_t h, const char* deviceId,                     \
                                 const char* deviceName))                             \
  X(TovrixOpenReverse, int32_t, (int32_t h))                                          \
  X(TovrixRegisterToReceiver, void, (int32_t h, const char* address))                 \
  X(TovrixCloseReverse, void, (int32_t h))                                            \
  X(TovrixRestDeviceName, void, (int32_t h, const char* deviceName))                  \
  X(TovrixSelectWindow, int32_t, (int32_t h, int32_t windowId))                       \
  X(TovrixGetWindowList, int32_t, (int32_t h, WindowRecord** records))                \
  X(TovrixasyncWindowList, int32_t, (int32_t h))                                      \
  X(TovrixNewMonitor, uint8_t, ())                                                    \
  X(TovrixDelMonitor, uint8_t, ())                                                    \
  X(TovrixDetectIsOsSupported, uint8_t, ())                                           \
  X(TovrixQueryDriverVersion, const char*, ())                                        \
  X(TovrixEchoTest, uint8_t, ())                                                      \
  X(TovrixEnableDriver, uint8_t, ())                                                  \
  X(TovrixDisableDriver, uint8_t, ())                                                 \
  X(TovrixUnInstallDriver, uint8_t, ())                                               \
  X(TovrixInstallDriver, uint8_t, ())                                                 \
  X(TovrixSetOrderProtocalTransMode, void, (int32_t h, int32_t mode))                 \
  X(TovrixGetOrderProtocalTransMode, int32_t, (int32_t h))                            \
  X(TovrixGetCtrlSessionConnHeartbeatAttempts, int32_t, (int32_t h))                  \
  X(TovrixSetCtrlSessionConnHeartbeatAttemps, void, (int32_t h, int32_t attempts))    \
  X(TovrixGetCtrlSessionConnHeartbeatInterval, int32_t, (int32_t h))                  \
  X(TovrixSetCtrlSessionConnHeartbeatInterval, void, (int32_t h, int32_t interval))   \
  X(TovrixSetCtrlSessionConnTCPKeepAliveParam, void, (int32_t h, int32_t first,       \
                                                      int32_t second))

// One slot per entry point, null until bound or when the library lacks it.
struct SenderEntryPoints {
#define TOVRIX_DECLARE_SLOT(name, result, parameters) result(*name) parameters = nullptr;
  TOVRIX_SENDER_ENTRY_POINTS(TOVRIX_DECLARE_SLOT)
#undef TOVRIX_DECLARE_SLOT
};

#endif  // TOVRIX_WIN_SENDER_API_H_
