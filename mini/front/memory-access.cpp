// Memory access emission.
//
// Loads and stores are one instruction at a base and offset; an unaligned
// access goes through a temporary local and a byte-wise copy. A store of a
// reference is preceded by a release barrier (unless the weak memory model
// is on) and followed by the collector's write barrier, one
// `card_table_wbarrier` on this back end, unless the value is the constant
// null. Copies and fills are expanded inline in the widest chunks the
// alignment and offsets allow when they are small, and otherwise call the
// core library's String.memcpy / String.memset. A value-type copy into the
// heap that holds references gets a write barrier per reference word (up to
// 40 bytes inline), or the collector's range copy.
#include "mini/front/memory-access.h"

#include <string.h>

#include <atomic>

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/object-layout.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"
#include "mini/base/debug-options.h"
#include "mini/front/call-emission.h"
#include "mini/front/front-internal.h"
#include "mini/front/generic-context.h"
#include "mini/ir/engine-services.h"
#include "mini/ir/ir-services.h"
#include "metadata/services/jit-icall-ids.h"
#include "utils/assert-text.h"
#include "utils/error.h"

namespace {

// Forty bytes are five words. The copy's reference bitmap has 32 bits and its indexes are taken
// modulo 32, so this limit must stay at or below 256 bytes; above that, words 0 and 32 would share
// a bit.
constexpr int kWbBitmapInlineLimit = 40;  // bytes a reference-holding copy expands inline

VexaInst* add(VexaCompile* cfg, VexaInst* ins) {
  vexa_bblock_add_inst(cfg->cbb, ins);
  return ins;
}

VexaInst* iconst(VexaCompile* cfg, int32_t value) {
  VexaInst* ins = vexa_inst_new(cfg, OP_ICONST);
  ins->inst_c0 = value;
  ins->type = STACK_I4;
  ins->dreg = vexa_alloc_ireg(cfg);
  return add(cfg, ins);
}

// The address dreg + offset in a fresh pointer vreg (a move when the offset is 0).
VexaInst* address_plus(VexaCompile* cfg, int reg, int offset) {
  // Both forms define a new vreg, even at offset 0, so a caller may advance the result without
  // changing `reg` itself. The copy with barriers relies on this.
  VexaInst* ins = vexa_inst_new(cfg, offset ? OP_LADD_IMM : OP_MOVE);
  ins->sreg1 = reg;
  ins->inst_imm = offset;
  ins->type = STACK_PTR;
  ins->dreg = vexa_alloc_preg(cfg);
  return add(cfg, ins);
}

// Looks the method up once and keeps it in `cache`. There is no lock: threads that miss together
// each do the lookup and store their own answer. The release store pairs with the acquire load, so
// a reader that sees the pointer also sees what was written before it was published.
VexaMethod* string_method(std::atomic<VexaMethod*>& cache, const char* name, int params) {
  VexaMethod* m = cache.load(std::memory_order_acquire);
  if (m)
    return m;
  VexaError error;
  error_init(&error);
  m = vexa_class_get_method_from_name_checked(vexa_defaults.string_class, name, params, 0, &error);
  // Both failures are fatal, because the callers use the result without a null check. The lookup
  // can fail in two ways, with an error set or with a plain null, so each gets its own message.
  if (!is_ok(&error))
    vexaeg_g_error("* Assertion at %s:%d, condition `%s' not met, function:%s, %s\n", __FILE__, __LINE__,
                   "is_ok (error)", "get_method_nofail", vexa_error_get_message(&error));
  if (!m)
    vexaeg_g_error("* Assertion at %s:%d, condition `%s' not met, function:%s, Could not lookup method %s in %s\n",
                   __FILE__, __LINE__, "method", "get_method_nofail", name, "String");
  cache.store(m, std::memory_order_release);
  return m;
}

std::atomic<VexaMethod*> memcpy_method, memset_method, bzero_method;

// The chunk a copy starts with, from the alignment and the offsets it touches.
int first_chunk(int align, int offsets) {
  // With 8-byte alignment the result depends on the low three bits of the offsets, which the
  // callers OR together when there are two. Offsets 0 and 4 give 4, offset 6 gives 2, an odd
  // offset gives 1, and 16 and 8 give 8. For smaller alignments the offsets are not looked at, so
  // they must be multiples of the alignment themselves.
  if (align >= 8) {
    int off = offsets & 7;
    return (off & 1) ? 1 : (off & 3) == 2 ? 2 : off == 4 ? 4 : 8;
  }
  return align == 4 ? 4 : align == 2 ? 2 : 1;
}

int load_op(int chunk) {
  return chunk == 8 ? OP_LOADI8_MEMBASE : chunk == 4 ? OP_LOADI4_MEMBASE : chunk == 2 ? OP_LOADI2_MEMBASE
                                                                                      : OP_LOADI1_MEMBASE;
}
int store_reg_op(int chunk) {
  return chunk == 8   ? OP_STOREI8_MEMBASE_REG
         : chunk == 4 ? OP_STOREI4_MEMBASE_REG
         : chunk == 2 ? OP_STOREI2_MEMBASE_REG
                      : OP_STOREI1_MEMBASE_REG;
}
int store_imm_op(int chunk) {
  return chunk == 8   ? OP_STOREI8_MEMBASE_IMM
         : chunk == 4 ? OP_STOREI4_MEMBASE_IMM
         : chunk == 2 ? OP_STOREI2_MEMBASE_IMM
                      : OP_STOREI1_MEMBASE_IMM;
}

// Emits one load and one store through a fresh register. A narrow load may extend the value in the
// register, but that does no harm: the store writes only the low `chunk` bytes.
void copy_chunk(VexaCompile* cfg, int chunk, int destreg, int doffset, int srcreg, int soffset) {
  VexaInst* load = vexa_inst_new(cfg, load_op(chunk));
  load->sreg1 = srcreg;
  load->inst_offset = soffset;
  load->type = chunk == 8 ? STACK_I8 : STACK_I4;
  load->dreg = vexa_alloc_ireg(cfg);
  add(cfg, load);
  VexaInst* store = vexa_inst_new(cfg, store_reg_op(chunk));
  // In the membase stores `dreg` is the base address, which is read, not a result; the value goes
  // in `sreg1`.
  store->dreg = destreg;
  store->sreg1 = load->dreg;
  store->inst_offset = doffset;
  add(cfg, store);
}

// `zero` is a vreg that already holds 0; one such register serves all the chunks of a fill,
// whatever their width.
void store_chunk(VexaCompile* cfg, int chunk, int destreg, int offset, int zero) {
  VexaInst* store = vexa_inst_new(cfg, store_reg_op(chunk));
  store->dreg = destreg;
  store->sreg1 = zero;
  store->inst_offset = offset;
  add(cfg, store);
}

// Copies or fills by size: inline when the size is a constant of at most 16
// chunks of the alignment, else through the managed routine.
void mini_emit_memcpy_internal(VexaCompile* cfg, VexaInst* dest, VexaInst* src, VexaInst* size_ins, int size,
                               int align) {
  // The division rounds down, so at alignment 8 sizes up to 135 bytes are expanded (135 / 8 = 16)
  // and 136 goes to the routine; at alignment 1 the last inline size is 16. `align` must not be
  // zero. A non-null `size_ins` means the size is not known here, and `size` is then ignored.
  if (!size_ins && (cfg->opt & VEXA_OPT_INTRINS) && size / align <= 16) {
    mini_emit_memcpy(cfg, dest->dreg, 0, src->dreg, 0, size, align);
    return;
  }
  VexaInst* args[3] = {dest, src, size_ins ? size_ins : iconst(cfg, size)};
  vexa_emit_method_call(cfg, mini_get_memcpy_method(), args, nullptr);
}

void mini_emit_memset_internal(VexaCompile* cfg, VexaInst* dest, VexaInst* val_ins, int val, VexaInst* size_ins,
                               int size, int align) {
  // `val` and `size` count only when their instruction is null. The inline fill asserts that `val`
  // is 0, so a caller with any other value has to pass it as `val_ins`, which leads to the
  // routine.
  if (!size_ins && !val_ins && (cfg->opt & VEXA_OPT_INTRINS) && size / align <= 16) {
    mini_emit_memset(cfg, dest->dreg, 0, size, val, align);
    return;
  }
  VexaInst* args[3] = {dest, val_ins ? val_ins : iconst(cfg, val), size_ins ? size_ins : iconst(cfg, size)};
  vexa_emit_method_call(cfg, mini_get_memset_method(), args, nullptr);
}

bool is_reference(VexaType* type) {
  // A byref is excluded even when it points at a reference type: what is stored then is an
  // address, not an object reference.
  return !vexa_type_is_byref_internal(type) && vexa_type_is_reference(mini_get_underlying_type(type));
}

bool is_stack_address(VexaCompile* cfg, VexaInst* dest) {
  (void)cfg;
  // Looks only at the instruction that made the address. A frame address reached through further
  // arithmetic is not recognised and is treated as a heap address, which costs needless barriers
  // but loses none. Callers that know better pass the store-to-stack flag.
  return dest->opcode == OP_LDADDR;
}

// Bit i: the word at byte offset 8·i of a value of `klass` holds a reference.
void create_write_barrier_bitmap(VexaClass* klass, uint32_t* bitmap, int offset) {
  void* iter = nullptr;
  // Field offsets of a value type count from the start of its boxed form, so the object header is
  // taken off to get offsets within the bare value.
  int header = m_class_is_valuetype(klass) ? (int)sizeof(VexaObject) : 0;
  while (VexaClassField* field = vexa_class_get_fields_internal(klass, &iter)) {
    VexaType* ft = vexa_field_get_type_internal(field);
    if (ft->attrs & VEXA_FIELD_ATTR_STATIC)
      continue;
    int foffset = field->offset - header;
    if (is_reference(ft)) {
      // The bitmap can describe whole words only, so a reference has to sit on an 8-byte boundary.
      // `offset` is where this value starts in the outermost one: a nested struct at 16 with a
      // reference at its own offset 8 sets bit (16 + 8) / 8 = 3.
      vexa_assert_text((offset + foffset) % (int)sizeof(void*) == 0, "(foffset % TARGET_SIZEOF_VOID_P) == 0");
      *bitmap |= 1u << (((offset + foffset) / (int)sizeof(void*)) % 32);
    } else if (!vexa_type_is_byref_internal(ft)) {
      // Embedded value types are walked recursively into the same bitmap, but only when they hold
      // references; other fields leave their bits clear.
      VexaClass* fc = vexa_class_from_vexa_type_internal(mini_get_underlying_type(ft));
      if (fc && m_class_is_valuetype(fc) && m_class_has_references(fc))
        create_write_barrier_bitmap(fc, bitmap, offset + foffset);
    }
  }
}

// A value copy into the heap with a write barrier per reference word.
bool copy_with_barriers_inline(VexaCompile* cfg, VexaInst* dest, VexaInst* src, VexaClass* klass, int size) {
  uint32_t bitmap = 0;
  create_write_barrier_bitmap(klass, &bitmap, 0);
  // The write barrier takes a bare address with no offset, so the destination is walked with a
  // pointer of its own. `dest->dreg` stays at the start and is used again for the tail.
  VexaInst* ptr = address_plus(cfg, dest->dreg, 0);
  if ((bitmap & 1) && !mini_weak_memory_model())
    mini_emit_memory_barrier(cfg, VEXA_MEMORY_BARRIER_REL);
  int offset = 0;
  for (int word = 0; size - offset >= 8; word++, offset += 8) {
    VexaInst* load = vexa_inst_new(cfg, OP_LOAD_MEMBASE);
    load->sreg1 = src->dreg;
    load->inst_offset = offset;
    // Words that hold references are loaded as objects into reference registers, so that they are
    // not mistaken for plain integers while they are in flight; the others are moved as raw words.
    load->type = (bitmap >> (word % 32)) & 1 ? STACK_OBJ : STACK_PTR;
    load->dreg = load->type == STACK_OBJ ? vexa_alloc_ireg_ref(cfg) : vexa_alloc_preg(cfg);
    add(cfg, load);
    VexaInst* store = vexa_inst_new(cfg, OP_STOREI8_MEMBASE_REG);
    store->dreg = ptr->dreg;
    store->sreg1 = load->dreg;
    add(cfg, store);
    if ((bitmap >> (word % 32)) & 1)
      mini_emit_write_barrier(cfg, ptr, load);
    // The pointer moves on only when another whole word follows: a 40-byte value takes five stores
    // and four additions. The addition writes back to the same vreg, so `ptr` names the current
    // slot in each round.
    if (size - offset - 8 >= 8) {
      VexaInst* next = vexa_inst_new(cfg, OP_LADD_IMM);
      next->sreg1 = ptr->dreg;
      next->inst_imm = 8;
      next->type = STACK_PTR;
      next->dreg = ptr->dreg;
      add(cfg, next);
    }
  }
  // At most 7 bytes are left, copied as 4, 2 and 1 from the original bases. They need no barrier,
  // since a reference fills a whole aligned word.
  for (int chunk = 4; chunk >= 1; chunk /= 2)
    for (; size - offset >= chunk; offset += chunk)
      copy_chunk(cfg, chunk, dest->dreg, offset, src->dreg, offset);
  return true;
}

// In gsharedvt code a value whose size varies with the instantiation is
// copied or zeroed by the size the instantiation's gsharedvt information
// gives. Copies into the frame, the gsharedvt locals area and the caller's
// buffers need no write barrier; a copy into the heap (a field, an array
// element, an object's box) may store references and goes through the
// runtime's value copy with the instantiation's class.
bool is_gsharedvt_value(VexaCompile* cfg, VexaClass* klass) {
  return cfg->gsharedvt && mini_is_gsharedvt_variable_type(&klass->byval_arg);
}

VexaInst* gsharedvt_value_size(VexaCompile* cfg, VexaClass* klass) {
  return mini_emit_get_gsharedvt_info_klass(cfg, klass, VEXA_RGCTX_INFO_VALUE_SIZE);
}

void mini_emit_memory_copy_internal(VexaCompile* cfg, VexaInst* dest, VexaInst* src, VexaClass* klass,
                                    bool explicit_align, bool native, bool stack_store) {
  vexa_assert_text(klass, "klass");
  if (is_gsharedvt_value(cfg, klass)) {
    if (cfg->gen_write_barriers && !native && !stack_store && !is_stack_address(cfg, dest)) {
      VexaInst* args[3] = {dest, src, mini_emit_get_gsharedvt_info_klass(cfg, klass, VEXA_RGCTX_INFO_KLASS)};
      vexa_emit_jit_icall_id(cfg, VEXA_JIT_ICALL_vexa_gsharedvt_value_copy, args);
      return;
    }
    VexaInst* args[3] = {dest, src, gsharedvt_value_size(cfg, klass)};
    vexa_emit_method_call(cfg, mini_get_memcpy_method(), args, nullptr);
    return;
  }
  uint32_t align = 0;
  // Native layouts are the managed ones until marshalling lays them out.
  (void)native;
  int size = (int)vexa_class_value_size(klass, &align);
  // Alignment 1 forces byte chunks and also rules out both word-based barrier copies below.
  if (explicit_align)
    align = 1;
  // A zero alignment would make the chunk computation divide by zero, so it is taken as a full
  // word.
  if (!align)
    align = 8;
  // A value of a reference class is just the pointer: one load and one store with its barriers,
  // whatever the size of the object it points to.
  if (!m_class_is_valuetype(klass)) {
    VexaInst* load = vexa_inst_new(cfg, OP_LOAD_MEMBASE);
    load->sreg1 = src->dreg;
    load->type = STACK_OBJ;
    load->dreg = vexa_alloc_ireg_ref(cfg);
    add(cfg, load);
    mini_emit_storing_write_barrier(cfg, dest, load);
    return;
  }
  // Three ways to copy references into the heap. An aligned 24-byte value is expanded inline; an
  // aligned 48-byte one, or any aligned one with intrinsics off, goes to the range copy, its size
  // rounded up to whole words; a value of lower alignment goes to the runtime's value copy, which
  // gets the class instead of a size.
  if (cfg->gen_write_barriers && !native && m_class_has_references(klass) && !stack_store &&
      !is_stack_address(cfg, dest)) {
    if ((cfg->opt & VEXA_OPT_INTRINS) && align >= 8 && size <= kWbBitmapInlineLimit) {
      copy_with_barriers_inline(cfg, dest, src, klass, size);
    } else if (align >= 8) {
      VexaInst* args[3] = {dest, src, iconst(cfg, (size + 7) & ~7)};
      vexa_emit_jit_icall_id(cfg, VEXA_JIT_ICALL_vexa_gc_wbarrier_range_copy, args);
    } else {
      VexaInst* args[3] = {dest, src, mini_emit_runtime_constant(cfg, VEXA_PATCH_INFO_CLASS, klass)};
      vexa_emit_jit_icall_id(cfg, VEXA_JIT_ICALL_vexa_value_copy_internal, args);
    }
    return;
  }
  // Reached when no barrier is needed: the value holds no references, the destination is the
  // frame, the copy is native, or write barriers are off.
  mini_emit_memcpy_internal(cfg, dest, src, nullptr, size, (int)align);
}

// A temporary local of `type` and its address (for unaligned accesses).
VexaInst* temporary_address(VexaCompile* cfg, VexaType* type, VexaInst** var_out) {
  VexaInst* var = vexa_compile_create_var(cfg, type, OP_LOCAL);
  *var_out = var;
  return vexa_front::emit_ldaddr(cfg, var);
}

}  // namespace

