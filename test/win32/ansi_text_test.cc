// Converting UTF-8 texts to the ANSI code page, here 1252.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "platform/platform.h"

namespace {

std::string Converted(const char* text) {
  std::unique_ptr<char[]> ansi(utf8ToAnsi(text));
  if (ansi == nullptr) return "(null)";
  return ansi.get();
}

TEST(AnsiText, ConvertsIntoCodePage1252) {
  ASSERT_EQ(1252u, GetACP()) << "run.sh starts wine in an en-US locale";
  const struct {
    const char* what;
    const char* utf8;
    const char* ansi;
  } cases[] = {
      {"plain ASCII", "Caster 1", "Caster 1"},
      {"e with acute accent", "caf\xC3\xA9", "caf\xE9"},
      {"euro sign, which 1252 puts at 80", "\xE2\x82\xAC", "\x80"},
      {"a character that 1252 lacks", "a\xE4\xB8\xAD" "b", "a?b"},
      {"the empty text", "", ""},
      {"no text at all", nullptr, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.ansi, Converted(c.utf8)) << c.what;
  }
}

}  // namespace
