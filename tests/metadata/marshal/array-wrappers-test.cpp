// The element-address wrappers: their IL against the golden file (a known
// element size and one read from the array's class), the structural check,
// and one wrapper per (rank, element size) pair.
#include "il-golden.h"
#include "il-structure-checker.h"
#include "marshal-fixture.h"
#include "metadata/loader/marshal-wrappers.h"
#include "metadata/types/method.h"

namespace {

using namespace marshal_test;

TEST(ArrayWrappers, ElementAddressMatchesItsGolden) {
  object_class();
  std::string text = il_golden::render(vexa_marshal_get_array_address(2, 4)) + "\n" +
                     il_golden::render(vexa_marshal_get_array_address(3, 0));
  std::string path = std::string(MARSHAL_GOLDEN_DIR) + "/element-addr.golden";
  EXPECT_EQ(il_golden::compare_with_file(path, text), "");
}

TEST(ArrayWrappers, OnePerRankAndElementSize) {
  object_class();
  struct Case {
    int rank, size;
  } cases[] = {{2, 4}, {2, 8}, {3, 4}, {5, 0}};
  std::vector<VexaMethod*> made;
  for (const Case& c : cases) {
    VexaMethod* m = vexa_marshal_get_array_address(c.rank, c.size);
    EXPECT_EQ(vexa_marshal_get_array_address(c.rank, c.size), m) << c.rank << " " << c.size;
    EXPECT_EQ(il_check::check_method(m), "") << m->name;
    VexaWrapperInfo* info = vexa_marshal_get_wrapper_info(m);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->subtype, WRAPPER_SUBTYPE_ELEMENT_ADDR);
    EXPECT_EQ(info->d.element_addr.rank, (uint32_t)c.rank);
    EXPECT_EQ(info->d.element_addr.elem_size, (uint32_t)c.size);
    EXPECT_EQ(vexa_method_signature(m)->param_count, c.rank + 1);
    EXPECT_TRUE(m->flags & VEXA_METHOD_ATTR_STATIC);
    for (VexaMethod* other : made) EXPECT_NE(other, m);
    made.push_back(m);
  }
  EXPECT_STREQ(made[1]->name, "ElementAddr_8");
}

}  // namespace
