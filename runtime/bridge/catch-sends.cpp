// The C++ half of the exception-catching message sends (catch-sends.h): the
// stubs of catch-sends-x86-64.S call tavrine_catch_sends_forward, which runs
// the forwarder inside a try block, so that an NSException the message raises
// is caught here with plain C++ and handed to the exception marshalling while
// the catch is active. The unwinder passes through the stubs and the
// forwarder by their call-frame information.
#include "runtime/bridge/catch-sends.h"

#include <string.h>

extern "C" void tavrine_catch_sends_call(uint64_t* frame, void (*target)(void), uint64_t length);

namespace {

// The stub frame's slots, as word indexes below its frame pointer.
constexpr int kRdi = -2, kRsi = -3, kRdx = -4;
constexpr int kResultRax = -2, kResultRdx = -3;
constexpr int kResultXmm0 = -10, kResultXmm1 = -12;  // 16 bytes each

enum Kind : uint32_t { kSend = 0, kSendSuper = 1, kSendStret = 2, kSendSuperStret = 3 };

bool is_nsexception(id object) {
  Class exception_class = objc_getClass("NSException");
  return exception_class && vexa_objc_is_kind_of_class(object, exception_class);
}

void clear_results(uint64_t* frame) {
  frame[kResultRax] = 0;
  frame[kResultRdx] = 0;
  memset(&frame[kResultXmm1], 0, 16);
  memset(&frame[kResultXmm0], 0, 16);
}

void forward(uint64_t* frame, uint32_t kind) {
  id receiver;
  SEL sel;
  void (*target)(void);
  switch (kind) {
    case kSend:
      receiver = reinterpret_cast<id>(frame[kRdi]);
      sel = reinterpret_cast<SEL>(frame[kRsi]);
      target = objc_msgSend;
      break;
    case kSendSuper: {
      auto* super = reinterpret_cast<objc_super*>(frame[kRdi]);
      receiver = super ? super->receiver : nullptr;
      sel = reinterpret_cast<SEL>(frame[kRsi]);
      target = objc_msgSendSuper;
      break;
    }
    case kSendStret:
      receiver = reinterpret_cast<id>(frame[kRsi]);
      sel = reinterpret_cast<SEL>(frame[kRdx]);
      target = objc_msgSend_stret;
      break;
    default: {
      auto* super = reinterpret_cast<objc_super*>(frame[kRsi]);
      receiver = super ? super->receiver : nullptr;
      sel = reinterpret_cast<SEL>(frame[kRdx]);
      target = objc_msgSendSuper_stret;
      break;
    }
  }
  uint64_t length = (uint64_t{tavrine_get_frame_length(receiver, sel)} + 15) & ~uint64_t{15};
  tavrine_catch_sends_call(frame, target, length);
}

}  // namespace

extern "C" void tavrine_catch_sends_forward(uint64_t* frame, uint32_t kind) {
  if (tavrine_marshal_objectivec_exception_mode == 4) {
    forward(frame, kind);
    return;
  }
  try {
    forward(frame, kind);
  } catch (ObjcThrownException& thrown) {
    if (!is_nsexception(thrown.object))
      throw;
    clear_results(frame);
    tavrine_process_nsexception(thrown.object);
  }
}

extern "C" void* tavrine_NativeHandle_objc_msgSend_NativeHandle_exception(id self, SEL sel, void* argument,
                                                                          VexaGCHandle* exception_gchandle) {
  try {
    return reinterpret_cast<void* (*)(id, SEL, void*)>(objc_msgSend)(self, sel, argument);
  } catch (ObjcThrownException& thrown) {
    if (!is_nsexception(thrown.object))
      throw;
    tavrine_process_nsexception_using_mode(thrown.object, true, exception_gchandle);
    return nullptr;
  }
}

extern "C" void* tavrine_NativeHandle_objc_msgSendSuper_NativeHandle_exception(objc_super* super, SEL sel,
                                                                               void* argument,
                                                                               VexaGCHandle* exception_gchandle) {
  try {
    return reinterpret_cast<void* (*)(objc_super*, SEL, void*)>(objc_msgSendSuper)(super, sel, argument);
  } catch (ObjcThrownException& thrown) {
    if (!is_nsexception(thrown.object))
      throw;
    tavrine_process_nsexception_using_mode(thrown.object, true, exception_gchandle);
    return nullptr;
  }
}
