// What each bridge does when the module loads, before its functions are set.
// Defined once per bridge (src/win, src/mac).
#ifndef TOVRIX_BRIDGE_START_H_
#define TOVRIX_BRIDGE_START_H_

// Starts what the bridge needs once the module loads on the host's main
// thread. Only call this from the event loop thread.
void StartBridge();

// Readies the bridge for the unload that follows a load refused on another
// thread (a worker's), when that thread ends. Only call this from the thread
// that refuses; it touches nothing of the host's loop.
void PrepareRefusedLoad();

#endif  // TOVRIX_BRIDGE_START_H_
