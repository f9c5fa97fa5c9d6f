// The state of one CIL-to-IR translation and the operations its opcode
// families share. The translation lives in one `Translator` per method body;
// its member functions are spread over the transform-cil-*.cpp files by
// opcode family (loads and stores, arithmetic and conversions, branches,
// calls, objects, fields, arrays, memory, tokens, exception flow and the
// runtime's own instructions). The body is cut into blocks at every branch
// target and after every branch; the evaluation stack is simulated with one
// variable per slot (in unoptimised code every slot has a fixed place in the
// frame's stack area, so blocks agree on where values are, and a call's
// arguments are consecutive slots). A handler that finds the IL invalid sets
// the invalid-code flag and answers true; false means `error` is set.
#pragma once

#include <string.h>

#include <unordered_map>
#include <vector>

#include "eglib/glib.h"
#include "metadata/image/basic-blocks.h"
#include "metadata/image/opcodes.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/signatures.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method.h"
#include "metadata/objects/imt.h"
#include "mini/interp/transform-intrinsics.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/objects/string-intern.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/access-checks.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/types/method-queries.h"
#include "mini/interp/interp-opcodes.h"
#include "mini/interp/transform-cil.h"
#include "mini/interp/interp-calls.h"
#include "mini/interp/interp-delegates.h"
#include "mini/interp/interp-types.h"
#include "metadata/marshal/jit-icall-registration.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/native-layout.h"
#include "metadata/threads/interruption.h"
#include "metadata/services/jit-icall-ids.h"
#include "utils/suspend-policy.h"

namespace vexa_interp_cil {

// Index of a stack type among the four arithmetic forms (I4, I8, R4, R8);
// objects and managed pointers count as I8.
inline int form_of(int stack_type) {
  switch (stack_type) {
    case STACK_TYPE_I4: return 0;
    case STACK_TYPE_I8:
    case STACK_TYPE_O:
    case STACK_TYPE_MP: return 1;
    case STACK_TYPE_R4: return 2;
    case STACK_TYPE_R8: return 3;
    default: return -1;
  }
}

inline constexpr int kFormStackType[4] = {STACK_TYPE_I4, STACK_TYPE_I8, STACK_TYPE_R4, STACK_TYPE_R8};

inline int vint_stack_of(const InterpIrVar& v) {
  if (vexa_type_is_byref_internal(v.type)) return STACK_TYPE_I8;
  return vexa_vint_stack_type[v.vint_type];
}

// Operands of a binary operation made one form: I4 with I8 and R4 with R8
// widen; managed pointers and objects count as I8. Returns the form.
int unify(TransformContext* td, VexaMethod* method, bool* mismatch);

// Whether `op` is one of the conversions (conv.*, conv.ovf.*).
bool is_conversion(int op);

// A method whose code depends on type arguments it was not given (see
// transform-cil-calls.cpp).
bool is_open_method(VexaMethod* method);

// Unoptimised code: whether the top `n` stack entries, a call's arguments,
// must move up to a 16-aligned start for a callee that takes or returns a
// vector; then the moves, giving the callee frame's start (-1 in optimised
// code or without arguments) and the size of a moved block; and the
// variable that names that start for the call instruction: the result's own
// when the result lies there, else one of its own (the result keeps its
// place on the evaluation stack, right after the value below it).
bool unopt_call_args_need_moving(TransformContext* td, VexaMethodSignature* sig, int n);
int align_unopt_call_args(TransformContext* td, VexaMethodSignature* sig, int n, int* args_size);
int call_frame_var(TransformContext* td, int dreg, int base);

struct Reader {
  TransformContext* td;
  const uint8_t* end;
  bool fail = false;

  uint8_t u8() { return read<uint8_t>(); }
  template <typename T>
  T read() {
    if (td->ip + sizeof(T) > end) {
      fail = true;
      return T{};
    }
    T value;
    memcpy(&value, td->ip, sizeof(T));
    td->ip += sizeof(T);
    return value;
  }
};

class Translator {
 public:
  Translator(TransformContext* td, VexaMethodHeader* header, VexaError* error)
      : td_(td), header_(header), error_(error), sig_(vexa_method_signature(td->method)), self_(td->method) {}

  bool run();
  // Set the error (InvalidProgramException) for the invalid code found,
  // with the method and the IL offset, as the JIT reports it.
  void set_invalid_program_error();

  // The translation of one opcode family: `op` and the reader past the
  // opcode. Every family has this shape so that one table maps opcodes to
  // their family.
  using OpHandler = bool (Translator::*)(int op, Reader& r);

