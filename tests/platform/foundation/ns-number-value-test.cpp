// NSNumber (each numberWith… / …Value pair, conversions between them as C
// casts with floating values saturating) and NSValue (every structure
// wrapped and unwrapped by its own methods, with the stret form for the
// large ones; a value of another type refused).
#include "foundation-test-support.h"
#include "platform/foundation/foundation-structs.h"

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <limits>
#include <string>

using namespace foundation_test;

namespace {

using NSNumberTest = FoundationTest;

// Boxes C values and reads them back through getters of other types. Numbers are checked by a
// table of one stored value per row against several getters, then by the narrow getters and
// equality. Structures go through round_trip, which is expanded once per entry of
// VEXA_NSVALUE_STRUCTS, and the last test covers what must be refused. The argument's static type
// shapes the call, because send casts objc_msgSend to a function of exactly those types; a value
// must therefore have the type its maker takes, as the casts in the table ensure.
template <class T>
id number(const char* maker, T value) {
  return send(cls("NSNumber"), maker, value);
}

TEST_F(NSNumberTest, EachGetterConvertsLikeACast) {
  struct Case {
    const char* name;
    id number;
    // Floating values are cut toward zero, so -3.9 gives -3. Those out of range stop at the limit,
    // 1e300 giving INT64_MAX, and NaN gives 0.
    long long long_long;
    // Negative values wrap as in a C cast, so -5 becomes 0xFFFFFFFFFFFFFFFB. A double takes the
    // same way after truncation: -3.9 becomes -3 and then 0xFFFFFFFFFFFFFFFD.
    unsigned long long unsigned_long_long;
    // Holds the low 32 bits of the 64-bit result, so a huge double does not stop at INT_MAX: 1e300
    // becomes INT64_MAX first, whose low half is all ones, giving -1. INT64_MIN has a low half of
    // zeros and gives 0.
    int int_value;
    // The low byte read as signed: 200 gives 200 - 256 = -56, and -300 ends in the byte 0xD4,
    // which is -44.
    signed char char_value;
    double double_value;
    // True for whatever is not equal to zero, and that includes NaN although its integer getters
    // answer 0.
    bool bool_value;
    // The encoding follows the maker, not the size of the value: 7 made as an unsigned integer is
    // "Q". The Integer makers share "q" and "Q" with the long long ones.
    const char* type;
  } cases[] = {
      {"int -5", number("numberWithInt:", -5), -5, 0xFFFFFFFFFFFFFFFBull, -5, -5, -5.0, true, "i"},
      {"uchar 200", number("numberWithUnsignedChar:", static_cast<unsigned char>(200)), 200, 200, 200, -56, 200.0,
       true, "C"},
      {"short", number("numberWithShort:", static_cast<short>(-300)), -300, 0xFFFFFFFFFFFFFED4ull, -300, -44, -300.0,
       true, "s"},
      {"ushort", number("numberWithUnsignedShort:", static_cast<unsigned short>(65535)), 65535, 65535, 65535, -1,
       65535.0, true, "S"},
      {"uint max", number("numberWithUnsignedInt:", 4294967295u), 4294967295LL, 4294967295ull, -1, -1, 4294967295.0,
       true, "I"},
      {"ulonglong max", number("numberWithUnsignedLongLong:", UINT64_MAX), -1, UINT64_MAX, -1, -1, 18446744073709551615.0,
       true, "Q"},
      {"longlong min", number("numberWithLongLong:", INT64_MIN), INT64_MIN, 0x8000000000000000ull, 0, 0,
       -9223372036854775808.0, true, "q"},
      {"integer", number("numberWithInteger:", -2L), -2, 0xFFFFFFFFFFFFFFFEull, -2, -2, -2.0, true, "q"},
      {"uinteger", number("numberWithUnsignedInteger:", 7UL), 7, 7, 7, 7, 7.0, true, "Q"},
      {"char", number("numberWithChar:", static_cast<signed char>(-1)), -1, UINT64_MAX, -1, -1, -1.0, true, "c"},
      {"double 3.9", number("numberWithDouble:", 3.9), 3, 3, 3, 3, 3.9, true, "d"},
      {"double -3.9", number("numberWithDouble:", -3.9), -3, 0xFFFFFFFFFFFFFFFDull, -3, -3, -3.9, true, "d"},
      {"double huge", number("numberWithDouble:", 1e300), INT64_MAX, UINT64_MAX, -1, -1, 1e300, true, "d"},
      {"double nan", number("numberWithDouble:", static_cast<double>(NAN)), 0, 0, 0, 0, NAN, true, "d"},
      {"float", number("numberWithFloat:", 1.5f), 1, 1, 1, 1, 1.5, true, "f"},
      {"bool yes", number("numberWithBool:", YES), 1, 1, 1, 1, 1.0, true, "B"},
      {"zero", number("numberWithInt:", 0), 0, 0, 0, 0, 0.0, false, "i"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.long_long, send<long long>(c.number, "longLongValue"));
    EXPECT_EQ(c.unsigned_long_long, send<unsigned long long>(c.number, "unsignedLongLongValue"));
    EXPECT_EQ(c.int_value, send<int>(c.number, "intValue"));
    EXPECT_EQ(c.char_value, send<signed char>(c.number, "charValue"));
    double d = send<double>(c.number, "doubleValue");
    // NaN is unequal to itself, so the ordinary comparison would fail on a correct answer.
    if (isnan(c.double_value))
      EXPECT_TRUE(isnan(d));
    else
      EXPECT_DOUBLE_EQ(c.double_value, d);
    EXPECT_EQ(c.bool_value, send<bool>(c.number, "boolValue"));
    EXPECT_STREQ(c.type, send<const char*>(c.number, "objCType"));
  }
}

TEST_F(NSNumberTest, NarrowGettersAndEquality) {
  // The value needs 37 bits, so the getters up to 32 bits must cut it, to 0x90, 0x7890 and
  // 0x34567890, while the 64-bit ones return it whole.
  id n = number("numberWithLongLong:", 0x1234567890LL);
  EXPECT_EQ(0x7890, send<unsigned short>(n, "unsignedShortValue"));
  EXPECT_EQ(static_cast<short>(0x7890), send<short>(n, "shortValue"));
  EXPECT_EQ(0x90u, send<unsigned char>(n, "unsignedCharValue"));
  EXPECT_EQ(0x34567890u, send<unsigned int>(n, "unsignedIntValue"));
  EXPECT_EQ(0x1234567890L, send<long>(n, "integerValue"));
  EXPECT_EQ(0x1234567890UL, send<unsigned long>(n, "unsignedIntegerValue"));
  EXPECT_FLOAT_EQ(static_cast<float>(0x1234567890LL), send<float>(n, "floatValue"));

  EXPECT_TRUE(send<BOOL>(number("numberWithInt:", 1), "isEqual:", number("numberWithDouble:", 1.0)));
  EXPECT_TRUE(send<BOOL>(number("numberWithUnsignedInt:", 5u), "isEqual:", number("numberWithLongLong:", 5LL)));
  // Both hold the same 64 bits, so equality has to take the sign into account and cannot compare
  // the raw bits.
  EXPECT_FALSE(send<BOOL>(number("numberWithInt:", -1), "isEqual:", number("numberWithUnsignedLongLong:", UINT64_MAX)));
  EXPECT_FALSE(send<BOOL>(number("numberWithInt:", 1), "isEqual:", str("1")));
  EXPECT_EQ("2.5", text(send(number("numberWithDouble:", 2.5), "description")));
  EXPECT_TRUE(vexa_objc_is_kind_of_class(n, objc_getClass("NSValue")));
}

using NSValueTest = FoundationTest;

// Wraps a structure filled with a byte pattern and unwraps it again; the
// getter of a structure over 16 bytes is sent through the stret form.
template <class T>
void round_trip(const char* encoding, const char* maker, const char* getter) {
  SCOPED_TRACE(getter);
  T in;
  unsigned char* bytes = reinterpret_cast<unsigned char*>(&in);
  // The bytes run 1, 8, 15 and so on, and repeat only after 256 of them, so a field that is
  // swapped, shifted or dropped shows up in the byte comparison.
  for (size_t i = 0; i < sizeof in; ++i)
    bytes[i] = static_cast<unsigned char>(i * 7 + 1);
  id value = send(cls("NSValue"), maker, in);
  EXPECT_STREQ(encoding, send<const char*>(value, "objCType"));
  T out;
  memset(&out, 0, sizeof out);
  // A result this large is returned through a hidden address passed as the first argument, which
  // moves the receiver to the second; plain objc_msgSend would take that address for the receiver.
  if constexpr (sizeof(T) > 16)
    out = reinterpret_cast<T (*)(id, SEL)>(objc_msgSend_stret)(value, sel_registerName(getter));
  else
    out = send<T>(value, getter);
  EXPECT_EQ(0, memcmp(&in, &out, sizeof in));
  // getValue: is told no size and writes as many bytes as the value holds, so the destination must
  // be of the wrapped type.
  T copied;
  send<void>(value, "getValue:", static_cast<void*>(&copied));
  EXPECT_EQ(0, memcmp(&in, &copied, sizeof in));
}

TEST_F(NSValueTest, EveryStructureRoundTripsThroughItsOwnMethods) {
// The list macro hands over a type, its encoding, its maker and its getter per entry, so a
// structure added to the list is tested without a change here.
#define ROUND_TRIP(type, encoding, maker, getter) round_trip<type>(encoding, maker, getter);
  VEXA_NSVALUE_STRUCTS(ROUND_TRIP)
#undef ROUND_TRIP
}

TEST_F(NSValueTest, ValuesOfAnotherTypeAndMalformedEncodingsRaise) {
  // CGPoint and CGSize are both two doubles, so size cannot tell them apart; the refusal has to
  // come from the encoding, and its reason names the stored one.
  id point = send(cls("NSValue"), "valueWithCGPoint:", CGPoint{1, 2});
  Raised wrong = raised([&] { send<CGSize>(point, "CGSizeValue"); });
  EXPECT_EQ("NSInvalidArgumentException", wrong.name);
  EXPECT_NE(std::string::npos, wrong.reason.find("{CGPoint=dd}")) << wrong.reason;

  int number = 41;
  id raw = send(cls("NSValue"), "valueWithBytes:objCType:", static_cast<const void*>(&number), "i");
  int back = 0;
  // The size must equal that of the stored type: 4 fits the int, and the 8 tried below raises.
  send<void>(raw, "getValue:size:", static_cast<void*>(&back), NSUInteger{4});
  EXPECT_EQ(41, back);
  EXPECT_EQ("NSInvalidArgumentException",
            raised([&] { send<void>(raw, "getValue:size:", static_cast<void*>(&back), NSUInteger{8}); }).name);

  CGPoint p{3, 4};
  // A value made from raw bytes counts as a CGPoint when its encoding says so, and the typed
  // getter then accepts it.
  id same = send(cls("NSValue"), "valueWithBytes:objCType:", static_cast<const void*>(&p), "{CGPoint=dd}");
  CGPoint q = send<CGPoint>(same, "CGPointValue");
  EXPECT_EQ(3.0, q.x);
  EXPECT_EQ(4.0, q.y);

  // Among these are brackets left open, a character that is no type, text following a complete
  // type as in "i4", and a structure without a member list.
  for (const char* bad : {"{Broken", "{CGPoint=dd", "[4i", "!", "", "i4", "{NoMembers}"})
    EXPECT_EQ("NSInvalidArgumentException",
              raised([&] { send(cls("NSValue"), "valueWithBytes:objCType:", static_cast<const void*>(&p), bad); }).name)
        << bad;
}

}  // namespace
