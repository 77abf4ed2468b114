// The platform facade that every script function calls: one method per
// operation, one process-wide instance. The Windows bridge (src/win)
// implements it over the sender library, the macOS bridge (src/mac) over the
// casting frameworks; the macOS build adds the methods and the state of its own.
#ifndef TOVRIX_PROJECT_LIB_H_
#define TOVRIX_PROJECT_LIB_H_

#include <cstdint>

#include "window_record.h"

namespace Nan {
class Callback;
}

#if defined(TOVRIX_MAC_BRIDGE)
struct TovrixProjectLibMacImp;
#else
struct SenderLibrary;
#endif

// Methods that take a Nan::Callback* take ownership of it: they keep it in an
// event record or release it before returning. Texts are NUL-terminated UTF-8
// that stays valid only for the call. Script-thread methods unless marked.
class TovrixProjectLib {
 public:
  // Created on first use, never destroyed. Any thread.
  static TovrixProjectLib* GetInstance();

  // Start-up and session.
  bool InitVqSdk(uint32_t mode, const char* logDirectory, Nan::Callback* reverseNotify);
  int32_t StartTovrixSession(const char* address, uint16_t port, const char* password,
                             Nan::Callback* sessionEnd, Nan::Callback* status,
                             Nan::Callback* fullscreen);
  int32_t StopTovrixSession();
  void DestroyControlManager();

  // Screen, audio, transport, quality, full screen and mirror mode.
  int32_t SetMirrorMode(int32_t mode);
  int32_t GetScreenCount();
  int32_t SetScreen(int32_t index);
  int32_t GetAudioDeviceCount();
  // Writes the NUL-terminated name into the caller's 128-byte buffer.
  int32_t GetAudioDeviceName(int32_t index, char* name);
  int32_t SelectAudioDevice(int32_t index);
  int32_t SetTransportModel(uint32_t mode);
  int32_t SelectImageQuality(int32_t quality);
  int32_t RequestFullscreen();
  int32_t ExitFullscreen();

  // Configuration data and log position.
  int32_t SetLogPosition(int32_t position, const char* path);
  int32_t FindConfigurationData(int32_t value);

  // Discovery and probe.
  int32_t StartServerDetecting(Nan::Callback* callback);
  int32_t StopServerDetecting();
  int32_t Probe(const char* address, Nan::Callback* callback);

  // Control-session parameters.
  int32_t GetOrderProtocalTransMode();
  int32_t SetOrderProtocalTransMode(int32_t mode);
  int32_t GetCtrlSessionConnHeartbeatAttempts();
  int32_t SetCtrlSessionConnHeartbeatAttempts(int32_t attempts);
  int32_t GetCtrlSessionConnHeartbeatInterval();
  int32_t SetCtrlSessionConnHeartbeatInterval(int32_t interval);
  int32_t SetCtrlSessionConnTCPKeepAliveParam(int32_t first, int32_t second);

  int32_t StartListenScreenLockEvent(Nan::Callback* callback);

  // Reverse control.
  int32_t CreateMouseControlSession();
  int32_t OpenReverseChannel();
  int32_t InitReverse(const char* deviceId, const char* deviceName);
  int32_t OpenReverse();
  int32_t RegisterToReceiver(const char* address);
  int32_t CloseReverse();
  void RestDeviceName(const char* deviceName);

  // AirPlay proxy.
  int32_t StartConfigAirplayProxyConfiger(const char* first, const char* deviceName);
  int32_t StartAirplayProxy();
  int32_t StopAirplayProxy();

  // Virtual monitor, display driver and operating-system support.
  int32_t AddVirtualMonitor();
  int32_t RemoveVirtualMonitor();
  int32_t GetVirtualMonitor();
  // The text belongs to the facade (or the library behind it); may be null.
  const char* QueryDriverVersion();
  int32_t DetectIsOsSupported();
  int32_t EnableDriver();
  int32_t DisableDriver();
  int32_t InstallDriver();
  int32_t UnInstallDriver();

  // Windows. `records` is an array of kMaxWindows pointers to zero-filled records.
  int32_t GetWindowList(WindowRecord** records, const char* iconFolder);
  int32_t GetWindowCount();
  int32_t AsyncGetWindowList(const char* iconFolder, Nan::Callback* callback);
  int32_t SelectWindow(int32_t windowId);
  void DeleteIcoFile(const char* pattern);

#if defined(TOVRIX_MAC_BRIDGE)
  int32_t AsyncAddVirtualMonitor(Nan::Callback* callback);
  int32_t AsyncQueryDriverVersion(Nan::Callback* callback);

  // Session events of the frameworks' delegates. Any thread.
  void OnTovrixSessionStatus(uint32_t status);
  void OnFullScreenStatus(int32_t status);
  void OnReverseNotify(const char* receiverIp1, const char* receiverIp2,
                       const char* targetName, const char* targetPinCode);

 private:
  TovrixProjectLibMacImp* impl = nullptr;
#else
 private:
  SenderLibrary* senderLibrary = nullptr;
#endif
};

#endif  // TOVRIX_PROJECT_LIB_H_
