// CIL to interpreter IR: argument and local access, constants, stack
// operations, arithmetic, comparisons, conversions, branches, switches and
// returns; objects (newobj), instance and static fields, arrays, strings,
// boxes, casts, tokens, typed references, loads, stores, copies and blocks
// through addresses; and calls of methods with an IL body, direct, through
// the vtable or the interface map, or through function pointers. The
// body is cut into blocks at every branch target and after every branch; the
// evaluation stack is simulated with one variable per slot (in unoptimised
// code every slot has a fixed place in the frame's stack area, so blocks
// agree on where values are, and a call's arguments are consecutive slots).
// Exception clauses give exception blocks; leave calls the finally handlers
// it crosses. Calls are translated when the driver supplies interpreter
// records. The runtime's own wrappers take their tokens from the wrapper's
// data and may use the runtime's instructions (prefix 0xF0): internal calls
// by id, the wrapper's data as pointers, native structures, the GC-safe
// switch around their native call (which the interpreter makes itself). A
// generic method or a method of a generic type runs one instantiation at a
// time: its tokens are read in its own instantiation. What is not translated
// yet (calls of open and generic virtual methods, vararg and native calls,
// delegates, jumps and tail calls, multi-dimensional arrays, thread statics)
// is answered "not yet" with NotSupportedException; unknown opcodes and stack
// misuse are invalid IL.
#include <string.h>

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

namespace {

// Index of a stack type among the four arithmetic forms (I4, I8, R4, R8);
// objects and managed pointers count as I8.
int form_of(int stack_type) {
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

const int kFormStackType[4] = {STACK_TYPE_I4, STACK_TYPE_I8, STACK_TYPE_R4, STACK_TYPE_R8};

int vint_stack_of(const InterpIrVar& v) {
  if (vexa_type_is_byref_internal(v.type)) return STACK_TYPE_I8;
  return vexa_vint_stack_type[v.vint_type];
}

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
      : td_(td), header_(header), error_(error), sig_(vexa_method_signature(td->method)) {}

  bool run();

 private:
  TransformContext* td_;
  VexaMethodHeader* header_;
  VexaError* error_;
  VexaMethodSignature* sig_;
  bool falls_through_ = true;

  void invalid() { td_->flags |= TD_FLAG_HAS_INVALID_CODE; }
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

  InterpIrBlock* block_at(int offset);
  bool prescan();
  void enter_block(InterpIrBlock* bb);
  void record_stack(InterpIrBlock* target);
  bool translate_one(int opcode, Reader& r, int il_offset);

  // Stack and variables.
  int num_args() const { return sig_->hasthis + sig_->param_count; }
  void load_var(int var);
  void store_var(int var);
  void push_for_type(VexaType* type);
  int move_opcode_for(int vint_type) const;
  InterpIrInst* emit_unop(int opcode, int result_stack_type);
  InterpIrInst* emit_binop(int opcode, int result_stack_type);
  InterpIrInst* push_constant(int opcode, int stack_type);

  bool binary_arith(int base, bool has_float_forms);
  bool compare(int base, bool has_float_forms);
  bool shift(int base);
  bool convert(int cil_opcode);
  bool branch(int target, bool conditional, int base, int pops);
  bool ret();
  bool call(Reader& r, bool is_virtual);
  bool function_pointer(int op, Reader& r);
  // With `extra_arg` the runtime's form: an extra argument (the callee's
  // context for compiled code, which an interpreted callee does not use) lies
  // between the arguments and the function pointer.
  bool calli(Reader& r, bool extra_arg = false);
  // The result entry of a call of `sig` after its arguments are popped.
  int push_call_result(VexaMethodSignature* sig);
  bool intrinsic_call(int opcode, VexaMethodSignature* sig);
  bool convert_args(VexaMethodSignature* sig, int first);

  // Objects, fields, arrays and memory.
  VexaImage* image() const { return m_class_get_image(td_->method->klass); }
  // The instantiation the body's tokens are read in: an inflated method's
  // own (its class's and its method arguments), none for the rest.
  VexaGenericContext* context() const { return is_wrapper() ? nullptr : vexa_method_get_context(td_->method); }
  VexaClass* class_of_token(Reader& r);
  // In the runtime's wrappers a token is an index into the wrapper's data.
  bool is_wrapper() const { return vexa_method_wrapper_type(td_->method) != VEXA_WRAPPER_NONE; }
  void* wrapper_datum(uint32_t id);
  VexaMethod* method_of_token(uint32_t token);
  // Whether a call (or, with `callvirt_too`, a callvirt) of the System.Type
  // method `name` starts `skip` bytes after the IL pointer, within the
  // current block; a token that does not resolve is no match.
  bool type_call_follows(const Reader& r, int skip, const char* name, bool callvirt_too);
  // `ldtoken` of a type followed by Type.GetTypeFromHandle.
  bool type_of(Reader& r, VexaType* type);
  bool runtime_op(int op, Reader& r);
  bool runtime_icall(uint32_t id);
  // Set by vexa_get_sp: the next instruction must be its vexa_icall.
  bool pending_get_sp_ = false;
  // Set by vexa_save_last_error: the next native call saves the last error.
  bool save_last_error_ = false;
  InterpIrInst* replace_top(int opcode, int stack_type, VexaClass* klass);
  bool convert_value_to(VexaType* type);
  bool newobj(Reader& r);
  bool field(int op, Reader& r);
  bool static_field(int op, VexaClassField* field, VexaType* ftype);
  bool array(int op, Reader& r);
  bool cast(VexaClass* klass, bool is_isinst);
  bool object_op(int op, Reader& r);
  void load_through(VexaType* type);
  bool store_through(VexaType* type);
  // The readonly. and volatile. prefixes hold for the next instruction only.
  bool readonly_ = false;
  bool after_readonly_ = false;
  bool volatile_ = false;
  bool after_volatile_ = false;
  bool do_switch(Reader& r, int next_offset);
  void link_and_record(InterpIrBlock* target);
  void check_entry(int from, int to);

  // Exception clauses.
  bool setup_clauses();
  int handler_clause(int il_offset) const { return td_->clause_indexes[il_offset]; }
  bool leave(int target);
  void move_exception_at_handler_start(InterpIrBlock* bb);
};

InterpIrBlock* Translator::block_at(int offset) {
  if (!td_->offset_to_bb[offset]) {
    InterpIrBlock* bb = interp_alloc_bb(td_);
    bb->il_offset = offset;
    td_->offset_to_bb[offset] = bb;
  }
  return td_->offset_to_bb[offset];
}

// Blocks at every branch target, after every branch, after throw, rethrow
// and endfinally, and at switch targets.
bool Translator::prescan() {
  const uint8_t* start = td_->il_code;
  const uint8_t* end = start + td_->code_size;
  const uint8_t* ip = start;
  while (ip < end) {
    const uint8_t* at = ip;
    int opcode = vexa_opcode_value(&ip, end);
    if (opcode < 0 || opcode >= CEE_LAST) return invalid(), false;
    ip++;  // the reader leaves ip on the opcode's last byte
    int argument = vexa_opcodes[opcode].argument;
    int size = vexa_opcode_operand_size(argument);
    if (size < 0 || ip + size > end) return invalid(), false;
    const uint8_t* next = ip + size;
    auto target_at = [&](const uint8_t* from, int32_t delta) {
      int64_t target = (from - start) + static_cast<int64_t>(delta);
      if (target < 0 || target >= td_->code_size) {
        invalid();
        return;
      }
      block_at(static_cast<int>(target));
    };
    if (argument == VexaShortInlineBrTarget) {
      target_at(next, static_cast<int8_t>(*ip));
    } else if (argument == VexaInlineBrTarget) {
      int32_t delta;
      memcpy(&delta, ip, 4);
      target_at(next, delta);
    } else if (argument == VexaInlineSwitch) {
      uint32_t n;
      memcpy(&n, ip, 4);
      if (n > static_cast<uint32_t>((end - ip - 4) / 4)) return invalid(), false;
      next = ip + 4 + 4 * static_cast<size_t>(n);
      for (uint32_t i = 0; i < n; i++) {
        int32_t delta;
        memcpy(&delta, ip + 4 + 4 * i, 4);
        target_at(next, delta);
      }
    }
    int flow = vexa_opcodes[opcode].flow_type;
    bool ends_block = argument == VexaShortInlineBrTarget || argument == VexaInlineBrTarget ||
                      argument == VexaInlineSwitch || flow == VEXA_FLOW_ERROR || opcode == CEE_ENDFINALLY;
    if (ends_block && next < end) block_at(static_cast<int>(next - start));
    (void)at;
    // Every return of a method that allocates on the data stack releases it.
    if (opcode == CEE_LOCALLOC) td_->flags |= TD_FLAG_HAS_LOCALLOC;
    ip = next;
  }
  for (int i = 0; i < static_cast<int>(header_->num_clauses); i++) {
    const VexaExceptionClause& c = header_->clauses[i];
    uint64_t try_end = static_cast<uint64_t>(c.try_offset) + c.try_len;
    uint64_t handler_end = static_cast<uint64_t>(c.handler_offset) + c.handler_len;
    if (c.try_offset >= static_cast<uint32_t>(td_->code_size) || try_end > static_cast<uint64_t>(td_->code_size) ||
        c.handler_offset >= static_cast<uint32_t>(td_->code_size) || handler_end > static_cast<uint64_t>(td_->code_size) ||
        (c.flags == VEXA_EXCEPTION_CLAUSE_FILTER && c.data.filter_offset >= c.handler_offset))
      return invalid(), false;
    block_at(static_cast<int>(c.try_offset));
    block_at(static_cast<int>(c.handler_offset));
    if (c.flags == VEXA_EXCEPTION_CLAUSE_FILTER) block_at(static_cast<int>(c.data.filter_offset));
    if (try_end < static_cast<uint64_t>(td_->code_size)) block_at(static_cast<int>(try_end));
    if (handler_end < static_cast<uint64_t>(td_->code_size)) block_at(static_cast<int>(handler_end));
    // The handler (and filter) range belongs to its clause; the first clause
    // that covers an offset wins.
    uint32_t from = c.flags == VEXA_EXCEPTION_CLAUSE_FILTER ? c.data.filter_offset : c.handler_offset;
    for (uint64_t o = from; o < handler_end; o++)
      if (td_->clause_indexes[o] < 0) td_->clause_indexes[o] = i;
  }
  return !(td_->flags & TD_FLAG_HAS_INVALID_CODE);
}

// Try starts and handlers are exception blocks; a finally handler starts
// with an empty stack, every other handler and a filter with the exception,
// held by the clause's variable.
bool Translator::setup_clauses() {
  for (int i = 0; i < static_cast<int>(header_->num_clauses); i++) {
    const VexaExceptionClause& c = header_->clauses[i];
    td_->offset_to_bb[c.try_offset]->flags |= INTERP_BB_EH_BLOCK;
    InterpIrBlock* handler = td_->offset_to_bb[c.handler_offset];
    handler->flags |= INTERP_BB_EH_BLOCK;
    InterpIrBlock* starts[2] = {handler, c.flags == VEXA_EXCEPTION_CLAUSE_FILTER
                                             ? td_->offset_to_bb[c.data.filter_offset]
                                             : nullptr};
    for (InterpIrBlock* bb : starts) {
      if (!bb) continue;
      bb->flags |= INTERP_BB_EH_BLOCK;
      if (c.flags == VEXA_EXCEPTION_CLAUSE_FINALLY) {
        bb->stack_height = 0;
        continue;
      }
      bb->stack_height = 1;
      bb->stack_state = static_cast<InterpStackEntry*>(interp_alloc0(td_, sizeof(InterpStackEntry)));
      bb->stack_state[0].type = STACK_TYPE_O;
      bb->stack_state[0].klass = vexa_defaults.object_class;
      bb->stack_state[0].var = td_->clause_vars[i];
      bb->stack_state[0].size = VINT_STACK_SLOT_SIZE;
      bb->stack_state[0].offset = -1;
    }
  }
  return true;
}

// At a catch or filter start the exception moves from the clause variable
// into the evaluation stack's first slot.
void Translator::move_exception_at_handler_start(InterpIrBlock* bb) {
  for (int i = 0; i < static_cast<int>(header_->num_clauses); i++) {
    const VexaExceptionClause& c = header_->clauses[i];
    if (c.flags == VEXA_EXCEPTION_CLAUSE_FINALLY || c.flags == VEXA_EXCEPTION_CLAUSE_FAULT) continue;
    bool is_start = bb->il_offset == static_cast<int>(c.handler_offset) ||
                    (c.flags == VEXA_EXCEPTION_CLAUSE_FILTER && bb->il_offset == static_cast<int>(c.data.filter_offset));
    if (!is_start) continue;
    if (c.flags == VEXA_EXCEPTION_CLAUSE_NONE && bb->il_offset == static_cast<int>(c.handler_offset))
      interp_add_ins(td_, VINT_NOP);
    if (height() != 1 || td_->sp[-1].var != td_->clause_vars[i]) {
      invalid();
      return;
    }
    td_->sp--;
    push_type(td_, STACK_TYPE_O, vexa_defaults.object_class);
    InterpIrInst* ins = interp_add_ins(td_, VINT_MOV_8);
    ins->sregs[0] = td_->clause_vars[i];
    ins->dreg = td_->sp[-1].var;
    return;
  }
}

// Leaving protected code runs, innermost first, every finally whose try
// range holds the leave but not its target.
bool Translator::leave(int target) {
  int at = td_->current_il_offset;
  td_->sp = td_->stack;
  for (int i = 0; i < static_cast<int>(header_->num_clauses); i++) {
    const VexaExceptionClause& c = header_->clauses[i];
    if (c.flags != VEXA_EXCEPTION_CLAUSE_FINALLY) continue;
    auto inside = [&](int o) {
      return o >= static_cast<int>(c.try_offset) && o < static_cast<int>(c.try_offset + c.try_len);
    };
    if (!inside(at) || inside(target)) continue;
    InterpIrBlock* handler = td_->offset_to_bb[c.handler_offset];
    interp_link_bblocks(td_, td_->cbb, handler);
    InterpIrInst* ins = interp_add_ins(td_, VINT_CALL_HANDLER);
    ins->info.target_bb = handler;
    ins->data[2] = static_cast<uint16_t>(i);
  }
  InterpIrBlock* target_bb = td_->offset_to_bb[target];
  target_bb->flags |= INTERP_BB_EH_BLOCK;
  link_and_record(target_bb);
  InterpIrInst* ins = interp_add_ins(td_, handler_clause(at) >= 0 ? VINT_LEAVE_CHECK : VINT_BR);
  ins->info.target_bb = target_bb;
  falls_through_ = false;
  return true;
}

void Translator::record_stack(InterpIrBlock* target) {
  if (target->stack_height >= 0) {
    // Later arrivals forget classes that differ.
    for (int i = 0; i < target->stack_height && i < height(); i++)
      if (target->stack_state[i].klass != td_->stack[i].klass) target->stack_state[i].klass = nullptr;
    return;
  }
  target->stack_height = height();
  if (height()) {
    target->stack_state = static_cast<InterpStackEntry*>(interp_alloc0(td_, sizeof(InterpStackEntry) * height()));
    memcpy(target->stack_state, td_->stack, sizeof(InterpStackEntry) * height());
  }
}

// Handlers and filters are entered only by the runtime: control that reaches
// one from outside it (a branch, a leave, falling into it) is invalid.
void Translator::check_entry(int from, int to) {
  int region = handler_clause(to);
  if (region < 0) return;
  const VexaExceptionClause& c = header_->clauses[region];
  uint32_t start = c.flags == VEXA_EXCEPTION_CLAUSE_FILTER ? c.data.filter_offset : c.handler_offset;
  auto at = static_cast<uint32_t>(from);
  if (at < start || at - start >= c.handler_offset + c.handler_len - start) invalid();
}

void Translator::link_and_record(InterpIrBlock* target) {
  if (td_->current_il_offset >= 0 && target->il_offset >= 0) check_entry(td_->current_il_offset, target->il_offset);
  interp_link_bblocks(td_, td_->cbb, target);
  record_stack(target);
}

void Translator::enter_block(InterpIrBlock* bb) {
  if (falls_through_ && bb->il_offset > 0) check_entry(bb->il_offset - 1, bb->il_offset);
  if (falls_through_) link_and_record(bb);
  if (!td_->cbb->first_ins) interp_add_ins(td_, VINT_NOP);
  td_->cbb->next_bb = bb;
  td_->cbb = bb;
  if (bb->stack_height < 0) {
    record_stack(bb);
  } else {
    td_->sp = td_->stack;
    for (int i = 0; i < bb->stack_height; i++) {
      // The entries keep their variables and, in unoptimised code, their places.
      if (height() == td_->stack_capacity) {
        td_->stack_capacity = td_->stack_capacity ? td_->stack_capacity * 2 : 8;
        td_->stack = vexaeg_renew(InterpStackEntry, td_->stack, td_->stack_capacity);
        td_->sp = td_->stack + i;
      }
      *td_->sp++ = bb->stack_state[i];
    }
  }
  falls_through_ = true;
  if (bb->flags & INTERP_BB_EH_BLOCK) move_exception_at_handler_start(bb);
}

int Translator::move_opcode_for(int vint_type) const {
  switch (vint_type) {
    case VINT_TYPE_I1: return VINT_MOV_I4_I1;
    case VINT_TYPE_U1: return VINT_MOV_I4_U1;
    case VINT_TYPE_I2: return VINT_MOV_I4_I2;
    case VINT_TYPE_U2: return VINT_MOV_I4_U2;
    case VINT_TYPE_I4:
    case VINT_TYPE_R4: return VINT_MOV_4;
    case VINT_TYPE_VT: return VINT_MOV_VT;
    default: return VINT_MOV_8;
  }
}

void Translator::push_for_type(VexaType* type) {
  if (vexa_type_is_byref_internal(type)) {
    push_simple_type(td_, STACK_TYPE_I8);
    return;
  }
  int vint = vexa_vint_type(type);
  int stack_type = vexa_vint_stack_type[vint];
  VexaClass* klass = stack_type == STACK_TYPE_O || stack_type == STACK_TYPE_VT ? vexa_class_from_vexa_type_internal(type)
                                                                              : nullptr;
  push_type(td_, stack_type, klass);
}

void Translator::load_var(int var) {
  // A copy: pushing may move the variable table.
  InterpIrVar v = td_->vars[var];
  bool this_of_value_type = sig_->hasthis && var == 0 && m_class_is_valuetype(td_->method->klass);
  int opcode;
  if (this_of_value_type || vexa_type_is_byref_internal(v.type)) {
    push_simple_type(td_, STACK_TYPE_I8);
    opcode = VINT_MOV_8;
  } else {
    push_for_type(v.type);
    opcode = move_opcode_for(v.vint_type);
  }
  InterpIrInst* ins = interp_add_ins(td_, opcode);
  ins->sregs[0] = var;
  ins->dreg = td_->sp[-1].var;
  if (opcode == VINT_MOV_VT) ins->data[0] = static_cast<uint16_t>(v.size);
}

InterpIrInst* Translator::emit_unop(int opcode, int result_stack_type) {
  int source = td_->sp[-1].var;
  td_->sp--;
  push_simple_type(td_, result_stack_type);
  InterpIrInst* ins = interp_add_ins(td_, opcode);
  ins->sregs[0] = source;
  ins->dreg = td_->sp[-1].var;
  return ins;
}

// Pops two values into a new one.
InterpIrInst* Translator::emit_binop(int opcode, int result_stack_type) {
  int a = td_->sp[-2].var, b = td_->sp[-1].var;
  td_->sp -= 2;
  push_simple_type(td_, result_stack_type);
  InterpIrInst* ins = interp_add_ins(td_, opcode);
  ins->sregs[0] = a;
  ins->sregs[1] = b;
  ins->dreg = td_->sp[-1].var;
  return ins;
}

InterpIrInst* Translator::push_constant(int opcode, int stack_type) {
  push_simple_type(td_, stack_type);
  InterpIrInst* ins = interp_add_ins(td_, opcode);
  ins->dreg = td_->sp[-1].var;
  return ins;
}

void Translator::store_var(int var) {
  if (!pop_needs(1)) return;
  InterpIrVar v = td_->vars[var];  // pushing may move the table
  int target_stack = vint_stack_of(v);
  int have = td_->sp[-1].type;
  if (have == STACK_TYPE_I4 && target_stack == STACK_TYPE_I8)
    emit_unop(VINT_CONV_I8_I4, STACK_TYPE_I8);
  else if (have == STACK_TYPE_I8 && target_stack == STACK_TYPE_I4)
    emit_unop(VINT_MOV_8, STACK_TYPE_I4);
  else if (have == STACK_TYPE_R4 && target_stack == STACK_TYPE_R8)
    emit_unop(VINT_CONV_R8_R4, STACK_TYPE_R8);
  else if (have == STACK_TYPE_R8 && target_stack == STACK_TYPE_R4)
    emit_unop(VINT_CONV_R4_R8, STACK_TYPE_R4);
  if (form_of(td_->sp[-1].type) != form_of(target_stack) &&
      !(td_->sp[-1].type == STACK_TYPE_VT && target_stack == STACK_TYPE_VT)) {
    invalid();
    return;
  }
  int opcode = v.vint_type == VINT_TYPE_VT ? VINT_MOV_VT
               : (v.vint_type <= VINT_TYPE_I4 || v.vint_type == VINT_TYPE_R4) ? VINT_MOV_4
                                                                              : VINT_MOV_8;
  InterpIrInst* ins = interp_add_ins(td_, opcode);
  ins->sregs[0] = td_->sp[-1].var;
  ins->dreg = var;
  if (opcode == VINT_MOV_VT) ins->data[0] = static_cast<uint16_t>(v.size);
  td_->sp--;
}

}  // namespace

