// Intrinsic calls: each family's recognised form (with the "intrins"
// optimisation) and its fall-back (without it, or for a call no rule
// takes), as goldens; the rules' conditions as counts over the dumps.
#include "front-fixture.h"
#include "golden.h"
#include "support/fake-engine-services.h"

namespace {

// Passing false adds no flag and does not clear one, so the fall-back tests rely on
// `default_opt()` leaving VEXA_OPT_INTRINS out.
jitfront::Options with_intrinsics(bool on = true) {
  jitfront::Options o;
  // This assigns the whole option word, so a test that needs a further flag, such as inlining or
  // simd, has to `|=` it in after this call, as the later tests do.
  o.opt = jitfront::default_opt() | (on ? VEXA_OPT_INTRINS : 0u);
  return o;
}

// `method` is the class and method without the namespace: "Strings::Chars" becomes
// "Intr.Strings::Chars", and `file` "IntrChars" is compared with golden/IntrChars.ir. A method
// tested both with and without the optimisation needs two file names. With a shared name the two
// dumps would be held against one file, and a golden update would keep only the one written last.
void expect_golden(const std::string& method, const std::string& file, bool on = true) {
  front_test::expect_golden("intrinsics", "Intr." + method, file, with_intrinsics(on));
}

// The recognised form and its fall-back translate the same fixture method. Only the option
// differs, so the two goldens show what the rule changes. In `kRules` the recognised form is one
// `loadu2_membase`, a single two-byte character, and no `call`.
TEST(FrontIntrinsicGoldens, StringGetCharsIsABoundsCheckedLoad) { expect_golden("Strings::Chars", "IntrChars"); }
TEST(FrontIntrinsicGoldens, StringGetCharsWithoutIntrinsicsIsACall) {
  expect_golden("Strings::Chars", "IntrCharsCall", false);
}
TEST(FrontIntrinsicGoldens, MathSqrtIsTheBackEndsInstruction) { expect_golden("Maths::Sqrt", "IntrSqrt"); }
TEST(FrontIntrinsicGoldens, MathSqrtWithoutIntrinsicsIsACall) { expect_golden("Maths::Sqrt", "IntrSqrtCall", false); }
// The argument is known at translation time, so the square root is computed there: `kRules`
// expects one `r8const` and no `sqrt`. Without the optimisation the same method keeps its call,
// which OffLeavesEveryCall checks.
TEST(FrontIntrinsicGoldens, MathOfAConstantFolds) { expect_golden("Maths::SqrtTwo", "IntrSqrtTwo"); }
TEST(FrontIntrinsicGoldens, InterlockedIncrementIsAnAtomicAdd) {
  expect_golden("Threads::IncrementInt", "IntrIncrement");
}
TEST(FrontIntrinsicGoldens, InterlockedIncrementWithoutIntrinsicsIsACall) {
  expect_golden("Threads::IncrementInt", "IntrIncrementCall", false);
}
// Besides the exchange itself, this overload reports whether it took place. The flag is a bool
// written through an address, which is the single `storei1_membase_reg` in `kRules`.
TEST(FrontIntrinsicGoldens, CompareExchangeWithSuccessStoresTheFlag) {
  expect_golden("Threads::CompareExchangeSuccess", "IntrCasSuccess");
}
// The offset is counted in elements, so it has to be multiplied by the size of the struct before
// it is added to the address. A struct makes the scaling visible, where a one-byte element would
// hide a missing multiplication.
TEST(FrontIntrinsicGoldens, UnsafeAddScalesByTheElementSize) { expect_golden("Unsafes::AddTriple", "IntrUnsafeAdd"); }
TEST(FrontIntrinsicGoldens, UnsafeAddWithoutIntrinsicsIsACall) {
  expect_golden("Unsafes::AddTriple", "IntrUnsafeAddCall", false);
}
// A reference stored into memory must also be made known to the collector. `kRules` therefore
// expects both one `atomic_store_u8` and one `card_table_wbarrier`; the atomic store alone would
// not be enough.
TEST(FrontIntrinsicGoldens, VolatileWriteOfAReferenceHasTheWriteBarrier) {
  expect_golden("Threads::VolatileWriteObject", "IntrVolatileWriteObject");
}

// The indexer yields the element's address and not its value, so the golden holds a bounds check
// and address arithmetic. `kRules` counts one `x86_lea` for this method, but one `mul_imm` for
// `Spans::ReadOnlyItem`, so the scaling can take either form.
TEST(FrontIntrinsicGoldens, SpanIndexerIsABoundsCheckedAddress) { expect_golden("Spans::Item", "IntrSpanItem"); }
TEST(FrontIntrinsicGoldens, SpanIndexerWithoutIntrinsicsIsACall) {
  expect_golden("Spans::Item", "IntrSpanItemCall", false);
}
TEST(FrontIntrinsicGoldens, SpanLengthIsALoadOfTheCount) { expect_golden("Spans::Length", "IntrSpanLength"); }

TEST(FrontIntrinsicGoldens, MonitorEnterTriesTheFastCallFirst) {
  expect_golden("Monitors::EnterFlag", "IntrMonitorEnterFlag");
}

// Both operands are boxed in the source, yet `kRules` expects neither a `box` nor a `call` here.
// The neighbouring rows for a flag held in a value, of another enum or of a wide enum keep their
// call.
TEST(FrontIntrinsicGoldens, EnumHasFlagOfTwoBoxesIsABitTest) { expect_golden("Enums::HasFlag", "IntrHasFlag"); }
TEST(FrontIntrinsicGoldens, EnumHasFlagWithoutIntrinsicsIsACall) {
  expect_golden("Enums::HasFlag", "IntrHasFlagCall", false);
}

// Unlike the Volatile.Write golden above, which has an atomic store, this form separates the fence
// from an ordinary store. The write barrier for the reference is still required, and `kRules`
// counts it once.
TEST(FrontIntrinsicGoldens, ThreadVolatileWriteIsAFenceAndAStore) {
  expect_golden("Threads::ThreadVolatileWriteObject", "IntrThreadVolatileWrite");
}
TEST(FrontIntrinsicGoldens, InterlockedExchangeOfAFloatMovesItsBits) {
  expect_golden("Threads::ExchangeFloat", "IntrExchangeFloat");
}
// `kRules` has no row for this method, so the golden alone holds the barriers in place. Look for
// them in the diff whenever this file is regenerated.
TEST(FrontIntrinsicGoldens, ArraySetGenericValueOfAReferenceHasTheBarriers) {
  expect_golden("Arrays::SetGenericObject", "IntrSetGenericObject");
}
TEST(FrontIntrinsicGoldens, ObjectHasComponentSizeTestsTheVtableFlag) {
  expect_golden("Helpers::HasComponentSize", "IntrHasComponentSize");
}
// Subtraction or a signed compare would give the wrong order for large 32-bit values: 4294967295
// against 1 would look like -1 against 1 and come out smaller. Narrow enums may subtract, as the
// CompareBytes rows in `kRules` show.
TEST(FrontIntrinsicGoldens, EnumCompareToOfUnsignedEnumsComparesUnsigned) {
  expect_golden("Helpers2::CompareUInts", "IntrEnumCompareUInts");
}
TEST(FrontIntrinsicGoldens, EnumCompareToWithoutIntrinsicsIsACall) {
  expect_golden("Helpers2::CompareUInts", "IntrEnumCompareUIntsCall", false);
}
// This test and the next both run with intrinsics on; the struct decides the outcome. Without a
// constructor of its own the zero value is the complete result, while a declared constructor has
// to run, so that call must stay.
TEST(FrontIntrinsicGoldens, CreateInstanceOfAPlainStructIsItsZeroValue) {
  expect_golden("Helpers2::CreateTriple", "IntrCreateTriple");
}
TEST(FrontIntrinsicGoldens, CreateInstanceOfAStructWithAConstructorIsACall) {
  expect_golden("Helpers2::CreateCounted", "IntrCreateCounted");
}
// As with CreateInstance, the type alone selects the form. A blittable struct has the same layout
// in native and managed memory, so copying the bytes is enough; the struct of the next test needs
// its fields converted and keeps the call.
TEST(FrontIntrinsicGoldens, PtrToStructureOfABlittableStructIsALoad) {
  expect_golden("Helpers2::ReadTriple", "IntrPtrToStructure");
}
TEST(FrontIntrinsicGoldens, PtrToStructureOfAMarshalledStructIsACall) {
  expect_golden("Helpers2::ReadNamed", "IntrPtrToStructureCall");
}
// The size is read through the array's class, so a null array has to be caught. `kRules` expects
// one `cond_exc_eq` beside the `loadi4_membase`.
TEST(FrontIntrinsicGoldens, ArrayGetElementSizeReadsTheArrayClass) {
  expect_golden("Arrays::ElementSize", "IntrElementSize");
}
TEST(FrontIntrinsicGoldens, ArrayGetElementSizeWithoutIntrinsicsIsACall) {
  expect_golden("Arrays::ElementSize", "IntrElementSizeCall", false);
}
TEST(FrontIntrinsicGoldens, DebuggerBreakIsTheUserBreakHelper) { expect_golden("Debuggers::Break", "IntrBreak"); }
TEST(FrontIntrinsicGoldens, DebuggerBreakWithoutIntrinsicsIsACall) {
  expect_golden("Debuggers::Break", "IntrBreakCall", false);
}

// Where the engine's break policy declines, Debugger.Break and the `break`
// instruction compile to nothing: no call of the method nor of the helper;
// where it inserts them, each is one call of the user-break helper.
TEST(FrontIntrinsics, DebuggerBreakFollowsTheBreakPolicy) {
  // Both ways of asking for a break run under both policies, four translations in all, and the two
  // spellings must give the same counts.
  for (const char* method : {"Intr.Debuggers::Break", "Intr.Debuggers::BreakInstruction"}) {
    for (bool inserts : {true, false}) {
      // ASSERT_GE returns from the test body when it fails, so the policy is put back by a
      // destructor. It runs at the end of each iteration as well, and later tests in the process
      // find the fake inserting breaks again.
      struct Restore {
        ~Restore() { fake_break_policy_inserts = true; }
      } restore;
      // The policy has to be set before the translation, because the result under test is the code
      // generated from it.
      fake_break_policy_inserts = inserts;
      jitfront::Result r = front_test::translate("intrinsics", method, with_intrinsics());
      ASSERT_GE(r.rc, 0) << r.message;
      // The two counts work together. One `voidcall` and one helper name mean that the single call
      // is the helper's; zero for both means that neither the helper nor Debugger.Break itself is
      // called.
      EXPECT_EQ(front_test::count(r.dump, "voidcall"), inserts ? 1 : 0) << method << inserts << r.dump;
      EXPECT_EQ(front_test::count(r.dump, "vexa_debugger_agent_user_break"), inserts ? 1 : 0) << method << r.dump;
    }
  }
}

using front_test::DumpRule;

// Each row gives a method, a word and how often the word must appear in that method's dump. Only
// whole words count, and an underscore belongs to a word: `call` does not match `voidcall`,
// `fcall` or `vcall`, and `int_cgt` does not match a longer opcode name. A row of zero for `call`
// therefore says nothing about the other kinds, which is why SpanOfThree has a row for `vcall`
// too. Choose the word that fits the method's result when adding a row.
const DumpRule kRules[] = {
    {"Strings::Chars", "loadu2_membase", 1},
    {"Strings::Chars", "call", 0},
    {"Strings::Length", "strlen", 1},
    {"Strings::Length", "call", 0},
    {"Strings::Same", "call", 1},
    {"Objects::.ctor", "voidcall", 0},
    {"Objects::Zero", "i8const", 1},
    {"Maths::Sqrt", "sqrt", 1},
    {"Maths::Sqrt", "fcall", 0},
    {"Maths::SqrtTwo", "r8const", 1},
    {"Maths::SqrtTwo", "sqrt", 0},
    // Outside the function's domain, or for an infinite argument of a
    // periodic function, the constant is not folded.
    {"Maths::SqrtMinusOne", "sqrt", 1},
    {"Maths::CosInfinity", "fcall", 1},
    {"Maths::RoundTwoAndAHalf", "fcall", 0},
    {"Maths::Pow", "fcall", 1},
    {"Threads::IncrementInt", "atomic_add_i4", 1},
    {"Threads::DecrementLong", "atomic_add_i8", 1},
    {"Threads::DecrementLong", "i8const", 1},
    {"Threads::AddInt", "atomic_add_i4", 1},
    {"Threads::ExchangeLong", "atomic_exchange_i8", 1},
    {"Threads::CompareExchangeInt", "atomic_cas_i4", 1},
    {"Threads::CompareExchangeSuccess", "storei1_membase_reg", 1},
    {"Threads::ExchangeObject", "voidcall", 1},
    {"Threads::ReadLong", "atomic_load_i8", 1},
    {"Threads::Barriers", "memory_barrier", 2},
    {"Threads::Barriers", "voidcall", 0},
    {"Threads::VolatileReadInt", "atomic_load_i4", 1},
    {"Threads::VolatileWriteObject", "atomic_store_u8", 1},
    {"Threads::VolatileWriteObject", "card_table_wbarrier", 1},
    {"Threads::ThreadVolatileReadInt", "loadi4_membase", 1},
    {"Threads::ThreadVolatileReadInt", "memory_barrier", 1},
    {"Threads::ThreadVolatileReadInt", "call", 0},
    {"Threads::ThreadVolatileWriteObject", "card_table_wbarrier", 1},
    {"Threads::ExchangeFloat", "atomic_exchange_i4", 1},
    {"Threads::ExchangeFloat", "move_i4_to_f", 1},
    {"Threads::CompareExchangeDouble", "move_f_to_i8", 2},
    {"Threads::CompareExchangeDouble", "atomic_cas_i8", 1},
    {"Threads::CompareExchangeDouble", "move_i8_to_f", 1},
    {"Threads::ExchangeObjectValue", "atomic_exchange_i8", 1},
    {"Threads::ExchangeObjectValue", "card_table_wbarrier", 1},
    {"Threads::ExchangeObjectValue", "call", 0},
    {"Unsafes::AddInt", "long_mul", 1},
    {"Unsafes::AddInt", "call", 0},
    {"Unsafes::AddTriple", "i8const", 1},
    {"Unsafes::ByteOffset", "long_sub", 1},
    {"Unsafes::SizeOfTriple", "iconst", 1},
    {"Unsafes::SizeOfTriple", "call", 0},
    {"Unsafes::IsNull", "long_ceq", 1},
    {"Unsafes::AsString", "call", 0},
    {"Unsafes::ReadUnaligned", "call", 0},
    // A byte count known only at run time copies through memcpy.
    {"Unsafes::CopyBlock", "memcpy", 1},
    {"Unsafes::ClearSixteen", "storei1_membase_reg", 16},
    {"Unsafes::ClearSixteen", "call", 0},
    {"Unsafes::CopyTriple", "storei4_membase_reg", 3},
    {"Unsafes::CopyTriple", "call", 0},
    {"Unsafes::UnboxInt", "InvalidCastException", 2},
    {"Unsafes::UnboxInt", "call", 0},
    {"Spans::Item", "call", 0},
    {"Spans::Item", "x86_lea", 1},
    {"Spans::ReadOnlyItem", "call", 0},
    {"Spans::ReadOnlyItem", "mul_imm", 1},
    {"Spans::Length", "call", 0},
    {"Spans::Length", "loadi4_membase", 1},
    {"Spans::Empty", "call", 1},
    {"Arrays::Length", "call", 0},
    {"Arrays::Length", "loadi4_membase", 1},
    {"Arrays::Rank", "call", 0},
    {"Arrays::Rank", "loadu1_membase", 1},
    {"Arrays::ElementSize", "call", 0},
    {"Arrays::ElementSize", "loadi4_membase", 1},
    {"Arrays::ElementSize", "cond_exc_eq", 1},
    {"Enums::HasFlag", "call", 0},
    {"Enums::HasFlag", "box", 0},
    {"Enums::HasFlagOfValue", "call", 1},
    {"Enums::HasFlagOfOtherEnum", "call", 1},
    {"Enums::HasFlagOfOtherEnum", "int_and", 0},
    {"Enums::HasFlagWide", "call", 1},
    {"Monitors::Enter", "int_bne_un", 1},
    {"Monitors::EnterFlag", "int_bne_un", 1},
    {"Monitors::Exit", "int_bne_un", 0},
    // Only primitives fold to "equal"; two classes or two structs compare
    // the type objects at run time.
    {"Types::IntIsInt", "iconst", 1},
    {"Types::IntIsInt", "call", 0},
    {"Types::IntIsLong", "iconst", 1},
    {"Types::IntIsLong", "long_ceq", 0},
    {"Types::IntIsNotTriple", "iconst", 1},
    {"Types::IntIsNotTriple", "int_cneq", 0},
    {"Types::StringIsObject", "long_ceq", 1},
    {"Types::StringIsObject", "call", 0},
    {"Types::TripleIsTriple", "long_ceq", 1},
    {"Helpers::RefsOfString", "iconst", 1},
    {"Helpers::RefsOfString", "call", 0},
    {"Helpers::RefsOfTriple", "iconst", 1},
    {"Helpers::RefsOfTriple", "call", 0},
    {"Helpers::BitwiseDouble", "iconst", 1},
    {"Helpers::BitwiseDouble", "call", 0},
    {"Helpers::Hash", "call", 1},
    {"Helpers::Data", "long_add_imm", 1},
    {"Helpers::Data", "check_this", 1},
    {"Helpers::Data", "call", 0},
    {"Helpers::RawData", "long_add_imm", 1},
    {"Helpers::RawData", "call", 0},
    {"Helpers::HasReferences", "int_and_imm", 1},
    {"Helpers::HasReferences", "call", 0},
    {"Arrays::GetGeneric", "loadi4_membase", 1},
    {"Arrays::GetGeneric", "call", 0},
    {"Helpers2::EnumEquals", "int_ceq", 1},
    {"Helpers2::EnumEquals", "call", 0},
    // Values of 16 bits or fewer: their difference has the right sign.
    {"Helpers2::CompareBytes", "int_sub", 1},
    {"Helpers2::CompareBytes", "int_cgt", 0},
    {"Helpers2::CompareWide", "long_cgt", 1},
    {"Helpers2::CompareWide", "long_clt", 1},
    {"Helpers2::CreateInt", "iconst", 1},
    {"Helpers2::CreateInt", "call", 0},
    {"Helpers2::CreateEnum", "iconst", 1},
    {"Helpers2::CreateEnum", "call", 0},
    {"Helpers2::CreateObject", "call", 1},
    {"Helpers2::ReadLong", "loadi8_membase", 1},
    {"Helpers2::ReadLong", "call", 0},
    // A span over the field's data is one store of each field; a handle
    // that is not a token keeps the call.
    {"Helpers2::SpanOfThree", "storei4_membase_imm", 1},
    {"Helpers2::SpanOfThree", "call", 0},
    {"Helpers2::SpanOfThree", "vcall", 0},
    {"Helpers2::SpanOf", "vcall", 1},
};

// The table is checked twice, first on the default translation and then with the global-vreg pass
// applied, so a row must hold in both dumps. A failed ASSERT inside `expect_rules` ends only that
// sweep, and the other still runs.
TEST(FrontIntrinsics, RecognisedForms) {
  front_test::expect_rules("intrinsics", "Intr.", kRules, with_intrinsics());
  jitfront::Options o = with_intrinsics();
  o.after = "global-vregs";
  front_test::expect_rules("intrinsics", "Intr.", kRules, o);
}

// Without the optimisation every call stays a call, but the constant
// fields still load as constants.
TEST(FrontIntrinsics, OffLeavesEveryCall) {
  // The list mixes result kinds on purpose: integers, floating point and methods returning nothing
  // each appear under a different call opcode.
  for (const char* name : {"Strings::Chars", "Strings::Length", "Maths::Sqrt", "Maths::SqrtTwo",
                           "Threads::IncrementInt", "Threads::VolatileReadInt", "Threads::Barriers"}) {
    jitfront::Result r = front_test::translate("intrinsics", std::string("Intr.") + name, with_intrinsics(false));
    ASSERT_GE(r.rc, 0) << r.message;
    // The three opcodes are added up because a call is dumped by its result kind. `vcall` is not
    // in the sum, so a method whose only call is of that kind would fail if it were added to the
    // list.
    int calls = front_test::count(r.dump, "call") + front_test::count(r.dump, "voidcall") +
                front_test::count(r.dump, "fcall");
    // This is a lower bound because a method may make several calls; Barriers, for one, yields two
    // `memory_barrier` instructions when the optimisation is on.
    EXPECT_GE(calls, 1) << name << r.dump;
  }
  // The count equals the `Objects::Zero` row of `kRules`, which is taken with the optimisation on,
  // so the two checks together show that the flag makes no difference to the constant field.
  jitfront::Result r = front_test::translate("intrinsics", "Intr.Objects::Zero", with_intrinsics(false));
  EXPECT_EQ(front_test::count(r.dump, "i8const"), 1) << r.dump;
}

// JitHelpers.DisableInline leaves later calls of the method as calls,
// those of callees marked for aggressive inlining too. Called in an inlined
// callee, it holds for the rest of that callee, not for its caller.
TEST(FrontIntrinsics, DisableInlineKeepsTheCallees) {
  // Inlining has to be switched on here. Otherwise every callee would stay a call and the rows
  // expecting 0 could not pass.
  jitfront::Options o = with_intrinsics();
  o.opt |= VEXA_OPT_INLINE;
  // The rows come in twos, a control and its counterpart. The first four show that the same callee
  // disappears without DisableInline and stays with it, aggressive marking or not. The last two
  // fix its reach: 0 means the caller goes on inlining after the callee has returned, 1 means the
  // callee's own later call survived.
  for (auto [method, calls] : {std::pair{"Helpers2::Inline", 0}, std::pair{"Helpers2::NoInline", 1},
                               std::pair{"Helpers2::InlineAggressive", 0},
                               std::pair{"Helpers2::NoInlineAggressive", 1},
                               std::pair{"Helpers2::InlinedCalleeDisables", 0},
                               std::pair{"Helpers2::InlinedCalleeDisablesItsOwnCalls", 1}}) {
    jitfront::Result r = front_test::translate("intrinsics", std::string("Intr.") + method, o);
    ASSERT_GE(r.rc, 0) << r.message;
    EXPECT_EQ(front_test::count(r.dump, "call"), calls) << method << r.dump;
  }
}

// Explicit null checks put a compare before the atomic instruction.
TEST(FrontIntrinsics, ExplicitNullChecksGuardTheAddress) {
  // IncrementInt makes one atomic access through one address, so exactly one conditional exception
  // is expected. A second would mean that the address is checked twice.
  jitfront::Options o = with_intrinsics();
  o.explicit_null_checks = true;
  jitfront::Result r = front_test::translate("intrinsics", "Intr.Threads::IncrementInt", o);
  ASSERT_GE(r.rc, 0) << r.message;
  EXPECT_EQ(front_test::count(r.dump, "cond_exc_eq"), 1) << r.dump;
}

}  // namespace

