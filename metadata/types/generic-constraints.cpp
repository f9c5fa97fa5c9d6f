// Whether a generic instantiation satisfies the constraints of its generic
// parameters: the special constraints (reference type, non-nullable value
// type, default constructor) and each constraint class inflated with the
// instantiation's context, which the argument must be assignable to. An
// argument that is itself an uninitialised generic instance is checked
// first against its own definition.
#include "metadata/types/generic-constraints.h"

#include "metadata/image/attribute-flags.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"

namespace {

// Both entry points reduce a generic class or an inflated method to the same three things, a
// container, a context and an argument list, and the shared check then walks parameters and
// arguments in parallel. The first argument that fails decides the answer. The check is recursive:
// an argument that is a generic instance not yet initialised goes back through the class entry
// point, so nesting is followed inwards. The declaration stands ahead of its definition.
bool is_valid_generic_instantiation(VexaGenericContainer* container, VexaGenericContext* context,
                                    VexaGenericInst* ginst);

// A null array means no class constraints, otherwise a null entry ends it. Inflating first matters
// because a constraint may name the parameters themselves: IComparable<T> with T bound to int must
// be tested as IComparable<int>.
bool satisfies_constraint_classes(VexaClass* k, VexaGenericParam* param, VexaGenericContext* context) {
  for (VexaClass** c = param->constraints; c && *c; c++) {
    VexaError error;
    VexaClass* target = vexa_class_inflate_generic_class_checked(*c, context, &error);
    // The error is dropped here, since a failed inflation shows as a null target, which counts as
    // an unsatisfied constraint.
    vexa_error_cleanup(&error);
    if (!target || !vexa_class_is_assignable_from_slow(target, k)) return false;
  }
  return true;
}

bool argument_satisfies(VexaType* arg, VexaGenericParam* param, VexaGenericContext* context, bool open) {
  // A type variable is accepted without looking at its own constraints.
  if (arg->type == VEXA_TYPE_VAR || arg->type == VEXA_TYPE_MVAR) return true;
  VexaClass* k = vexa_class_from_vexa_type_internal(arg);
  // A bare generic type definition is an argument only while the instantiation is still open.
  if (k->class_kind == VEXA_CLASS_GTD && arg->type != VEXA_TYPE_GENERICINST && !open) return false;
  if (k->class_kind == VEXA_CLASS_GINST && !vexa_class_test_flag(k, VEXA_CLASS_INITED) &&
      !vexa_verifier_class_is_valid_generic_instantiation(k))
    return false;
  if (!param->constraints && !(param->flags & VEXA_GENERIC_PARAM_SPECIAL_CONSTRAINT_MASK)) return true;
  const bool valuetype = vexa_class_is_valuetype(k);
  // A nullable is itself a value type, so it needs its own test to be refused here.
  if ((param->flags & VEXA_GENERIC_PARAM_NOT_NULLABLE_VALUE_TYPE_CONSTRAINT) &&
      (!valuetype || vexa_class_is_nullable(k)))
    return false;
  if ((param->flags & VEXA_GENERIC_PARAM_REFERENCE_TYPE_CONSTRAINT) && valuetype) return false;
  // Value types meet this constraint without a constructor lookup.
  if ((param->flags & VEXA_GENERIC_PARAM_DEFAULT_CONSTRUCTOR_CONSTRAINT) && !valuetype &&
      !vexa_class_has_default_constructor(k, 1))
    return false;
  return satisfies_constraint_classes(k, param, context);
}

bool is_valid_generic_instantiation(VexaGenericContainer* container, VexaGenericContext* context,
                                    VexaGenericInst* ginst) {
  // The loop indexes both arrays by the container's count, so the counts must agree before it
  // starts.
  if (ginst->type_argc != container->type_argc) return false;
  for (uint32_t i = 0; i < container->type_argc; i++)
    if (!argument_satisfies(ginst->type_argv[i], &container->type_params[i], context, ginst->is_open)) return false;
  return true;
}

}  // namespace

extern "C" {

int vexa_verifier_class_is_valid_generic_instantiation(VexaClass* klass) {
  VexaGenericClass* gclass = vexa_class_get_generic_class(klass);
  VexaGenericContainer* container = vexa_class_get_generic_container(gclass->container_class);
  VexaGenericInst* ginst = gclass->context.class_inst;
  // With no container or no class arguments there is nothing to check, which counts as valid.
  if (!container || !ginst) return 1;
  return is_valid_generic_instantiation(container, &gclass->context, ginst);
}

int vexa_verifier_is_method_valid_generic_instantiation(VexaMethod* method) {
  // The cast below depends on this bit, as only an inflated method has the larger layout.
  if (!vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED)) return 1;
  auto* inflated = reinterpret_cast<VexaMethodInflated*>(method);
  VexaGenericContainer* container = vexa_method_get_generic_container(inflated->declaring);
  if (!container) return 1;
  VexaGenericInst* ginst = inflated->context.method_inst;
  // Without method arguments the instantiation is valid only if the declaring method takes no type
  // parameters.
  if (!ginst) return container->type_argc == 0;
  return is_valid_generic_instantiation(container, &inflated->context, ginst);
}

}  // extern "C"
