// A run-time copy of the fixture's E.Natives.Hello marked dynamic, for the
// tests of what the engine does with dynamic methods (their own code regions,
// the records freeing them leaves).
#pragma once

#include "engine-fixture.h"
#include "metadata/loader/method-body.h"
#include "metadata/types/method-queries.h"

namespace engine_test {

// A run-time method record: a wrapper kind set on it makes its header come
// from the wrapper part, which holds Hello's own.
inline VexaMethod* dynamic_copy() {
  VexaMethod* hello = vexa_class_get_method_from_name(fixture_class("E.Natives"), "Hello", 0);
  auto* dynamic = new VexaDynamicMethod{};
  VexaError error;
  error_init(&error);
  dynamic->method.header = vexa_method_get_header_checked(hello, &error);
  vexa_error_cleanup(&error);
  VexaMethod* m = &dynamic->method.method;
  m->flags = hello->flags;
  m->iflags = hello->iflags;
  m->token = hello->token;
  m->klass = hello->klass;
  m->signature.store(hello->signature.load());
  m->name = hello->name;
  m->bits = hello->bits | VEXA_METHOD_DYNAMIC;
  return m;
}

// Frees a copy dynamic_copy made, with the header it holds.
inline void free_dynamic_copy(VexaMethod* method) {
  auto* dynamic = reinterpret_cast<VexaDynamicMethod*>(method);
  vexa_metadata_free_mh(dynamic->method.header);
  delete dynamic;
}

}  // namespace engine_test
