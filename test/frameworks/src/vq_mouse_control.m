// VqMouseControlInterface: records every message and keeps the delegate.
#import "VqMouseControlModule.h"

#include <pthread.h>

#import "standin_internal.h"

static pthread_mutex_t handlerLock = PTHREAD_MUTEX_INITIALIZER;
static id<VqReverseNotifyHandler> reverseHandler;  // guarded by handlerLock

id<VqReverseNotifyHandler> CopyReverseHandler(void) {
  pthread_mutex_lock(&handlerLock);
  id<VqReverseNotifyHandler> handler = [reverseHandler retain];
  pthread_mutex_unlock(&handlerLock);
  return handler;
}

@implementation VqMouseControlInterface

+ (void)addDelegate:(id<VqReverseNotifyHandler>)delegate {
  RecordMessage(self, _cmd, @[ DescribeObject(delegate) ]);
  pthread_mutex_lock(&handlerLock);
  id previous = reverseHandler;
  reverseHandler = [delegate retain];
  pthread_mutex_unlock(&handlerLock);
  [previous release];
}

+ (void)CreateMouseControlSessionWithDeviceID:(NSString*)deviceId
                                andDeviceName:(NSString*)deviceName {
  RecordMessage(self, _cmd, @[ DescribeObject(deviceId), DescribeObject(deviceName) ]);
}

+ (void)OpenReverseChannel {
  RecordMessage(self, _cmd, @[]);
}

+ (void)registertoReceiverWithIP:(NSString*)ip andPort:(int)port {
  RecordMessage(self, _cmd, @[ DescribeObject(ip), DescribeInteger(port) ]);
}

+ (void)closeReverseChannel {
  RecordMessage(self, _cmd, @[]);
}

+ (void)destorySession {
  RecordMessage(self, _cmd, @[]);
}

+ (void)resetDeviceName:(NSString*)deviceName {
  RecordMessage(self, _cmd, @[ DescribeObject(deviceName) ]);
}

@end
