// The baseline of bench/window_list.js: clearing the kMaxWindows records that
// one getWindowList needs, in a block that is allocated once and kept, so that
// a call costs the clearing and nothing else.
#include <nan.h>

#include <cstdlib>
#include <cstring>

#include "window_record.h"

namespace {

constexpr size_t kRecordsSize = sizeof(WindowRecord) * kMaxWindows;
void* const records = std::malloc(kRecordsSize);

// memsetWindowRecords() clears the block.
NAN_METHOD(memsetWindowRecords) { std::memset(records, 0, kRecordsSize); }

// recordsSize() -> the block's size in bytes
NAN_METHOD(recordsSize) {
  info.GetReturnValue().Set(Nan::New<v8::Number>(static_cast<double>(kRecordsSize)));
}

NAN_MODULE_INIT(Init) {
  NAN_EXPORT(target, memsetWindowRecords);
  NAN_EXPORT(target, recordsSize);
}

}  // namespace

NODE_MODULE(memset_baseline, Init)
