// The out-of-line tail of a method: its throw sequences and its constant
// pool, appended after the last block.
//
// A check that fails branches (or, for the rare mov r64, imm64 form, loads
// the address of) a throw sequence of its exception class:
//
//   mov esi, D            ; D: distance from the check to the call's return
//   mov edi, row          ; TypeDef row of the exception class in the core library
//   mov r11, <throw_corlib_exception stub> ; call r11
//
// The throw stub reports the exception at (its return address - ESI), which is
// the failing check. The first sequence of a class serves its later checks
// (up to 16 classes): they load their own distance into ESI and jump to the
// shared entry after the first `mov esi`. The floating-point and vector
// constants follow, each 16-aligned with 16 readable bytes (the masks are
// read by 128-bit operations), and their loads get RIP-relative
// displacements.
#include <string.h>

#include "eglib/glib.h"
#include "metadata/types/class-record.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "mini/amd64/emit-block.h"
#include "mini/amd64/emit.h"
#include "mini/amd64/arch-services.h"
#include "mini/ir/ir-services.h"
#include "metadata/services/jit-icall-ids.h"
#include "utils/assert-text.h"

using namespace amd64;
using namespace vexa_emit;

namespace {

constexpr int kMaxSharedClasses = 16;

struct SharedThrow {
  VexaClass* klass;
  int32_t entry;       // just after the sequence's mov esi
  int32_t return_pos;  // just after its call
};

int reserved_bytes(const VexaJumpInfo* ji) {
  switch (ji->type) {
    case VEXA_PATCH_INFO_EXC: return 40;
    case VEXA_PATCH_INFO_R4:
    case VEXA_PATCH_INFO_R8:
    case VEXA_PATCH_INFO_X128: return 16 + 15;
    case VEXA_PATCH_INFO_GC_CARD_TABLE_ADDR: return 8 + 7;
    default: return 0;
  }
}

void check_in_buffer(VexaCompile* cfg, const Asm& a) {
  vexa_assert_text(a.pos <= (size_t)cfg->code_size, "code <= (cfg->native_code + cfg->code_size)");
  vexa_assert_text(a.pos <= (size_t)cfg->code_size, "(guint)len <= cfg->code_size");
}

bool is_mov_imm64(const uint8_t* ip) {
  if (ip[0] >= 0x40 && ip[0] <= 0x4F)
    ip++;
  return ip[0] >= 0xB8 && ip[0] <= 0xBF;
}

void store32(uint8_t* p, int32_t v) { memcpy(p, &v, 4); }

// The end of an SSE load with a RIP-relative operand: prefixes, an optional
// REX, 0F, the opcode, ModRM, then the 32-bit displacement.
size_t rip_load_end(const uint8_t* code, size_t at) {
  size_t p = at;
  while (code[p] == 0x66 || code[p] == 0xF2 || code[p] == 0xF3 || code[p] == 0x67)
    p++;
  if (code[p] >= 0x40 && code[p] <= 0x4F)
    p++;
  vexa_assert(code[p] == 0x0F && (code[p + 2] & 0xC7) == 0x05);
  return p + 3 + 4;
}

void align_to(Asm& a, int alignment) {
  while (a.pos % (size_t)alignment)
    a.byte(0);
}

// Points the check at `target` (an offset of this method's code).
void retarget_check(VexaCompile* cfg, VexaJumpInfo* ji, int32_t target) {
  uint8_t* ip = cfg->native_code + ji->ip.i;
  if (is_mov_imm64(ip)) {
    // An absolute address must be the one in code memory, known only once the
    // code is copied there: the patch becomes a label of this method.
    VexaInst* label = vexa_inst_new(cfg, OP_LABEL);
    label->inst_c0 = target;
    ji->type = VEXA_PATCH_INFO_LABEL;
    ji->data.target = label;
    return;
  }
  vexa_x86_patch(ip, cfg->native_code + target);
  ji->type = VEXA_PATCH_INFO_NONE;
}

void emit_throw(VexaCompile* cfg, Asm& a, VexaJumpInfo* ji, SharedThrow* shared, int* nshared) {
  const char* name = ji->data.name;
  int32_t check = ji->ip.i;
  retarget_check(cfg, ji, (int32_t)a.pos);
  VexaClass* klass = vexa_class_load_from_name(vexa_get_corlib(), "System", name);
  vexa_assert(klass);
  for (int i = 0; i < *nshared; i++) {
    if (shared[i].klass == klass) {
      a.mov_imm32(Reg::rsi, (uint32_t)(shared[i].return_pos - check));
      a.jmp_to((size_t)shared[i].entry);
      return;
    }
  }
  size_t placeholder = a.pos;
  a.mov_imm32(Reg::rsi, 0xF0F0F0F0u);
  int32_t entry = (int32_t)a.pos;
  uint32_t row = klass->type_token - 0x02000000u;
  if (row < 0x80000000u)
    a.mov_imm32(Reg::rdi, row);
  else
    a.mov_imm64(Reg::rdi, row);
  a.align_imm64();
  size_t imm = a.far_call(0);
  add_patch(cfg, (int32_t)(imm - 2), VEXA_PATCH_INFO_JIT_ICALL_ID, nullptr);
  cfg->patches->data.index = VEXA_JIT_ICALL_vexa_arch_throw_corlib_exception;
  int32_t return_pos = (int32_t)a.pos;
  store32(a.buf + placeholder + 1, return_pos - check);
  if (*nshared < kMaxSharedClasses)
    shared[(*nshared)++] = {klass, entry, return_pos};
}

void emit_constant(Asm& a, VexaJumpInfo* ji) {
  if (ji->type == VEXA_PATCH_INFO_GC_CARD_TABLE_ADDR) {
    align_to(a, 8);
    uint64_t address = (uint64_t)(uintptr_t)ji->data.target;
    size_t at = a.pos;
    a.bytes((const uint8_t*)&address, 8);
    store32(a.buf + ji->ip.i + 3, (int32_t)(at - ((size_t)ji->ip.i + 7)));
    return;
  }
  int size = ji->type == VEXA_PATCH_INFO_R4 ? 4 : ji->type == VEXA_PATCH_INFO_R8 ? 8 : 16;
  align_to(a, 16);
  size_t at = a.pos;
  a.bytes((const uint8_t*)ji->data.target, (size_t)size);
  for (int i = size; i < 16; i++)
    a.byte(0);
  size_t end = rip_load_end(a.buf, (size_t)ji->ip.i);
  store32(a.buf + end - 4, (int32_t)(at - end));
}

bool is_constant(VexaCompile* cfg, const VexaJumpInfo* ji) {
  switch (ji->type) {
    case VEXA_PATCH_INFO_R4:
    case VEXA_PATCH_INFO_R8:
    case VEXA_PATCH_INFO_X128: return true;
    case VEXA_PATCH_INFO_GC_CARD_TABLE_ADDR: return !cfg->compile_aot;
    default: return false;
  }
}

}  // namespace

extern "C" void vexa_arch_emit_exceptions(VexaCompile* cfg) {
  int reserve = 0;
  for (VexaJumpInfo* ji = cfg->patches; ji; ji = ji->next)
    reserve += reserved_bytes(ji);
  if (cfg->code_size - 16 < cfg->code_length + reserve)
    vexa_amd64_grow_code(cfg, reserve);
  Asm a(cfg->native_code, (size_t)cfg->code_size, (size_t)cfg->code_length);

  SharedThrow shared[kMaxSharedClasses];
  int nshared = 0;
  for (VexaJumpInfo* ji = cfg->patches; ji; ji = ji->next) {
    if (ji->type != VEXA_PATCH_INFO_EXC)
      continue;
    emit_throw(cfg, a, ji, shared, &nshared);
    check_in_buffer(cfg, a);
  }
  for (VexaJumpInfo **link = &cfg->patches, *ji; (ji = *link);) {
    if (!is_constant(cfg, ji)) {
      link = &ji->next;
      continue;
    }
    emit_constant(a, ji);
    check_in_buffer(cfg, a);
    *link = ji->next;
  }
  cfg->code_length = (int32_t)a.pos;
}
