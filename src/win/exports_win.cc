// The Windows build's script functions, in registration order.
#include "../exports.h"

#define TOVRIX_WINDOWS_DRIVER(windowsName, handler) {#windowsName, handler},

const ExportEntry kExportTable[] = {
    TOVRIX_SCRIPT_FUNCTIONS(TOVRIX_EXPORT_ROW, TOVRIX_EXPORT_NONE, TOVRIX_WINDOWS_DRIVER)};

const size_t kExportCount = sizeof kExportTable / sizeof kExportTable[0];
