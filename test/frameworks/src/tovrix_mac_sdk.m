// TovrixOCConfiger and UloLog: they keep what they are given and record it.
#import "TovrixMacSDK.h"

#import "standin_internal.h"

@implementation TovrixOCConfiger

+ (id)alloc {
  RecordMessage(self, _cmd, @[]);
  return [super alloc];
}

- (id)init {
  RecordMessage(self, _cmd, @[]);
  return [super init];
}

// Recorded so that tests see the module let its configer go.
- (void)dealloc {
  RecordMessage(self, _cmd, @[]);
  [ipAddress_ release];
  [password_ release];
  [super dealloc];
}

- (void)setIpAddress:(NSString*)ipAddress {
  RecordMessage(self, _cmd, @[ DescribeObject(ipAddress) ]);
  [ipAddress_ release];
  ipAddress_ = [ipAddress copy];
}

- (NSString*)ipAddress {
  RecordMessage(self, _cmd, @[]);
  return ipAddress_;
}

- (void)setPort:(int)port {
  RecordMessage(self, _cmd, @[ DescribeInteger(port) ]);
  port_ = port;
}

- (int)port {
  RecordMessage(self, _cmd, @[]);
  return port_;
}

- (void)setPassword:(NSString*)password {
  RecordMessage(self, _cmd, @[ DescribeObject(password) ]);
  [password_ release];
  password_ = [password copy];
}

- (NSString*)password {
  RecordMessage(self, _cmd, @[]);
  return password_;
}

- (void)setVideoTransferType:(NSInteger)type {
  RecordMessage(self, _cmd, @[ DescribeInteger(type) ]);
}

- (void)setAudioTransferType:(NSInteger)type {
  RecordMessage(self, _cmd, @[ DescribeInteger(type) ]);
}

- (void)setSessionPlayMode:(NSInteger)mode {
  RecordMessage(self, _cmd, @[ DescribeInteger(mode) ]);
}

@end

@implementation UloLog

+ (void)setLogDirectory:(NSString*)directory {
  RecordMessage(self, _cmd, @[ DescribeObject(directory) ]);
}

@end
