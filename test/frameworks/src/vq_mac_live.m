// VqMacLiveInterface and its settings objects: they record every message,
// keep the configer and the delegate they are given, and answer the
// screen-capture permission that the test set.
#import "VqMacLive.h"

#include <pthread.h>

#import "TovrixMacSDK.h"
#import "frameworks_control.h"
#import "standin_internal.h"

static pthread_mutex_t stateLock = PTHREAD_MUTEX_INITIALIZER;
// Guarded by stateLock.
static id<VqMacLiveConnectHandler> connectHandler;
static TovrixOCConfiger* currentConfiger;
static BOOL screenCapturePermitted = YES;

id<VqMacLiveConnectHandler> CopyConnectHandler(void) {
  pthread_mutex_lock(&stateLock);
  id<VqMacLiveConnectHandler> handler = [connectHandler retain];
  pthread_mutex_unlock(&stateLock);
  return handler;
}

void SetScreenCapturePermission(BOOL allowed) {
  pthread_mutex_lock(&stateLock);
  screenCapturePermitted = allowed;
  pthread_mutex_unlock(&stateLock);
}

void FrameworksSetScreenCapturePermission(int allowed) { SetScreenCapturePermission(allowed != 0); }

@implementation VqMacLiveEncodeConfig

- (void)setBitRate:(NSInteger)bitRate {
  RecordMessage(self, _cmd, @[ DescribeInteger(bitRate) ]);
}

- (void)setFrameRateType:(NSInteger)type {
  RecordMessage(self, _cmd, @[ DescribeInteger(type) ]);
}

@end

@implementation VqMacLiveSessionConfig

- (void)setSessionPresentType:(NSInteger)type {
  RecordMessage(self, _cmd, @[ DescribeInteger(type) ]);
}

@end

@implementation VqMacLiveInterface

+ (void)enableLog:(BOOL)enable {
  RecordMessage(self, _cmd, @[ DescribeFlag(enable) ]);
}

+ (void)updateConfig:(TovrixOCConfiger*)configer {
  RecordMessage(self, _cmd, @[ DescribeObject(configer) ]);
  pthread_mutex_lock(&stateLock);
  TovrixOCConfiger* previous = currentConfiger;
  currentConfiger = [configer retain];
  pthread_mutex_unlock(&stateLock);
  [previous release];
}

+ (void)initializeSDK {
  RecordMessage(self, _cmd, @[]);
}

+ (void)addDelegate:(id<VqMacLiveConnectHandler>)delegate {
  RecordMessage(self, _cmd, @[ DescribeObject(delegate) ]);
  pthread_mutex_lock(&stateLock);
  id previous = connectHandler;
  connectHandler = [delegate retain];
  pthread_mutex_unlock(&stateLock);
  [previous release];
}

+ (BOOL)checkScreenCapturePremission {
  RecordMessage(self, _cmd, @[]);
  pthread_mutex_lock(&stateLock);
  BOOL permitted = screenCapturePermitted;
  pthread_mutex_unlock(&stateLock);
  return permitted;
}

+ (void)setupConfigByIp:(NSString*)ip port:(NSNumber*)port password:(NSString*)password {
  RecordMessage(self, _cmd, @[ DescribeObject(ip), DescribeObject(port), DescribeObject(password) ]);
}

+ (void)createSession {
  RecordMessage(self, _cmd, @[]);
}

+ (void)destroySession {
  RecordMessage(self, _cmd, @[]);
}

+ (void)setFullScreen:(BOOL)fullScreen {
  RecordMessage(self, _cmd, @[ DescribeFlag(fullScreen) ]);
}

+ (VqMacLiveEncodeConfig*)settingEncodeConfig {
  static VqMacLiveEncodeConfig* settings;
  RecordMessage(self, _cmd, @[]);
  if (settings == nil) settings = [VqMacLiveEncodeConfig new];
  return settings;
}

+ (VqMacLiveSessionConfig*)settingSessionConfig {
  static VqMacLiveSessionConfig* settings;
  RecordMessage(self, _cmd, @[]);
  if (settings == nil) settings = [VqMacLiveSessionConfig new];
  return settings;
}

+ (void)startConfigAirplayProxyConfiger:(NSString*)configuration
                         withDeviceName:(NSString*)deviceName {
  RecordMessage(self, _cmd, @[ DescribeObject(configuration), DescribeObject(deviceName) ]);
}

+ (void)startAirplayProxy {
  RecordMessage(self, _cmd, @[]);
}

+ (void)stopAirplayProxy {
  RecordMessage(self, _cmd, @[]);
}

@end
