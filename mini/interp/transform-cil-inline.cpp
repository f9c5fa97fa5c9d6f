// Inlining: in an optimised copy, a direct call of a small method with an IL
// body is replaced by that body, translated into the caller's IR. The
// callee's arguments and locals become variables of the caller, its
// evaluation stack continues above the caller's, and each of its returns
// leaves the value in the call's result slot and branches to the block that
// follows the body. A body the translation cannot take (a second call, an
// indirect call, a tail call, data-stack allocation, invalid code) is given
// up and the call is translated as an ordinary call.
#include "mini/interp/transform-cil-internal.h"

#include <algorithm>

#include "metadata/diagnostics/profiler.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/loader/custom-attr-foreach.h"
#include "metadata/loader/method-body.h"
#include "mini/engine/debug-info.h"
#include "mini/interp/interp-internals.h"

namespace vexa_interp_cil {

namespace {

// Bodies of this many IL bytes or more are inlined only on request.
constexpr uint32_t kInlineMaxIlSize = 30;
// Inlined bodies nest at most this deep.
constexpr int kInlineMaxDepth = 10;
// ECMA-335 RequireSecObject: the callee looks at its caller's frame.
constexpr uint32_t kRequireSecObject = 0x8000;

// What translating an inlined body changes in the context, restored after.
struct SavedContext {
  explicit SavedContext(const TransformContext* td)
      : method(td->method), inlined_method(td->inlined_method), il_code(td->il_code), ip(td->ip),
        in_start(td->in_start), code_size(td->code_size), current_il_offset(td->current_il_offset),
        offset_to_bb(td->offset_to_bb), clause_indexes(td->clause_indexes), entry_bb(td->entry_bb), cbb(td->cbb),
        last_ins(td->last_ins), height(static_cast<int>(td->sp - td->stack)),
        stack_base_offset(td->stack_base_offset), max_stack_height(td->max_stack_height), vars_size(td->vars_size),
        n_data_items(td->n_data_items), imethod_items(td->imethod_items), bb_count(td->bb_count), flags(td->flags) {}

  // Everything but the IR the body added.
  void restore_cursor(TransformContext* td) const {
    td->method = method;
    td->inlined_method = inlined_method;
    td->il_code = il_code;
    td->ip = ip;
    td->in_start = in_start;
    td->code_size = code_size;
    td->current_il_offset = current_il_offset;
    td->offset_to_bb = offset_to_bb;
    td->clause_indexes = clause_indexes;
    td->entry_bb = entry_bb;
    td->stack_base_offset = stack_base_offset;
    td->max_stack_height = std::max(td->max_stack_height, max_stack_height);
  }

  // Drops what a given-up body added: its instructions (in blocks of their
  // own), variables, data items and flags; the call's arguments are back on
  // the stack (whose array may have moved).
  void drop_body(TransformContext* td, const std::vector<InterpStackEntry>& args) const {
    restore_cursor(td);
    td->cbb = cbb;
    if (cbb->last_ins) cbb->last_ins->next = nullptr;
    td->last_ins = last_ins;
    td->sp = td->stack + height;
    if (!args.empty()) memcpy(td->sp - args.size(), args.data(), sizeof(InterpStackEntry) * args.size());
    td->vars_size = vars_size;
    for (int i = n_data_items; i < td->n_data_items; i++) vexaeg_g_hash_table_remove(td->data_hash, td->data_items[i]);
    td->n_data_items = n_data_items;
    while (td->imethod_items != imethod_items) td->imethod_items = vexaeg_g_slist_delete_link(td->imethod_items, td->imethod_items);
    td->bb_count = bb_count;
    td->flags = flags;
  }

