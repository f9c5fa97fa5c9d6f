// Whether a generic instantiation satisfies its parameters' constraints
// (generic-constraints.cpp).
#pragma once

#include "metadata/types/class-internals.h"
#include "metadata/types/method.h"

extern "C" {

int vexa_verifier_class_is_valid_generic_instantiation(VexaClass* klass);
int vexa_verifier_is_method_valid_generic_instantiation(VexaMethod* method);

}  // extern "C"
