// The floor of a synchronous call from script: a NAN function that does
// nothing, and one that only calls the stand-in's TovrixScreenCount, so that
// the library's own share of getScreenCount can be told apart.
#include <dlfcn.h>
#include <nan.h>

#include <cstdint>

namespace {

using ScreenCount = int32_t (*)(int32_t handle);
ScreenCount screenCount = nullptr;

// noop()
NAN_METHOD(noop) {}

// bindScreenCount(libraryPath) -> boolean
NAN_METHOD(bindScreenCount) {
  Nan::Utf8String path(info[0]);
  void* library = dlopen(*path, RTLD_NOW);
  screenCount = library ? reinterpret_cast<ScreenCount>(dlsym(library, "TovrixScreenCount")) : nullptr;
  info.GetReturnValue().Set(screenCount != nullptr);
}

// callScreenCount() -> int, returned as getScreenCount returns it
NAN_METHOD(callScreenCount) { info.GetReturnValue().Set(screenCount(7)); }

NAN_MODULE_INIT(Init) {
  Nan::Export(target, "noop", noop);
  Nan::Export(target, "bindScreenCount", bindScreenCount);
  Nan::Export(target, "callScreenCount", callScreenCount);
}

}  // namespace

NODE_MODULE(nan_calls, Init)
