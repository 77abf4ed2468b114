// What the stand-in's source files share.
#import <Foundation/Foundation.h>

#import "VqMacLive.h"
#import "VqMouseControlModule.h"

// Appends one message to the log; `arguments` are texts made with the
// Describe functions below. Any thread.
void RecordMessage(id receiver, SEL selector, NSArray* arguments);
NSString* DescribeObject(id value);
NSString* DescribeInteger(NSInteger value);
NSString* DescribeFlag(BOOL value);
// Every recorded message and run-loop pass as one text each line, joined.
char* CopyJoinedLines(NSArray* lines);

// The delegates last registered, retained for the caller, or nil. Any thread.
id<VqMacLiveConnectHandler> CopyConnectHandler(void);
id<VqReverseNotifyHandler> CopyReverseHandler(void);

// The permission that checkScreenCapturePremission answers.
void SetScreenCapturePermission(BOOL allowed);
void ForgetMessages(void);
void ForgetQueuedEvents(void);
void ForgetRunLoopPasses(void);
