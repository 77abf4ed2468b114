#ifndef TOVRIX_WIN_ENTRY_POINTS_H_
#define TOVRIX_WIN_ENTRY_POINTS_H_

#include "sender_api.h"

// Looks every entry point up by name in `library` and stores its address in
// its slot; a name the library does not export leaves its slot null.
void BindEntryPoints(SenderEntryPoints* slots, void* library);

#endif  // TOVRIX_WIN_ENTRY_POINTS_H_