namespace {

// Replaces the two top entries' lower one by its widening (`conv` into a new
// variable at the same place).
void widen_second(TransformContext* td, int conv, int stack_type) {
  InterpStackEntry top = td->sp[-1];
  int source = td->sp[-2].var;
  td->sp -= 2;
  push_simple_type(td, stack_type);
  InterpIrInst* ins = interp_add_ins(td, conv);
  ins->sregs[0] = source;
  ins->dreg = td->sp[-1].var;
  *td->sp++ = top;
}

}  // namespace

// Operands of a binary operation made one form: I4 with I8 and R4 with R8
// widen; managed pointers and objects count as I8. Returns the form.
static int unify(TransformContext* td, VexaMethod* method, bool* mismatch) {
  int a = form_of(td->sp[-2].type), b = form_of(td->sp[-1].type);
  *mismatch = false;
  if (a < 0 || b < 0) {
    *mismatch = true;
    return -1;
  }
  if (a == 0 && b == 1) {
    widen_second(td, VINT_CONV_I8_I4, STACK_TYPE_I8);
    return 1;
  }
  if (a == 1 && b == 0) {
    int source = td->sp[-1].var;
    td->sp--;
    push_simple_type(td, STACK_TYPE_I8);
    InterpIrInst* ins = interp_add_ins(td, VINT_CONV_I8_I4);
    ins->sregs[0] = source;
    ins->dreg = td->sp[-1].var;
    return 1;
  }
  if (a == 2 && b == 3) {
    widen_second(td, VINT_CONV_R8_R4, STACK_TYPE_R8);
    return 3;
  }
  if (a == 3 && b == 2) {
    int source = td->sp[-1].var;
    td->sp--;
    push_simple_type(td, STACK_TYPE_R8);
    InterpIrInst* ins = interp_add_ins(td, VINT_CONV_R8_R4);
    ins->sregs[0] = source;
    ins->dreg = td->sp[-1].var;
    return 3;
  }
  if (a != b)
    vexaeg_g_warning("%s.%s: %04x arith type mismatch %s %d %d", m_class_get_name(method->klass), method->name,
                     td->current_il_offset, vexa_opcode_name(*td->in_start), td->sp[-2].type, td->sp[-1].type);
  return a;
}

