// Lines that several threads write at once, and the check that each line
// arrived whole and each thread's lines in their order. Shared by the native
// tests and the Windows tests.
#ifndef TOVRIX_TEST_SUPPORT_THREAD_LINES_H_
#define TOVRIX_TEST_SUPPORT_THREAD_LINES_H_

#include <cstddef>
#include <string>

// Has `threads` threads (26 at most) write `linesPerThread` lines each at
// once through `write`, each line `length` bytes and "\n": the thread's
// letter, the line's number, a colon, then the letter to the end. Returns
// once all have written.
void WriteThreadLines(int threads, int linesPerThread, size_t length,
                      void (*write)(const std::string& line));

// What is wrong first with `read`, which should hold `linesPerThread` lines of
// `length` bytes from each of `threads` threads, each ended by `lineEnd`;
// empty when nothing is.
std::string ThreadLinesFault(const std::string& read, const std::string& lineEnd, int threads,
                             int linesPerThread, size_t length);

#endif  // TOVRIX_TEST_SUPPORT_THREAD_LINES_H_
