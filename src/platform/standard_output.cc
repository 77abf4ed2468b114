// The lines that standard output has not taken yet, and the writer thread
// that writes them as its reader takes them.
#include "standard_output.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "platform.h"
#include "standard_output_system.h"

namespace platform {

namespace {

// How long a call waits for the writer thread to write its line: ample for
// the thread to be scheduled on a busy machine, little enough that a reader
// that stalls costs the host one stutter. Once a call has waited in vain, no
// call waits until every held line is written.
constexpr std::chrono::milliseconds kHandOverWait(20);

// How long the exit waits while the reader takes nothing.
constexpr std::chrono::seconds kExitPatience(1);

// The most bytes held for a reader that does not read, each line's
// overhead included.
constexpr size_t kHeldBytesLimit = 4 << 20;

// What a held line takes beyond its bytes, at most, with the C++ libraries
// and allocators that the module is built with: the string in the queue, its
// allocation's header and rounding, its share of the queue's blocks. Counted,
// so that the shortest lines take no more memory than the bound says.
constexpr size_t kLineOverhead = 64;

size_t HeldSize(size_t bytes) { return bytes + kLineOverhead; }

// The lines not yet written, with what callers and the writer thread need to
// know of them. Every field is guarded by `mutex`, which is held only while
// they are looked at: never while standard output is waited on.
struct HeldLines {
  std::mutex mutex;
  std::condition_variable linesHeld;     // the writer thread waits here
  std::condition_variable lineFinished;  // callers and the exit wait here
  std::deque<std::string> lines;         // held and not yet taken, oldest first
  size_t bytes = 0;                      // HeldSize of those and of the writer's line
  uint64_t heldCount = 0;                // lines held so far; the last one's number
  uint64_t finishedCount = 0;            // of those, written or lost by the writer
  uint64_t droppedCount = 0;             // dropped since the last report of them
  bool writerStarted = false;
  bool stalled = false;    // a line found the output full, or a call waited in vain:
                           // no call waits until every held line is written
  bool abandoned = false;  // the exit gave up on the reader: it waits again only once
                           // the writer thread gets on

  bool AnyHeld() const { return finishedCount != heldCount; }
};

// Never destroyed: SDK threads and exit handlers may write while the process
// exits, and the writer thread runs until it ends.
HeldLines& Held() {
  static HeldLines* const held = new HeldLines;
  return *held;
}

// The module's writer thread: writes held lines in order, each after the one
// before has gone or failed for good, and gives each line's memory back once
// it is written.
void RunWriter(void*) {
  HeldLines& held = Held();
  std::unique_lock<std::mutex> lock(held.mutex);
  for (;;) {
    held.linesHeld.wait(lock, [&] { return !held.lines.empty(); });
    std::string line = std::move(held.lines.front());
    held.lines.pop_front();
    lock.unlock();
    output::WriteWaiting(line.data(), line.size());  // a failed line is lost alone
    size_t size = HeldSize(line.size());
    std::string().swap(line);  // its memory goes back before it stops counting
    lock.lock();
    held.bytes -= size;
    ++held.finishedCount;
    held.abandoned = false;
    if (!held.AnyHeld()) held.stalled = false;
    lock.unlock();
    held.lineFinished.notify_all();
    lock.lock();
  }
}

// Only call this with held.mutex locked.
void StartWriter(HeldLines& held) {
  if (!held.writerStarted) held.writerStarted = StartDetachedThread(RunWriter, nullptr);
}

// Queues `bytes` for the writer thread and returns the line's number. When no
// thread can be started, the line waits for the next call that can start one.
// Only call this with held.mutex locked.
uint64_t Hold(HeldLines& held, std::string bytes) {
  held.bytes += HeldSize(bytes.size());
  held.lines.push_back(std::move(bytes));
  StartWriter(held);
  held.linesHeld.notify_one();
  return ++held.heldCount;
}

// Waits briefly for the writer thread to finish line `number`.
void AwaitWriter(HeldLines& held, std::unique_lock<std::mutex>& lock, uint64_t number) {
  if (!held.lineFinished.wait_for(lock, kHandOverWait,
                                  [&] { return held.finishedCount >= number; })) {
    held.stalled = true;
  }
}

// The report of dropped lines, as standard output takes it.
std::string DroppedReport(uint64_t count) {
  std::string text =
      "addon dropped " + std::to_string(count) + " lines while standard output was full\n";
  std::string storage;
  return std::string(output::OutputBytes(text.data(), text.size(), &storage));
}

// Writes `bytes` at once when nothing is held before them, else holds them.
// Only call this with held.mutex locked.
void Deliver(HeldLines& held, std::unique_lock<std::mutex>& lock, std::string_view bytes) {
  if (!held.AnyHeld()) {
    output::Attempt attempt = output::WriteAtOnce(bytes.data(), bytes.size());
    switch (attempt.outcome) {
      case output::Outcome::kWritten:
      case output::Outcome::kFailed:
        return;
      case output::Outcome::kFull:
        Hold(held, std::string(bytes.substr(attempt.written)));
        held.stalled = true;
        return;
      case output::Outcome::kMayWait:
        break;
    }
  }
  uint64_t number = Hold(held, std::string(bytes));
  if (!held.stalled) AwaitWriter(held, lock, number);
}

}  // namespace

void WriteStandardOutput(const char* data, size_t size) {
  std::string storage;
  std::string_view line = output::OutputBytes(data, size, &storage);
  HeldLines& held = Held();
  std::unique_lock<std::mutex> lock(held.mutex);
  if (held.droppedCount == 0) {
    if (held.bytes + HeldSize(line.size()) <= kHeldBytesLimit) {
      Deliver(held, lock, line);
    } else {
      ++held.droppedCount;
    }
    return;
  }
  // The report goes just before the first line that fits after the drops.
  std::string reported = DroppedReport(held.droppedCount);
  if (held.bytes + HeldSize(reported.size() + line.size()) > kHeldBytesLimit) {
    ++held.droppedCount;
    return;
  }
  held.droppedCount = 0;
  Deliver(held, lock, reported.append(line));
}

void FlushStandardOutput() {
  HeldLines& held = Held();
  std::unique_lock<std::mutex> lock(held.mutex);
  if (held.abandoned) return;
  // No line follows the last drops at exit, so they are reported here.
  if (held.droppedCount > 0) {
    std::string reported = DroppedReport(held.droppedCount);
    held.droppedCount = 0;
    Deliver(held, lock, reported);
  }
  // Lines that other threads write meanwhile are not waited for: they could
  // keep the exit going for as long as they come.
  const uint64_t last = held.heldCount;
  while (held.finishedCount < last) {
    StartWriter(held);
    uint64_t finished = held.finishedCount;
    if (!held.writerStarted ||
        !held.lineFinished.wait_for(lock, kExitPatience,
                                    [&] { return held.finishedCount != finished; })) {
      held.abandoned = true;
      held.stalled = true;
      return;
    }
  }
}

}  // namespace platform