namespace {

bool Translator::binary_arith(int base, bool has_float_forms) {
  if (!pop_needs(2)) return true;
  bool mismatch;
  int form = unify(td_, td_->method, &mismatch);
  if (mismatch || (!has_float_forms && form >= 2)) return invalid(), true;
  emit_binop(base + form, kFormStackType[form]);
  return true;
}

bool Translator::compare(int base, bool has_float_forms) {
  if (!pop_needs(2)) return true;
  bool mismatch;
  int form = unify(td_, td_->method, &mismatch);
  if (mismatch || (!has_float_forms && form >= 2)) return invalid(), true;
  emit_binop(base + form, STACK_TYPE_I4);
  return true;
}

bool Translator::shift(int base) {
  if (!pop_needs(2)) return true;
  int form = form_of(td_->sp[-2].type);
  if (form < 0 || form > 1) return invalid(), true;
  if (td_->sp[-1].type != STACK_TYPE_I4)
    vexaeg_g_warning("%s.%s: shift type mismatch %d", m_class_get_name(td_->method->klass), td_->method->name,
                     td_->sp[-1].type);
  emit_binop(base + form, kFormStackType[form]);
  return true;
}

// Conversions by source form (I4, I8, R4, R8): an opcode, kRetype (only the
// slot's type changes) or kBad.
constexpr int kRetype = -1;
constexpr int kBad = -2;

struct ConvRow {
  int cil;
  int by_form[4];
  int result;
};

const ConvRow kConversions[] = {
    {CEE_CONV_I1, {VINT_CONV_I1_I4, VINT_CONV_I1_I8, VINT_CONV_I1_R4, VINT_CONV_I1_R8}, STACK_TYPE_I4},
    {CEE_CONV_U1, {VINT_CONV_U1_I4, VINT_CONV_U1_I8, VINT_CONV_U1_R4, VINT_CONV_U1_R8}, STACK_TYPE_I4},
    {CEE_CONV_I2, {VINT_CONV_I2_I4, VINT_CONV_I2_I8, VINT_CONV_I2_R4, VINT_CONV_I2_R8}, STACK_TYPE_I4},
    {CEE_CONV_U2, {VINT_CONV_U2_I4, VINT_CONV_U2_I8, VINT_CONV_U2_R4, VINT_CONV_U2_R8}, STACK_TYPE_I4},
    {CEE_CONV_I4, {kRetype, kRetype, VINT_CONV_I4_R4, VINT_CONV_I4_R8}, STACK_TYPE_I4},
    {CEE_CONV_U4, {kRetype, VINT_MOV_8, VINT_CONV_U4_R4, VINT_CONV_U4_R8}, STACK_TYPE_I4},
    {CEE_CONV_I8, {VINT_CONV_I8_I4, kRetype, VINT_CONV_I8_R4, VINT_CONV_I8_R8}, STACK_TYPE_I8},
    {CEE_CONV_I, {VINT_CONV_I8_I4, kRetype, VINT_CONV_I8_R4, VINT_CONV_I8_R8}, STACK_TYPE_I8},
    {CEE_CONV_U8, {VINT_CONV_I8_U4, kRetype, VINT_CONV_U8_R4, VINT_CONV_U8_R8}, STACK_TYPE_I8},
    {CEE_CONV_U, {VINT_CONV_I8_U4, kRetype, VINT_CONV_U8_R4, VINT_CONV_U8_R8}, STACK_TYPE_I8},
    {CEE_CONV_R4, {VINT_CONV_R4_I4, VINT_CONV_R4_I8, kRetype, VINT_CONV_R4_R8}, STACK_TYPE_R4},
    {CEE_CONV_R8, {VINT_CONV_R8_I4, VINT_CONV_R8_I8, VINT_CONV_R8_R4, kRetype}, STACK_TYPE_R8},
    {CEE_CONV_R_UN, {VINT_CONV_R_UN_I4, VINT_CONV_R_UN_I8, VINT_CONV_R8_R4, kRetype}, STACK_TYPE_R8},
    {CEE_CONV_OVF_I1, {VINT_CONV_OVF_I1_I4, VINT_CONV_OVF_I1_I8, VINT_CONV_OVF_I1_R4, VINT_CONV_OVF_I1_R8}, STACK_TYPE_I4},
    {CEE_CONV_OVF_U1, {VINT_CONV_OVF_U1_I4, VINT_CONV_OVF_U1_I8, VINT_CONV_OVF_U1_R4, VINT_CONV_OVF_U1_R8}, STACK_TYPE_I4},
    {CEE_CONV_OVF_I2, {VINT_CONV_OVF_I2_I4, VINT_CONV_OVF_I2_I8, VINT_CONV_OVF_I2_R4, VINT_CONV_OVF_I2_R8}, STACK_TYPE_I4},
    {CEE_CONV_OVF_U2, {VINT_CONV_OVF_U2_I4, VINT_CONV_OVF_U2_I8, VINT_CONV_OVF_U2_R4, VINT_CONV_OVF_U2_R8}, STACK_TYPE_I4},
    {CEE_CONV_OVF_I1_UN, {VINT_CONV_OVF_I1_U4, VINT_CONV_OVF_I1_U8, VINT_CONV_OVF_I1_R4, VINT_CONV_OVF_I1_R8}, STACK_TYPE_I4},
    {CEE_CONV_OVF_I2_UN, {VINT_CONV_OVF_I2_U4, VINT_CONV_OVF_I2_U8, VINT_CONV_OVF_I2_R4, VINT_CONV_OVF_I2_R8}, STACK_TYPE_I4},
    {CEE_CONV_OVF_U1_UN, {VINT_CONV_OVF_U1_I4, VINT_CONV_OVF_U1_I8, VINT_CONV_OVF_U1_R4, VINT_CONV_OVF_U1_R8}, STACK_TYPE_I4},
    {CEE_CONV_OVF_U2_UN, {VINT_CONV_OVF_U2_I4, VINT_CONV_OVF_U2_I8, VINT_CONV_OVF_U2_R4, VINT_CONV_OVF_U2_R8}, STACK_TYPE_I4},
    {CEE_CONV_OVF_I4, {kRetype, VINT_CONV_OVF_I4_I8, VINT_CONV_OVF_I4_R4, VINT_CONV_OVF_I4_R8}, STACK_TYPE_I4},
    {CEE_CONV_OVF_I4_UN, {VINT_CONV_OVF_I4_U4, VINT_CONV_OVF_I4_U8, VINT_CONV_OVF_I4_R4, VINT_CONV_OVF_I4_R8}, STACK_TYPE_I4},
    {CEE_CONV_OVF_U4, {VINT_CONV_OVF_U4_I4, VINT_CONV_OVF_U4_I8, VINT_CONV_OVF_U4_R4, VINT_CONV_OVF_U4_R8}, STACK_TYPE_I4},
    {CEE_CONV_OVF_U4_UN, {kRetype, VINT_CONV_OVF_U4_I8, VINT_CONV_OVF_U4_R4, VINT_CONV_OVF_U4_R8}, STACK_TYPE_I4},
    {CEE_CONV_OVF_I8, {VINT_CONV_I8_I4, kRetype, VINT_CONV_OVF_I8_R4, VINT_CONV_OVF_I8_R8}, STACK_TYPE_I8},
    {CEE_CONV_OVF_I, {VINT_CONV_I8_I4, kRetype, VINT_CONV_OVF_I8_R4, VINT_CONV_OVF_I8_R8}, STACK_TYPE_I8},
    {CEE_CONV_OVF_I8_UN, {VINT_CONV_I8_U4, VINT_CONV_OVF_I8_U8, VINT_CONV_OVF_I8_R4, VINT_CONV_OVF_I8_R8}, STACK_TYPE_I8},
    {CEE_CONV_OVF_I_UN, {VINT_CONV_I8_U4, VINT_CONV_OVF_I8_U8, VINT_CONV_OVF_I8_R4, VINT_CONV_OVF_I8_R8}, STACK_TYPE_I8},
    {CEE_CONV_OVF_U8, {VINT_CONV_OVF_U8_I4, VINT_CONV_OVF_U8_I8, VINT_CONV_OVF_U8_R4, VINT_CONV_OVF_U8_R8}, STACK_TYPE_I8},
    {CEE_CONV_OVF_U, {VINT_CONV_OVF_U8_I4, VINT_CONV_OVF_U8_I8, VINT_CONV_OVF_U8_R4, VINT_CONV_OVF_U8_R8}, STACK_TYPE_I8},
    {CEE_CONV_OVF_U8_UN, {VINT_CONV_I8_U4, kRetype, VINT_CONV_OVF_U8_R4, VINT_CONV_OVF_U8_R8}, STACK_TYPE_I8},
    {CEE_CONV_OVF_U_UN, {VINT_CONV_I8_U4, kRetype, VINT_CONV_OVF_U8_R4, VINT_CONV_OVF_U8_R8}, STACK_TYPE_I8},
};

// The value a 32-bit constant load leaves, when `ins` is one.
bool constant_i4(const InterpIrInst* ins, int32_t* value) {
  if (ins->opcode >= VINT_LDC_I4_M1 && ins->opcode <= VINT_LDC_I4_8) {
    *value = ins->opcode - VINT_LDC_I4_0;
    return true;
  }
  if (ins->opcode == VINT_LDC_I4_S) {
    *value = static_cast<int16_t>(ins->data[0]);
    return true;
  }
  if (ins->opcode == VINT_LDC_I4) {
    *value = vint_read32(ins->data);
    return true;
  }
  return false;
}

bool Translator::convert(int cil) {
  if (!pop_needs(1)) return true;
  InterpStackEntry& top = td_->sp[-1];
  bool pointer = top.type == STACK_TYPE_MP || top.type == STACK_TYPE_O;
  if (pointer && (cil == CEE_CONV_U || ((cil == CEE_CONV_I8 || cil == CEE_CONV_U8 || cil == CEE_CONV_I) &&
                                        (top.type == STACK_TYPE_MP || cil == CEE_CONV_I)))) {
    if (cil != CEE_CONV_U) top.type = STACK_TYPE_I8;
    return true;
  }
  // conv.i8 / conv.u8 right after a 32-bit constant load become one 64-bit load.
  InterpIrInst* last = td_->cbb->last_ins;
  int32_t constant;
  if ((cil == CEE_CONV_I8 || cil == CEE_CONV_U8) && top.type == STACK_TYPE_I4 && last && last->dreg == top.var &&
      constant_i4(last, &constant)) {
    td_->cbb->last_ins = last->prev;
    if (last->prev)
      last->prev->next = nullptr;
    else
      td_->cbb->first_ins = nullptr;
    td_->sp--;
    push_simple_type(td_, STACK_TYPE_I8);
    InterpIrInst* ins = interp_add_ins(td_, VINT_LDC_I8);
    ins->dreg = td_->sp[-1].var;
    int64_t wide = cil == CEE_CONV_I8 ? static_cast<int64_t>(constant)
                                      : static_cast<int64_t>(static_cast<uint32_t>(constant));
    vint_write64(ins->data, wide);
    return true;
  }
  for (const ConvRow& row : kConversions) {
    if (row.cil != cil) continue;
    int form = form_of(top.type);
    int opcode = form < 0 ? kBad : row.by_form[form];
    if (opcode == kBad) return invalid(), true;
    if (opcode == kRetype) {
      top.type = static_cast<uint8_t>(row.result);
      top.klass = nullptr;
      return true;
    }
    emit_unop(opcode, row.result);
    return true;
  }
  return invalid(), true;
}

bool Translator::branch(int target, bool conditional, int opcode, int pops) {
  int next = static_cast<int>(td_->ip - td_->il_code);
  if (!pop_needs(pops)) return true;
  int sources[2] = {-1, -1};
  for (int i = 0; i < pops; i++) sources[i] = td_->sp[i - pops].var;
  td_->sp -= pops;
  if (conditional && next >= td_->code_size) return not_yet("a conditional branch that falls off the body");
  InterpIrBlock* target_bb = td_->offset_to_bb[target];
  if (target <= td_->current_il_offset && vexa_threads_suspend_policy() != VEXA_THREADS_SUSPEND_FULL_PREEMPTIVE)
    interp_add_ins(td_, VINT_SAFEPOINT);
  link_and_record(target_bb);
  if (target == next) {
    if (conditional) interp_add_ins(td_, VINT_NOP);
  } else {
    InterpIrInst* ins = interp_add_ins(td_, opcode);
    for (int i = 0; i < pops; i++) ins->sregs[i] = sources[i];
    ins->info.target_bb = target_bb;
  }
  if (!conditional) falls_through_ = false;
  return true;
}

bool Translator::do_switch(Reader& r, int) {
  uint32_t n = r.read<uint32_t>();
  if (!pop_needs(1)) return true;
  if (td_->sp[-1].type != STACK_TYPE_I4) return invalid(), true;
  int selector = td_->sp[-1].var;
  td_->sp--;
  const uint8_t* targets = td_->ip;
  td_->ip += 4 * static_cast<size_t>(n);
  int next = static_cast<int>(td_->ip - td_->il_code);
  InterpIrInst* ins = interp_add_ins_explicit(td_, VINT_SWITCH, 4 + 2 * static_cast<int>(n));
  ins->sregs[0] = selector;
  vint_write32(ins->data, static_cast<int32_t>(n));
  auto** table = static_cast<InterpIrBlock**>(interp_alloc0(td_, sizeof(InterpIrBlock*) * (n ? n : 1)));
  for (uint32_t i = 0; i < n; i++) {
    int32_t delta;
    memcpy(&delta, targets + 4 * i, 4);
    table[i] = td_->offset_to_bb[next + delta];
    link_and_record(table[i]);
  }
  ins->info.target_bb_table = table;
  return true;
}

bool Translator::ret() {
  VexaType* rtype = vexa_type_get_underlying_type(sig_->ret);
  int vint = vexa_vint_type(rtype);
  if (vint == VINT_TYPE_VOID) {
    if (height() != 0) return invalid(), true;
    interp_add_ins(td_, td_->flags & TD_FLAG_HAS_LOCALLOC ? VINT_RET_VOID_LOCALLOC : VINT_RET_VOID);
    falls_through_ = false;
    return true;
  }
  if (!pop_needs(1)) return true;
  int have = td_->sp[-1].type;
  if (have == STACK_TYPE_I4 && vint == VINT_TYPE_I8 && !vexa_type_is_byref_internal(rtype))
    emit_unop(rtype->type == VEXA_TYPE_U ? VINT_CONV_I8_U4 : VINT_CONV_I8_I4, STACK_TYPE_I8);
  else if (have == STACK_TYPE_R8 && vint == VINT_TYPE_R4)
    emit_unop(VINT_CONV_R4_R8, STACK_TYPE_R4);
  else if (have == STACK_TYPE_R4 && vint == VINT_TYPE_R8)
    emit_unop(VINT_CONV_R8_R4, STACK_TYPE_R8);
  int opcode;
  switch (vint) {
    case VINT_TYPE_I1: opcode = VINT_RET_I1; break;
    case VINT_TYPE_U1: opcode = VINT_RET_U1; break;
    case VINT_TYPE_I2: opcode = VINT_RET_I2; break;
    case VINT_TYPE_U2: opcode = VINT_RET_U2; break;
    case VINT_TYPE_VT: opcode = VINT_RET_VT; break;
    default: opcode = VINT_RET; break;
  }
  if (td_->flags & TD_FLAG_HAS_LOCALLOC) {
    // The releasing returns have no narrowing forms: the value is narrowed first.
    static const int kNarrow[] = {VINT_MOV_I4_I1, VINT_MOV_I4_U1, VINT_MOV_I4_I2, VINT_MOV_I4_U2};
    if (vint <= VINT_TYPE_U2) {
      InterpIrInst* narrow = interp_add_ins(td_, kNarrow[vint]);
      narrow->dreg = narrow->sregs[0] = td_->sp[-1].var;
    }
    opcode = opcode == VINT_RET_VT ? VINT_RET_VT_LOCALLOC : VINT_RET_LOCALLOC;
  }
  InterpIrInst* ins = interp_add_ins(td_, opcode);
  ins->sregs[0] = td_->sp[-1].var;
  if (opcode == VINT_RET_VT || opcode == VINT_RET_VT_LOCALLOC)
    ins->data[0] = static_cast<uint16_t>(td_->vars[td_->sp[-1].var].size);
  td_->sp--;
  if (height() != 0) invalid();
  falls_through_ = false;
  return true;
}

// Each argument entry converted in place to its parameter's stack form
// (I4 to native int, R4 and R8 to the other width); `first` is the index of
// the first parameter's entry below the top.
bool Translator::convert_args(VexaMethodSignature* sig, int n) {
  for (int i = 0; i < sig->param_count; i++) {
    InterpStackEntry* entry = td_->sp - n + (n - sig->param_count) + i;
    VexaType* ptype = vexa_type_get_underlying_type(sig->params[i]);
    int want = vexa_type_is_byref_internal(ptype) ? int{STACK_TYPE_I8} : vexa_vint_stack_type[vexa_vint_type(ptype)];
    int conv = -1;
    if (entry->type == STACK_TYPE_I4 && want == STACK_TYPE_I8) conv = ptype->type == VEXA_TYPE_U ? int{VINT_CONV_I8_U4} : int{VINT_CONV_I8_I4};
    else if (entry->type == STACK_TYPE_R8 && want == STACK_TYPE_R4) conv = VINT_CONV_R4_R8;
    else if (entry->type == STACK_TYPE_R4 && want == STACK_TYPE_R8) conv = VINT_CONV_R8_R4;
    if (conv >= 0) {
      // In place: the slot is 8 bytes whatever it holds.
      InterpIrInst* ins = interp_add_ins(td_, conv);
      ins->dreg = ins->sregs[0] = entry->var;
      entry->type = static_cast<uint8_t>(want);
    }
  }
  return true;
}

// A method whose code depends on type arguments it was not given: a generic
// method or a method of a generic type definition, or one instantiated over
// open type arguments. The interpreter runs each instantiation with its own
// code, so only closed methods can be called or pointed to.
static bool is_open_method(VexaMethod* method) {
  if (method->bits & VEXA_METHOD_IS_GENERIC) return true;
  if (VexaGenericContext* ctx = vexa_method_get_context(method))
    return (ctx->class_inst && ctx->class_inst->is_open) || (ctx->method_inst && ctx->method_inst->is_open);
  return vexa_class_try_get_generic_container(method->klass) != nullptr;
}

// A generic virtual method: its implementation depends on the object's
// class and the method's type arguments, so it has no vtable slot.
static bool is_generic_virtual(VexaMethod* method) {
  VexaGenericContext* ctx = vexa_method_get_context(method);
  return ctx && ctx->method_inst;
}

// A call of a closed method with an IL body: static or instance,
// direct, or through the vtable for a virtual method of a class that is not
// sealed. The arguments (`this` first) are the top stack slots, consecutive
// in the frame's stack area, so the callee's frame starts at the first of
// them; its result replaces them at the same place (a void call still names
// that place).
bool Translator::call(Reader& r, bool is_virtual) {
  uint32_t token = r.read<uint32_t>();
  if (r.fail) return true;
  if (!td_->imethod_of) return not_yet("calls outside the transform driver");
  VexaMethod* target = method_of_token(token);
  if (!target) return false;
  VexaMethodSignature* tsig = vexa_method_signature(target);
  int intrinsic = -1;
  if (tsig && interp_handle_intrinsics(td_, target, nullptr, tsig, readonly_, &intrinsic)) return true;
  if (intrinsic >= 0) return intrinsic_call(intrinsic, tsig);
  uint32_t iflags = 0;
  uint32_t mflags = vexa_method_get_flags(target, &iflags);
  bool dispatch = is_virtual && tsig && tsig->hasthis && (mflags & VEXA_METHOD_ATTR_VIRTUAL) &&
                  !(mflags & VEXA_METHOD_ATTR_FINAL) && !(vexa_class_get_flags(target->klass) & 0x100);
  // A direct call of an internal call (outside the runtime's own wrappers)
  // runs its managed-to-native wrapper, which the interpreter runs too.
  if (td_->native_wrapper_of && !dispatch && !is_wrapper() && (iflags & 0x1000) && !target->klass->rank && tsig &&
      !tsig->generic_param_count && tsig->call_convention != VEXA_CALL_VARARG) {
    target = td_->native_wrapper_of(target);
    if (!target) return not_yet("an internal call without its wrapper");
    tsig = vexa_method_signature(target);
    mflags = vexa_method_get_flags(target, &iflags);
  }
  // Platform invokes and methods of the classes named with "jit=" run as
  // compiled code (the JIT compiles a platform invoke through its
  // managed-to-native wrapper).
  bool compiled = !dispatch && tsig &&
                  ((mflags & VEXA_METHOD_ATTR_PINVOKE_IMPL) ? tsig->param_count <= INTERP_JIT_CALL_MAX_PARAMS && !tsig->generic_param_count &&
                                                                  tsig->call_convention != VEXA_CALL_VARARG
                                                            : vexa_interp_jit_call_supported(target, tsig));
  bool through_delegate = tsig && tsig->hasthis && interp_is_delegate_invoke(target) &&
                          tsig->call_convention != VEXA_CALL_VARARG && !tsig->generic_param_count;
  if (through_delegate) dispatch = false;
  if (!compiled && !through_delegate &&
      (!tsig || tsig->call_convention == VEXA_CALL_VARARG ||
       is_open_method(target) || (dispatch && is_generic_virtual(target)) || (mflags & VEXA_METHOD_ATTR_PINVOKE_IMPL) ||
       (!dispatch && ((mflags & VEXA_METHOD_ATTR_ABSTRACT) || (iflags & 0x1003)))))
    return not_yet("calls of open or generic virtual, vararg, native or bodiless methods");
  int slot = -1;
  if (dispatch) {
    // An interface method's slot lies below the vtable, in the doubled IMT.
    if (vexa_class_is_interface(target->klass))
      slot = vexa_method_get_imt_slot(target) - 2 * VEXA_IMT_SIZE;
    else
      slot = vexa_method_get_vtable_slot(target);
    if (slot < -2 * VEXA_IMT_SIZE || slot > INT16_MAX) return not_yet("a virtual call without a vtable slot");
  }
  int n = tsig->param_count + (tsig->hasthis ? 1 : 0);
  if (!pop_needs(n)) return true;
  if (tsig->hasthis) {
    int this_type = td_->sp[-n].type;
    if (this_type != STACK_TYPE_O && this_type != STACK_TYPE_MP && this_type != STACK_TYPE_I8) return invalid(), true;
    // A callvirt that needs no dispatch still fails on a null `this`.
    if (is_virtual && !dispatch) {
      InterpIrInst* ins = interp_add_ins(td_, VINT_CKNULL);
      ins->dreg = ins->sregs[0] = td_->sp[-n].var;
    }
  }
  convert_args(tsig, n);
  td_->sp -= n;
  int dreg = push_call_result(tsig);
  if (through_delegate) {
    // The parameters' bytes after the delegate, each in its own slots.
    int size = 0;
    for (int i = 0; i < tsig->param_count; i++) {
      int align = 0;
      VexaType* ptype = vexa_type_get_underlying_type(tsig->params[i]);
      size += vint_align_up(vexa_interp_type_size(ptype, vexa_vint_type(ptype), &align), 8);
    }
    InterpIrInst* ins = interp_add_ins(td_, VINT_CALL_DELEGATE);
    ins->dreg = dreg;
    ins->sregs[0] = dreg;
    ins->data[0] = static_cast<uint16_t>(size);
    ins->data[1] = static_cast<uint16_t>(get_data_item_index(td_, tsig));
    return true;
  }
  InterpIrInst* ins = interp_add_ins(td_, dispatch ? VINT_CALLVIRT_FAST : compiled ? VINT_VEXA_JIT_CALL : VINT_CALL);
  ins->dreg = dreg;
  ins->sregs[0] = dreg;
  ins->data[0] = static_cast<uint16_t>(get_data_item_index_imethod(td_, td_->imethod_of(target)));
  if (dispatch) ins->data[1] = static_cast<uint16_t>(slot);
  return true;
}

// A call replaced by one opcode: the arguments are its sources, the result
// its destination.
bool Translator::intrinsic_call(int opcode, VexaMethodSignature* sig) {
  int n = sig->param_count + (sig->hasthis ? 1 : 0);
  if (!pop_needs(n)) return true;
  convert_args(sig, n);
  int sources[3] = {-1, -1, -1};
  for (int i = 0; i < n && i < 3; i++) sources[i] = td_->sp[i - n].var;
  td_->sp -= n;
  int dreg = push_call_result(sig);
  InterpIrInst* ins = interp_add_ins(td_, opcode);
  for (int i = 0; i < vexa_interp_op_sregs[opcode] && i < 3; i++) ins->sregs[i] = sources[i];
  if (vexa_interp_op_dregs[opcode]) ins->dreg = dreg;
  return true;
}

int Translator::push_call_result(VexaMethodSignature* sig) {
  VexaType* rtype = vexa_type_get_underlying_type(sig->ret);
  if (vexa_vint_type(rtype) == VINT_TYPE_VOID) {
    push_simple_type(td_, STACK_TYPE_I8);
    td_->sp--;
    return td_->sp[0].var;
  }
  push_for_type(rtype);
  return td_->sp[-1].var;
}

// ldftn and ldvirtftn: the method's interpreter record as a function
// pointer (ldvirtftn resolves it on the object's class at run time).
bool Translator::function_pointer(int op, Reader& r) {
  uint32_t token = r.read<uint32_t>();
  if (r.fail) return true;
  if (!td_->imethod_of) return not_yet("function pointers outside the transform driver");
  VexaMethod* target = method_of_token(token);
  if (!target) return false;
  uint32_t iflags = 0;
  uint32_t mflags = vexa_method_get_flags(target, &iflags);
  if (is_open_method(target) || (op == CEE_LDVIRTFTN && is_generic_virtual(target)) ||
      (mflags & VEXA_METHOD_ATTR_PINVOKE_IMPL) || (iflags & 0x1003) || (op == CEE_LDFTN && (mflags & VEXA_METHOD_ATTR_ABSTRACT)))
    return not_yet("function pointers to open, generic virtual, native or bodiless methods");
  int item = get_data_item_index_imethod(td_, td_->imethod_of(target));
  if (op == CEE_LDFTN) {
    push_simple_type(td_, STACK_TYPE_I8);
    InterpIrInst* ins = interp_add_ins(td_, VINT_LDFTN);
    ins->dreg = td_->sp[-1].var;
    ins->data[0] = static_cast<uint16_t>(item);
    return true;
  }
  if (!pop_needs(1)) return true;
  if (td_->sp[-1].type != STACK_TYPE_O) return invalid(), true;
  replace_top(VINT_LDVIRTFTN, STACK_TYPE_I8, nullptr)->data[0] = static_cast<uint16_t>(item);
  return true;
}

// A delegate constructor the runtime implements: (object target, native int
// function pointer).
static bool n_params_are_delegate_ctor(VexaMethodSignature* sig) {
  return sig->param_count == 2 && sig->params[0]->type == VEXA_TYPE_OBJECT &&
         (sig->params[1]->type == VEXA_TYPE_I || sig->params[1]->type == VEXA_TYPE_U);
}

// An unmanaged signature whose values cross unchanged: integers, floats and
// pointers, no `this`, no by-reference or value-type parameter.
static bool blittable_native_signature(VexaMethodSignature* sig) {
  auto blittable = [](VexaType* type, bool is_return) {
    if (vexa_type_is_byref_internal(type)) return false;
    switch (type->type) {
      case VEXA_TYPE_VOID: return is_return;
      case VEXA_TYPE_I1: case VEXA_TYPE_U1: case VEXA_TYPE_I2: case VEXA_TYPE_U2: case VEXA_TYPE_I4:
      case VEXA_TYPE_U4: case VEXA_TYPE_I8: case VEXA_TYPE_U8: case VEXA_TYPE_I: case VEXA_TYPE_U:
      case VEXA_TYPE_R4: case VEXA_TYPE_R8: case VEXA_TYPE_PTR: case VEXA_TYPE_FNPTR: return true;
      default: return false;
    }
  };
  if (sig->hasthis || sig->call_convention == VEXA_CALL_VARARG || sig->generic_param_count || !blittable(sig->ret, true))
    return false;
  for (int i = 0; i < sig->param_count; i++)
    if (!blittable(sig->params[i], false)) return false;
  return true;
}

// A managed indirect call: the function pointer on top, the arguments below
// it in consecutive slots.
bool Translator::calli(Reader& r, bool extra_arg) {
  uint32_t token = r.read<uint32_t>();
  if (r.fail) return true;
  VexaMethodSignature* csig;
  if (is_wrapper()) {
    csig = static_cast<VexaMethodSignature*>(wrapper_datum(token));
    if (!csig) return false;
  } else {
    if ((token >> 24) != 0x11) return invalid(), true;  // a stand-alone signature
    csig = vexa_metadata_parse_signature_checked(image(), token, error_);
    if (csig && context()) csig = vexa_inflate_generic_signature(csig, context(), error_);
  }
  if (!csig) {
    if (is_ok(error_)) vexa_error_set_invalid_program(error_, "%s", "Invalid signature token");
    return false;
  }
  // In a managed-to-native wrapper every indirect call is the native call,
  // its arguments already in their native form.
  bool in_native_wrapper = vexa_method_wrapper_type(td_->method) == VEXA_WRAPPER_MANAGED_TO_NATIVE &&
                           csig->call_convention != VEXA_CALL_VARARG && !csig->generic_param_count;
  bool native = in_native_wrapper || (csig->pinvoke && blittable_native_signature(csig));
  if (!native && (csig->call_convention != VEXA_CALL_DEFAULT || csig->pinvoke || csig->generic_param_count))
    return not_yet("native and vararg indirect calls");
  int n = csig->param_count + (csig->hasthis ? 1 : 0);
  if (!pop_needs(n + 1 + (extra_arg ? 1 : 0))) return true;
  int pointer_type = td_->sp[-1].type;
  if (pointer_type != STACK_TYPE_I8) return invalid(), true;
  int pointer = td_->sp[-1].var;
  td_->sp--;
  if (extra_arg) {
    if (native || form_of(td_->sp[-1].type) != 1) return invalid(), true;
    td_->sp--;
  }
  convert_args(csig, n);
  td_->sp -= n;
  int dreg = push_call_result(csig);
  if (native) {
    // Outside a wrapper: called directly, without a marshalling wrapper
    // (its signature needs none), in a GC-safe region. Inside a
    // managed-to-native wrapper the wrapper's own switch decides: a wrapper
    // of an internal call that manages its thread state itself has none,
    // and that call must not find its thread already GC-safe.
    if (!in_native_wrapper) interp_add_ins(td_, VINT_VEXA_ENABLE_GCTRANS);
    InterpIrInst* ins = interp_add_ins(td_, VINT_CALLI_NAT);
    ins->dreg = dreg;
    ins->sregs[0] = pointer;
    ins->sregs[1] = dreg;
    ins->data[0] = static_cast<uint16_t>(get_data_item_index(td_, csig));
    ins->data[1] = 0xFFFF;  // no managed method behind the call
    ins->data[2] = save_last_error_ ? 1 : 0;
    save_last_error_ = false;
    ins->data[3] = static_cast<uint16_t>(get_data_item_new(td_, nullptr));
    return true;
  }
  InterpIrInst* ins = interp_add_ins(td_, VINT_CALLI);
  ins->dreg = dreg;
  ins->sregs[0] = pointer;
  ins->sregs[1] = dreg;
  return true;
}

VexaClass* Translator::class_of_token(Reader& r) {
  uint32_t token = r.read<uint32_t>();
  if (r.fail) return nullptr;
  VexaClass* klass = is_wrapper() ? static_cast<VexaClass*>(wrapper_datum(token))
                                  : vexa_class_get_and_inflate_typespec_checked(image(), token, context(), error_);
  if (!klass && is_ok(error_)) vexa_error_set_invalid_program(error_, "%s", "Invalid type token");
  if (klass && vexa_class_has_failure(klass)) {
    vexa_error_set_for_class_failure(error_, klass);
    return nullptr;
  }
  return klass;
}

// Pops the top entry and pushes the result of `opcode` applied to it.
InterpIrInst* Translator::replace_top(int opcode, int stack_type, VexaClass* klass) {
  int source = td_->sp[-1].var;
  td_->sp--;
  push_type(td_, stack_type, klass);
  InterpIrInst* ins = interp_add_ins(td_, opcode);
  ins->sregs[0] = source;
  ins->dreg = td_->sp[-1].var;
  return ins;
}

// The top entry made the stack form of a value of `type` before a store:
// I4 widened for native-sized targets, floats to the target's width.
bool Translator::convert_value_to(VexaType* type) {
  if (!pop_needs(1)) return false;
  int want = vexa_type_is_byref_internal(type) ? int{STACK_TYPE_I8} : vexa_vint_stack_type[vexa_vint_type(type)];
  int have = td_->sp[-1].type;
  if (have == STACK_TYPE_I4 && want == STACK_TYPE_I8)
    emit_unop(type->type == VEXA_TYPE_U ? VINT_CONV_I8_U4 : VINT_CONV_I8_I4, STACK_TYPE_I8);
  else if (have == STACK_TYPE_I8 && want == STACK_TYPE_I4)
    emit_unop(VINT_MOV_8, STACK_TYPE_I4);  // a native int truncated to 32 bits
  else if (have == STACK_TYPE_R8 && want == STACK_TYPE_R4)
    emit_unop(VINT_CONV_R4_R8, STACK_TYPE_R4);
  else if (have == STACK_TYPE_R4 && want == STACK_TYPE_R8)
    emit_unop(VINT_CONV_R8_R4, STACK_TYPE_R8);
  have = td_->sp[-1].type;
  if (want == STACK_TYPE_VT ? have != STACK_TYPE_VT : form_of(have) != form_of(want)) {
    invalid();
    return false;
  }
  // A value of another size would be copied past the end of its destination.
  if (want == STACK_TYPE_VT) {
    uint32_t align = 0;
    if (td_->vars[td_->sp[-1].var].size != vexa_class_value_size(vexa_class_from_vexa_type_internal(type), &align)) {
      invalid();
      return false;
    }
  }
  return true;
}

// Object creation: the object (or, for a value type, a zeroed value and its
// address) is placed below the arguments, which move up to make room, and
// the constructor is called with it as `this`. The object or value is the
// result.
bool Translator::newobj(Reader& r) {
  uint32_t token = r.read<uint32_t>();
  if (r.fail) return true;
  if (!td_->imethod_of) return not_yet("object creation outside the transform driver");
  VexaMethod* ctor = method_of_token(token);
  if (!ctor) return false;
  VexaClass* klass = ctor->klass;
  VexaMethodSignature* csig = vexa_method_signature(ctor);
  if (!csig || !csig->hasthis) return invalid(), true;
  if (vexa_class_has_failure(klass)) {
    vexa_error_set_for_class_failure(error_, klass);
    return false;
  }
  if (vexa_class_get_flags(klass) & 0x80) {  // abstract
    char* name = vexa_type_full_name(m_class_get_byval_arg(klass));
    vexa_error_set_member_access(error_, "Cannot create an abstract class: %s", name);
    vexaeg_g_free(name);
    return false;
  }
  uint32_t iflags = 0;
  uint32_t mflags = vexa_method_get_flags(ctor, &iflags);
  if (klass == vexa_defaults.string_class || klass->rank || m_class_is_simd_type(klass) ||
      vexa_class_is_nullable(klass) || klass == vexa_defaults.int_class || klass == vexa_defaults.uint_class ||
      csig->call_convention == VEXA_CALL_VARARG || is_open_method(ctor) ||
      (mflags & (VEXA_METHOD_ATTR_ABSTRACT | VEXA_METHOD_ATTR_PINVOKE_IMPL)) ||
      ((iflags & 0x1003) && !(interp_is_delegate_ctor(ctor) && n_params_are_delegate_ctor(csig))))
    return not_yet("creation of strings, arrays, special value types and objects with native constructors");
  VexaVTable* vtable = vexa_class_vtable_checked(klass, error_);
  if (!vtable) return false;
  int n = csig->param_count;
  if (!pop_needs(n)) return true;
  convert_args(csig, n);
  std::vector<InterpStackEntry> args(td_->sp - n, td_->sp);
  td_->sp -= n;
  bool is_vt = m_class_is_valuetype(klass);
  int result, this_var;
  if (is_vt) {
    push_type(td_, STACK_TYPE_VT, klass);
    result = td_->sp[-1].var;
    push_simple_type(td_, STACK_TYPE_MP);
    this_var = td_->sp[-1].var;
  } else {
    push_type(td_, STACK_TYPE_O, klass);
    result = this_var = td_->sp[-1].var;
  }
  std::vector<int> moved(static_cast<size_t>(n));
  for (int i = 0; i < n; i++) {
    push_type_explicit(td_, args[i].type, args[i].klass, td_->vars[args[i].var].size);
    moved[i] = td_->sp[-1].var;
  }
  // Highest first: each argument moves up past its own old place only.
  for (int i = n - 1; i >= 0; i--) {
    bool vt = args[i].type == STACK_TYPE_VT;
    InterpIrInst* ins = interp_add_ins(td_, vt ? VINT_MOV_VT : VINT_MOV_8);
    ins->sregs[0] = args[i].var;
    ins->dreg = moved[i];
    if (vt) ins->data[0] = static_cast<uint16_t>(td_->vars[args[i].var].size);
  }
  td_->sp -= n;
  int item = get_data_item_index_imethod(td_, td_->imethod_of(ctor));
  InterpIrInst* ins;
  if (is_vt) {
    td_->sp--;  // the address slot belongs to the call only
    ins = interp_add_ins(td_, VINT_NEWOBJ_VT);
    ins->data[0] = static_cast<uint16_t>(item);
    ins->data[1] = static_cast<uint16_t>(vint_align_up(td_->vars[result].size, VINT_STACK_SLOT_SIZE));
  } else if (vexa_class_has_finalizer(klass)) {
    ins = interp_add_ins(td_, VINT_NEWOBJ_SLOW);
    ins->data[0] = static_cast<uint16_t>(item);
  } else {
    ins = interp_add_ins(td_, VINT_NEWOBJ);
    ins->data[0] = static_cast<uint16_t>(item);
    ins->data[1] = static_cast<uint16_t>(get_data_item_index(td_, vtable));
  }
  ins->dreg = result;
  ins->sregs[0] = this_var;
  return true;
}

// Instance and static fields. The receiver of an instance field is an
// object, or the address of a value (whose fields lie 16 bytes nearer than
// in its boxed form).
bool Translator::field(int op, Reader& r) {
  uint32_t token = r.read<uint32_t>();
  if (r.fail) return true;
  VexaClass* klass = nullptr;
  VexaClassField* field = nullptr;
  if (is_wrapper()) {
    field = static_cast<VexaClassField*>(wrapper_datum(token));
    if (field) klass = vexa_field_parent(field);
  } else {
    field = vexa_field_from_token_checked(image(), token, &klass, context(), error_);
  }
  if (!field) {
    if (is_ok(error_)) vexa_error_set_invalid_program(error_, "%s", "Invalid field token");
    return false;
  }
  VexaType* ftype = vexa_field_get_type_checked(field, error_);
  if (!ftype) return false;
  VexaClass* parent = vexa_field_parent(field);
  if (vexa_class_has_failure(parent)) {
    vexa_error_set_for_class_failure(error_, parent);
    return false;
  }
  if (vexa_field_is_from_update(field)) return not_yet("fields added by a metadata update");
  // Wrappers reach whatever field they were made for.
  if (vexa_method_wrapper_type(td_->method) == VEXA_WRAPPER_NONE && !vexa_method_can_access_field(td_->method, field)) {
    char* field_name = vexa_field_full_name(field);
    char* method_name = vexa_method_get_full_name(td_->method);
    vexa_error_set_generic_error(error_, "System", "FieldAccessException", "Field `%s' is inaccessible from method `%s'\n",
                                 field_name, method_name);
    vexaeg_g_free(field_name);
    vexaeg_g_free(method_name);
    return false;
  }
  bool is_static = vexa_field_get_flags(field) & VEXA_FIELD_ATTR_STATIC;
  bool instance_op = op == CEE_LDFLD || op == CEE_LDFLDA || op == CEE_STFLD;
  if (is_static) {
    if (op == CEE_STFLD) return not_yet("stfld of a static field");
    if (instance_op) {
      if (!pop_needs(1)) return true;
      td_->sp--;
    }
    return static_field(op, field, ftype);
  }
  if (!instance_op) return invalid(), true;
  int needed = op == CEE_STFLD ? 2 : 1;
  if (op == CEE_STFLD && !convert_value_to(ftype)) return true;
  if (!pop_needs(needed)) return true;
  InterpStackEntry receiver = td_->sp[-needed];
  if (receiver.type == STACK_TYPE_VT) {
    if (op != CEE_LDFLD) return invalid(), true;
    // The value's address is taken into the slot above it; the field is
    // read through it before the result replaces the value.
    td_->vars[receiver.var].indirects++;
    push_simple_type(td_, STACK_TYPE_MP);
    InterpIrInst* ins = interp_add_ins(td_, VINT_LDLOCA_S);
    ins->sregs[0] = receiver.var;
    ins->dreg = td_->sp[-1].var;
    receiver = td_->sp[-1];
    td_->sp--;
  }
  if (receiver.type != STACK_TYPE_O && receiver.type != STACK_TYPE_MP && receiver.type != STACK_TYPE_I8)
    return invalid(), true;
  int offset = field->offset - (m_class_is_valuetype(parent) ? 16 : 0);
  if (offset < 0 || offset > 0xFFFF) return not_yet("a field at this offset");
  int vint = vexa_type_is_byref_internal(ftype) ? int{VINT_TYPE_I8} : vexa_vint_type(ftype);
  if (op == CEE_LDFLDA) {
    int opcode = receiver.type == STACK_TYPE_MP ? (offset ? VINT_LDFLDA_UNSAFE : VINT_MOV_8) : VINT_LDFLDA;
    InterpIrInst* ins = replace_top(opcode, STACK_TYPE_MP, nullptr);
    if (opcode != VINT_MOV_8) ins->data[0] = static_cast<uint16_t>(offset);
    return true;
  }
  if (op == CEE_LDFLD) {
    td_->sp--;
    push_for_type(ftype);
    InterpIrInst* ins = interp_add_ins(td_, vint == VINT_TYPE_VT ? VINT_LDFLD_VT : VINT_LDFLD_I1 + vint);
    ins->sregs[0] = receiver.var;
    ins->dreg = td_->sp[-1].var;
    ins->data[0] = static_cast<uint16_t>(offset);
    if (vint == VINT_TYPE_VT) ins->data[1] = static_cast<uint16_t>(td_->vars[ins->dreg].size);
    return true;
  }
  int value = td_->sp[-1].var;
  td_->sp -= 2;
  int opcode = VINT_STFLD_I1 + vint;
  VexaClass* vt_class = nullptr;
  if (vint == VINT_TYPE_VT) {
    vt_class = vexa_class_from_vexa_type_internal(ftype);
    opcode = m_class_has_references(vt_class) ? VINT_STFLD_VT : VINT_STFLD_VT_NOREF;
  }
  InterpIrInst* ins = interp_add_ins(td_, opcode);
  ins->sregs[0] = receiver.var;
  ins->sregs[1] = value;
  ins->data[0] = static_cast<uint16_t>(offset);
  if (opcode == VINT_STFLD_VT) ins->data[1] = static_cast<uint16_t>(get_data_item_index(td_, vt_class));
  if (opcode == VINT_STFLD_VT_NOREF) ins->data[1] = static_cast<uint16_t>(td_->vars[value].size);
  return true;
}

// A static field through its class's vtable (which runs the class's
// initialiser first at run time) and the address of its storage.
bool Translator::static_field(int op, VexaClassField* field, VexaType* ftype) {
  VexaClass* parent = vexa_field_parent(field);
  if (vexa_field_get_flags(field) & VEXA_FIELD_ATTR_LITERAL) {
    vexa_error_set_generic_error(error_, "System", "MissingFieldException", "%s",
                                 "Using static instructions with literal field");
    return false;
  }
  if (vexa_class_field_is_special_static(field)) return not_yet("thread-static fields");
  VexaVTable* vtable = vexa_class_vtable_checked(parent, error_);
  if (!vtable) return false;
  uint8_t* data = static_cast<uint8_t*>(vexa_vtable_get_static_field_data(vtable));
  if (!data || field->offset < 0) return not_yet("a static field without storage");
  void* address = data + field->offset;
  int vtable_item = get_data_item_index(td_, vtable);
  int address_item = get_data_item_index(td_, address);
  if (vtable_item > 0xFFFF || address_item > 0xFFFF) return not_yet("wide static-field operands");
  int vint = vexa_type_is_byref_internal(ftype) ? int{VINT_TYPE_I8} : vexa_vint_type(ftype);
  InterpIrInst* ins;
  if (op == CEE_LDSFLDA || op == CEE_LDFLDA) {
    push_simple_type(td_, STACK_TYPE_MP);
    ins = interp_add_ins(td_, VINT_LDSFLDA);
    ins->dreg = td_->sp[-1].var;
  } else if (op == CEE_LDSFLD || op == CEE_LDFLD) {
    push_for_type(ftype);
    ins = interp_add_ins(td_, vint == VINT_TYPE_VT ? VINT_LDSFLD_VT : VINT_LDSFLD_I1 + vint);
    ins->dreg = td_->sp[-1].var;
    if (vint == VINT_TYPE_VT) ins->data[2] = static_cast<uint16_t>(td_->vars[ins->dreg].size);
  } else {
    if (!convert_value_to(ftype)) return true;
    int value = td_->sp[-1].var;
    td_->sp--;
    ins = interp_add_ins(td_, vint == VINT_TYPE_VT ? VINT_STSFLD_VT : VINT_STSFLD_I1 + vint);
    ins->sregs[0] = value;
    if (vint == VINT_TYPE_VT) ins->data[2] = static_cast<uint16_t>(td_->vars[value].size);
  }
  ins->data[0] = static_cast<uint16_t>(vtable_item);
  ins->data[1] = static_cast<uint16_t>(address_item);
  return true;
}

// The element forms by CIL opcode: the interpreter load or store and the
// stack type of a loaded element.
struct ElementRow {
  int cil;
  int opcode;
  int stack_type;
  VexaClass* VexaDefaults::*element;  // the element class a store converts its value to
};
const ElementRow kElementRows[] = {
    {CEE_LDELEM_I1, VINT_LDELEM_I1, STACK_TYPE_I4, &VexaDefaults::sbyte_class},
    {CEE_LDELEM_U1, VINT_LDELEM_U1, STACK_TYPE_I4, &VexaDefaults::byte_class},
    {CEE_LDELEM_I2, VINT_LDELEM_I2, STACK_TYPE_I4, &VexaDefaults::int16_class},
    {CEE_LDELEM_U2, VINT_LDELEM_U2, STACK_TYPE_I4, &VexaDefaults::uint16_class},
    {CEE_LDELEM_I4, VINT_LDELEM_I4, STACK_TYPE_I4, &VexaDefaults::int32_class},
    {CEE_LDELEM_U4, VINT_LDELEM_U4, STACK_TYPE_I4, &VexaDefaults::uint32_class},
    {CEE_LDELEM_I8, VINT_LDELEM_I8, STACK_TYPE_I8, &VexaDefaults::int64_class},
    {CEE_LDELEM_I, VINT_LDELEM_I8, STACK_TYPE_I8, &VexaDefaults::int_class},
    {CEE_LDELEM_R4, VINT_LDELEM_R4, STACK_TYPE_R4, &VexaDefaults::single_class},
    {CEE_LDELEM_R8, VINT_LDELEM_R8, STACK_TYPE_R8, &VexaDefaults::double_class},
    {CEE_LDELEM_REF, VINT_LDELEM_REF, STACK_TYPE_O, &VexaDefaults::object_class},
    {CEE_STELEM_I, VINT_STELEM_I8, -1, &VexaDefaults::int_class},
    {CEE_STELEM_I1, VINT_STELEM_I1, -1, &VexaDefaults::sbyte_class},
    {CEE_STELEM_I2, VINT_STELEM_I2, -1, &VexaDefaults::int16_class},
    {CEE_STELEM_I4, VINT_STELEM_I4, -1, &VexaDefaults::int32_class},
    {CEE_STELEM_I8, VINT_STELEM_I8, -1, &VexaDefaults::int64_class},
    {CEE_STELEM_R4, VINT_STELEM_R4, -1, &VexaDefaults::single_class},
    {CEE_STELEM_R8, VINT_STELEM_R8, -1, &VexaDefaults::double_class},
    {CEE_STELEM_REF, VINT_STELEM_REF, -1, &VexaDefaults::object_class},
};

// The typed element load and store of an interpreter type.
const int kLdelemByVint[] = {VINT_LDELEM_I1, VINT_LDELEM_U1, VINT_LDELEM_I2, VINT_LDELEM_U2, VINT_LDELEM_I4,
                             VINT_LDELEM_I8, VINT_LDELEM_R4, VINT_LDELEM_R8, VINT_LDELEM_REF};
const int kStelemByVint[] = {VINT_STELEM_I1, VINT_STELEM_U1, VINT_STELEM_I2, VINT_STELEM_U2, VINT_STELEM_I4,
                             VINT_STELEM_I8, VINT_STELEM_R4, VINT_STELEM_R8, VINT_STELEM_REF};

bool Translator::array(int op, Reader& r) {
  if (op == CEE_NEWARR) {
    VexaClass* eclass = class_of_token(r);
    if (!eclass) return r.fail ? true : false;
    if (!pop_needs(1)) return true;
    VexaClass* aclass = vexa_class_create_array(eclass, 1);
    VexaVTable* vtable = aclass ? vexa_class_vtable_checked(aclass, error_) : nullptr;
    if (!vtable) {
      if (is_ok(error_)) vexa_error_set_for_class_failure(error_, aclass ? aclass : eclass);
      return false;
    }
    int type = td_->sp[-1].type;
    if (type != STACK_TYPE_I4 && type != STACK_TYPE_I8) return invalid(), true;
    emit_unop(type == STACK_TYPE_I4 ? VINT_CONV_OVF_U4_I4 : VINT_CONV_OVF_U4_I8, STACK_TYPE_I4);
    replace_top(VINT_NEWARR, STACK_TYPE_O, aclass)->data[0] = static_cast<uint16_t>(get_data_item_index(td_, vtable));
    return true;
  }
  if (op == CEE_LDLEN) {
    if (!pop_needs(1)) return true;
    if (td_->sp[-1].type != STACK_TYPE_O) return invalid(), true;
    replace_top(VINT_LDLEN, STACK_TYPE_I8, nullptr);
    return true;
  }
  bool is_store = op == CEE_STELEM || (op >= CEE_STELEM_I && op <= CEE_STELEM_REF);
  // A token form names the element type.
  VexaClass* eclass = nullptr;
  if (op == CEE_LDELEM || op == CEE_STELEM || op == CEE_LDELEMA) {
    eclass = class_of_token(r);
    if (!eclass) return r.fail ? true : false;
  }
  int needed = is_store ? 3 : 2;
  if (!pop_needs(needed)) return true;
  InterpStackEntry array = td_->sp[-needed];
  InterpStackEntry index = td_->sp[-needed + 1];
  if (array.type != STACK_TYPE_O) return invalid(), true;
  // An I8 index is read as its low 32 bits.
  if (index.type != STACK_TYPE_I4 && index.type != STACK_TYPE_I8) return invalid(), true;
  if (op == CEE_LDELEMA) {
    bool by_size = m_class_is_valuetype(eclass) || after_readonly_;
    td_->sp -= 2;
    push_simple_type(td_, STACK_TYPE_MP);
    InterpIrInst* ins = interp_add_ins(td_, by_size ? VINT_LDELEMA1 : VINT_LDELEMA_TC);
    ins->dreg = td_->sp[-1].var;
    if (by_size) {
      uint32_t align = 0;
      ins->sregs[0] = array.var;
      ins->sregs[1] = index.var;
      ins->data[0] = static_cast<uint16_t>(m_class_is_valuetype(eclass) ? vexa_class_value_size(eclass, &align)
                                                                          : VINT_STACK_SLOT_SIZE);
    } else {
      // The array and its index are consecutive slots: the call-argument area.
      ins->sregs[0] = array.var;
      ins->data[0] = static_cast<uint16_t>(get_data_item_index(td_, eclass));
    }
    return true;
  }
  VexaType* etype = nullptr;
  int opcode = -1;
  int stack_type = -1;
  VexaClass* result_class = nullptr;
  if (eclass) {
    etype = vexa_type_get_underlying_type(m_class_get_byval_arg(eclass));
    int vint = vexa_vint_type(etype);
    if (vint == VINT_TYPE_VT)
      opcode = is_store ? (m_class_has_references(eclass) ? VINT_STELEM_VT : VINT_STELEM_VT_NOREF) : VINT_LDELEM_VT;
    else
      opcode = is_store ? kStelemByVint[vint] : kLdelemByVint[vint];
    stack_type = vexa_vint_stack_type[vint];
    if (stack_type == STACK_TYPE_O || stack_type == STACK_TYPE_VT) result_class = eclass;
  } else {
    for (const ElementRow& row : kElementRows)
      if (row.cil == op) {
        opcode = row.opcode;
        stack_type = row.stack_type;
        etype = m_class_get_byval_arg(vexa_defaults.*row.element);
      }
    if (opcode == VINT_LDELEM_REF && array.klass && array.klass->rank)
      result_class = m_class_get_element_class(array.klass);
  }
  if (is_store) {
    if (!convert_value_to(etype)) return true;
    int value = td_->sp[-1].var;
    td_->sp -= 3;
    InterpIrInst* ins = interp_add_ins(td_, opcode);
    ins->sregs[0] = array.var;
    ins->sregs[1] = index.var;
    ins->sregs[2] = value;
    if (opcode == VINT_STELEM_VT || opcode == VINT_STELEM_VT_NOREF) {
      ins->data[0] = static_cast<uint16_t>(get_data_item_index(td_, eclass));
      ins->data[1] = static_cast<uint16_t>(td_->vars[value].size);
    }
    return true;
  }
  td_->sp -= 2;
  push_type(td_, stack_type, result_class);
  InterpIrInst* ins = interp_add_ins(td_, opcode);
  ins->dreg = td_->sp[-1].var;
  ins->sregs[0] = array.var;
  ins->sregs[1] = index.var;
  if (opcode == VINT_LDELEM_VT) ins->data[0] = static_cast<uint16_t>(td_->vars[ins->dreg].size);
  return true;
}

// Casts: interfaces by the vtable's interface bitmap, plain classes by
// their supertype chain, arrays, nullables and variant generic classes by
// the full assignability test.
bool Translator::cast(VexaClass* klass, bool is_isinst) {
  if (!pop_needs(1)) return true;
  if (td_->sp[-1].type != STACK_TYPE_O) return invalid(), true;
  int opcode;
  if (vexa_class_is_interface(klass) && !vexa_class_has_variant_generic_params(klass))
    opcode = is_isinst ? VINT_ISINST_INTERFACE : VINT_CASTCLASS_INTERFACE;
  else if (klass->rank || vexa_class_is_nullable(klass) || vexa_class_has_variant_generic_params(klass) ||
           vexa_class_is_interface(klass))
    opcode = is_isinst ? VINT_ISINST : VINT_CASTCLASS;
  else
    opcode = is_isinst ? VINT_ISINST_COMMON : VINT_CASTCLASS_COMMON;
  VexaClass* result = is_isinst ? td_->sp[-1].klass : klass;
  replace_top(opcode, STACK_TYPE_O, result)->data[0] = static_cast<uint16_t>(get_data_item_index(td_, klass));
  return true;
}

// Pops an address and pushes the value of `type` it holds.
void Translator::load_through(VexaType* type) {
  int vint = vexa_type_is_byref_internal(type) ? int{VINT_TYPE_I8} : vexa_vint_type(type);
  static const int kLdind[] = {VINT_LDIND_I1, VINT_LDIND_U1, VINT_LDIND_I2, VINT_LDIND_U2, VINT_LDIND_I4,
                               VINT_LDIND_I8, VINT_LDIND_R4, VINT_LDIND_R8, VINT_LDIND_I8};
  int address = td_->sp[-1].var;
  td_->sp--;
  push_for_type(type);
  InterpIrInst* ins = interp_add_ins(td_, vint == VINT_TYPE_VT ? VINT_LDOBJ_VT : kLdind[vint]);
  ins->sregs[0] = address;
  ins->dreg = td_->sp[-1].var;
  if (vint == VINT_TYPE_VT) ins->data[0] = static_cast<uint16_t>(td_->vars[ins->dreg].size);
}

// Pops a value and the address below it and stores the value there.
bool Translator::store_through(VexaType* type) {
  if (!pop_needs(2) || !convert_value_to(type)) return true;
  int type_of_address = td_->sp[-2].type;
  if (type_of_address != STACK_TYPE_MP && type_of_address != STACK_TYPE_I8) return invalid(), true;
  int vint = vexa_type_is_byref_internal(type) ? int{VINT_TYPE_I8} : vexa_vint_type(type);
  static const int kStind[] = {VINT_STIND_I1, VINT_STIND_I1, VINT_STIND_I2, VINT_STIND_I2, VINT_STIND_I4,
                               VINT_STIND_I8, VINT_STIND_R4, VINT_STIND_R8, VINT_STIND_REF};
  int opcode;
  VexaClass* klass = nullptr;
  if (vint == VINT_TYPE_VT) {
    klass = vexa_class_from_vexa_type_internal(type);
    opcode = m_class_has_references(klass) ? VINT_STOBJ_VT : VINT_STOBJ_VT_NOREF;
  } else {
    opcode = kStind[vint];
  }
  InterpIrInst* ins = interp_add_ins(td_, opcode);
  ins->sregs[0] = td_->sp[-2].var;
  ins->sregs[1] = td_->sp[-1].var;
  if (opcode == VINT_STOBJ_VT) ins->data[0] = static_cast<uint16_t>(get_data_item_index(td_, klass));
  if (opcode == VINT_STOBJ_VT_NOREF) ins->data[0] = static_cast<uint16_t>(td_->vars[td_->sp[-1].var].size);
  td_->sp -= 2;
  return true;
}

// Strings, boxing, casts, and loads, stores, copies and zeroing through
// addresses. Returns false with the error set, or true (the invalid-code
// flag set for misuse of the stack).
bool Translator::object_op(int op, Reader& r) {
  auto address_on_top = [&](int depth) {
    int type = td_->sp[-depth].type;
    return type == STACK_TYPE_MP || type == STACK_TYPE_I8;
  };
  switch (op) {
    case CEE_LDSTR: {
      uint32_t token = r.read<uint32_t>();
      if (r.fail) return true;
      if (is_wrapper()) {
        // The wrapper's text, made into a string each time it runs.
        void* cstr = wrapper_datum(token);
        if (!cstr) return false;
        push_type(td_, STACK_TYPE_O, vexa_defaults.string_class);
        InterpIrInst* ins = interp_add_ins(td_, VINT_LDSTR_CSTR);
        ins->dreg = td_->sp[-1].var;
        ins->data[0] = static_cast<uint16_t>(get_data_item_index(td_, cstr));
        return true;
      }
      if ((token >> 24) != 0x70) return invalid(), true;
      VexaString* text = vexa_ldstr_checked(image(), token & 0xFFFFFF, error_);
      if (!text) {
        if (is_ok(error_)) vexa_error_set_invalid_program(error_, "%s", "Invalid string token");
        return false;
      }
      push_type(td_, STACK_TYPE_O, vexa_defaults.string_class);
      InterpIrInst* ins = interp_add_ins(td_, VINT_LDSTR);
      ins->dreg = td_->sp[-1].var;
      ins->data[0] = static_cast<uint16_t>(get_data_item_index(td_, text));
      return true;
    }
    case CEE_BOX: {
      VexaClass* klass = class_of_token(r);
      if (!klass) return r.fail;
      if (!pop_needs(1)) return true;
      if (!m_class_is_valuetype(klass)) return true;  // a reference is its own box
      if (vexa_class_is_nullable(klass)) return not_yet("boxing a nullable value");
      if (vexa_class_test_flag(klass, VEXA_CLASS_IS_BYREFLIKE)) {
        vexa_error_set_generic_error(error_, "System", "BadImageFormatException", "Cannot box IsByRefLike type '%s.%s'", m_class_get_name_space(klass),
                                 m_class_get_name(klass));
        return false;
      }
      VexaVTable* vtable = vexa_class_vtable_checked(klass, error_);
      if (!vtable) return false;
      VexaType* type = vexa_type_get_underlying_type(m_class_get_byval_arg(klass));
      if (!convert_value_to(type)) return true;
      int vint = vexa_vint_type(type);
      replace_top(vint == VINT_TYPE_VT ? VINT_BOX_VT : VINT_BOX, STACK_TYPE_O, klass)->data[0] =
          static_cast<uint16_t>(get_data_item_index(td_, vtable));
      return true;
    }
    case CEE_UNBOX:
    case CEE_UNBOX_ANY: {
      VexaClass* klass = class_of_token(r);
      if (!klass) return r.fail;
      if (!pop_needs(1)) return true;
      if (td_->sp[-1].type != STACK_TYPE_O) return invalid(), true;
      if (op == CEE_UNBOX_ANY && !m_class_is_valuetype(klass)) return cast(klass, false);
      if (!m_class_is_valuetype(klass)) return invalid(), true;  // unbox names a value type
      // Unboxing what a box of the same class just made in this block keeps
      // the value and drops the box.
      InterpIrInst* last = td_->cbb->last_ins;
      if (op == CEE_UNBOX_ANY && last && (last->opcode == VINT_BOX || last->opcode == VINT_BOX_VT) &&
          last->dreg == td_->sp[-1].var &&
          static_cast<VexaVTable*>(td_->data_items[last->data[0]])->klass == klass) {
        InterpStackEntry& top = td_->sp[-1];
        top.var = last->sregs[0];
        top.type = static_cast<uint8_t>(last->opcode == VINT_BOX_VT ? int{STACK_TYPE_VT}
                                                                      : vexa_vint_stack_type[vexa_vint_type(
                                                                            vexa_type_get_underlying_type(m_class_get_byval_arg(klass)))]);
        top.klass = last->opcode == VINT_BOX_VT ? klass : nullptr;
        td_->cbb->last_ins = last->prev;
        if (last->prev)
          last->prev->next = nullptr;
        else
          td_->cbb->first_ins = nullptr;
        td_->last_ins = last->prev;
        return true;
      }
      if (vexa_class_is_nullable(klass)) return not_yet("unboxing to a nullable value");
      replace_top(VINT_UNBOX, STACK_TYPE_MP, nullptr)->data[0] = static_cast<uint16_t>(get_data_item_index(td_, klass));
      if (op == CEE_UNBOX_ANY) load_through(m_class_get_byval_arg(klass));
      return true;
    }
    case CEE_CASTCLASS:
    case CEE_ISINST: {
      VexaClass* klass = class_of_token(r);
      if (!klass) return r.fail;
      return cast(klass, op == CEE_ISINST);
    }
    case CEE_LDIND_I1:
    case CEE_LDIND_U1:
    case CEE_LDIND_I2:
    case CEE_LDIND_U2:
    case CEE_LDIND_I4:
    case CEE_LDIND_U4:
    case CEE_LDIND_I8:
    case CEE_LDIND_I:
    case CEE_LDIND_R4:
    case CEE_LDIND_R8:
    case CEE_LDIND_REF: {
      if (!pop_needs(1)) return true;
      if (!address_on_top(1)) return invalid(), true;
      static const struct {
        int cil;
        VexaClass* VexaDefaults::*klass;
      } kRows[] = {{CEE_LDIND_I1, &VexaDefaults::sbyte_class},  {CEE_LDIND_U1, &VexaDefaults::byte_class},
                   {CEE_LDIND_I2, &VexaDefaults::int16_class},  {CEE_LDIND_U2, &VexaDefaults::uint16_class},
                   {CEE_LDIND_I4, &VexaDefaults::int32_class},  {CEE_LDIND_U4, &VexaDefaults::uint32_class},
                   {CEE_LDIND_I8, &VexaDefaults::int64_class},  {CEE_LDIND_I, &VexaDefaults::int_class},
                   {CEE_LDIND_R4, &VexaDefaults::single_class}, {CEE_LDIND_R8, &VexaDefaults::double_class},
                   {CEE_LDIND_REF, &VexaDefaults::object_class}};
      for (const auto& row : kRows)
        if (row.cil == op) load_through(m_class_get_byval_arg(vexa_defaults.*row.klass));
      return true;
    }
    case CEE_STIND_REF:
    case CEE_STIND_I1:
    case CEE_STIND_I2:
    case CEE_STIND_I4:
    case CEE_STIND_I8:
    case CEE_STIND_R4:
    case CEE_STIND_R8:
    case CEE_STIND_I: {
      static const struct {
        int cil;
        VexaClass* VexaDefaults::*klass;
      } kRows[] = {{CEE_STIND_REF, &VexaDefaults::object_class}, {CEE_STIND_I1, &VexaDefaults::sbyte_class},
                   {CEE_STIND_I2, &VexaDefaults::int16_class},   {CEE_STIND_I4, &VexaDefaults::int32_class},
                   {CEE_STIND_I8, &VexaDefaults::int64_class},   {CEE_STIND_R4, &VexaDefaults::single_class},
                   {CEE_STIND_R8, &VexaDefaults::double_class},  {CEE_STIND_I, &VexaDefaults::int_class}};
      for (const auto& row : kRows)
        if (row.cil == op) return store_through(m_class_get_byval_arg(vexa_defaults.*row.klass));
      return true;
    }
    case CEE_LDOBJ:
    case CEE_STOBJ:
    case CEE_INITOBJ:
    case CEE_CPOBJ: {
      VexaClass* klass = class_of_token(r);
      if (!klass) return r.fail;
      VexaType* type = vexa_type_get_underlying_type(m_class_get_byval_arg(klass));
      if (op == CEE_STOBJ) return store_through(type);
      if (!pop_needs(op == CEE_CPOBJ ? 2 : 1)) return true;
      if (!address_on_top(1) || (op == CEE_CPOBJ && !address_on_top(2))) return invalid(), true;
      if (op == CEE_LDOBJ) {
        load_through(type);
        return true;
      }
      bool is_vt = vexa_vint_type(type) == VINT_TYPE_VT;
      uint32_t align = 0;
      int size = m_class_is_valuetype(klass) ? vexa_class_value_size(klass, &align) : VINT_STACK_SLOT_SIZE;
      if (op == CEE_INITOBJ) {
        if (m_class_is_valuetype(klass)) {
          InterpIrInst* ins = interp_add_ins(td_, VINT_INITOBJ);
          ins->sregs[0] = td_->sp[-1].var;
          ins->data[0] = static_cast<uint16_t>(size);
          td_->sp--;
        } else {
          push_constant(VINT_LDC_I8_0, STACK_TYPE_O);
          store_through(type);
        }
        return true;
      }
      if (!m_class_is_valuetype(klass)) {
        // A reference: loaded through the source, stored through the destination.
        load_through(type);
        store_through(type);
        return true;
      }
      int opcode = !is_vt ? VINT_CPOBJ : m_class_has_references(klass) ? VINT_CPOBJ_VT : VINT_CPOBJ_VT_NOREF;
      InterpIrInst* ins = interp_add_ins(td_, opcode);
      ins->sregs[0] = td_->sp[-2].var;
      ins->sregs[1] = td_->sp[-1].var;
      ins->data[0] = static_cast<uint16_t>(opcode == VINT_CPOBJ_VT_NOREF ? size : get_data_item_index(td_, klass));
      td_->sp -= 2;
      return true;
    }
    case CEE_LDTOKEN: {
      // The handle (a type, field or method record) as a pointer-sized value
      // of its handle class.
      uint32_t token = r.read<uint32_t>();
      if (r.fail) return true;
      VexaClass* handle_class = nullptr;
      void* handle = vexa_ldtoken_checked(image(), token, &handle_class, context(), error_);
      if (!handle) {
        if (is_ok(error_)) vexa_error_set_invalid_program(error_, "%s", "Invalid token");
        return false;
      }
      if (handle_class == vexa_defaults.typehandle_class && type_call_follows(r, 0, "GetTypeFromHandle", true))
        return type_of(r, static_cast<VexaType*>(handle));
      push_type_explicit(td_, STACK_TYPE_VT, handle_class, VINT_STACK_SLOT_SIZE);
      InterpIrInst* ins = interp_add_ins(td_, VINT_VEXA_LDPTR);
      ins->dreg = td_->sp[-1].var;
      ins->data[0] = static_cast<uint16_t>(get_data_item_index(td_, handle));
      return true;
    }
    case CEE_MKREFANY:
    case CEE_REFANYVAL: {
      // A typed reference: the type, the value's address, the class.
      VexaClass* klass = class_of_token(r);
      if (!klass) return r.fail;
      if (!pop_needs(1)) return true;
      VexaClass* typed = vexa_defaults.typed_reference_class;
      InterpIrInst* ins;
      if (op == CEE_MKREFANY) {
        if (!address_on_top(1)) return invalid(), true;
        ins = replace_top(VINT_MKREFANY, STACK_TYPE_VT, typed);
      } else {
        if (td_->sp[-1].type != STACK_TYPE_VT || td_->sp[-1].klass != typed) return invalid(), true;
        ins = replace_top(VINT_REFANYVAL, STACK_TYPE_MP, nullptr);
      }
      ins->data[0] = static_cast<uint16_t>(get_data_item_index(td_, klass));
      return true;
    }
    case CEE_REFANYTYPE: {
      if (!pop_needs(1)) return true;
      if (td_->sp[-1].type != STACK_TYPE_VT || td_->sp[-1].klass != vexa_defaults.typed_reference_class)
        return invalid(), true;
      int source = td_->sp[-1].var;
      td_->sp--;
      push_type_explicit(td_, STACK_TYPE_VT, vexa_defaults.typehandle_class, VINT_STACK_SLOT_SIZE);
      InterpIrInst* ins = interp_add_ins(td_, VINT_REFANYTYPE);
      ins->sregs[0] = source;
      ins->dreg = td_->sp[-1].var;
      return true;
    }
    case CEE_CPBLK:
    case CEE_INITBLK: {
      if (!pop_needs(3)) return true;
      for (int i = 1; i <= 3; i++)
        if (form_of(td_->sp[-i].type) < 0 || form_of(td_->sp[-i].type) > 1) return invalid(), true;
      // volatile. orders the copy with the accesses around it.
      if (after_volatile_ && op == CEE_CPBLK) interp_add_ins(td_, VINT_VEXA_MEMORY_BARRIER);
      InterpIrInst* ins = interp_add_ins(td_, op == CEE_CPBLK ? VINT_CPBLK : VINT_INITBLK);
      for (int i = 0; i < 3; i++) ins->sregs[i] = td_->sp[i - 3].var;
      td_->sp -= 3;
      if (after_volatile_ && op == CEE_CPBLK) interp_add_ins(td_, VINT_VEXA_MEMORY_BARRIER);
      return true;
    }
    case CEE_LOCALLOC: {
      if (height() != 1) {
        vexa_error_set_invalid_program(error_, "%s", "");
        return false;
      }
      int type = td_->sp[-1].type;
      if (type != STACK_TYPE_I4 && type != STACK_TYPE_I8) return invalid(), true;
      if (type == STACK_TYPE_I8) emit_unop(VINT_MOV_8, STACK_TYPE_I4);
      replace_top(VINT_LOCALLOC, STACK_TYPE_MP, nullptr);
      return true;
    }
    case CEE_READONLY:
      readonly_ = true;
      return true;
    case CEE_VOLATILE:
      volatile_ = true;
      return true;
    default: return not_yet(vexa_opcode_name(op));
  }
}

// CIL compare branches in CIL order, and their interpreter bases.
const int kCompareBranches[][2] = {
    {CEE_BEQ, VINT_BEQ_I4},       {CEE_BGE, VINT_BGE_I4},       {CEE_BGT, VINT_BGT_I4},
    {CEE_BLE, VINT_BLE_I4},       {CEE_BLT, VINT_BLT_I4},       {CEE_BNE_UN, VINT_BNE_UN_I4},
    {CEE_BGE_UN, VINT_BGE_UN_I4}, {CEE_BGT_UN, VINT_BGT_UN_I4}, {CEE_BLE_UN, VINT_BLE_UN_I4},
    {CEE_BLT_UN, VINT_BLT_UN_I4},
};

bool Translator::translate_one(int op, Reader& r, int il_offset) {
  (void)il_offset;
  // vexa_get_sp pairs with the internal call right after it.
  if (pending_get_sp_ && op != CEE_VEXA_ICALL) {
    pending_get_sp_ = false;
    invalid();
    return true;
  }
  after_readonly_ = readonly_;
  readonly_ = false;
  after_volatile_ = volatile_;
  volatile_ = false;
  int num_locals = header_->num_locals;
  auto arg = [&](int n) {
    if (n >= num_args()) return invalid(), -1;
    return n;
  };
  auto local = [&](int n) {
    if (n >= num_locals) return invalid(), -1;
    return num_args() + n;
  };
  auto address_of = [&](int var) {
    if (var < 0) return;
    td_->vars[var].indirects++;
    push_simple_type(td_, STACK_TYPE_MP);
    InterpIrInst* ins = interp_add_ins(td_, VINT_LDLOCA_S);
    ins->sregs[0] = var;
    ins->dreg = td_->sp[-1].var;
  };
  auto load = [&](int var) {
    if (var >= 0) load_var(var);
  };
  auto store = [&](int var) {
    if (var >= 0) store_var(var);
  };
  auto branch_target = [&](bool is_short) {
    int32_t delta = is_short ? r.read<int8_t>() : r.read<int32_t>();
    return static_cast<int>(td_->ip - td_->il_code) + delta;
  };

  switch (op) {
    case CEE_NOP: return true;
    case CEE_LDARG_0:
    case CEE_LDARG_1:
    case CEE_LDARG_2:
    case CEE_LDARG_3: load(arg(op - CEE_LDARG_0)); return true;
    case CEE_LDLOC_0:
    case CEE_LDLOC_1:
    case CEE_LDLOC_2:
    case CEE_LDLOC_3: load(local(op - CEE_LDLOC_0)); return true;
    case CEE_STLOC_0:
    case CEE_STLOC_1:
    case CEE_STLOC_2:
    case CEE_STLOC_3: store(local(op - CEE_STLOC_0)); return true;
    case CEE_LDARG_S: load(arg(r.u8())); return true;
    case CEE_LDARG: load(arg(r.read<uint16_t>())); return true;
    case CEE_LDARGA_S: address_of(arg(r.u8())); return true;
    case CEE_LDARGA: address_of(arg(r.read<uint16_t>())); return true;
    case CEE_STARG_S: store(arg(r.u8())); return true;
    case CEE_STARG: store(arg(r.read<uint16_t>())); return true;
    case CEE_LDLOC_S: load(local(r.u8())); return true;
    case CEE_LDLOC: load(local(r.read<uint16_t>())); return true;
    case CEE_LDLOCA_S: address_of(local(r.u8())); return true;
    case CEE_LDLOCA: address_of(local(r.read<uint16_t>())); return true;
    case CEE_STLOC_S: store(local(r.u8())); return true;
    case CEE_STLOC: store(local(r.read<uint16_t>())); return true;
    case CEE_LDNULL: push_constant(VINT_LDC_I8_0, STACK_TYPE_O); return true;
    case CEE_LDC_I4_M1:
    case CEE_LDC_I4_0:
    case CEE_LDC_I4_1:
    case CEE_LDC_I4_2:
    case CEE_LDC_I4_3:
    case CEE_LDC_I4_4:
    case CEE_LDC_I4_5:
    case CEE_LDC_I4_6:
    case CEE_LDC_I4_7:
    case CEE_LDC_I4_8: push_constant(VINT_LDC_I4_M1 + (op - CEE_LDC_I4_M1), STACK_TYPE_I4); return true;
    case CEE_LDC_I4_S: {
      int8_t value = r.read<int8_t>();
      push_constant(VINT_LDC_I4_S, STACK_TYPE_I4)->data[0] = static_cast<uint16_t>(static_cast<int16_t>(value));
      return true;
    }
    case CEE_LDC_I4:
    case CEE_LDC_R4: {
      int32_t bits = r.read<int32_t>();
      bool is_int = op == CEE_LDC_I4;
      vint_write32(push_constant(is_int ? VINT_LDC_I4 : VINT_LDC_R4, is_int ? STACK_TYPE_I4 : STACK_TYPE_R4)->data,
                   bits);
      return true;
    }
    case CEE_LDC_I8:
    case CEE_LDC_R8: {
      int64_t bits = r.read<int64_t>();
      bool is_int = op == CEE_LDC_I8;
      vint_write64(push_constant(is_int ? VINT_LDC_I8 : VINT_LDC_R8, is_int ? STACK_TYPE_I8 : STACK_TYPE_R8)->data,
                   bits);
      return true;
    }
    case CEE_DUP: {
      if (!pop_needs(1)) return true;
      InterpStackEntry top = td_->sp[-1];
      push_type_explicit(td_, top.type, top.klass, td_->vars[top.var].size);
      int opcode = top.type == STACK_TYPE_VT ? VINT_MOV_VT
                   : (top.type == STACK_TYPE_I4 || top.type == STACK_TYPE_R4) ? VINT_MOV_4
                                                                              : VINT_MOV_8;
      InterpIrInst* ins = interp_add_ins(td_, opcode);
      ins->sregs[0] = top.var;
      ins->dreg = td_->sp[-1].var;
      if (opcode == VINT_MOV_VT) ins->data[0] = static_cast<uint16_t>(td_->vars[top.var].size);
      return true;
    }
    case CEE_POP:
      if (!pop_needs(1)) return true;
      interp_add_ins(td_, VINT_NOP);
      td_->sp--;
      return true;
    case CEE_RET: return ret();
    case CEE_CALL: return call(r, false);
    case CEE_CALLVIRT: return call(r, true);
    case CEE_CALLI: return calli(r);
    case CEE_LDFTN:
    case CEE_LDVIRTFTN: return function_pointer(op, r);
    case CEE_NEWOBJ: return newobj(r);
    case CEE_LDFLD:
    case CEE_LDFLDA:
    case CEE_STFLD:
    case CEE_LDSFLD:
    case CEE_LDSFLDA:
    case CEE_STSFLD: return field(op, r);
    case CEE_NEWARR:
    case CEE_LDLEN:
    case CEE_LDELEMA:
    case CEE_LDELEM_I1:
    case CEE_LDELEM_U1:
    case CEE_LDELEM_I2:
    case CEE_LDELEM_U2:
    case CEE_LDELEM_I4:
    case CEE_LDELEM_U4:
    case CEE_LDELEM_I8:
    case CEE_LDELEM_I:
    case CEE_LDELEM_R4:
    case CEE_LDELEM_R8:
    case CEE_LDELEM_REF:
    case CEE_LDELEM:
    case CEE_STELEM_I:
    case CEE_STELEM_I1:
    case CEE_STELEM_I2:
    case CEE_STELEM_I4:
    case CEE_STELEM_I8:
    case CEE_STELEM_R4:
    case CEE_STELEM_R8:
    case CEE_STELEM_REF:
    case CEE_STELEM: return array(op, r);
    case CEE_LDSTR:
    case CEE_BOX:
    case CEE_UNBOX:
    case CEE_UNBOX_ANY:
    case CEE_CASTCLASS:
    case CEE_ISINST:
    case CEE_LDIND_I1:
    case CEE_LDIND_U1:
    case CEE_LDIND_I2:
    case CEE_LDIND_U2:
    case CEE_LDIND_I4:
    case CEE_LDIND_U4:
    case CEE_LDIND_I8:
    case CEE_LDIND_I:
    case CEE_LDIND_R4:
    case CEE_LDIND_R8:
    case CEE_LDIND_REF:
    case CEE_STIND_REF:
    case CEE_STIND_I1:
    case CEE_STIND_I2:
    case CEE_STIND_I4:
    case CEE_STIND_I8:
    case CEE_STIND_R4:
    case CEE_STIND_R8:
    case CEE_STIND_I:
    case CEE_LDOBJ:
    case CEE_STOBJ:
    case CEE_INITOBJ:
    case CEE_CPOBJ:
    case CEE_LDTOKEN:
    case CEE_MKREFANY:
    case CEE_REFANYVAL:
    case CEE_REFANYTYPE:
    case CEE_CPBLK:
    case CEE_INITBLK:
    case CEE_LOCALLOC:
    case CEE_READONLY:
    case CEE_VOLATILE: return object_op(op, r);
    case CEE_BR_S:
    case CEE_BR: return branch(branch_target(op == CEE_BR_S), false, VINT_BR, 0);
    case CEE_BRFALSE_S:
    case CEE_BRFALSE:
    case CEE_BRTRUE_S:
    case CEE_BRTRUE: {
      int target = branch_target(op == CEE_BRFALSE_S || op == CEE_BRTRUE_S);
      if (!pop_needs(1)) return true;
      int form = form_of(td_->sp[-1].type);
      if (form < 0 || form > 1) return invalid(), true;
      int base = op == CEE_BRFALSE_S || op == CEE_BRFALSE ? VINT_BRFALSE_I4 : VINT_BRTRUE_I4;
      return branch(target, true, base + form, 1);
    }
    case CEE_SWITCH: return do_switch(r, il_offset);
    case CEE_ADD: return binary_arith(VINT_ADD_I4, true);
    case CEE_SUB: return binary_arith(VINT_SUB_I4, true);
    case CEE_MUL: return binary_arith(VINT_MUL_I4, true);
    case CEE_DIV: return binary_arith(VINT_DIV_I4, true);
    case CEE_REM: return binary_arith(VINT_REM_I4, true);
    case CEE_DIV_UN: return binary_arith(VINT_DIV_UN_I4, false);
    case CEE_REM_UN: return binary_arith(VINT_REM_UN_I4, false);
    case CEE_AND: return binary_arith(VINT_AND_I4, false);
    case CEE_OR: return binary_arith(VINT_OR_I4, false);
    case CEE_XOR: return binary_arith(VINT_XOR_I4, false);
    case CEE_ADD_OVF: return binary_arith(VINT_ADD_OVF_I4, false);
    case CEE_ADD_OVF_UN: return binary_arith(VINT_ADD_OVF_UN_I4, false);
    case CEE_MUL_OVF: return binary_arith(VINT_MUL_OVF_I4, false);
    case CEE_MUL_OVF_UN: return binary_arith(VINT_MUL_OVF_UN_I4, false);
    case CEE_SUB_OVF: return binary_arith(VINT_SUB_OVF_I4, false);
    case CEE_SUB_OVF_UN: return binary_arith(VINT_SUB_OVF_UN_I4, false);
    case CEE_SHL: return shift(VINT_SHL_I4);
    case CEE_SHR: return shift(VINT_SHR_I4);
    case CEE_SHR_UN: return shift(VINT_SHR_UN_I4);
    case CEE_CEQ: return compare(VINT_CEQ_I4, true);
    case CEE_CGT: return compare(VINT_CGT_I4, true);
    case CEE_CGT_UN: return compare(VINT_CGT_UN_I4, true);
    case CEE_CLT: return compare(VINT_CLT_I4, true);
    case CEE_CLT_UN: return compare(VINT_CLT_UN_I4, true);
    case CEE_NEG:
    case CEE_NOT: {
      if (!pop_needs(1)) return true;
      int form = form_of(td_->sp[-1].type);
      if (form < 0 || (op == CEE_NOT && form > 1)) return invalid(), true;
      emit_unop((op == CEE_NEG ? VINT_NEG_I4 : VINT_NOT_I4) + form, kFormStackType[form]);
      return true;
    }
    case CEE_SIZEOF: {
      uint32_t token = r.read<uint32_t>();
      VexaClass* klass = vexa_class_get_and_inflate_typespec_checked(image(), token, context(), error_);
      if (!klass) return false;
      uint32_t align = 0;
      int32_t size = m_class_is_valuetype(klass) ? vexa_class_value_size(klass, &align) : VINT_STACK_SLOT_SIZE;
      vint_write32(push_constant(VINT_LDC_I4, STACK_TYPE_I4)->data, size);
      return true;
    }
    case CEE_THROW: {
      if (!pop_needs(1)) return true;
      if (td_->sp[-1].type != STACK_TYPE_O) return invalid(), true;
      interp_add_ins(td_, VINT_THROW)->sregs[0] = td_->sp[-1].var;
      td_->sp = td_->stack;
      falls_through_ = false;
      return true;
    }
    case CEE_RETHROW: {
      int clause = handler_clause(td_->current_il_offset);
      if (clause < 0) return invalid(), true;
      interp_add_ins(td_, VINT_RETHROW)->data[0] = static_cast<uint16_t>(td_->vars[td_->clause_vars[clause]].offset);
      td_->sp = td_->stack;
      falls_through_ = false;
      return true;
    }
    case CEE_LEAVE:
    case CEE_LEAVE_S: return leave(branch_target(op == CEE_LEAVE_S));
    case CEE_ENDFINALLY: {
      int clause = handler_clause(td_->current_il_offset);
      if (clause < 0 || !(header_->clauses[clause].flags == VEXA_EXCEPTION_CLAUSE_FINALLY ||
                          header_->clauses[clause].flags == VEXA_EXCEPTION_CLAUSE_FAULT))
        return invalid(), true;
      td_->sp = td_->stack;
      interp_add_ins(td_, VINT_ENDFINALLY)->data[0] = static_cast<uint16_t>(clause);
      falls_through_ = false;
      return true;
    }
    case CEE_ENDFILTER: {
      if (height() != 1 || td_->sp[-1].type != STACK_TYPE_I4) return invalid(), true;
      interp_add_ins(td_, VINT_ENDFILTER)->sregs[0] = td_->sp[-1].var;
      td_->sp--;
      falls_through_ = false;
      return true;
    }
    case CEE_NO:
      // The checks it waives are made anyway.
      (void)r.u8();
      return true;
    case CEE_CKFINITE: {
      if (!pop_needs(1)) return true;
      int type = td_->sp[-1].type;
      if (type != STACK_TYPE_R4 && type != STACK_TYPE_R8) return invalid(), true;
      emit_unop(type == STACK_TYPE_R4 ? VINT_CKFINITE_R4 : VINT_CKFINITE_R8, type);
      return true;
    }
    default: break;
  }
  if (op >= CEE_VEXA_ICALL) return runtime_op(op, r);
  for (const auto& row : kCompareBranches) {
    bool is_short = op == row[0] - (CEE_BEQ - CEE_BEQ_S);
    if (op != row[0] && !is_short) continue;
    int target = branch_target(is_short);
    if (!pop_needs(2)) return true;
    bool mismatch;
    int form = unify(td_, td_->method, &mismatch);
    if (mismatch) return invalid(), true;
    return branch(target, true, row[1] + form, 2);
  }
  for (const ConvRow& row : kConversions)
    if (row.cil == op) return convert(op);
  if (strncmp(vexa_opcode_name(op), "unused", 6) == 0) {
    vexa_error_set_invalid_program(error_, "opcode 0x%02x not handled", op);
    return false;
  }
  return not_yet(vexa_opcode_name(op));
}

void* Translator::wrapper_datum(uint32_t id) {
  void** data = reinterpret_cast<VexaMethodWrapper*>(td_->method)->method_data;
  if (!data || id == 0 || id > static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data[0]))) {
    vexa_error_set_invalid_program(error_, "%s", "wrapper data index out of range");
    return nullptr;
  }
  return data[id];
}

