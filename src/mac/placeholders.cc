// The macOS facade's operations that have no framework behind them: each
// answers a fixed value, sends nothing and keeps nothing; a callback handed
// in is released at once, so its function is never called. Script thread only.
#include <nan.h>

#include "../tovrix_project_lib.h"

namespace {

int32_t Release(Nan::Callback* callback) {
  delete callback;
  return 0;
}

}  // namespace

int32_t TovrixProjectLib::GetScreenCount() { return 1; }
int32_t TovrixProjectLib::SetScreen(int32_t) { return 0; }
int32_t TovrixProjectLib::GetAudioDeviceCount() { return 0; }
// Leaves the name buffer as the handler made it: empty.
int32_t TovrixProjectLib::GetAudioDeviceName(int32_t, char*) { return 0; }
int32_t TovrixProjectLib::SelectAudioDevice(int32_t) { return 0; }
int32_t TovrixProjectLib::StartListenScreenLockEvent(Nan::Callback* callback) {
  return Release(callback);
}

int32_t TovrixProjectLib::SetLogPosition(int32_t, const char*) { return 0; }
int32_t TovrixProjectLib::FindConfigurationData(int32_t) { return 0; }
int32_t TovrixProjectLib::StartServerDetecting(Nan::Callback* callback) {
  return Release(callback);
}
int32_t TovrixProjectLib::StopServerDetecting() { return 0; }
int32_t TovrixProjectLib::Probe(const char*, Nan::Callback* callback) { return Release(callback); }
int32_t TovrixProjectLib::CreateMouseControlSession() { return 0; }

int32_t TovrixProjectLib::SelectWindow(int32_t) { return 0; }
// No window: no record is written.
int32_t TovrixProjectLib::GetWindowList(WindowRecord**, const char*) { return 0; }
int32_t TovrixProjectLib::GetWindowCount() { return 0; }
int32_t TovrixProjectLib::AsyncGetWindowList(const char*, Nan::Callback* callback) {
  return Release(callback);
}
void TovrixProjectLib::DeleteIcoFile(const char*) {}

int32_t TovrixProjectLib::AddVirtualMonitor() { return 0; }
int32_t TovrixProjectLib::AsyncAddVirtualMonitor(Nan::Callback* callback) {
  return Release(callback);
}
int32_t TovrixProjectLib::RemoveVirtualMonitor() { return 0; }
int32_t TovrixProjectLib::GetVirtualMonitor() { return 0; }
const char* TovrixProjectLib::QueryDriverVersion() { return nullptr; }
int32_t TovrixProjectLib::AsyncQueryDriverVersion(Nan::Callback* callback) {
  return Release(callback);
}
int32_t TovrixProjectLib::DetectIsOsSupported() { return 0; }
int32_t TovrixProjectLib::EnableDriver() { return 0; }
int32_t TovrixProjectLib::DisableDriver() { return 0; }
int32_t TovrixProjectLib::InstallDriver() { return 0; }
int32_t TovrixProjectLib::UnInstallDriver() { return 0; }

int32_t TovrixProjectLib::GetOrderProtocalTransMode() { return 0; }
int32_t TovrixProjectLib::SetOrderProtocalTransMode(int32_t) { return 0; }
int32_t TovrixProjectLib::GetCtrlSessionConnHeartbeatAttempts() { return 0; }
int32_t TovrixProjectLib::SetCtrlSessionConnHeartbeatAttempts(int32_t) { return 0; }
int32_t TovrixProjectLib::GetCtrlSessionConnHeartbeatInterval() { return 0; }
int32_t TovrixProjectLib::SetCtrlSessionConnHeartbeatInterval(int32_t) { return 0; }
int32_t TovrixProjectLib::SetCtrlSessionConnTCPKeepAliveParam(int32_t, int32_t) { return 0; }