extern "C" int mini_weak_memory_model(void) { return mini_debug_options.weak_memory_model ? 1 : 0; }

extern "C" VexaMethod* mini_get_memcpy_method(void) { return string_method(memcpy_method, "memcpy", 3); }
extern "C" VexaMethod* mini_get_memset_method(void) { return string_method(memset_method, "memset", 3); }

extern "C" VexaInst* mini_emit_memory_barrier(VexaCompile* cfg, int kind) {
  VexaInst* ins = vexa_inst_new(cfg, OP_MEMORY_BARRIER);
  ins->backend = kind;
  return add(cfg, ins);
}

extern "C" void mini_emit_memcpy(VexaCompile* cfg, int destreg, int doffset, int srcreg, int soffset, int size,
                                 int align) {
  // The routine takes plain addresses, so the offsets are added to the bases first.
  if (size >= VEXA_MAX_INLINE_COPY_SIZE) {
    VexaInst* args[3] = {address_plus(cfg, destreg, doffset), address_plus(cfg, srcreg, soffset), iconst(cfg, size)};
    vexa_emit_method_call(cfg, mini_get_memcpy_method(), args, nullptr);
    return;
  }
  vexa_assert_text(align > 0, "align > 0");
  // Each chunk width is used as often as it fits, then halved. Fifteen bytes at alignment 8 and
  // offsets 0 become chunks of 8, 4, 2 and 1. The width never grows again, so with a source offset
  // of 4 the whole copy uses chunks of at most 4. A size of 0 emits nothing.
  for (int chunk = first_chunk(align, soffset | doffset); chunk >= 1; chunk /= 2)
    for (; size >= chunk; size -= chunk, doffset += chunk, soffset += chunk)
      copy_chunk(cfg, chunk, destreg, doffset, srcreg, soffset);
}

