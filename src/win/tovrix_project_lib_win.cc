// The facade over the sender library. While the library is not bound, or
// lacks the entry point an operation needs, the operation calls nothing and
// answers its fixed value. Script thread only.
#include <cstring>

#include "../tovrix_project_lib.h"
#include "../trace.h"
#include "entry_point_calls.h"
#include "../event_records.h"
#include "../platform/platform.h"
#include "sender_library.h"
#include "sender_posters.h"

namespace {

// Copies `text` into `field`, cut to fit with its terminator.
template <size_t N>
void CopyTruncated(char (&field)[N], const char* text) {
  size_t length = std::min(std::strlen(text), N - 1);
  std::memcpy(field, text, length);
  field[length] = '\0';
}

}  // namespace


TovrixProjectLib* TovrixProjectLib::GetInstance() {
  static TovrixProjectLib* const instance = new TovrixProjectLib;
  return instance;
}

bool TovrixProjectLib::InitVqSdk(uint32_t mode, const char* logDirectory,
                                 Nan::Callback* reverseNotify) {
  AnsiText ansiDirectory(utf8ToAnsi(logDirectory));
  if (senderLibrary == nullptr) senderLibrary = new SenderLibrary;
  if (senderLibrary->Load(mode, ansiDirectory.get(), reverseNotify)) return true;
  // A library without a control manager is dropped, so the next call starts over.
  if (senderLibrary->handle == 0) {
    delete senderLibrary;
    senderLibrary = nullptr;
  }
  return false;
}

int32_t TovrixProjectLib::StartTovrixSession(const char* address, uint16_t port,
                                             const char* password, Nan::Callback* sessionEnd,
                                             Nan::Callback* status, Nan::Callback* fullscreen) {
  sessionEndRecord->Arm(sessionEnd, deliverCallEnd);
  loginResultRecord->Arm(status, deliverLoginResult);
  fullscreenRecord->Arm(fullscreen, deliverFullscreen);
  if (!Has(senderLibrary, &SenderEntryPoints::TovrixLogin)) return -1;

  Trace("begin login---------");
  int32_t loginResult = senderLibrary->TovrixLogin(senderLibrary->handle, address, port, password);
  Trace("login ret result ", loginResult);
  loginResultRecord->Post(loginResult);
  if (loginResult != 0) return loginResult;
  return Forward(senderLibrary, &SenderEntryPoints::TovrixStartMirror, -1);
}

int32_t TovrixProjectLib::StopTovrixSession() {
  return Forward(senderLibrary, &SenderEntryPoints::TovrixStopMirror, -1);
}

void TovrixProjectLib::DestroyControlManager() {
  Trace("addon DestroyControlManager function is called");
  Invoke(senderLibrary, &SenderEntryPoints::TovrixDestoryControlManagerIntf);
}

int32_t TovrixProjectLib::SetMirrorMode(int32_t mode) {
  return Forward(senderLibrary, &SenderEntryPoints::TovrixSetMirrorMode, -1, mode);
}

int32_t TovrixProjectLib::GetScreenCount() {
  return Forward(senderLibrary, &SenderEntryPoints::TovrixScreenCount, 0);
}

int32_t TovrixProjectLib::SetScreen(int32_t index) {
  return Invoke(senderLibrary, &SenderEntryPoints::TovrixSetScreen, index);
}

int32_t TovrixProjectLib::GetAudioDeviceCount() {
  return Forward(senderLibrary, &SenderEntryPoints::TovrixMicphoneCount, 0);
}

int32_t TovrixProjectLib::GetAudioDeviceName(int32_t index, char* name) {
  return Forward(senderLibrary, &SenderEntryPoints::TovrixMicphoneName, 0, index, name);
}

int32_t TovrixProjectLib::SelectAudioDevice(int32_t index) {
  if (!Has(senderLibrary, &SenderEntryPoints::TovrixSelectMicphone)) return -1;
  Trace("addon audio is ", index);
  return Invoke(senderLibrary, &SenderEntryPoints::TovrixSelectMicphone, index);
}

int32_t TovrixProjectLib::SetTransportModel(uint32_t mode) {
  return Invoke(senderLibrary, &SenderEntryPoints::TovrixSwitchTransMode, mode);
}

int32_t TovrixProjectLib::SelectImageQuality(int32_t) { return 0; }

int32_t TovrixProjectLib::RequestFullscreen() {
  if (!Has(senderLibrary, &SenderEntryPoints::TovrixRequestFullscreen)) return -1;
  Trace("addon -- RequestFullscreen is called");
  return Invoke(senderLibrary, &SenderEntryPoints::TovrixRequestFullscreen);
}

int32_t TovrixProjectLib::ExitFullscreen() {
  return Invoke(senderLibrary, &SenderEntryPoints::TovrixExitFullscreen);
}

int32_t TovrixProjectLib::SetLogPosition(int32_t, const char*) { return 0; }

int32_t TovrixProjectLib::FindConfigurationData(int32_t value) {
  return Forward(senderLibrary, &SenderEntryPoints::TovrixFindConfigurationData, -1, value);
}

int32_t TovrixProjectLib::StartServerDetecting(Nan::Callback* callback) {
  delete callback;  // discovered receivers do not reach script through it
  return Invoke(senderLibrary, &SenderEntryPoints::TovrixStartServerDetecting);
}

int32_t TovrixProjectLib::StopServerDetecting() {
  return Invoke(senderLibrary, &SenderEntryPoints::TovrixStopServerDetecting);
}

int32_t TovrixProjectLib::Probe(const char* address, Nan::Callback* callback) {
  delete callback;
  if (!Has(senderLibrary, &SenderEntryPoints::TovrixProbe)) return -1;
  ProbeRecord record = {};
  CopyTruncated(record.address, address);
  CopyTruncated(record.addressCopy, address);
  record.port = kProbePort;
  return Invoke(senderLibrary, &SenderEntryPoints::TovrixProbe, &record);
}

