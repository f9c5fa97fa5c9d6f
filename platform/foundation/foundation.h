// Foundation's classes as classes of the Objective-C runtime: NSString (with
// printf-style formatting where "%@" takes an object), NSNumber, NSValue,
// NSArray, NSDictionary, NSException's remaining methods, NSMethodSignature
// and NSObject's method-signature lookup, NSThread, NSAutoreleasePool,
// NSNotification and NSNotificationCenter;
// NSLog; and the main dispatch queue (dispatch-main-queue.h).
//
// vexa_foundation_initialize defines the classes once; every entry point of
// this header calls it, so that objc_getClass finds them afterwards. Code
// that only sends messages to classes it looks up by name calls it first.
#pragma once

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

#include "platform/objc/objc-runtime.h"

extern "C" {

typedef long NSInteger;
typedef unsigned long NSUInteger;

// String encodings of initWithBytes:length:encoding:.
enum : NSUInteger {
  NSASCIIStringEncoding = 1,
  NSUTF8StringEncoding = 4,
  NSUTF16LittleEndianStringEncoding = 0x94000100,
};

void vexa_foundation_initialize(void);

// Formats like initWithFormat:arguments: and writes the text as one log
// message (platform/foundation-log.h).
void NSLog(id format, ...);
void NSLogv(id format, va_list arguments);
}

#include <string>

// The text initWithFormat:arguments: makes of a UTF-8 format: every
// conversion but "%@" follows the C library's printf; "%@" writes the
// description of an object ("(null)" for nil); "%n" writes nothing.
std::string vexa_ns_format(const char* format, va_list arguments);

// A new autoreleased NSString of the text.
id vexa_ns_string(const char* utf8);