// A vector's constructor is expanded whether `newobj` builds the value or a
// call runs it on the value's address; without the "simd" optimisation both
// call it.
TEST(FrontIntrinsics, VectorConstructorIsABroadcastWithSimd) {
  // This test stands outside the anonymous namespace but can still use `with_intrinsics`, whose
  // names are visible throughout the file.
  for (const char* method : {"Vectors::NewBroadcast", "Vectors::CallBroadcast"}) {
    for (bool simd : {true, false}) {
      // Intrinsics stay on in both runs and only the simd flag changes, so a difference between
      // the dumps comes from that flag.
      jitfront::Options o = with_intrinsics();
      if (simd)
        o.opt |= VEXA_OPT_SIMD;
      jitfront::Result r = front_test::translate("intrinsics", std::string("Intr.") + method, o);
      ASSERT_GE(r.rc, 0) << r.message;
      // The expectations are opposites: with simd there is no `voidcall` and one `expand_i4`,
      // without it one `voidcall` and no `expand_i4`. Checking both rules out a constructor that
      // is expanded and also called, or dropped altogether.
      EXPECT_EQ(front_test::count(r.dump, "voidcall"), simd ? 0 : 1) << method << simd << r.dump;
      EXPECT_EQ(front_test::count(r.dump, "expand_i4"), simd ? 1 : 0) << method << simd << r.dump;
    }
  }
}
