// Retargeting already emitted instructions: forward branches once their
// target is placed, call sites once a trampoline resolved them, and the
// mov r64, imm64 of the far-call template.
//
// Only the immediate of mov r64, imm64 may be rewritten while other threads
// run the code: the call emitters align it to 8 bytes, and an aligned 8-byte
// store is atomic on x86-64, so a concurrent caller reaches the old or the new
// target, never a mix. Relative displacements are plain stores (code not yet
// published, or repointed by the trampoline code with its own compare-and-swap).
#include <string.h>

#include "mini/amd64/arch-services.h"
#include "utils/assert-text.h"

namespace {

void store32(unsigned char* p, int32_t v) { memcpy(p, &v, 4); }

void store_imm64(unsigned char* p, uint64_t v) {
  if (((uintptr_t)p & 7) == 0)
    __atomic_store_n((uint64_t*)(void*)p, v, __ATOMIC_RELEASE);
  else
    memcpy(p, &v, 8);
}

}  // namespace

extern "C" void vexa_x86_patch(unsigned char* code, const void* target) {
  intptr_t t = (intptr_t)target, at = (intptr_t)code;
  unsigned char op = code[0];
  if ((op >= 0x70 && op <= 0x7F) || (op >= 0xE0 && op <= 0xE2) || op == 0xEB) {
    intptr_t offset = t - (at + 2);
    vexa_assert_text(offset == (int8_t)offset, "offset == (gint8)offset");
    code[1] = (unsigned char)(int8_t)offset;
    return;
  }
  intptr_t offset;
  unsigned char* field;
  if (op == 0xE8 || op == 0xE9) {
    offset = t - (at + 5);
    field = code + 1;
  } else if (op == 0x0F) {
    vexa_assert_text(code[1] >= 0x80 && code[1] <= 0x8F, "code [1] >= 0x80 && code [1] <= 0x8F");
    offset = t - (at + 6);
    field = code + 2;
  } else if (op == 0xFF) {
    // Indirect forms cannot be retargeted here.
    vexa_assert_text(code[1] == 0x15 || code[1] == 0x25, "code [1] == 0x15 || code [1] == 0x25");
    vexa_assert_text(false, "0");
    return;
  } else {
    vexa_assert_text(false, "0");
    return;
  }
  vexa_assert_text(offset == (int32_t)offset, "offset == (gint32)offset");
  store32(field, (int32_t)offset);
}

extern "C" void vexa_amd64_patch(unsigned char* code, const void* target) {
  bool rex = code[0] >= 0x40 && code[0] <= 0x4F;
  if (rex) code++;
  if (code[0] >= 0xB8 && code[0] <= 0xBF) {  // mov r64, imm64: any address
    store_imm64(code + 1, (uint64_t)(uintptr_t)target);
    return;
  }
  // Loads and calls through a RIP-relative slot are not retargeted here.
  vexa_assert_text(!(rex && code[0] == 0x8B && (code[1] & 0xC7) == 0x05), "!1");
  vexa_assert_text(!(code[0] == 0xFF && (code[1] == 0x15 || code[1] == 0x25)), "!2");
  vexa_x86_patch(code, target);
}
