// Member and type access checks between classes (access-checks.cpp).
#pragma once

#include "metadata/types/class-internals.h"
#include "metadata/types/method.h"

extern "C" {

int vexa_method_can_access_field(VexaMethod* method, VexaClassField* field);
int vexa_method_can_access_method(VexaMethod* method, VexaMethod* called);
// With a context class: the class through which a family member is reached.
int vexa_method_can_access_method_full(VexaMethod* method, VexaMethod* called, VexaClass* context_klass);
int vexa_class_has_parent_and_ignore_generics(VexaClass* klass, VexaClass* parent);

}  // extern "C"
