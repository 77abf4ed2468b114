// How handlers read script arguments. No reading fails or leaves an
// exception pending: a conversion that throws reads as a missing argument.
// Only call these from the script thread.
#ifndef TOVRIX_ARGUMENTS_H_
#define TOVRIX_ARGUMENTS_H_

#include <nan.h>

#include <cstdint>
#include <string>

using ScriptArguments = Nan::FunctionCallbackInfo<v8::Value>;

// ToNumber truncated toward zero; NaN, the infinities and values outside the
// 32-bit range read as INT32_MIN.
int32_t ReadSigned(const ScriptArguments& info, int index);
// ToNumber truncated to 64 bits, of which the low 32; NaN, the infinities and
// magnitudes of 2^63 or more read as 0.
uint32_t ReadUnsigned(const ScriptArguments& info, int index);
// The low 16 bits of the signed reading.
uint16_t ReadPort(const ScriptArguments& info, int index);
// ToString as UTF-8 up to the first NUL ("undefined" for a missing
// argument); a value without a string form reads as the empty text.
std::string ReadText(const ScriptArguments& info, int index);
// A new persistent callback on the argument, which the caller hands on. Any
// value is wrapped; one that is no function makes a callback that is never
// called.
Nan::Callback* WrapCallback(const ScriptArguments& info, int index);

#endif  // TOVRIX_ARGUMENTS_H_
