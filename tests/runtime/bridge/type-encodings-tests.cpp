// Objective-C type encodings: sizes, stepping, description lengths, frame
// lengths and natural layouts, as tables of encodings; unsupported encodings
// stop the process with the bridge's assertion message.
#include "runtime/bridge/type-encodings.h"

#include <gtest/gtest.h>

#include "tests/support/threadsafe-death-test.h"

namespace {

struct SizeCase {
  const char* type;
  size_t size;
};

// Only members and array elements are widened to eight bytes; a lone scalar keeps its own size. So
// `{Pair=ii}` is 8 + 8 = 16, `[4i]` is 4 * 8 = 32 and the `[3c]` inside Outer adds 24. A union
// takes its largest member, and a bit-field rounds its bits up to bytes, so `b9` is 2.
TEST(TypeEncodings, ConservativeSizeCountsEveryMemberAsWholeEightbytes) {
  const SizeCase cases[] = {
      {"c", 1},  {"C", 1},  {"B", 1},  {"s", 2},  {"S", 2},  {"i", 4},  {"I", 4},  {"f", 4},
      {"l", 8},  {"L", 8},  {"q", 8},  {"Q", 8},  {"d", 8},  {"@", 8},  {"#", 8},  {":", 8},
      {"*", 8},  {"v", 0},  {"rr^v", 8}, {"^{Opaque}", 8},
      {"{CGPoint=dd}", 16},
      {"{Pair=ii}", 16},
      {"{Mixed=qiIq}", 32},
      {"[4i]", 32},
      {"[0q]", 0},
      {"b5", 1},
      {"b9", 2},
      {"b16", 2},
      {"b", 0},
      {"(Both=iq)", 8},
      {"(Wide={P=dd}c)", 16},
      {"{Outer={Inner=ff}[3c]}", 16 + 24},
      {"{WithObjects=@\"NSString\"@?^{P=ii}}", 24},
      {"{Empty=}", 0},
      {"nNoORV{P=dd}", 16},
  };
  for (const SizeCase& c : cases)
    EXPECT_EQ(tavrine_objc_type_size(c.type), c.size) << c.type;
}

// This function looks at a single character, so brackets, qualifiers and the bit-field mark answer
// 0 here instead of stopping the process.
TEST(TypeEncodings, PrimitiveSizesAreThoseOfScalarsAndPointers) {
  const std::pair<char, int> cases[] = {{'c', 1}, {'B', 1}, {'s', 2}, {'I', 4}, {'f', 4}, {'q', 8}, {'d', 8},
                                        {'@', 8}, {'^', 8}, {'v', 0}, {'{', 0}, {'}', 0}, {'r', 0}, {'b', 0}};
  for (auto [type, size] : cases)
    EXPECT_EQ(tavrine_get_primitive_size(type), size) << type;
}

// The step ends before any frame offset: `i16` advances by 1, leaving the digits to the caller.
// Pointer marks, quoted class names and block signatures in angle brackets belong to the type, so
// `^^{P=ii}q` advances 2 + 6 = 8.
TEST(TypeEncodings, SkipTypeStepsOverOneWholeType) {
  const std::pair<const char*, size_t> cases[] = {
      {"i16", 1},
      {"^^{P=ii}q", 8},
      {"{CGRect={CGPoint=dd}{CGSize=dd}}@", 32},
      {"(U=if)i", 6},
      {"[4{P=ff}]i", 9},
      {"b12i", 3},
      {"@\"NSString\"i", 11},
      {"@?<v@?i>i", 8},
      {"@?i", 2},
      {"@i", 1},
      {"^{Opaque}i", 9},
  };
  for (auto [type, length] : cases)
    EXPECT_EQ(objc_skip_type(type) - type, static_cast<ptrdiff_t>(length)) << type;
}

// Both helpers return the pointer they were given when there is nothing to skip, so a caller can
// apply them without testing first.
TEST(TypeEncodings, QualifiersAndStructureNamesAreSkipped) {
  const char* qualified = "rnNoORVq";
  EXPECT_EQ(tavrine_skip_encoding_flags(qualified), qualified + 7);
  const char* plain = "q";
  EXPECT_EQ(tavrine_skip_encoding_flags(plain), plain);
  const char* point = "{CGPoint=dd}";
  EXPECT_STREQ(tavrine_skip_type_name(point), "dd}");
  const char* nameless = "dd";
  EXPECT_EQ(tavrine_skip_type_name(nameless), nameless);
}

// Digits inside the type are part of it, and only those after its end are the offset: `[4[2i]]0`
// is 7 characters of array plus one digit, 8. The count stops before the next type, so `q24@0:8`
// gives 3.
TEST(TypeEncodings, DescriptionLengthCountsTheFrameOffsetDigits) {
  const std::pair<const char*, int32_t> cases[] = {
      {"@\"NSObject\"16", 13},
      {"^{CGPoint=dd}24", 15},
      {"@?", 2},
      {"@?<v@?>8:16", 8},
      {"r*8", 3},
      {"q24@0:8", 3},
      {"^8", 2},
      {"{Outer={Inner=ii}d}32i", 21},
      {"[4[2i]]0", 8},
      {"b5", 2},
      {"v", 1},
  };
  for (auto [type, length] : cases)
    EXPECT_EQ(get_type_description_length(type), length) << type;
}

// A missing end character is not fatal here, although the size function stops on the same `{P=ii`.
// The length returned is the whole string, 5, and the exact comparison also holds the message to
// having no trailing newline.
TEST(TypeEncodings, AnUnbalancedDescriptionRunsToTheEndWithAMessage) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(get_type_description_length("{P=ii"), 5);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Brellicor.MacCatalyst: Unexpected type encoding, did not find end character '}' in '{P=ii'.");
}

