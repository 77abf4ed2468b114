// The script binding: registration with the host, and the handlers that read
// script arguments, call one facade method and hand its result back. Every
// handler runs on the script thread.
#include <nan.h>

#include <cstring>
#include <string>
#include <vector>

#include "arguments.h"
#include "bridge_start.h"
#include "exports.h"
#include "platform/standard_output.h"
#include "tovrix_project_lib.h"
#include "trace.h"
#include "window_list_object.h"
#include "zeroed_window_records.h"

namespace {

TovrixProjectLib* Facade() { return TovrixProjectLib::GetInstance(); }

// Set as a small integer straight into the return slot: making a handle for
// it first (Nan::New) would double what a call such as getScreenCount costs.
void ReturnInteger(const ScriptArguments& info, int32_t value) {
  info.GetReturnValue().Set(value);
}

void ReturnText(const ScriptArguments& info, const std::string& text) {
  info.GetReturnValue().Set(
      Nan::New<v8::String>(text.data(), static_cast<int>(text.size())).ToLocalChecked());
}

// The bytes up to the first NUL, never more than `size`.
std::string TextIn(const char* buffer, size_t size) {
  const void* nul = std::memchr(buffer, '\0', size);
  return std::string(buffer, nul != nullptr ? static_cast<const char*>(nul) - buffer : size);
}

constexpr size_t kAudioDeviceNameSize = 128;

// Lines that standard output has not taken yet are written while the host
// exits, while the module's threads still run.
void FlushStandardOutputAtExit(void*) { platform::FlushStandardOutput(); }

}  // namespace

// Session and start-up.

// initVqSdk(mode, logDirectory, onReverseNotify)
NAN_METHOD(initVqSdk) {
  uint32_t mode = ReadUnsigned(info, 0);
  std::string logDirectory = ReadText(info, 1);
  Nan::Callback* reverseNotify = WrapCallback(info, 2);
  Facade()->InitVqSdk(mode, logDirectory.c_str(), reverseNotify);
}

// startTovrixSession(address, port, password, onSessionEnd, onStatus, onFullscreen)
NAN_METHOD(startTovrixSession) {
  std::string address = ReadText(info, 0);
  uint16_t port = ReadPort(info, 1);
  std::string password = ReadText(info, 2);
  Nan::Callback* sessionEnd = WrapCallback(info, 3);
  Nan::Callback* status = WrapCallback(info, 4);
  Nan::Callback* fullscreen = WrapCallback(info, 5);
  Facade()->StartTovrixSession(address.c_str(), port, password.c_str(), sessionEnd, status,
                               fullscreen);
}

NAN_METHOD(stopTovrixSession) { ReturnInteger(info, Facade()->StopTovrixSession()); }
NAN_METHOD(destroyControlManager) { Facade()->DestroyControlManager(); }

// Screen, audio, transport, quality, full screen and mirror mode.

NAN_METHOD(setMirrorMode) {
  int32_t mode = ReadSigned(info, 0);
  ReturnInteger(info, Facade()->SetMirrorMode(mode));
}

NAN_METHOD(getScreenCount) { ReturnInteger(info, Facade()->GetScreenCount()); }

NAN_METHOD(setScreen) {
  int32_t index = ReadSigned(info, 0);
  Facade()->SetScreen(index);
}

NAN_METHOD(getAudioDeviceCount) { ReturnInteger(info, Facade()->GetAudioDeviceCount()); }

// getAudioDeviceName(index) -> string
NAN_METHOD(getAudioDeviceName) {
  char name[kAudioDeviceNameSize] = {};
  int32_t index = ReadSigned(info, 0);
  Facade()->GetAudioDeviceName(index, name);
  ReturnText(info, TextIn(name, sizeof name));
}

NAN_METHOD(selectAudioDevice) {
  int32_t index = ReadSigned(info, 0);
  Facade()->SelectAudioDevice(index);
}

NAN_METHOD(setTransportModel) {
  uint32_t mode = ReadUnsigned(info, 0);
  Facade()->SetTransportModel(mode);
}

NAN_METHOD(selectImageQuality) {
  int32_t quality = ReadSigned(info, 0);
  Facade()->SelectImageQuality(quality);
}