  VexaMethod* method;
  VexaMethod* inlined_method;
  const unsigned char* il_code;
  const unsigned char* ip;
  const unsigned char* in_start;
  int code_size;
  int current_il_offset;
  InterpIrBlock** offset_to_bb;
  int* clause_indexes;
  InterpIrBlock* entry_bb;
  InterpIrBlock* cbb;
  InterpIrInst* last_ins;
  int height;
  int stack_base_offset;
  int max_stack_height;
  int vars_size;
  int n_data_items;
  GSList* imethod_items;
  int bb_count;
  uint32_t flags;
};

// Whether the method (its generic definition) carries an attribute of the
// class `ns.name`. The attributes that steer inlining are matched by name:
// any assembly may declare them.
bool carries_attribute(VexaMethod* method, const char* ns, const char* name) {
  while (method && vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED))
    method = reinterpret_cast<VexaMethodInflated*>(method)->declaring;
  if (!method || !method->token || method->klass->image->is_dynamic) return false;
  return custom_attr_methoddef_has_named(method->klass->image, method->token, ns, name);
}

// The attributes of `method` that steer inlining (INTERP_INLINE_ATTRS_*).
// Looking them up walks the method's custom attributes, so the answer is
// kept on the method's interpreter record and every later call site of the
// method reads it there.
uint8_t inline_attributes(TransformContext* td, VexaMethod* method) {
  InterpMethod* record = td->imethod_of ? td->imethod_of(method) : nullptr;
  uint8_t known = record ? __atomic_load_n(&record->inline_attributes, __ATOMIC_RELAXED) : 0;
  if (known & INTERP_INLINE_ATTRS_KNOWN) return known;
  uint8_t attrs = INTERP_INLINE_ATTRS_KNOWN;
  // Marked as a runtime intrinsic: inlined whatever its size, with any
  // number of calls in its body.
  if (carries_attribute(method, "System.Runtime.CompilerServices", "IntrinsicAttribute"))
    attrs |= INTERP_INLINE_ATTRS_INTRINSIC;
  // A callee that never returns (it throws): a call of it is the cold end
  // of a path, not work the inlined body repeats.
  if (carries_attribute(method, "System.Diagnostics.CodeAnalysis", "DoesNotReturnAttribute"))
    attrs |= INTERP_INLINE_ATTRS_DOES_NOT_RETURN;
  if (record) __atomic_store_n(&record->inline_attributes, attrs, __ATOMIC_RELAXED);
  return attrs;
}

bool is_intrinsic(TransformContext* td, VexaMethod* method) {
  return inline_attributes(td, method) & INTERP_INLINE_ATTRS_INTRINSIC;
}

bool does_not_return(TransformContext* td, VexaMethod* method) {
  return inline_attributes(td, method) & INTERP_INLINE_ATTRS_DOES_NOT_RETURN;
}

// The type a callee's `this` has: a managed pointer for a value type.
VexaType* this_type_of(VexaMethod* method) {
  VexaClass* klass = method->klass;
  return m_class_is_valuetype(klass) ? m_class_get_this_arg(klass) : m_class_get_byval_arg(klass);
}

}  // namespace

bool Translator::interp_method_check_inlining(VexaMethod* target, VexaMethodSignature* tsig,
                                              VexaMethodHeader** header) {
  if ((td_->flags & TD_FLAG_INLINING_DISABLED) || td_->inline_depth > kInlineMaxDepth) return false;
  if (is_wrapper() || vexa_method_wrapper_type(target) != VEXA_WRAPPER_NONE || td_->prof_coverage) return false;
  uint32_t iflags = 0;
  uint32_t mflags = vexa_method_get_flags(target, &iflags);
  if ((mflags & (kRequireSecObject | VEXA_METHOD_ATTR_PINVOKE_IMPL | VEXA_METHOD_ATTR_ABSTRACT)) ||
      (iflags & (VEXA_METHOD_IMPL_NO_INLINING | VEXA_METHOD_IMPL_SYNCHRONIZED | VEXA_METHOD_IMPL_INTERNAL_CALL |
                 VEXA_METHOD_IMPL_CODE_TYPE_MASK)))
    return false;
  if (tsig->call_convention == VEXA_CALL_VARARG || target->klass->rank || is_open_method(target)) return false;
  // Its type initialiser must have run: an inlined body never reaches the
  // transform that would run it.
  VexaVTable* vtable = vexa_class_try_get_vtable(target->klass);
  if (!vtable || !vtable->initialized) return false;
  // A method that is being translated (recursion) is called.
  for (const Translator* t = this; t; t = t->caller_)
    if (t->self_ == target) return false;
  VexaError error;
  error_init(&error);
  VexaMethodHeader* h = vexa_method_get_header_checked(target, &error);
  vexa_error_cleanup(&error);
  if (!h) return false;
  bool small =
      h->code_size < kInlineMaxIlSize || (iflags & VEXA_METHOD_IMPL_AGGRESSIVE_INLINING) || is_intrinsic(td_, target);
  if (!small || h->num_clauses || h->code_size == 0) {
    vexa_metadata_free_mh(h);
    return false;
  }
  *header = h;
  return true;
}

bool Translator::inlined_call_allowed(VexaMethod* target) {
  if (!target) return false;
  if (aggressive_inlining_ || does_not_return(td_, target)) return true;
  if (has_inlined_call_) return false;
  has_inlined_call_ = true;
  return true;
}

