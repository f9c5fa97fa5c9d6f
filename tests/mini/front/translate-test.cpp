// Translations of valid methods: goldens for the shapes that are the
// contract, predicates over the dump for the rules.
#include "front-fixture.h"
#include "golden.h"
#include "metadata/loader/domain.h"
#include "metadata/types/method.h"

namespace {

using front_test::count;
using front_test::translate;

void expect_golden(const std::string& name) { front_test::expect_golden("basics", "Front.Basics::" + name, name); }

TEST(FrontGoldens, ReturnOfAConstant) { expect_golden("Ret42"); }
TEST(FrontGoldens, LocalsNarrowingAndRetargetedConstants) { expect_golden("Locals"); }
TEST(FrontGoldens, LoopSummingToN) { expect_golden("SumTo"); }
TEST(FrontGoldens, SwitchJumpTable) { expect_golden("Switch"); }
TEST(FrontGoldens, ExceptionRegions) { expect_golden("Regions"); }

TEST(FrontTranslate, EveryFixtureMethodTranslatesToVerifiedIr) {
  VexaImage* image = front_test::fixture("basics");
  ASSERT_NE(image, nullptr);
  int translated = 0;
  for (VexaMethod* m : jitfront::all_methods(image)) {
    jitfront::Options o;
    o.opt = jitfront::default_opt();
    for (const char* after : {"method-to-ir", "global-vregs"}) {
      o.after = after;
      jitfront::Result r = jitfront::translate(m, o);
      std::string n = m->name;
      if (n == "Identity" || n == "ConstrainedMissing" || n == "InitMissingThenCall")
        continue;
      EXPECT_EQ(r.rc >= 0, true) << jitfront::method_name(m) << ": " << r.message;
      EXPECT_EQ(r.verify, "") << jitfront::method_name(m) << " after " << r.failed_pass;
      translated++;
    }
  }
  EXPECT_GT(translated, 0);
}

struct Predicate {
  const char* method;
  const char* word;
  int expected;  // occurrences of the word in the dump
};

// Each row: a rule of the translation as a count of an opcode or constant.
const Predicate kPredicates[] = {
    // A trailing int32 constant folds into the immediate form; the constant becomes a nop.
    {"AddImm", "int_add_imm", 1},
    {"AddImm", "iconst", 0},
    {"MulImm", "int_mul_imm", 1},
    // A 64-bit constant never folds into a multiply.
    {"MulI8", "long_mul", 1},
    {"MulI8", "i8const", 1},
    // conv.i8/u8 of a constant emit no instruction.
    {"ConvU8", "i8const", 1},
    {"ConvU8", "4294967295", 1},
    {"ConvI8", "-1", 1},
    // float32 with float64: the float32 side widens.
    {"AddR4R8", "r4_conv_to_r8", 1},
    {"AddR4R8", "float_add", 1},
    // int32 with native int: the int32 side is sign-extended in either order.
    {"AddPtrI4", "sext_i4", 1},
    {"AddPtrI4", "long_add", 1},
    {"AddI4Ptr", "sext_i4", 1},
    {"AddI4Ptr", "long_add", 1},
    // ...and compared at the wider type.
    {"CltI4Ptr", "lcompare", 1},
    {"CltI4Ptr", "long_clt", 1},
    {"CltI4Ptr", "icompare", 0},
    // ceq of doubles: the result reads both operands, no separate compare.
    {"CeqR8", "fcompare", 0},
    {"CeqR8", "float_ceq", 1},
    // brtrue of a reference compares all 64 bits.
    {"BrtrueObject", "lcompare_imm", 1},
    // dup: one temporary, two loads.
    {"Dup", "int_add", 1},
    // conv.ovf.u of a float32 is one 64-bit checked conversion.
    {"ConvOvfUR4", "r4_conv_to_ovf_u8", 1},
    {"AddOvf", "long_add_ovf", 1},
    {"Ckfinite", "ckfinite", 1},
    // Merges: each path stores into the block's variable; an int32 meeting a
    // native int is sign-extended.
    {"MergeI4Ptr", "sext_i4", 1},
    // Regions: finally try 0x102 and handler 0x112, filter 0x381 and its handler 0x321.
    {"Regions", "region=0x102", 3},
    {"Regions", "region=0x112", 1},
    {"Regions", "region=0x381", 1},
    {"Regions", "region=0x321", 1},
    {"Regions", "get_ex_obj", 2},
    {"Regions", "start_handler", 3},
    // ldloca + initobj: the local is zeroed in place, its address never taken.
    {"InitStruct", "ldaddr", 0},
    {"InitStruct", "vzero", 2},
    // A struct variable whose field is read next is loaded by address (V1 the
    // argument, V2 the local); across a block boundary by value.
    {"FieldOfArg", "ldaddr V1", 1},
    {"FieldOfArg", "vmove", 0},
    {"FieldOfLocal", "ldaddr V2", 1},
    {"FieldInNextBlock", "ldaddr V1", 0},
    {"FieldInNextBlock", "vmove R17", 2},
};

TEST(FrontTranslate, Predicates) {
  for (const Predicate& p : kPredicates) {
    jitfront::Result r = translate("basics", std::string("Front.Basics::") + p.method);
    ASSERT_GE(r.rc, 0) << p.method << ": " << r.message;
    EXPECT_EQ(count(r.dump, p.word), p.expected) << p.method << " " << p.word << "\n" << r.dump;
  }
}

// Without float32 arithmetic a float32 value is a float64 on the stack:
// nothing widens, and the add is a float64 add.
TEST(FrontTranslate, WithoutFloat32ArithmeticFloat32ValuesAreFloat64) {
  jitfront::Options o;
  o.opt = jitfront::default_opt();
  ASSERT_TRUE(jitfront::apply_opt(o.opt, "-float32"));
  jitfront::Result r = translate("basics", "Front.Basics::AddR4R8", o);
  ASSERT_GE(r.rc, 0) << r.message;
  EXPECT_EQ(count(r.dump, "r4_conv_to_r8"), 0) << r.dump;
  EXPECT_EQ(count(r.dump, "float_add"), 1) << r.dump;
  EXPECT_EQ(r.verify, "");
}

TEST(FrontTranslate, ASingleRetMakesEntryExitInitAndCodeBlocks) {
  jitfront::Result r = translate("basics", "Front.Basics::Empty");
  ASSERT_EQ(r.rc, 0) << r.message;
  for (const char* bb : {"BB0:", "BB1:", "BB2:", "BB3:"})
    EXPECT_EQ(count(r.dump, bb), 1) << bb << "\n" << r.dump;
}

TEST(FrontTranslate, AConstrainedClassThatCannotLoadFailsWithItsKind) {
  jitfront::Result r = translate("basics", "Front.Basics::ConstrainedMissing");
  EXPECT_EQ(r.rc, -1);
  EXPECT_EQ(r.exception_type, VEXA_EXCEPTION_CLASS_LOAD);
}

// A type-load failure inside the ldloca + initobj fusion ends the
// translation there: no later instruction (a call that may be inlined) is
// translated with the failure pending.
TEST(FrontTranslate, AFailureInTheInitobjFusionEndsTheTranslation) {
  jitfront::Result r = translate("basics", "Front.Basics::InitMissingThenCall");
  EXPECT_EQ(r.rc, -1);
  EXPECT_EQ(r.exception_type, VEXA_EXCEPTION_CLASS_LOAD);
  EXPECT_EQ(r.dump.find("Ret42"), std::string::npos) << r.dump;
}

// A generic method definition names type parameters the front end cannot
// lay out: the compile fails (only instantiations are compiled), it does not
// stop the process.
TEST(FrontTranslate, AnOpenGenericMethodIsRefused) {
  jitfront::Result r = translate("basics", "Front.Basics::Identity");
  EXPECT_EQ(r.rc, -1);
  EXPECT_NE(r.message.find("names type parameters"), std::string::npos) << r.message;
}

// The core library's methods: each translates to verified IR or fails with
// a recorded failure (most stop at an opcode not built yet).
TEST(FrontTranslate, CoreLibraryMethodsTranslateOrFailCleanly) {
  front_test::fixture("basics");
  int translated = 0;
  for (VexaMethod* m : jitfront::all_methods(vexa_defaults.corlib)) {
    jitfront::Result r = jitfront::translate(m, jitfront::Options{});
    if (r.rc < 0) {
      EXPECT_NE(r.exception_type, VEXA_EXCEPTION_NONE) << jitfront::method_name(m);
      EXPECT_EQ(r.message.find("Invalid IL"), std::string::npos) << jitfront::method_name(m) << ": " << r.message;
    } else {
      EXPECT_EQ(r.verify, "") << jitfront::method_name(m);
      translated++;
    }
  }
  EXPECT_GT(translated, 0);
}

}  // namespace
