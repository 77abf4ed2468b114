// The macOS build's script functions, in registration order: the shared
// list with the driver functions spelt with a lower-case initial, and the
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

#define TOVRIX_MAC_DRIVER(windowsName, handler) TOVRIX_EXPORT_ROW(handler)

const ExportEntry kExportTable[] = {
    TOVRIX_SCRIPT_FUNCTIONS(TOVRIX_EXPORT_ROW, TOVRIX_EXPORT_ROW, TOVRIX_MAC_DRIVER)};

const size_t kExportCount = sizeof kExportTable / sizeof kExportTable[0];
