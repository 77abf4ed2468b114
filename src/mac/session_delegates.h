// The delegates that the bridge registers with the frameworks. They keep no
// state: each call becomes plain C++ values handed to the facade's event
// functions, which post to the event records. The frameworks may call them
// on the script thread during a run-loop pass or on threads of their own.
#import <Foundation/Foundation.h>

#import "casting_frameworks.h"

@interface TovrixSessionEventHandler : NSObject <VqMacLiveConnectHandler>
// The status is taken unsigned, so negative ones fall beyond the status table.
- (void)macLiveConnectStatus:(NSUInteger)status;
- (void)macliveFullScreenStatus:(NSInteger)status;
@end

@interface VqReverseNotifyHandler : NSObject <VqReverseNotifyHandler>
@end
