// castclass and isinst: the front end's one instruction, then the expansion
// of the type-check pass. Goldens for the shapes (depth test, sealed class,
// array element, Nullable), predicates for the rules (interface ids depend
// on the order classes load, so the bitmap test has no golden).
#include "front-fixture.h"
#include "golden.h"

namespace {

using front_test::count;

jitfront::Options after_typechecks() {
  jitfront::Options o;
  o.after = "typechecks";
  return o;
}

void expect_golden(const std::string& name) {
  front_test::expect_golden("objects", "Obj.Casts::" + name, name, after_typechecks());
}

TEST(FrontCastGoldens, ClassDeeperThanSixTestsTheDepth) { expect_golden("CastDeep"); }
TEST(FrontCastGoldens, SealedClassIsOneCompare) { expect_golden("IsinstSealed"); }
TEST(FrontCastGoldens, ArrayOfObjectsTestsTheElementClass) { expect_golden("IsinstObjectArray"); }
TEST(FrontCastGoldens, NullableAcceptsItsBoxedArgument) { expect_golden("IsinstNullable"); }

jitfront::Result translate(const std::string& name, const jitfront::Options& o = after_typechecks()) {
  return front_test::translate("objects", "Obj.Casts::" + name, o);
}

const front_test::DumpRule kRules[] = {
    // Depth 7 loads the object's depth; depth 6 reads the supertypes table at once.
    {"CastDeep", "loadu2_membase", 1},
    {"CastShallow", "loadu2_membase", 0},
    {"IsinstDeep", "loadu2_membase", 1},
    {"IsinstShallow", "loadu2_membase", 0},
    // A sealed target: no supertypes table.
    {"CastSealed", "loadu2_membase", 0},
    {"CastSealed", "cond_exc_ne_un", 1},
    // castclass throws, isinst never does.
    {"CastIface", "cond_exc_lt_un", 1},
    {"CastIface", "cond_exc_ieq", 1},
    {"IsinstIface", "cond_exc_lt_un", 0},
    {"IsinstIface", "cond_exc_ieq", 0},
    {"IsinstDeep", "cond_exc_lt_un", 0},
    // The null constant casts without a test.
    {"CastNull", "load_membase", 0},
    {"CastNull", "cond_exc_ne_un", 0},
    // A vector target also rejects arrays with bounds (rank 1 multi-dimensional).
    {"CastObjectArray", "[R18+16]", 1},
    {"CastShapeArray", "[R18+16]", 1},
    {"IsinstObjectArray", "[R18+16]", 1},
    {"IsinstRank2", "[R18+16]", 0},
    // The collection interfaces of vectors go through the cached wrappers.
    {"CastIntList", "call", 1},
    {"IsinstIntList", "call", 1},
    {"IsinstIface", "call", 0},
};

TEST(FrontCasts, ExpansionRules) {
  front_test::expect_rules("objects", "Obj.Casts::", kRules, after_typechecks());
}

// The front end leaves one instruction and marks the unit for the pass.
TEST(FrontCasts, TranslationLeavesOneInstruction) {
  jitfront::Options o;
  jitfront::Result r = translate("CastDeep", o);
  EXPECT_EQ(count(r.dump, "castclass"), 1) << r.dump;
  r = translate("IsinstIface", o);
  EXPECT_EQ(count(r.dump, "isinst"), 1) << r.dump;
}

// The expanded loop keeps sound IR through the global-vreg pass.
TEST(FrontCasts, ExpansionInsideALoopVerifies) {
  jitfront::Options o;
  o.after = "global-vregs";
  jitfront::Result r = translate("CountShapes", o);
  ASSERT_GE(r.rc, 0) << r.message;
  EXPECT_EQ(r.verify, "") << r.failed_pass;
  EXPECT_EQ(count(r.dump, "isinst"), 0);
}

}  // namespace
