// Array opcodes and accessors: goldens for the shapes that are the contract
// (folded constant index, element address, 64-bit compare of a native-int
// index, covariant and null reference stores, the rank-2 and lower-bound
// addresses, localloc), predicates for the rules.
#include "front-fixture.h"
#include "golden.h"

namespace {

using front_test::count;

void expect_golden(const std::string& name, uint32_t opt = VEXA_OPT_FLOAT32) {
  jitfront::Options o;
  o.opt = opt;
  front_test::expect_golden("objects", "Obj.Arrays::" + name, name, o);
}

TEST(FrontArrayGoldens, NewarrAndLdlen) { expect_golden("NewArrLen"); }
TEST(FrontArrayGoldens, ConstantIndexFoldsIntoTheLoad) { expect_golden("LdelemConst"); }
TEST(FrontArrayGoldens, VariableIndexThroughTheScaledAddress) { expect_golden("LdelemVar"); }
TEST(FrontArrayGoldens, NativeIntIndexComparedIn64Bits) { expect_golden("LdelemNative"); }
TEST(FrontArrayGoldens, CovariantStoreThroughTheObjectArrayWrapper) { expect_golden("StelemRef"); }
TEST(FrontArrayGoldens, NullStoreThroughTheElementAddress) { expect_golden("StelemRefNull"); }
TEST(FrontArrayGoldens, RankTwoGetAddressedInLine) { expect_golden("Get2", VEXA_OPT_FLOAT32 | VEXA_OPT_INTRINS); }
TEST(FrontArrayGoldens, GeneralOneDimensionalGetLessItsLowerBound) { expect_golden("GetBounded1"); }
TEST(FrontArrayGoldens, LocallocOfZeroIsNullElseAZeroedBlock) { expect_golden("Localloc"); }

jitfront::Result translate(const char* name, uint32_t opt = VEXA_OPT_FLOAT32) {
  jitfront::Options o;
  o.opt = opt;
  return front_test::translate("objects", std::string("Obj.Arrays::") + name, o);
}

const front_test::DumpRule kRules[] = {
    // Element 3 of an int32 vector: one bounds check, the load at byte 44.
    {"LdelemConst", "amd64_icompare_membase_reg", 1},
    {"LdelemConst", "x86_lea", 0},
    {"LdelemConst", "[R18+44]", 1},
    // A displacement that does not fit 32 bits is never folded.
    {"LdelemFarConst", "x86_lea", 1},
    // A native-int index is never narrowed and never compared in 32 bits.
    {"LdelemNative", "sext_i4", 0},
    {"LdelemNative", "amd64_icompare_membase_reg", 0},
    {"LdelemNative", "lcompare", 1},
    // A struct element of 8 bytes: the scaled address, a value-type load.
    {"LdelemStruct", "loadv_membase", 1},
    {"LdelemStruct", "x86_lea", 1},
    {"StelemI1", "storei1_membase_reg", 1},
    // The null constant needs neither the covariance check nor the write barrier.
    {"StelemRefNullConst", "voidcall", 0},
    {"StelemRefNullConst", "voidcall_membase", 0},
    {"StelemRefNull", "memory_barrier", 1},
    {"StelemRefNull", "card_table_wbarrier", 0},
    // A sealed element class: the exact wrapper, called directly.
    {"StelemRefSealed", "voidcall", 1},
    {"StelemRefSealed", "voidcall_membase", 0},
    {"StelemRef", "voidcall_membase", 1},
    // readonly. and value-type elements skip the exact type check.
    {"Ldelema", "ArrayTypeMismatchException", 1},
    {"LdelemaReadonly", "ArrayTypeMismatchException", 0},
    {"LdelemaStruct", "ArrayTypeMismatchException", 0},
    // Accessors: a reference Set checks covariance through the helper, then
    // stores with the release barrier and the card mark; the null constant
    // needs no card mark.
    {"Set2Ref", "vexa_helper_stelem_ref_check", 1},
    {"Set2Ref", "memory_barrier", 1},
    {"Set2Ref", "card_table_wbarrier", 1},
    {"Set2Null", "memory_barrier", 1},
    {"Set2Null", "card_table_wbarrier", 0},
    // Rank 3 through the element-address wrapper, never in line.
    {"Get3", "ElementAddr", 1},
    {"Get3", "long_mul", 0},
    {"Get3", "loadr8_membase", 1},
    // Address of reference elements checks the exact array type, unless readonly.
    {"Address2", "ArrayTypeMismatchException", 1},
    {"Address2Readonly", "ArrayTypeMismatchException", 0},
};

TEST(FrontArrays, TranslationRules) {
  front_test::expect_rules("objects", "Obj.Arrays::", kRules);
}

// abcrem keeps the check one instruction for the optimiser; unsafe drops it.
TEST(FrontArrays, BoundsCheckFollowsTheOptions) {
  jitfront::Result abcrem = translate("LdelemVar", VEXA_OPT_FLOAT32 | VEXA_OPT_ABCREM);
  EXPECT_EQ(count(abcrem.dump, "bounds_check"), 1) << abcrem.dump;
  EXPECT_EQ(count(abcrem.dump, "amd64_icompare_membase_reg"), 0);
  jitfront::Result unsafe = translate("LdelemVar", VEXA_OPT_FLOAT32 | VEXA_OPT_UNSAFE);
  EXPECT_EQ(count(unsafe.dump, "bounds_check"), 0);
  EXPECT_EQ(count(unsafe.dump, "cond_exc_le_un"), 0);
  // A native-int index keeps its 64-bit compare under abcrem too.
  jitfront::Result native = translate("LdelemNative", VEXA_OPT_FLOAT32 | VEXA_OPT_ABCREM);
  EXPECT_EQ(count(native.dump, "bounds_check"), 0);
  EXPECT_EQ(count(native.dump, "lcompare"), 1);
}

// Without the intrinsics optimisation rank 2 goes through the wrapper too.
TEST(FrontArrays, RankTwoWithoutIntrinsicsCallsTheWrapper) {
  jitfront::Result in_line = translate("Get2", VEXA_OPT_FLOAT32 | VEXA_OPT_INTRINS);
  EXPECT_EQ(count(in_line.dump, "ElementAddr"), 0) << in_line.dump;
  jitfront::Result called = translate("Get2", VEXA_OPT_FLOAT32);
  EXPECT_EQ(count(called.dump, "ElementAddr"), 1) << called.dump;
  EXPECT_EQ(count(called.dump, "long_mul"), 0);
}

}  // namespace
