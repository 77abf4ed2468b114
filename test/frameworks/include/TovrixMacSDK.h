// Stand-in for the TovrixMacSDK framework: the session configuration object
// and the SDK's log switch. Every message is recorded (frameworks_control.h).
#import <Foundation/Foundation.h>

// Holds the receiver and transfer settings that VqMacLiveInterface reads.
@interface TovrixOCConfiger : NSObject {
  // In the interface, as the GNU runtime's fragile layout requires.
  NSString* ipAddress_;
  int port_;
  NSString* password_;
}
- (void)setIpAddress:(NSString*)ipAddress;
- (NSString*)ipAddress;
- (void)setPort:(int)port;
- (int)port;
- (void)setPassword:(NSString*)password;
- (NSString*)password;
- (void)setVideoTransferType:(NSInteger)type;
- (void)setAudioTransferType:(NSInteger)type;
- (void)setSessionPlayMode:(NSInteger)mode;
@end

@interface UloLog : NSObject
+ (void)setLogDirectory:(NSString*)directory;
@end
