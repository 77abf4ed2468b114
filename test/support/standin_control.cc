// standin_control: the addon through which script drives the stand-in sender
// library. It loads the very file that the module under test loads, so both
// share the stand-in's process-wide state, and forwards the standin_
// functions of that file. test/support/standin.js is its friendly face.
//
// Besides, for the stand-in's own tests: callEntry calls an entry point
// directly, and the recorder tables stand in for the module's callback
// tables, noting what they receive and on which thread.
//
// Every exported function runs on the script thread; the recorder callbacks
// run on the stand-in's threads.
#include <nan.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#define STANDIN_API extern "C"
#include "standin_control.h"

#ifdef _WIN32
#include <windows.h>
static void* OpenLibrary(const char* path) { return LoadLibraryA(path); }
static void* LibrarySymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(
      GetProcAddress(static_cast<HMODULE>(library), name));
}
#else
#include <dlfcn.h>
static void* OpenLibrary(const char* path) { return dlopen(path, RTLD_NOW); }
static void* LibrarySymbol(void* library, const char* name) {
  return dlsym(library, name);
}
#endif

namespace {

// The window record as the stand-in's tests see it: only its stride is
// needed here, to copy whole records out of a reported list.
constexpr size_t kRecordStride = 307336 + sizeof(void*);
constexpr int32_t kRecorderMaxRecords = 64;

#define STANDIN_CONTROL_FUNCTIONS(X)                                   \
  X(standin_reset) X(standin_set_recording) X(standin_set_result) X(standin_set_mic_name)       \
  X(standin_set_driver_version) X(standin_set_windows)                 \
  X(standin_fire_values) X(standin_fire_reverse)                       \
  X(standin_fire_window_lists) X(standin_calls_json)

struct Control {
  void* library = nullptr;
#define STANDIN_CONTROL_SLOT(name) decltype(&::name) name = nullptr;
  STANDIN_CONTROL_FUNCTIONS(STANDIN_CONTROL_SLOT)
#undef STANDIN_CONTROL_SLOT
};

Control control;
std::thread::id mainThread;

// ---------------------------------------------------------------------------
// Argument helpers.

bool IsBuffer(v8::Local<v8::Value> value) { return node::Buffer::HasInstance(value); }

// Anything but a Buffer counts as no bytes.
const uint8_t* BufferData(v8::Local<v8::Value> value) {
  return IsBuffer(value) ? reinterpret_cast<const uint8_t*>(node::Buffer::Data(value))
                         : nullptr;
}

int32_t BufferLength(v8::Local<v8::Value> value) {
  return IsBuffer(value) ? static_cast<int32_t>(node::Buffer::Length(value)) : 0;
}

// A Buffer or null as a NUL-terminated copy; `present` is false for null.
struct OptionalText {
  bool present = false;
  std::string text;
  explicit OptionalText(v8::Local<v8::Value> value) {
    if (IsBuffer(value)) {
      present = true;
      text.assign(reinterpret_cast<const char*>(BufferData(value)),
                  BufferLength(value));
    }
  }
  const char* get() const { return present ? text.c_str() : nullptr; }
};

int32_t ToInt32(v8::Local<v8::Value> value) {
  return Nan::To<int32_t>(value).FromMaybe(0);
}

v8::Local<v8::Value> Get(v8::Local<v8::Object> object, const char* key) {
  return Nan::Get(object, Nan::New(key).ToLocalChecked()).ToLocalChecked();
}

v8::Local<v8::Value> At(v8::Local<v8::Array> array, uint32_t index) {
  return Nan::Get(array, index).ToLocalChecked();
}

v8::Local<v8::Value> NewBuffer(const void* data, size_t size) {
  return Nan::CopyBuffer(static_cast<const char*>(data), size).ToLocalChecked();
}

// {id, title: Buffer, iconSize, icon: Buffer} objects as standin_windows that
// point into the Buffers, which the caller's arguments keep alive.
std::vector<standin_window> ToWindows(v8::Local<v8::Value> value) {
  std::vector<standin_window> windows;
  if (!value->IsArray()) return windows;
  v8::Local<v8::Array> array = value.As<v8::Array>();
  for (uint32_t i = 0; i < array->Length(); ++i) {
    v8::Local<v8::Object> w = At(array, i).As<v8::Object>();
    v8::Local<v8::Value> title = Get(w, "title");
    v8::Local<v8::Value> icon = Get(w, "icon");
    windows.push_back({ToInt32(Get(w, "id")), BufferData(title),
                       BufferLength(title), ToInt32(Get(w, "iconSize")),
                       BufferData(icon), BufferLength(icon)});
  }
  return windows;
}

bool Attached() {
  if (control.library) return true;
  Nan::ThrowError("standin_control: attach(path) first");
  return false;
}

// ---------------------------------------------------------------------------
// The recorder tables (tests of the stand-in itself).

// The texts of a reverse request: null pointers are kept as not present.
struct RecordedText {
  bool present;
  std::string bytes;
};

struct RecordedEvent {
  std::string callback;
  bool mainThread = false;
  int32_t value = 0;                // the value, or a window list's count
  std::vector<uint8_t> records;     // a window list's records
  std::vector<RecordedText> texts;  // a reverse request's four texts
};

std::mutex recordedMutex;
std::vector<RecordedEvent> recorded;  // guarded by recordedMutex

void Note(RecordedEvent event) {
  event.mainThread = std::this_thread::get_id() == mainThread;
  std::lock_guard<std::mutex> lock(recordedMutex);
  recorded.push_back(std::move(event));
}

void RecordValue(const char* name, int32_t value) {
  RecordedEvent event;
  event.callback = name;
  event.value = value;
  Note(std::move(event));
}

void OnSessionStatus(int32_t status) { RecordValue("sessionStatus", status); }
void OnSessionEnd(int32_t code) { RecordValue("sessionEnd", code); }
void OnFullscreen(uint8_t flag) { RecordValue("fullscreen", flag); }
void OnScreenLock(uint8_t flag) { RecordValue("screenLock", flag); }

// Copies the first min(count, 64) records: a test that reports more than 50
// windows lists at least that many.
void OnWindowList(void* records, int32_t* count) {
  RecordedEvent event;
  event.callback = "windowList";
  event.value = *count;
  int32_t copied = std::max(0, std::min(*count, kRecorderMaxRecords));
  const uint8_t* bytes = static_cast<const uint8_t*>(records);
  event.records.assign(bytes, bytes + copied * kRecordStride);
  Note(std::move(event));
}

void OnReverse(const char* ip1, const char* ip2, const char* name,
               const char* pin) {
  RecordedEvent event;
  event.callback = "reverse";
  for (const char* text : {ip1, ip2, name, pin}) {
    event.texts.push_back({text != nullptr, text ? text : ""});
  }
  Note(std::move(event));
}

using AnyFunction = void (*)();
const AnyFunction kRecorderSenderTable[5] = {
    reinterpret_cast<AnyFunction>(&OnSessionStatus),
    reinterpret_cast<AnyFunction>(&OnSessionEnd),
    reinterpret_cast<AnyFunction>(&OnFullscreen),
    reinterpret_cast<AnyFunction>(&OnScreenLock),
    reinterpret_cast<AnyFunction>(&OnWindowList)};
const AnyFunction kRecorderReverseTable[1] = {
    reinterpret_cast<AnyFunction>(&OnReverse)};

// attach(path): loads the stand-in file and binds its control functions.
NAN_METHOD(Attach) {
  Nan::Utf8String path(info[0]);
  void* library = OpenLibrary(*path);
  if (!library) return Nan::ThrowError("standin_control: cannot load the stand-in");
  Control bound;
  bound.library = library;
#define STANDIN_CONTROL_BIND(name)                                          \
  bound.name = reinterpret_cast<decltype(&::name)>(LibrarySymbol(library, #name)); \
  if (!bound.name) return Nan::ThrowError("standin_control: missing " #name);
  STANDIN_CONTROL_FUNCTIONS(STANDIN_CONTROL_BIND)
#undef STANDIN_CONTROL_BIND
  control = bound;
}

NAN_METHOD(Reset) {
  if (!Attached()) return;
  control.standin_reset();
  std::lock_guard<std::mutex> lock(recordedMutex);
  recorded.clear();
}

// setRecording(on)
NAN_METHOD(SetRecording) {
  if (!Attached()) return;
  control.standin_set_recording(Nan::To<bool>(info[0]).FromMaybe(true) ? 1 : 0);
}

// setResult(name, value) -> true, or false for an unknown name
NAN_METHOD(SetResult) {
  if (!Attached()) return;
  Nan::Utf8String name(info[0]);
  info.GetReturnValue().Set(control.standin_set_result(*name, ToInt32(info[1])) == 0);
}

// setMicName(buffer)
NAN_METHOD(SetMicName) {
  if (!Attached()) return;
  control.standin_set_mic_name(BufferData(info[0]), BufferLength(info[0]));
}

// setDriverVersion(buffer | null)
NAN_METHOD(SetDriverVersion) {
  if (!Attached()) return;
  OptionalText text(info[0]);
  control.standin_set_driver_version(text.get());
}

// setWindows(windows, reportedCount)
NAN_METHOD(SetWindows) {
  if (!Attached()) return;
  std::vector<standin_window> windows = ToWindows(info[0]);
  control.standin_set_windows(windows.data(), static_cast<int32_t>(windows.size()),
                              ToInt32(info[1]));
}

// fireValues(entry, [int...]) -> true when the table entry was there
NAN_METHOD(FireValues) {
  if (!Attached()) return;
  v8::Local<v8::Array> array = info[1].As<v8::Array>();
  std::vector<int32_t> values;
  for (uint32_t i = 0; i < array->Length(); ++i) values.push_back(ToInt32(At(array, i)));
  info.GetReturnValue().Set(
      control.standin_fire_values(ToInt32(info[0]), values.data(),
                                  static_cast<int32_t>(values.size())) == 0);
}

// fireReverse([[buffer | null] x 4, ...]) -> true when the table was there
NAN_METHOD(FireReverse) {
  if (!Attached()) return;
  v8::Local<v8::Array> requests = info[0].As<v8::Array>();
  std::deque<OptionalText> texts;
  std::vector<const char*> pointers;
  for (uint32_t i = 0; i < requests->Length(); ++i) {
    v8::Local<v8::Array> request = At(requests, i).As<v8::Array>();
    for (uint32_t j = 0; j < 4; ++j) {
      texts.emplace_back(At(request, j));
      pointers.push_back(texts.back().get());
    }
  }
  info.GetReturnValue().Set(
      control.standin_fire_reverse(pointers.data(),
                                   static_cast<int32_t>(requests->Length())) == 0);
}

// fireWindowLists([{windows, count}, ...]) -> true when the entry was there
NAN_METHOD(FireWindowLists) {
  if (!Attached()) return;
  v8::Local<v8::Array> array = info[0].As<v8::Array>();
  std::vector<std::vector<standin_window>> windows;
  std::vector<standin_window_list> lists;
  for (uint32_t i = 0; i < array->Length(); ++i) {
    v8::Local<v8::Object> list = At(array, i).As<v8::Object>();
    windows.push_back(ToWindows(Get(list, "windows")));
    lists.push_back({windows.back().data(),
                     static_cast<int32_t>(windows.back().size()),
                     ToInt32(Get(list, "count"))});
  }
  info.GetReturnValue().Set(
      control.standin_fire_window_lists(lists.data(),
                                        static_cast<int32_t>(lists.size())) == 0);
}

// callsJson() -> the stand-in's call log as JSON text
NAN_METHOD(CallsJson) {
  if (!Attached()) return;
  int32_t length = control.standin_calls_json(nullptr, 0);
  std::vector<char> json(length + 1);
  control.standin_calls_json(json.data(), length + 1);
  info.GetReturnValue().Set(Nan::New(json.data(), length).ToLocalChecked());
}

// hasEntry(name) -> whether the stand-in exports `name`
NAN_METHOD(HasEntry) {
  if (!Attached()) return;
  Nan::Utf8String name(info[0]);
  info.GetReturnValue().Set(LibrarySymbol(control.library, *name) != nullptr);
}

// callEntry(name, args, returns) -> the entry point's answer.
// Test-only, for the x86-64 calling conventions, where every integer and
// pointer argument travels in a register of its own and a shorter result is
// the low part of the result register: the entry point is called as a
// function of four pointer-wide integers. args: numbers, null, strings
// (passed as NUL-terminated UTF-8), Buffers (their data), arrays of Buffers
// (an array of their data pointers) and {table: 'sender' | 'reverse'} (the
// recorder tables). returns: 'int' (default), 'byte', 'text' or 'void'.
NAN_METHOD(CallEntry) {
  if (!Attached()) return;
  Nan::Utf8String name(info[0]);
  using Entry = intptr_t (*)(intptr_t, intptr_t, intptr_t, intptr_t);
  Entry entry = reinterpret_cast<Entry>(LibrarySymbol(control.library, *name));
  if (!entry) return Nan::ThrowError("standin_control: no such entry point");
  v8::Local<v8::Array> args = info[1].As<v8::Array>();
  if (args->Length() > 4) return Nan::ThrowError("standin_control: at most 4 arguments");
  std::deque<std::string> texts;
  std::deque<std::vector<void*>> pointerArrays;
  intptr_t words[4] = {0, 0, 0, 0};
  for (uint32_t i = 0; i < args->Length(); ++i) {
    v8::Local<v8::Value> arg = At(args, i);
    if (arg->IsNumber()) {
      words[i] = static_cast<intptr_t>(Nan::To<int64_t>(arg).FromMaybe(0));
    } else if (arg->IsString()) {
      texts.emplace_back(*Nan::Utf8String(arg));
      words[i] = reinterpret_cast<intptr_t>(texts.back().c_str());
    } else if (IsBuffer(arg)) {
      words[i] = reinterpret_cast<intptr_t>(BufferData(arg));
    } else if (arg->IsArray()) {
      v8::Local<v8::Array> buffers = arg.As<v8::Array>();
      pointerArrays.emplace_back();
      for (uint32_t j = 0; j < buffers->Length(); ++j) {
        v8::Local<v8::Value> buffer = At(buffers, j);
        pointerArrays.back().push_back(
            IsBuffer(buffer) ? const_cast<uint8_t*>(BufferData(buffer)) : nullptr);
      }
      words[i] = reinterpret_cast<intptr_t>(pointerArrays.back().data());
    } else if (arg->IsObject()) {
      Nan::Utf8String table(Get(arg.As<v8::Object>(), "table"));
      words[i] = reinterpret_cast<intptr_t>(std::strcmp(*table, "reverse") == 0
                                                ? kRecorderReverseTable
                                                : kRecorderSenderTable);
    }
  }
  std::string returns = info[2]->IsString() ? *Nan::Utf8String(info[2]) : "int";
  intptr_t answer = entry(words[0], words[1], words[2], words[3]);
  if (returns == "byte") {
    info.GetReturnValue().Set(static_cast<uint32_t>(static_cast<uint8_t>(answer)));
  } else if (returns == "text") {
    const char* text = reinterpret_cast<const char*>(answer);
    if (text) {
      info.GetReturnValue().Set(NewBuffer(text, std::strlen(text)));
    } else {
      info.GetReturnValue().SetNull();
    }
  } else if (returns == "int") {
    info.GetReturnValue().Set(static_cast<int32_t>(answer));
  }
}

// takeRecorded() -> [{callback, mainThread, value?, count?, records?, texts?}]
NAN_METHOD(TakeRecorded) {
  std::vector<RecordedEvent> events;
  {
    std::lock_guard<std::mutex> lock(recordedMutex);
    events.swap(recorded);
  }
  v8::Local<v8::Array> result = Nan::New<v8::Array>();
  for (size_t i = 0; i < events.size(); ++i) {
    const RecordedEvent& event = events[i];
    v8::Local<v8::Object> item = Nan::New<v8::Object>();
    Nan::Set(item, Nan::New("callback").ToLocalChecked(),
             Nan::New(event.callback).ToLocalChecked());
    Nan::Set(item, Nan::New("mainThread").ToLocalChecked(), Nan::New(event.mainThread));
    if (event.callback == "reverse") {
      v8::Local<v8::Array> texts = Nan::New<v8::Array>();
      for (uint32_t j = 0; j < event.texts.size(); ++j) {
        const RecordedText& text = event.texts[j];
        if (text.present) {
          Nan::Set(texts, j, NewBuffer(text.bytes.data(), text.bytes.size()));
        } else {
          Nan::Set(texts, j, Nan::Null());
        }
      }
      Nan::Set(item, Nan::New("texts").ToLocalChecked(), texts);
    } else if (event.callback == "windowList") {
      Nan::Set(item, Nan::New("count").ToLocalChecked(), Nan::New(event.value));
      Nan::Set(item, Nan::New("records").ToLocalChecked(),
               NewBuffer(event.records.data(), event.records.size()));
    } else {
      Nan::Set(item, Nan::New("value").ToLocalChecked(), Nan::New(event.value));
    }
    Nan::Set(result, static_cast<uint32_t>(i), item);
  }
  info.GetReturnValue().Set(result);
}

}  // namespace

NAN_MODULE_INIT(Init) {
  mainThread = std::this_thread::get_id();
  Nan::SetMethod(target, "attach", Attach);
  Nan::SetMethod(target, "reset", Reset);
  Nan::SetMethod(target, "setRecording", SetRecording);
  Nan::SetMethod(target, "setResult", SetResult);
  Nan::SetMethod(target, "setMicName", SetMicName);
  Nan::SetMethod(target, "setDriverVersion", SetDriverVersion);
  Nan::SetMethod(target, "setWindows", SetWindows);
  Nan::SetMethod(target, "fireValues", FireValues);
  Nan::SetMethod(target, "fireReverse", FireReverse);
  Nan::SetMethod(target, "fireWindowLists", FireWindowLists);
  Nan::SetMethod(target, "callsJson", CallsJson);
  Nan::SetMethod(target, "hasEntry", HasEntry);
  Nan::SetMethod(target, "callEntry", CallEntry);
  Nan::SetMethod(target, "takeRecorded", TakeRecorded);
}

NODE_MODULE(standin_control, Init)
