// The x86-64 call planner. Arguments take integer registers (RDI, RSI, RDX,
// RCX, R8, R9) and SSE registers (XMM0-7) in order, then 8-byte stack slots.
// A value type is placed by `add_valuetype`: managed ones whole in one or two
// integer registers when they fit 16 bytes; platform-invoke ones by the
// eightbyte classes of their native fields (INTEGER wins over SSE within an
// eightbyte, MEMORY over everything), falling back to the stack whole when a
// class cannot get a register. A value type returned by address takes a
// hidden integer argument for the buffer, placed after `this` (or a leading
// object argument) so that `this` stays in RDI.
#include <string.h>

#include <algorithm>
#include <vector>

#include "eglib/glib.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/loader/type-system.h"
#include "mini/amd64/calling-convention.h"
#include "mini/ir/engine-services.h"

namespace {

// Hardware register numbers in argument order; the planner's counters index this table, so index 3
// gives 1, which is RCX.
constexpr uint32_t kParamRegs[6] = {7, 6, 2, 1, 8, 9};  // RDI, RSI, RDX, RCX, R8, R9
constexpr uint32_t kReturnRegs[2] = {0, 2};             // RAX, RDX
constexpr uint32_t kIntParamRegs = 6;
constexpr uint32_t kFloatParamRegs = 8;
constexpr int kVarargCallConv = 5;

typedef enum { ARG_CLASS_NO_CLASS, ARG_CLASS_MEMORY, ARG_CLASS_INTEGER, ARG_CLASS_SSE } ArgClass;

// Integer division rounds down after adding to - 1: round_up(9, 8) is 16 / 8 * 8 = 16,
// round_up(16, 8) stays 16 and 0 stays 0.
uint32_t round_up(uint32_t v, uint32_t to) { return (v + to - 1) / to * to; }

// The installed value-type layout (see vexa_arch_set_value_layout_provider).
const VexaValueLayoutProvider* layout = nullptr;

const VexaValueLayoutProvider* value_layout() {
  vexa_assertf(layout, "a value-type layout provider is installed");
  return layout;
}

// Tries a buffer of 8 first. The provider returns the full count even when it wrote fewer, so a
// struct with 11 fields returns 11, the buffer grows and a second call collects them all. The
// final resize trims the unused entries.
std::vector<FlatField> flat_fields(VexaClass* klass, int native) {
  std::vector<FlatField> fields(8);
  int32_t n = value_layout()->collect_fields(klass, native, fields.data(), (int32_t)fields.size());
  if ((size_t)n > fields.size()) {
    fields.resize((size_t)n);
    n = value_layout()->collect_fields(klass, native, fields.data(), n);
  }
  fields.resize((size_t)std::max(n, 0));
  return fields;
}

// ---- Types ----

// The element type the planner switches on: the underlying type, with the
// codes that travel alike folded together.
int reduced_code(VexaType* type) {
  if (vexa_type_is_byref_internal(type))
    return VEXA_TYPE_I;
  type = mini_get_underlying_type(type);
  // Tested again because the underlying type can itself be by-ref, even when the type passed in
  // was not.
  if (vexa_type_is_byref_internal(type))
    return VEXA_TYPE_I;
  switch (type->type) {
    case VEXA_TYPE_BOOLEAN: return VEXA_TYPE_U1;
    case VEXA_TYPE_CHAR: return VEXA_TYPE_U2;
    case VEXA_TYPE_STRING:
    case VEXA_TYPE_CLASS:
    case VEXA_TYPE_ARRAY:
    case VEXA_TYPE_SZARRAY: return VEXA_TYPE_OBJECT;
    case VEXA_TYPE_VALUETYPE: {
      VexaClass* klass = vexa_class_from_vexa_type_internal(type);
      if (m_class_is_enumtype(klass))
        return reduced_code(vexa_class_enum_basetype_internal(klass));
      return VEXA_TYPE_VALUETYPE;
    }
    default: return type->type;
  }
}

// Reads data.generic_class unchecked, so the type must already be known to be a
// VEXA_TYPE_GENERICINST.
bool is_reference_generic_inst(VexaType* type) {
  return !m_class_is_valuetype(type->data.generic_class->container_class);
}

bool is_reference(VexaType* type) {
  int code = reduced_code(type);
  return code == VEXA_TYPE_OBJECT || (code == VEXA_TYPE_GENERICINST && is_reference_generic_inst(type));
}

// ---- Placement ----

struct Planner {
  VexaMethodSignature* sig;
  CallInfo* cinfo;
  // gr and fr are counts of registers already taken, which makes them the index of the next free
  // one, not hardware numbers. stack_size is in bytes and stays a multiple of 8, since each
  // placement adds whole slots.
  uint32_t gr = 0, fr = 0, stack_size = 0;