extern "C" void mini_emit_memset(VexaCompile* cfg, int destreg, int offset, int size, int val, int align) {
  // Unlike the copy there is no fallback to the routine here: callers must keep the size below the
  // limit and the value at zero.
  vexa_assert_text(size < VEXA_MAX_INLINE_COPY_SIZE, "size < MAX_INLINE_COPY_SIZE");
  vexa_assert_text(val == 0, "val == 0");
  vexa_assert_text(align > 0, "align > 0");
  // A size that one store covers, such as 4 bytes at alignment 8, is written as an immediate and
  // needs no zero register. Twelve bytes at alignment 8 and offset 0 go on to the loop below, as
  // an 8-byte and a 4-byte store.
  if (size <= 8 && size <= align && (size == 1 || size == 2 || size == 4 || size == 8)) {
    VexaInst* store = vexa_inst_new(cfg, store_imm_op(size));
    store->dreg = destreg;
    store->inst_offset = offset;
    store->inst_imm = 0;
    add(cfg, store);
    return;
  }
  VexaInst* zero = vexa_inst_new(cfg, OP_I8CONST);
  zero->inst_c0 = 0;
  zero->type = STACK_I8;
  zero->dreg = vexa_alloc_lreg(cfg);
  add(cfg, zero);
  for (int chunk = first_chunk(align, offset); chunk >= 1; chunk /= 2)
    for (; size >= chunk; size -= chunk, offset += chunk)
      store_chunk(cfg, chunk, destreg, offset, zero->dreg);
}

