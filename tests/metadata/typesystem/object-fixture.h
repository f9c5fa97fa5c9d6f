// Set-up of the object-model tests: the calling thread registered with the
// collector's fake client (which gives it a handle stack), and a root domain.
#pragma once

#include <gtest/gtest.h>

#include "fake-sgen-client.h"
#include "metadata/handles.h"
#include "metadata/domain.h"
#include "metadata/object.h"
#include "utils/hazard-pointer.h"
#include "utils/thread-info.h"
#include "typesystem-fixture.h"

namespace obj_test {

// The calling thread's registry entry, attached once.
inline VexaThreadInfo* attach() {
  fake_sgen::attach_thread();
  return vexa_thread_info_current();
}

// The root domain, made (with its shared empty string) when start-up has
// not made one.
inline VexaDomain* root_domain() {
  static VexaDomain* domain = [] {
    if (VexaDomain* existing = vexa_get_root_domain()) return existing;
    VexaDomain* d = vexa_domain_create();
    VexaError error;
    d->empty_string = reinterpret_cast<VexaObject*>(vexa_string_new_size_checked(0, &error));
    vexa_domain_set_root(d);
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
