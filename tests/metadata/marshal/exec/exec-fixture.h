// The runtime and the IL fixture of an exec test program: the whole runtime
// starts and opens the program's fixture (MARSHAL_EXEC_FIXTURE, set by the
// build) before its first test, and its classes live in the namespace Exec.
#pragma once

#include <gtest/gtest.h>

#include "host-runtime-tests.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"

namespace marshal_exec {

inline VexaImage* fixture_image;

inline const auto* const runtime =
    host_runtime::open_before_tests(VEXA_CORLIB_DIR, MARSHAL_EXEC_FIXTURE, &fixture_image);

// The class Exec.<name> of the fixture (a test failure when missing).
inline VexaClass* find(const char* name) {
  VexaError error;
  VexaClass* klass = vexa_class_from_name_checked(fixture_image, "Exec", name, &error);
  EXPECT_NE(klass, nullptr) << name;
  return klass;
}

// The method <name> of Exec.Natives, the fixture's platform invokes.
inline VexaMethod* native(const char* name) {
  VexaMethod* m = vexa_class_get_method_from_name(find("Natives"), name, -1);
  EXPECT_NE(m, nullptr) << name;
  return m;
}

}  // namespace marshal_exec
