// The translation state of one `vexa_method_to_ir` call and the operations the
// opcode handlers share. Handlers reach the evaluation stack only through
// `push` and `pop_as` (eval-stack.cpp), which check depth against the
// header's max_stack and stack types against the handler's mask; a handler
// that finds the IL invalid calls `invalid_il` and answers false, and the
// decode loop leaves through the invalid-IL exit.
#pragma once

#include <stdint.h>

#include "metadata/image/method-header.h"
#include "metadata/image/opcodes.h"
#include "mini/front/method-to-ir.h"
#include "mini/ir/ir-services.h"

typedef struct VexaClassField VexaClassField;

namespace vexa_front {

// Masks of stack types a handler accepts (bit i = VexaStackType i).
enum : uint32_t {
  kI4 = 1u << STACK_I4,
  kI8 = 1u << STACK_I8,
  kPtr = 1u << STACK_PTR,
  kR8 = 1u << STACK_R8,
  kMp = 1u << STACK_MP,
  kObj = 1u << STACK_OBJ,
  kVtype = 1u << STACK_VTYPE,
  kR4 = 1u << STACK_R4,
  kAny = kI4 | kI8 | kPtr | kR8 | kMp | kObj | kVtype | kR4,
  kIntegral = kI4 | kPtr,
  kNumeric = kI4 | kI8 | kPtr | kR8 | kR4,
  kFloat = kR4 | kR8,
};

// Prefix bits of `prefix_flags` (the instruction flags the consumers read)
// and the prefixes themselves, as one bit each in `prefixes`.
enum : uint32_t {
  kPrefixUnaligned = 1,
  kPrefixVolatile = 2,
  kPrefixTail = 4,
  kPrefixNo = 8,
  kPrefixConstrained = 16,
  kPrefixReadonly = 32,
};

// The inlining budget of one compile, shared by the root translation and
// every inlinee: the IL bytes that may still be inlined. Past it, calls stay
// calls (AggressiveInlining ones included), so nested inlining cannot grow a
// compile without bound.
struct InlineBudget {
  int64_t il_bytes_left;
};

struct State {
  VexaCompile* cfg;
  VexaMethod* method;
  VexaMethodHeader* header;
  VexaMethodSignature* sig;
  const unsigned char* code;
  const unsigned char* end;
  const unsigned char* ip;
  const unsigned char* next_ip;
  int cil_op;
  int32_t n;       // the 32-bit operand, the variable number or the implicit constant
  int64_t i8;      // ldc.i8 and ldc.r8
  const unsigned char* target;  // branch target
  bool root;
  // The address of a struct variable loaded for the `ldfld` that follows
  // (ops-locals.cpp): that `ldfld` checks the field's class as it would the value's.
  VexaInst* struct_address;

  // The evaluation stack.
  VexaInst** stack_start;
  VexaInst** sp;
  int max_stack;

  int block_end_state;
  VexaBasicBlock* tblock;
  VexaBasicBlock* init_block;
  // The block that ends with the thread-attach icall of a native-to-managed
  // wrapper: the locals are initialised after it, once the thread runs
  // managed code (ops-private.cpp).
  VexaBasicBlock* attach_block;
  VexaInst* attach_slot;  // the local the thread-attach call writes its cookie to
  VexaBasicBlock* end_bblock;
  VexaInst* return_var;
  VexaInst** arg_array;
  VexaType** param_types;
  int num_args;
  uint32_t prefixes;  // pending prefixes (kPrefix*)
  uint32_t prefix_flags;
  VexaClass* constrained_class;
  int32_t inline_cost;
  int32_t call_count;  // calls so far, for their inline cost
  void* class_inits;    // classes whose initialisation check was emitted (ops-fields.cpp)
  bool init_locals;
  bool seq_points;
  // A call has placed its sequence point since the last `nop`: the next
  // call's point marks the previous one as coming before a nested call.
  bool call_seq_point_emitted;