bool Translator::type_call_follows(const Reader& r, int skip, const char* name, bool callvirt_too) {
  constexpr int kCallSize = 5;
  if (is_wrapper() || r.end - td_->ip < skip + kCallSize) return false;
  const uint8_t* at = td_->ip + skip;
  if (!(at[0] == CEE_CALL || (callvirt_too && at[0] == CEE_CALLVIRT))) return false;
  if (td_->offset_to_bb[at - td_->il_code]) return false;  // another block
  uint32_t token;
  memcpy(&token, at + 1, 4);
  VexaError quiet;
  error_init(&quiet);
  VexaMethod* m = vexa_get_method_checked(image(), token, nullptr, context(), &quiet);
  vexa_error_cleanup(&quiet);
  return m && m->klass == vexa_defaults.systemtype_class && strcmp(m->name, name) == 0;
}

// The call is consumed: the type's RuntimeType object is loaded as a
// constant; when get_IsValueType follows too, both calls fold to its answer.
bool Translator::type_of(Reader& r, VexaType* type) {
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  if (!klass || !vexa_class_init_internal(klass) || vexa_class_has_failure(klass)) {
    if (klass && vexa_class_has_failure(klass)) vexa_error_set_for_class_failure(error_, klass);
    else vexa_error_set_invalid_program(error_, "%s", "Invalid type token");
    return false;
  }
  if (type_call_follows(r, 5, "get_IsValueType", false) && !vexa_class_is_open_constructed_type(type)) {
    push_constant(m_class_is_valuetype(klass) ? VINT_LDC_I4_1 : VINT_LDC_I4_0, STACK_TYPE_I4);
    td_->ip += 10;
    return true;
  }
  VexaObject* object = vexa_type_get_object_checked(type, error_);
  if (!object) {
    if (is_ok(error_)) vexa_error_set_invalid_program(error_, "%s", "Invalid type token");
    return false;
  }
  push_type(td_, STACK_TYPE_O, vexa_defaults.runtimetype_class);
  InterpIrInst* ins = interp_add_ins(td_, VINT_VEXA_LDPTR);
  ins->dreg = td_->sp[-1].var;
  ins->data[0] = static_cast<uint16_t>(get_data_item_index(td_, object));
  td_->ip += 5;
  return true;
}