extern "C" VexaInst* mini_emit_memory_load(VexaCompile* cfg, VexaType* type, VexaInst* src, int32_t offset,
                                           int ins_flag) {
  VexaInst* ins;
  // The bytes are copied to a temporary local at alignment 1, then moved from the local into a
  // register of the right kind. The copy starts at offset 0 of its source, so a non-zero `offset`
  // is added to the address first. Values above 16 bytes go through the copy routine.
  if (ins_flag & VEXA_INST_MAY_BE_UNALIGNED) {
    uint32_t align;
    int size = vexa_type_size(type, (int*)&align);
    if (offset)
      src = address_plus(cfg, src->dreg, offset);
    VexaInst* var;
    VexaInst* addr = temporary_address(cfg, type, &var);
    mini_emit_memcpy_internal(cfg, addr, src, nullptr, size, 1);
    ins = vexa_inst_new(cfg, vexa_type_to_regmove(cfg, type));
    mini_type_to_eval_stack_type(cfg, type, ins);
    ins->sreg1 = var->dreg;
    ins->dreg = vexa_alloc_dreg(cfg, ins->type);
    add(cfg, ins);
  } else {
    ins = vexa_inst_new(cfg, vexa_type_to_load_membase(cfg, type));
    ins->sreg1 = src->dreg;
    ins->inst_offset = offset;
    mini_type_to_eval_stack_type(cfg, type, ins);
    ins->dreg = vexa_alloc_dreg(cfg, ins->type);
    add(cfg, ins);
  }
  ins->flags |= (uint8_t)ins_flag;
  // The acquire barrier has to follow the load, so that later accesses cannot move ahead of a
  // volatile read.
  if (ins_flag & VEXA_INST_MEM_VOLATILE)
    mini_emit_memory_barrier(cfg, VEXA_MEMORY_BARRIER_ACQ);
  return ins;
}

