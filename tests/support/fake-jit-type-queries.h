// Stand-in for the type-system queries the JIT's IR asks that the metadata
// fakes do not answer: the SIMD mark, references and load failures of
// classes, and the attribute flags of methods. Tests set the answers.
#pragma once

#include <stdint.h>

#include "metadata/types.h"

namespace fake_jit_type_queries {

void set_simd(VexaClass* klass, bool simd);
void set_failure(VexaClass* klass, bool failed);
void set_has_references(VexaClass* klass, bool has_references);
void set_method_flags(VexaMethod* method, uint32_t flags);
void reset();

}  // namespace fake_jit_type_queries
