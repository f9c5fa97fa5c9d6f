// newobj, box, unbox and unbox.any: goldens for the allocation and the unbox
// check, predicates for the rules.
#include "front-fixture.h"
#include "golden.h"

#include <regex>

namespace {


void expect_golden(const std::string& name) { front_test::expect_golden("objects", "Obj.Objects::" + name, name); }

TEST(FrontObjectGoldens, NewobjAllocatesThenCallsTheConstructor) { expect_golden("NewPoint"); }
TEST(FrontObjectGoldens, NewobjOfAValueTypeUsesAZeroedTemporary) { expect_golden("NewVec"); }
TEST(FrontObjectGoldens, UnboxAnyChecksTheElementClass) { expect_golden("UnboxAnyInt"); }
TEST(FrontObjectGoldens, ArrayBoundsAndLengthsGoThroughAFrameBuffer) { expect_golden("NewMatrixWithBounds"); }

jitfront::Result translate(const std::string& name) {
  return front_test::translate("objects", "Obj.Objects::" + name);
}

const front_test::DumpRule kRules[] = {
    // A box is an allocation and a store behind the header.
    {"BoxInt", "storei4_membase_reg", 1},
    // An enum stays one box instruction for the optimiser.
    {"BoxEnum", "box", 1},
    {"BoxEnum", "storei4_membase_reg", 0},
    // Boxing a reference type emits nothing.
    {"BoxString", "call", 0},
    {"BoxString", "storei4_membase_reg", 0},
    // Nullable boxes and unboxes through its own methods.
    {"BoxNullable", "call", 1},
    {"UnboxAnyNullable", "vcall", 1},
    // unbox answers the address behind the header.
    {"UnboxInt", "add_imm", 1},
    // unbox.any of a reference type is a cast; of null, the null constant.
    {"UnboxAnyString", "castclass", 1},
    {"UnboxAnyNull", "castclass", 0},
    // Rank-2 arrays through the two-length creation call.
    {"NewMatrix", "not_null", 0},
    {"NewMatrix", "localloc_imm", 0},
    // More than four lengths: the frame buffer.
    {"NewRank5", "localloc_imm", 1},
    {"NewRank5", "store_membase_reg", 5},
};

TEST(FrontObjects, TranslationRules) {
  front_test::expect_rules("objects", "Obj.Objects::", kRules);
}

// unbox to a Nullable answers the address of the value the unboxing call
// wrote: the variable of the call's result buffer, not a fresh one the call
// never fills.
TEST(FrontObjects, UnboxNullableAddressesTheCallsResult) {
  jitfront::Result r = translate("UnboxNullableHasValue");
  ASSERT_GE(r.rc, 0) << r.message;
  std::smatch buffer;
  ASSERT_TRUE(std::regex_search(r.dump, buffer, std::regex("outarg_vtretaddr (V[0-9]+)"))) << r.dump;
  EXPECT_EQ(front_test::count(r.dump, "ldaddr " + buffer[1].str()), 1) << r.dump;
  EXPECT_EQ(front_test::count(r.dump, "ldaddr"), 1) << r.dump;
}

// An abstract class cannot be created: the compile fails with the member-access message.
TEST(FrontObjects, NewobjOfAnAbstractClassFails) {
  jitfront::Result r = translate("NewShape");
  EXPECT_EQ(r.rc, -1);
  EXPECT_EQ(r.exception_type, VEXA_EXCEPTION_ERROR_RECORD);
  EXPECT_NE(r.message.find("Cannot create an abstract class: Obj.Shape"), std::string::npos) << r.message;
}

}  // namespace
