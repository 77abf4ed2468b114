// The facade converts texts for the sender library and the file system
// (utf8ToAnsi) on every call of the methods below, whether or not the
// library is bound. Each conversion must be released when its call is done;
// LeakSanitizer, which the ASan build of the units brings, looks for any
// that is left after many calls.
#include "tovrix_project_lib.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "capture_stdout.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr int kCalls = 10000;

struct ConvertingCall {
  const char* name;
  std::function<void(TovrixProjectLib*, const char* text)> call;
};

void PrintTo(const ConvertingCall& call, std::ostream* out) { *out << call.name; }

// Texts long enough that a conversion left behind costs over 100 bytes.
const std::string kText = "converted-" + std::string(100, 'x');

class TextConversionLeakTest : public testing::TestWithParam<ConvertingCall> {};

TEST_P(TextConversionLeakTest, LeavesNoConvertedTextBehind) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "needs the sanitizer build of the units (TOVRIX_SANITIZE)";
#else
  TovrixProjectLib* facade = TovrixProjectLib::GetInstance();
  CaptureStdout([&] {
    for (int i = 0; i < kCalls; ++i) GetParam().call(facade, kText.c_str());
  });
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "see the leak report above";
#endif
}

// No library is found beside the unit, so each call runs with it absent.
INSTANTIATE_TEST_SUITE_P(
    FacadeMethods, TextConversionLeakTest,
    testing::Values(
        ConvertingCall{"InitVqSdk",
                       [](TovrixProjectLib* f, const char* t) { f->InitVqSdk(0, t, nullptr); }},
        ConvertingCall{"InitReverse",
                       [](TovrixProjectLib* f, const char* t) { f->InitReverse("id", t); }},
        ConvertingCall{"RestDeviceName",
                       [](TovrixProjectLib* f, const char* t) { f->RestDeviceName(t); }},
        ConvertingCall{"AsyncGetWindowList",
                       [](TovrixProjectLib* f, const char* t) { f->AsyncGetWindowList(t, nullptr); }},
        ConvertingCall{"DeleteIcoFile",
                       [](TovrixProjectLib* f, const char* t) { f->DeleteIcoFile(t); }}),
    [](const testing::TestParamInfo<ConvertingCall>& info) { return std::string(info.param.name); });

}  // namespace