int32_t TovrixProjectLib::GetOrderProtocalTransMode() {
  return Forward(senderLibrary, &SenderEntryPoints::TovrixGetOrderProtocalTransMode, 0);
}

int32_t TovrixProjectLib::SetOrderProtocalTransMode(int32_t mode) {
  return Invoke(senderLibrary, &SenderEntryPoints::TovrixSetOrderProtocalTransMode, mode);
}

int32_t TovrixProjectLib::GetCtrlSessionConnHeartbeatAttempts() {
  return Forward(senderLibrary, &SenderEntryPoints::TovrixGetCtrlSessionConnHeartbeatAttempts, 0);
}

int32_t TovrixProjectLib::SetCtrlSessionConnHeartbeatAttempts(int32_t attempts) {
  return Invoke(senderLibrary, &SenderEntryPoints::TovrixSetCtrlSessionConnHeartbeatAttemps,
                attempts);
}

int32_t TovrixProjectLib::GetCtrlSessionConnHeartbeatInterval() {
  return Forward(senderLibrary, &SenderEntryPoints::TovrixGetCtrlSessionConnHeartbeatInterval, 0);
}

int32_t TovrixProjectLib::SetCtrlSessionConnHeartbeatInterval(int32_t interval) {
  return Invoke(senderLibrary, &SenderEntryPoints::TovrixSetCtrlSessionConnHeartbeatInterval,
                interval);
}

int32_t TovrixProjectLib::SetCtrlSessionConnTCPKeepAliveParam(int32_t first, int32_t second) {
  return Invoke(senderLibrary, &SenderEntryPoints::TovrixSetCtrlSessionConnTCPKeepAliveParam,
                first, second);
}

int32_t TovrixProjectLib::StartListenScreenLockEvent(Nan::Callback* callback) {
  screenLockRecord->Arm(callback, deliverScreenLock);
  return 0;
}

int32_t TovrixProjectLib::CreateMouseControlSession() { return 0; }
int32_t TovrixProjectLib::OpenReverseChannel() { return 0; }

int32_t TovrixProjectLib::InitReverse(const char* deviceId, const char* deviceName) {
  AnsiText ansiName(utf8ToAnsi(deviceName));
  Trace("addon InitReverse function recieve deviceId is ", deviceId, " device name is ", ansiName.get());
  return Forward(senderLibrary, &SenderEntryPoints::TovrixInitReverse, -1, deviceId,
                 ansiName.get());
}

int32_t TovrixProjectLib::OpenReverse() {
  Trace("addon OpenReverse function is called");
  return Forward(senderLibrary, &SenderEntryPoints::TovrixOpenReverse, -1);
}

int32_t TovrixProjectLib::RegisterToReceiver(const char* address) {
  Trace("addon RegistertoRceiver function receive target ip is ", address);
  return Invoke(senderLibrary, &SenderEntryPoints::TovrixRegisterToReceiver, address);
}

int32_t TovrixProjectLib::CloseReverse() {
  Trace("addon CloseReverse function is called");
  return Invoke(senderLibrary, &SenderEntryPoints::TovrixCloseReverse);
}

void TovrixProjectLib::RestDeviceName(const char* deviceName) {
  AnsiText ansiName(utf8ToAnsi(deviceName));
  Trace("addon RestDeviceName is called ,receive device name is ", ansiName.get());
  Invoke(senderLibrary, &SenderEntryPoints::TovrixRestDeviceName, ansiName.get());
}

int32_t TovrixProjectLib::StartConfigAirplayProxyConfiger(const char*, const char*) { return 0; }
int32_t TovrixProjectLib::StartAirplayProxy() { return 0; }
int32_t TovrixProjectLib::StopAirplayProxy() { return 0; }

int32_t TovrixProjectLib::AddVirtualMonitor() {
  return AskFlag(senderLibrary, &SenderEntryPoints::TovrixNewMonitor, 0,
                 "current add monitor get ret value is ");
}

int32_t TovrixProjectLib::RemoveVirtualMonitor() {
  return AskFlag(senderLibrary, &SenderEntryPoints::TovrixDelMonitor, 0);
}

int32_t TovrixProjectLib::GetVirtualMonitor() {
  return AskFlag(senderLibrary, &SenderEntryPoints::TovrixEchoTest, 0,
                 "get virtual monitor, get ret value is ");
}

const char* TovrixProjectLib::QueryDriverVersion() {
  if (!Has(senderLibrary, &SenderEntryPoints::TovrixQueryDriverVersion)) return nullptr;
  const char* version = senderLibrary->TovrixQueryDriverVersion();
  Trace("query driver version, get ret value is ", (version != nullptr ? version : ""));
  return version;
}

int32_t TovrixProjectLib::DetectIsOsSupported() {
  return AskFlag(senderLibrary, &SenderEntryPoints::TovrixDetectIsOsSupported, 1,
                 "detect win10, get ret value is ");
}

int32_t TovrixProjectLib::EnableDriver() {
  return AskFlag(senderLibrary, &SenderEntryPoints::TovrixEnableDriver, 1);
}

int32_t TovrixProjectLib::DisableDriver() {
  return AskFlag(senderLibrary, &SenderEntryPoints::TovrixDisableDriver, 1);
}

int32_t TovrixProjectLib::InstallDriver() {
  return AskFlag(senderLibrary, &SenderEntryPoints::TovrixInstallDriver, 1);
}

int32_t TovrixProjectLib::UnInstallDriver() {
  return AskFlag(senderLibrary, &SenderEntryPoints::TovrixUnInstallDriver, 1);
}