extern "C" void mini_emit_memory_store(VexaCompile* cfg, VexaType* type, VexaInst* dest, VexaInst* value,
                                       int ins_flag) {
  bool reference = is_reference(type);
  // The release barrier comes before the store, so that whatever was written earlier, such as the
  // fields of a new object, is visible before the reference is. The weak memory model drops it for
  // ordinary reference stores but not for volatile ones.
  if ((ins_flag & VEXA_INST_MEM_VOLATILE) || (!mini_weak_memory_model() && reference))
    mini_emit_memory_barrier(cfg, VEXA_MEMORY_BARRIER_REL);
  // The check stands before the store and its write barrier, so a null destination throws before
  // either runs.
  if (!(ins_flag & VEXA_INST_KNOWN_NON_NULL) && cfg->explicit_null_checks)
    mini_emit_explicit_null_check(cfg, dest->dreg);
  if (ins_flag & VEXA_INST_MAY_BE_UNALIGNED) {
    VexaInst* var;
    VexaInst* addr = temporary_address(cfg, type, &var);
    VexaInst* move = vexa_inst_new(cfg, vexa_type_to_regmove(cfg, type));
    mini_type_to_eval_stack_type(cfg, type, move);
    move->sreg1 = value->dreg;
    move->dreg = var->dreg;
    add(cfg, move);
    // The value is first spilled to the local, because the copy works from an address. The
    // explicit alignment of 1 makes it safe for any destination address.
    mini_emit_memory_copy_internal(cfg, dest, addr, vexa_class_from_vexa_type_internal(type), true, false,
                                   (ins_flag & VEXA_INST_STORE_TO_STACK) != 0);
  } else {
    VexaInst* store = vexa_inst_new(cfg, vexa_type_to_store_membase(cfg, type));
    store->dreg = dest->dreg;
    store->sreg1 = value->dreg;
    store->inst_offset = 0;
    mini_type_to_eval_stack_type(cfg, type, store);
    store->flags |= (uint8_t)ins_flag;
    add(cfg, store);
  }
  // A constant null creates no link the collector has to know of. Only a literal zero constant is
  // recognised; a null that arrives through a variable still gets the barrier.
  if (cfg->gen_write_barriers && reference && !(value->opcode == OP_I8CONST && value->inst_c0 == 0))
    mini_emit_write_barrier(cfg, dest, value);
}

