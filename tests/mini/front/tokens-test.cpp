// Tokens and function pointers: goldens of each handle kind, of the type-of
// and value-type-test patterns and their block-boundary negatives, and of
// `ldftn`/`ldvirtftn`; typed references, the argument-list handle and sizes;
// constrained calls on concrete classes; the patterns around `box`; the
// devirtualisation hint and the `ldobj` fusions; the array initialiser.
#include "front-fixture.h"
#include "golden.h"
#include "mini/base/optimization-flags.h"

namespace {

TEST(FrontTokenGoldens, EachHandleKindAndPattern) {
  const char* kMethods[] = {"TypeHandle",      "FieldHandle",       "MethodHandle",         "TypeOf",
                            "PairIsValueType", "StringIsValueType", "TypeOfCallStartsABlock", "IsValueTypeStartsABlock",
                            "Ldftn",           "LdftnHidden",       "Ldvirtftn"};
  for (const char* m : kMethods) {
    SCOPED_TRACE(m);
    front_test::expect_golden("tokens", std::string("Front.Tokens::") + m, std::string("Token") + m);
  }
}

// The patterns consume their calls only within one block; the value-type
// test folds to the class's answer.
TEST(FrontTokens, PatternsFoldWithinOneBlockOnly) {
  const front_test::DumpRule kRules[] = {
      {"TypeOf", "TYPE_FROM_HANDLE", 1},
      {"TypeOf", "call", 0},
      {"PairIsValueType", "iconst", 1},
      {"PairIsValueType", "call", 0},
      {"StringIsValueType", "TYPE_FROM_HANDLE", 0},
      {"TypeOfCallStartsABlock", "TYPE_FROM_HANDLE", 0},
      {"TypeOfCallStartsABlock", "LDTOKEN", 2},
      {"IsValueTypeStartsABlock", "TYPE_FROM_HANDLE", 1},
      {"IsValueTypeStartsABlock", "iconst", 0},
      {"LdftnHidden", "vexa_throw_method_access", 1},
      {"Ldftn", "vexa_throw_method_access", 0},
  };
  front_test::expect_rules("tokens", "Front.Tokens::", kRules);
}

TEST(FrontTokens, ValueTypeTestFoldsToTheClassAnswer) {
  jitfront::Result pair = front_test::translate("tokens", "Front.Tokens::PairIsValueType");
  jitfront::Result str = front_test::translate("tokens", "Front.Tokens::StringIsValueType");
  EXPECT_NE(pair.dump.find("iconst 1"), std::string::npos) << pair.dump;
  EXPECT_NE(str.dump.find("iconst 0"), std::string::npos) << str.dump;
}

TEST(FrontTypedRefGoldens, MkrefanyRefanyvalRefanytypeArglist) {
  for (const char* m : {"RoundTrip", "TypeOfRef", "ArgList"}) {
    SCOPED_TRACE(m);
    front_test::expect_golden("tokens", std::string("Front.Refs::") + m, std::string("TypedRef") + m);
  }
}

TEST(FrontConstrainedGoldens, OwnOverrideInheritedAndReference) {
  for (const char* m : {"OwnOverride", "Inherited", "Reference"}) {
    SCOPED_TRACE(m);
    front_test::expect_golden("tokens", std::string("Front.Constrained::") + m, std::string("Constrained") + m);
  }
}

// A valid `jmp` passes the checks and fails as not supported (the tail call
// it needs is not made yet), never as invalid IL.
// A valid `jmp` leaves through a tail call of its target.
TEST(FrontTokens, AValidJmpBecomesATailCall) {
  jitfront::Result r = front_test::translate("tokens", "Front.Jumps::Valid");
  ASSERT_GE(r.rc, 0) << r.message;
  EXPECT_NE(r.dump.find("tailcall"), std::string::npos) << r.dump;
}

struct BoxRow {
  const char* method;
  int allocations;  // boxes made
  const char* constant;  // the constant the pattern leaves, or null
};

// Each pattern removes the box and leaves its answer; across a block
// boundary, or for a Nullable (whose box may be null), the box stays.
TEST(FrontBoxPatterns, PositiveAndBlockBoundaryNegative) {
  const BoxRow kRows[] = {
      {"UnboxAny", 0, nullptr},
      {"NotNull", 0, "iconst 1"},
      {"IsNull", 0, "iconst 0"},
      {"IsinstBranch", 0, "iconst 1"},
      {"IsinstCompare", 0, "iconst 0"},
      {"IsinstUnbox", 0, nullptr},
      {"BoxBranch", 0, "iconst 1"},
      {"IsNullAcrossBlocks", 1, nullptr},
      {"BoxBranchAcrossBlocks", 1, nullptr},
      {"IsinstAcrossBlocks", 1, nullptr},
      {"NullableNotNull", 0, nullptr},
  };
  jitfront::Options o;
  o.opt |= VEXA_OPT_INTRINS;
  for (const BoxRow& row : kRows) {
    jitfront::Result r = front_test::translate("tokens", std::string("Front.BoxPatterns::") + row.method, o);
    ASSERT_GE(r.rc, 0) << row.method << ": " << r.message;
    EXPECT_EQ(r.verify, "") << row.method;
    EXPECT_EQ(front_test::count(r.dump, "ves_icall_object_new_specific"), row.allocations) << row.method << "\n"
                                                                                          << r.dump;
    if (row.constant) {
      EXPECT_NE(r.dump.find(row.constant), std::string::npos) << row.method << "\n" << r.dump;
    }
  }
  // The Nullable box goes through its own Box method, and its test stays.
  jitfront::Result r = front_test::translate("tokens", "Front.BoxPatterns::NullableNotNull", o);
  EXPECT_NE(r.dump.find(":Box ("), std::string::npos) << r.dump;
}

// The flag test of an enum's address (int and long widths) and the type
// object of a boxed class replace the box and the call; across a block
// boundary, without intrinsics or over a floating-point enum (the flag
// test), or for a generic instance (the type object), the box stays. The
// call to Object.GetType never stays: it reads the type object the boxed
// object's vtable holds.
TEST(FrontBoxPatterns, FlagTestAndTypeObject) {
  jitfront::Options intrins;
  intrins.opt |= VEXA_OPT_INTRINS;
  for (const char* m : {"HasFlag", "HasFlagWide", "GetTypeOfInt"}) {
    SCOPED_TRACE(m);
    front_test::expect_golden("tokens", std::string("Front.EnumPatterns::") + m, std::string("BoxPattern") + m,
                              intrins);
  }
  const front_test::DumpRule kRules[] = {
      {"HasFlag", "int_and", 1},           {"HasFlag", "HasFlag", 0},
      {"HasFlagWide", "long_and", 1},      {"HasFlagWide", "long_ceq", 1},
      {"HasFlagAcrossBlocks", "box_iconst", 1}, {"HasFlagReal", "HasFlag", 1}, {"HasFlagAcrossBlocks", "HasFlag", 1},
      {"GetTypeOfInt", "TYPE_FROM_HANDLE", 1},   {"GetTypeOfInt", "GetType", 0},
      {"GetTypeOfInstance", "TYPE_FROM_HANDLE", 0}, {"GetTypeOfInstance", "GetType", 0},
      {"GetTypeAcrossBlocks", "TYPE_FROM_HANDLE", 0}, {"GetTypeAcrossBlocks", "GetType", 0},
  };
  front_test::expect_rules("tokens", "Front.EnumPatterns::", kRules, intrins);
  for (const char* m : {"GetTypeOfInstance", "GetTypeAcrossBlocks"}) {
    SCOPED_TRACE(m);
    jitfront::Result in_line = front_test::translate("tokens", std::string("Front.EnumPatterns::") + m, intrins);
    ASSERT_GE(in_line.rc, 0) << in_line.message;
    EXPECT_EQ(front_test::count(in_line.dump, "NullReferenceException"), 1) << in_line.dump;
    EXPECT_NE(in_line.dump.find("+24]"), std::string::npos) << in_line.dump;
  }
  jitfront::Result r = front_test::translate("tokens", "Front.EnumPatterns::HasFlag");
  ASSERT_GE(r.rc, 0) << r.message;
  EXPECT_EQ(front_test::count(r.dump, "int_and"), 0) << r.dump;
}

// The flag test takes only an enum's address as its receiver; anything
// else is left to the call, which finds the IL invalid.
TEST(FrontBoxPatterns, FlagTestNeedsAnAddress) {
  jitfront::Options intrins;
  intrins.opt |= VEXA_OPT_INTRINS;
  for (const char* m : {"HasFlagOnValue", "HasFlagNoReceiver"}) {
    jitfront::Result r = front_test::translate("tokens", std::string("Front.EnumPatterns::") + m, intrins);
    EXPECT_EQ(r.rc, -1) << m;
    EXPECT_EQ(r.exception_type, VEXA_EXCEPTION_ERROR_RECORD) << m;
    EXPECT_NE(r.message.find("callvirt"), std::string::npos) << m << ": " << r.message;
  }
}

TEST(FrontBoxPatterns, UnboxAnyNeedsIntrinsics) {
  jitfront::Result r = front_test::translate("tokens", "Front.BoxPatterns::UnboxAny");
  ASSERT_GE(r.rc, 0) << r.message;
  EXPECT_EQ(front_test::count(r.dump, "ves_icall_object_new_specific"), 1) << r.dump;
}

// ldarg + callvirt on a sealed receiver calls the implementation directly;
// ldobj + stloc loads into the local, ldobj + stobj copies once. Across a
// block boundary each pair stays two instructions.
TEST(FrontFusions, PositiveAndBlockBoundaryNegative) {
  const front_test::DumpRule kRules[] = {
      {"SealedReceiver", "call_membase", 0},
      {"SealedReceiver", "check_this", 1},
      {"OpenReceiver", "call_membase", 1},
      {"SealedReceiverAcrossBlocks", "call_membase", 1},
      {"LdobjStloc", "vmove", 2},
      {"LdobjStlocAcrossBlocks", "vmove", 6},
      {"LdobjStobj", "loadv_membase", 0},
  };
  front_test::expect_rules("tokens", "Front.Fusions::", kRules);
  for (const char* m : {"SealedReceiver", "LdobjStloc", "LdobjStobj"}) {
    SCOPED_TRACE(m);
    front_test::expect_golden("tokens", std::string("Front.Fusions::") + m, std::string("Fusion") + m);
  }
}

// The initialiser copies the field's 16 bytes into a new int[4] and
// consumes the call; with too little data or across a block boundary the
// call stays.
TEST(FrontArrayInitializer, PositiveTooLittleDataAndBlockBoundary) {
  jitfront::Options o;
  o.opt |= VEXA_OPT_INTRINS;
  const front_test::DumpRule kRules[] = {
      {"FourInts", "InitializeArray", 0},
      {"FourInts", "memcpy", 1},
      {"FourInts", "RVA", 1},
      {"FiveInts", "InitializeArray", 1},
      {"AcrossBlocks", "InitializeArray", 1},
  };
  front_test::expect_rules("tokens", "Front.Arrays::", kRules, o);
  jitfront::Result r = front_test::translate("tokens", "Front.Arrays::FourInts", o);
  EXPECT_NE(r.dump.find("iconst 16"), std::string::npos) << r.dump;
}

TEST(FrontTokens, SizeofIsTheValueSize) {
  jitfront::Result r = front_test::translate("tokens", "Front.Refs::SizeOfPair");
  ASSERT_GE(r.rc, 0) << r.message;
  EXPECT_NE(r.dump.find("iconst 8"), std::string::npos) << r.dump;
}

}  // namespace