// The return type does not enter the sum: the 32-byte CGRect leaves 16 for the receiver and
// selector, which equals the declared 16 and gives 144. For the Pair case the sum is 8 + 8 + 16 =
// 32, more than the declared 24, so the result is 160.
TEST(TypeEncodings, FrameLengthIsTheLargerOfDeclaredAndSummedSizesPlus128) {
  const std::pair<const char*, uint32_t> cases[] = {
      {"v32@0:8@16@24", 160},
      {"v24@0:8q16", 152},
      // The arguments' conservative sizes (16 for the pair) outgrow the
      // declared 24.
      {"v24@0:8{Pair=ii}16", 32 + 128},
      {"{CGRect={CGPoint=dd}{CGSize=dd}}16@0:8", 16 + 128},
      {"v", 128},
  };
  for (auto [types, expected] : cases) {
    uint32_t length = 0;
    ASSERT_TRUE(tavrine_frame_length_from_encoding(types, &length)) << types;
    EXPECT_EQ(length, expected) << types;
  }
}

TEST(TypeEncodings, FrameLengthOfAnUnsupportedEncodingFailsWithoutStopping) {
  for (const char* types : {"v24@0:8D16", "v24@0:8?16", "v24@0:8{P}16", "Dv"}) {
    // A starting value other than zero shows that the output is written only on success. The `Dv`
    // case shows that an unsupported return type fails too, though its size is not counted.
    uint32_t length = 7;
    EXPECT_FALSE(tavrine_frame_length_from_encoding(types, &length)) << types;
    EXPECT_EQ(length, 7u);
  }
}

struct LayoutCase {
  const char* type;
  size_t size;
  size_t align;
  // Bit n stands for the n-th eight bytes of the value: `{CharDouble=cd}` has its char in the
  // first and its double in the second, giving integer 1 and float 2. A union can set the same bit
  // in both masks. The 24-byte `{Triple=qqq}` still gives 3, so the third eightbyte has no bit.
  uint8_t integer_eightbytes;
  uint8_t float_eightbytes;
};

