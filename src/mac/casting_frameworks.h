// The casting frameworks' classes, selectors and delegate protocols that the
// bridge uses: TovrixMacSDK (TovrixOCConfiger, UloLog), VqMacLive
// (VqMacLiveInterface) and VqMouseControlModule (VqMouseControlInterface).
// Every send to the two interfaces and to UloLog goes to the class. Call
// them from the script thread only.
#import <Foundation/Foundation.h>

@protocol VqMacLiveConnectHandler <NSObject>
@optional
- (void)macLiveConnectStatus:(NSInteger)status;
// Nonzero for full screen.
- (void)macliveFullScreenStatus:(NSInteger)status;
@end

@protocol VqReverseNotifyHandler <NSObject>
@required
- (void)MacReverseNotifyWithIP1:(NSString*)ip1
                         andIP2:(NSString*)ip2
                  andDeviceName:(NSString*)deviceName
                     andPINCode:(NSString*)pinCode;
@end

// The session settings that VqMacLiveInterface takes with updateConfig:.
@interface TovrixOCConfiger : NSObject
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

// What the bridge sends to the settings objects of VqMacLiveInterface, whose
// classes are the frameworks' own. The settings hold after the object is let go.
@protocol VqMacLiveEncodeSettings <NSObject>
- (void)setBitRate:(NSInteger)bitRate;
- (void)setFrameRateType:(NSInteger)type;
@end

@protocol VqMacLiveSessionSettings <NSObject>
- (void)setSessionPresentType:(NSInteger)type;
@end

@interface VqMacLiveInterface : NSObject
+ (void)enableLog:(BOOL)enable;
+ (void)updateConfig:(TovrixOCConfiger*)configer;
+ (void)initializeSDK;
+ (void)addDelegate:(id<VqMacLiveConnectHandler>)delegate;
+ (BOOL)checkScreenCapturePremission;
+ (void)setupConfigByIp:(NSString*)ip port:(NSNumber*)port password:(NSString*)password;
+ (void)createSession;
+ (void)destroySession;
+ (void)setFullScreen:(BOOL)fullScreen;
+ (id<VqMacLiveEncodeSettings>)settingEncodeConfig;
+ (id<VqMacLiveSessionSettings>)settingSessionConfig;
+ (void)startConfigAirplayProxyConfiger:(NSString*)configuration
                         withDeviceName:(NSString*)deviceName;
+ (void)startAirplayProxy;
+ (void)stopAirplayProxy;
@end

@interface VqMouseControlInterface : NSObject
+ (void)addDelegate:(id<VqReverseNotifyHandler>)delegate;
+ (void)CreateMouseControlSessionWithDeviceID:(NSString*)deviceId
                                andDeviceName:(NSString*)deviceName;
+ (void)OpenReverseChannel;
+ (void)registertoReceiverWithIP:(NSString*)ip andPort:(int)port;
+ (void)closeReverseChannel;
+ (void)destorySession;
+ (void)resetDeviceName:(NSString*)deviceName;
@end