 private:
  TransformContext* td_;
  VexaMethodHeader* header_;
  VexaError* error_;
  VexaMethodSignature* sig_;
  VexaMethod* self_;  // the method whose body this translator reads
  bool falls_through_ = true;

  // Inlining (transform-cil-inline.cpp). A callee's body is translated by a
  // translator of its own into the caller's IR: its arguments and locals are
  // caller variables, each `ret` leaves the value in the call's result slot
  // and branches to the block after the body.
  const Translator* caller_ = nullptr;  // set while this translator is an inlined body
  std::vector<int> arg_vars_, local_vars_;
  InterpIrBlock* exit_bb_ = nullptr;
  int result_var_ = -1;
  bool aggressive_inlining_ = false;  // the callee asked to be inlined: any number of calls
  bool has_inlined_call_ = false;     // one ordinary call is allowed in an inlined body
  bool inlining() const { return caller_ != nullptr; }
  bool interp_method_check_inlining(VexaMethod* target, VexaMethodSignature* tsig, VexaMethodHeader** header);
  bool interp_inline_method(VexaMethod* target, VexaMethodSignature* tsig, int n);
  bool run_inlined(InterpIrBlock* entry);
  bool inlined_ret();
  // Whether an inlined body may keep a call of `target` (null: an indirect
  // call); false gives up the inlining.
  bool inlined_call_allowed(VexaMethod* target);
  // Gives up inlining the body this translator reads.
  bool abort_inline() {
    vexa_error_set_not_supported(error_, "%s", "inlining given up");
    return false;
  }
  // The body's instructions from the IL pointer on; false with the error set.
  bool translate_body(const std::vector<bool>& dead);
  // Debugger sequence points (transform-cil-seq-points.cpp): at the IL
  // offsets listed (`sdb_points_`), at every empty-stack offset, or at those
  // and every nop and call (generated).
  enum class SdbPoints { kListed, kEmptyStack, kGenerated };
  std::vector<bool> sdb_points_;
  SdbPoints sdb_where_ = SdbPoints::kEmptyStack;
  void init_sdb_points();
  void mark_sdb_point(int il_offset);
  void add_sdb_entry_point();
  void add_sdb_point(int op, int il_offset);
  void add_sdb_exit_point();
  void add_join_intr_locs();
  bool find_dead(std::vector<bool>* dead);

  // The first invalid instruction's offset names the fault in the error.
  void invalid() {
    if (!(td_->flags & TD_FLAG_HAS_INVALID_CODE)) invalid_at_ = td_->current_il_offset;
    td_->flags |= TD_FLAG_HAS_INVALID_CODE;
  }
  int invalid_at_ = -1;
  bool not_yet(const char* what) {
    vexa_error_set_not_supported(error_, "The interpreter cannot translate %s yet", what);
    return false;
  }
  int height() const { return static_cast<int>(td_->sp - td_->stack); }
  bool pop_needs(int n) {
    if (height() < n) {
      invalid();
      return false;
    }
    return true;
  }
  // Whether the entry `depth` below the top is an address.
  bool address_at(int depth) const {
    int type = td_->sp[-depth].type;
    return type == STACK_TYPE_MP || type == STACK_TYPE_I8;
  }

  // Blocks (transform-cil-blocks.cpp) and the opcode table (transform-cil.cpp).
  InterpIrBlock* block_at(int offset);
  bool prescan();
  bool locals_are_valid() const;
  void split_entry_block();
  bool branch_to_start_ = false;  // some branch targets IL offset 0
  void enter_block(InterpIrBlock* bb);
  void record_stack(InterpIrBlock* target);
  void link_and_record(InterpIrBlock* target);
  void fixup_newbb_stack_locals(InterpIrBlock* target);
  void check_entry(int from, int to);
  bool translate_one(int opcode, Reader& r);
  // Unreachable code (transform-cil-unreachable.cpp): `operand` points past
  // the opcode, `next_offset` is the next instruction's offset.
  void check_unreachable(int op, int il_offset, const uint8_t* operand, int next_offset);
  bool dead_run_ = false;
  bool dead_falls_ = false;
  int dead_depth_ = 0;
  std::unordered_map<int, int> dead_entry_;
  // Tiering: loop heads and the places finally clauses return to.
  void mark_patchpoint(InterpIrBlock* target_bb);
  int finally_returns_ = 0;
  static const OpHandler* op_handlers();

