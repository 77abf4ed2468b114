// The script functions: the handlers that both builds share, and the table
// of names that each build registers (src/win/exports_win.cc, src/mac/exports_mac.cc).
#ifndef TOVRIX_EXPORTS_H_
#define TOVRIX_EXPORTS_H_

#include <nan.h>

#include <cstddef>

struct ExportEntry {
  const char* name;
  Nan::FunctionCallback handler;
};

// Every script function in registration order, for both builds' tables:
// FUNCTION(handler) names a function after its handler, MAC_ONLY(handler) one
// that only the macOS build has, and DRIVER(windowsName, handler) one of the
// driver functions, which Windows spells with an upper-case initial.
#define TOVRIX_SCRIPT_FUNCTIONS(FUNCTION, MAC_ONLY, DRIVER) \
  FUNCTION(startListenScreenLockEvent)                    \
  FUNCTION(initVqSdk)                                     \
  FUNCTION(startTovrixSession)                            \
  FUNCTION(stopTovrixSession)                             \
  FUNCTION(setMirrorMode)                                 \
  FUNCTION(getScreenCount)                                \
  FUNCTION(setScreen)                                     \
  FUNCTION(getAudioDeviceCount)                           \
  FUNCTION(getAudioDeviceName)                            \
  FUNCTION(selectAudioDevice)                             \
  FUNCTION(setTransportModel)                             \
  FUNCTION(setLogPosition)                                \
  FUNCTION(findConfigurationData)                         \
  FUNCTION(getMirrorConfigurationData)                    \
  FUNCTION(requestFullscreen)                             \
  FUNCTION(exitFullscreen)                                \
  FUNCTION(selectImageQuality)                            \
  FUNCTION(startServerDetecting)                          \
  FUNCTION(stopServerDetecting)                           \
  FUNCTION(probe)                                         \
  FUNCTION(destroyControlManager)                         \
  FUNCTION(createMouseControlSession)                     \
  FUNCTION(openReverseChannel)                            \
  FUNCTION(initReverse)                                   \
  FUNCTION(openReverse)                                   \
  FUNCTION(registerToReceiver)                            \
  FUNCTION(closeReverse)                                  \
  FUNCTION(restDeviceName)                                \
  FUNCTION(selectWindow)                                  \
  FUNCTION(getWindowList)                                 \
  FUNCTION(deleteIcoFile)                                 \
  FUNCTION(getWindowCount)                                \
  FUNCTION(asyncGetWindowList)                            \
  FUNCTION(startConfigAirplayProxyConfiger)               \
  FUNCTION(startAirplayProxy)                             \
  FUNCTION(stopAirplayProxy)                              \
  FUNCTION(addVirtualMonitor)                             \
  MAC_ONLY(asyncAddVirtualMonitor)                        \
  FUNCTION(removeVirtualMonitor)                          \
  FUNCTION(queryDriverVersion)                            \
  MAC_ONLY(asyncQueryDriverVersion)                       \
  FUNCTION(getVirtualMonitor)                             \
  FUNCTION(detectIsOsSupported)                           \
  DRIVER(EnableDriver, enableDriver)                      \
  DRIVER(DisableDriver, disableDriver)                    \
  DRIVER(InstallDriver, installDriver)                    \
  DRIVER(UnInstallDriver, unInstallDriver)                \
  FUNCTION(getOrderProtocalTransMode)                     \
  FUNCTION(setOrderProtocalTransMode)                     \
  FUNCTION(getCtrlSessionConnHeartbeatAttempts)           \
  FUNCTION(setCtrlSessionConnHeartbeatAttempts)           \
  FUNCTION(getCtrlSessionConnHeartbeatInterval)           \
  FUNCTION(setCtrlSessionConnHeartbeatInterval)           \
  FUNCTION(SetCtrlSessionConnTCPKeepAliveParam)

// Expansions of the list into ExportEntry rows.
#define TOVRIX_EXPORT_ROW(handler) {#handler, handler},
#define TOVRIX_EXPORT_NONE(handler)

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
