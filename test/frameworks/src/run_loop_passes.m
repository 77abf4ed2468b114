// Watches the run-loop passes that the module makes: every
// runMode:beforeDate: sent to a run loop is noted, then runs as usual.
#import "standin_internal.h"

#include <objc/runtime.h>
#include <pthread.h>
#include <time.h>

#import "frameworks_control.h"

typedef BOOL (*RunModeImp)(id, SEL, NSString*, NSDate*);

static RunModeImp originalRunMode;  // set once, on the script thread
static pthread_t watchingThread;
static pthread_mutex_t passLock = PTHREAD_MUTEX_INITIALIZER;
static NSMutableArray* passes;  // of lines; guarded by passLock

static double MonotonicMs(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

static BOOL WatchedRunMode(id runLoop, SEL selector, NSString* mode, NSDate* limit) {
  double began = MonotonicMs();
  double limitAhead = [limit timeIntervalSinceNow] * 1e3;
  NSString* line = [NSString stringWithFormat:@"%.3f\t%d\t%@\t%.3f", began,
                                              pthread_equal(pthread_self(), watchingThread) ? 1 : 0,
                                              mode, limitAhead];
  pthread_mutex_lock(&passLock);
  [passes addObject:line];
  pthread_mutex_unlock(&passLock);
  return originalRunMode(runLoop, selector, mode, limit);
}

void FrameworksWatchRunLoopPasses(void) {
  if (originalRunMode != NULL) return;
  watchingThread = pthread_self();
  passes = [NSMutableArray new];
  Method runMode = class_getInstanceMethod([NSRunLoop class], @selector(runMode:beforeDate:));
  originalRunMode = (RunModeImp)method_setImplementation(runMode, (IMP)WatchedRunMode);
}

void ForgetRunLoopPasses(void) {
  pthread_mutex_lock(&passLock);
  [passes removeAllObjects];
  pthread_mutex_unlock(&passLock);
}

char* FrameworksCopyRunLoopPasses(void) {
  @autoreleasepool {
    pthread_mutex_lock(&passLock);
    NSArray* copy = [NSArray arrayWithArray:passes != nil ? passes : @[]];
    pthread_mutex_unlock(&passLock);
    return CopyJoinedLines(copy);
  }
}
