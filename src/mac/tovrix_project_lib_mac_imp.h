// The macOS facade's state, made by the first initVqSdk and kept until the
// process ends: the configer in use, the run-loop pump and the delegates
// registered with the frameworks. Script thread only.
#import <Foundation/Foundation.h>

#include "../tovrix_project_lib.h"
#import "casting_frameworks.h"
#import "session_delegates.h"

class OCRunLoopContext;

struct TovrixProjectLibMacImp {
  // Arms the reverse-notify record, gives the frameworks a fresh configer
  // with the default receiver and fresh delegates, starts the SDK and, the
  // first time, the pump.
  void Init(const char* logDirectory, Nan::Callback* reverseNotify);

  TovrixOCConfiger* configer = nil;
  OCRunLoopContext* runLoop = nullptr;  // null until a pump thread has started
  TovrixSessionEventHandler* sessionHandler = nil;
  VqReverseNotifyHandler* reverseHandler = nil;
};