VexaMethod* Translator::method_of_token(uint32_t token) {
  VexaMethod* target = is_wrapper() ? static_cast<VexaMethod*>(wrapper_datum(token))
                                    : vexa_get_method_checked(image(), token, nullptr, context(), error_);
  if (!target && is_ok(error_)) vexa_error_set_invalid_program(error_, "%s", "Invalid method token");
  return target;
}

// A call of a JIT internal call by its id: the arguments are the top slots,
// consecutive, and the result replaces them, as for an interpreted callee.
// The thread attach and detach calls of native-to-managed wrappers are done
// by the interpreter's entry instead.
bool Translator::runtime_icall(uint32_t id) {
  const VexaJitICallInfo* info = id < VEXA_JIT_ICALL_count ? &vexa_jit_icall_info[id] : nullptr;
  if (!info || !info->sig || !info->func) {
    vexa_error_set_invalid_program(error_, "%s", "unknown JIT icall");
    return false;
  }
  VexaMethodSignature* sig = info->sig;
  int n = sig->param_count;
  bool get_sp = pending_get_sp_;
  pending_get_sp_ = false;
  // After vexa_get_sp the last argument, the stack address, was never pushed.
  if (get_sp && n < 1) return invalid(), true;
  if (!pop_needs(get_sp ? n - 1 : n)) return true;
  bool has_result = vexa_vint_type(vexa_type_get_underlying_type(sig->ret)) != VINT_TYPE_VOID;
  if (id == VEXA_JIT_ICALL_vexa_threads_attach_coop || id == VEXA_JIT_ICALL_vexa_threads_detach_coop) {
    td_->sp -= n;
    if (id == VEXA_JIT_ICALL_vexa_threads_attach_coop) {
      td_->rtm->needs_thread_attach = 1;
      push_constant(VINT_LDC_I8_0, STACK_TYPE_I8);
    } else if (!td_->rtm->needs_thread_attach) {
      invalid();
    }
    return true;
  }
  if (get_sp) {
    // The switch to and from GC-safe mode around a native call: the
    // interpreter makes it around that call itself.
    td_->sp -= n - 1;
    if (has_result) {
      push_constant(VINT_LDC_I8_0, STACK_TYPE_I8);
      interp_add_ins(td_, VINT_VEXA_ENABLE_GCTRANS);
    }
    return true;
  }
  int shape = interp_get_icall_sig(sig);
  if (shape == VINT_ICALLSIG_MAX) return not_yet("an internal call of this signature");
  convert_args(sig, n);
  td_->sp -= n;
  int dreg = push_call_result(sig);
  auto* site = static_cast<InterpIcallSite*>(interp_alloc_method_data(td_, sizeof(InterpIcallSite)));
  site->func = info->func;
  site->sig = sig;
  InterpIrInst* ins = interp_add_ins(td_, VINT_VEXA_ICALL);
  ins->dreg = dreg;
  ins->sregs[0] = dreg;
  ins->data[0] = static_cast<uint16_t>(shape);
  ins->data[1] = static_cast<uint16_t>(get_data_item_new(td_, site));
  return true;
}

