// Stand-in for the VqMouseControlModule framework: the reverse-control
// channel and its delegate. Every message is recorded (frameworks_control.h);
// the delegate is called when a test fires a reverse-control request.
#import <Foundation/Foundation.h>

@protocol VqReverseNotifyHandler <NSObject>
@required
- (void)MacReverseNotifyWithIP1:(NSString*)ip1
                         andIP2:(NSString*)ip2
                  andDeviceName:(NSString*)deviceName
                     andPINCode:(NSString*)pinCode;
@end

@interface VqMouseControlInterface : NSObject
// Keeps the delegate until the next one replaces it.
+ (void)addDelegate:(id<VqReverseNotifyHandler>)delegate;
+ (void)CreateMouseControlSessionWithDeviceID:(NSString*)deviceId
                                andDeviceName:(NSString*)deviceName;
+ (void)OpenReverseChannel;
+ (void)registertoReceiverWithIP:(NSString*)ip andPort:(int)port;
+ (void)closeReverseChannel;
+ (void)destorySession;
+ (void)resetDeviceName:(NSString*)deviceName;
@end
