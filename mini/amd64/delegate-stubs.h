// The x86-64 delegate invoke stubs: a delegate's Invoke replaced by a few
// instructions that take the target and the code pointer out of the delegate
// object and jump, without a wrapper frame. Delegate words read: byte 16 the
// code pointer, byte 32 the target object, byte 40 the method.
#pragma once

#include <stddef.h>
#include <stdint.h>

extern "C" {

enum {
  VEXA_DELEGATE_STUB_SIZE = 64,          // reserved for an invoke stub
  VEXA_DELEGATE_VIRTUAL_STUB_SIZE = 20,  // reserved for a virtual-invoke stub
  VEXA_DELEGATE_MAX_STATIC_PARAMS = 4,   // a static target's register-sized parameters
};

// With a target: RDI = the delegate's target, jump to its code. Without one:
// the n arguments each move down one register (the delegate drops out), then
// the jump. Returns the length.
size_t vexa_amd64_emit_delegate_invoke(uint8_t* code, size_t size, bool has_target, int param_count);

// RDI = the delegate's target (R10 = its method when load_imt), then jump
// through the target's vtable at `offset` (negative: an IMT slot). Returns the
// length.
size_t vexa_amd64_emit_delegate_virtual_invoke(uint8_t* code, size_t size, bool load_imt, int offset);
}
