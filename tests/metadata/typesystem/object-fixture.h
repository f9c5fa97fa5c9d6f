// Set-up of the object-model tests: the calling thread registered with the
// collector (which gives it a handle stack), and a root domain. The
// allocating tests run over the real collector and client
// (TYPESYSTEM_REAL_COLLECTOR), where the collector starts first and the
// filler vtable is built as soon as the root domain exists, before anything
// is allocated; the others over the fake client and the calloc allocator.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "fake-sgen-client.h"
#include "metadata/gc-client/sgen-runtime.h"
#include "runtime-collector.h"
#include "metadata/objects/handles.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/object.h"
#include "utils/hazard-pointer.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"
#include "typesystem-fixture.h"

namespace obj_test {

// The text of a managed string, one char per unit (the tests' texts are
// ASCII); "<null>" for null.
inline std::string text(VexaObject* str) {
  if (!str) return "<null>";
  auto* s = reinterpret_cast<VexaString*>(str);
  std::string r;
  for (int32_t i = 0; i < s->length; i++) r += (char)s->chars[i];
  return r;
}

inline VexaDomain* root_domain();

// The calling thread's registry entry, attached once.
inline VexaThreadInfo* attach() {
#ifdef TYPESYSTEM_REAL_COLLECTOR
  runtime_collector::attach_thread();
  root_domain();
#else
  fake_sgen::attach_thread();
#endif
  return vexa_thread_info_current();
}

// The root domain, made (with its shared empty string and the runtime's
// thread-local keys) when start-up has not made one.
inline VexaDomain* root_domain() {
  static VexaDomain* domain = [] {
    if (VexaDomain* existing = vexa_get_root_domain()) return existing;
#ifdef TYPESYSTEM_REAL_COLLECTOR
    runtime_collector::attach_thread();
#endif
    ts_test::corlib();  // the shared empty string needs the string class
    // As start-up does: the runtime's thread-local keys first, in which the
    // thread services make the root domain current on the threads they attach.
    vexa_tls_init_runtime_keys();
    VexaDomain* d = vexa_domain_create();
    vexa_domain_set_root(d);
#ifdef TYPESYSTEM_REAL_COLLECTOR
    vexa_sgen_init_array_fill_vtable();
#endif
    VexaError error;
    d->empty_string = reinterpret_cast<VexaObject*>(vexa_string_new_size_checked(0, &error));
    return d;
  }();
  return domain;
}

// A test over the core library, on an attached thread, whose handles are
// released when it ends, as are the slot arrays of concurrent tables it grew
// (queued for a deferred free that only the runtime's safe points drain).
class HandleScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(ts_test::corlib(), nullptr);
    attach();
    vexa_stack_mark_record(nullptr, &mark_);
  }
  void TearDown() override {
    vexa_stack_mark_pop(nullptr, &mark_);
    vexa_thread_hazardous_try_free_all();
  }
  HandleStackMark mark_;
};

}  // namespace obj_test