extern "C" void mini_emit_memory_copy(VexaCompile* cfg, VexaInst* dest, VexaInst* src, VexaClass* klass, int native,
                                      int ins_flag) {
  bool is_volatile = (ins_flag & VEXA_INST_MEM_VOLATILE) != 0;
  // A volatile block copy both reads and writes, so it is fenced fully on both sides, not with
  // acquire or release alone.
  if (is_volatile)
    mini_emit_memory_barrier(cfg, VEXA_MEMORY_BARRIER_SEQ);
  mini_emit_memory_copy_internal(cfg, dest, src, klass, (ins_flag & VEXA_INST_MAY_BE_UNALIGNED) != 0, native != 0,
                                 (ins_flag & VEXA_INST_STORE_TO_STACK) != 0);
  if (is_volatile)
    mini_emit_memory_barrier(cfg, VEXA_MEMORY_BARRIER_SEQ);
}

// Constant sizes are unsigned 32-bit: a size of 2^31 or more is never expanded inline.
static bool constant_size(VexaCompile* cfg, VexaInst* size, int* out) {
  if (!(cfg->opt & VEXA_OPT_INTRINS) || size->opcode != OP_ICONST)
    return false;
  // Reading the constant as unsigned turns -1 into 4294967295, which is over the limit, so the
  // size goes to the routine as it stands and never reaches the signed chunk loops.
  uint32_t n = (uint32_t)size->inst_c0;
  if (n >= VEXA_MAX_INLINE_COPY_SIZE)
    return false;
  *out = (int)n;
  return true;
}