// The runtime's own instructions, found only in the IL of its wrappers.
bool Translator::runtime_op(int op, Reader& r) {
  if (!is_wrapper()) {
    vexa_error_set_invalid_program(error_, "%s", "runtime instruction outside a wrapper");
    return false;
  }
  int argument = vexa_opcodes[op].argument;
  uint32_t operand = argument == VexaInlineNone ? 0 : r.read<uint32_t>();
  if (r.fail) return true;
  auto push_pointer = [&](int opcode, void* value) {
    push_simple_type(td_, STACK_TYPE_I8);
    InterpIrInst* ins = interp_add_ins(td_, opcode);
    ins->dreg = td_->sp[-1].var;
    ins->data[0] = static_cast<uint16_t>(get_data_item_index(td_, value));
  };
  switch (op) {
    case CEE_VEXA_ICALL: return runtime_icall(operand);
    case CEE_VEXA_OBJADDR:
      if (!pop_needs(1)) return true;
      td_->sp[-1].type = STACK_TYPE_MP;
      return true;
    case CEE_VEXA_LDPTR:
    case CEE_VEXA_CLASSCONST:
    case CEE_VEXA_METHODCONST: {
      void* datum = wrapper_datum(operand);
      if (!is_ok(error_)) return false;
      push_pointer(VINT_VEXA_LDPTR, datum);
      return true;
    }
    case CEE_VEXA_VTADDR: {
      // The value is moved into a variable of its own, whose address is pushed.
      if (!pop_needs(1)) return true;
      InterpStackEntry top = td_->sp[-1];
      if (top.type != STACK_TYPE_VT || !top.klass) return invalid(), true;
      int size = td_->vars[top.var].size;
      int var = create_interp_local_explicit(td_, m_class_get_byval_arg(top.klass), size);
      InterpIrInst* move = interp_add_ins(td_, VINT_MOV_VT);
      move->sregs[0] = top.var;
      move->dreg = var;
      move->data[0] = static_cast<uint16_t>(size);
      td_->sp--;
      td_->vars[var].indirects++;
      push_simple_type(td_, STACK_TYPE_MP);
      InterpIrInst* ins = interp_add_ins(td_, VINT_LDLOCA_S);
      ins->sregs[0] = var;
      ins->dreg = td_->sp[-1].var;
      return true;
    }
    case CEE_VEXA_NEWOBJ: {
      auto* klass = static_cast<VexaClass*>(wrapper_datum(operand));
      if (!klass) return false;
      push_type(td_, STACK_TYPE_O, klass);
      InterpIrInst* ins = interp_add_ins(td_, VINT_VEXA_NEWOBJ);
      ins->dreg = td_->sp[-1].var;
      ins->data[0] = static_cast<uint16_t>(get_data_item_index(td_, klass));
      return true;
    }
    case CEE_VEXA_RETOBJ: {
      if (!wrapper_datum(operand)) return false;
      if (!pop_needs(1)) return true;
      if (td_->sp[-1].type != STACK_TYPE_MP && td_->sp[-1].type != STACK_TYPE_I8) return invalid(), true;
      interp_add_ins(td_, VINT_VEXA_RETOBJ)->sregs[0] = td_->sp[-1].var;
      td_->sp--;
      if (height() != 0) vexaeg_g_warning("CEE_VEXA_RETOBJ: more values on stack: %d", height());
      td_->sp = td_->stack;
      falls_through_ = false;
      return true;
    }
    case CEE_VEXA_LDNATIVEOBJ: {
      auto* klass = static_cast<VexaClass*>(wrapper_datum(operand));
      if (!klass) return false;
      if (!m_class_is_valuetype(klass)) return invalid(), true;
      if (!pop_needs(1)) return true;
      if (td_->sp[-1].type != STACK_TYPE_MP && td_->sp[-1].type != STACK_TYPE_I8) return invalid(), true;
      int32_t size = vexa_class_native_size(klass, nullptr);
      if (size <= 0) return not_yet("a native structure without a native size");
      int address = td_->sp[-1].var;
      td_->sp--;
      push_type_explicit(td_, STACK_TYPE_VT, klass, size);
      InterpIrInst* ins = interp_add_ins(td_, VINT_LDOBJ_VT);
      ins->sregs[0] = address;
      ins->dreg = td_->sp[-1].var;
      ins->data[0] = static_cast<uint16_t>(size);
      return true;
    }
    case CEE_VEXA_SAVE_LMF:
    case CEE_VEXA_RESTORE_LMF:
    case CEE_VEXA_NOT_TAKEN: return true;
    case CEE_VEXA_MEMORY_BARRIER: interp_add_ins(td_, VINT_VEXA_MEMORY_BARRIER); return true;
    case CEE_VEXA_JIT_ICALL_ADDR: {
      if (operand >= VEXA_JIT_ICALL_count || !vexa_jit_icall_info[operand].func) {
        vexa_error_set_invalid_program(error_, "%s", "unknown JIT icall");
        return false;
      }
      push_pointer(VINT_LDFTN_ADDR, const_cast<void*>(vexa_jit_icall_info[operand].func));
      return true;
    }
    case CEE_VEXA_LDPTR_INT_REQ_FLAG: push_pointer(VINT_VEXA_LDPTR, &vexa_thread_interruption_request_flag); return true;
    case CEE_VEXA_LDDOMAIN: {
      push_simple_type(td_, STACK_TYPE_I8);
      interp_add_ins(td_, VINT_VEXA_LDDOMAIN)->dreg = td_->sp[-1].var;
      return true;
    }
    case CEE_VEXA_SAVE_LAST_ERROR: save_last_error_ = true; return true;
    case CEE_VEXA_LD_DELEGATE_METHOD_PTR: {
      if (!pop_needs(1)) return true;
      if (td_->sp[-1].type != STACK_TYPE_O) return invalid(), true;
      replace_top(VINT_LD_DELEGATE_METHOD_PTR, STACK_TYPE_I8, nullptr);
      return true;
    }
    case CEE_VEXA_RETHROW: {
      if (!pop_needs(1)) return true;
      if (td_->sp[-1].type != STACK_TYPE_O) return invalid(), true;
      interp_add_ins(td_, VINT_VEXA_RETHROW)->sregs[0] = td_->sp[-1].var;
      td_->sp = td_->stack;
      falls_through_ = false;
      return true;
    }
    case CEE_VEXA_GET_SP: pending_get_sp_ = true; return true;
    case CEE_VEXA_CALLI_EXTRA_ARG:
      td_->ip -= 4;  // calli reads the signature token itself
      return calli(r, true);
    case CEE_VEXA_PINVOKE_ADDR_CACHE: {
      if (!wrapper_datum(operand)) return false;
      push_pointer(VINT_VEXA_LDPTR, interp_alloc_method_data(td_, sizeof(void*)));
      return true;
    }
    case CEE_VEXA_TLS:
    case CEE_VEXA_ATOMIC_STORE_I4:
      vexa_error_set_not_supported(error_, "%s", "We shouldn't use managed allocator with interpreter");
      return false;
    default: return not_yet(vexa_opcode_name(op));
  }
}

