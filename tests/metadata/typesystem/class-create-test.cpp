// Class creation over the core library: kind, parent, flags, element and
// cast classes of every kind the creators make.
#include "typesystem-fixture.h"

namespace {

using namespace ts_test;

TEST(ClassCreate, CoreLibraryPrimitivesHaveTheirElementTypes) {
  ASSERT_NE(corlib(), nullptr);
  struct Case {
    const char* name;
    int type;
  } cases[] = {{"System.Int32", VEXA_TYPE_I4}, {"System.Object", VEXA_TYPE_OBJECT}, {"System.String", VEXA_TYPE_STRING}};
  for (const Case& c : cases) {
    VexaClass* k = find(corlib(), c.name);
    ASSERT_NE(k, nullptr) << c.name;
    EXPECT_EQ(k->byval_arg.type, c.type) << c.name;
  }
}

}  // namespace