  void int_slot(ArgInfo* ainfo) {
    // The cast truncates once stack_size passes 32767; get_call_info flags such a plan as
    // stack_too_large, so its offsets must not be used.
    ainfo->offset = (int16_t)stack_size;
    if (gr < kIntParamRegs) {
      ainfo->storage = ArgInIReg;
      ainfo->reg = (uint8_t)kParamRegs[gr++];
    } else {
      ainfo->storage = ArgOnStack;
      ainfo->arg_size = 8;
      stack_size += 8;
    }
  }

  void sse_slot(ArgInfo* ainfo, bool is_double) {
    ainfo->offset = (int16_t)stack_size;
    if (fr < kFloatParamRegs) {
      ainfo->storage = is_double ? ArgInDoubleReg : ArgInFloatReg;
      // XMM registers are numbered in argument order, so the counter is the register number and no
      // table is needed.
      ainfo->reg = (uint8_t)fr++;
    } else {
      ainfo->storage = ArgOnStack;
      ainfo->arg_size = 8;
      stack_size += 8;
    }
  }

  void gsharedvt_slot(ArgInfo* ainfo) {
    // int_slot does the register or stack accounting; only the storage kind is then relabelled, so
    // reg, offset and arg_size keep their meaning.
    int_slot(ainfo);
    ainfo->storage = ainfo->storage == ArgInIReg ? ArgGSharedVtInReg : ArgGSharedVtOnStack;
  }
};

// Folds one scalar field into the class of its eightbyte. A float at offset 0 turns NO_CLASS into
// SSE; an int at offset 4 then turns SSE into INTEGER, so both travel in one integer register.
// Fields must already be flattened: a nested value type stops at the assertion.
ArgClass merge_argument_class_from_type(VexaType* type, ArgClass current) {
  ArgClass field_class;
  switch (reduced_code(type)) {
    case VEXA_TYPE_R4:
    case VEXA_TYPE_R8: field_class = ARG_CLASS_SSE; break;
    case VEXA_TYPE_I1: case VEXA_TYPE_U1: case VEXA_TYPE_I2: case VEXA_TYPE_U2: case VEXA_TYPE_I4:
    case VEXA_TYPE_U4: case VEXA_TYPE_I8: case VEXA_TYPE_U8: case VEXA_TYPE_PTR: case VEXA_TYPE_I:
    case VEXA_TYPE_U: case VEXA_TYPE_FNPTR: case VEXA_TYPE_OBJECT: field_class = ARG_CLASS_INTEGER; break;
    case VEXA_TYPE_GENERICINST:
      vexa_assert(is_reference_generic_inst(type));
      field_class = ARG_CLASS_INTEGER;
      break;
    default: vexa_assert_not_reached();
  }
  if (current == field_class || current == ARG_CLASS_NO_CLASS)
    return field_class;
  if (current == ARG_CLASS_MEMORY || field_class == ARG_CLASS_MEMORY)
    return ARG_CLASS_MEMORY;
  if (current == ARG_CLASS_INTEGER || field_class == ARG_CLASS_INTEGER)
    return ARG_CLASS_INTEGER;
  return ARG_CLASS_SSE;
}

// Rounds up to a size one move can handle: 3 becomes 4, 5 to 7 become 8, and 0 stays 0 for an
// absent eightbyte.
int32_t round_quadsize(int32_t size) {
  for (int32_t s : {0, 1, 2, 4})
    if (size <= s)
      return s;
  return 8;
}

// Places a value type, whole, in memory: on the stack, or for a return value
// in a caller-provided buffer (its address is placed by the caller).
void place_in_memory(ArgInfo* ainfo, bool is_return, uint32_t size, uint32_t& stack) {
  // The offset is taken before the stack grows, so it names the start of the value. For a return
  // value both offset and growth are provisional: plan_return passes a throwaway counter, and
  // get_call_info later places the buffer address.
  ainfo->offset = (int16_t)stack;
  stack += size;
  ainfo->storage = is_return ? ArgValuetypeAddrInIReg : ArgOnStack;
  if (!is_return)
    ainfo->arg_size = (int32_t)size;
}

// The counters come in by reference so that one routine serves both uses: plan_param passes the
// planner's own, so arguments compete for registers, while plan_return passes fresh ones.
void add_valuetype(Planner& p, ArgInfo* ainfo, VexaType* type, bool is_return, uint32_t& gr, uint32_t& fr,
                   uint32_t& stack) {
  VexaMethodSignature* sig = p.sig;
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  // With marshalling disabled a platform invoke uses the managed layout, yet it is still
  // classified by eightbytes below, because that choice tests sig->pinvoke alone.
  bool native = sig->pinvoke && !sig->marshalling_disabled;
  bool typedbyref = type->type == VEXA_TYPE_TYPEDBYREF;
  // A typed reference counts as 24 bytes, above the 16-byte register limit, so it goes to memory
  // in each case and needs no field list.
  uint32_t managed_size = typedbyref ? 24 : value_layout()->struct_size(klass, 0);
  uint32_t struct_size = native ? value_layout()->struct_size(klass, 1) : managed_size;
  uint32_t size = native ? round_up(struct_size, 4) : round_up(managed_size, 8);
  // A managed struct of 12 bytes rounds to 16: as an argument it may use two registers, as a
  // return value it goes to memory, because only a rounded size of 8 is returned in a register.
  bool pass_in_memory = sig->pinvoke ? (size == 0 || size > 16) : !((is_return && size == 8) || (!is_return && size <= 16));
  std::vector<FlatField> fields = typedbyref ? std::vector<FlatField>{} : flat_fields(klass, native);

  // A field crossing the 8-byte boundary, such as 8 bytes at offset 4 in a packed struct, cannot
  // belong to one eightbyte, so the whole value goes to memory.
  bool straddles = std::any_of(fields.begin(), fields.end(),
                               [](const FlatField& f) { return f.offset < 8 && f.offset + f.size > 8; });
  // Must come before the memory test, since pass_in_memory is also true for some empty values. An
  // empty value takes neither a register nor stack space.
  if (size == 0) {
    ainfo->storage = ArgValuetypeInReg;
    ainfo->pair_storage[0] = ainfo->pair_storage[1] = ArgNone;
    return;
  }
  if (straddles || pass_in_memory) {
    place_in_memory(ainfo, is_return, round_up(size, 8), stack);
    return;
  }

  uint32_t eightbytes = size <= 8 ? 1 : 2;
  int32_t quadsize[2] = {8, 8};
  ArgClass classes[2] = {ARG_CLASS_NO_CLASS, ARG_CLASS_NO_CLASS};
  if (!sig->pinvoke) {
    quadsize[0] = (int32_t)std::min<uint32_t>(managed_size, 8);
    quadsize[1] = managed_size < 8 ? 0 : (int32_t)std::max<uint32_t>(managed_size - 8, 8);
    // Managed fields are not classified, so even a struct of doubles travels in integer registers.
    // The second class is set regardless of size, but the register loop reads only the first
    // `eightbytes` entries.
    classes[0] = classes[1] = ARG_CLASS_INTEGER;
  } else {
    // A native struct can have a size but no scalar fields; with nothing to load, it is treated
    // like an empty one.
    if (fields.empty()) {
      ainfo->storage = ArgValuetypeInReg;
      ainfo->pair_storage[0] = ainfo->pair_storage[1] = ArgNone;
      return;
    }
    if (struct_size > 16) {
      place_in_memory(ainfo, is_return, round_up(struct_size, 8), stack);
      return;
    }
    for (uint32_t q = 0; q < eightbytes; q++)
      for (const FlatField& f : fields)
        if (q == 0 ? f.offset < 8 : f.offset >= 8) {
          // The end of the last field visited, relative to its eightbyte: a float at offset 8
          // gives 8 + 4 - 8 = 4, while floats at 0 and 4 give 8. An eightbyte without fields keeps
          // NO_CLASS and ends up with no register.
          quadsize[q] = (int32_t)(f.offset + f.size - 8 * q);
          classes[q] = merge_argument_class_from_type(f.type, classes[q]);
        }
    vexa_assertf(quadsize[0] <= 8, "quadsize [0] <= 8");
  }
  if (classes[0] == ARG_CLASS_MEMORY || classes[1] == ARG_CLASS_MEMORY)
    classes[0] = classes[1] = ARG_CLASS_MEMORY;
  quadsize[0] = std::max(round_quadsize(quadsize[0]), 1);
  quadsize[1] = round_quadsize(quadsize[1]);

  ainfo->storage = ArgValuetypeInReg;
  ainfo->pair_storage[0] = ainfo->pair_storage[1] = ArgNone;
  ainfo->pair_size[0] = quadsize[0];
  ainfo->pair_size[1] = quadsize[1];
  ainfo->nregs = (int32_t)eightbytes;
  // Kept so that a half-finished register assignment can be undone below.
  uint32_t saved_gr = gr, saved_fr = fr;
  for (uint32_t q = 0; q < eightbytes; q++) {
    if (classes[q] == ARG_CLASS_INTEGER) {
      if (gr < kIntParamRegs) {
        ainfo->pair_storage[q] = ArgInIReg;
        // kReturnRegs has just two entries; the index stays in range because a return starts at gr
        // 0 and has at most two eightbytes.
        ainfo->pair_regs[q] = (uint8_t)(is_return ? kReturnRegs[gr] : kParamRegs[gr]);
        gr++;
      } else {
        classes[q] = ARG_CLASS_MEMORY;
      }
    } else if (classes[q] == ARG_CLASS_SSE) {
      if (fr < kFloatParamRegs) {
        // Four bytes or fewer is a single float; two floats packed in one eightbyte have size 8
        // and move together as a double.
        ainfo->pair_storage[q] = quadsize[q] <= 4 ? ArgInFloatReg : ArgInDoubleReg;
        ainfo->pair_regs[q] = (uint8_t)fr++;
      } else {
        classes[q] = ARG_CLASS_MEMORY;
      }
    }
  }
  // A value is never split between registers and stack. With five integer registers taken, a
  // struct of two longs gets R9 for its first half and nothing for the second; gr returns to 5,
  // all 16 bytes go on the stack, and a later integer can still use R9. The pair fields keep their
  // tentative values, so storage must be read first.
  if (classes[0] == ARG_CLASS_MEMORY || classes[1] == ARG_CLASS_MEMORY) {
    gr = saved_gr;
    fr = saved_fr;
    place_in_memory(ainfo, is_return, sig->pinvoke ? round_up(struct_size, 8) : 8 * eightbytes, stack);
  }
}

bool is_gsharedvt(VexaType* type) { return mini_is_gsharedvt_variable_type(type) != 0; }

// The type whose layout a value of `type` has: a type parameter of shared
// code that stands for a generic struct is passed as that struct.
VexaType* value_shape(VexaType* type) {
  return vexa_type_is_byref_internal(type) ? type : mini_get_underlying_type(type);
}

void plan_return(Planner& p) {
  VexaType* ret = value_shape(p.sig->ret);
  ArgInfo* ainfo = &p.cinfo->ret;
  switch (reduced_code(ret)) {
    // Void leaves the zero-filled record alone, so its storage reads as ArgInIReg, whose value is
    // 0.
    case VEXA_TYPE_VOID: break;
    case VEXA_TYPE_I1: case VEXA_TYPE_U1: case VEXA_TYPE_I2: case VEXA_TYPE_U2: case VEXA_TYPE_I4:
    case VEXA_TYPE_U4: case VEXA_TYPE_I8: case VEXA_TYPE_U8: case VEXA_TYPE_I: case VEXA_TYPE_U:
    case VEXA_TYPE_PTR: case VEXA_TYPE_FNPTR: case VEXA_TYPE_OBJECT:
      ainfo->storage = ArgInIReg;
      ainfo->reg = 0;
      break;
    case VEXA_TYPE_R4:
      ainfo->storage = ArgInFloatReg;
      ainfo->reg = 0;
      break;
    case VEXA_TYPE_R8:
      ainfo->storage = ArgInDoubleReg;
      ainfo->reg = 0;
      break;
    case VEXA_TYPE_GENERICINST:
      // The order matters: a reference instance is a plain pointer, a variable-size one is
      // returned through an address, and only what remains falls through to be classified as a
      // struct.
      if (is_reference_generic_inst(ret)) {
        ainfo->storage = ArgInIReg;
        ainfo->reg = 0;
        break;
      }
      if (is_gsharedvt(ret)) {
        ainfo->storage = ArgGsharedvtVariableInReg;
        break;
      }
      [[fallthrough]];
    case VEXA_TYPE_VALUETYPE:
    case VEXA_TYPE_TYPEDBYREF: {
      // Return registers are independent of argument registers, so these counters start at zero
      // and are dropped afterwards.
      uint32_t gr = 0, fr = 0, stack = 0;
      add_valuetype(p, ainfo, ret, true, gr, fr, stack);
      vexa_assertf(ainfo->storage != ArgInIReg, "cinfo->ret.storage != ArgInIReg");
      break;
    }
    case VEXA_TYPE_VAR:
    case VEXA_TYPE_MVAR:
      vexa_assertf(is_gsharedvt(ret), "mini_is_gsharedvt_type (ret_type)");
      ainfo->storage = ArgGsharedvtVariableInReg;
      break;
    default: vexaeg_g_error("Can't handle as return value 0x%x", ret->type);
  }
}

// small_size and is_signed record the width and signedness of integers narrower than 8 bytes; for
// full-width values small_size stays 0 from the zero-filled plan.
void plan_param(Planner& p, ArgInfo* ainfo, VexaType* ptype) {
  ptype = value_shape(ptype);
  switch (reduced_code(ptype)) {
    case VEXA_TYPE_I1: ainfo->is_signed = 1; p.int_slot(ainfo); ainfo->small_size = 1; break;
    case VEXA_TYPE_U1: p.int_slot(ainfo); ainfo->small_size = 1; break;
    case VEXA_TYPE_I2: ainfo->is_signed = 1; p.int_slot(ainfo); ainfo->small_size = 2; break;
    case VEXA_TYPE_U2: p.int_slot(ainfo); ainfo->small_size = 2; break;
    case VEXA_TYPE_I4: ainfo->is_signed = 1; p.int_slot(ainfo); ainfo->small_size = 4; break;
    case VEXA_TYPE_U4: p.int_slot(ainfo); ainfo->small_size = 4; break;
    case VEXA_TYPE_I8: case VEXA_TYPE_U8: case VEXA_TYPE_I: case VEXA_TYPE_U: case VEXA_TYPE_PTR:
    case VEXA_TYPE_FNPTR: case VEXA_TYPE_OBJECT: p.int_slot(ainfo); break;
    case VEXA_TYPE_R4: p.sse_slot(ainfo, false); break;
    case VEXA_TYPE_R8: p.sse_slot(ainfo, true); break;
    case VEXA_TYPE_GENERICINST:
      if (is_reference_generic_inst(ptype)) {
        p.int_slot(ainfo);
        break;
      }
      if (is_gsharedvt(ptype)) {
        p.gsharedvt_slot(ainfo);
        break;
      }
      [[fallthrough]];
    case VEXA_TYPE_VALUETYPE:
    case VEXA_TYPE_TYPEDBYREF: add_valuetype(p, ainfo, ptype, false, p.gr, p.fr, p.stack_size); break;
    case VEXA_TYPE_VAR:
    case VEXA_TYPE_MVAR:
      vexa_assertf(is_gsharedvt(ptype), "mini_is_gsharedvt_type (ptype)");
      p.gsharedvt_slot(ainfo);
      break;
    default: vexa_assert_not_reached();
  }
}

bool signature_is_gsharedvt(VexaMethodSignature* sig) {
  if (is_gsharedvt(sig->ret))
    return true;
  for (uint16_t i = 0; i < sig->param_count; i++)
    if (is_gsharedvt(sig->params[i]))
      return true;
  return false;
}

// Marks both register files as full, which forces the cookie onto the stack and sends the
// arguments planned after it there too. It also means ireg_used and freg_used report 6 and 8 for
// such calls.
void place_cookie(Planner& p) {
  p.gr = kIntParamRegs;
  p.fr = kFloatParamRegs;
  p.int_slot(&p.cinfo->sig_cookie);
}

}  // namespace