// The call's `n` arguments are the top stack entries, already converted to
// the parameter types. True when the body took the call's place.
bool Translator::interp_inline_method(VexaMethod* target, VexaMethodSignature* tsig, int n) {
  VexaMethodHeader* header = nullptr;
  if (!interp_method_check_inlining(target, tsig, &header)) return false;
  SavedContext saved(td_);
  std::vector<InterpStackEntry> entries(td_->sp - n, td_->sp);
  int call_site = td_->current_il_offset;

  // The body gets blocks of its own, so that giving it up leaves the
  // caller's blocks as they were.
  InterpIrBlock* entry = interp_alloc_bb(td_);
  InterpIrBlock* exit = interp_alloc_bb(td_);
  td_->cbb = entry;
  std::vector<int> args(static_cast<size_t>(n));
  for (int i = n - 1; i >= 0; i--) {
    VexaType* type = tsig->hasthis && i == 0 ? this_type_of(target) : tsig->params[i - (tsig->hasthis ? 1 : 0)];
    args[static_cast<size_t>(i)] = create_interp_local(td_, type);
    store_var(args[static_cast<size_t>(i)]);
  }
  std::vector<int> locals(header->num_locals);
  for (size_t i = 0; i < locals.size(); i++) {
    locals[i] = create_interp_local(td_, header->locals[i]);
    // The locals start at zero each time the body is entered.
    InterpIrInst* zero = interp_add_ins(td_, VINT_INITLOCAL);
    zero->dreg = locals[i];
    zero->data[0] = static_cast<uint16_t>(vint_align_up(td_->vars[locals[i]].size, VINT_STACK_SLOT_SIZE));
  }
  int result = -1;
  if (vexa_vint_type(vexa_type_get_underlying_type(tsig->ret)) != VINT_TYPE_VOID) result = push_call_result(tsig);
  std::vector<InterpStackEntry> after(td_->stack, td_->sp);

  // The body's stack is an array of its own whose places continue above
  // the caller's stack (every entry takes an IL byte to push; the array
  // grows past a declared depth the body does not reach).
  int room = static_cast<int>(std::min<uint32_t>(header->max_stack, header->code_size)) + 8;
  if (height()) td_->stack_base_offset = td_->sp[-1].offset + td_->sp[-1].size;
  InterpStackEntry* caller_stack = td_->stack;
  InterpStackEntry* caller_sp = td_->sp;
  int caller_capacity = td_->stack_capacity;
  td_->stack = td_->sp = vexaeg_new0(InterpStackEntry, room);
  td_->stack_capacity = room;

  td_->method = td_->inlined_method = target;
  td_->il_code = header->code;
  td_->code_size = static_cast<int>(header->code_size);
  td_->inline_depth++;
  VexaError error;
  error_init(&error);
  bool ok;
  {
    Translator body(td_, header, &error);
    body.caller_ = this;
    body.arg_vars_ = std::move(args);
    body.local_vars_ = std::move(locals);
    body.exit_bb_ = exit;
    body.result_var_ = result;
    uint32_t iflags = 0;
    vexa_method_get_flags(target, &iflags);
    body.aggressive_inlining_ = (iflags & VEXA_METHOD_IMPL_AGGRESSIVE_INLINING) || is_intrinsic(td_, target);
    ok = body.run_inlined(entry);
  }
  td_->inline_depth--;
  vexa_error_cleanup(&error);
  // A body that allocates on the data stack would change the caller's returns.
  ok = ok && !(td_->flags & (TD_FLAG_HAS_INVALID_CODE | TD_FLAG_HAS_LOCALLOC)) && exit->in_count > 0;
  InterpIrBlock* last = td_->cbb;
  vexaeg_g_free(td_->stack);
  td_->stack = caller_stack;
  td_->sp = caller_sp;
  td_->stack_capacity = caller_capacity;
  if (!ok) {
    saved.drop_body(td_, entries);
    vexa_metadata_free_mh(header);
    td_->stats.inline_failures++;
    return false;
  }
  td_->stats.inlined_methods++;
  saved.restore_cursor(td_);
  vexa_profiler_raise_inline_method(td_->method, target);
  td_->inlined_headers = vexaeg_g_slist_prepend(td_->inlined_headers, header);
  // The body runs between the call site's block and the block after it, and
  // counts as the call site's instruction.
  for (InterpIrBlock* bb = entry; bb; bb = bb->next_bb) {
    bb->il_offset = call_site;
    for (InterpIrInst* ins = bb->first_ins; ins; ins = ins->next) ins->il_offset = call_site;
  }
  interp_link_bblocks(td_, saved.cbb, entry);
  saved.cbb->next_bb = entry;
  last->next_bb = exit;
  exit->il_offset = call_site;
  exit->stack_height = static_cast<int>(after.size());
  // Every return of the body leaves the caller's entries as they were and
  // the value in the one result variable.
  exit->flags |= INTERP_BB_STACK_IN_SAME_VARS;
  if (!after.empty()) {
    exit->stack_state = static_cast<InterpStackEntry*>(interp_alloc0(td_, sizeof(InterpStackEntry) * after.size()));
    memcpy(exit->stack_state, after.data(), sizeof(InterpStackEntry) * after.size());
  }
  td_->cbb = exit;
  interp_add_ins(td_, VINT_NOP);
  (void)result;
  return true;
}