extern "C" void mini_emit_memory_copy_bytes(VexaCompile* cfg, VexaInst* dest, VexaInst* src, VexaInst* size,
                                            int ins_flag) {
  bool is_volatile = (ins_flag & VEXA_INST_MEM_VOLATILE) != 0;
  if (is_volatile)
    mini_emit_memory_barrier(cfg, VEXA_MEMORY_BARRIER_SEQ);
  // Without the unaligned prefix, IL promises addresses aligned to the machine word, so 8-byte
  // chunks are allowed.
  int align = (ins_flag & VEXA_INST_MAY_BE_UNALIGNED) ? 1 : 8;
  int n;
  // A known size does not yet mean inline code: 5000 passes here, but 5000 / 8 = 625 chunks is
  // over 16, so the helper calls the routine with the constant made anew.
  if (constant_size(cfg, size, &n))
    mini_emit_memcpy_internal(cfg, dest, src, nullptr, n, align);
  else
    mini_emit_memcpy_internal(cfg, dest, src, size, 0, align);
  if (is_volatile)
    mini_emit_memory_barrier(cfg, VEXA_MEMORY_BARRIER_SEQ);
}

extern "C" void mini_emit_memory_init_bytes(VexaCompile* cfg, VexaInst* dest, VexaInst* value, VexaInst* size,
                                            int ins_flag) {
  // A fill only writes, so one release barrier ahead of it is enough, where the copy needs two
  // full ones.
  if (ins_flag & VEXA_INST_MEM_VOLATILE)
    mini_emit_memory_barrier(cfg, VEXA_MEMORY_BARRIER_REL);
  int align = (ins_flag & VEXA_INST_MAY_BE_UNALIGNED) ? 1 : 8;
  int n;
  // Both the value and the size must be known, and the value must be zero, for inline stores; a
  // fill with any other byte goes to the routine.
  if (value->opcode == OP_ICONST && value->inst_c0 == 0 && constant_size(cfg, size, &n))
    mini_emit_memset_internal(cfg, dest, nullptr, 0, nullptr, n, align);
  else
    mini_emit_memset_internal(cfg, dest, value, 0, size, 0, align);
}

