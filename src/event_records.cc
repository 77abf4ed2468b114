#include "event_records.h"

namespace {

v8::Local<v8::Value> ToInteger(EventValue value) {
  return Nan::New<v8::Int32>(static_cast<int32_t>(value));
}

// Flags count by their lowest byte.
v8::Local<v8::Value> ToBoolean(EventValue value) {
  return Nan::New<v8::Boolean>((value & 0xff) != 0);
}

v8::Local<v8::String> ToString(const std::string& bytes) {
  return Nan::New<v8::String>(bytes.data(), static_cast<int>(bytes.size())).ToLocalChecked();
}

v8::Local<v8::Value> ToReverseNotifyObject(const ReverseNotify& request) {
  v8::Local<v8::Object> object = Nan::New<v8::Object>();
  Nan::Set(object, Nan::New("receiverIp1").ToLocalChecked(), ToString(request.receiverIp1));
  Nan::Set(object, Nan::New("receiverIp2").ToLocalChecked(), ToString(request.receiverIp2));
  Nan::Set(object, Nan::New("targetName").ToLocalChecked(), ToString(request.targetName));
  Nan::Set(object, Nan::New("targetPinCode").ToLocalChecked(), ToString(request.targetPinCode));
  return object;
}

const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

void ReverseNotifyRecord::Post(const char* receiverIp1, const char* receiverIp2,
                               const char* targetName, const char* targetPinCode) {
  EventRecord::Post([&](ReverseNotify& stored) {
    stored.receiverIp1 = OrEmpty(receiverIp1);
    stored.receiverIp2 = OrEmpty(receiverIp2);
    stored.targetName = OrEmpty(targetName);
    stored.targetPinCode = OrEmpty(targetPinCode);
  });
}

void CallScript(std::shared_ptr<Nan::Callback> callback, v8::Local<v8::Value> argument) {
  if (callback == nullptr || callback->IsEmpty()) return;
  v8::Local<v8::Value> argv[] = {argument};
  Nan::AsyncResource resource("nan:Callback:Call");
  callback->Call(Nan::GetCurrentContext()->Global(), 1, argv, &resource);
}

void deliverCallEnd(uv_async_t* handle) { DeliverEvent<AsyncValueRecord>(handle, ToInteger); }
void deliverLoginResult(uv_async_t* handle) { DeliverEvent<AsyncValueRecord>(handle, ToInteger); }
void deliverFullscreen(uv_async_t* handle) { DeliverEvent<AsyncValueRecord>(handle, ToBoolean); }
void deliverScreenLock(uv_async_t* handle) { DeliverEvent<AsyncValueRecord>(handle, ToBoolean); }
void deliverReverseNotify(uv_async_t* handle) {
  DeliverEvent<ReverseNotifyRecord>(handle, ToReverseNotifyObject);
}

// Made at load and never freed: SDK threads may post until the process ends.
ReverseNotifyRecord* const reverseNotifyRecord = new ReverseNotifyRecord;

void onReverseNotify(const char* receiverIp1, const char* receiverIp2, const char* targetName,
                     const char* targetPinCode) {
  reverseNotifyRecord->Post(receiverIp1, receiverIp2, targetName, targetPinCode);
}
