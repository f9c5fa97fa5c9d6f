// Set-up of the object-model tests: the calling thread registered with the
// collector (which gives it a handle stack), and a root domain. The
// allocating tests run over the real collector and client
// (TYPESYSTEM_REAL_COLLECTOR), where the collector starts first and the
// filler vtable is built as soon as the root domain exists, before anything
// is allocated; the others over the fake client and the calloc allocator.
#pragma once

#include <gtest/gtest.h>

#include "fake-sgen-client.h"
#include "metadata/sgen-runtime.h"
#include "runtime-collector.h"
#include "metadata/handles.h"
#include "metadata/domain.h"
#include "metadata/object.h"
#include "utils/thread-info.h"
#include "typesystem-fixture.h"

namespace obj_test {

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

// The root domain, made (with its shared empty string) when start-up has
// not made one.
inline VexaDomain* root_domain() {
  static VexaDomain* domain = [] {
    if (VexaDomain* existing = vexa_get_root_domain()) return existing;
#ifdef TYPESYSTEM_REAL_COLLECTOR
    runtime_collector::attach_thread();
#endif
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
// released when it ends.
class HandleScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(ts_test::corlib(), nullptr);
    attach();
    vexa_stack_mark_record(nullptr, &mark_);
  }
  void TearDown() override { vexa_stack_mark_pop(nullptr, &mark_); }
  HandleStackMark mark_;
};

}  // namespace obj_test
