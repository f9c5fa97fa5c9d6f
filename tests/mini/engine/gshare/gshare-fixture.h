// The generic-sharing fixture, opened once before the tests of the binary,
// and the lookups of its classes and their instances.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "host-runtime-tests.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/class-internals.h"

namespace gshare_fixture {

// Holds the one image pointer that the tests share: fixture_class looks definitions up in it by
// name, and instance closes such a definition over type arguments. The lookup needs the image
// open, so it belongs in test bodies, not in static initialisers.
inline VexaImage* fixture_image;
// An inline variable is one object however many sources include this header, so the registration
// runs once per binary.
inline ::testing::Environment* const runtime =
    host_runtime::open_before_tests(VEXA_CORLIB_DIR, GSHARE_FIXTURE, &fixture_image);

inline VexaClass* fixture_class(const char* name) {
  VexaClass* klass = vexa_class_from_name(fixture_image, "", name);
  // A failed expectation doesn't stop the test, so the caller still receives the null.
  EXPECT_NE(klass, nullptr) << name;
  return klass;
}

inline VexaGenericInst* inst_of(std::vector<VexaType*> args) {
  return vexa_metadata_get_generic_inst((int)args.size(), args.data());
}

inline VexaClass* instance(VexaClass* definition, std::vector<VexaType*> args) {
  // Class arguments come first; the null second member means no method arguments.
  VexaGenericContext context{inst_of(std::move(args)), nullptr};
  VexaError error;
  error_init(&error);
  VexaClass* klass = vexa_class_inflate_generic_class_checked(definition, &context, &error);
  EXPECT_TRUE(is_ok(&error));
  vexa_error_cleanup(&error);
  return klass;
}

}  // namespace gshare_fixture
