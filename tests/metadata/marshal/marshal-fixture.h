// Shared set-up of the marshalling tests: the emitter table installed once
// (as start-up does, before any array class asks for its store wrapper), the
// core library loaded through the type-system tests' fixture, and helpers
// that read back what the method builder made.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "metadata/marshal/marshal-lightweight.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/method-builder.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "il-structure-checker.h"
#include "metadata/typesystem/typesystem-fixture.h"

namespace marshal_test {

// Every method the builder makes in these tests passes the structural check
// (the environment below looks at the end).
inline VexaImage* corlib() {
  static std::once_flag once;
  std::call_once(once, [] {
    il_check::install_checking_builder();
    vexa_marshal_lightweight_init();
  });
  return ts_test::corlib();
}

class StructureCheckEnvironment : public testing::Environment {
 public:
  void TearDown() override { EXPECT_EQ(il_check::problems(), std::vector<std::string>{}); }
};
inline testing::Environment* const structure_check_environment =
    testing::AddGlobalTestEnvironment(new StructureCheckEnvironment);

// A fixture assembly, after the set-up above.
inline VexaImage* fixture(const std::string& file) {
  corlib();
  return ts_test::fixture(file);
}

inline VexaClass* object_class() {
  corlib();
  return vexa_defaults.object_class;
}

inline VexaMethodHeader* header_of(VexaMethod* m) { return reinterpret_cast<VexaMethodWrapper*>(m)->header; }

inline std::vector<uint8_t> code_of(VexaMethod* m) {
  VexaMethodHeader* h = header_of(m);
  return std::vector<uint8_t>(h->code, h->code + h->code_size);
}

// The bytes a builder emitted so far.
inline std::vector<uint8_t> bytes_of(VexaMethodBuilder* mb) { return std::vector<uint8_t>(mb->code, mb->code + mb->pos); }

// A signature void (int32 x nparams) in the core library's image.
inline VexaMethodSignature* void_signature(bool hasthis = false, uint32_t nparams = 0) {
  VexaMethodSignature* sig = vexa_metadata_signature_alloc(corlib(), nparams);
  sig->ret = m_class_get_byval_arg(vexa_defaults.void_class);
  sig->hasthis = hasthis;
  sig->param_count = (uint16_t)nparams;
  for (uint32_t i = 0; i < nparams; i++) sig->params[i] = m_class_get_byval_arg(vexa_defaults.int32_class);
  return sig;
}

// The core library's String constructor of the given parameter count whose
// first parameter has that element type, or null.
inline VexaMethod* string_ctor(int nparams, int first_type) {
  corlib();
  vexa_class_setup_methods(vexa_defaults.string_class);
  VexaMethod** methods = vexa_class_get_methods(vexa_defaults.string_class);
  for (uint32_t i = 0; i < vexa_class_get_method_count(vexa_defaults.string_class); i++) {
    VexaMethodSignature* sig = vexa_method_signature(methods[i]);
    if (!strcmp(methods[i]->name, ".ctor") && sig->param_count == nparams && sig->params[0]->type == first_type)
      return methods[i];
  }
  return nullptr;
}

}  // namespace marshal_test
