// Generic sharing: which instantiations share one compiled body and what that
// body is compiled for.
//
// A shared method is the declaring method inflated over shared type
// parameters: copies of the definition's own parameters that carry a sharing
// constraint saying what kind of argument they stand for (any reference type:
// "T_REF"; under partial sharing also a primitive, an enum's base type or a
// generic struct over shared parameters). Code compiled for the shared method
// serves every instantiation whose arguments fit the constraints; it finds the
// real instantiation through its runtime generic context (rgctx.cpp). The
// copies are interned per (memory manager, definition's parameter, constraint)
// so that two requests build the same shared method. This system shares over
// reference types; partial sharing follows a debug option; the gsharedvt kind
// (value types of any size) is present in the type questions but never on.
#include "mini/engine/gshare/generic-sharing.h"

#include <ctype.h>
#include <string.h>

#include <array>
#include <atomic>
#include <mutex>
#include <vector>

#include "eglib/glib.h"
#include "metadata/image/image.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/native-layout.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "mini/base/debug-options.h"
#include "utils/assert-text.h"

namespace {

// Both switches start at zero, so nothing counts as shared until a setter runs. They are atomics
// because compiling threads may read them without taking a lock.
std::atomic<int> generic_sharing_supported{0};
std::atomic<int> gsharedvt_supported{0};

bool is_inflated(VexaMethod* m) { return (m->bits & VEXA_METHOD_IS_INFLATED) != 0; }
VexaMethodInflated* as_inflated(VexaMethod* m) { return reinterpret_cast<VexaMethodInflated*>(m); }
bool is_interface(VexaClass* k) { return (vexa_class_get_flags(k) & 0x20) != 0; }  // TypeAttributes.Interface
bool is_gtd(VexaClass* k) { return k->class_kind == VEXA_CLASS_GTD; }
bool is_ginst(VexaClass* k) { return k->class_kind == VEXA_CLASS_GINST; }
bool is_type_var(const VexaType* t) { return !t->byref__ && (t->type == VEXA_TYPE_VAR || t->type == VEXA_TYPE_MVAR); }
// Read at each question instead of being cached here. Callers that pass allow_partial as 1 are
// still overruled by it inside vexa_method_is_generic_sharable_full.
bool partial_allowed() { return vexa_partial_sharing_supported() != 0; }

// --- Context use ---------------------------------------------------------------

int inst_check_context_used(VexaGenericInst* inst);

// Only the type code is examined, so a by-reference T answers the same as T. The `recursive` flag
// decides whether class and generic-instance types are opened up. vexa_class_check_context_used
// passes false because it inspects the class's context itself.
int type_check_context_used(VexaType* type, bool recursive) {
  switch (type->type) {
    case VEXA_TYPE_VAR:
      return VEXA_GENERIC_CONTEXT_USED_CLASS;
    case VEXA_TYPE_MVAR:
      return VEXA_GENERIC_CONTEXT_USED_METHOD;
    case VEXA_TYPE_SZARRAY:
      return vexa_class_check_context_used(type->data.klass);
    case VEXA_TYPE_ARRAY:
      return vexa_class_check_context_used(type->data.array->eklass);
    case VEXA_TYPE_CLASS:
      // Following the class here on a non-recursive call would ask vexa_class_check_context_used
      // about the same class again, without end.
      return recursive ? vexa_class_check_context_used(type->data.klass) : 0;
    case VEXA_TYPE_GENERICINST: {
      if (!recursive)
        return 0;
      VexaGenericClass* gclass = type->data.generic_class;
      vexa_assert_text(is_gtd(gclass->container_class), "vexa_class_is_gtd (gclass->container_class)");
      // The two results are bit sets, so they are combined rather than chosen between: an instance
      // over one class parameter and one method parameter gives 1 | 2 = 3.
      return inst_check_context_used(gclass->context.class_inst) |
             inst_check_context_used(gclass->context.method_inst);
    }
    default:
      return 0;
  }
}

int inst_check_context_used(VexaGenericInst* inst) {
  int used = 0;
  if (!inst)
    return 0;
  // There is no early exit once a bit is found, since a later argument may add the other one.
  for (uint32_t i = 0; i < inst->type_argc; ++i)
    used |= type_check_context_used(inst->type_argv[i], true);
  return used;
}

int context_check_context_used(VexaGenericContext* context) {
  return inst_check_context_used(context->class_inst) | inst_check_context_used(context->method_inst);
}

// --- Sharability -----------------------------------------------------------------

bool type_is_sharable(VexaType* type, bool allow_type_vars, bool allow_partial);

// A missing instantiation places no demand on sharing, so null is sharable. Otherwise one
// unsuitable argument rejects the whole list.
bool inst_is_sharable(VexaGenericInst* inst, bool allow_type_vars, bool allow_partial) {
  if (!inst)
    return true;
  for (uint32_t i = 0; i < inst->type_argc; ++i)
    if (!type_is_sharable(inst->type_argv[i], allow_type_vars, allow_partial))
      return false;
  return true;
}

// References pass first, and everything after that test is partial sharing. List<int> is accepted
// as a reference without its argument being examined. KeyValuePair<int, string> is a struct, so it
// needs allow_partial and then passes argument by argument: int as a primitive, string as a
// reference.
bool type_is_sharable(VexaType* type, bool allow_type_vars, bool allow_partial) {
  if (allow_type_vars && is_type_var(type)) {
    // A parameter with a constraint is judged as the constraint it stands for. One without a
    // constraint fits any shared body and is accepted at once.
    VexaType* constraint = type->data.generic_param->shared_constraint;
    if (!constraint)
      return true;
    type = constraint;
  }
  if (vexa_type_is_reference(type))
    return true;
  // By-reference types are kept out of partial sharing, so the primitive, enum and struct tests
  // below see only plain values.
  if (!allow_partial || type->byref__)
    return false;
  if (vexa_type_is_primitive(type))
    return true;
  if (type->type == VEXA_TYPE_VALUETYPE && vexa_class_is_enum(type->data.klass))
    return true;
  if (type->type == VEXA_TYPE_GENERICINST && vexa_type_is_struct(type)) {
    VexaGenericClass* gclass = type->data.generic_class;
    // Nullable<T> is refused even when its argument would be sharable.
    // vexa_method_is_generic_sharable_full likewise turns partial sharing off for methods declared
    // on Nullable<T> itself.
    if (gclass->container_class == vexa_defaults.generic_nullable_class)
      return false;
    return inst_is_sharable(gclass->context.class_inst, allow_type_vars, allow_partial) &&
           inst_is_sharable(gclass->context.method_inst, allow_type_vars, allow_partial);
  }
  // Non-generic structs that are not enums end here, so an instantiation over one of them keeps a
  // body of its own.
  return false;
}

// An inflated method records its own owner, which need not be the manager of its class: the
// method's type arguments can come from elsewhere. Other methods belong where their class does.
VexaMemoryManager* owner_of(VexaMethod* method) {
  if (is_inflated(method))
    return as_inflated(method)->owner;
  return vexa_class_get_mem_manager(method->klass);
}

// --- gsharedvt (dormant) -------------------------------------------------------------

bool inst_is_gsharedvt_sharable(VexaGenericInst* inst) {
  // An absent or empty instantiation has no argument that could need gsharedvt, so the answer is
  // no.
  if (!inst || inst->type_argc == 0)
    return false;
  for (uint32_t i = 0; i < inst->type_argc; ++i) {
    VexaType* t = inst->type_argv[i];
    // One qualifying argument is enough for the whole instantiation: a value type, or a type that
    // already contains a gsharedvt parameter. A list made only of references answers no, because
    // ordinary sharing serves it.
    if ((!vexa_type_is_reference(t) && !is_type_var(t)) || mini_is_gsharedvt_type(t))
      return true;
  }
  return false;
}

// The instantiation must not be null; the caller asks only when both the class and method
// instantiations exist. A constrained parameter is judged by its constraint, an unconstrained one
// as it stands.
bool inst_is_reference_sharable(VexaGenericInst* inst) {
  for (uint32_t i = 0; i < inst->type_argc; ++i) {
    VexaType* t = inst->type_argv[i];
    if (is_type_var(t) && t->data.generic_param->shared_constraint)
      t = t->data.generic_param->shared_constraint;
    if (!vexa_type_is_reference(t))
      return false;
  }
  return true;
}

// Stricter about open types than mini_is_gsharedvt_variable_type: a type parameter with no
// constraint counts as variable here, since nothing yet fixes its size.
bool is_variable_size(VexaType* t) {
  if (t->byref__)
    return false;
  if (is_type_var(t)) {
    VexaType* constraint = t->data.generic_param->shared_constraint;
    if (!constraint || constraint->type == VEXA_TYPE_VALUETYPE)
      return true;
    // Object and primitive constraints have a known size. A generic struct constraint is variable
    // only if one of its own arguments is, so the question recurses into it.
    return constraint->type == VEXA_TYPE_GENERICINST && is_variable_size(constraint);
  }
  if (t->type != VEXA_TYPE_GENERICINST)
    return false;
  VexaGenericClass* gclass = t->data.generic_class;
  // An instance of a reference type is held as a pointer, so its size is fixed whatever its
  // arguments are.
  if (gclass->container_class->byval_arg.type != VEXA_TYPE_VALUETYPE)
    return false;
  for (VexaGenericInst* inst : {gclass->context.class_inst, gclass->context.method_inst})
    if (inst)
      for (uint32_t i = 0; i < inst->type_argc; ++i)
        if (is_variable_size(inst->type_argv[i]))
          return true;
  return false;
}

// --- Shared type parameters ------------------------------------------------------------

// A shared parameter is this record: the copy, then the parameter it copies.
struct SharedGenericParam {
  // The type built in build_shared_param points at this member, and mini_shared_gparam_parent
  // finds the record by comparing that address.
  VexaGenericParam param;
  VexaGenericParam* parent;
};

// The first three fields are the key and `type` is the value. At most one entry exists per key,
// because mini_get_shared_gparam searches again under the lock before it appends.
struct SharedParamEntry {
  VexaMemoryManager* mm;
  VexaGenericParam* parent;
  VexaType* constraint;
  VexaType* type;
};

// Interned shared parameters, one list per constraint type code. Never
// destroyed: another thread may still compile while the process exits.
std::mutex shared_params_lock;
// Indexed directly by the constraint's type code, so a constraint with a code above
// VEXA_TYPE_INTERNAL would index past the end.
auto& shared_params = *new std::array<std::vector<SharedParamEntry>, VEXA_TYPE_INTERNAL + 1>;
// Guards only the list of records below. It is separate from shared_params_lock so that
// build_shared_param can register a copy while that lock is not held.
std::mutex shared_params_by_copy_lock;
auto& shared_param_records = *new std::vector<SharedGenericParam*>;

// The caller must hold shared_params_lock. Only the list for the constraint's type code is
// scanned. Pointer equality is tried first, and the structural comparison catches equal
// constraints held in different VexaType objects.
VexaType* lookup_shared_param(VexaMemoryManager* mm, VexaGenericParam* parent, VexaType* constraint) {
  for (const SharedParamEntry& e : shared_params[constraint->type])
    if (e.mm == mm && e.parent == parent &&
        (e.constraint == constraint || vexa_metadata_type_equal(e.constraint, constraint)))
      return e.type;
  return nullptr;
}

// "T_REF", "T_INST", "T_GSHAREDVT" or "T_" + the constraint's basic type name in upper case.
char* shared_param_name(VexaMemoryManager* mm, VexaGenericParam* parent, VexaType* constraint) {
  const char* base = parent->name ? parent->name : "T";
  char* name;
  if (constraint->type == VEXA_TYPE_OBJECT) {
    name = vexaeg_g_strdup_printf("%s_REF", base);
  } else if (constraint->type == VEXA_TYPE_GENERICINST) {
    name = vexaeg_g_strdup_printf("%s_INST", base);
  } else if (constraint->type == VEXA_TYPE_VALUETYPE) {
    name = vexaeg_g_strdup_printf("%s_GSHAREDVT", base);
  } else {
    // A zeroed type carrying nothing but the code is enough to print a basic type's name, and it
    // keeps by-reference or other flags of the real constraint out of the name.
    VexaType basic{};
    basic.type = constraint->type;
    char* full = vexa_type_get_name_full(&basic, VEXA_TYPE_NAME_FORMAT_FULL_NAME);
    for (char* p = full; *p; ++p)
      *p = (char)toupper((unsigned char)*p);
    name = vexaeg_g_strdup_printf("%s_%s", base, full);
    vexaeg_g_free(full);
  }
  // The copy is allocated from the same manager as the parameter record that will point to it; the
  // temporary string is then freed.
  char* copy = vexa_mem_manager_strdup(mm, name);
  vexaeg_g_free(name);
  return copy;
}

// Allocates a fresh copy on each call and does no lookup, so callers go through
// mini_get_shared_gparam, which owns the interning.
VexaType* build_shared_param(VexaMemoryManager* mm, VexaType* t, VexaType* constraint) {
  VexaGenericParam* parent = t->data.generic_param;
  vexa_assert_text(!parent->owner || !parent->owner->is_anonymous, "!par->owner->is_anonymous");
  auto* copy = static_cast<SharedGenericParam*>(vexa_mem_manager_alloc0(mm, sizeof(SharedGenericParam)));
  // The whole parameter is copied first, so whatever is not reset below stays as in the
  // definition. The class pointer is cleared because it belongs to the parent; the name and
  // constraint are replaced.
  copy->param = *parent;
  copy->param.param_class = nullptr;
  copy->param.name = shared_param_name(mm, parent, constraint);
  copy->param.shared_constraint = constraint;
  copy->parent = parent;
  auto* type = vexaeg_new0(VexaType, 1);
  *type = *t;
  type->has_cmods = 0;
  type->data.generic_param = &copy->param;
  std::lock_guard<std::mutex> guard(shared_params_by_copy_lock);
  // Registering the copy is what later lets mini_shared_gparam_parent tell a shared parameter from
  // an ordinary one.
  shared_param_records.push_back(copy);
  return type;
}

// The type made of a bare type code: the class of that code's own type.
VexaType* type_of_code(int code) {
  switch (code) {
    case VEXA_TYPE_BOOLEAN: return &vexa_defaults.boolean_class->byval_arg;
    case VEXA_TYPE_CHAR: return &vexa_defaults.char_class->byval_arg;
    case VEXA_TYPE_I1: return &vexa_defaults.sbyte_class->byval_arg;
    case VEXA_TYPE_U1: return &vexa_defaults.byte_class->byval_arg;
    case VEXA_TYPE_I2: return &vexa_defaults.int16_class->byval_arg;
    case VEXA_TYPE_U2: return &vexa_defaults.uint16_class->byval_arg;
    case VEXA_TYPE_I4: return &vexa_defaults.int32_class->byval_arg;
    case VEXA_TYPE_U4: return &vexa_defaults.uint32_class->byval_arg;
    case VEXA_TYPE_I8: return &vexa_defaults.int64_class->byval_arg;
    case VEXA_TYPE_U8: return &vexa_defaults.uint64_class->byval_arg;
    case VEXA_TYPE_R4: return &vexa_defaults.single_class->byval_arg;
    case VEXA_TYPE_R8: return &vexa_defaults.double_class->byval_arg;
    case VEXA_TYPE_I: return &vexa_defaults.int_class->byval_arg;
    case VEXA_TYPE_U: return &vexa_defaults.uint_class->byval_arg;
    // Any code not listed falls back to object. VEXA_TYPE_OBJECT takes this path too, which is how
    // reference arguments get their object constraint.
    default: return &vexa_defaults.object_class->byval_arg;
  }
}

VexaType* get_shared_type(VexaType* t, VexaType* a);

// `inst` holds the actual arguments and `own_inst` the definition's own parameters. They are read
// in parallel, so they must have the same length. The parameter names the slot and the argument
// only decides the constraint.
VexaGenericInst* get_shared_inst(VexaGenericInst* inst, VexaGenericInst* own_inst, bool gsharedvt) {
  std::vector<VexaType*> args(inst->type_argc);
  // Under gsharedvt every argument gets the same constraint, even a reference. The typehandle
  // class serves as the marker because it is a value type: the gsharedvt tests look only for a
  // constraint whose code is VEXA_TYPE_VALUETYPE.
  for (uint32_t i = 0; i < inst->type_argc; ++i)
    args[i] = gsharedvt ? mini_get_shared_gparam(own_inst->type_argv[i], &vexa_defaults.typehandle_class->byval_arg)
                        : get_shared_type(own_inst->type_argv[i], inst->type_argv[i]);
  return vexa_metadata_get_generic_inst((int)inst->type_argc, args.data());
}

// Maps argument `a` of parameter `t` to its shared form. For a parameter T: string gives T_REF,
// int gives T constrained to int, an enum based on int gives that same parameter, and
// KeyValuePair<string, int> gives T_INST. A plain struct is returned unchanged, so it shares with
// nothing but itself.
VexaType* get_shared_type(VexaType* t, VexaType* a) {
  // An enum nested in a generic class is also a generic instance, so it is excluded here and
  // reaches the enum branch below, where its base type decides.
  if (!a->byref__ && a->type == VEXA_TYPE_GENERICINST && vexa_type_is_struct(a) &&
      !vexa_class_is_enum(vexa_class_from_vexa_type_internal(a))) {
    VexaGenericClass* gclass = a->data.generic_class;
    VexaClass* definition = gclass->container_class;
    VexaGenericContainer* container = vexa_class_try_get_generic_container(definition);
    VexaGenericContext shared{};
    // The struct's own arguments are shared first, against the parameters of its own definition.
    // KeyValuePair<string, int> therefore becomes a KeyValuePair over a reference parameter and an
    // int parameter before it serves as the constraint.
    if (gclass->context.class_inst)
      shared.class_inst = get_shared_inst(gclass->context.class_inst, container->context.class_inst, false);
    if (gclass->context.method_inst)
      shared.method_inst = get_shared_inst(gclass->context.method_inst, container->context.method_inst, false);
    VexaError error;
    error_init(&error);
    VexaType* inflated = vexa_class_inflate_generic_type_checked(&definition->byval_arg, &shared, &error);
    vexa_assert_text(is_ok(&error), "is_ok (error)");
    // Going through the class yields that class's own type rather than the inflated type object,
    // so the constraint is a plain value form.
    return mini_get_shared_gparam(t, &vexa_class_from_vexa_type_internal(inflated)->byval_arg);
  }
  if (!a->byref__ && vexa_type_is_struct(a) && a->type == VEXA_TYPE_VALUETYPE &&
      !vexa_class_is_enum(a->data.klass))
    return a;
  int code;
  if (!a->byref__ && (a->type == VEXA_TYPE_VALUETYPE || a->type == VEXA_TYPE_GENERICINST) &&
      vexa_class_is_enum(vexa_class_from_vexa_type_internal(a))) {
    // Using the base type lets an enum share one body with its underlying primitive and with other
    // enums over the same base.
    code = vexa_class_enum_basetype_internal(vexa_class_from_vexa_type_internal(a))->type;
  } else if (vexa_type_is_reference(a)) {
    code = VEXA_TYPE_OBJECT;
  } else if (is_type_var(a)) {
    // A parameter that is already shared passes its constraint on, so sharing an already shared
    // method asks for the same constraints again. With no constraint it is treated as a reference.
    if (VexaType* constraint = a->data.generic_param->shared_constraint)
      return mini_get_shared_gparam(t, constraint);
    code = VEXA_TYPE_OBJECT;
  } else {
    code = a->type;
  }
  return mini_get_shared_gparam(t, type_of_code(code));
}

}  // namespace

