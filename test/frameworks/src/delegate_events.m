// Delegate events that a test queues and then fires, in queue order, either
// on a thread of the frameworks' own or from a timer on the script thread's
// run loop, where only a run-loop pass makes them fire.
#import "standin_internal.h"

#import "frameworks_control.h"

typedef enum { kConnectStatus, kFullScreenStatus, kReverseRequest } EventKind;

@interface DelegateEvent : NSObject {
  EventKind kind;
  NSInteger status;
  NSArray* texts;  // of a reverse request: NSString or NSNull for nil
}
- (id)initWithKind:(EventKind)eventKind status:(NSInteger)eventStatus texts:(NSArray*)eventTexts;
- (void)deliver;
@end

static id TextOrNil(NSArray* texts, NSUInteger index) {
  id text = [texts objectAtIndex:index];
  return text == [NSNull null] ? nil : text;
}

@implementation DelegateEvent

- (id)initWithKind:(EventKind)eventKind status:(NSInteger)eventStatus texts:(NSArray*)eventTexts {
  if ((self = [super init]) != nil) {
    kind = eventKind;
    status = eventStatus;
    texts = [eventTexts retain];
  }
  return self;
}

- (void)dealloc {
  [texts release];
  [super dealloc];
}

- (void)deliver {
  if (kind == kReverseRequest) {
    id<VqReverseNotifyHandler> handler = CopyReverseHandler();
    [handler MacReverseNotifyWithIP1:TextOrNil(texts, 0)
                              andIP2:TextOrNil(texts, 1)
                       andDeviceName:TextOrNil(texts, 2)
                          andPINCode:TextOrNil(texts, 3)];
    [handler release];
    return;
  }
  id<VqMacLiveConnectHandler> handler = CopyConnectHandler();
  SEL selector = kind == kConnectStatus ? @selector(macLiveConnectStatus:)
                                        : @selector(macliveFullScreenStatus:);
  if ([handler respondsToSelector:selector]) {
    if (kind == kConnectStatus) {
      [handler macLiveConnectStatus:status];
    } else {
      [handler macliveFullScreenStatus:status];
    }
  }
  [handler release];
}

@end

// The events of one Fire call.
@interface EventBatch : NSObject {
  NSArray* events;
  NSCondition* delivered;
  BOOL done;  // guarded by delivered
}
- (id)initWithEvents:(NSArray*)batchEvents;
- (void)deliverOnThread:(id)unused;
- (void)waitUntilDelivered;
- (void)timerFired:(NSTimer*)timer;
@end

@implementation EventBatch

- (id)initWithEvents:(NSArray*)batchEvents {
  if ((self = [super init]) != nil) {
    events = [batchEvents copy];
    delivered = [NSCondition new];
  }
  return self;
}

- (void)dealloc {
  [events release];
  [delivered release];
  [super dealloc];
}

- (void)deliverAll {
  for (DelegateEvent* event in events) [event deliver];
}

- (void)deliverOnThread:(id)unused {
  @autoreleasepool {
    [self deliverAll];
    [delivered lock];
    done = YES;
    [delivered signal];
    [delivered unlock];
  }
}

- (void)waitUntilDelivered {
  [delivered lock];
  while (!done) [delivered wait];
  [delivered unlock];
}

- (void)timerFired:(NSTimer*)timer {
  [self deliverAll];
}

@end

static NSMutableArray* queuedEvents;  // script thread only

static void Queue(DelegateEvent* event) {
  if (queuedEvents == nil) queuedEvents = [NSMutableArray new];
  [queuedEvents addObject:event];
  [event release];
}

static EventBatch* TakeQueuedEvents(void) {
  EventBatch* batch = [[EventBatch alloc] initWithEvents:queuedEvents != nil ? queuedEvents : @[]];
  [queuedEvents removeAllObjects];
  return [batch autorelease];
}

static id TextOrNull(const char* text) {
  return text != NULL ? (id)[NSString stringWithUTF8String:text] : (id)[NSNull null];
}

void ForgetQueuedEvents(void) { [queuedEvents removeAllObjects]; }

void FrameworksQueueConnectStatus(long status) {
  Queue([[DelegateEvent alloc] initWithKind:kConnectStatus status:status texts:nil]);
}

void FrameworksQueueFullScreenStatus(long status) {
  Queue([[DelegateEvent alloc] initWithKind:kFullScreenStatus status:status texts:nil]);
}

void FrameworksQueueReverseRequest(const char* ip1, const char* ip2, const char* deviceName,
                                   const char* pinCode) {
  @autoreleasepool {
    NSArray* texts = @[ TextOrNull(ip1), TextOrNull(ip2), TextOrNull(deviceName), TextOrNull(pinCode) ];
    Queue([[DelegateEvent alloc] initWithKind:kReverseRequest status:0 texts:texts]);
  }
}

void FrameworksFireOnThread(void) {
  @autoreleasepool {
    EventBatch* batch = TakeQueuedEvents();
    [NSThread detachNewThreadSelector:@selector(deliverOnThread:) toTarget:batch withObject:nil];
    [batch waitUntilDelivered];
  }
}

void FrameworksFireByTimer(double delayMs) {
  @autoreleasepool {
    NSTimer* timer = [NSTimer timerWithTimeInterval:delayMs / 1000.0
                                             target:TakeQueuedEvents()
                                           selector:@selector(timerFired:)
                                           userInfo:nil
                                            repeats:NO];
    [[NSRunLoop currentRunLoop] addTimer:timer forMode:NSDefaultRunLoopMode];
  }
}
