// The host's executable path, the current directory and which hosts count as
// script hosts.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "scratch_files.h"
#include "platform/platform.h"

namespace {

using PathReader = bool (*)(char*, size_t);

// Reads through `read` into a buffer of `size` bytes; a guard byte after the
// buffer shows any write past its end.
bool ReadIntoBuffer(PathReader read, size_t size, std::string* text,
                    bool* overran) {
  std::string buffer(size + 1, '#');
  bool fits = read(&buffer[0], size);
  *overran = buffer[size] != '#';
  if (fits) *text = buffer.c_str();
  return fits;
}

TEST(HostPaths, BuffersFitOnlyWithRoomForTheTerminator) {
  struct Reader {
    const char* name;
    PathReader read;
    std::string expected;
  };
  char folder[MAX_PATH];
  GetCurrentDirectoryA(sizeof folder, folder);
  const Reader readers[] = {
      {"ExecutablePath", platform::ExecutablePath, OwnExecutablePath()},
      {"CurrentDirectory", platform::CurrentDirectory, folder},
  };
  for (const Reader& reader : readers) {
    const size_t length = reader.expected.size();
    const struct {
      size_t size;
      bool fits;
    } cases[] = {{0, false},         {1, false},         {length - 1, false},
                 {length, false},    {length + 1, true}, {MAX_PATH, true}};
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(reader.name) + " into " +
                   std::to_string(c.size) + " bytes");
      std::string text;
      bool overran;
      EXPECT_EQ(c.fits, ReadIntoBuffer(reader.read, c.size, &text, &overran));
      EXPECT_FALSE(overran);
      if (c.fits) {
        EXPECT_EQ(reader.expected, text);
      }
    }
  }
}

TEST(HostPaths, ScriptHostsAreNamedAnywhereInThePathWithTheirCase) {
  const struct {
    const char* path;
    bool scriptHost;
  } cases[] = {
      {"C:\\Program Files\\nodejs\\node.exe", true},
      {"C:\\Apps\\Player\\electron.exe", true},
      {"C:\\node.exe.tools\\host.exe", true},
      {"C:\\electron.exe\\host.exe", true},
      {"C:\\Tools\\Node.exe", false},
      {"C:\\Apps\\Player\\Electron.exe", false},
      {"C:\\Apps\\Caster\\Caster.exe", false},
      {"C:\\nodejs\\node", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.scriptHost, platform::IsScriptHost(c.path)) << c.path;
  }
}

}  // namespace