extern "C" {

void vexa_set_generic_sharing_supported(int supported) { generic_sharing_supported.store(supported); }
// A one-way switch: passing zero leaves the current value alone, so a later call cannot turn the
// support off again.
void vexa_set_generic_sharing_vt_supported(int supported) {
  if (supported)
    gsharedvt_supported.store(1);
}
// The class is ignored; the answer is the same for the whole process.
int vexa_class_generic_sharing_enabled(VexaClass*) { return generic_sharing_supported.load(); }
int mini_class_generic_sharing_enabled(VexaClass* klass) { return vexa_class_generic_sharing_enabled(klass); }

// The class's own type covers parameters and arrays; the context covers the rest. A generic
// definition is examined through its own parameters, so List<> itself reports the class bit, as
// does List<T>, while List<string> reports 0.
int vexa_class_check_context_used(VexaClass* klass) {
  int used = type_check_context_used(&klass->byval_arg, false);
  if (is_gtd(klass))
    used |= inst_check_context_used(vexa_class_try_get_generic_container(klass)->context.class_inst);
  else if (is_ginst(klass))
    used |= context_check_context_used(&vexa_class_try_get_generic_class(klass)->context);
  return used;
}

int vexa_method_check_context_used(VexaMethod* method) {
  VexaGenericContext* context = vexa_method_get_context_general(method, 1);
  // Methods of array classes can lack a generic context and still depend on one through the
  // element type, as with T[]. For other classes no context means no dependence.
  if (!context)
    return method->klass->rank ? vexa_class_check_context_used(method->klass) : 0;
  return context_check_context_used(context) | vexa_class_check_context_used(method->klass);
}

VexaGenericContext* mini_method_get_context(VexaMethod* method) { return vexa_method_get_context_general(method, 1); }

VexaGenericContext* mini_class_get_context(VexaClass* klass) {
  if (is_ginst(klass))
    return &vexa_class_try_get_generic_class(klass)->context;
  vexa_assert_text(is_gtd(klass), "vexa_class_is_gtd (klass)");
  return &vexa_class_try_get_generic_container(klass)->context;
}

VexaMethod* vexa_method_get_declaring_generic_method(VexaMethod* method) {
  vexa_assert_text(is_inflated(method), "method->is_inflated");
  return as_inflated(method)->declaring;
}

// Wrappers count only when inflated. A generic method definition on a non-generic class answers 0,
// because it is neither inflated nor on a generic class definition.
int vexa_method_is_generic_impl(VexaMethod* method) {
  return is_inflated(method) || (vexa_method_wrapper_type(method) == VEXA_WRAPPER_NONE && is_gtd(method->klass));
}

int mini_method_is_default_method(VexaMethod* method) {
  // A class that stands for a type parameter is treated like an interface. Only methods with a
  // body qualify, hence the test for the abstract flag.
  bool interface_like = is_interface(method->klass) || is_type_var(&method->klass->byval_arg);
  return interface_like && !(method->flags & VEXA_METHOD_ATTR_ABSTRACT);
}

// Asks whether a method takes its context separately rather than from `this`. Static methods have
// no `this`, and value type instances carry no object header to lead to their class. A default
// interface method sees the implementing object, whose class is not the interface instantiation.
int mini_method_needs_mrgctx(VexaMethod* method) {
  if (is_ginst(method->klass) && mini_method_is_default_method(method))
    return 1;
  if ((method->flags & VEXA_METHOD_ATTR_STATIC) || vexa_class_is_valuetype(method->klass))
    return 1;
  return vexa_method_get_context_general(method, 1) != nullptr;
}

// At least one of the two instantiations must be present; the absent one counts as sharable.
int vexa_generic_context_is_sharable_full(VexaGenericContext* context, int allow_type_vars, int allow_partial) {
  vexa_assert_text(context->class_inst || context->method_inst, "context->class_inst || context->method_inst");
  return inst_is_sharable(context->class_inst, allow_type_vars, allow_partial) &&
         inst_is_sharable(context->method_inst, allow_type_vars, allow_partial);
}

// The checks run from general refusals to per-argument tests. Neither `allow_type_vars` nor
// `allow_gsharedvt` can override the first two refusals, for methods that are not generic and for
// those with a collectible owner.
int vexa_method_is_generic_sharable_full(VexaMethod* method, int allow_type_vars, int allow_partial,
                                         int allow_gsharedvt) {
  if (!is_inflated(method) && (vexa_method_wrapper_type(method) != VEXA_WRAPPER_NONE || !is_gtd(method->klass)))
    return 0;
  if (VexaMemoryManager* owner = owner_of(method); owner && owner->collectible)
    return 0;
  if (!partial_allowed())
    allow_partial = 0;
  // Methods on Nullable<T> or in dynamic images may still share over references; only the partial
  // forms are withdrawn.
  if (vexa_class_is_nullable(method->klass) || vexa_image_is_dynamic(method->klass->image))
    allow_partial = 0;
  // Accepted before the argument tests below, which would reject the very value type arguments
  // that this kind of sharing exists for.
  if (allow_gsharedvt && mini_is_gsharedvt_sharable_method(method))
    return 1;
  // The method's context and its class's context are tested separately, and both must pass.
  if (is_inflated(method)) {
    VexaMethodInflated* inflated = as_inflated(method);
    if (!vexa_generic_context_is_sharable_full(&inflated->context, allow_type_vars, allow_partial))
      return 0;
    vexa_assert_text(inflated->declaring, "inflated->declaring");
  }
  if (is_ginst(method->klass)) {
    VexaGenericClass* gclass = vexa_class_try_get_generic_class(method->klass);
    if (!vexa_generic_context_is_sharable_full(&gclass->context, allow_type_vars, allow_partial))
      return 0;
    vexa_assert_text(is_gtd(gclass->container_class), "vexa_class_is_gtd (gclass->container_class)");
  }
  // A method on the generic definition itself is open over type parameters, so it is sharable only
  // when the caller accepts those.
  return allow_type_vars || !is_gtd(method->klass);
}

int vexa_method_is_generic_sharable(VexaMethod* method, int allow_type_vars) {
  return vexa_method_is_generic_sharable_full(method, allow_type_vars, partial_allowed(), 1);
}

// Narrower than sharability: an uninflated method on a generic definition can be sharable and
// still answers 0 here.
int vexa_method_needs_static_rgctx_invoke(VexaMethod* method, int allow_type_vars) {
  if (!generic_sharing_supported.load())
    return 0;
  if (!vexa_method_is_generic_sharable_full(method, allow_type_vars, partial_allowed(), 1))
    return 0;
  return is_inflated(method);
}

int mini_is_gsharedvt_sharable_method(VexaMethod* method) {
  if (gsharedvt_supported.load() != 1 || !is_inflated(method))
    return 0;
  VexaGenericContext* context = &as_inflated(method)->context;
  VexaGenericInst* class_inst = context->class_inst;
  VexaGenericInst* method_inst = context->method_inst;
  // With both instantiations present, at least one must need gsharedvt and the other must either
  // need it too or hold only references. Class <int> with method <string> passes; <string> with
  // <string> does not, since neither side needs it.
  if (class_inst && method_inst) {
    bool c = inst_is_gsharedvt_sharable(class_inst);
    bool m = inst_is_gsharedvt_sharable(method_inst);
    if (!((c && m) || (c && inst_is_reference_sharable(method_inst)) || (m && inst_is_reference_sharable(class_inst))))
      return 0;
  } else if (!inst_is_gsharedvt_sharable(class_inst ? class_inst : method_inst)) {
    return 0;
  }
  // Eligibility also requires that the definition's signature can be loaded.
  return vexa_method_signature(as_inflated(method)->declaring) != nullptr;
}

// `t` must be a type parameter. Repeated requests return the interned type, which lets shared
// instantiations be compared and found again.
VexaType* mini_get_shared_gparam(VexaType* t, VexaType* constraint) {
  VexaGenericParam* parent = t->data.generic_param;
  // The result refers to both the parameter and the constraint, so it belongs to a manager that
  // covers both. That manager is also part of the lookup key.
  VexaMemoryManager* mm = vexa_mem_manager_merge(vexa_metadata_get_mem_manager_for_type(t),
                                                 vexa_metadata_get_mem_manager_for_type(constraint));
  {
    // The lock is dropped before building, so naming and allocation run outside it. That is why
    // the list is searched a second time before anything is appended.
    std::lock_guard<std::mutex> guard(shared_params_lock);
    if (VexaType* found = lookup_shared_param(mm, parent, constraint))
      return found;
  }
  VexaType* type = build_shared_param(mm, t, constraint);
  std::lock_guard<std::mutex> guard(shared_params_lock);
  // Two threads may race to build the same parameter: the later one is kept.
  auto& list = shared_params[constraint->type];
  for (SharedParamEntry& e : list)
    if (e.mm == mm && e.parent == parent && vexa_metadata_type_equal(e.constraint, constraint)) {
      e.type = type;
      return type;
    }
  list.push_back({mm, parent, constraint, type});
  return type;
}

// Matches by address, so the argument must be the copy itself and not an equal parameter. The
// search is linear over all the shared parameters built so far.
VexaGenericParam* mini_shared_gparam_parent(VexaGenericParam* param) {
  std::lock_guard<std::mutex> guard(shared_params_by_copy_lock);
  for (SharedGenericParam* record : shared_param_records)
    if (&record->param == param)
      return record->parent;
  return nullptr;
}

// Finds the definition, replaces each actual argument by its shared form, and inflates the
// definition again over the result. List<string>.Add and List<object>.Add both come out as
// List<T_REF>.Add. Sharability is not enforced here; mini_method_to_shared checks it first.
VexaMethod* mini_get_shared_method_full(VexaMethod* method, int mode, VexaError* error) {
  error_init(error);
  // A synchronized wrapper shares as the wrapper of its method's shared form.
  if (vexa_method_wrapper_type(method) == VEXA_WRAPPER_SYNCHRONIZED) {
    VexaMethod* wrapped = vexa_marshal_method_from_wrapper(method);
    VexaMethod* shared = wrapped ? mini_get_shared_method_full(wrapped, mode, error) : nullptr;
    return shared ? vexa_marshal_get_synchronized_wrapper(shared) : nullptr;
  }
  VexaMethod* declaring;
  // A definition is its own declaring method. Anything else must be inflated, or there would be no
  // definition to go back to.
  if ((method->bits & VEXA_METHOD_IS_GENERIC) || is_gtd(method->klass)) {
    declaring = method;
  } else {
    vexa_assert_text(is_inflated(method), "method->is_inflated");
    declaring = as_inflated(method)->declaring;
  }
  // A generic method has its own container; a plain method on a generic class uses the class's.
  // One of them must exist.
  VexaGenericContainer* container = vexa_method_get_generic_container(declaring);
  if (!container)
    container = vexa_class_try_get_generic_container(declaring->klass);
  vexa_assert_text(container, "container");
  VexaGenericContext* own = &container->context;
  VexaGenericContainer* class_container = vexa_class_try_get_generic_container(declaring->klass);

  // Bit 0 of `mode` forces gsharedvt. Without it, gsharedvt is chosen only if the method cannot
  // share in the ordinary way and qualifies for it.
  bool gsharedvt = (mode & 1) != 0;
  if (!gsharedvt && !vexa_method_is_generic_sharable_full(method, 0, 1, 0))
    gsharedvt = mini_is_gsharedvt_sharable_method(method) != 0;

  // An open definition stands in with its own parameters. They have no constraint, so they end up
  // as reference parameters.
  VexaGenericContext* actual = is_inflated(method) ? &as_inflated(method)->context : own;
  VexaGenericContext shared{};
  if (actual->class_inst) {
    vexa_assert_text(class_container, "class_container");
    shared.class_inst = get_shared_inst(actual->class_inst, class_container->context.class_inst, gsharedvt);
  }
  if (actual->method_inst) {
    VexaGenericContainer* method_container = vexa_method_get_generic_container(declaring);
    vexa_assert_text(method_container, "method_container");
    shared.method_inst = get_shared_inst(actual->method_inst, method_container->context.method_inst, gsharedvt);
  }
  return vexa_class_inflate_generic_method_checked(declaring, &shared, error);
}

// Null means the method must be compiled for itself. Ordinary sharing, including over open type
// parameters, is preferred; gsharedvt is tried only after that fails.
VexaMethod* mini_method_to_shared(VexaMethod* method) {
  if (!is_inflated(method) && !(vexa_method_wrapper_type(method) == VEXA_WRAPPER_NONE && is_gtd(method->klass)))
    return nullptr;
  int mode;
  if (vexa_method_is_generic_sharable_full(method, 1, 1, 0))
    mode = 0;
  else if (vexa_method_is_generic_sharable_full(method, 0, 0, 1))
    mode = 1;
  else
    return nullptr;
  VexaError error;
  VexaMethod* shared = mini_get_shared_method_full(method, mode, &error);
  // Once the method has been judged sharable, a failure to inflate it is treated as a broken
  // invariant and not as an error for the caller.
  vexa_assert_text(is_ok(&error), "is_ok (error)");
  return shared;
}

// Works from the definition, so `method` may come from another instantiation. For
// C<string>.Foo<int> and class C<object>, it first finds C<object>.Foo and then applies <int> to
// it.
VexaMethod* vexa_class_get_method_generic(VexaClass* klass, VexaMethod* method, VexaError* error) {
  error_init(error);
  VexaMethod* declaring = is_inflated(method) ? reinterpret_cast<VexaMethodInflated*>(method)->declaring : method;
  VexaMethod* m = nullptr;
  if (vexa_class_try_get_generic_class(klass)) {
    m = vexa_class_get_inflated_method(klass, declaring, error);
    if (!is_ok(error))
      return nullptr;
  }
  // Reached for classes that are not generic instances and when the direct lookup found nothing.
  // The method table must be set up before it is read, and a class that failed to load yields
  // null.
  if (!m) {
    vexa_class_setup_methods(klass);
    if (vexa_class_has_failure(klass))
      return nullptr;
    VexaMethod** methods = vexa_class_get_methods(klass);
    uint32_t count = methods ? vexa_class_get_method_count(klass) : 0;
    for (uint32_t i = 0; i < count && !m; ++i) {
      VexaMethod* candidate = methods[i];
      // A candidate matches as the definition itself or as an inflation of it, since the class's
      // table may hold either form.
      if (candidate == declaring ||
          (is_inflated(candidate) && reinterpret_cast<VexaMethodInflated*>(candidate)->declaring == declaring))
        m = candidate;
    }
  }
  // Nothing more is needed when no method was found, when it is already the one given, or when the
  // given method has no instantiation to carry over.
  if (!m || m == method || !is_inflated(method))
    return m;
  // The method's own method instantiation, over the class's methods.
  VexaGenericContext* given = vexa_method_get_context(method);
  if (!given || !given->method_inst)
    return m;
  // The class part is left null because `m` already belongs to the requested class; only the
  // method's arguments remain to be filled in.
  VexaGenericContext context{nullptr, given->method_inst};
  VexaMethod* inflated = vexa_class_inflate_generic_method_checked(m, &context, error);
  return is_ok(error) ? inflated : nullptr;
}

int mini_type_stack_size(VexaType* t, int* align) {
  return vexa_type_stack_size_internal(mini_type_get_underlying_type(t), align, 1);
}

int mini_type_stack_size_full(VexaType* t, uint32_t* align, int pinvoke) {
  if (pinvoke)
    return vexa_type_native_stack_size(t, align);
  // The managed query uses a signed alignment, so it goes through a local. A null `align` is
  // passed on as null and nothing is written back.
  int managed_align = 0;
  int size = mini_type_stack_size(t, align ? &managed_align : nullptr);
  if (align)
    *align = (uint32_t)managed_align;
  return size;
}

// Reduces a type to the one code generation works with: by-references become native int,
// references become object, enums their base type, bool becomes byte and char becomes uint16. A T
// constrained to bool therefore ends as byte, the same as bool itself.
VexaType* mini_type_get_underlying_type(VexaType* type) {
  if (type->byref__)
    return &vexa_defaults.int_class->byval_arg;
  if (is_type_var(type)) {
    // Returned unchanged because no concrete type can stand for it. Callers that care must ask the
    // gsharedvt questions separately, as mini_type_is_vtype does.
    if (mini_is_gsharedvt_type(type))
      return type;
    VexaType* constraint = type->data.generic_param->shared_constraint;
    if (!constraint)
      return &vexa_defaults.object_class->byval_arg;
    vexa_assert_text(constraint != &vexa_defaults.int_class->parent->byval_arg,
                     "constraint != m_class_get_byval_arg (m_class_get_parent (vexa_defaults.int_class))");
    // From here on the constraint takes the parameter's place and goes through the same enum and
    // basic type steps as any other type.
    type = &vexa_class_from_vexa_type_internal(constraint)->byval_arg;
  }
  if ((type->type == VEXA_TYPE_VALUETYPE || type->type == VEXA_TYPE_GENERICINST) &&
      vexa_class_is_enum(vexa_class_from_vexa_type_internal(type)))
    type = vexa_class_enum_basetype_internal(vexa_class_from_vexa_type_internal(type));
  else
    type = vexa_type_get_basic_type_from_generic(type);
  switch (type->type) {
    case VEXA_TYPE_STRING:
    case VEXA_TYPE_CLASS:
    case VEXA_TYPE_ARRAY:
    case VEXA_TYPE_SZARRAY:
      return &vexa_defaults.object_class->byval_arg;
    case VEXA_TYPE_BOOLEAN:
      return &vexa_defaults.byte_class->byval_arg;
    case VEXA_TYPE_CHAR:
      return &vexa_defaults.uint16_class->byval_arg;
    default:
      return type;
  }
}

VexaType* mini_get_underlying_type(VexaType* type) { return mini_type_get_underlying_type(type); }

int mini_type_is_reference(VexaType* type) { return vexa_type_is_reference(mini_type_get_underlying_type(type)); }

// The second test is needed because a gsharedvt parameter comes back from the reduction as a
// parameter, not as a struct.
int mini_type_is_vtype(VexaType* type) {
  return vexa_type_is_struct(mini_type_get_underlying_type(type)) || mini_is_gsharedvt_variable_type(type);
}

int mini_type_var_is_vt(VexaType* type) {
  // Asking about anything but a type parameter is a caller's mistake and ends the process instead
  // of returning an answer.
  if (!is_type_var(type))
    vexaeg_g_error("%s", "mini_type_var_is_vt: not a type parameter");
  VexaType* constraint = type->data.generic_param->shared_constraint;
  // True for T_INST and T_GSHAREDVT. Primitive and object constraints, and no constraint at all,
  // answer 0.
  return constraint && (constraint->type == VEXA_TYPE_VALUETYPE || constraint->type == VEXA_TYPE_GENERICINST);
}

int mini_is_gsharedvt_gparam(VexaType* type) {
  if (!is_type_var(type))
    return 0;
  VexaType* constraint = type->data.generic_param->shared_constraint;
  return constraint && constraint->type == VEXA_TYPE_VALUETYPE;
}

int mini_is_gsharedvt_inst(VexaGenericInst* inst) {
  if (!inst)
    return 0;
  for (uint32_t i = 0; i < inst->type_argc; ++i)
    if (mini_is_gsharedvt_type(inst->type_argv[i]))
      return 1;
  return 0;
}

// Asks whether a gsharedvt parameter occurs in the type, not whether its size varies.
// List<T_GSHAREDVT> answers 1 although it is only a reference; mini_is_gsharedvt_variable_type
// separates the two.
int mini_is_gsharedvt_type(VexaType* type) {
  if (type->byref__)
    return 0;
  if (is_type_var(type))
    return mini_is_gsharedvt_gparam(type);
  if (type->type == VEXA_TYPE_GENERICINST) {
    VexaGenericContext* context = &type->data.generic_class->context;
    return mini_is_gsharedvt_inst(context->class_inst) || mini_is_gsharedvt_inst(context->method_inst);
  }
  return 0;
}

int mini_is_gsharedvt_klass(VexaClass* klass) { return mini_is_gsharedvt_type(&klass->byval_arg); }

int mini_is_gsharedvt_variable_type(VexaType* type) {
  if (!mini_is_gsharedvt_type(type))
    return 0;
  // What remains besides generic instances is a gsharedvt parameter itself, whose size is always
  // open.
  if (type->type != VEXA_TYPE_GENERICINST)
    return 1;
  VexaGenericClass* gclass = type->data.generic_class;
  VexaClass* definition = gclass->container_class;
  // Reference types are pointers and enums have the size of their base, so neither varies with the
  // arguments.
  if (definition->byval_arg.type != VEXA_TYPE_VALUETYPE || vexa_class_is_enum(definition))
    return 0;
  // A struct varies only if an argument does. One over List<T_GSHAREDVT> mentions a gsharedvt
  // parameter but answers 0, since that argument is a reference.
  for (VexaGenericInst* inst : {gclass->context.class_inst, gclass->context.method_inst})
    if (inst)
      for (uint32_t i = 0; i < inst->type_argc; ++i)
        if (mini_is_gsharedvt_variable_type(inst->type_argv[i]))
          return 1;
  return 0;
}

int mini_is_gsharedvt_variable_klass(VexaClass* klass) { return mini_is_gsharedvt_variable_type(&klass->byval_arg); }

int mini_is_gsharedvt_signature(VexaMethodSignature* sig) {
  if (sig->ret && mini_is_gsharedvt_type(sig->ret))
    return 1;
  for (int i = 0; i < sig->param_count; ++i)
    if (mini_is_gsharedvt_type(sig->params[i]))
      return 1;
  return 0;
}

// Uses is_variable_size, so an unconstrained type parameter in the return type or a parameter also
// makes the signature variable, unlike in mini_is_gsharedvt_signature.
int mini_is_gsharedvt_variable_signature(VexaMethodSignature* sig) {
  if (sig->ret && is_variable_size(sig->ret))
    return 1;
  for (int i = 0; i < sig->param_count; ++i)
    if (is_variable_size(sig->params[i]))
      return 1;
  return 0;
}

}  // extern "C"
