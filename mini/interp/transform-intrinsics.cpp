// Calls the interpreter answers itself: core-library methods whose effect
// is one interpreter opcode (math functions, bit counts, string and array
// lengths, address arithmetic and comparison, barriers, an array's data),
// a constant (hardware-feature queries, which are all false here; sizes and
// type facts of a generic argument) or a short sequence (rotations by a
// constant, byte offsets). Classes are matched by namespace and
// name, String and Array by identity. The call translation emits the opcode
// in place of the call, with the call's arguments as its sources and its
// result as its destination.
#include "mini/interp/transform-intrinsics.h"

#include <stddef.h>
#include <string.h>

#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-record.h"
#include "metadata/loader/type-identity.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/object-layout.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "mini/interp/interp-opcodes.h"
#include "mini/interp/transform-opt.h"
#include "mini/interp/transform-simd.h"

namespace {

// Decides whether a call about to be translated can be replaced by an opcode or a short inline
// sequence. The entry point at the end tries the SIMD emitter first, then the expansions that emit
// code here, and last a chain of class and name tests that picks one opcode for the caller to
// emit. The emitting helpers read the tail of the current block and the top of the evaluation
// stack, and check the shape of both before they change either, so a false return leaves the
// ordinary call possible. The selecting helpers change nothing in the context and answer -1 for no
// match.
bool is(const char* a, const char* b) { return a && strcmp(a, b) == 0; }
bool starts_with(const char* text, const char* prefix) { return text && strncmp(text, prefix, strlen(prefix)) == 0; }

// The count must match exactly, and a byref parameter is refused before its type code is compared,
// so an overload that takes addresses does not pass for one that takes values.
bool all_params(const VexaMethodSignature* sig, int type, int count) {
  if (sig->param_count != count) return false;
  for (int i = 0; i < count; i++)
    if (vexa_type_is_byref_internal(sig->params[i]) || sig->params[i]->type != type) return false;
  return true;
}

// Math and MathF: one opcode per function; the float form of each opcode
// lies a fixed distance after its double form.
int math_opcode(const char* name, const VexaMethodSignature* sig, bool single) {
  // The opcode is the double form; params is the number of arguments the signature must have for
  // the row to apply.
  struct Row {
    const char* name;
    int params;
    int opcode;
  };
  static constexpr Row kRows[] = {
      {"Asin", 1, VINT_ASIN},   {"Asinh", 1, VINT_ASINH},       {"Acos", 1, VINT_ACOS},   {"Acosh", 1, VINT_ACOSH},
      {"Atan", 1, VINT_ATAN},   {"Atanh", 1, VINT_ATANH},       {"Abs", 1, VINT_ABS_D},   {"Ceiling", 1, VINT_CEILING},
      {"Cos", 1, VINT_COS},     {"Cbrt", 1, VINT_CBRT},         {"Cosh", 1, VINT_COSH},   {"Exp", 1, VINT_EXP},
      {"Floor", 1, VINT_FLOOR}, {"Log", 1, VINT_LOG},           {"Log2", 1, VINT_LOG2},   {"Log10", 1, VINT_LOG10},
      {"Sin", 1, VINT_SIN},     {"Sqrt", 1, VINT_SQRT},         {"Sinh", 1, VINT_SINH},   {"Tan", 1, VINT_TAN},
      {"Tanh", 1, VINT_TANH},   {"Atan2", 2, VINT_ATAN2},       {"Pow", 2, VINT_POW},     {"Min", 2, VINT_MIN_D},
      {"Max", 2, VINT_MAX_D},   {"FusedMultiplyAdd", 3, VINT_FMA},
  };
  // The element type is part of the match: Abs over an int32 finds its row by name, fails the
  // parameter check and yields -1, so it stays an ordinary call.
  int type = single ? VEXA_TYPE_R4 : VEXA_TYPE_R8;
  constexpr int kFloatDistance = VINT_ASINF - VINT_ASIN;
  // Samples the distance at several points of the opcode list. A function added to the table needs
  // its float opcode at this same distance, because the lookup computes that opcode instead of
  // storing it.
  static_assert(VINT_ABS_F - VINT_ABS_D == kFloatDistance && VINT_MIN_F - VINT_MIN_D == kFloatDistance &&
                VINT_FMAF - VINT_FMA == kFloatDistance && VINT_POWF - VINT_POW == kFloatDistance &&
                VINT_TANHF - VINT_TANH == kFloatDistance);
  // Handled outside the table because its second parameter is an int32, while a table row demands
  // the same floating type for each parameter.
  if (is(name, "ScaleB")) {
    if (sig->param_count != 2 || vexa_type_is_byref_internal(sig->params[0]) || sig->params[0]->type != type || vexa_type_is_byref_internal(sig->params[1]) ||
        sig->params[1]->type != VEXA_TYPE_I4)
      return -1;
    return single ? VINT_SCALEBF : VINT_SCALEB;
  }
  // The first row with the name settles the result: a signature that does not fit gives -1 without
  // looking further, which is enough because a name occurs in one row.
  for (const Row& row : kRows)
    if (is(name, row.name)) return all_params(sig, type, row.params) ? row.opcode + (single ? kFloatDistance : 0) : -1;
  return -1;
}

// BitOperations: the 32-bit form for (u)int32, the 64-bit form for
// (u)int64 and native integers; unsigned parameters only, except that
// TrailingZeroCount also takes signed ones.
int bit_operation(const char* name, const VexaMethodSignature* sig) {
  if (sig->param_count != 1 || vexa_type_is_byref_internal(sig->params[0])) return -1;
  int t = sig->params[0]->type;
  bool takes_signed = is(name, "TrailingZeroCount");
  // With PopCount, a uint32 is narrow and selects the I4 opcode, while an int32 is neither narrow
  // nor wide and the method returns -1. Native integers count as 64 bits wide.
  bool narrow = t == VEXA_TYPE_U4 || (takes_signed && t == VEXA_TYPE_I4);
  bool wide = t == VEXA_TYPE_U8 || t == VEXA_TYPE_U || (takes_signed && (t == VEXA_TYPE_I8 || t == VEXA_TYPE_I));
  if (!narrow && !wide) return -1;
  if (is(name, "LeadingZeroCount")) return narrow ? VINT_CLZ_I4 : VINT_CLZ_I8;
  // The flag is true exactly for TrailingZeroCount, so it serves as the name test here.
  if (takes_signed) return narrow ? VINT_CTZ_I4 : VINT_CTZ_I8;
  if (is(name, "PopCount")) return narrow ? VINT_POPCNT_I4 : VINT_POPCNT_I8;
  if (is(name, "Log2")) return narrow ? VINT_LOG2_I4 : VINT_LOG2_I8;
  return -1;
}

// Goes by name alone, so overloads share an opcode. Addresses are handled as 64-bit integers: a
// reinterpretation is an 8-byte move, and ordering uses the unsigned comparisons because an
// address has no sign. ByteOffset is absent because its operands must be swapped, which a single
// opcode fed with the arguments in call order cannot do.
int unsafe_opcode(const char* name) {
  if (is(name, "AddByteOffset")) return VINT_ADD_I8;
  if (is(name, "As") || is(name, "AsRef")) return VINT_MOV_8;
  if (is(name, "AreSame")) return VINT_CEQ_I8;
  if (is(name, "SubtractByteOffset")) return VINT_SUB_I8;
  if (is(name, "IsAddressLessThan")) return VINT_CLT_UN_I8;
  if (is(name, "IsAddressGreaterThan")) return VINT_CGT_UN_I8;
  if (is(name, "CopyBlock") || is(name, "CopyBlockUnaligned")) return VINT_CPBLK;
  if (is(name, "InitBlock") || is(name, "InitBlockUnaligned")) return VINT_INITBLK;
  return -1;
}

// Exchange of two 64-bit integers; compare-exchange whose value is a 32- or
// 64-bit integer.
int interlocked_opcode(const char* name, const VexaMethodSignature* sig) {
  // Tests for a by-value integer of the given width, signed or unsigned; floating-point numbers
  // and object references fail it.
  auto integer = [](const VexaType* t, int bits) {
    if (vexa_type_is_byref_internal(const_cast<VexaType*>(t))) return false;
    return bits == 32 ? (t->type == VEXA_TYPE_I4 || t->type == VEXA_TYPE_U4)
                      : (t->type == VEXA_TYPE_I8 || t->type == VEXA_TYPE_U8);
  };
  // Parameter 0 is the location, so the width is taken from parameter 1, the value to store. An
  // exchange of 32-bit values does not match and ends at -1.
  if (is(name, "Exchange") && sig->param_count == 2 && integer(sig->params[1], 64)) return VINT_VEXA_INTERLOCKED_XCHG_I8;
  if (is(name, "CompareExchange") && sig->param_count == 3) {
    if (integer(sig->params[1], 32)) return VINT_VEXA_INTERLOCKED_CMPXCHG_I4;
    if (integer(sig->params[1], 64)) return VINT_VEXA_INTERLOCKED_CMPXCHG_I8;
  }
  return -1;
}

// Equality of two values of an enum over an integer.
int enum_equals_opcode(VexaMethod* target);

// The walk starts at the class itself, so Array matches as well as the classes derived from it; a
// null class gives false.
bool is_subclass_of_array(VexaClass* klass) {
  for (VexaClass* k = klass; k; k = m_class_get_parent(k))
    if (k == vexa_defaults.array_class) return true;
  return false;
}

// The method's first generic argument, or null.
VexaType* generic_argument(VexaMethod* method) {
  // Reads the method's own instantiation, not that of its declaring class, so a method that is
  // generic only through its class yields null here.
  if (!(method->bits & VEXA_METHOD_IS_INFLATED)) return nullptr;
  VexaGenericContext* context = vexa_method_get_context(method);
  if (!context || !context->method_inst || context->method_inst->type_argc < 1) return nullptr;
  return context->method_inst->type_argv[0];
}

int enum_equals_opcode(VexaMethod* target) {
  VexaType* argument = generic_argument(target);
  if (!argument || vexa_type_is_byref_internal(argument)) return -1;
  VexaClass* klass = vexa_class_from_vexa_type_internal(argument);
  // An argument that is not an enum, such as a plain int32, is refused even though its underlying
  // type would pass the switch below.
  if (!klass || !m_class_is_enumtype(klass)) return -1;
  // Integers narrower than 32 bits occupy a 32-bit stack value, so an enum over a byte uses the
  // same comparison as one over an int32; 64-bit and native integers need the wide one.
  switch (vexa_type_get_underlying_type(argument)->type) {
    case VEXA_TYPE_I1:
    case VEXA_TYPE_U1:
    case VEXA_TYPE_I2:
    case VEXA_TYPE_U2:
    case VEXA_TYPE_I4:
    case VEXA_TYPE_U4:
    case VEXA_TYPE_CHAR:
    case VEXA_TYPE_BOOLEAN:
      return VINT_CEQ_I4;
    case VEXA_TYPE_I8:
    case VEXA_TYPE_U8:
    case VEXA_TYPE_I:
    case VEXA_TYPE_U:
      return VINT_CEQ_I8;
    default:
      return -1;
  }
}

// Marvin.Block on the addresses of two locals taken just before: the
// routine works on the locals themselves, which it redefines.
bool emit_marvin_block(TransformContext* td) {
  // Both in the current block: at a join the stack slots have other writers.
  if (td->sp - td->stack < 2 || !td->cbb->last_ins) return false;
  // The expected tail is two address loads, first argument then second. A trailing NOP or sequence
  // point is stepped over, and the destinations are compared with the two top stack variables to
  // prove that these loads produced the arguments.
  InterpIrInst* second = td->cbb->last_ins;
  if (second->opcode == VINT_NOP || second->opcode == VINT_IL_SEQ_POINT) second = vint::prev_real(second);
  InterpIrInst* first = second ? vint::prev_real(second) : nullptr;
  if (!first || first->opcode != VINT_LDLOCA_S || second->opcode != VINT_LDLOCA_S || first->dreg != td->sp[-2].var ||
      second->dreg != td->sp[-1].var)
    return false;
  // The source of an address load is the index of the local itself. It has to be saved here
  // because the loop below clears it.
  int locals[2] = {first->sregs[0], second->sregs[0]};
  // With the address loads gone, their share of each local's indirect count goes too; otherwise
  // the local would still count as having its address taken. The cleared registers keep the dead
  // instructions from naming variables.
  for (InterpIrInst* ins : {first, second}) {
    if (td->vars[ins->sregs[0]].indirects > 0) td->vars[ins->sregs[0]].indirects--;
    ins->opcode = VINT_NOP;
    ins->dreg = -1;
    ins->sregs[0] = -1;
  }
  td->sp -= 2;
  InterpIrInst* ins = interp_add_ins(td, VINT_INTRINS_MARVIN_BLOCK);
  ins->sregs[0] = locals[0];
  ins->sregs[1] = locals[1];
  // One instruction names one destination, but the routine writes two locals. A definition placed
  // after it for each local keeps a value known from before the call from being carried past it.
  for (int local : locals) interp_add_ins(td, VINT_DEF)->dreg = local;
  return true;
}

// Enum.HasFlag on a boxed value and a boxed constant of the same enum: the
// boxes become moves of the values and one opcode tests the flag.
bool emit_has_flag(TransformContext* td) {
  if (td->sp - td->stack < 2 || !td->cbb->last_ins) return false;
  // Walks back over the expected tail: box of the value, load of the constant, box of the flag. If
  // another instruction lies between them, the test below fails and the call stays.
  InterpIrInst* flag_box = td->cbb->last_ins;
  if (flag_box->opcode == VINT_NOP || flag_box->opcode == VINT_IL_SEQ_POINT) flag_box = vint::prev_real(flag_box);
  InterpIrInst* constant = flag_box ? vint::prev_real(flag_box) : nullptr;
  InterpIrInst* value_box = constant ? vint::prev_real(constant) : nullptr;
  // The constant's value and width are not used; the query only has to confirm that the flag comes
  // from a constant load.
  int64_t ignored = 0;
  bool is_i8 = false;
  // Both boxes must also name the same data item. Data items found by pointer share one index, so
  // equal indexes mean the same vtable and therefore the same enum type.
  if (!value_box || flag_box->opcode != VINT_BOX || value_box->opcode != VINT_BOX ||
      !vint::constant_value(constant, &ignored, &is_i8) || constant->dreg != flag_box->sregs[0] ||
      flag_box->dreg != td->sp[-1].var || value_box->dreg != td->sp[-2].var || flag_box->data[0] != value_box->data[0])
    return false;
  auto* vtable = static_cast<VexaVTable*>(td->data_items[flag_box->data[0]]);
  VexaClass* klass = vtable->klass;
  if (!m_class_is_enumtype(klass)) return false;
  uint32_t align = 0;
  // An enum over a byte or an int32 is at most 4 bytes and takes the 4-byte move; one over an
  // int64 takes the 8-byte move.
  int move = vexa_class_value_size(klass, &align) > 4 ? VINT_MOV_8 : VINT_MOV_4;
  // Changing just the opcode is enough, since a move reads and writes the same registers as the
  // box did. The two stack variables now hold raw values instead of object references, so they
  // must feed the flag test and not a real call.
  for (InterpIrInst* box : {value_box, flag_box}) box->opcode = static_cast<uint16_t>(move);
  int value = value_box->dreg, flag = flag_box->dreg;
  td->sp -= 2;
  push_simple_type(td, STACK_TYPE_I4);
  // The instruction carries the enum class as a data item, because its sources are now bare
  // numbers that no longer tell their type.
  InterpIrInst* ins = interp_add_ins(td, VINT_INTRINS_ENUM_HASFLAG);
  ins->sregs[0] = value;
  ins->sregs[1] = flag;
  ins->dreg = td->sp[-1].var;
  ins->data[0] = static_cast<uint16_t>(get_data_item_index(td, klass));
  return true;
}

// The push comes first because it creates the variable that the load then names as its
// destination. The 32-bit value is written across the instruction's 16-bit data words.
void push_i4_constant(TransformContext* td, int32_t value) {
  push_simple_type(td, STACK_TYPE_I4);
  InterpIrInst* ins = interp_add_ins(td, VINT_LDC_I4);
  ins->dreg = td->sp[-1].var;
  vint_write32(ins->data, value);
}

// Integers, characters and booleans (and enums over them) compare equal
// exactly when their bits do.
bool is_bitwise_equatable(VexaType* type) {
  // Floating-point types fall to the default and give false: +0.0 equals -0.0 with different bits,
  // and a NaN differs from itself with equal bits. Structs and references give false too.
  if (vexa_type_is_byref_internal(type)) return false;
  switch (vexa_type_get_underlying_type(type)->type) {
    case VEXA_TYPE_BOOLEAN:
    case VEXA_TYPE_CHAR:
    case VEXA_TYPE_I1:
    case VEXA_TYPE_U1:
    case VEXA_TYPE_I2:
    case VEXA_TYPE_U2:
    case VEXA_TYPE_I4:
    case VEXA_TYPE_U4:
    case VEXA_TYPE_I8:
    case VEXA_TYPE_U8:
    case VEXA_TYPE_I:
    case VEXA_TYPE_U:
      return true;
    default:
      return false;
  }
}

bool is_reference_or_contains_references(VexaType* type) {
  // The order matters: references are settled first, primitives next, and what remains is asked
  // through its class. A struct with a string field gives true, one with two int32 fields gives
  // false.
  if (!vexa_type_is_byref_internal(type) && vexa_type_is_reference(type)) return true;
  if (vexa_type_is_primitive(type)) return false;
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  return klass && (m_class_is_valuetype(klass) || vexa_type_is_byref_internal(type)) && m_class_has_references(klass);
}

// Calls whose replacement is emitted here: constants from the generic
// argument, rotations by a constant, address arithmetic.
bool emit_expanded(TransformContext* td, VexaMethod* target, const char* ns, const char* kname, const char* name,
                   VexaMethodSignature* sig) {
  bool runtime_helpers = is(ns, "System.Runtime.CompilerServices") && is(kname, "RuntimeHelpers");
  bool unsafe = is(ns, "System.Runtime.CompilerServices") && is(kname, "Unsafe");
  // Measured once so that the sequences below can make sure two operands exist before they read
  // under the stack pointer.
  int height = static_cast<int>(td->sp - td->stack);
  if (is(ns, "System") && is(kname, "Marvin") && is(name, "Block") && sig->param_count == 2) return emit_marvin_block(td);
  if (target->klass == vexa_defaults.enum_class && is(name, "HasFlag") && sig->hasthis && sig->param_count == 1)
    return emit_has_flag(td);
  if (runtime_helpers && is(name, "get_OffsetToStringData") && sig->param_count == 0) {
    // The distance from the start of a string object to its first character, taken from the
    // object's layout.
    push_i4_constant(td, static_cast<int32_t>(offsetof(VexaString, chars)));
    return true;
  }
  VexaType* argument = generic_argument(target);
  // These queries have no operands to pop; the answer depends on the type argument alone and
  // becomes a constant while the method is translated.
  if (argument && sig->param_count == 0) {
    if (runtime_helpers && is(name, "IsBitwiseEquatable")) {
      push_i4_constant(td, is_bitwise_equatable(argument));
      return true;
    }
    if (runtime_helpers && is(name, "IsReferenceOrContainsReferences")) {
      push_i4_constant(td, is_reference_or_contains_references(argument));
      return true;
    }
    if (unsafe && is(name, "SizeOf")) {
      int align = 0;
      push_i4_constant(td, vexa_type_size(argument, &align));
      return true;
    }
  }
  // The origin was pushed first, so the operands are swapped for the subtraction: origin 100 and
  // target 108 must give 108 - 100 = 8, not -8. Both variables are read before the pop, because
  // the push reuses their stack entry.
  if (unsafe && is(name, "ByteOffset") && sig->param_count == 2 && height >= 2) {
    // target - origin
    int origin = td->sp[-2].var, destination = td->sp[-1].var;
    td->sp -= 2;
    push_simple_type(td, STACK_TYPE_I8);
    InterpIrInst* ins = interp_add_ins(td, VINT_SUB_I8);
    ins->sregs[0] = destination;
    ins->sregs[1] = origin;
    ins->dreg = td->sp[-1].var;
    return true;
  }
  if (is(ns, "System.Numerics") && is(kname, "BitOperations") && (is(name, "RotateLeft") || is(name, "RotateRight")) &&
      sig->param_count == 2 && height >= 2) {
    // Only by a count loaded just before as a constant.
    int t = sig->params[0]->type;
    bool narrow = t == VEXA_TYPE_U4;
    if (vexa_type_is_byref_internal(sig->params[0]) || (!narrow && t != VEXA_TYPE_U8 && t != VEXA_TYPE_U)) return false;
    // The constant in the current block: at a join the slot has other writers.
    InterpIrInst* count = td->cbb->last_ins;
    // The range test relies on the constant-load opcodes being consecutive. The load must be the
    // very last instruction and must write the top stack entry; a count from elsewhere leaves the
    // call in place.
    if (!count || count->dreg != td->sp[-1].var || count->opcode < VINT_LDC_I4_M1 || count->opcode > VINT_LDC_I4)
      return false;
    // Three encodings: a full 32-bit operand, a sign-extended 16-bit operand, or a value implied
    // by the opcode. In the last case the distance from LDC_I4_0 is the value, so the opcode five
    // places after it means 5 and the one just before it means -1.
    int32_t value = count->opcode == VINT_LDC_I4     ? vint_read32(count->data)
                    : count->opcode == VINT_LDC_I4_S ? static_cast<int16_t>(count->data[0])
                                                     : count->opcode - VINT_LDC_I4_0;
    // The count moves into the rotation's data word, so its load has no reader left.
    count->opcode = VINT_NOP;
    count->dreg = -1;
    int source = td->sp[-2].var;
    td->sp -= 2;
    push_simple_type(td, narrow ? STACK_TYPE_I4 : STACK_TYPE_I8);
    bool left = is(name, "RotateLeft");
    InterpIrInst* ins = interp_add_ins(td, narrow ? (left ? VINT_ROL_I4_IMM : VINT_ROR_I4_IMM)
                                                  : (left ? VINT_ROL_I8_IMM : VINT_ROR_I8_IMM));
    ins->sregs[0] = source;
    ins->dreg = td->sp[-1].var;
    // Reduces the count to the operand's width: for 32 bits, 35 becomes 3 and -1 becomes 31.
    // Rotating left by 31 equals rotating right by 1, so negative counts come out right.
    ins->data[0] = static_cast<uint16_t>(value & (narrow ? 31 : 63));
    return true;
  }
  return false;
}

}  // namespace