extern "C" {

void vexa_arch_set_value_layout_provider(const VexaValueLayoutProvider* provider) { layout = provider; }
const VexaValueLayoutProvider* vexa_arch_value_layout_provider(void) { return value_layout(); }

int vexa_arch_reduced_type_code(VexaType* type) { return reduced_code(type); }

CallInfo* get_call_info(VexaMemPool* pool, VexaMethodSignature* sig) {
  int32_t arg_count = sig->param_count + sig->hasthis;
  // The argument records follow the header in the same block, with `this` at index 0 when there is
  // one. The planner relies on zero fill for fields it does not set, such as vret_arg_pos.
  size_t bytes = sizeof(CallInfo) + sizeof(ArgInfo) * (size_t)arg_count;
  auto* cinfo = (CallInfo*)(pool ? vexa_mempool_alloc0(pool, (uint32_t)bytes) : vexaeg_malloc0(bytes));
  cinfo->arg_count = arg_count;
  cinfo->gsharedvt_variable = signature_is_gsharedvt(sig);
  Planner p{sig, cinfo};

  // The return value is planned first because a by-address return takes an integer register ahead
  // of most arguments.
  plan_return(p);
  uint8_t ret_storage = cinfo->ret.storage;
  bool by_address = cinfo->ret.storage == ArgValuetypeAddrInIReg || cinfo->ret.storage == ArgGsharedvtVariableInReg;
  bool first_placed = false;
  // For a managed static method taking (object, int) and returning a large struct, the object gets
  // RDI, the buffer RSI and the int RDX. With (int, int) the other branch runs: the buffer gets
  // RDI and the ints RSI and RDX.
  if (by_address && !sig->pinvoke && (sig->hasthis || (sig->param_count > 0 && is_reference(sig->params[0])))) {
    p.int_slot(&cinfo->args[0]);
    // Without `this`, args[0] was the first parameter and the loop must skip it; with `this`, that
    // parameter still has to be placed.
    first_placed = !sig->hasthis;
    p.int_slot(&cinfo->ret);
    // int_slot overwrote the storage kind with ArgInIReg; restoring it keeps the by-address marker
    // beside the register just assigned.
    cinfo->ret.storage = ret_storage;
    cinfo->vret_arg_pos = 1;
  } else {
    if (sig->hasthis)
      p.int_slot(&cinfo->args[0]);
    if (by_address) {
      p.int_slot(&cinfo->ret);
      cinfo->ret.storage = ret_storage;
    }
  }

  bool vararg = sig->call_convention == kVarargCallConv && !sig->pinvoke;
  if (vararg && arg_count == 0)
    place_cookie(p);
  for (uint16_t i = 0; i < sig->param_count; i++) {
    // Checked before the skip below, so a sentinel at position 0 still gets its cookie when the
    // first parameter is already placed. With the sentinel at 2 of three int parameters, two go in
    // registers, the cookie at stack offset 0 and the third at 8.
    if (vararg && i == sig->sentinelpos)
      place_cookie(p);
    if (i == 0 && first_placed)
      continue;
    plan_param(p, &cinfo->args[i + sig->hasthis], sig->params[i]);
  }
  // A sentinel after the last parameter is never met in the loop. The arg_count test keeps this
  // apart from the no-argument case above, so the cookie is placed once.
  if (vararg && arg_count > 0 && sig->sentinelpos == sig->param_count)
    place_cookie(p);

  cinfo->stack_usage = p.stack_size;
  cinfo->ireg_used = p.gr;
  cinfo->freg_used = p.fr;
  cinfo->stack_too_large = p.stack_size > VEXA_CALL_MAX_STACK_USAGE;
  return cinfo;
}

CallInfo* vexa_arch_get_call_info(VexaMemPool* pool, VexaMethodSignature* sig) { return get_call_info(pool, sig); }

CallInfo* vexa_arch_compile_call_info(VexaCompile* cfg, VexaMethodSignature* sig) {
  CallInfo* cinfo = get_call_info(cfg->mempool, sig);
  if (!cinfo->stack_too_large)
    return cinfo;
  cfg->exception_type = VEXA_EXCEPTION_INVALID_PROGRAM;
  // The compile owns its message, so an earlier one is released before being replaced. The
  // rejected plan stays in the compile's pool.
  vexaeg_g_free(cfg->exception_message);
  cfg->exception_message = vexaeg_g_strdup_printf("The stack arguments of the call take %u bytes, more than %d.",
                                                  cinfo->stack_usage, VEXA_CALL_MAX_STACK_USAGE);
  return nullptr;
}


CallInfo* vexa_arch_get_interp_native_call_info(VexaMemoryManager* mem_manager, VexaMethodSignature* sig) {
  CallInfo* cinfo = get_call_info(nullptr, sig);
  if (!mem_manager)
    return cinfo;
  size_t bytes = sizeof(CallInfo) + sizeof(ArgInfo) * (size_t)cinfo->arg_count;
  auto* copy = (CallInfo*)vexa_mem_manager_alloc0(mem_manager, (uint32_t)bytes);
  // A flat copy is enough because the plan holds no pointers. The temporary heap plan is needed
  // since get_call_info allocates only from a pool or the heap.
  memcpy(copy, cinfo, bytes);
  vexaeg_g_free(cinfo);
  return copy;
}

// Matches only plans obtained with a null memory manager, which are the heap-allocated ones.
void vexa_arch_free_interp_native_call_info(CallInfo* cinfo) { vexaeg_g_free(cinfo); }

int vexa_arch_get_argument_info(VexaMethodSignature* sig, int param_count, VexaJitArgumentInfo* arg_info) {
  CallInfo* cinfo = get_call_info(nullptr, sig);
  if (sig->hasthis)
    arg_info[0].offset = 0;
  // Offsets are simply 8 bytes per argument index, not the planned locations: the first parameter
  // gets 8 after `this` and 0 in a static method. Only the returned size comes from the plan.
  for (int k = 0; k < param_count; k++) {
    arg_info[k + 1].size = 0;
    arg_info[k + 1].offset = (uint16_t)((k + (sig->hasthis ? 1 : 0)) * 8);
  }
  int stack_usage = (int)cinfo->stack_usage;
  vexaeg_g_free(cinfo);
  return stack_usage;
}

bool vexa_arch_tailcall_supported(VexaCompile* cfg, VexaMethodSignature* caller_sig,
                                  VexaMethodSignature* callee_sig) {
  CallInfo* caller_info = get_call_info(nullptr, caller_sig);
  CallInfo* callee_info = get_call_info(nullptr, callee_sig);
  auto check = [&](bool ok, const char* condition) {
    if (!ok && cfg && cfg->verbosity >= 2)
      vexaeg_g_print("tailcall failed: %s\n", condition);
    return ok;
  };
  // The callee's stack arguments are written over the caller's incoming area, so they must not
  // need more room than it has, and both must return their value the same way.
  bool res = check(callee_info->stack_usage <= caller_info->stack_usage,
                   "callee_info->stack_usage <= caller_info->stack_usage") &&
             check(callee_info->ret.storage == caller_info->ret.storage,
                   "callee_info->ret.storage == caller_info->ret.storage");
  // `res` stands last so that this check runs, and can print its reason, even after an earlier one
  // failed.
  res = check(callee_info->stack_usage < (1u << 30), "callee_info->stack_usage < (1 << 30)") && res;
  res = check(caller_info->stack_usage < (1u << 30), "caller_info->stack_usage < (1 << 30)") && res;
  ArgInfo* ainfo = callee_info->args + callee_sig->hasthis;
  for (int i = 0; res && i < callee_sig->param_count; i++) {
    res = check(ainfo[i].storage != ArgValuetypeAddrInIReg, "ainfo [i].storage != ArgValuetypeAddrInIReg") &&
          check(ainfo[i].storage != ArgValuetypeAddrOnStack, "ainfo [i].storage != ArgValuetypeAddrOnStack");
  }
  vexaeg_g_free(caller_info);
  vexaeg_g_free(callee_info);
  return res;
}

}  // extern "C"
