// Constrained calls on a concrete class: `constrained. K callvirt M` with a
// managed pointer to a K as the receiver, and `constrained. K call M` of a
// static virtual member M, which calls K's implementation of M directly.
//
// The method reached is resolved on K first. For a reference type K the
// reference is loaded and the call stays virtual, of the named method unless
// K's implementation is final. For a value type K that
// implements M itself the call is direct with the managed pointer as `this`;
// otherwise the value is boxed: an Object, ValueType or Enum method is then
// called virtually on the box, any other (an interface's default method)
// directly. In shared code K may be a type parameter that stands for a
// primitive (partial-sharing.cpp) or a generic struct (gshare-constrained.cpp);
// K is otherwise known here.
#include <string.h>

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method.h"
#include "mini/front/front-internal.h"
#include "mini/front/generic-context.h"
#include "utils/error.h"

namespace vexa_front {

namespace {

// Whether no class derived from `k` can change which method a call of `m` reaches.
bool is_final_for(VexaMethod* m, VexaClass* k) {
  return (m->flags & VEXA_METHOD_ATTR_FINAL) || !(m->flags & VEXA_METHOD_ATTR_VIRTUAL) ||
         (vexa_class_get_flags(k) & 0x100);  // sealed
}

// A type parameter of shared code: the class it stands for is known only at
// run time, so no implementation can be picked here.
bool is_shared_type_parameter(State& s, VexaClass* klass) {
  if (!s.cfg->gshared)
    return false;
  VexaType* t = m_class_get_byval_arg(klass);
  return !t->byref__ && (t->type == VEXA_TYPE_VAR || t->type == VEXA_TYPE_MVAR);
}

bool is_object_like(VexaClass* klass) {
  return klass == vexa_defaults.object_class || klass == m_class_get_parent(vexa_defaults.enum_class) ||
         klass == vexa_defaults.enum_class;
}

}  // namespace

VexaMethod* get_constrained_method(State& s, VexaMethod* cil_method, uint32_t token) {
  VexaCompile* cfg = s.cfg;
  VexaClass* k = s.constrained_class;
  if (cfg->verbosity > 2) {
    char* name = vexa_type_get_full_name(k);
    vexaeg_g_printf("%sConstrained call to %s\n", vexa_method_wrapper_type(s.method) ? "DM " : "", name);
    vexaeg_g_free(name);
  }
  // A type parameter of shared code that stands for a primitive or an enum:
  // the call is made virtually on a box of the instantiation's class.
  // (A static member's implementation there is fetched from the context
  // before this is reached.)
  if (shared_primitive_class(s, k) && !(cil_method->flags & VEXA_METHOD_ATTR_STATIC))
    return cil_method;
  // A type parameter of gsharedvt code: the instantiation's constrained-call
  // record picks the implementation at run time.
  if (is_gsharedvt_constrained_call(s, cil_method))
    return cil_method;
  // Any other type parameter of shared code stands for reference types: the
  // call stays the virtual call of the named method on the object. (Its
  // constraints name T's interfaces over the shared parameter, so resolving
  // against it would wrongly find no implementation.) A value type's own
  // method is left to a compile of the instantiation, which resolves it.
  if (is_shared_type_parameter(s, k)) {
    if (!m_class_is_valuetype(cil_method->klass))
      return cil_method;
    gshared_failure(cfg, CEE_CONSTRAINED, __LINE__);
    s.failed = true;
    return nullptr;
  }
  VexaImage* image = m_class_get_image(s.method->klass);
  VexaGenericContext* context = vexa_method_get_context(s.method);
  VexaMethod* m;
  if (vexa_method_wrapper_type(s.method) != VEXA_WRAPPER_NONE) {
    m = vexa_get_method_constrained_with_method(image, cil_method, k, context, cfg->error);
  } else {
    VexaMethod* cil = cil_method;
    m = vexa_get_method_constrained_checked(image, token, k, context, &cil, cfg->error);
  }
  if (!is_ok(cfg->error) || !m) {
    if (is_ok(cfg->error))
      vexa_error_set_error(cfg->error, VEXA_ERROR_BAD_IMAGE, "Constrained call target 0x%08x not found", token);
    fail_with(s, VEXA_EXCEPTION_ERROR_RECORD);
    return nullptr;
  }
  // For a reference type the call is a virtual call of the named method on
  // the object: a class derived from K may implement an interface again and
  // map the method elsewhere. K's own implementation is exact only when
  // nothing can override it.
  // A static member's implementation is exact: no receiver can change it.
  if (!m_class_is_valuetype(k) && m != cil_method && !is_final_for(m, k) && !(m->flags & VEXA_METHOD_ATTR_STATIC))
    return cil_method;
  return m;
}

bool handle_constrained_call(State& s, VexaMethod* cmethod, VexaMethodSignature* fsig, VexaInst** args,
                             bool* virtual_) {
  if (!fsig->hasthis)
    return true;
  // The receiver of a constrained call is a managed pointer to a K.
  if (args[0]->type != STACK_MP)
    return invalid_il(s, "the receiver of a constrained call is not a managed pointer");
  VexaClass* k = s.constrained_class;
  // A type parameter standing for a primitive, or for a generic struct when
  // the method (GetType) takes a box whatever the instantiation: a box of
  // the instantiation's class.
  if (VexaClass* layout = shared_value_class(s, k))
    return shared_constrained_receiver(s, &args[0], layout);
  if (!m_class_is_valuetype(k)) {
    VexaInst* obj = emit_typed_load(s, vexa_defaults.object_class, args[0]->dreg, 0);
    obj->klass = k;
    args[0] = obj;
    return true;
  }
  if (cmethod->klass == k) {
    *virtual_ = false;
    return true;
  }
  // A struct over T in shared code is boxed with the instantiation's vtable
  // from the context (mini_emit_box); any other class that depends on the
  // instantiation is left to a compile of it.
  if (s.cfg->gshared && mini_class_check_context_used(s.cfg, k) && !shared_struct_class(s, k)) {
    gshared_failure(s.cfg, CEE_CONSTRAINED, __LINE__);
    s.failed = true;
    return false;
  }
  VexaInst* value = emit_typed_load(s, k, args[0]->dreg, 0);
  VexaInst* box = mini_emit_box(s, value, k);
  if (!box)
    return false;
  args[0] = box;
  if (!is_object_like(cmethod->klass))
    *virtual_ = false;
  return true;
}

}  // namespace vexa_front
