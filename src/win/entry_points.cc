#include "entry_points.h"

#include "../platform/platform.h"

void BindEntryPoints(SenderEntryPoints* slots, void* library) {
#define TOVRIX_BIND_SLOT(name, result, parameters) \
  slots->name = reinterpret_cast<decltype(slots->name)>(platform::FindSymbol(library, #name));
  TOVRIX_SENDER_ENTRY_POINTS(TOVRIX_BIND_SLOT)
#undef TOVRIX_BIND_SLOT
}
