#include "../bridge_start.h"
#include "../platform/platform.h"
#include "task_service.h"

// From here on the service's handle keeps the host's loop alive.
void StartBridge() { g_v8TaskService->Start(); }

// Loading registered the bridge's Objective-C classes with the runtime, which
// has no way to forget them: a runtime that outlived an unload (another
// library holding it) would crash on its next class lookup.
void PrepareRefusedLoad() { platform::KeepThisLibraryLoaded(); }
