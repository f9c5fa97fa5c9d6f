// Calls: direct, through the vtable or the interface map, through delegates,
// replaced by intrinsics, of compiled code, and through function pointers
// (calli, ldftn, ldvirtftn). The arguments (`this` first) are the top stack
// slots, consecutive in the frame's stack area, so the callee's frame starts
// at the first of them.
#include <algorithm>

#include "mini/interp/transform-cil-internal.h"
#include "metadata/diagnostics/profiler.h"
#include "metadata/image/attribute-flags.h"
#include "mini/interp/interp-varargs.h"
#include "mini/interp/transform-opt.h"

namespace vexa_interp_cil {

// call, callvirt, calli, ldftn and ldvirtftn.
bool Translator::call_op(int op, Reader& r) {
  switch (op) {
    case CEE_CALL: return interp_transform_call(r, false);
    case CEE_CALLVIRT: return interp_transform_call(r, true);
    case CEE_CALLI: return inlining() ? abort_inline() : calli(r);
    case CEE_JMP: return inlining() ? abort_inline() : jmp(r);
    default: return function_pointer(op, r);
  }
}

// Each argument entry converted in place to its parameter's stack form
// (I4 to native int, R4 and R8 to the other width); `first` is the index of
// the first parameter's entry below the top.
void Translator::push_moved_args(const std::vector<InterpStackEntry>& args) {
  int n = static_cast<int>(args.size());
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
}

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
      // In place: the slot is 8 bytes whatever it holds. The variable takes
      // the wider type, so that a move of it (into a call's argument area
      // in optimised code) copies all of the converted value.
      InterpIrInst* ins = interp_add_ins(td_, conv);
      ins->dreg = ins->sregs[0] = entry->var;
      entry->type = static_cast<uint8_t>(want);
      td_->vars[entry->var].vint_type = want == STACK_TYPE_I8 ? VINT_TYPE_I8 : want == STACK_TYPE_R4 ? VINT_TYPE_R4 : VINT_TYPE_R8;
    }
  }
  return true;
}

namespace {

// Whether a stack entry may be passed for a parameter of type `ptype`. The
// interpreter's I8 stands for 64-bit integers, native integers and
// unmanaged pointers alike, so it passes wherever any of those does.
bool arg_fits(VexaType* ptype, const InterpStackEntry& e) {
  int st = e.type;
  if (vexa_type_is_byref_internal(ptype)) return st == STACK_TYPE_MP || st == STACK_TYPE_I8;
  VexaType* t = vexa_type_get_underlying_type(ptype);
  // A value known to be a 64-bit integer passes for a 64-bit integer or an
  // unmanaged pointer only, as compiled code requires: not for a native or a
  // 32-bit integer.
  bool int64 = st == STACK_TYPE_I8 && (e.flags & INTERP_STACK_FLAG_INT64);
  switch (t->type) {
    case VEXA_TYPE_BOOLEAN: case VEXA_TYPE_CHAR: case VEXA_TYPE_I1: case VEXA_TYPE_U1: case VEXA_TYPE_I2:
    case VEXA_TYPE_U2: case VEXA_TYPE_I4: case VEXA_TYPE_U4:
      return st == STACK_TYPE_I4 || (st == STACK_TYPE_I8 && !int64);
    case VEXA_TYPE_I8: case VEXA_TYPE_U8:
      return st == STACK_TYPE_I4 || st == STACK_TYPE_I8;
    case VEXA_TYPE_R4: case VEXA_TYPE_R8: return st == STACK_TYPE_R4 || st == STACK_TYPE_R8;
    case VEXA_TYPE_STRING: case VEXA_TYPE_CLASS: case VEXA_TYPE_ARRAY: case VEXA_TYPE_OBJECT: case VEXA_TYPE_SZARRAY:
      return st == STACK_TYPE_O;
    case VEXA_TYPE_PTR: case VEXA_TYPE_FNPTR:
      return st == STACK_TYPE_I4 || st == STACK_TYPE_I8 || st == STACK_TYPE_MP || st == STACK_TYPE_O;
    case VEXA_TYPE_I: case VEXA_TYPE_U:
      return st == STACK_TYPE_I4 || (st == STACK_TYPE_I8 && !int64) || st == STACK_TYPE_MP || st == STACK_TYPE_O;
    case VEXA_TYPE_VALUETYPE: case VEXA_TYPE_TYPEDBYREF: return st == STACK_TYPE_VT;
    case VEXA_TYPE_GENERICINST: return vexa_type_is_struct(t) ? st == STACK_TYPE_VT : st == STACK_TYPE_O;
    default: return true;
  }
}

}  // namespace

bool Translator::args_fit(VexaMethodSignature* sig, bool with_this) {
  if (is_wrapper()) return true;
  InterpStackEntry* first = td_->sp - sig->param_count - (with_this ? 1 : 0);
  if (with_this) {
    int this_type = first->type;
    if (this_type != STACK_TYPE_O && this_type != STACK_TYPE_MP && this_type != STACK_TYPE_I8) return false;
    first++;
  }
  for (int i = 0; i < sig->param_count; i++)
    if (!arg_fits(sig->params[i], first[i])) return false;
  return true;
}

