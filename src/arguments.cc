#include "arguments.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// ToNumber of the argument; NaN when the conversion throws, whose exception
// the TryCatch then swallows.
double NumberValue(const ScriptArguments& info, int index) {
  Nan::TryCatch swallow;
  return Nan::To<double>(info[index]).FromMaybe(std::numeric_limits<double>::quiet_NaN());
}

}  // namespace

int32_t ReadSigned(const ScriptArguments& info, int index) {
  double number = std::trunc(NumberValue(info, index));
  if (!(number >= std::numeric_limits<int32_t>::min() &&
        number <= std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::min();  // NaN fails both tests
  }
  return static_cast<int32_t>(number);
}

uint32_t ReadUnsigned(const ScriptArguments& info, int index) {
  double number = std::trunc(NumberValue(info, index));
  constexpr double kTwoToThe63 = 9223372036854775808.0;
  if (!(std::fabs(number) < kTwoToThe63)) return 0;
  return static_cast<uint32_t>(static_cast<int64_t>(number));
}

uint16_t ReadPort(const ScriptArguments& info, int index) {
  return static_cast<uint16_t>(ReadSigned(info, index));
}

std::string ReadText(const ScriptArguments& info, int index) {
  Nan::TryCatch swallow;
  Nan::Utf8String text(info[index]);
  // A failed conversion leaves the length 0 and the buffer unset; a text
  // ends at its first NUL.
  size_t length = static_cast<size_t>(text.length());
  const void* nul = std::memchr(*text, '\0', length);
  return std::string(*text, nul != nullptr ? static_cast<const char*>(nul) - *text : length);
}

Nan::Callback* WrapCallback(const ScriptArguments& info, int index) {
  v8::Local<v8::Value> value = info[index];
  return value->IsFunction() ? new Nan::Callback(value.As<v8::Function>()) : new Nan::Callback;
}
