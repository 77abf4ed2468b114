// The script side of the stand-in frameworks' controls (frameworks_control.h),
// used by frameworks.js. Every function runs on the script thread.
#include <nan.h>

#include <cstdlib>
#include <string>

#include "frameworks_control.h"

namespace {

// Null for null or undefined, so that a test can send nil.
class OptionalText {
 public:
  explicit OptionalText(v8::Local<v8::Value> value)
      : present_(!value->IsNullOrUndefined()), text_(value) {}
  const char* get() const { return present_ ? *text_ : nullptr; }

 private:
  bool present_;
  Nan::Utf8String text_;
};

// Hands a text that the stand-in allocated to script and frees it.
void ReturnCopiedText(const Nan::FunctionCallbackInfo<v8::Value>& info, char* text) {
  info.GetReturnValue().Set(Nan::New(text).ToLocalChecked());
  free(text);
}

long IntegerArgument(const Nan::FunctionCallbackInfo<v8::Value>& info, int index) {
  return static_cast<long>(Nan::To<int64_t>(info[index]).FromJust());
}

NAN_METHOD(reset) { FrameworksReset(); }

NAN_METHOD(setScreenCapturePermission) {
  FrameworksSetScreenCapturePermission(Nan::To<bool>(info[0]).FromJust());
}

NAN_METHOD(messages) { ReturnCopiedText(info, FrameworksCopyMessages()); }

NAN_METHOD(queueConnectStatus) { FrameworksQueueConnectStatus(IntegerArgument(info, 0)); }

NAN_METHOD(queueFullScreenStatus) { FrameworksQueueFullScreenStatus(IntegerArgument(info, 0)); }

NAN_METHOD(queueReverseRequest) {
  OptionalText ip1(info[0]), ip2(info[1]), deviceName(info[2]), pinCode(info[3]);
  FrameworksQueueReverseRequest(ip1.get(), ip2.get(), deviceName.get(), pinCode.get());
}

NAN_METHOD(fireOnThread) { FrameworksFireOnThread(); }

NAN_METHOD(fireByTimer) { FrameworksFireByTimer(Nan::To<double>(info[0]).FromJust()); }

NAN_METHOD(watchRunLoopPasses) { FrameworksWatchRunLoopPasses(); }

NAN_METHOD(runLoopPasses) { ReturnCopiedText(info, FrameworksCopyRunLoopPasses()); }

NAN_MODULE_INIT(Init) {
  NAN_EXPORT(target, reset);
  NAN_EXPORT(target, setScreenCapturePermission);
  NAN_EXPORT(target, messages);
  NAN_EXPORT(target, queueConnectStatus);
  NAN_EXPORT(target, queueFullScreenStatus);
  NAN_EXPORT(target, queueReverseRequest);
  NAN_EXPORT(target, fireOnThread);
  NAN_EXPORT(target, fireByTimer);
  NAN_EXPORT(target, watchRunLoopPasses);
  NAN_EXPORT(target, runLoopPasses);
}

}  // namespace

NODE_MODULE(frameworks_control, Init)
