// The process's exit while standard output holds lines for a reader that
// stalls or never reads: the exit writes them, and ends in time. Each case
// forks its child through a death test, which is sound only while no other
// thread runs: the child would inherit locks that such a thread held, and the
// module's state of a writer thread that it does not have. So this program
// writes nothing through the module before the fork, starts no thread of its
// own, and the reader is a process of its own.
#include "platform/standard_output.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// The threads of this process, as Linux lists them.
int ThreadCount() {
  DIR* threads = opendir("/proc/self/task");
  if (threads == nullptr) return -1;
  int count = 0;
  while (const dirent* entry = readdir(threads)) count += entry->d_name[0] != '.';
  closedir(threads);
  return count;
}

// Runs the shell command `command` with `input` as its standard input and
// `output` as its standard output; -1 when it cannot be started.
pid_t StartReader(const char* command, int input, int output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  std::string shell = "sh", option = "-c", script = command;
  char* arguments[] = {shell.data(), option.data(), script.data(), nullptr};
  pid_t reader;
  if (posix_spawn(&reader, "/bin/sh", &actions, nullptr, arguments, environ) != 0) reader = -1;
  posix_spawn_file_actions_destroy(&actions);
  return reader;
}

std::string ContentOf(FILE* file) {
  std::string content;
  rewind(file);
  char chunk[4096];
  for (size_t length; (length = fread(chunk, 1, sizeof chunk, file)) > 0;) content.append(chunk, length);
  return content;
}

TEST(StandardOutputExitDeathTest, WritesHeldLinesAndEndsWhenTheReaderTakesNothing) {
  std::vector<std::string> lines;
  std::string joined;
  for (int i = 0; i < 2000; ++i) {  // 100 KB: more than the pipe holds
    std::string line = "line " + std::to_string(i) + " ";
    line.resize(49, '.');
    lines.push_back(line + "\n");
    joined += lines.back();
  }
  const struct {
    const char* name;
    const char* reader;
    bool readerReads;
  } cases[] = {
      {"a reader that stalls", "sleep 0.3; exec cat", true},
      {"a reader that never reads", "exec sleep 600", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the child keeps the write end, so that the reader sees the end.
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    FILE* taken = tmpfile();
    ASSERT_NE(taken, nullptr);
    pid_t reader = StartReader(c.reader, ends[0], fileno(taken));
    ASSERT_GT(reader, 0);
    close(ends[0]);
    ASSERT_EQ(ThreadCount(), 1);
    auto started = steady_clock::now();
    EXPECT_EXIT(
        {
          dup2(ends[1], STDOUT_FILENO);
          for (const std::string& line : lines) platform::WriteStandardOutput(line.data(), line.size());
          exit(0);
        },
        testing::ExitedWithCode(0), "");
    auto exiting = steady_clock::now() - started;
    close(ends[1]);
    if (!c.readerReads) kill(reader, SIGKILL);
    waitpid(reader, nullptr, 0);

    EXPECT_LT(exiting, milliseconds(5000));
    if (c.readerReads) EXPECT_EQ(ContentOf(taken), joined);
    fclose(taken);
  }
}

}  // namespace
