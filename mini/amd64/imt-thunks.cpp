// The IMT thunk builder. The object model hands over a search plan: chains of
// equality tests (each item branches to the next of its chain on a mismatch)
// and range tests on unsigned addresses (jae to the item that starts the
// upper half). Building takes two passes over the plan. The sizing pass gives
// every item a byte budget from the instruction forms it will need; the thunk
// is reserved at that total, so relative jumps can be chosen short or near by
// summing budgets before the code exists. Emission writes each item inside
// its own budget (the encoder is limited to it, so an overrun stops the
// process instead of running into the next item) and keeps each branch's site;
// the patch pass then points the branches at the items' code.
//
// Forms: a key that fits a sign-extended 32-bit field is compared directly
// (cmp r10, imm8/imm32); any other key goes through R11 (mov r11, imm64;
// cmp r10, r11). Addresses are loaded into R11 with a 32-bit move when below
// 2^31, else a 64-bit one; the budget of a slot jump is chosen from the slot's
// own address, so a vtable that starts below 2^31 but whose slot lies above
// still gets room for the 64-bit move. Each item is checked against its
// budget as soon as it is written; the encoder stops at the end of the thunk.
#include "mini/amd64/imt-thunks.h"

#include <stddef.h>
#include <stdio.h>

#include "mini/amd64/encoder.h"
#include "mini/amd64/arch-services.h"
#include "mini/base/debug-options.h"
#include "utils/assert-text.h"

namespace {

using amd64::Alu;
using amd64::Asm;
using amd64::Cond;
using amd64::Reg;
using amd64::W;

// Budgets of the building blocks, in bytes.
constexpr int kCompareShort = 7;    // cmp r10, imm32 (or imm8)
constexpr int kCompareLong = 15;    // mov r11, imm64; cmp r10, r11 (13 bytes)
constexpr int kJcc8 = 2;
constexpr int kRangeJump = 6;       // jae rel32
constexpr int kJumpTail = 3;        // jmp [r11] or jmp r11
constexpr int kCodeJump = 10 + kJumpTail;
constexpr int kLastWithFail = 43;   // compare, jne, jump, the fail jump

bool key_fits(const VexaImtCheckItem* item) {
  return amd64::fits_i32((int64_t)(intptr_t)item->key) && !mini_debug_options.single_imm_size;
}

int compare_budget(const VexaImtCheckItem* item) { return key_fits(item) ? kCompareShort : kCompareLong; }

uint64_t slot_address(VexaVTable* vtable, const VexaImtCheckItem* item) {
  return (uint64_t)(uintptr_t)vtable + offsetof(VexaVTable, vtable) + 8 * (int64_t)item->value.vtable_slot;
}

int slot_jump_budget(VexaVTable* vtable, const VexaImtCheckItem* item) {
  return amd64::load_imm_size(Reg::r11, slot_address(vtable, item)) + kJumpTail;
}

int jump_budget(VexaVTable* vtable, const VexaImtCheckItem* item) {
  return item->has_target_code ? kCodeJump : slot_jump_budget(vtable, item);
}

void compare(Asm& a, const VexaImtCheckItem* item) {
  const int64_t key = (int64_t)(intptr_t)item->key;
  if (key_fits(item)) {
    a.alu(Alu::cmp, W::q, Reg::r10, key);
  } else {
    a.mov_imm64(Reg::r11, (uint64_t)key);
    a.alu(Alu::cmp, W::q, Reg::r10, amd64::RM(Reg::r11));
  }
}

void jump_to_target(Asm& a, VexaVTable* vtable, const VexaImtCheckItem* item) {
  if (item->has_target_code) {
    a.load_imm(Reg::r11, (uint64_t)(uintptr_t)item->value.target_code);
    a.jmp(Reg::r11);
  } else {
    a.load_imm(Reg::r11, slot_address(vtable, item));
    a.jmp(amd64::mem(Reg::r11));
  }
}

// Whether a jump from item i to item target fits the 2-byte form: the budgets
// in between (this item's included) sum to at most 127.
bool range_jump_is_short(VexaImtCheckItem** items, int i, int target) {
  int distance = 0;
  for (int k = i; k < target; k++) distance += items[k]->chunk_size;
  return distance <= 127;
}

void emit_item(Asm& a, VexaVTable* vtable, VexaImtCheckItem** items, int i, void* fail_target) {
  VexaImtCheckItem* item = items[i];
  if (!item->is_equals) {
    compare(a, item);
    const int target = (int)item->check_target_idx;
    item->jmp_code = a.buf + (range_jump_is_short(items, i, target) ? a.jcc8(Cond::ae, 0) : a.jcc32(Cond::ae, 0));
    return;
  }
  if (item->check_target_idx) {
    if (!item->compare_done) compare(a, item);
    item->jmp_code = a.buf + a.jcc8(Cond::ne, 0);
    jump_to_target(a, vtable, item);
    return;
  }
  if (fail_target) {
    compare(a, item);
    const size_t jne = a.jcc8(Cond::ne, 0);
    jump_to_target(a, vtable, item);
    vexa_x86_patch(a.buf + jne, a.buf + a.pos);
    a.load_imm(Reg::r11, (uint64_t)(uintptr_t)fail_target);
    a.jmp(Reg::r11);
    item->jmp_code = nullptr;
    return;
  }
  // The last of a chain without a fail target: nothing else can match.
  a.load_imm(Reg::r11, slot_address(vtable, item));
  a.jmp(amd64::mem(Reg::r11));
}

[[noreturn]] void budget_exceeded(size_t used, int32_t budget) {
  char text[128];
  snprintf(text, sizeof text, "code - item->code_target <= item->chunk_size (0x%zx > 0x%x)", used, (unsigned)budget);
  vexa_assertion_message(__FILE__, __LINE__, text);
  __builtin_unreachable();
}

}  // namespace

