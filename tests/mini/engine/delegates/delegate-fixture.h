// The delegate tests' fixture: the fixture assembly's classes, methods and
// compiled callers, objects with a Counter's n set, delegates filled by the
// engine's delegate-init callback, and JIT helpers registered as start-up
// would register them, called directly.
#pragma once

#include <gtest/gtest.h>

#include "metadata/objects/object.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "metadata/typesystem/typesystem-fixture.h"
#include "mini/engine/seams/compile-entry.h"
#include "mini/engine/seams/delegate-trampoline.h"
#include "mini/engine/seams/jit-icall.h"
#include "utils/suspend-policy.h"

namespace delegates_test {

inline void register_helper(int id, const void* func) {
  VexaJitICallInfo* info = &vexa_jit_icall_info[id];
  VexaJitICallIdEntry entry;
  if (!info->sig && vexa_jit_icall_id_entry(id, &entry))
    vexa_register_jit_icall_info(info, func, entry.name, entry.sig, entry.no_wrapper, nullptr);
  __atomic_store_n(&info->wrapper, func, __ATOMIC_RELEASE);
}

struct Fixture {
  VexaImage* image;
  VexaClass* klass(const char* name) const { return ts_test::find(image, name); }
  VexaMethod* method(const char* klass_name, const char* name) const {
    VexaMethod* m = vexa_class_get_method_from_name(klass(klass_name), name, -1);
    EXPECT_NE(m, nullptr) << name;
    return m;
  }
  // A method of D.Callers, compiled.
  template <class Fn>
  Fn caller(const char* name) const {
    VexaError error;
    void* code = vexa_jit_compile_method(method("D.Callers", name), &error);
    EXPECT_NE(code, nullptr) << name << ": " << vexa_error_get_message(&error);
    return reinterpret_cast<Fn>(code);
  }
  VexaObject* object(const char* klass_name, int32_t n = 0) const {
    VexaError error;
    VexaObject* obj = vexa_object_new_checked(klass(klass_name), &error);
    EXPECT_TRUE(is_ok(&error));
    int offset = vexa_class_get_field_from_name(klass("D.Counter"), "n")->offset;
    if (n) *reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(obj) + offset) = n;
    return obj;
  }
  VexaDelegate* delegate(const char* klass_name, VexaObject* target, VexaMethod* m, void* addr = nullptr) const {
    VexaError error;
    auto* del = reinterpret_cast<VexaDelegate*>(vexa_object_new_checked(klass(klass_name), &error));
    EXPECT_TRUE(is_ok(&error));
    mini_init_delegate(&del->object, target, addr, m, &error);
    EXPECT_TRUE(is_ok(&error)) << vexa_error_get_message(&error);
    return del;
  }
};

// A fresh fixture assembly, with the safepoint poll's helper that compiled
// methods call.
inline Fixture fresh() {
  register_helper(VEXA_JIT_ICALL_vexa_threads_state_poll, (const void*)&vexa_threads_state_poll);
  return Fixture{ts_test::fresh_fixture("Delegates.dll")};
}

}  // namespace delegates_test