  // Stack and variables (transform-cil-locals.cpp).
  int num_args() const { return sig_->hasthis + sig_->param_count; }
  bool locals_op(int op, Reader& r);
  bool constant_op(int op, Reader& r);
  int arg_var(int n);
  int local_var(int n);
  void address_of(int var);
  void load_var(int var);
  void store_var(int var);
  void push_for_type(VexaType* type);
  InterpIrInst* emit_unop(int opcode, int result_stack_type);
  InterpIrInst* emit_binop(int opcode, int result_stack_type);
  InterpIrInst* push_constant(int opcode, int stack_type);
  InterpIrInst* replace_top(int opcode, int stack_type, VexaClass* klass);
  bool convert_value_to(VexaType* type);
  // A place of object type takes only an object (the runtime's wrappers
  // store addresses there too).
  bool object_fits(int want, int have) const {
    return want != STACK_TYPE_O || have == STACK_TYPE_O || is_wrapper();
  }

  // Arithmetic, comparisons and conversions (transform-cil-arith.cpp).
  bool arith_op(int op, Reader& r);
  bool binary_arith(int base, bool has_float_forms);
  bool compare(int base, bool has_float_forms);
  bool shift(int base);
  bool convert(int cil_opcode);
  bool convert_value(int cil_opcode);

  // Branches, switches and returns (transform-cil-branches.cpp).
  bool branch_op(int op, Reader& r);
  int branch_target(Reader& r, bool is_short);
  bool branch(int target, bool conditional, int base, int pops);
  bool do_switch(Reader& r);
  bool ret();

  // Calls (transform-cil-calls.cpp).
  bool call_op(int op, Reader& r);
  bool interp_transform_call(Reader& r, bool is_virtual);
  bool jmp(Reader& r);
  bool vararg_call(VexaMethod* target, uint32_t token, bool is_virtual);
  bool arglist(int op, Reader& r);
  // The variable holding a vararg method's argument list; -1 in the rest.
  int arglist_var_ = -1;
  bool delegate_invoke(VexaMethodSignature* tsig, int dreg, int frame, InterpCallInfo* arg_list);
  bool function_pointer(int op, Reader& r);
  // With `extra_arg` the runtime's form: an extra argument (the callee's
  // context for compiled code, which an interpreted callee does not use) lies
  // between the arguments and the function pointer.
  bool calli(Reader& r, bool extra_arg = false);
  VexaMethodSignature* calli_signature(uint32_t token);
  // The result entry of a call of `sig` after its arguments are popped.
  int push_call_result(VexaMethodSignature* sig);
  InterpCallInfo* call_arg_list(int n);
  bool call_helper(VexaClass* klass, const char* name);
  bool calli_through_wrapper(VexaMethodSignature* csig);
  bool constrained_has_flag(VexaMethod* target);
  bool intrinsic_call(int opcode, VexaMethodSignature* sig);
  bool convert_args(VexaMethodSignature* sig, int first);
  VexaMethod* method_of_token(uint32_t token);
  // Whether the top entries fit the parameters of `sig` (`this` first when
  // `with_this`), as the JIT's front end demands of the same call; the
  // runtime's wrappers are trusted. The entries must be there.
  bool args_fit(VexaMethodSignature* sig, bool with_this);
  // Pushes a new slot for each of `args` above what is on the stack and moves
  // each argument up into it (a call's arguments placed after extra slots).
  void push_moved_args(const std::vector<InterpStackEntry>& args);

  // Objects: creation, strings, boxes and casts (transform-cil-objects.cpp).
  bool object_op(int op, Reader& r);
  bool newobj(Reader& r);
  bool ldstr(Reader& r);
  bool box(Reader& r);
  bool unbox(int op, Reader& r);
  bool interp_handle_isinst(VexaClass* klass, bool is_isinst);

  // Fields (transform-cil-fields.cpp).
  bool field(int op, Reader& r);
  VexaClassField* interp_field_from_token(uint32_t token, VexaType** ftype);
  bool instance_field(int op, VexaClassField* field, VexaType* ftype);
  bool static_field(int op, VexaClassField* field, VexaType* ftype);
  bool static_items(VexaClassField* field, VexaVTable* vtable, int* vtable_item, int* address_item);
  bool interp_emit_ldsflda(VexaClassField* field, VexaType* ftype, VexaVTable* vtable);
  bool interp_emit_sfld_access(VexaClassField* field, VexaType* ftype, VexaVTable* vtable, bool is_load);
  bool thread_static_field(int op, VexaClassField* field, VexaType* ftype, VexaVTable* vtable);
  void move_var(int from, int to, bool vt);
  void value_address();

