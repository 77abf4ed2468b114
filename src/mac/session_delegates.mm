#import "session_delegates.h"

#include "../tovrix_project_lib.h"
#import "objc_helpers.h"

// Each method has a pool of its own, so that what NSLog and UTF8String
// autorelease goes when it returns, whichever thread called it.

@implementation TovrixSessionEventHandler

- (void)macLiveConnectStatus:(NSUInteger)status {
  @autoreleasepool {
    TovrixProjectLib::GetInstance()->OnTovrixSessionStatus(static_cast<uint32_t>(status));
    NSLog(@"connect Status:%d", static_cast<int32_t>(status));
  }
}

- (void)macliveFullScreenStatus:(NSInteger)status {
  TovrixProjectLib::GetInstance()->OnFullScreenStatus(static_cast<int32_t>(status));
}

@end

@implementation VqReverseNotifyHandler

- (void)MacReverseNotifyWithIP1:(NSString*)ip1
                         andIP2:(NSString*)ip2
                  andDeviceName:(NSString*)deviceName
                     andPINCode:(NSString*)pinCode {
  @autoreleasepool {
    NSLog(@"开始拉流收藏功能");
    const char* receiverIp1 = ToUtf8(ip1);
    const char* receiverIp2 = ToUtf8(ip2);
    const char* targetName = ToUtf8(deviceName);
    const char* targetPinCode = ToUtf8(pinCode);
    TovrixProjectLib::GetInstance()->OnReverseNotify(receiverIp1, receiverIp2, targetName,
                                                     targetPinCode);
  }
}

@end
