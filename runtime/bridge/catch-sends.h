// The exception-catching message sends: stand-ins for objc_msgSend,
// objc_msgSendSuper and their stret forms that forward every argument
// unchanged, whatever the method's signature, and turn an NSException the
// message raises into a pending managed exception (unless the Objective-C
// exception mode is 4, when it unwinds on); and two sends of one handle
// argument that catch into an explicit exception slot. Any other thrown
// object passes through all of them.
#pragma once

#include <stdint.h>

#include "platform/objc/objc-runtime.h"
#include "runtime/bridge/exception-marshalling-seam.h"

extern "C" {

// Same calling convention as the send each replaces (see bridge-seam.h of the
// launcher, which hands them out): tavrine_dyn_objc_msgSend,
// tavrine_dyn_objc_msgSendSuper, tavrine_dyn_objc_msgSend_stret,
// tavrine_dyn_objc_msgSendSuper_stret (catch-sends-x86-64.S).
void tavrine_dyn_objc_msgSend(void);
void tavrine_dyn_objc_msgSendSuper(void);
void tavrine_dyn_objc_msgSend_stret(void);
void tavrine_dyn_objc_msgSendSuper_stret(void);

// Sends `sel` with one pointer-sized argument and answers the pointer-sized
// result; an NSException becomes a managed exception in the slot and the
// answer is 0.
void* tavrine_NativeHandle_objc_msgSend_NativeHandle_exception(id self, SEL sel, void* argument,
                                                               VexaGCHandle* exception_gchandle);
void* tavrine_NativeHandle_objc_msgSendSuper_NativeHandle_exception(objc_super* super, SEL sel, void* argument,
                                                                    VexaGCHandle* exception_gchandle);

// The bytes of the caller's stack a forwarded message needs: 24 for nil; the
// method's declared frame (from a protocol the receiver's class or a
// superclass adopts, or from the class's method) or its NSMethodSignature's
// frame length, plus 128; 640 when none of them can tell.
uint32_t tavrine_get_frame_length(id self, SEL sel);

// Called by the stubs (not by other code): forwards the saved call of the
// stub whose frame pointer is `frame` (kind 0 objc_msgSend, 1
// objc_msgSendSuper, 2 objc_msgSend_stret, 3 objc_msgSendSuper_stret).
void tavrine_catch_sends_forward(uint64_t* frame, uint32_t kind);

// The launcher's Objective-C exception mode (4: NSExceptions unwind through
// managed frames; the sends then do not catch).
extern int32_t tavrine_marshal_objectivec_exception_mode;
}
