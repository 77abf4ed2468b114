/* What tests do with the stand-in frameworks: read the messages the module
 * sent, set the screen-capture permission, fire delegate events and watch
 * the run-loop passes of the script thread. Plain C, so that the control
 * addon needs no Objective-C. Call these from the script thread. */
#ifndef FRAMEWORKS_CONTROL_H_
#define FRAMEWORKS_CONTROL_H_

#ifdef __cplusplus
extern "C" {
#endif

/* Forgets the messages, the queued events and the passes seen, and grants
 * the screen-capture permission again. Registered delegates stay. */
void FrameworksReset(void);

void FrameworksSetScreenCapturePermission(int allowed);

/* The messages in the order they arrived, one line each, fields separated
 * by tabs: receiver, selector, then each argument. A class receiver is its
 * name, an object "Class@address"; a string argument is its text and nil
 * "(nil)", a number object "NSNumber(value)", a flag YES or NO. The caller
 * frees the text. */
char* FrameworksCopyMessages(void);

/* Events are queued, then fired in queue order by one of the two Fire
 * calls, which empties the queue. A null text is sent as nil. */
void FrameworksQueueConnectStatus(long status);
void FrameworksQueueFullScreenStatus(long status);
void FrameworksQueueReverseRequest(const char* ip1, const char* ip2, const char* deviceName,
                                   const char* pinCode);
/* Calls the delegates on a new thread and returns once it has made them all. */
void FrameworksFireOnThread(void);
/* Calls the delegates from a timer scheduled on the calling thread's run
 * loop, in the default mode, due after `delayMs`. */
void FrameworksFireByTimer(double delayMs);

/* From now on records every runMode:beforeDate: sent to a run loop. */
void FrameworksWatchRunLoopPasses(void);
/* The passes seen, one line each, fields separated by tabs: the monotonic
 * clock in milliseconds when the pass began, 1 if it ran on the thread that
 * started watching (else 0), the mode, and the limit date in milliseconds
 * after the pass began. The caller frees the text. */
char* FrameworksCopyRunLoopPasses(void);

#ifdef __cplusplus
}
#endif

#endif /* FRAMEWORKS_CONTROL_H_ */