NAN_METHOD(requestFullscreen) { ReturnInteger(info, Facade()->RequestFullscreen()); }
NAN_METHOD(exitFullscreen) { ReturnInteger(info, Facade()->ExitFullscreen()); }

// Configuration data and log position.

NAN_METHOD(setLogPosition) {
  int32_t position = ReadSigned(info, 0);
  std::string path = ReadText(info, 1);
  Facade()->SetLogPosition(position, path.c_str());
}

NAN_METHOD(findConfigurationData) {
  int32_t value = ReadSigned(info, 0);
  ReturnInteger(info, Facade()->FindConfigurationData(value));
}

NAN_METHOD(getMirrorConfigurationData) {}

// Discovery and probe: the functions passed are never called.

NAN_METHOD(startServerDetecting) {
  Nan::Callback* callback = WrapCallback(info, 0);
  ReturnInteger(info, Facade()->StartServerDetecting(callback));
}

NAN_METHOD(stopServerDetecting) { ReturnInteger(info, Facade()->StopServerDetecting()); }

// probe(address, fn) -> int
NAN_METHOD(probe) {
  std::string address = ReadText(info, 0);
  Nan::Callback* callback = WrapCallback(info, 1);
  ReturnInteger(info, Facade()->Probe(address.c_str(), callback));
}

// Control-session parameters.

NAN_METHOD(getOrderProtocalTransMode) {
  ReturnInteger(info, Facade()->GetOrderProtocalTransMode());
}

NAN_METHOD(setOrderProtocalTransMode) {
  int32_t mode = ReadSigned(info, 0);
  ReturnInteger(info, Facade()->SetOrderProtocalTransMode(mode));
}

NAN_METHOD(getCtrlSessionConnHeartbeatAttempts) {
  ReturnInteger(info, Facade()->GetCtrlSessionConnHeartbeatAttempts());
}

NAN_METHOD(setCtrlSessionConnHeartbeatAttempts) {
  int32_t attempts = ReadSigned(info, 0);
  ReturnInteger(info, Facade()->SetCtrlSessionConnHeartbeatAttempts(attempts));
}

NAN_METHOD(getCtrlSessionConnHeartbeatInterval) {
  ReturnInteger(info, Facade()->GetCtrlSessionConnHeartbeatInterval());
}

NAN_METHOD(setCtrlSessionConnHeartbeatInterval) {
  int32_t interval = ReadSigned(info, 0);
  ReturnInteger(info, Facade()->SetCtrlSessionConnHeartbeatInterval(interval));
}

NAN_METHOD(SetCtrlSessionConnTCPKeepAliveParam) {
  int32_t first = ReadSigned(info, 0);
  int32_t second = ReadSigned(info, 1);
  ReturnInteger(info, Facade()->SetCtrlSessionConnTCPKeepAliveParam(first, second));
}

NAN_METHOD(startListenScreenLockEvent) {
  Nan::Callback* callback = WrapCallback(info, 0);
  Facade()->StartListenScreenLockEvent(callback);
}

// Reverse control.

NAN_METHOD(createMouseControlSession) {
  ReturnInteger(info, Facade()->CreateMouseControlSession());
}

NAN_METHOD(openReverseChannel) { ReturnInteger(info, Facade()->OpenReverseChannel()); }

NAN_METHOD(initReverse) {
  std::string deviceId = ReadText(info, 0);
  std::string deviceName = ReadText(info, 1);
  Facade()->InitReverse(deviceId.c_str(), deviceName.c_str());
}

NAN_METHOD(openReverse) { Facade()->OpenReverse(); }

NAN_METHOD(registerToReceiver) {
  std::string address = ReadText(info, 0);
  Facade()->RegisterToReceiver(address.c_str());
}

NAN_METHOD(closeReverse) { Facade()->CloseReverse(); }

NAN_METHOD(restDeviceName) {
  std::string deviceName = ReadText(info, 0);
  Facade()->RestDeviceName(deviceName.c_str());
}

// Windows and their icon files.

NAN_METHOD(selectWindow) {
  int32_t windowId = ReadSigned(info, 0);
  ReturnInteger(info, Facade()->SelectWindow(windowId));
}

