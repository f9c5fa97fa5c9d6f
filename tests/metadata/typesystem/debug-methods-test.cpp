// The debug-information registry over the type system's method records: a
// method of an assembly loaded after the registry was initialised finds its
// sequence points and source locations in the PDB beside it, and its frame
// text carries its display name with "." for ":".
#include <gtest/gtest.h>

#include <string>

#include "metadata/types/class-record.h"
#include "metadata/diagnostics/debug-method-services.h"
#include "metadata/diagnostics/debug-registry.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method.h"
#include "typesystem-fixture.h"

namespace {

TEST(DebugMethods, RegistryAnswersForTypeSystemMethods) {
  ASSERT_NE(ts_test::corlib(), nullptr);
  // Once per process; the load hook opens what loads from then on.
  static bool debug_on = [] {
    vexa_debug_init(VEXA_DEBUG_FORMAT_ON);
    return true;
  }();
  EXPECT_TRUE(debug_on);
  VexaImage* image = ts_test::fixture("Lines.dll");
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(vexa_debug_image_has_debug_info(image));
  VexaError error;
  VexaMethod* method = vexa_get_method_checked(image, 0x06000001, nullptr, nullptr, &error);
  ASSERT_NE(method, nullptr) << vexa_error_get_message(&error);
  EXPECT_EQ(vexa_debug_method_image(method), image);
  EXPECT_EQ(vexa_debug_method_token(method), 0x06000001u);
  EXPECT_FALSE(vexa_debug_method_is_dynamic(method));
  EXPECT_EQ(vexa_debug_method_mem_manager(method), vexa_class_get_mem_manager(method->klass));

  VexaDebugMethodInfo* minfo = vexa_debug_lookup_method(method);
  ASSERT_NE(minfo, nullptr);
  VexaSymSeqPoint* points = nullptr;
  int n = 0;
  EXPECT_EQ(vexa_debug_get_seq_points(minfo, nullptr, nullptr, nullptr, &points, &n), 4);
  EXPECT_EQ(points[1].line, 200);
  vexaeg_g_free(points);

  VexaDebugLineNumberEntry lines[] = {{0, 0}, {3, 12}};
  VexaDebugMethodJitInfo jit{};
  jit.num_line_numbers = 2;
  jit.line_numbers = lines;
  vexa_debug_add_method(method, &jit, nullptr);
  std::string name = ts_test::text(vexa_method_full_name(method, true));
  ASSERT_NE(name.find(':'), std::string::npos);
  for (char& c : name)
    if (c == ':') c = '.';
  EXPECT_EQ(ts_test::text(vexa_debug_print_stack_frame(method, 12, nullptr)), "at " + name + " [0x00003] in lines.il:200");
  EXPECT_EQ(ts_test::text(vexa_debug_print_stack_frame(method, 4, nullptr)), "at " + name + " [0x00001] in lines.il:10");
}

}  // namespace