// A method whose code depends on type arguments it was not given: a generic
// method or a method of a generic type definition, or one instantiated over
// open type arguments. The interpreter runs each instantiation with its own
// code, so only closed methods can be called or pointed to.
bool is_open_method(VexaMethod* method) {
  if (method->bits & VEXA_METHOD_IS_GENERIC) return true;
  if (VexaGenericContext* ctx = vexa_method_get_context(method))
    return (ctx->class_inst && ctx->class_inst->is_open) || (ctx->method_inst && ctx->method_inst->is_open);
  return vexa_class_try_get_generic_container(method->klass) != nullptr;
}

namespace {

// An unmanaged signature whose values cross unchanged: integers, floats and
// pointers, no `this`, no by-reference or value-type parameter.
bool blittable_native_signature(VexaMethodSignature* sig) {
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

}  // namespace

// Unoptimised code passes a call's arguments where they lie on the
// evaluation stack and the callee's frame starts at the first of them, but
// the callee lays its parameters out from a 16-aligned start, with vectors
// on 16 bytes (as its vector results are). When a vector argument or result
// is involved and the arguments do not start 16-aligned, they are moved up,
// last first, to the callee's layout from the next 16-aligned offset. Gives
// the frame's start (the first argument's place when nothing moved; -1 in
// optimised code and for a call without arguments) and, when they moved,
// the size of the moved block. The result goes at that start: a vector
// first argument may stand past a gap above the value below it, where the
// result's own entry would start.
bool unopt_call_args_need_moving(TransformContext* td, VexaMethodSignature* sig, int n) {
  if ((td->flags & TD_FLAG_OPTIMIZED) || n == 0) return false;
  InterpStackEntry* args = td->sp - n;
  if (args[0].offset % VINT_STACK_ALIGNMENT == 0) return false;
  auto is_vector = [](VexaType* type) {
    return vexa_vint_type(type) == VINT_TYPE_VT && m_class_is_simd_type(vexa_class_from_vexa_type_internal(type));
  };
  bool vector = is_vector(vexa_type_get_underlying_type(sig->ret));
  for (int i = 0; i < n; i++) vector |= (td->vars[args[i].var].flags & INTERP_LOCAL_FLAG_VECTOR) != 0;
  return vector;
}

int align_unopt_call_args(TransformContext* td, VexaMethodSignature* sig, int n, int* args_size) {
  if ((td->flags & TD_FLAG_OPTIMIZED) || n == 0) return -1;
  InterpStackEntry* args = td->sp - n;
  if (!unopt_call_args_need_moving(td, sig, n)) return args[0].offset;
  int base = vint_align_up(args[0].offset, VINT_STACK_ALIGNMENT);
  std::vector<int> targets(static_cast<size_t>(n));
  int end = 0;
  for (int i = 0; i < n; i++) {
    if (td->vars[args[i].var].flags & INTERP_LOCAL_FLAG_VECTOR) end = vint_align_up(end, VINT_STACK_ALIGNMENT);
    targets[static_cast<size_t>(i)] = base + end;
    end += args[i].size;
  }
  for (int i = n - 1; i >= 0; i--) {
    int delta = targets[static_cast<size_t>(i)] - args[i].offset;
    if (delta == 0) continue;
    InterpIrInst* ins = interp_add_ins(td, VINT_MOV_STACK_UNOPT);
    if (td->rtm && td->rtm->optimized) ins->flags |= INTERP_INST_FLAG_UNOPT_ARG_MOVE;
    ins->data[0] = static_cast<uint16_t>(args[i].offset);
    ins->data[1] = static_cast<uint16_t>(static_cast<int16_t>(delta));
    ins->data[2] = static_cast<uint16_t>(args[i].size);
  }
  int needed = (base + end + 23) & ~15;
  if (td->max_stack_size < needed) td->max_stack_size = needed;
  *args_size = end;
  return base;
}

int call_frame_var(TransformContext* td, int dreg, int base) {
  if (base < 0 || td->vars[dreg].stack_offset == base) return dreg;
  int var = create_interp_local_explicit(td, m_class_get_byval_arg(vexa_defaults.int_class), VINT_STACK_SLOT_SIZE);
  td->vars[var].flags |= INTERP_LOCAL_FLAG_EXECUTION_STACK;
  td->vars[var].stack_offset = base;
  int needed = (base + VINT_STACK_SLOT_SIZE + 23) & ~15;
  if (td->max_stack_size < needed) td->max_stack_size = needed;
  return var;
}

// A call of a closed method with an IL body: static or instance,
// direct, or through the vtable for a virtual method of a class that is not
// sealed. The arguments (`this` first) are the top stack slots, consecutive
// in the frame's stack area, so the callee's frame starts at the first of
// them; its result replaces them at the same place (a void call still names
// that place).
bool Translator::interp_transform_call(Reader& r, bool is_virtual) {
  uint32_t token = r.read<uint32_t>();
  if (r.fail) return true;
  if (!td_->imethod_of) return not_yet("calls outside the transform driver");
  VexaMethod* target = method_of_token(token);
  if (!target) return false;
  if (!check_method_access(target)) return false;
  // A signature that cannot be read fails the caller, as compiled code does.
  VexaMethodSignature* tsig = vexa_method_signature_checked(target, error_);
  if (!tsig) return false;
  if (tsig->call_convention == VEXA_CALL_VARARG && !after_constrained_) return vararg_call(target, token, is_virtual);
  {
    int args = tsig->param_count + (tsig->hasthis ? 1 : 0);
    if (!pop_needs(args)) return true;
    if (!args_fit(tsig, tsig->hasthis)) return invalid(), true;
  }
  if (after_constrained_ && !tsig->hasthis) {
    if (is_virtual) return invalid(), true;
    if (!constrain_static(target, tsig)) return is_ok(error_);
  } else if (after_constrained_ && !is_virtual) {
    return invalid(), true;
  }
  if (after_constrained_ && tsig->hasthis && constrained_has_flag(target)) return true;
  if (after_constrained_ && tsig->hasthis && !constrain_this(target, tsig, is_virtual)) return is_ok(error_);
  int intrinsic = -1;
  // An intrinsic's code takes the call's place: profilers see it inlined.
  if (tsig && interp_handle_intrinsics(td_, target, nullptr, tsig, readonly_, &intrinsic)) {
    vexa_profiler_raise_inline_method(td_->method, target);
    return true;
  }
  if (intrinsic >= 0) {
    vexa_profiler_raise_inline_method(td_->method, target);
    return intrinsic_call(intrinsic, tsig);
  }
  if (target->klass->rank && tsig->hasthis) return array_accessor(target, tsig);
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
  // A synchronized method is called through its wrapper, which takes the
  // lock; the wrapper's own call of the method runs the body.
  if (td_->synchronized_wrapper_of && !dispatch && !is_wrapper() && (iflags & VEXA_METHOD_IMPL_SYNCHRONIZED)) {
    target = td_->synchronized_wrapper_of(target);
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
  // A delegate's constructor called on a delegate already made runs the
  // runtime's delegate constructor (its record's body).
  bool delegate_ctor = !dispatch && interp_is_delegate_ctor(target) && tsig->hasthis && tsig->param_count == 2;
  // An inlined body keeps one ordinary call; tail calls and delegate
  // invocations give the inlining up.
  if (inlining() && (after_tail_ || through_delegate || !inlined_call_allowed(target))) return abort_inline();
  if (!compiled && !through_delegate && !delegate_ctor &&
      (!tsig || tsig->call_convention == VEXA_CALL_VARARG ||
       is_open_method(target) || (mflags & VEXA_METHOD_ATTR_PINVOKE_IMPL) ||
       (!dispatch && ((mflags & VEXA_METHOD_ATTR_ABSTRACT) || (iflags & 0x1003)))))
    return not_yet("calls of open, vararg, native or bodiless methods");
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
  bool inlinable = !dispatch && !compiled && !through_delegate && !delegate_ctor && !after_tail_;
  if (inlinable && interp_inline_method(target, tsig, n)) return true;
  // The bytes the arguments take, consecutive from the first.
  int args_size = n ? td_->sp[-1].offset + td_->sp[-1].size - td_->sp[-n].offset : 0;
  int base = align_unopt_call_args(td_, tsig, n, &args_size);
  InterpCallInfo* arg_list = call_arg_list(n);
  td_->sp -= n;
  int dreg = push_call_result(tsig);
  int frame = call_frame_var(td_, dreg, base);
  if (through_delegate) return delegate_invoke(tsig, dreg, frame, arg_list);
  if (after_tail_ && tail_call_fits(target)) {
    // The callee (for a virtual call, the override for the class of
    // `this`) takes over this frame: its arguments move to the frame's
    // start. The `ret` after the call is never reached. A callee that
    // would otherwise run as compiled code is interpreted here, so that a
    // chain of tail calls never grows the stack.
    InterpIrInst* ins = interp_add_ins(td_, dispatch ? VINT_TAILCALL_VIRT : VINT_TAILCALL);
    ins->sregs[0] = frame;
    ins->info.call_info = arg_list;
    ins->data[0] = static_cast<uint16_t>(get_data_item_index_imethod(td_, td_->imethod_of(target)));
    ins->data[1] = static_cast<uint16_t>(args_size);
    if (dispatch) ins->data[2] = static_cast<uint16_t>(slot);
    return true;
  }
  InterpIrInst* ins = interp_add_ins(td_, dispatch ? VINT_CALLVIRT_FAST : compiled ? VINT_VEXA_JIT_CALL : VINT_CALL);
  ins->dreg = dreg;
  ins->sregs[0] = frame;
  ins->info.call_info = arg_list;
  ins->data[0] = static_cast<uint16_t>(get_data_item_index_imethod(td_, td_->imethod_of(target)));
  if (dispatch) ins->data[1] = static_cast<uint16_t>(slot);
  return true;
}

// The variables of the top `n` stack entries, for a call of an optimised
// method: the optimiser passes them in the call's own argument area instead
// of at their stack places. Null in unoptimised methods.
InterpCallInfo* Translator::call_arg_list(int n) {
  if (!td_->rtm || !td_->rtm->optimized) return nullptr;
  auto* info = static_cast<InterpCallInfo*>(interp_alloc0(td_, sizeof(InterpCallInfo)));
  info->call_args = static_cast<int*>(interp_alloc0(td_, sizeof(int) * static_cast<size_t>(n + 1)));
  for (int i = 0; i < n; i++) info->call_args[i] = td_->sp[i - n].var;
  info->call_args[n] = -1;
  info->call_offset = -1;
  return info;
}

// A call of a vararg method with an IL body: its arguments, the variable
// ones after the fixed ones, as for any call; the call-site signature and
// the size of the argument area go with the call for the callee's
// init_arglist. A callvirt that needs dispatch marks the size with
// kVarargDispatch: the loop then calls the override for the object's class.
bool Translator::vararg_call(VexaMethod* target, uint32_t token, bool is_virtual) {
  if (inlining()) return abort_inline();
  VexaMethodSignature* csig = is_wrapper() ? nullptr : vexa_method_get_signature_checked(target, image(), token, context(), error_);
  if (!csig) return is_ok(error_) ? not_yet("a vararg call in a wrapper") : false;
  uint32_t iflags = 0;
  uint32_t mflags = vexa_method_get_flags(target, &iflags);
  bool dispatch = is_virtual && (mflags & VEXA_METHOD_ATTR_VIRTUAL) && !(mflags & VEXA_METHOD_ATTR_FINAL) &&
                  !(vexa_class_get_flags(target->klass) & 0x100);
  if (is_open_method(target) || (mflags & VEXA_METHOD_ATTR_PINVOKE_IMPL) ||
      ((mflags & VEXA_METHOD_ATTR_ABSTRACT) && !dispatch) || (iflags & 0x1003) || target->klass->rank)
    return not_yet("vararg calls of open, native or bodiless methods");
  int n = csig->param_count + (csig->hasthis ? 1 : 0);
  if (!pop_needs(n)) return true;
  if (!args_fit(csig, csig->hasthis)) return invalid(), true;
  if (csig->hasthis && is_virtual) {
    InterpIrInst* check = interp_add_ins(td_, VINT_CKNULL);
    check->dreg = check->sregs[0] = td_->sp[-n].var;
  }
  convert_args(csig, n);
  int args_size = n ? td_->sp[-1].offset + td_->sp[-1].size - td_->sp[-n].offset : 0;
  int base = align_unopt_call_args(td_, csig, n, &args_size);
  if (dispatch && args_size >= kVarargDispatch)
    return not_yet("a dispatched vararg call with a parameter area this large");
  InterpCallInfo* arg_list = call_arg_list(n);
  td_->sp -= n;
  int dreg = push_call_result(csig);
  InterpIrInst* ins = interp_add_ins(td_, VINT_CALL_VARARG);
  ins->dreg = dreg;
  ins->sregs[0] = call_frame_var(td_, dreg, base);
  ins->data[0] = static_cast<uint16_t>(get_data_item_index_imethod(td_, td_->imethod_of(target)));
  ins->data[1] = static_cast<uint16_t>(get_data_item_index(td_, csig));
  ins->data[2] = static_cast<uint16_t>(args_size | (dispatch ? kVarargDispatch : 0));
  ins->info.call_info = arg_list;
  return true;
}

// arglist: the handle of the variable argument list, made on entry.
bool Translator::arglist(int op, Reader& r) {
  (void)op;
  (void)r;
  if (inlining()) return abort_inline();
  if (arglist_var_ < 0) return invalid(), true;
  push_type(td_, STACK_TYPE_VT, vexa_defaults.argumenthandle_class);
  InterpIrInst* ins = interp_add_ins(td_, VINT_MOV_8);
  ins->sregs[0] = arglist_var_;
  ins->dreg = td_->sp[-1].var;
  return true;
}

// jmp: the method of the same signature takes over the frame with the
// current arguments. The stack must be empty and the jump outside
// protected code.
bool Translator::jmp(Reader& r) {
  uint32_t token = r.read<uint32_t>();
  if (r.fail) return true;
  if (!td_->imethod_of) return not_yet("jmp outside the transform driver");
  VexaMethod* target = method_of_token(token);
  if (!target) return false;
  VexaMethodSignature* tsig = vexa_method_signature_checked(target, error_);
  if (!tsig) return false;
  if (height() != 0 || !sig_ || !vexa_metadata_signature_equal(sig_, tsig)) return invalid(), true;
  for (int i = 0; i < static_cast<int>(header_->num_clauses); i++) {
    const VexaExceptionClause& c = header_->clauses[i];
    int at = td_->current_il_offset;
    uint32_t start = c.try_offset < c.handler_offset ? c.try_offset : c.handler_offset;
    uint64_t end = std::max<uint64_t>(uint64_t{c.try_offset} + c.try_len, uint64_t{c.handler_offset} + c.handler_len);
    if (at >= static_cast<int>(start) && static_cast<uint64_t>(at) < end) return invalid(), true;
  }
  uint32_t iflags = 0;
  uint32_t mflags = vexa_method_get_flags(target, &iflags);
  if (is_open_method(target) || (mflags & (VEXA_METHOD_ATTR_PINVOKE_IMPL | VEXA_METHOD_ATTR_ABSTRACT)) ||
      (iflags & 0x1003) || tsig->call_convention == VEXA_CALL_VARARG)
    return not_yet("jmp to a method without interpreter code");
  // A target that calls would reach as compiled code is interpreted in
  // this frame as well: compiled code cannot take an interpreter frame over.
  InterpIrInst* ins = interp_add_ins(td_, VINT_JMP);
  ins->data[0] = static_cast<uint16_t>(get_data_item_index_imethod(td_, td_->imethod_of(target)));
  falls_through_ = false;
  return true;
}

// A `tail.` call replaces the current frame's method when the call is the
// last thing the method does (a `ret` follows), lies outside protected
// code, and reaches an interpreted method with an IL body.
bool Translator::tail_call_fits(VexaMethod* target) {
  // A debugger stepping out of the callee expects to land in this frame.
  if (td_->gen_sdb_seq_points) return false;
  const uint8_t* next = td_->ip;
  if (next >= td_->il_code + td_->code_size || *next != CEE_RET) return false;
  int at = td_->current_il_offset;
  for (int i = 0; i < static_cast<int>(header_->num_clauses); i++) {
    const VexaExceptionClause& c = header_->clauses[i];
    auto inside = [&](uint32_t start, uint32_t len) {
      return at >= static_cast<int>(start) && static_cast<int64_t>(at) < static_cast<int64_t>(start) + len;
    };
    if (inside(c.try_offset, c.try_len) || inside(c.handler_offset, c.handler_len)) return false;
    if (c.flags == VEXA_EXCEPTION_CLAUSE_FILTER && at >= static_cast<int>(c.data.filter_offset) &&
        at < static_cast<int>(c.handler_offset))
      return false;
  }
  uint32_t iflags = 0;
  uint32_t mflags = vexa_method_get_flags(target, &iflags);
  return !is_wrapper() && !(mflags & VEXA_METHOD_ATTR_PINVOKE_IMPL) && !(iflags & 0x1003) && !target->klass->rank &&
         td_->code_size < 0xFFFF;
}

// K's implementation of `target` for a `constrained. K` call; null with the
// error set when K has none.
VexaMethod* Translator::constrained_target(VexaMethod* target, VexaClass* k) {
  VexaMethod* resolved = vexa_get_method_constrained_with_method(image(), target, k, context(), error_);
  if (!resolved && is_ok(error_))
    vexa_error_set_error(error_, VEXA_ERROR_BAD_IMAGE, "Constrained call target %s not found in %s", target->name,
                         m_class_get_name(k));
  return resolved;
}

// `constrained. K callvirt M` with a managed pointer to a K as `this`. For
// a reference type the object is loaded and the call stays a virtual call
// of M: a class derived from K may map M elsewhere. A value type that
// implements M itself (its vtable or interface map names its own method)
// is called directly with the pointer as `this`; otherwise the value is
// boxed and M is called on the box. `this` is changed in its own slot, so
// the arguments stay consecutive. False with the error set, or with the
// code marked invalid.
bool Translator::constrain_this(VexaMethod*& target, VexaMethodSignature*& tsig, bool& is_virtual) {
  VexaClass* k = after_constrained_;
  if (!tsig || !tsig->hasthis) return invalid(), false;
  InterpStackEntry& self = td_->sp[-(tsig->param_count + 1)];
  if (self.type != STACK_TYPE_MP && self.type != STACK_TYPE_I8) return invalid(), false;
  if (!m_class_is_valuetype(k)) {
    InterpIrInst* ins = interp_add_ins(td_, VINT_LDIND_I8);
    ins->dreg = ins->sregs[0] = self.var;
    self.type = STACK_TYPE_O;
    self.klass = k;
    return true;
  }
  VexaVTable* vtable = vexa_class_vtable_checked(k, error_);
  if (!vtable) return false;
  VexaMethod* resolved = constrained_target(target, k);
  if (!resolved) return false;
  if (resolved->klass == k) {
    VexaMethodSignature* rsig = vexa_method_signature(resolved);
    if (!rsig || rsig->param_count != tsig->param_count || !rsig->hasthis) return invalid(), false;
    target = resolved;
    tsig = rsig;
    is_virtual = false;
    return true;
  }
  if (vexa_class_test_flag(k, VEXA_CLASS_IS_BYREFLIKE)) return invalid(), false;
  // A nullable boxes to its value's box, or to null when it has none.
  bool nullable = vexa_class_is_nullable(k);
  InterpIrInst* ins = interp_add_ins(td_, nullable ? VINT_BOX_NULLABLE_PTR : VINT_BOX_PTR);
  ins->dreg = ins->sregs[0] = self.var;
  ins->data[0] = static_cast<uint16_t>(nullable ? get_data_item_index(td_, k) : get_data_item_index(td_, vtable));
  self.type = STACK_TYPE_O;
  self.klass = k;
  return true;
}

// `constrained. K call M` of a static virtual member M: a direct call of K's
// implementation. False with the error set, or with the code marked invalid.
bool Translator::constrain_static(VexaMethod*& target, VexaMethodSignature*& tsig) {
  VexaClass* k = after_constrained_;
  VexaMethod* resolved = constrained_target(target, k);
  if (!resolved) return false;
  VexaMethodSignature* rsig = vexa_method_signature_checked(resolved, error_);
  if (!rsig) return false;
  if (rsig->hasthis || rsig->param_count != tsig->param_count) return invalid(), false;
  target = resolved;
  tsig = rsig;
  return true;
}

// `constrained. E callvirt Enum::HasFlag` on an enum E's address with a
// freshly boxed E as the flag: the box becomes a move of the value, `this`
// is loaded through its address, and one opcode tests the flag. False
// (nothing emitted) for any other shape, which stays a call.
bool Translator::constrained_has_flag(VexaMethod* target) {
  VexaClass* k = after_constrained_;
  if (target->klass != vexa_defaults.enum_class || strcmp(target->name, "HasFlag") != 0 || !m_class_is_enumtype(k) ||
      height() < 2)
    return false;
  InterpIrInst* box = td_->cbb->last_ins;
  if (box && (box->opcode == VINT_NOP || box->opcode == VINT_IL_SEQ_POINT)) box = vint::prev_real(box);
  if (!box || box->opcode != VINT_BOX || box->dreg != td_->sp[-1].var ||
      static_cast<VexaVTable*>(td_->data_items[box->data[0]])->klass != k)
    return false;
  int self_type = td_->sp[-2].type;
  if (self_type != STACK_TYPE_MP && self_type != STACK_TYPE_I8) return false;
  uint32_t align = 0;
  box->opcode = static_cast<uint16_t>(vexa_class_value_size(k, &align) > 4 ? VINT_MOV_8 : VINT_MOV_4);
  int flag = box->dreg;
  td_->sp--;
  interp_emit_ldobj(vexa_type_get_underlying_type(m_class_get_byval_arg(k)));
  int value = td_->sp[-1].var;
  td_->sp--;
  push_simple_type(td_, STACK_TYPE_I4);
  InterpIrInst* ins = interp_add_ins(td_, VINT_INTRINS_ENUM_HASFLAG);
  ins->sregs[0] = value;
  ins->sregs[1] = flag;
  ins->dreg = td_->sp[-1].var;
  ins->data[0] = static_cast<uint16_t>(get_data_item_index(td_, k));
  return true;
}

// A delegate's Invoke: the delegate and the parameters' bytes after it, each
// in its own slots (in an optimised method, the call's argument area, which
// the target's arguments are rearranged in as at a stack place).
bool Translator::delegate_invoke(VexaMethodSignature* tsig, int dreg, int frame, InterpCallInfo* arg_list) {
  int size = 0;
  for (int i = 0; i < tsig->param_count; i++) {
    int align = 0;
    VexaType* ptype = vexa_type_get_underlying_type(tsig->params[i]);
    size += vint_align_up(vexa_interp_type_size(ptype, vexa_vint_type(ptype), &align), 8);
  }
  InterpIrInst* ins = interp_add_ins(td_, VINT_CALL_DELEGATE);
  ins->dreg = dreg;
  ins->sregs[0] = frame;
  ins->info.call_info = arg_list;
  ins->data[0] = static_cast<uint16_t>(size);
  ins->data[1] = static_cast<uint16_t>(get_data_item_index(td_, tsig));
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

// A direct call of the one-parameter static method `name` of `klass` (a
// runtime helper with an IL body, such as a nullable's Box and Unbox) on
// the top stack value.
bool Translator::call_helper(VexaClass* klass, const char* name) {
  VexaMethod* target = vexa_class_get_method_from_name(klass, name, 1);
  if (!target) {
    vexa_error_set_generic_error(error_, "System", "MissingMethodException", "%s.%s::%s", m_class_get_name_space(klass),
                                 m_class_get_name(klass), name);
    return false;
  }
  VexaMethodSignature* tsig = vexa_method_signature_checked(target, error_);
  if (!tsig) return false;
  if (!pop_needs(1)) return true;
  convert_args(tsig, 1);
  td_->sp--;
  int dreg = push_call_result(tsig);
  InterpIrInst* ins = interp_add_ins(td_, VINT_CALL);
  ins->dreg = dreg;
  ins->sregs[0] = dreg;
  ins->data[0] = static_cast<uint16_t>(get_data_item_index_imethod(td_, td_->imethod_of(target)));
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
  if (!check_method_access(target)) return false;
  if (after_constrained_) {
    VexaMethodSignature* tsig = vexa_method_signature_checked(target, error_);
    if (!tsig) return false;
    if (tsig->hasthis) return invalid(), true;
    if (!constrain_static(target, tsig)) return is_ok(error_);
  }
  uint32_t iflags = 0;
  uint32_t mflags = vexa_method_get_flags(target, &iflags);
  // A platform invoke's pointer is its managed-to-native wrapper's.
  if (op == CEE_LDFTN && (mflags & VEXA_METHOD_ATTR_PINVOKE_IMPL) && td_->native_wrapper_of && !is_open_method(target)) {
    target = td_->native_wrapper_of(target);
    if (!target) return not_yet("a function pointer to a platform invoke without its wrapper");
    mflags = vexa_method_get_flags(target, &iflags);
  }
  // An internal call's record runs its managed-to-native wrapper, a
  // delegate's Invoke record the delegate-invoke wrapper, its constructor's
  // the runtime's delegate constructor.
  bool icall = (iflags & VEXA_METHOD_IMPL_INTERNAL_CALL) && !target->klass->rank;
  bool delegate_invoke = (iflags & 0x0003) == VEXA_METHOD_IMPL_RUNTIME &&
                         (interp_is_delegate_invoke(target) || interp_is_delegate_ctor(target));
  if (is_open_method(target) || (mflags & VEXA_METHOD_ATTR_PINVOKE_IMPL) || ((iflags & 0x0003) && !delegate_invoke) ||
      ((iflags & VEXA_METHOD_IMPL_INTERNAL_CALL) && !icall) || (op == CEE_LDFTN && (mflags & VEXA_METHOD_ATTR_ABSTRACT)))
    return not_yet("function pointers to open, native or bodiless methods");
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

// The signature a calli names: a stand-alone signature token, or in a
// wrapper the wrapper's datum. Null with the error set, or null with no
// error for a token that is not a stand-alone signature (invalid IL).
VexaMethodSignature* Translator::calli_signature(uint32_t token) {
  VexaMethodSignature* csig;
  if (is_wrapper()) {
    csig = static_cast<VexaMethodSignature*>(wrapper_datum(token));
    if (!csig) return nullptr;
  } else {
    if ((token >> 24) != 0x11) return nullptr;  // a stand-alone signature
    csig = vexa_metadata_parse_signature_checked(image(), token, error_);
    if (csig && context()) csig = vexa_inflate_generic_signature(csig, context(), error_);
  }
  if (!csig && is_ok(error_)) vexa_error_set_invalid_program(error_, "%s", "Invalid signature token");
  return csig;
}

// A managed indirect call: the function pointer on top, the arguments below
// it in consecutive slots.
bool Translator::calli(Reader& r, bool extra_arg) {
  uint32_t token = r.read<uint32_t>();
  if (r.fail) return true;
  VexaMethodSignature* csig = calli_signature(token);
  if (!csig) return !is_ok(error_) ? false : (invalid(), true);
  // In a managed-to-native wrapper every indirect call is the native call,
  // its arguments already in their native form.
  bool in_native_wrapper = vexa_method_wrapper_type(td_->method) == VEXA_WRAPPER_MANAGED_TO_NATIVE &&
                           csig->call_convention != VEXA_CALL_VARARG && !csig->generic_param_count;
  bool native = in_native_wrapper || (csig->pinvoke && blittable_native_signature(csig));
  if (!native && csig->pinvoke && !extra_arg && !csig->hasthis && !csig->explicit_this && !csig->has_type_parameters &&
      !csig->generic_param_count && csig->call_convention != VEXA_CALL_VARARG)
    return calli_through_wrapper(csig);
  if (!native && (csig->call_convention != VEXA_CALL_DEFAULT || csig->pinvoke || csig->generic_param_count))
    return not_yet("native and vararg indirect calls");
  int n = csig->param_count + (csig->hasthis ? 1 : 0);
  if (!pop_needs(n + 1 + (extra_arg ? 1 : 0))) return true;
  int pointer_type = td_->sp[-1].type;
  if (pointer_type != STACK_TYPE_I8) return invalid(), true;
  int pointer = td_->sp[-1].var;
  td_->sp--;
  if (!extra_arg && !args_fit(csig, csig->hasthis)) return invalid(), true;
  if (extra_arg) {
    if (native || form_of(td_->sp[-1].type) != 1) return invalid(), true;
    td_->sp--;
  }
  convert_args(csig, n);
  int base = -1;
  if (!native && !extra_arg) {
    if (unopt_call_args_need_moving(td_, csig, n)) {
      // The pointer lies above the arguments, where they move: kept aside.
      int saved = create_interp_local(td_, m_class_get_byval_arg(vexa_defaults.int_class));
      InterpIrInst* save = interp_add_ins(td_, VINT_MOV_8);
      save->sregs[0] = pointer;
      save->dreg = saved;
      pointer = saved;
    }
    int args_size = 0;
    base = align_unopt_call_args(td_, csig, n, &args_size);
  }
  InterpCallInfo* arg_list = extra_arg ? nullptr : call_arg_list(n);
  td_->sp -= n;
  int dreg = push_call_result(csig);
  int frame = call_frame_var(td_, dreg, base);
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
    ins->sregs[1] = frame;
    ins->data[0] = static_cast<uint16_t>(get_data_item_index(td_, csig));
    ins->data[1] = 0xFFFF;  // no managed method behind the call
    ins->data[2] = save_last_error_ ? 1 : 0;
    save_last_error_ = false;
    ins->data[3] = static_cast<uint16_t>(get_data_item_new(td_, nullptr));
    ins->info.call_info = arg_list;
    return true;
  }
  InterpIrInst* ins = interp_add_ins(td_, VINT_CALLI);
  ins->dreg = dreg;
  ins->sregs[0] = pointer;
  ins->sregs[1] = frame;
  ins->info.call_info = arg_list;
  return true;
}

// An unmanaged indirect call whose arguments need marshalling: a call of
// the signature's indirect wrapper, which takes the function pointer first.
// The arguments move up one slot to make room for it.
bool Translator::calli_through_wrapper(VexaMethodSignature* csig) {
  int n = csig->param_count;
  if (!pop_needs(n + 1)) return true;
  if (td_->sp[-1].type != STACK_TYPE_I8) return invalid(), true;
  VexaMethod* wrapper = td_->native_indirect_wrapper_of ? td_->native_indirect_wrapper_of(td_->method->klass, csig) : nullptr;
  if (!wrapper) return not_yet("an unmanaged indirect call without its wrapper");
  VexaMethodSignature* wsig = vexa_method_signature_checked(wrapper, error_);
  if (!wsig) return false;
  // The pointer's slot is where the last argument moves: keep it aside.
  int pointer = create_interp_local(td_, m_class_get_byval_arg(vexa_defaults.int_class));
  InterpIrInst* save = interp_add_ins(td_, VINT_MOV_8);
  save->sregs[0] = td_->sp[-1].var;
  save->dreg = pointer;
  td_->sp--;
  if (!args_fit(csig, false)) return invalid(), true;
  convert_args(csig, n);
  std::vector<InterpStackEntry> args(td_->sp - n, td_->sp);
  td_->sp -= n;
  push_simple_type(td_, STACK_TYPE_I8);
  int first = td_->sp[-1].var;
  push_moved_args(args);
  InterpIrInst* load = interp_add_ins(td_, VINT_MOV_8);
  load->sregs[0] = pointer;
  load->dreg = first;
  td_->sp -= n + 1;
  int dreg = push_call_result(wsig);
  InterpIrInst* ins = interp_add_ins(td_, VINT_CALL);
  ins->dreg = dreg;
  ins->sregs[0] = dreg;
  ins->data[0] = static_cast<uint16_t>(get_data_item_index_imethod(td_, td_->imethod_of(wrapper)));
  return true;
}

VexaMethod* Translator::method_of_token(uint32_t token) {
  VexaMethod* target = is_wrapper() ? static_cast<VexaMethod*>(wrapper_datum(token))
                                    : vexa_get_method_checked(image(), token, nullptr, context(), error_);
  // An instance of a wrapper built for a generic class: its data name the
  // definition's methods, over the definition's own parameters.
  VexaGenericContext* generic = is_wrapper() ? vexa_method_get_context(td_->method) : nullptr;
  if (target && generic && vexa_class_is_open_constructed_type(m_class_get_byval_arg(target->klass)))
    target = vexa_class_inflate_generic_method_checked(target, generic, error_);
  if (!target && is_ok(error_)) vexa_error_set_invalid_program(error_, "%s", "Invalid method token");
  // Every method the interpreter runs is closed, so a token that still
  // names type parameters (a generic method without its instantiation, or a
  // method of an uninstantiated generic type) is bad code, refused as
  // compiled code refuses it.
  if (target && is_open_method(target)) {
    char* caller = vexa_method_full_name(td_->method, true);
    char* callee = vexa_method_full_name(target, true);
    vexa_error_set_invalid_program(error_, "Invalid IL code in %s: IL_%04x: %s is not fully instantiated\n", caller,
                                   td_->current_il_offset, callee);
    vexaeg_g_free(callee);
    vexaeg_g_free(caller);
    return nullptr;
  }
  return target;
}

}  // namespace vexa_interp_cil
