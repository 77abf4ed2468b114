#include "window_list_object.h"

#include <cstring>

namespace {

v8::Local<v8::String> Key(const char* name) { return Nan::New(name).ToLocalChecked(); }

}  // namespace

std::string WindowTitle(const WindowRecord& record) {
  const char* end = static_cast<const char*>(std::memchr(record.title, '\0', kWindowTitleSize));
  return std::string(record.title, end != nullptr ? end : record.title + kWindowTitleSize);
}

WindowSummary SummarizeWindow(const WindowRecord& record) {
  return {record.windowId, WindowTitle(record), record.iconSize};
}

v8::Local<v8::Object> MakeWindowListObject(int32_t count,
                                           const std::vector<WindowSummary>& windows) {
  v8::Local<v8::Object> list = Nan::New<v8::Object>();
  Nan::Set(list, Key("windowCount"), Nan::New<v8::Int32>(count));
  v8::Local<v8::Array> array = Nan::New<v8::Array>();
  uint32_t index = 0;
  for (const WindowSummary& window : windows) {
    v8::Local<v8::Object> element = Nan::New<v8::Object>();
    Nan::Set(element, Key("windowId"), Nan::New<v8::Int32>(window.windowId));
    Nan::Set(element, Key("windowTitle"),
             Nan::New<v8::String>(window.title.data(), static_cast<int>(window.title.size()))
                 .ToLocalChecked());
    Nan::Set(element, Key("windowIconSize"), Nan::New<v8::Int32>(window.iconSize));
    Nan::Set(array, index++, element);
  }
  Nan::Set(list, Key("windowObjArray"), array);
  return list;
}
