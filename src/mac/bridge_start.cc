#include "../bridge_start.h"
#include "../platform/platform.h"
#include "task_service.h"

// From here on the service's handle keeps the host's loop alive.
void StartBridge() { g_v8TaskService->Start(); }

// Loading registered the bridge's Objective-C classes with the runtime, which
// has no way to forget them. The runtime outlives an unload whenever another
// library holds it, as an application's own frameworks do, and would then walk
// classes in unmapped code: a later load of this module, registering its
// classes again, hangs or crashes in there. So a refused load stays mapped.
void PrepareRefusedLoad() { platform::KeepThisLibraryLoaded(); }
