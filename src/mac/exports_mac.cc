// The macOS build's script functions, in registration order: the shared
// table with the driver functions spelt with a lower-case initial, and the
// two functions that only this build has.
#include "../arguments.h"
#include "../exports.h"
#include "../tovrix_project_lib.h"

namespace {

// asyncAddVirtualMonitor(fn): fn is never called.
NAN_METHOD(asyncAddVirtualMonitor) {
  Nan::Callback* callback = WrapCallback(info, 0);
  TovrixProjectLib::GetInstance()->AsyncAddVirtualMonitor(callback);
}

// asyncQueryDriverVersion(fn)
NAN_METHOD(asyncQueryDriverVersion) {
  Nan::Callback* callback = WrapCallback(info, 0);
  TovrixProjectLib::GetInstance()->AsyncQueryDriverVersion(callback);
}

}  // namespace

const ExportEntry kExportTable[] = {
    {"startListenScreenLockEvent", startListenScreenLockEvent},
    {"initVqSdk", initVqSdk},
    {"startTovrixSession", startTovrixSession},
    {"stopTovrixSession", stopTovrixSession},
    {"setMirrorMode", setMirrorMode},
    {"getScreenCount", getScreenCount},
    {"setScreen", setScreen},
    {"getAudioDeviceCount", getAudioDeviceCount},
    {"getAudioDeviceName", getAudioDeviceName},
    {"selectAudioDevice", selectAudioDevice},
    {"setTransportModel", setTransportModel},
    {"setLogPosition", setLogPosition},
    {"findConfigurationData", findConfigurationData},
    {"getMirrorConfigurationData", getMirrorConfigurationData},
    {"requestFullscreen", requestFullscreen},
    {"exitFullscreen", exitFullscreen},
    {"selectImageQuality", selectImageQuality},
    {"startServerDetecting", startServerDetecting},
    {"stopServerDetecting", stopServerDetecting},
    {"probe", probe},
    {"destroyControlManager", destroyControlManager},
    {"createMouseControlSession", createMouseControlSession},
    {"openReverseChannel", openReverseChannel},
    {"initReverse", initReverse},
    {"openReverse", openReverse},
    {"registerToReceiver", registerToReceiver},
    {"closeReverse", closeReverse},
    {"restDeviceName", restDeviceName},
    {"selectWindow", selectWindow},
    {"getWindowList", getWindowList},
    {"deleteIcoFile", deleteIcoFile},
    {"getWindowCount", getWindowCount},
    {"asyncGetWindowList", asyncGetWindowList},
    {"startConfigAirplayProxyConfiger", startConfigAirplayProxyConfiger},
    {"startAirplayProxy", startAirplayProxy},
    {"stopAirplayProxy", stopAirplayProxy},
    {"addVirtualMonitor", addVirtualMonitor},
    {"asyncAddVirtualMonitor", asyncAddVirtualMonitor},
    {"removeVirtualMonitor", removeVirtualMonitor},
    {"queryDriverVersion", queryDriverVersion},
    {"asyncQueryDriverVersion", asyncQueryDriverVersion},
    {"getVirtualMonitor", getVirtualMonitor},
    {"detectIsOsSupported", detectIsOsSupported},
    {"enableDriver", enableDriver},
    {"disableDriver", disableDriver},
    {"installDriver", installDriver},
    {"unInstallDriver", unInstallDriver},
    {"getOrderProtocalTransMode", getOrderProtocalTransMode},
    {"setOrderProtocalTransMode", setOrderProtocalTransMode},
    {"getCtrlSessionConnHeartbeatAttempts", getCtrlSessionConnHeartbeatAttempts},
    {"setCtrlSessionConnHeartbeatAttempts", setCtrlSessionConnHeartbeatAttempts},
    {"getCtrlSessionConnHeartbeatInterval", getCtrlSessionConnHeartbeatInterval},
    {"setCtrlSessionConnHeartbeatInterval", setCtrlSessionConnHeartbeatInterval},
    {"SetCtrlSessionConnTCPKeepAliveParam", SetCtrlSessionConnTCPKeepAliveParam},
};

const size_t kExportCount = sizeof kExportTable / sizeof kExportTable[0];
