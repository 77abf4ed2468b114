#include "thread_lines.h"

#include <map>
#include <thread>
#include <vector>

namespace {

char Letter(int thread) { return static_cast<char>('A' + thread); }

std::string Head(char letter, int number) { return letter + std::to_string(number) + ":"; }

}  // namespace

void WriteThreadLines(int threads, int linesPerThread, size_t length,
                      void (*write)(const std::string& line)) {
  std::vector<std::thread> writers;
  for (int t = 0; t < threads; ++t) {
    writers.emplace_back([=] {
      for (int i = 0; i < linesPerThread; ++i) {
        std::string line = Head(Letter(t), i);
        line.resize(length, Letter(t));
        write(line + "\n");
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
}

std::string ThreadLinesFault(const std::string& read, const std::string& lineEnd, int threads,
                             int linesPerThread, size_t length) {
  std::map<char, int> nextLineOfThread;
  size_t start = 0;
  for (size_t end; (end = read.find(lineEnd, start)) != std::string::npos; start = end + lineEnd.size()) {
    const std::string at = " at byte " + std::to_string(start);
    std::string line = read.substr(start, end - start);
    if (line.size() != length) return "a line of " + std::to_string(line.size()) + " bytes" + at;
    char letter = line[0];
    std::string head = Head(letter, nextLineOfThread[letter]++);
    if (line.compare(0, head.size(), head) != 0) return "a line out of its thread's order" + at;
    if (line.find_first_not_of(letter, head.size()) != std::string::npos) return "a mixed line" + at;
  }
  if (start != read.size()) return "the output ends inside a line";
  if (nextLineOfThread.size() != static_cast<size_t>(threads)) {
    return "lines of " + std::to_string(nextLineOfThread.size()) + " threads";
  }
  for (const auto& entry : nextLineOfThread) {
    if (entry.second != linesPerThread) {
      return std::to_string(entry.second) + " lines of thread " + entry.first;
    }
  }
  return "";
}
