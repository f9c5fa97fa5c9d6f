// Calls of the core library's Vector128, Vector128<T>, Vector<T> and
// Vector4 that become the interpreter's 128-bit vector opcodes: the arguments are popped
// into the opcode's sources and the result (a vector, a lane, or an int32 for
// the tests and the sign mask) is pushed; the constant properties become
// constants, the As* casts copies, loads and stores the value-type moves.
// Each operation runs one function of the vector tables, whose lanes are the
// software body's bit for bit; an element type, operand shape or operation
// without such a function stays a call.
#include "mini/interp/transform-simd.h"

#include <stdlib.h>
#include <string.h>

#include <iterator>

#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/base/vector-element.h"
#include "mini/interp/interp-internals.h"
#include "mini/interp/interp-opcodes.h"
#include "mini/interp/interp-simd.h"

namespace {

using vexa_vector::Elem;
using vexa_vector::element_of;

bool is(const char* a, const char* b) { return a && strcmp(a, b) == 0; }

bool in_intrinsics_namespace(VexaClass* k) {
  return k && k->image == vexa_defaults.corlib && is(k->name_space, "System.Runtime.Intrinsics");
}

bool in_numerics_namespace(VexaClass* k) {
  return k && k->image == vexa_defaults.corlib && is(k->name_space, "System.Numerics");
}

bool is_vector128_t(VexaClass* def) { return in_intrinsics_namespace(def) && is(def->name, "Vector128`1"); }
// System.Numerics.Vector<T> is 16 bytes here: the same lanes as Vector128<T>.
bool is_numerics_vector_t(VexaClass* def) { return in_numerics_namespace(def) && is(def->name, "Vector`1"); }

// The instantiation of Vector128<T> or Vector<T> that `k` is, else null.
VexaGenericClass* vector_generic_class(VexaClass* k) {
  VexaGenericClass* g = k ? vexa_class_try_get_generic_class(k) : nullptr;
  if (!g || !(is_vector128_t(g->container_class) || is_numerics_vector_t(g->container_class)) ||
      !g->context.class_inst || g->context.class_inst->type_argc != 1)
    return nullptr;
  return g;
}

// System.Numerics.Vector4: four float lanes in 16 bytes.
bool is_vector4(VexaClass* k) {
  return k && k->image == vexa_defaults.corlib && is(k->name_space, "System.Numerics") && is(k->name, "Vector4");
}

// The element type of a Vector128<T> or Vector<T> type (float for
// Vector4), or none for any other type.
Elem vector_element(VexaType* t) {
  if (!t || vexa_type_is_byref_internal(t)) return Elem::none;
  if (t->type == VEXA_TYPE_VALUETYPE) return is_vector4(vexa_class_from_vexa_type_internal(t)) ? Elem::r4 : Elem::none;
  if (t->type != VEXA_TYPE_GENERICINST) return Elem::none;
  VexaGenericClass* g = vector_generic_class(vexa_class_from_vexa_type_internal(t));
  return g ? element_of(g->context.class_inst->type_argv[0]) : Elem::none;
}

int size_index(Elem e) {
  switch (e) {
    case Elem::i1: case Elem::u1: return 0;
    case Elem::i2: case Elem::u2: return 1;
    case Elem::i4: case Elem::u4: case Elem::r4: return 2;
    default: return 3;
  }
}

bool is_float(Elem e) { return e == Elem::r4 || e == Elem::r8; }
bool is_unsigned(Elem e) { return e == Elem::u1 || e == Elem::u2 || e == Elem::u4 || e == Elem::u8; }
// 8-, 16- and 32-bit integers and float: the lanes of the arithmetic tables.
bool narrow_or_float(Elem e) { return e != Elem::i8 && e != Elem::u8 && e != Elem::r8; }

// Index by lane size (1, 2, 4, 8 bytes) from the first of four consecutive
// entries; -1 where the size has none.
int by_size(Elem e, int first, int sizes = 4) {
  int i = size_index(e);
  return i < sizes ? first + i : -1;
}

// Arithmetic on 8/16/32-bit integers and float (the first of four entries,
// the float one last).
int arithmetic(Elem e, int first) {
  if (!narrow_or_float(e)) return -1;
  return e == Elem::r4 ? first + 3 : first + size_index(e);
}

// The stack type of a scalar of lanes `e`: a broadcast reads the lane's
// bytes from the start of its argument's slot, a lane read writes them there.
int scalar_stack_type(Elem e) {
  switch (e) {
    case Elem::r4: return STACK_TYPE_R4;
    case Elem::r8: return STACK_TYPE_R8;
    case Elem::i8: case Elem::u8: return STACK_TYPE_I8;
    default: return STACK_TYPE_I4;
  }
}

// What the call becomes: the opcode (one, two or three vector sources),
// the table index, and the result.
struct Choice {
  int opcode = -1;
  int index = -1;
  bool scalar_result = false;  // an int32 (or the stack type below) rather than a vector
  int scalar_type = STACK_TYPE_I4;
};

Choice p_p(int index) { return {index < 0 ? -1 : int{VINT_SIMD_INTRINS_P_P}, index, false}; }
Choice p_pp(int index) { return {index < 0 ? -1 : int{VINT_SIMD_INTRINS_P_PP}, index, false}; }

int shift_index(Elem e, const char* kind /* "left", "right", "uright" */) {
  if (is_float(e)) return -1;
  if (is(kind, "left")) return by_size(e, INTERP_SIMD_I1_OP_LEFT_SHIFT);
  if (is(kind, "uright") || is_unsigned(e)) return by_size(e, INTERP_SIMD_I1_OP_URIGHT_SHIFT);
  return size_index(e) == 3 ? int{INTERP_SIMD_I8_RIGHT_SHIFT} : by_size(e, INTERP_SIMD_I1_OP_RIGHT_SHIFT, 3);
}

// The entry of a block of the lane-kind operations.
int lanes(int first, Elem e) { return first + static_cast<int>(e); }

// Add, subtract, multiply, divide by their operator or method name: the
// fixed entries where there is one, else the lane-kind block (no integer
// division, whose body raises on a zero lane).
int named_arithmetic(const char* name, Elem e) {
  int fixed = -1, block = -1;
  if (is(name, "op_Addition") || is(name, "Add")) {
    fixed = arithmetic(e, INTERP_SIMD_I1_OP_ADDITION);
    block = INTERP_SIMD_LANES_ADD;
  } else if (is(name, "op_Subtraction") || is(name, "Subtract")) {
    fixed = arithmetic(e, INTERP_SIMD_I1_OP_SUBTRACTION);
    block = INTERP_SIMD_LANES_SUBTRACT;
  } else if (is(name, "op_Multiply") || is(name, "Multiply")) {
    fixed = arithmetic(e, INTERP_SIMD_I1_OP_MULTIPLY);
    block = INTERP_SIMD_LANES_MULTIPLY;
  } else if (is(name, "op_Division") || is(name, "Divide")) {
    return e == Elem::r4 ? int{INTERP_SIMD_R4_OP_DIVISION} : e == Elem::r8 ? int{INTERP_SIMD_R8_DIVIDE} : -1;
  } else {
    return -1;
  }
  return fixed >= 0 ? fixed : lanes(block, e);
}

int negation(Elem e) {
  int fixed = narrow_or_float(e) && e != Elem::r4 ? by_size(e, INTERP_SIMD_I1_OP_NEGATION, 3) : -1;
  return fixed >= 0 ? fixed : lanes(INTERP_SIMD_LANES_NEGATE, e);
}

// Whole-vector equality: integer lanes by their bits, float lanes by value.
int equals_all(Elem e) {
  if (e == Elem::r4) return INTERP_SIMD_R4_EQUALS_ALL;
  if (e == Elem::r8) return INTERP_SIMD_R8_EQUALS_ALL;
  return INTERP_SIMD_OP_BITWISE_EQUALITY;
}

// Vector128<T>'s operators on two vectors, one vector, or a vector and a
// shift count.
Choice vector_t_operation(const char* name, Elem e, int vectors, bool count) {
  if (vectors == 2) {
    int arithmetic_op = named_arithmetic(name, e);
    if (arithmetic_op >= 0) return p_pp(arithmetic_op);
    if (is(name, "op_BitwiseAnd")) return p_pp(INTERP_SIMD_OP_BITWISE_AND);
    if (is(name, "op_BitwiseOr")) return p_pp(INTERP_SIMD_OP_BITWISE_OR);
    if (is(name, "op_ExclusiveOr")) return p_pp(INTERP_SIMD_OP_EXCLUSIVE_OR);
    // Floats compare by value (NaN, signed zeros), not by their bits.
    if (is(name, "op_Equality")) return {VINT_SIMD_INTRINS_P_PP, equals_all(e), true};
    if (is(name, "op_Inequality") && !is_float(e))
      return {VINT_SIMD_INTRINS_P_PP, INTERP_SIMD_OP_BITWISE_INEQUALITY, true};
    return {};
  }
  if (vectors == 1 && count) {
    if (is(name, "op_LeftShift")) return p_pp(shift_index(e, "left"));
    if (is(name, "op_RightShift")) return p_pp(shift_index(e, "right"));
    if (is(name, "op_UnsignedRightShift")) return p_pp(shift_index(e, "uright"));
    return {};
  }
  if (vectors == 1) {
    if (is(name, "op_OnesComplement")) return p_p(INTERP_SIMD_OP_ONES_COMPLEMENT);
    if (is(name, "op_UnaryNegation")) return p_p(negation(e));
    if (is(name, "op_UnaryPlus")) return p_p(INTERP_SIMD_COPY);
  }
  return {};
}

// The fixed entries of the relations, -1 where the lane kind has none.
int fixed_compare(const char* name, Elem e) {
  if (is(name, "Equals")) {
    if (e == Elem::r4) return INTERP_SIMD_R4_EQUALS;
    if (e == Elem::r8) return -1;
    return size_index(e) == 3 ? int{INTERP_SIMD_I8_EQUALS} : by_size(e, INTERP_SIMD_I1_EQUALS, 3);
  }
  if (is(name, "GreaterThan")) return e == Elem::u1 ? int{INTERP_SIMD_U1_GREATER_THAN} : -1;
  if (is(name, "LessThan")) {
    switch (e) {
      case Elem::i1: return INTERP_SIMD_I1_LESS_THAN;
      case Elem::u1: return INTERP_SIMD_U1_LESS_THAN;
      case Elem::i2: return INTERP_SIMD_I2_LESS_THAN;
      default: return -1;
    }
  }
  if (is(name, "LessThanOrEqual")) return e == Elem::u2 ? int{INTERP_SIMD_U2_LESS_THAN_EQUAL} : -1;
  return -1;
}

// Vector128's operations on two vectors of the same lanes giving a vector.
int binary_index(const char* name, Elem e) {
  int arithmetic_op = named_arithmetic(name, e);
  if (arithmetic_op >= 0) return arithmetic_op;
  if (is(name, "AndNot")) return INTERP_SIMD_AND_NOT;
  if (is(name, "BitwiseAnd")) return INTERP_SIMD_OP_BITWISE_AND;
  if (is(name, "BitwiseOr")) return INTERP_SIMD_OP_BITWISE_OR;
  if (is(name, "Xor")) return INTERP_SIMD_OP_EXCLUSIVE_OR;
  if (is(name, "Min")) return lanes(INTERP_SIMD_LANES_MIN, e);
  if (is(name, "Max")) return lanes(INTERP_SIMD_LANES_MAX, e);
  int fixed = fixed_compare(name, e);
  if (fixed >= 0) return fixed;
  static const struct {
    const char* name;
    int block;
  } kRelations[] = {{"Equals", INTERP_SIMD_LANES_EQUALS},
                    {"GreaterThan", INTERP_SIMD_LANES_GREATER_THAN},
                    {"GreaterThanOrEqual", INTERP_SIMD_LANES_GREATER_THAN_OR_EQUAL},
                    {"LessThan", INTERP_SIMD_LANES_LESS_THAN},
                    {"LessThanOrEqual", INTERP_SIMD_LANES_LESS_THAN_OR_EQUAL}};
  for (const auto& r : kRelations)
    if (is(name, r.name)) return lanes(r.block, e);
  return -1;
}

// Vector128's static operations.
Choice vector128_operation(const char* name, Elem e, int vectors, bool count, bool scalar) {
  if (vectors == 3 && is(name, "ConditionalSelect"))
    return {VINT_SIMD_INTRINS_P_PPP, INTERP_SIMD_CONDITIONAL_SELECT, false};
  if (vectors == 2 && is(name, "EqualsAll")) return {VINT_SIMD_INTRINS_P_PP, equals_all(e), true};
  if (vectors == 2) return p_pp(binary_index(name, e));
  if (vectors == 1 && count) {
    if (is(name, "ShiftLeft")) return p_pp(shift_index(e, "left"));
    if (is(name, "ShiftRightArithmetic")) return p_pp(shift_index(e, "right"));
    if (is(name, "ShiftRightLogical")) return p_pp(shift_index(e, "uright"));
    return {};
  }
  if (vectors == 1 && (is(name, "Negate") || is(name, "OnesComplement") || is(name, "Sqrt"))) {
    if (is(name, "Negate")) return p_p(negation(e));
    if (is(name, "OnesComplement")) return p_p(INTERP_SIMD_OP_ONES_COMPLEMENT);
    return p_p(e == Elem::r4 ? int{INTERP_SIMD_R4_SQRT} : e == Elem::r8 ? int{INTERP_SIMD_R8_SQRT} : -1);
  }
  if (vectors == 1 && is(name, "ToScalar"))
    return {VINT_SIMD_INTRINS_P_P, lanes(INTERP_SIMD_LANES_TO_SCALAR, e), true, scalar_stack_type(e)};
  if (vectors == 1 && is(name, "ExtractMostSignificantBits"))
    return {VINT_SIMD_INTRINS_P_P, by_size(e, INTERP_SIMD_I1_EXTRACT_MSB), true};
  if (scalar && is(name, "Create")) return p_p(by_size(e, INTERP_SIMD_I1_CREATE));
  if (scalar && (is(name, "CreateScalar") || is(name, "CreateScalarUnsafe")))
    return p_p(by_size(e, INTERP_SIMD_I1_CREATE_SCALAR));
  return {};
}

// Byte lanes from the low bytes of two ushort vectors, and ushort lanes from
// half of a byte vector: the only lane-changing operations with a table
// function.
Choice resize_operation(const char* name, VexaMethodSignature* sig) {
  Elem to = vector_element(sig->ret);
  if (sig->param_count == 2 && is(name, "Narrow") && to == Elem::u1 && vector_element(sig->params[0]) == Elem::u2 &&
      vector_element(sig->params[1]) == Elem::u2)
    return p_pp(INTERP_SIMD_U1_NARROW);
  if (sig->param_count == 1 && to == Elem::u2 && vector_element(sig->params[0]) == Elem::u1) {
    if (is(name, "WidenLower")) return p_p(INTERP_SIMD_U2_WIDEN_LOWER);
    if (is(name, "WidenUpper")) return p_p(INTERP_SIMD_U2_WIDEN_UPPER);
  }
  return {};
}

// Pops the operation's `n` sources into the instruction and pushes its
// result: a vector of `result_class`, or the scalar the choice names.
void emit_common_simd_epilogue(TransformContext* td, const Choice& choice, int n, VexaClass* result_class) {
  int sources[3] = {-1, -1, -1};
  for (int i = 0; i < n; i++) sources[i] = td->sp[i - n].var;
  td->sp -= n;
  if (choice.scalar_result)
    push_simple_type(td, choice.scalar_type);
  else
    push_type(td, STACK_TYPE_VT, result_class);
  InterpIrInst* ins = interp_add_ins(td, choice.opcode);
  for (int i = 0; i < n; i++) ins->sregs[i] = sources[i];
  ins->dreg = td->sp[-1].var;
  ins->data[0] = static_cast<uint16_t>(choice.index);
}

int lane_size(Elem e) { return 1 << size_index(e); }

void emit_constant(TransformContext* td, VexaClass* klass, const uint8_t (&bytes)[16]) {
  push_type(td, STACK_TYPE_VT, klass);
  InterpIrInst* ins = interp_add_ins(td, VINT_SIMD_V128_LDC);
  ins->dreg = td->sp[-1].var;
  memcpy(ins->data, bytes, 16);
}

// Zero, AllBitsSet and One of Vector128<T> as constants (One not for
// double lanes, whose body stays a call); Count as an int32.
bool emit_vector_t_property(TransformContext* td, const char* name, Elem e, VexaMethodSignature* sig) {
  if (is(name, "get_Count") && sig->ret->type == VEXA_TYPE_I4) {
    push_simple_type(td, STACK_TYPE_I4);
    InterpIrInst* ins = interp_add_ins(td, VINT_LDC_I4);
    ins->dreg = td->sp[-1].var;
    vint_write32(ins->data, 16 / lane_size(e));
    return true;
  }
  if (vector_element(sig->ret) != e) return false;
  VexaClass* klass = vexa_class_from_vexa_type_internal(sig->ret);
  uint8_t bytes[16] = {};
  if (is(name, "get_AllBitsSet")) {
    memset(bytes, 0xFF, sizeof bytes);
  } else if (is(name, "get_One") && e != Elem::r8) {
    // Little-endian lanes: an integer 1 is its low byte; 1.0f is 0x3F800000.
    for (int at = 0; at < 16; at += lane_size(e)) {
      if (e == Elem::r4) {
        float one = 1.0f;
        memcpy(bytes + at, &one, sizeof one);
      } else {
        bytes[at] = 1;
      }
    }
  } else if (!is(name, "get_Zero")) {
    return false;
  }
  emit_constant(td, klass, bytes);
  return true;
}

bool is_address(VexaType* t) { return t && (t->type == VEXA_TYPE_PTR || vexa_type_is_byref_internal(t)); }
bool address_on_stack(int type) { return type == STACK_TYPE_MP || type == STACK_TYPE_I8; }

// Stores a 16-byte vector to an address the program gave, which may be null.
void emit_vector_store(TransformContext* td, int address, int value) {
  InterpIrInst* check = interp_add_ins(td, VINT_CKNULL);
  check->dreg = check->sregs[0] = address;
  InterpIrInst* store = interp_add_ins(td, VINT_STOBJ_VT_NOREF);
  store->sregs[0] = address;
  store->sregs[1] = value;
  store->data[0] = 16;
}

// As, AsByte ... AsUInt64: the same 16 bytes seen with other lanes.
bool emit_reinterpret(TransformContext* td, const char* name, VexaMethodSignature* sig) {
  if (strncmp(name, "As", 2) != 0 || sig->param_count != 1 || vector_element(sig->params[0]) == Elem::none ||
      vector_element(sig->ret) == Elem::none || td->sp[-1].type != STACK_TYPE_VT)
    return false;
  emit_common_simd_epilogue(td, p_p(INTERP_SIMD_COPY), 1, vexa_class_from_vexa_type_internal(sig->ret));
  return true;
}

// Load and LoadUnsafe of 16 bytes from a pointer or reference (unaligned
// allowed; a null one raises), Store and StoreUnsafe to one.
bool emit_load_store(TransformContext* td, const char* name, VexaMethodSignature* sig) {
  bool load = (is(name, "Load") || is(name, "LoadUnsafe")) && sig->param_count == 1 && is_address(sig->params[0]) &&
              vector_element(sig->ret) != Elem::none;
  bool store = (is(name, "Store") || is(name, "StoreUnsafe")) && sig->param_count == 2 &&
               vector_element(sig->params[0]) != Elem::none && is_address(sig->params[1]) &&
               sig->ret->type == VEXA_TYPE_VOID;
  if (load) {
    if (!address_on_stack(td->sp[-1].type)) return false;
    int address = td->sp[-1].var;
    td->sp--;
    push_type(td, STACK_TYPE_VT, vexa_class_from_vexa_type_internal(sig->ret));
    InterpIrInst* ins = interp_add_ins(td, VINT_LDOBJ_VT);
    ins->sregs[0] = address;
    ins->dreg = td->sp[-1].var;
    ins->data[0] = 16;
    return true;
  }
  if (!store || td->sp[-2].type != STACK_TYPE_VT || !address_on_stack(td->sp[-1].type)) return false;
  int value = td->sp[-2].var, address = td->sp[-1].var;
  td->sp -= 2;
  emit_vector_store(td, address, value);
  return true;
}

// The value of a 32-bit constant loaded just before into the top stack
// slot, in the current block (at a join the slot has other writers).
bool top_constant(TransformContext* td, int32_t* value) {
  InterpIrInst* ins = td->cbb->last_ins;
  if (!ins || ins->dreg != td->sp[-1].var || ins->opcode < VINT_LDC_I4_M1 || ins->opcode > VINT_LDC_I4) return false;
  *value = ins->opcode == VINT_LDC_I4     ? vint_read32(ins->data)
           : ins->opcode == VINT_LDC_I4_S ? static_cast<int16_t>(ins->data[0])
                                          : ins->opcode - VINT_LDC_I4_0;
  return true;
}

// GetElement with a constant index inside the vector: the lane is read
// where it lies. Any other index stays a call, whose body raises.
bool emit_get_element(TransformContext* td, const char* name, Elem e, VexaMethodSignature* sig) {
  int32_t index = 0;
  if (!is(name, "GetElement") || sig->param_count != 2 || vector_element(sig->params[0]) != e ||
      sig->params[1]->type != VEXA_TYPE_I4 || element_of(sig->ret) != e || td->sp[-2].type != STACK_TYPE_VT ||
      td->sp[-1].type != STACK_TYPE_I4 || !top_constant(td, &index) || index < 0 || index >= 16 / lane_size(e))
    return false;
  Choice lane = {VINT_SIMD_INTRINS_P_PP, lanes(INTERP_SIMD_LANES_ELEMENT, e), true, scalar_stack_type(e)};
  emit_common_simd_epilogue(td, lane, 2, nullptr);
  return true;
}

// Whether the top `sig->param_count` stack entries are one value of lanes
// `e` per lane of a 16-byte vector, as the signature declares them.
bool one_argument_per_lane(TransformContext* td, Elem e, VexaMethodSignature* sig) {
  int n = sig->param_count;
  if (n < 2 || n != 16 / lane_size(e) || td->sp - td->stack < n) return false;
  for (int i = 0; i < n; i++)
    if (element_of(sig->params[i]) != e || td->sp[i - n].type != scalar_stack_type(e)) return false;
  return true;
}

// A vector of `klass` from one argument per lane: the arguments stay in
// their consecutive stack slots and the lanes are read from their low
// bytes. The new vector is pushed.
void emit_vector_create(TransformContext* td, Elem e, int n, VexaClass* klass) {
  int first = td->sp[-n].var;
  td->sp -= n;
  push_type(td, STACK_TYPE_VT, klass);
  InterpIrInst* ins = interp_add_ins(td, VINT_SIMD_V128_I1_CREATE + size_index(e));
  ins->sregs[0] = first;
  ins->dreg = td->sp[-1].var;
}

// Vector128.Create with one argument per lane.
bool emit_create_lanes(TransformContext* td, const char* name, Elem e, VexaMethodSignature* sig) {
  if (!is(name, "Create") || vector_element(sig->ret) != e || !one_argument_per_lane(td, e, sig)) return false;
  emit_vector_create(td, e, sig->param_count, vexa_class_from_vexa_type_internal(sig->ret));
  return true;
}

// A constructor taking one value per lane (Vector4's four floats). Run by
// newobj, the new vector is the value pushed; called on an address, the
// vector is stored there (a null one raises, as the body's field stores do).
bool emit_vector_ctor(TransformContext* td, Elem e, VexaClass* klass, VexaMethodSignature* sig, bool newobj) {
  if (!sig->hasthis || !one_argument_per_lane(td, e, sig)) return false;
  int n = sig->param_count;
  if (!newobj && (td->sp - td->stack < n + 1 || !address_on_stack(td->sp[-n - 1].type))) return false;
  emit_vector_create(td, e, n, klass);
  if (newobj) return true;
  int value = td->sp[-1].var, address = td->sp[-2].var;
  td->sp -= 2;
  emit_vector_store(td, address, value);
  return true;
}

// The members of Vector128<T>, and of Vector<T> and Vector4, that run as
// the common vector operations, sorted by strcmp for a binary search.
constexpr const char* sri_vector128_t_methods[] = {
    "EqualsFloatingPoint", "get_AllBitsSet",    "get_Count",        "get_One",           "get_Zero",
    "op_Addition",         "op_BitwiseAnd",     "op_BitwiseOr",     "op_Division",       "op_Equality",
    "op_ExclusiveOr",      "op_Inequality",     "op_LeftShift",     "op_Multiply",       "op_OnesComplement",
    "op_RightShift",       "op_Subtraction",    "op_UnaryNegation", "op_UnsignedRightShift"};
constexpr const char* sn_vector_t_methods[] = {
    ".ctor",         "get_AllBitsSet", "get_Count",     "get_One",          "get_Zero",
    "op_Addition",   "op_BitwiseAnd",  "op_BitwiseOr",  "op_Division",      "op_Equality",
    "op_ExclusiveOr", "op_Inequality", "op_LeftShift",  "op_Multiply",      "op_OnesComplement",
    "op_RightShift", "op_Subtraction", "op_UnaryNegation", "op_UnsignedRightShift"};

int simd_intrinsic_compare_by_name(const void* key, const void* entry) {
  return strcmp(static_cast<const char*>(key), *static_cast<const char* const*>(entry));
}

template <size_t N>
bool in_table(const char* name, const char* const (&table)[N]) {
  return bsearch(name, table, N, sizeof table[0], simd_intrinsic_compare_by_name) != nullptr;
}

constexpr bool sorted_by_name(const char* const* table, size_t n) {
  for (size_t i = 1; i < n; i++) {
    const char *a = table[i - 1], *b = table[i];
    while (*a && *a == *b) a++, b++;
    if (static_cast<unsigned char>(*a) >= static_cast<unsigned char>(*b)) return false;
  }
  return true;
}
static_assert(sorted_by_name(sri_vector128_t_methods, std::size(sri_vector128_t_methods)));
static_assert(sorted_by_name(sn_vector_t_methods, std::size(sn_vector_t_methods)));

// What a vector class's members work on: the element type (float for
// Vector4), none when the class is no 16-byte vector of primitive lanes.
Elem get_common_simd_info(VexaClass* klass) {
  if (is_vector4(klass)) return Elem::r4;
  VexaGenericClass* g = vector_generic_class(klass);
  return g ? element_of(g->context.class_inst->type_argv[0]) : Elem::none;
}

// The members of Vector128<T>, Vector<T> and Vector4 that the table of
// each class names: constants, constructors from one value per lane, and
// the operators on the vector's own lanes.
bool emit_common_simd_operations(TransformContext* td, VexaMethod* target, VexaMethodSignature* sig, Elem e,
                                 bool newobj) {
  VexaClass* klass = target->klass;
  const char* name = target->name;
  bool vector128_t = !is_vector4(klass) && is_vector128_t(vector_generic_class(klass)->container_class);
  // +v is v itself (not among the table's operators).
  if (vector128_t && is(name, "op_UnaryPlus") && !sig->hasthis && sig->param_count == 1 &&
      td->sp - td->stack >= 1 && td->sp[-1].type == STACK_TYPE_VT && vector_element(sig->ret) == e) {
    emit_common_simd_epilogue(td, p_p(INTERP_SIMD_COPY), 1, vexa_class_from_vexa_type_internal(sig->ret));
    return true;
  }
  if (!(vector128_t ? in_table(name, sri_vector128_t_methods) : in_table(name, sn_vector_t_methods))) return false;
  // Vector4 negates in single precision (no NaN is quieted), unlike the
  // lane tables' float negation: that operator stays a call.
  if (is_vector4(klass) && is(name, "op_UnaryNegation")) return false;
  if (is(name, ".ctor")) return emit_vector_ctor(td, e, klass, sig, newobj);
  int n = sig->param_count;
  if (sig->hasthis || n > 3 || td->sp - td->stack < n) return false;
  if (n == 0) return emit_vector_t_property(td, name, e, sig);
  // The operands: vectors of the class's lanes, or one vector and a shift
  // count.
  int vectors = 0;
  while (vectors < n && vector_element(sig->params[vectors]) == e) vectors++;
  bool count = n == 2 && vectors == 1 && sig->params[1]->type == VEXA_TYPE_I4;
  if (n != vectors && !count) return false;
  for (int i = 0; i < vectors; i++)
    if (td->sp[i - n].type != STACK_TYPE_VT) return false;
  if (count && td->sp[-1].type != STACK_TYPE_I4) return false;
  bool vector_result = vector_element(sig->ret) == e;
  Choice choice = vector_t_operation(name, e, vectors, count);
  if (choice.opcode < 0 || choice.index < 0) return false;
  // The result the signature declares: a vector of the same lanes, or an
  // int32-sized scalar (bool) for the equality tests.
  if (choice.scalar_result ? vector_result || sig->ret->type == VEXA_TYPE_VOID : !vector_result) return false;
  emit_common_simd_epilogue(td, choice, n, vector_result ? vexa_class_from_vexa_type_internal(sig->ret) : nullptr);
  return true;
}

// Vector128's static operations.
bool emit_sri_vector128(TransformContext* td, VexaMethod* target, VexaMethodSignature* csignature) {
  const char* name = target->name;
  if (csignature->hasthis) return false;
  if (is(name, "get_IsHardwareAccelerated") && csignature->param_count == 0) {
    push_simple_type(td, STACK_TYPE_I4);
    interp_add_ins(td, VINT_LDC_I4_1)->dreg = td->sp[-1].var;
    return true;
  }
  // The lanes: the vector returned, else the one taken first.
  Elem e = vector_element(csignature->ret);
  if (e == Elem::none && csignature->param_count >= 1) e = vector_element(csignature->params[0]);
  if (e == Elem::none) return false;
  int n = csignature->param_count;
  if (emit_create_lanes(td, name, e, csignature)) return true;
  if (n > 3 || td->sp - td->stack < n) return false;
  if (emit_reinterpret(td, name, csignature) || emit_load_store(td, name, csignature) ||
      emit_get_element(td, name, e, csignature))
    return true;
  Choice resize = resize_operation(name, csignature);
  if (resize.opcode >= 0) {
    for (int i = 0; i < n; i++)
      if (td->sp[i - n].type != STACK_TYPE_VT) return false;
    emit_common_simd_epilogue(td, resize, n, vexa_class_from_vexa_type_internal(csignature->ret));
    return true;
  }
  // The operands: vectors of the same lanes first, then a shift count or
  // one scalar of the element type.
  int vectors = 0;
  while (vectors < n && vector_element(csignature->params[vectors]) == e) vectors++;
  bool count = n == vectors + 1 && vectors == 1 && csignature->params[vectors]->type == VEXA_TYPE_I4;
  bool scalar = n == 1 && vectors == 0 && element_of(csignature->params[0]) == e;
  if (n != vectors && !count && !scalar) return false;
  for (int i = 0; i < vectors; i++)
    if (td->sp[i - n].type != STACK_TYPE_VT) return false;
  if (count && td->sp[-1].type != STACK_TYPE_I4) return false;
  if (scalar && td->sp[-1].type != scalar_stack_type(e)) return false;
  bool vector_result = vector_element(csignature->ret) == e;
  VexaClass* result_class = vector_result ? vexa_class_from_vexa_type_internal(csignature->ret) : nullptr;
  Choice choice = vector128_operation(name, e, vectors, count, scalar);
  if (choice.opcode < 0 || choice.index < 0) return false;
  // The result the signature declares: a vector of the same lanes, or an
  // int32-sized scalar (bool, uint32) for the tests and the sign mask.
  if (choice.scalar_result ? vector_result || csignature->ret->type == VEXA_TYPE_VOID : !vector_result) return false;
  emit_common_simd_epilogue(td, choice, n, result_class);
  return true;
}

// The interpreter's own SIMD switch, beside the optimisation bit: this
// build always has the vector tables.
constexpr bool interp_simd_enabled = true;

}  // namespace

extern "C" bool interp_emit_simd_intrinsics(TransformContext* td, VexaMethod* target, VexaMethodSignature* csignature,
                                            bool newobj) {
  VexaClass* klass = target->klass;
  if (!(vexa_interp_opt & INTERP_OPT_SIMD) || !interp_simd_enabled || !csignature) return false;
  if (in_intrinsics_namespace(klass) && is(klass->name, "Vector128") && !vexa_class_try_get_generic_class(klass))
    return !newobj && emit_sri_vector128(td, target, csignature);
  Elem e = get_common_simd_info(klass);
  return e != Elem::none && emit_common_simd_operations(td, target, csignature, e, newobj);
}
