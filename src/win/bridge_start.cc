#include "../bridge_start.h"

// The Windows bridge makes its handles only when script arms an event record.
void StartBridge() {}

// A refused load leaves nothing behind that an unload could strand.
void PrepareRefusedLoad() {}
