// SIMD marking of vector classes: only the core library's, and a generic
// vector only over a primitive other than bool and char.
#include <gtest/gtest.h>

#include "engine-fixture.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-record.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/loader/type-system.h"
#include "mini/engine/seams/startup.h"

namespace {

// Checks the SIMD mark that classes carry after init_class, using the same fixture image under two
// settings of vexa_defaults.corlib. This helper makes the generic instances by inflating a
// one-parameter definition over an element class. The first test leaves corlib alone; the second
// redirects it, and does so in a child process so that the change cannot reach other tests.
VexaClass* vector128_of(VexaClass* definition, VexaClass* element) {
  VexaType* arg = m_class_get_byval_arg(element);
  VexaGenericContext context{};
  // Only the class arguments are filled in; the rest of the context stays zeroed.
  context.class_inst = vexa_metadata_get_generic_inst(1, &arg);
  VexaError error;
  error_init(&error);
  VexaClass* klass = vexa_class_inflate_generic_class_checked(definition, &context, &error);
  vexa_error_cleanup(&error);
  return klass;
}

TEST(SimdClasses, OutsideTheCoreLibraryNothingIsMarked) {
  engine_test::runtime_tables();
  VexaClass* vector4 = engine_test::fixture_class("System.Numerics.Vector4");
  ASSERT_NE(vector4, nullptr);
  // The mark is read only after initialisation, so a false result is not just an untouched class.
  init_class(vector4);
  EXPECT_FALSE(m_class_is_simd_type(vector4));
}

TEST(SimdClassesDeathTest, CoreVectorsAreMarkedByElementType) {
  // The threadsafe style runs the binary again for the child instead of continuing from a plain
  // fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child reports through its exit code: 0 only if Vector4 and the byte and double instances
  // are marked while bool and char are not.
  EXPECT_EXIT(
      {
        engine_test::runtime_tables();
        VexaClass* vector4 = engine_test::fixture_class("System.Numerics.Vector4");
        VexaClass* definition = engine_test::fixture_class("System.Runtime.Intrinsics.Vector128`1");
        VexaClass* of_bool = vector128_of(definition, vexa_defaults.boolean_class);
        VexaClass* of_char = vector128_of(definition, vexa_defaults.char_class);
        VexaClass* of_byte = vector128_of(definition, vexa_defaults.byte_class);
        VexaClass* of_double = vector128_of(definition, vexa_defaults.double_class);
        // The fixture stands in for the core library in this child.
        vexa_defaults.corlib = engine_test::fixture();
        for (VexaClass* k : {vector4, of_bool, of_char, of_byte, of_double})
          init_class(k);
        bool ok = m_class_is_simd_type(vector4) && !m_class_is_simd_type(of_bool) && !m_class_is_simd_type(of_char) &&
                  m_class_is_simd_type(of_byte) && m_class_is_simd_type(of_double);
        _exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
