// Helpers shared by the class creators (not used outside the type system).
#pragma once

#include <stddef.h>

#include "metadata/types/class-internals.h"

// Most TypeDef creations one thread may have in progress inside each other.
enum { VEXA_MAX_CLASS_CREATION_NESTING = 256 };

// Generic instances created while a definition is being created get their
// parent when it completes.
void vexa_class_record_instance_if_recording(VexaClass* klass);
bool vexa_class_definition_in_progress(VexaClass* gtd);
// Counts a new record of the class's kind (and its bytes).
void vexa_class_count_created(VexaClass* klass, size_t size);
// Core-library signed/unsigned pairs: the cast class of a TypeDef class.
void vexa_class_apply_corlib_cast_class(VexaClass* klass);
// The class whose identity array and pointer casts compare for an element.
VexaClass* vexa_class_cast_class_for_element(VexaClass* element, int for_pointer);
// The interface flag of TypeAttributes.
inline bool vexa_class_is_interface(VexaClass* klass) { return (vexa_class_get_flags(klass) & 0x20) != 0; }
