#include "keep_loaded.h"

#include <dlfcn.h>

// The reference taken here is never dropped, and the library is marked never
// to be unmapped.
bool KeepThisLibraryLoaded() {
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(&KeepThisLibraryLoaded), &info) == 0 ||
      info.dli_fname == nullptr) {
    return false;
  }
  return dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}
