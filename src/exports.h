// The script functions: the handlers that both builds share, and the table
// of names that each build registers (src/exports_win.cc, src/mac).
#ifndef TOVRIX_EXPORTS_H_
#define TOVRIX_EXPORTS_H_

#include <nan.h>

#include <cstddef>

struct ExportEntry {
  const char* name;
  Nan::FunctionCallback handler;
};

// The build's functions, in registration order.
extern const ExportEntry kExportTable[];
extern const size_t kExportCount;

// Handlers, named after their script functions (the driver handlers after
// their macOS spelling). All run on the script thread.
NAN_METHOD(startListenScreenLockEvent);
NAN_METHOD(initVqSdk);
NAN_METHOD(startTovrixSession);
NAN_METHOD(stopTovrixSession);
NAN_METHOD(setMirrorMode);
NAN_METHOD(getScreenCount);
NAN_METHOD(setScreen);
NAN_METHOD(getAudioDeviceCount);
NAN_METHOD(getAudioDeviceName);
NAN_METHOD(selectAudioDevice);
NAN_METHOD(setTransportModel);
NAN_METHOD(setLogPosition);
NAN_METHOD(findConfigurationData);
NAN_METHOD(getMirrorConfigurationData);
NAN_METHOD(requestFullscreen);
NAN_METHOD(exitFullscreen);
NAN_METHOD(selectImageQuality);
NAN_METHOD(startServerDetecting);
NAN_METHOD(stopServerDetecting);
NAN_METHOD(probe);
NAN_METHOD(destroyControlManager);
NAN_METHOD(createMouseControlSession);
NAN_METHOD(openReverseChannel);
NAN_METHOD(initReverse);
NAN_METHOD(openReverse);
NAN_METHOD(registerToReceiver);
NAN_METHOD(closeReverse);
NAN_METHOD(restDeviceName);
NAN_METHOD(selectWindow);
NAN_METHOD(getWindowList);
NAN_METHOD(deleteIcoFile);
NAN_METHOD(getWindowCount);
NAN_METHOD(asyncGetWindowList);
NAN_METHOD(startConfigAirplayProxyConfiger);
NAN_METHOD(startAirplayProxy);
NAN_METHOD(stopAirplayProxy);
NAN_METHOD(addVirtualMonitor);
NAN_METHOD(removeVirtualMonitor);
NAN_METHOD(queryDriverVersion);
NAN_METHOD(getVirtualMonitor);
NAN_METHOD(detectIsOsSupported);
NAN_METHOD(enableDriver);
NAN_METHOD(disableDriver);
NAN_METHOD(installDriver);
NAN_METHOD(unInstallDriver);
NAN_METHOD(getOrderProtocalTransMode);
NAN_METHOD(setOrderProtocalTransMode);
NAN_METHOD(getCtrlSessionConnHeartbeatAttempts);
NAN_METHOD(setCtrlSessionConnHeartbeatAttempts);
NAN_METHOD(getCtrlSessionConnHeartbeatInterval);
NAN_METHOD(setCtrlSessionConnHeartbeatInterval);
NAN_METHOD(SetCtrlSessionConnTCPKeepAliveParam);

#endif  // TOVRIX_EXPORTS_H_