extern "C" bool interp_handle_intrinsics(TransformContext* td, VexaMethod* target, VexaClass* constrained,
                                         VexaMethodSignature* csignature, bool readonly, int* out_opcode) {
  (void)readonly;
  *out_opcode = -1;
  VexaClass* klass = target->klass;
  const char* ns = klass->name_space;
  const char* kname = klass->name;
  const char* name = target->name;
  VexaMethodSignature* sig = vexa_method_signature(target);
  if (!sig || !csignature) return false;
  // Runs before the feature queries at the end of the chain, so those answer false just for what
  // the SIMD emitter has declined.
  if (interp_emit_simd_intrinsics(td, target, csignature, false)) return true;
  if (emit_expanded(td, target, ns, kname, name, sig)) return true;
  // From here one class test wins and the later ones are skipped; a name or signature that its
  // branch does not know leaves -1, and the ordinary call is made.
  int op = -1;
  if (klass == vexa_defaults.string_class) {
    if (is(name, "get_Length") && sig->hasthis && sig->param_count == 0) op = VINT_STRLEN;
    if (is(name, "get_Chars") && sig->hasthis && sig->param_count == 1) op = VINT_GETCHR;
  } else if (klass == vexa_defaults.object_class && !constrained) {
    // An object's type from its vtable (a constrained call has no object yet).
    if (is(name, "GetType") && sig->hasthis && sig->param_count == 0) op = VINT_INTRINS_GET_TYPE;
  } else if (is_subclass_of_array(klass) && sig->hasthis && sig->param_count == 0) {
    // Reached by class ancestry instead of identity, so the length of a concrete array type is
    // recognised as well as that of Array.
    if (is(name, "get_Length")) op = VINT_LDLEN;
    if (is(name, "GetElementSize")) op = VINT_ARRAY_ELEMENT_SIZE;
  } else if (is(ns, "System") && (is(kname, "Math") || is(kname, "MathF"))) {
    op = math_opcode(name, sig, is(kname, "MathF"));
  } else if (is(ns, "System.Numerics") && is(kname, "BitOperations")) {
    op = bit_operation(name, sig);
  } else if (is(ns, "System.Runtime.CompilerServices") && is(kname, "Unsafe")) {
    op = unsafe_opcode(name);
  } else if (is(ns, "System.Text.Unicode") && is(kname, "Utf16Utility")) {
    if (is(name, "ConvertAllAsciiCharsInUInt32ToUppercase")) op = VINT_INTRINS_ASCII_CHARS_TO_UPPERCASE;
    if (is(name, "UInt32OrdinalIgnoreCaseAscii")) op = VINT_INTRINS_ORDINAL_IGNORE_CASE_ASCII;
    if (is(name, "UInt64OrdinalIgnoreCaseAscii")) op = VINT_INTRINS_64ORDINAL_IGNORE_CASE_ASCII;
  } else if (is(ns, "System.Text") && is(kname, "ASCIIUtility")) {
    if (is(name, "WidenAsciiToUtf16") && sig->param_count == 3) op = VINT_INTRINS_WIDEN_ASCII_TO_UTF16;
  } else if (is(ns, "System.Threading") && is(kname, "Interlocked") && !is(name, "MemoryBarrier")) {
    // The barrier is excluded from this branch's condition; otherwise Interlocked would be caught
    // here, find no opcode and not reach the barrier branch further down.
    op = interlocked_opcode(name, sig);
  } else if (is(ns, "System.Runtime.CompilerServices") && is(kname, "JitHelpers") && is(name, "EnumEquals")) {
    op = enum_equals_opcode(target);
  } else if (is(ns, "System.Runtime.CompilerServices") && is(kname, "RuntimeHelpers") && sig->param_count == 1) {
    if (is(name, "GetHashCode") || is(name, "InternalGetHashCode")) op = VINT_INTRINS_GET_HASHCODE;
    if (is(name, "TryGetHashCode") || is(name, "InternalTryGetHashCode")) op = VINT_INTRINS_TRY_GET_HASHCODE;
  } else if (is(ns, "System") && is(kname, "RuntimeMethodHandle") && is(name, "GetFunctionPointer") &&
             sig->param_count == 1) {
    op = VINT_LDFTN_DYNAMIC;
  } else if (is(ns, "System.Diagnostics") && is(kname, "Debugger") && is(name, "Break") && sig->param_count == 0) {
    // A user breakpoint where the engine's break policy wants one; else the
    // call of its empty body.
    if (mini_should_insert_breakpoint(td->method)) op = VINT_BREAK;
  } else if (is(ns, "System.Runtime.InteropServices") && is(kname, "MemoryMarshal")) {
    if (is(name, "GetArrayDataReference") && sig->param_count == 1) op = VINT_INTRINS_MEMORYMARSHAL_GETARRAYDATAREF;
  } else if (is(ns, "System.Runtime.CompilerServices") && is(kname, "RuntimeFeature")) {
    if (is(name, "get_IsDynamicCodeCompiled")) op = VINT_LDC_I4_0;
  } else if ((is(ns, "System.Threading") && (is(kname, "Interlocked") || is(kname, "Thread"))) &&
             is(name, "MemoryBarrier") && sig->param_count == 0) {
    op = VINT_VEXA_MEMORY_BARRIER;
  } else if (starts_with(ns, "System.Runtime.Intrinsics.Arm") || starts_with(ns, "System.Runtime.Intrinsics.X86") ||
             starts_with(ns, "System.Runtime.Intrinsics.Wasm") || starts_with(ns, "System.Runtime.Intrinsics.PackedSimd")) {
    // Other members of these classes keep -1. The constant load has no sources, which suits a
    // static getter without arguments.
    if (is(name, "get_IsSupported")) op = VINT_LDC_I4_0;
  } else if (((is(ns, "System.Numerics") && is(kname, "Vector")) ||
              (starts_with(ns, "System.Runtime.Intrinsics") && starts_with(kname, "Vector"))) &&
             is(name, "get_IsHardwareAccelerated")) {
    op = VINT_LDC_I4_0;
  }
  *out_opcode = op;
  return false;
}