// Unlike the conservative size, members here share eightbytes when their alignment allows it:
// `{Mixed=qiIq}` is 8 + 4 + 4 + 8 = 24, not 32.
TEST(TypeEncodings, NaturalLayoutPlacesMembersAtTheirAlignment) {
  const LayoutCase cases[] = {
      {"i", 4, 4, 1, 0},
      {"d", 8, 8, 0, 1},
      {"{Pair=ii}", 8, 4, 1, 0},
      {"{CharInt=ci}", 8, 4, 1, 0},
      {"{CGPoint=dd}", 16, 8, 0, 3},
      {"{Floats=ff}", 8, 4, 0, 1},
      {"{Three=fff}", 12, 4, 0, 3},
      {"{DoubleLong=dq}", 16, 8, 2, 1},
      {"{Outer={Inner=ff}f}", 12, 4, 0, 3},
      {"{Triple=qqq}", 24, 8, 3, 0},
      {"{Mixed=qiIq}", 24, 8, 3, 0},
      {"{CharDouble=cd}", 16, 8, 1, 2},
      {"{Pointer=^{P=ii}i}", 16, 8, 3, 0},
      {"{PointerToPointer=^^ii}", 16, 8, 3, 0},
      {"{Object=@\"NSString\"f}", 16, 8, 1, 2},
      {"[3s]", 6, 2, 1, 0},
      {"{Chars=[12c]}", 12, 1, 3, 0},
      {"(Union=fi)", 4, 4, 1, 1},
      {"{Empty=}", 0, 1, 0, 0},
      {"r^v", 8, 8, 1, 0},
  };
  for (const LayoutCase& c : cases) {
    TavrineNaturalLayout layout = tavrine_natural_layout(c.type);
    EXPECT_EQ(layout.size, c.size) << c.type;
    EXPECT_EQ(layout.align, c.align) << c.type;
    EXPECT_EQ(layout.integer_eightbytes, c.integer_eightbytes) << c.type;
    EXPECT_EQ(layout.float_eightbytes, c.float_eightbytes) << c.type;
  }
}

struct StopCase {
  const char* type;
  // This text becomes part of a regular expression, so brackets and question marks are escaped. It
  // begins at the type that could not be handled: `{P=iD}` reports `D\}`, not the whole structure.
  const char* message;
};

class TypeEncodingsDeathTest : public ThreadsafeDeathTest {};

TEST_F(TypeEncodingsDeathTest, UnsupportedEncodingsStopWithTheirMessage) {
  const StopCase size_cases[] = {
      {"?", "Unhandled type encoding: \\?"},
      {"!", "Unhandled type encoding: !"},
      {"D", "Unsupported type encoding: D"},
      {"{P}", "Unsupported struct type: \\{P\\}"},
      {"{P=ii", "Unsupported struct type: \\{P=ii"},
      {"(U)", "Unsupported union type: \\(U\\)"},
      {"{P=iD}", "Unsupported type encoding: D\\}"},
      {"[18446744073709551615q]", "Unsupported type encoding: \\[18446744073709551615q\\]"},
  };
  for (const StopCase& c : size_cases)
    EXPECT_DEATH(tavrine_objc_type_size(c.type), std::string("Brellicor.MacCatalyst: ") + c.message) << c.type;
  EXPECT_DEATH(objc_skip_type("}"), "Unhandled type encoding: \\}");
  // Stepping does not skip qualifiers itself, so they have to be removed with
  // tavrine_skip_encoding_flags before a qualified type gets here.
  EXPECT_DEATH(objc_skip_type("rq"), "Unhandled type encoding: rq");
  EXPECT_DEATH(objc_skip_type("nq"), "Unsupported type encoding: nq");
  EXPECT_DEATH(get_type_description_length("%"), "Unhandled type encoding: %");
  EXPECT_DEATH(get_type_description_length("D8"), "Unsupported type encoding: D8");
}

}  // namespace
