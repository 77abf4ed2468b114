// The V8 and node functions that the Windows bridge's code references, for
// units that link that code without a host. The units never reach script:
// they arm records with null callbacks and drive their own deliveries, so
// every one of these aborts. Signatures follow the node headers in use.
#include <node.h>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Unreachable(const char* function) {
  std::fprintf(stderr, "fake_v8: %s called without a host\n", function);
  std::abort();
}

}  // namespace

namespace v8 {

namespace internal {
Isolate* IsolateFromNeverReadOnlySpaceObject(Address) { Unreachable(__func__); }
}  // namespace internal

namespace api_internal {
void DisposeGlobal(internal::Address*) { Unreachable(__func__); }
void ToLocalEmpty() { Unreachable(__func__); }
}  // namespace api_internal

HandleScope::HandleScope(Isolate*) { Unreachable(__func__); }
HandleScope::~HandleScope() { Unreachable(__func__); }
internal::Address* HandleScope::CreateHandle(internal::Isolate*, internal::Address) {
  Unreachable(__func__);
}
EscapableHandleScope::EscapableHandleScope(Isolate*) : HandleScope(nullptr) {
  Unreachable(__func__);
}
internal::Address* EscapableHandleScope::Escape(internal::Address*) { Unreachable(__func__); }

Isolate* Isolate::GetCurrent() { Unreachable(__func__); }
Local<Context> Isolate::GetCurrentContext() { Unreachable(__func__); }
Local<Object> Context::Global() { Unreachable(__func__); }

Local<Integer> Integer::New(Isolate*, int32_t) { Unreachable(__func__); }
MaybeLocal<String> String::NewFromUtf8(Isolate*, const char*, NewStringType, int) {
  Unreachable(__func__);
}
Local<Object> Object::New(Isolate*) { Unreachable(__func__); }
Local<Array> Array::New(Isolate*, int) { Unreachable(__func__); }
Maybe<bool> Object::Set(Local<Context>, Local<Value>, Local<Value>) { Unreachable(__func__); }
Maybe<bool> Object::Set(Local<Context>, uint32_t, Local<Value>) { Unreachable(__func__); }
Local<Value> Object::SlowGetInternalField(int) { Unreachable(__func__); }
void* External::Value() const { Unreachable(__func__); }
MaybeLocal<Int32> Value::ToInt32(Local<Context>) const { Unreachable(__func__); }

}  // namespace v8

namespace node {

async_context EmitAsyncInit(v8::Isolate*, v8::Local<v8::Object>, v8::Local<v8::String>,
                            async_id) {
  Unreachable(__func__);
}
void EmitAsyncDestroy(v8::Isolate*, async_context) { Unreachable(__func__); }
v8::MaybeLocal<v8::Value> MakeCallback(v8::Isolate*, v8::Local<v8::Object>,
                                       v8::Local<v8::Function>, int, v8::Local<v8::Value>*,
                                       async_context) {
  Unreachable(__func__);
}

}  // namespace node