// getWindowList(iconFolder) -> {windowCount, windowObjArray}
NAN_METHOD(getWindowList) {
  std::string iconFolder = ReadText(info, 0);
  ZeroedWindowRecords scratch;
  int32_t count = scratch.records != nullptr
                      ? Facade()->GetWindowList(scratch.pointers, iconFolder.c_str())
                      : -1;
  Trace("windowCount = ", count);
  std::vector<WindowSummary> windows;
  int taken = TakenWindowCount(count);
  for (int i = 0; i < taken; ++i) windows.push_back(SummarizeWindow(*scratch.pointers[i]));
  info.GetReturnValue().Set(MakeWindowListObject(count, windows));
}

NAN_METHOD(deleteIcoFile) {
  std::string pattern = ReadText(info, 0);
  Facade()->DeleteIcoFile(pattern.c_str());
}

NAN_METHOD(getWindowCount) { ReturnInteger(info, Facade()->GetWindowCount()); }

// asyncGetWindowList(iconFolder, onWindowList)
NAN_METHOD(asyncGetWindowList) {
  Nan::Callback* callback = WrapCallback(info, 1);
  std::string iconFolder = ReadText(info, 0);
  Facade()->AsyncGetWindowList(iconFolder.c_str(), callback);
}

// AirPlay proxy.

NAN_METHOD(startConfigAirplayProxyConfiger) {
  std::string first = ReadText(info, 0);
  std::string deviceName = ReadText(info, 1);
  Facade()->StartConfigAirplayProxyConfiger(first.c_str(), deviceName.c_str());
}

NAN_METHOD(startAirplayProxy) { Facade()->StartAirplayProxy(); }
NAN_METHOD(stopAirplayProxy) { Facade()->StopAirplayProxy(); }

// Virtual monitor, display driver and operating-system support.

NAN_METHOD(addVirtualMonitor) { ReturnInteger(info, Facade()->AddVirtualMonitor()); }
NAN_METHOD(removeVirtualMonitor) { ReturnInteger(info, Facade()->RemoveVirtualMonitor()); }
NAN_METHOD(getVirtualMonitor) { ReturnInteger(info, Facade()->GetVirtualMonitor()); }

// queryDriverVersion() -> string
NAN_METHOD(queryDriverVersion) {
  const char* version = Facade()->QueryDriverVersion();
  std::string copy = version != nullptr ? version : "";
  Trace("addon get driver version is ", copy);
  ReturnText(info, copy);
}

NAN_METHOD(detectIsOsSupported) { ReturnInteger(info, Facade()->DetectIsOsSupported()); }
NAN_METHOD(enableDriver) { ReturnInteger(info, Facade()->EnableDriver()); }
NAN_METHOD(disableDriver) { ReturnInteger(info, Facade()->DisableDriver()); }
NAN_METHOD(installDriver) { ReturnInteger(info, Facade()->InstallDriver()); }
NAN_METHOD(unInstallDriver) { ReturnInteger(info, Facade()->UnInstallDriver()); }

namespace {

// The module's handles, threads and callbacks all belong to the host's
// default loop, which only its main thread may touch.
bool OnMainThread() { return Nan::GetCurrentEventLoop() == uv_default_loop(); }

// Sets the build's functions on the exports object, in table order, as
// functions without names of their own. Each is defined as an own property,
// where Nan::Export would store it: V8 turns an object that takes this many
// stores into a slow dictionary, which every later call then pays for in its
// lookup. The results are not looked at. The host's exit hook writes what
// standard output still holds.
// A load on any other thread (a worker's) sets nothing, starts nothing and
// throws in that thread's require.
NAN_MODULE_INIT(Init) {
  if (!OnMainThread()) {
    PrepareRefusedLoad();
    Nan::ThrowError("tovrix_project_addon_win must be loaded on the main thread, not in a worker");
    return;
  }
  StartBridge();
  v8::Local<v8::Context> context = Nan::GetCurrentContext();
  node::AtExit(node::GetCurrentEnvironment(context), FlushStandardOutputAtExit, nullptr);
  for (size_t i = 0; i < kExportCount; ++i) {
    v8::Local<v8::Function> function =
        Nan::GetFunction(Nan::New<v8::FunctionTemplate>(kExportTable[i].handler))
            .ToLocalChecked();
    target->CreateDataProperty(context, Nan::New(kExportTable[i].name).ToLocalChecked(), function)
        .FromMaybe(false);
  }
}

}  // namespace

NODE_MODULE(tovrix_project_addon_win, Init)