// Like run(), from the inlined entry block, without the prologue.
bool Translator::run_inlined(InterpIrBlock* entry) {
  td_->offset_to_bb = static_cast<InterpIrBlock**>(interp_alloc0(td_, sizeof(InterpIrBlock*) * (td_->code_size + 1)));
  InterpIrBlock* start = interp_alloc_bb(td_);
  start->il_offset = 0;
  start->stack_height = 0;
  td_->offset_to_bb[0] = start;
  // Arriving from the argument moves, with the body's stack empty.
  interp_link_bblocks(td_, entry, start);
  entry->next_bb = start;
  td_->entry_bb = td_->cbb = start;
  td_->clause_indexes = static_cast<int*>(interp_alloc0(td_, sizeof(int) * (td_->code_size + 1)));
  for (int i = 0; i <= td_->code_size; i++) td_->clause_indexes[i] = -1;
  if (!prescan() || !locals_are_valid()) return false;
  split_entry_block();
  std::vector<bool> dead;
  if (!find_dead(&dead)) return false;
  td_->ip = td_->il_code;
  if (vexa_debugger_method_has_breakpoint(td_->method)) interp_add_ins(td_, VINT_BREAKPOINT);
  if (!translate_body(dead)) return false;
  if (td_->flags & TD_FLAG_HAS_INVALID_CODE) return false;
  // Control may not run off the end of the body.
  return !falls_through_ && td_->ip == td_->il_code + td_->code_size;
}

// A return of the inlined body: the value goes to the call's result slot,
// narrowed as the return would narrow it, and control to the block after.
bool Translator::inlined_ret() {
  VexaType* rtype = vexa_type_get_underlying_type(sig_->ret);
  int vint = vexa_vint_type(rtype);
  if (vint != VINT_TYPE_VOID) {
    if (!pop_needs(1)) return true;
    int have = td_->sp[-1].type;
    if (have == STACK_TYPE_I4 && vint == VINT_TYPE_I8 && !vexa_type_is_byref_internal(rtype))
      emit_unop(rtype->type == VEXA_TYPE_U ? VINT_CONV_I8_U4 : VINT_CONV_I8_I4, STACK_TYPE_I8);
    else if (have == STACK_TYPE_R8 && vint == VINT_TYPE_R4)
      emit_unop(VINT_CONV_R4_R8, STACK_TYPE_R4);
    else if (have == STACK_TYPE_R4 && vint == VINT_TYPE_R8)
      emit_unop(VINT_CONV_R8_R4, STACK_TYPE_R8);
    static const int kNarrow[] = {VINT_MOV_I4_I1, VINT_MOV_I4_U1, VINT_MOV_I4_I2, VINT_MOV_I4_U2};
    int opcode = vint <= VINT_TYPE_U2                          ? kNarrow[vint]
                 : vint == VINT_TYPE_VT                        ? VINT_MOV_VT
                 : (vint == VINT_TYPE_I4 || vint == VINT_TYPE_R4) ? VINT_MOV_4
                                                               : VINT_MOV_8;
    InterpIrInst* move = interp_add_ins(td_, opcode);
    move->sregs[0] = td_->sp[-1].var;
    move->dreg = result_var_;
    if (opcode == VINT_MOV_VT) move->data[0] = static_cast<uint16_t>(td_->vars[result_var_].size);
    td_->sp--;
  }
  if (height() != 0) return invalid(), true;
  InterpIrInst* br = interp_add_ins(td_, VINT_BR);
  br->info.target_bb = exit_bb_;
  interp_link_bblocks(td_, td_->cbb, exit_bb_);
  falls_through_ = false;
  return true;
}

}  // namespace vexa_interp_cil
