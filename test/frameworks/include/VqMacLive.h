// Stand-in for the VqMacLive framework: the casting session, its settings
// objects, the AirPlay proxy and the connection delegate. Every message is
// recorded (frameworks_control.h); the delegate is called when a test fires
// an event.
#import <Foundation/Foundation.h>

@class TovrixOCConfiger;

@protocol VqMacLiveConnectHandler <NSObject>
@optional
- (void)macLiveConnectStatus:(NSInteger)status;
// Nonzero while the receiver shows the session full screen.
- (void)macliveFullScreenStatus:(NSInteger)status;
@end

@interface VqMacLiveEncodeConfig : NSObject
- (void)setBitRate:(NSInteger)bitRate;
- (void)setFrameRateType:(NSInteger)type;
@end

@interface VqMacLiveSessionConfig : NSObject
- (void)setSessionPresentType:(NSInteger)type;
@end

@interface VqMacLiveInterface : NSObject
+ (void)enableLog:(BOOL)enable;
+ (void)updateConfig:(TovrixOCConfiger*)configer;
+ (void)initializeSDK;
// Keeps the delegate until the next one replaces it.
+ (void)addDelegate:(id<VqMacLiveConnectHandler>)delegate;
// Answers what the test set, YES unless it said otherwise.
+ (BOOL)checkScreenCapturePremission;
+ (void)setupConfigByIp:(NSString*)ip port:(NSNumber*)port password:(NSString*)password;
+ (void)createSession;
+ (void)destroySession;
+ (void)setFullScreen:(BOOL)fullScreen;
// The same objects every time: settings outlive the caller's reference.
+ (VqMacLiveEncodeConfig*)settingEncodeConfig;
+ (VqMacLiveSessionConfig*)settingSessionConfig;
+ (void)startConfigAirplayProxyConfiger:(NSString*)configuration
                         withDeviceName:(NSString*)deviceName;
+ (void)startAirplayProxy;
+ (void)stopAirplayProxy;
@end
