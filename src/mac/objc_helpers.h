// What the bridge's Objective-C++ shares: texts for the frameworks, and the
// one place where ownership differs between ARC (macOS) and manual
// reference counting (the GNUstep build on Linux).
#import <Foundation/Foundation.h>

// A null text counts as the empty string. The string is autoreleased.
inline NSString* ToNSString(const char* text) {
  return [NSString stringWithUTF8String:text != nullptr ? text : ""];
}

// The UTF-8 form of `string`; nil, or a string without one, gives "". The
// text lives as long as the current autorelease pool.
inline const char* ToUtf8(NSString* string) {
  const char* text = [string UTF8String];
  return text != nullptr ? text : "";
}

// Stores `owned`, fresh from alloc and init, in `slot` and lets the object
// held before go.
#if __has_feature(objc_arc)
template <typename T>
inline void ReplaceOwned(T* __strong& slot, T* owned) {
  slot = owned;
}
#else
template <typename T>
inline void ReplaceOwned(T*& slot, T* owned) {
  [slot release];
  slot = owned;
}
#endif
