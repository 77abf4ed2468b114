// Keeping the macOS module mapped after its unload.
#ifndef TOVRIX_MAC_KEEP_LOADED_H_
#define TOVRIX_MAC_KEEP_LOADED_H_

// Keeps the library that holds this code loaded until the process ends, even
// once whoever loaded it unloads it. False when it cannot be kept. Any thread.
bool KeepThisLibraryLoaded();

#endif  // TOVRIX_MAC_KEEP_LOADED_H_