  // One bit per IL byte that starts an instruction (the stream pre-pass).
  uint8_t* starts;
  // Per block number: the block's code has been translated.
  uint8_t* visited;
  int32_t visited_len;
  // Per block number: the block ends with `leave` (its edge may leave a region).
  uint8_t* leaves;
  int32_t leaves_len;
  // Per block number: an edge with an empty stack reaches the block.
  uint8_t* empty_entries;
  int32_t empty_entries_len;
  // Failure: the decode loop leaves when set.
  bool invalid;
  bool failed;
  // Set by the wrappers' private opcodes for the next call: save the
  // platform's last error after it.
  bool save_last_error;
  // Set by the wrappers' private opcodes for the next overflow-checking
  // add, subtract or multiply: the exception it raises (null: OverflowException).
  const char* ovf_exception_name;
  // The frame buffer of the general array constructors' arguments (made on first use).
  VexaInst* array_ctor_buffer;
  // The compile's inlining budget (the root translation owns it).
  InlineBudget* budget;
  // An inlinee's `ret` stored its return variable.
  bool ret_var_written;
  // An inlinee's argument values (the caller's) and whether its call was a
  // `callvirt` of an instance method.
  VexaInst** inline_args;
  bool is_virtual_call;
  // The method the next `callvirt` calls directly (set by `ldarg`).
  VexaMethod* devirt_hint;
  // The call being translated became a tail call.
  bool tail_call_made;
};

// The flags of a memory access from its pending `volatile.` and `unaligned.` prefixes.
inline uint32_t memory_flags(const State& s) {
  return ((s.prefixes & kPrefixVolatile) ? (uint32_t)VEXA_INST_MEM_VOLATILE : 0u) |
         ((s.prefixes & kPrefixUnaligned) ? (uint32_t)VEXA_INST_MAY_BE_UNALIGNED : 0u);
}

// Failures.
bool invalid_il(State& s, const char* why = nullptr);
bool not_supported(State& s);

// Ends the translation with failure `kind` (the error record, a type load of
// `klass`, a generic-sharing failure) already described in the unit.
inline bool fail_with(State& s, int kind, VexaClass* klass = nullptr) {
  s.cfg->exception_type = kind;
  if (klass || kind == VEXA_EXCEPTION_CLASS_LOAD)
    s.cfg->exception_class = klass;
  s.failed = true;
  return false;
}

// The stack (eval-stack.cpp).
bool push(State& s, VexaInst* ins);
VexaInst* pop_as(State& s, uint32_t mask);
// The value `depth` slots below the top (0: the top), without popping, or null.
VexaInst* peek(State& s, int depth);
inline int depth(const State& s) { return (int)(s.sp - s.stack_start); }
// Removes `n` values already looked at with `peek` (the caller checked the depth).
void drop(State& s, int n);
// Empties the stack (its values were handed to the successors, or dropped).
inline void clear_stack(State& s) { s.sp = s.stack_start; }
bool handle_stack_args(State& s, VexaInst** values, int count);
// A signature datum of a wrapper, inflated in an instance of a generic
// wrapper; null with the error set when it cannot be.
VexaMethodSignature* wrapper_signature(State& s, uint32_t id);
VexaInst* convert_value(State& s, VexaType* type, VexaInst* value);
bool target_type_is_incompatible(State& s, VexaType* type, VexaInst* value);
// The one check of every store and argument: the value converted to the
// target type (float32 and float64 narrowed or widened), or null with the IL
// found invalid when it does not fit (value types by exact class).
VexaInst* check_store(State& s, VexaType* target, VexaInst* value);
// Pops an address operand: a managed pointer or a native int (I8 is native
// width here); anything else is invalid IL.
VexaInst* pop_address(State& s);
int stloc_coerce(VexaType* type);
VexaType* underlying(VexaType* type);

// Blocks (blocks.cpp).
bool is_instruction_start(const State& s, const unsigned char* at);
VexaBasicBlock* block_at(State& s, const unsigned char* at);  // created when missing; null when outside the code
bool mark_visited(State& s, VexaBasicBlock* bb);
bool was_visited(const State& s, VexaBasicBlock* bb);
void mark_empty_entry(State& s, VexaBasicBlock* bb);
bool has_empty_entry(const State& s, VexaBasicBlock* bb);
void mark_leave(State& s, VexaBasicBlock* bb);
bool ends_with_leave(const State& s, VexaBasicBlock* bb);
bool prepass(State& s);
bool discover_blocks(State& s);
void clause_pass(State& s);
bool check_clause_blocks(State& s);
void assign_regions(State& s);
bool check_region_edges(State& s);
void start_new_block(State& s);

// The element class of a boxed object's class, loaded after the null check
// and the check that it is no array (an invalid cast).
VexaInst* emit_box_element_class(State& s, VexaInst* obj);

// Instructions.
inline VexaInst* append(State& s, VexaInst* ins) {
  vexa_bblock_add_inst(s.cfg->cbb, ins);
  return ins;
}
// A new instruction appended to the current block: its destination a new
// vreg of stack type `type` (none for STACK_INV) (ops-arrays.cpp).
VexaInst* emit_op(State& s, int op, int type, int sreg1 = -1, int sreg2 = -1);
VexaInst* emit_move_from_var(State& s, VexaInst* var, VexaType* type);
// The address of a variable (`ldaddr`), which marks it address-taken.
VexaInst* emit_ldaddr(VexaCompile* cfg, VexaInst* var);
// The class a type token names, or null with the type-load failure recorded.
VexaClass* mini_get_class(State& s, uint32_t token);
// Context gates of a shared compile (generic-context.cpp): whether the
// current opcode may use the class, method or field, which depends on the
// instantiation only when its context-use value is non-zero. A gate that
// refuses records the generic-sharing failure (the driver then compiles the
// instantiation itself) and answers false.
bool context_gate(State& s, int context_used, bool handled);
bool class_context_gate(State& s, VexaClass* klass);
bool method_context_gate(State& s, VexaMethod* method);
bool field_context_gate(State& s, VexaClassField* field, VexaClass* klass);
// Whether a gsharedvt compile translates the current opcode; a refusal
// records the gsharedvt failure and answers false (gsharedvt-opcodes.cpp).
bool gsharedvt_opcode_gate(State& s);
// Partial sharing of a type parameter that stands for a primitive
// (partial-sharing.cpp): the primitive's class, or null for any other class
// or in unshared code; the class an opcode's token gives in shared code (the
// primitive or struct for loads, stores, element access and initialisation);
// box, unbox, unbox.any and the boxed receiver of a constrained call over such
// a parameter (`primitive`: the class whose layout its values have), with the
// instantiation's class from the generic context.
VexaClass* shared_primitive_class(State& s, VexaClass* klass);
// A type parameter of partially shared code that stands for a generic struct
// (T_INST): the struct over shared parameters it is constrained to, whose
// layout its values have; null otherwise. shared_value_class answers for
// both kinds: the class by whose layout such a parameter's values move.
VexaClass* shared_inst_class(State& s, VexaClass* klass);
VexaClass* shared_value_class(State& s, VexaClass* klass);
// Whether the opcode reads, writes, zeroes or indexes a value of its class by
// the class's layout (element access, object loads, stores and copies,
// initobj, and ldloca, which the front end fuses with initobj): shared code
// does these by the layout of what the type parameter stands for.
bool accesses_value_by_layout(int cil_op);
VexaClass* operand_class_of_shared_code(State& s, VexaClass* klass);
VexaInst* emit_shared_box(State& s, VexaInst* value, VexaClass* klass, VexaClass* primitive);
bool push_shared_box(State& s, VexaInst* value, VexaClass* klass, VexaClass* primitive);
bool push_shared_unbox(State& s, VexaInst* obj, VexaClass* klass, VexaClass* primitive);
bool push_shared_unbox_any(State& s, VexaInst* obj, VexaClass* klass, VexaClass* primitive);
bool shared_constrained_receiver(State& s, VexaInst** receiver, VexaClass* primitive);
// Structs over type parameters in shared code whose layout every sharing
// instantiation has (gshare-boxing.cpp): the class itself when such a struct
// (or a Nullable over one) is boxed and unboxed with its class from the
// generic context, else null; the call of a Nullable's Box or Unbox taken
// from the context.
VexaClass* shared_struct_class(State& s, VexaClass* klass);
VexaInst* emit_shared_nullable_call(State& s, VexaClass* nullable, const char* name, VexaInst* arg);
// box, unbox and unbox.any of a type parameter in gsharedvt code
// (gsharedvt-boxing.cpp): the class test and the three translations, which
// branch on the instantiation's box kind at run time.
bool is_gsharedvt_box_class(State& s, VexaClass* klass);
bool push_gsharedvt_box(State& s, VexaInst* value, VexaClass* klass);
bool push_gsharedvt_unbox(State& s, VexaInst* obj, VexaClass* klass);
bool push_gsharedvt_unbox_any(State& s, VexaInst* obj, VexaClass* klass);
// The value of type parameter `klass` held by `obj` (the load of it), for
// `unbox.any` and for results that come back boxed.
VexaInst* handle_unbox_gsharedvt(State& s, VexaClass* klass, VexaInst* obj);
// Stores a value of a type parameter at the heap address `dest` in gsharedvt
// code, with write barriers only for instantiations that hold references;
// loads one from [base + offset] into a variable of its own, the value
// pushed (gsharedvt-heap-store.cpp). Both copy by the instantiation's size.
void emit_gsharedvt_heap_store(State& s, VexaClass* klass, VexaInst* dest, VexaInst* value);
VexaInst* emit_gsharedvt_load(State& s, VexaClass* klass, int base, int32_t offset);
void emit_move_to_var(State& s, VexaInst* var, VexaInst* value);
// Stores the 8-byte value of register `value` at [base + offset] (ops-typedref.cpp).
void emit_store(State& s, int base, int32_t offset, int value);
void add_widen_op(State& s, VexaInst* ins, VexaInst** a, VexaInst** b);

// Blocks made inside one opcode's translation (ops-exceptions.cpp).
// A block at the current instruction, not yet linked.
VexaBasicBlock* new_block(State& s);
// Makes `bb` the current block, after the current one (linked when it falls through).
void start(State& s, VexaBasicBlock* bb, bool falls_through);
// compare_imm of `reg` with `imm` and the branch `branch_op` to `target`; the
// code goes on in a new fall-through block.
void branch_on_imm(State& s, int reg, int64_t imm, int branch_op, VexaBasicBlock* target);
void branch_if_null(State& s, int reg, VexaBasicBlock* target);

// The opcode handlers: one per CIL opcode number.
using Handler = bool (*)(State&);
// Handler groups, defined beside their opcodes.
bool op_nop(State& s);
// The profiler and call-trace calls of the compiled method's own body, by
// the unit's profiler_call_flags (profiler-calls.cpp): at entry (in the
// init block), before a return (`result` the value, or null), before a
// tail call (`target` the callee, or null); and the exception-clause event
// of a `leave` that runs finally clause `index`.
void mini_profiler_emit_enter(State& s);
void mini_profiler_emit_leave(State& s, VexaInst* result);
void mini_profiler_emit_tail_call(State& s, VexaMethod* target);
void mini_profiler_emit_call_finally(State& s, uint32_t index);
bool op_break(State& s);
bool op_ldarg(State& s);
bool op_starg(State& s);
bool op_ldarga(State& s);
bool op_ldloc(State& s);
bool op_stloc(State& s);
bool op_ldloca(State& s);
bool op_ldnull(State& s);
bool op_ldc_i4(State& s);
bool op_ldc_i8(State& s);
bool op_ldc_r4(State& s);
bool op_ldc_r8(State& s);
bool op_dup(State& s);
bool op_pop(State& s);
bool op_prefix(State& s);
bool op_ret(State& s);
bool op_binop(State& s);
bool op_mul(State& s);
bool op_unop(State& s);
bool op_conv_ovf_signed(State& s);
bool op_conv_ovf_unsigned(State& s);
bool op_ovf_arith(State& s);
bool op_ckfinite(State& s);
bool op_br(State& s);
bool op_brtrue_false(State& s);
bool op_cond_branch(State& s);
bool op_compare(State& s);
bool op_switch(State& s);
bool op_throw(State& s);
bool op_endfinally(State& s);
bool op_endfilter(State& s);
bool op_leave(State& s);
bool op_call(State& s);
bool op_calli(State& s);
bool op_ldfld(State& s);
bool op_stfld(State& s);
bool op_static_field(State& s);
bool op_ldstr(State& s);
bool op_ldind(State& s);
bool op_stind(State& s);
bool op_ldobj(State& s);
bool op_stobj(State& s);
bool op_cpobj(State& s);
bool op_cpblk(State& s);
bool op_initblk(State& s);
bool op_initobj(State& s);
bool op_localloc(State& s);

// Objects, arrays, casts, boxing (ops-arrays.cpp, ops-objects.cpp, ops-casts.cpp).
bool op_newarr(State& s);
bool op_ldlen(State& s);
bool op_ldelema(State& s);
bool op_ldelem(State& s);
bool op_stelem(State& s);
// A call of an array class's Get, Set or Address method (the call's arguments).
bool emit_array_accessor(State& s, VexaMethod* accessor, VexaMethodSignature* sig, VexaInst** args);
bool op_cast(State& s);
bool op_newobj(State& s);
bool op_box(State& s);
bool op_unbox(State& s);
bool op_unbox_any(State& s);
bool op_rethrow(State& s);
bool op_private(State& s);

// A castclass or isinst instruction for the type-check pass (ops-casts.cpp).
VexaInst* emit_type_check(State& s, int op, VexaInst* obj, VexaClass* klass);
// `castclass` or `isinst` of a class that depends on the instantiation of
// shared code: a helper call with the class and a cast cache from the context.
VexaInst* emit_shared_type_check(State& s, bool isinst, VexaInst* obj, VexaClass* klass, int context_used);
// Pops an object and resolves the instruction's type token; false on invalid IL or a type-load failure.
bool pop_object_for_class(State& s, VexaInst** obj, VexaClass** klass);

// The null reference as `ldnull` makes it.
inline bool is_null_constant(const VexaInst* v) { return v->opcode == OP_I8CONST && v->inst_c0 == 0; }

// Intrinsics (intrinsics.cpp). The expansion of a call of `cmethod` (its
// own signature `fsig`, the popped `args`) into the current block, or null
// when the call stays a call; `typed` tells whether the result's stack type
// is already final. The constant a static field load becomes, or null.
VexaInst* mini_emit_inst_for_method(State& s, VexaMethod* cmethod, VexaMethodSignature* fsig, VexaInst** args,
                                    bool* typed);
// The expansion of a constructor call (`args[0]` the object or the value's
// address), or null when the constructor is called.
VexaInst* mini_emit_inst_for_ctor(State& s, VexaMethod* cmethod, VexaMethodSignature* fsig, VexaInst** args);
VexaInst* mini_emit_inst_for_field_load(State& s, VexaClassField* field);
// Object.GetType in line: the type object every runtime vtable holds, read
// through the object's vtable after a null check (intrinsics-objects.cpp).
VexaInst* emit_get_type(State& s, VexaInst* obj);

// Array building blocks shared by the opcode groups (ops-arrays.cpp).
int mini_emit_sext_index_reg(State& s, VexaInst* index);
void mini_emit_bounds_check_offset(State& s, int array_reg, int32_t length_offset, VexaInst* index,
                                   const char* exception);
// The element address of a one-dimensional array; `bounded` for a general
// array (its index is less its lower bound).
VexaInst* mini_emit_ldelema_1_ins(State& s, VexaClass* klass, VexaInst* array, VexaInst* index, bool bounds_check,
                                  bool bounded = false);
// The element store; null (nothing emitted) for a reference store of a non-object.
VexaInst* mini_emit_array_store(State& s, VexaClass* klass, VexaInst* array, VexaInst* index, VexaInst* value,
                                bool safety_checks);
bool mini_emit_check_array_type(State& s, VexaInst* array, VexaClass* array_class);
// The element address an array accessor (Get, Set, Address; `is_set` for
// Set, whose last argument is the value) works on: vectors and general
// one-dimensional arrays as `ldelema` does, rank 2 in line, other ranks
// through the element-address wrapper.
VexaInst* mini_emit_ldelema_ins(State& s, VexaMethod* accessor, VexaMethodSignature* sig, VexaInst** args,
                                bool is_set);
void emit_write_barrier(State& s, VexaInst* addr, VexaInst* value);
// A call of `method` with `args` (a direct call, or through the vtable of
// the receiver args[0] when `virtual_call`); its result, when the method
// returns one, is the call's destination.
VexaInst* emit_call_method(State& s, VexaMethod* method, VexaInst** args, bool virtual_call);
// Calls of the collector's managed allocators (managed-allocators.h); null
// when there is none for the site, which then keeps its native call.
VexaInst* emit_managed_object_alloc(State& s, VexaClass* klass, struct VexaVTable* vtable, bool for_box);
VexaInst* emit_managed_vector_alloc(State& s, VexaClass* array_class, struct VexaVTable* vtable, VexaInst* length);
VexaInst* emit_managed_string_alloc(State& s, VexaInst* length);
// The method a method token names (wrapper data in a wrapper), or null with
// the failure recorded; a method that still names type parameters is invalid IL.
VexaMethod* mini_get_method(State& s, uint32_t token);
// Adds one call's cost to the inline cost (ops-calls.cpp).
void add_call_cost_to(State& s);
// Pushes a call's result for `sig`, a small integer widened; nothing for void.
bool push_call_result(State& s, VexaMethodSignature* sig, VexaInst* call);
// Inlining (inlining.cpp). Translates `callee`'s body into the caller's
// graph with the arguments `args` (receiver first); answers the callee's
// cost + 1 with the result, if any, in args[0], or 0 when refused or
// aborted (the caller then emits a call; a failure the attempt leaves
// recorded ends the compile).
int inline_method(State& s, VexaMethod* callee, VexaMethodSignature* sig, VexaInst** args, bool is_virtual_call,
                  bool always);
// The nested translation of an inlinee (method-to-ir.cpp): its cost, or -1
// with the failure recorded; `ret_written` tells whether a `ret` stored the
// return variable.
int translate_inlinee(VexaCompile* cfg, VexaMethod* method, VexaBasicBlock* start, VexaBasicBlock* end,
                      VexaInst* return_var, VexaInst** args, bool is_virtual_call, InlineBudget* budget,
                      bool* ret_written);
// The allocation of one instance of `klass`: the instruction holding the
// new object, or null after a recorded failure (ops-objects.cpp).
VexaInst* handle_alloc(State& s, VexaClass* klass);
// `ldftn` (`virtual_form` false) or `dup; ldvirtftn` of `method` followed
// by `newobj` of a delegate: the delegate built in line, replacing the
// target (and its duplicate) on the stack (delegate-ctor.cpp). 1 when built
// (`next_ip` after the `newobj`), 0 when the general path applies, -1 on a
// recorded failure.
int delegate_ctor_pattern(State& s, VexaMethod* method, bool virtual_form);
// A box of `value` (of value type `klass`), or null with the failure recorded (ops-objects.cpp).
VexaInst* mini_emit_box(State& s, VexaInst* value, VexaClass* klass);
// Constrained calls on a concrete class (constrained-calls.cpp): the method
// the call reaches on the constrained class, or null with the failure
// recorded; and the receiver rewritten for it (the managed pointer loaded,
// boxed or kept), false on invalid IL or a failure.
VexaMethod* get_constrained_method(State& s, VexaMethod* cil_method, uint32_t token);
bool handle_constrained_call(State& s, VexaMethod* cmethod, VexaMethodSignature* fsig, VexaInst** args,
                             bool* virtual_);
// A constrained. call of an instance method on a type parameter of partially
// shared code that stands for a generic struct: whether the call is made so,
// and the call through the instantiation's implementation from the context,
// by address or on a box as that implementation takes it (null on failure)
// (gshare-constrained.cpp).
bool is_shared_inst_constrained_call(State& s, VexaMethod* cmethod);
VexaInst* emit_shared_inst_constrained_call(State& s, VexaMethod* cmethod, VexaMethodSignature* fsig,
                                            VexaInst** args);
// A constrained. call of an instance method on a type parameter in gsharedvt
// code: the test, and the call made through the instantiation's
// constrained-call record with its result pushed (gsharedvt-constrained.cpp).
bool is_gsharedvt_constrained_call(State& s, VexaMethod* cmethod);
// Whether a call with `fsig` takes or returns a value of a gsharedvt type.
bool has_gsharedvt_value(VexaMethodSignature* fsig);
bool emit_gsharedvt_constrained_call(State& s, VexaMethod* cmethod, VexaMethodSignature* fsig, VexaInst** args);
// The variable that holds a value-type stack value, made for its vreg when
// there is none (ops-fields.cpp).
VexaInst* value_variable(State& s, VexaInst* value, VexaClass* klass);
// Typed references, argument lists and sizes (ops-typedref.cpp).
bool op_mkrefany(State& s);
bool op_refanyval(State& s);
bool op_refanytype(State& s);
bool op_arglist(State& s);
bool op_sizeof(State& s);
// `jmp` and `vexa_calli_extra_arg` (ops-indirect.cpp).
bool op_jmp(State& s);
bool op_calli_extra_arg(State& s);
// The method a token names (wrapper data in a wrapper), or null with
// nothing recorded: the patterns simply do not apply (ops-tokens.cpp).
VexaMethod* method_of_token_quietly(State& s, uint32_t token);
// The fusion guard of every pattern (ops-tokens.cpp): true when no block
// other than the current one starts in (from, to), so that the instructions
// there may be consumed together with the current one.
bool range_in_current_block(const State& s, const unsigned char* from, const unsigned char* to);
// The patterns around a `box` of value type `klass` (box-patterns.cpp): 1
// when one replaced the sequence (its result pushed, `next_ip` after what it
// consumed), 0 when none applies, -1 on a recorded failure.
int box_pattern(State& s, VexaInst* value, VexaClass* klass);
// Whether an enum value of `klass` has every bit of `flag` set:
// (value & flag) == flag in the width of the enum's underlying type, as 0/1.
// The value is loaded from `address`, or, with no address, is in `value_reg`.
VexaInst* mini_handle_enum_has_flag(State& s, VexaClass* klass, VexaInst* address, int value_reg, VexaInst* flag);
// After `ldarg`: when a `callvirt` of a parameterless method follows in
// the block and the argument's declared class fixes its implementation,
// that implementation becomes the call's devirtualisation hint
// (devirt-hint.cpp).
void set_devirt_hint(State& s, VexaType* arg_type);
// The result of a call of `cmethod`, marked with its exact class when the
// core library fixes it (a `typed_objref`), else `result` itself.
VexaInst* type_call_result(State& s, VexaMethod* cmethod, VexaInst* result);
// The implementation of `cmethod` in the exact class of a receiver marked by
// `type_call_result`, or null.
VexaMethod* typed_receiver_target(VexaInst* receiver, VexaMethod* cmethod);
// `newobj` of a core-library exception with at most two string arguments
// in a throwing block (exception-fast-path.cpp): 1 when made by the runtime
// call and pushed, 0 when the general path applies, -1 on failure. `args`
// are the constructor's arguments without `this`.
int exception_fast_path(State& s, VexaMethod* ctor, VexaMethodSignature* sig, VexaInst** args);
// Inlines the constructor call of `newobj` (args[0] is the new object or the
// value's address) when the inliner takes it; true when inlined
// (inlining.cpp).
bool inline_constructor(State& s, VexaMethod* ctor, VexaMethodSignature* sig, VexaInst** args);
// After `newarr` of `klass` with `length` pushed `array`: the array
// initialiser pattern, when it applies, copies the initial data and moves
// `next_ip` past the consumed call (array-initializer.cpp).
void array_initializer(State& s, VexaClass* klass, VexaInst* length, VexaInst* array);
// Tokens and function pointers (ops-tokens.cpp).
bool op_ldtoken(State& s);
bool op_ldftn(State& s);
bool op_ldvirtftn(State& s);
// A call of the JIT internal call `id` whose result, of stack type `type`, is the call's destination.
VexaInst* emit_icall_value(State& s, int id, VexaInst** args, int type);
// A load or store of the class's type at [base + offset].
VexaInst* emit_typed_load(State& s, VexaClass* klass, int base, int32_t offset);
VexaInst* emit_typed_store(State& s, VexaClass* klass, int base, int32_t offset, VexaInst* value);

// The stack effects of every CIL opcode, from the opcode table.
struct StackEffect {
  int8_t pops;    // -1: the operand decides
  int8_t pushes;  // -1: the operand decides
  int8_t constant;
};
extern const StackEffect kStackEffects[CEE_LAST];

}  // namespace vexa_front