extern "C" void mini_emit_initobj(VexaCompile* cfg, VexaInst* dest, VexaClass* klass) {
  // The size is known only to the instantiation at run time, so it is fetched by emitted code and
  // cannot be expanded into stores.
  if (is_gsharedvt_value(cfg, klass)) {
    VexaInst* args[3] = {dest, iconst(cfg, 0), gsharedvt_value_size(cfg, klass)};
    vexa_emit_method_call(cfg, mini_get_memset_method(), args, nullptr);
    return;
  }
  vexa_class_init_internal(klass);
  // The size is taken from the underlying type, after the class has been initialised so that its
  // layout is there to read.
  VexaClass* k = vexa_class_from_vexa_type_internal(mini_get_underlying_type(m_class_get_byval_arg(klass)));
  uint32_t align = 0;
  int size = (int)vexa_class_value_size(k, &align);
  if (!align)
    align = 8;
  // Up to 64 bytes are cleared inline, eight stores at alignment 8, whether or not intrinsics are
  // on. No write barrier is needed at any size, since clearing stores no references.
  if (size > 64) {
    VexaInst* args[3] = {dest, iconst(cfg, 0), iconst(cfg, size)};
    vexa_emit_method_call(cfg, mini_get_memset_method(), args, nullptr);
    return;
  }
  mini_emit_memset(cfg, dest->dreg, 0, size, 0, (int)align);
}

extern "C" void mini_emit_write_barrier(VexaCompile* cfg, VexaInst* ptr, VexaInst* value) {
  if (!cfg->gen_write_barriers)
    return;
  // The x86-64 back end has the card-table barrier and JIT compiles always
  // have the collector's card table: one instruction.
  VexaInst* wbarrier = vexa_inst_new(cfg, OP_CARD_TABLE_WBARRIER);
  // `ptr` is the address of the slot written, not the object that contains it. The store itself is
  // not part of this: callers emit it first.
  wbarrier->sreg1 = ptr->dreg;
  wbarrier->sreg2 = value->dreg;
  add(cfg, wbarrier);
  // The dummy use keeps the value's register live until after the barrier, so the stored object is
  // still held there while its card is being marked.
  VexaInst* use = vexa_inst_new(cfg, OP_DUMMY_USE);
  use->sreg1 = value->dreg;
  add(cfg, use);
}

// The whole sequence for a reference: release barrier, store, write barrier. The order matters:
// the first makes earlier writes visible before the reference, the last records a store that has
// already happened.
extern "C" void mini_emit_storing_write_barrier(VexaCompile* cfg, VexaInst* ptr, VexaInst* value) {
  if (!mini_weak_memory_model())
    mini_emit_memory_barrier(cfg, VEXA_MEMORY_BARRIER_REL);
  VexaInst* store = vexa_inst_new(cfg, OP_STORE_MEMBASE_REG);
  store->dreg = ptr->dreg;
  store->sreg1 = value->dreg;
  add(cfg, store);
  mini_emit_write_barrier(cfg, ptr, value);
}
