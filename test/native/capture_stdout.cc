#include "capture_stdout.h"

#include <unistd.h>

#include <cstdio>

std::string CaptureStdout(const std::function<void()>& body) {
  fflush(stdout);
  FILE* file = tmpfile();
  if (file == nullptr) return "<tmpfile failed>";
  int saved = dup(STDOUT_FILENO);
  dup2(fileno(file), STDOUT_FILENO);
  body();
  fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);

  std::string captured;
  rewind(file);
  char chunk[4096];
  size_t length;
  while ((length = fread(chunk, 1, sizeof chunk, file)) > 0) {
    captured.append(chunk, length);
  }
  fclose(file);
  return captured;
}