  // Arrays (transform-cil-arrays.cpp).
  bool array(int op, Reader& r);
  bool newarr(Reader& r);
  bool ldelema(VexaClass* eclass, const InterpStackEntry& array, const InterpStackEntry& index);
  bool new_array(VexaClass* klass, VexaMethodSignature* csig);
  bool array_accessor(VexaMethod* target, VexaMethodSignature* tsig);
  void interp_emit_ldelema(VexaClass* aclass, VexaClass* check);
  bool element_access(int op, VexaClass* eclass, bool is_store);

  // Loads, stores, copies and blocks through addresses (transform-cil-memory.cpp).
  bool memory_op(int op, Reader& r);
  bool object_through(int op, Reader& r);
  void interp_emit_ldobj(VexaType* type);
  bool interp_emit_stobj(VexaType* type);

  // Tokens, typed references and sizes (transform-cil-tokens.cpp).
  bool token_op(int op, Reader& r);
  VexaImage* image() const { return m_class_get_image(td_->method->klass); }
  // The instantiation the body's tokens are read in: an inflated method's
  // own (its class's and its method arguments), none for the rest.
  VexaGenericContext* context() const { return is_wrapper() ? nullptr : vexa_method_get_context(td_->method); }
  VexaClass* class_of_token(Reader& r);
  // In the runtime's wrappers a token is an index into the wrapper's data.
  bool is_wrapper() const { return vexa_method_wrapper_type(td_->method) != VEXA_WRAPPER_NONE; }
  void* wrapper_datum(uint32_t id);
  // The type an `ldtoken` of a wrapper names (its class datum and handle
  // class datum), inflated in an instance of a generic class's wrapper.
  void* wrapper_type_handle(uint32_t id, VexaClass** handle_class);
  // Whether a call (or, with `callvirt_too`, a callvirt) of the System.Type
  // method `name` starts `skip` bytes after the IL pointer, within the
  // current block; a token that does not resolve is no match.
  bool type_call_follows(const Reader& r, int skip, const char* name, bool callvirt_too);
  // `ldtoken` of a type followed by Type.GetTypeFromHandle.
  bool type_of(Reader& r, VexaType* type);

  // Prefixes (transform-cil-memory.cpp). The readonly., volatile.,
  // unaligned., tail. and constrained. prefixes hold for the next
  // instruction only (volatile. and unaligned. may prefix each other).
  bool prefix_op(int op, Reader& r);
  bool readonly_ = false;
  bool after_readonly_ = false;
  bool tail_ = false;
  bool after_tail_ = false;
  // Whether a call of `target` may replace the current frame's method.
  bool tail_call_fits(VexaMethod* target);
  bool volatile_ = false;
  bool after_volatile_ = false;
  // unaligned. changes nothing here (every access through an address copies
  // bytewise) but may only prefix an access through an address.
  bool unaligned_ = false;
  bool after_unaligned_ = false;
  bool may_follow_unaligned(int op) const;
  VexaClass* constrained_ = nullptr;
  VexaClass* after_constrained_ = nullptr;
  VexaMethod* constrained_target(VexaMethod* target, VexaClass* k);
  // The `this` of a constrained call made what the call expects
  // (transform-cil-calls.cpp); may make the call direct on another method.
  bool constrain_this(VexaMethod*& target, VexaMethodSignature*& tsig, bool& is_virtual);
  bool constrain_static(VexaMethod*& target, VexaMethodSignature*& tsig);

  // The runtime's own instructions (transform-cil-runtime-ops.cpp).
  bool runtime_op(int op, Reader& r);
  bool runtime_value_op(int op, uint32_t operand);
  bool runtime_icall(uint32_t id);
  void push_pointer(int opcode, void* value);
  // A throw when the code reaches this place: the JIT internal call `id`
  // with its pointer arguments (up to two), which leaves the exception
  // pending.
  bool interp_generate_icall_throw(uint32_t id, void* arg1, void* arg2);
  // A callee the method may not access throws MethodAccessException where
  // it is called or its pointer taken; an inlined body gives up instead.
  bool check_method_access(VexaMethod* target);
  // Set by vexa_get_sp: the next instruction must be its vexa_icall.
  bool pending_get_sp_ = false;
  // Set by vexa_save_last_error: the next native call saves the last error.
  bool save_last_error_ = false;

  // Exception clauses and flow (transform-cil-exceptions.cpp).
  bool flow_op(int op, Reader& r);
  bool setup_clauses();
  int handler_clause(int il_offset) const { return td_->clause_indexes[il_offset]; }
  bool leave(int target);
  void move_exception_at_handler_start(InterpIrBlock* bb);
};

}  // namespace vexa_interp_cil
