#import "standin_internal.h"

#import "frameworks_control.h"

void FrameworksReset(void) {
  @autoreleasepool {
    ForgetMessages();
    ForgetQueuedEvents();
    ForgetRunLoopPasses();
    SetScreenCapturePermission(YES);
  }
}