extern "C" {

int vexa_amd64_imt_thunk_size(VexaVTable* vtable, VexaImtCheckItem** items, int count, void* fail_target) {
  int total = 0;
  for (int i = 0; i < count; i++) {
    VexaImtCheckItem* item = items[i];
    if (!item->is_equals) {
      item->chunk_size += compare_budget(item) + kRangeJump;
      if (item->check_target_idx) {
        vexa_assert_text(item->check_target_idx < (uint32_t)count, "item->check_target_idx < count");
        items[item->check_target_idx]->compare_done = 1;
      }
    } else if (item->check_target_idx) {
      vexa_assert_text(item->check_target_idx < (uint32_t)count, "item->check_target_idx < count");
      if (!item->compare_done) item->chunk_size += compare_budget(item);
      item->chunk_size += kJcc8 + jump_budget(vtable, item);
    } else if (fail_target) {
      item->chunk_size += kLastWithFail;
    } else {
      item->chunk_size += slot_jump_budget(vtable, item);
    }
    total += item->chunk_size;
  }
  return total;
}

size_t vexa_amd64_emit_imt_thunk(uint8_t* code, size_t size, VexaVTable* vtable, VexaImtCheckItem** items, int count,
                                 void* fail_target) {
  Asm a(code, size);
  for (int i = 0; i < count; i++) {
    VexaImtCheckItem* item = items[i];
    const size_t start = a.pos;
    item->code_target = code + start;
    emit_item(a, vtable, items, i, fail_target);
    if (a.pos - start > (size_t)item->chunk_size) budget_exceeded(a.pos - start, item->chunk_size);
  }
  for (int i = 0; i < count; i++) {
    VexaImtCheckItem* item = items[i];
    if (item->jmp_code && item->check_target_idx) vexa_x86_patch(item->jmp_code, items[item->check_target_idx]->code_target);
  }
  vexa_assert_text(a.pos <= size, "code - start <= size");
  return a.pos;
}
}