bool Translator::run() {
  if (td_->rtm->vararg) return not_yet("vararg methods");
  const uint8_t* start = td_->il_code;
  const uint8_t* end = start + td_->code_size;
  td_->offset_to_bb = static_cast<InterpIrBlock**>(interp_alloc0(td_, sizeof(InterpIrBlock*) * (td_->code_size + 1)));
  InterpIrBlock* entry = interp_alloc_bb(td_);
  entry->il_offset = 0;
  entry->stack_height = 0;
  td_->offset_to_bb[0] = entry;
  td_->entry_bb = td_->cbb = entry;
  td_->clause_indexes = static_cast<int*>(interp_alloc0(td_, sizeof(int) * (td_->code_size + 1)));
  for (int i = 0; i <= td_->code_size; i++) td_->clause_indexes[i] = -1;
  if (!prescan() || !setup_clauses()) {
    vexa_error_set_invalid_program(error_, "%s", "");
    return false;
  }
  // What the splitter finds unreachable is skipped.
  std::vector<bool> dead(static_cast<size_t>(td_->code_size), false);
  VexaSimpleBasicBlock* simple = vexa_basic_block_split(td_->method, error_, header_);
  if (!simple) return false;
  for (VexaSimpleBasicBlock* b = simple; b; b = b->next)
    if (b->dead)
      for (int i = b->start; i < b->end && i < td_->code_size; i++) dead[static_cast<size_t>(i)] = true;
  vexa_basic_block_free(simple);

  if (!td_->rtm->optimized) interp_add_ins(td_, VINT_TIER_ENTER_METHOD);
  if (header_->num_locals) {
    InterpIrInst* ins = interp_add_ins(td_, VINT_INITLOCALS);
    ins->data[0] = static_cast<uint16_t>(td_->il_locals_offset);
    ins->data[1] = static_cast<uint16_t>(td_->il_locals_size);
  }
  td_->ip = start;
  while (td_->ip < end) {
    if (td_->flags & TD_FLAG_HAS_INVALID_CODE) break;
    int il_offset = static_cast<int>(td_->ip - start);
    td_->current_il_offset = il_offset;
    InterpIrBlock* bb = td_->offset_to_bb[il_offset];
    if (bb && bb != td_->cbb) enter_block(bb);
    td_->in_start = td_->ip;
    const uint8_t* ip = td_->ip;
    int op = vexa_opcode_value(&ip, end);
    int size = vexa_opcode_size(td_->ip, end);
    if (op < 0 || size <= 0) {
      invalid();
      break;
    }
    ip++;  // past the opcode's last byte
    // An instruction whose operand bytes hold a branch target is invalid.
    for (int i = 1; i < size && il_offset + i < td_->code_size; i++)
      if (td_->offset_to_bb[il_offset + i]) invalid();
    if (dead[static_cast<size_t>(il_offset)]) {
      td_->ip += size;
      falls_through_ = false;
      continue;
    }
    td_->ip = ip;
    Reader r{td_, end};
    if (!translate_one(op, r, il_offset)) return false;
    if (r.fail) invalid();
  }
  td_->current_il_offset = -1;
  if (pending_get_sp_) invalid();
  if (!td_->cbb->first_ins) interp_add_ins(td_, VINT_NOP);
  if (!(td_->flags & TD_FLAG_HAS_INVALID_CODE) && td_->ip != end) invalid();
  if (td_->flags & TD_FLAG_HAS_INVALID_CODE) {
    vexa_error_set_invalid_program(error_, "%s", "");
    return false;
  }
  return true;
}

}  // namespace

