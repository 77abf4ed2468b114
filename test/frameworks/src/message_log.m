// The log of every message that the module sends to the stand-in frameworks.
#import "standin_internal.h"

#include <objc/runtime.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>

#import "frameworks_control.h"

static pthread_mutex_t logLock = PTHREAD_MUTEX_INITIALIZER;
static NSMutableArray* messages;  // of lines; guarded by logLock

static BOOL IsClass(id value) { return class_isMetaClass(object_getClass(value)); }

void RecordMessage(id receiver, SEL selector, NSArray* arguments) {
  NSMutableArray* fields = [NSMutableArray arrayWithObjects:DescribeObject(receiver),
                                                            NSStringFromSelector(selector), nil];
  [fields addObjectsFromArray:arguments];
  NSString* line = [fields componentsJoinedByString:@"\t"];
  pthread_mutex_lock(&logLock);
  if (messages == nil) messages = [NSMutableArray new];
  [messages addObject:line];
  pthread_mutex_unlock(&logLock);
}

NSString* DescribeObject(id value) {
  if (value == nil) return @"(nil)";
  if (IsClass(value)) return NSStringFromClass(value);
  if ([value isKindOfClass:[NSString class]]) return value;
  if ([value isKindOfClass:[NSNumber class]]) {
    return [NSString stringWithFormat:@"NSNumber(%@)", value];
  }
  return [NSString stringWithFormat:@"%@@%p", NSStringFromClass([value class]), value];
}

NSString* DescribeInteger(NSInteger value) {
  return [NSString stringWithFormat:@"%ld", (long)value];
}

NSString* DescribeFlag(BOOL value) { return value ? @"YES" : @"NO"; }

char* CopyJoinedLines(NSArray* lines) {
  return strdup([[lines componentsJoinedByString:@"\n"] UTF8String]);
}

void ForgetMessages(void) {
  pthread_mutex_lock(&logLock);
  [messages removeAllObjects];
  pthread_mutex_unlock(&logLock);
}

char* FrameworksCopyMessages(void) {
  @autoreleasepool {
    pthread_mutex_lock(&logLock);
    NSArray* copy = [NSArray arrayWithArray:messages != nil ? messages : @[]];
    pthread_mutex_unlock(&logLock);
    return CopyJoinedLines(copy);
  }
}