extern "C" bool interp_generate_code(TransformContext* td, VexaMethodHeader* header, VexaError* error) {
  return Translator(td, header, error).run();
}

extern "C" bool interp_type_as_ptr(VexaType* type) {
  if (vexa_type_is_byref_internal(type)) return true;
  switch (type->type) {
    case VEXA_TYPE_PTR: case VEXA_TYPE_FNPTR: case VEXA_TYPE_BOOLEAN: case VEXA_TYPE_CHAR:
    case VEXA_TYPE_I1: case VEXA_TYPE_U1: case VEXA_TYPE_I2: case VEXA_TYPE_U2:
    case VEXA_TYPE_I4: case VEXA_TYPE_U4: case VEXA_TYPE_I: case VEXA_TYPE_U:
    case VEXA_TYPE_OBJECT: case VEXA_TYPE_STRING: case VEXA_TYPE_CLASS: case VEXA_TYPE_SZARRAY:
    case VEXA_TYPE_ARRAY:
      return true;
    case VEXA_TYPE_GENERICINST:
      if (!vexa_type_is_struct(type)) return true;
      break;
    case VEXA_TYPE_VALUETYPE: break;
    default: return false;
  }
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  if (m_class_is_enumtype(klass)) return interp_type_as_ptr(vexa_class_enum_basetype_internal(klass));
  uint32_t align = 0;
  if (vexa_class_value_size(klass, &align) > 8) return false;
  // A wrapper of one pointer-like field.
  VexaClassField* only = nullptr;
  void* iter = nullptr;
  while (VexaClassField* field = vexa_class_get_fields_internal(klass, &iter)) {
    if (vexa_field_get_flags(field) & VEXA_FIELD_ATTR_STATIC) continue;
    if (only) return false;
    only = field;
  }
  return only && interp_type_as_ptr(vexa_field_get_type_internal(only));
}

extern "C" int interp_get_icall_sig(VexaMethodSignature* sig) {
  if (sig->param_count > 6) return VINT_ICALLSIG_MAX;
  for (int i = 0; i < sig->param_count; i++)
    if (!interp_type_as_ptr(sig->params[i])) return VINT_ICALLSIG_MAX;
  bool is_void = !vexa_type_is_byref_internal(sig->ret) && sig->ret->type == VEXA_TYPE_VOID;
  if (!is_void && !interp_type_as_ptr(sig->ret)) return VINT_ICALLSIG_MAX;
  return 2 * sig->param_count + (is_void ? 0 : 1);
}
