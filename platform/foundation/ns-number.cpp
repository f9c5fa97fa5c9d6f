// NSNumber: a scalar with its Objective-C type. Each numberWith… class method
// keeps the value in the widest type of its kind (signed, unsigned or
// floating) with the encoding of the type it was given; each …Value method
// converts as a C cast would, with a floating value out of the target's
// range saturating instead of being undefined.
#include "platform/foundation/foundation-internal.h"

#include <math.h>
#include <stdio.h>

#include <limits>
#include <type_traits>

namespace foundation {
namespace {

// Builds a class at run time whose instances hold one tagged 64-bit value. The tag set when a
// number is made says which union member is live, and the getters, the description and the
// comparison branch on it before reading. Makers and getters are templates instantiated for a C
// type and installed side by side, so a type added to the table also needs an encoding of its own.
// Instances are reached through an offset that the setup function records as its last step, so
// setup has to finish before a number is made or read, and the superclass must be registered
// before setup runs.
enum class Kind : int64_t { kSigned, kUnsigned, kFloating };

struct NumberFields {
  Kind kind;
  char type[8];  // the encoding objCType answers
  union {
    int64_t s;
    uint64_t u;
    double d;
  } value;
};

Class number_class = nullptr;
ptrdiff_t fields_offset = 0;

NumberFields& fields(id self) { return *ivar<NumberFields>(self, fields_offset); }

// Types are matched exactly, not by size, and one without a branch ends up as 'd'. signed char has
// no branch of its own: it gets 'c' only because BOOL is that type.
template <class T>
constexpr char encoding_of() {
  if constexpr (std::is_same_v<T, BOOL>) return 'c';
  else if constexpr (std::is_same_v<T, bool>) return 'B';
  else if constexpr (std::is_same_v<T, unsigned char>) return 'C';
  else if constexpr (std::is_same_v<T, short>) return 's';
  else if constexpr (std::is_same_v<T, unsigned short>) return 'S';
  else if constexpr (std::is_same_v<T, int>) return 'i';
  else if constexpr (std::is_same_v<T, unsigned int>) return 'I';
  else if constexpr (std::is_same_v<T, long> || std::is_same_v<T, long long>) return 'q';
  else if constexpr (std::is_same_v<T, unsigned long> || std::is_same_v<T, unsigned long long>) return 'Q';
  else if constexpr (std::is_same_v<T, float>) return 'f';
  else return 'd';
}

template <class T>
id number_with(id cls, SEL, T value) {
  id number = send(cls, "alloc");
  NumberFields& f = fields(number);
  // Only the first byte is written. The terminator that objCType's callers need comes from the
  // zeroed memory alloc gives an instance.
  f.type[0] = encoding_of<T>();
  if constexpr (std::is_floating_point_v<T>) {
    f.kind = Kind::kFloating;
    f.value.d = value;
  } else if constexpr (std::is_signed_v<T>) {
    f.kind = Kind::kSigned;
    f.value.s = value;
  } else {
    // bool counts as unsigned here, so a true value is stored as unsigned 1.
    f.kind = Kind::kUnsigned;
    f.value.u = value;
  }
  return objc_autorelease(number);
}

// Goes through bool rather than BOOL so that objCType answers 'B' and not 'c'. The comparison with
// NO turns a BOOL such as 2 into 1.
id number_with_bool(id cls, SEL sel, BOOL value) { return number_with<bool>(cls, sel, value != NO); }

// A double converted to an integer type: truncated toward zero, saturating
// at the type's bounds, NaN as 0.
template <class T>
T from_double(double d) {
  if (isnan(d))
    return 0;
  if (d <= static_cast<double>(std::numeric_limits<T>::min()))
    return std::numeric_limits<T>::min();
  // The largest 64-bit integers have no exact double: 2^63 - 1 rounds up to 2^63. Testing with >=
  // catches that value too, and the next double below it, 2^63 - 1024, fits the cast.
  if (d >= static_cast<double>(std::numeric_limits<T>::max()))
    return std::numeric_limits<T>::max();
  return static_cast<T>(d);
}

template <class T>
T value_as(id self, SEL) {
  const NumberFields& f = fields(self);
  if constexpr (std::is_same_v<T, bool>) {
    switch (f.kind) {
      // Testing the raw bits would misjudge -0.0, whose sign bit makes the word nonzero. Compared
      // as a double it equals 0 and answers false, while NaN answers true.
      case Kind::kFloating: return f.value.d != 0;
      default: return f.value.u != 0;
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    switch (f.kind) {
      case Kind::kSigned: return static_cast<T>(f.value.s);
      case Kind::kUnsigned: return static_cast<T>(f.value.u);
      default: return static_cast<T>(f.value.d);
    }
  } else {
    switch (f.kind) {
      // Saturation happens at 64 bits only, and a narrower type then keeps the low bits: 300.7
      // becomes 300 and charValue answers 44. A negative value takes the signed path even for an
      // unsigned target, so -1.0 gives an unsignedIntValue of 4294967295 where the unsigned path
      // would give 0.
      case Kind::kFloating:
        // Through the 64-bit type of the same signedness, then the C conversion.
        if constexpr (std::is_signed_v<T>)
          return static_cast<T>(from_double<int64_t>(f.value.d));
        else
          return f.value.d < 0 ? static_cast<T>(from_double<int64_t>(f.value.d))
                               : static_cast<T>(from_double<uint64_t>(f.value.d));
      default:
        // A signed value has the same bits when read through u, and narrowing keeps the low ones,
        // so a stored -1 answers -1 from intValue and 255 from unsignedCharValue.
        return static_cast<T>(f.value.u);
    }
  }
}

const char* obj_c_type(id self, SEL) { return fields(self).type; }

id description_imp(id self, SEL) {
  const NumberFields& f = fields(self);
  char text[64];
  switch (f.kind) {
    case Kind::kSigned: snprintf(text, sizeof text, "%lld", static_cast<long long>(f.value.s)); break;
    case Kind::kUnsigned: snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(f.value.u)); break;
    // Seventeen significant digits identify a double exactly, at the price of longer text: 0.1
    // prints as 0.10000000000000001.
    default: snprintf(text, sizeof text, "%.17g", f.value.d); break;
  }
  return vexa_ns_string(text);
}

BOOL is_equal(id self, SEL, id other) {
  if (self == other)
    return YES;
  if (!other || !vexa_objc_is_kind_of_class(other, number_class))
    return NO;
  const NumberFields& a = fields(self);
  const NumberFields& b = fields(other);
  // The encodings play no part in equality, so an int 1 equals a double 1.0. A NaN number equals
  // itself through the pointer test above, but no other number.
  if (a.kind == Kind::kFloating || b.kind == Kind::kFloating)
    return value_as<double>(self, nullptr) == value_as<double>(other, nullptr) ? YES : NO;
  // The signed -1 and the unsigned 18446744073709551615 share their bits, so comparing u alone
  // would call them equal. An unsigned value above 2^63 - 1 also reads as negative here, and no
  // signed value can match it.
  if (a.kind != b.kind && (a.value.s < 0 || b.value.s < 0))
    return NO;  // a negative signed value never equals an unsigned one
  return a.value.u == b.value.u ? YES : NO;
}

NSUInteger hash_imp(id self, SEL) { return static_cast<NSUInteger>(value_as<int64_t>(self, nullptr)); }

// One row: the class method that makes a number of the type and the method that reads it back.
template <class T>
void row(Class cls, Class meta, const char* maker, const char* getter) {
  char maker_types[32], getter_types[32];
  // For int the two strings become "@24@0:8i16" and "i16@0:8". The argument takes one 8-byte slot
  // whatever its type, so only the letter varies.
  snprintf(maker_types, sizeof maker_types, "@24@0:8%c16", encoding_of<T>());
  snprintf(getter_types, sizeof getter_types, "%c16@0:8", encoding_of<T>());
  method(meta, maker, number_with<T>, maker_types);
  method(cls, getter, value_as<T>, getter_types);
}

}  // namespace

void define_number_class() {
  Class value_class = objc_getClass("NSValue");
  number_class = objc_allocateClassPair(value_class, "NSNumber", 0);
  // The 3 is the base-2 logarithm of the alignment, which is 8 bytes.
  class_addIvar(number_class, "fields", sizeof(NumberFields), 3, "{NumberFields=q[8c]q}");
  // Class methods are looked up on the metaclass, so the makers are added there and the getters on
  // the class.
  Class meta = object_getClass(as_id(number_class));
  row<signed char>(number_class, meta, "numberWithChar:", "charValue");
  row<unsigned char>(number_class, meta, "numberWithUnsignedChar:", "unsignedCharValue");
  row<short>(number_class, meta, "numberWithShort:", "shortValue");
  row<unsigned short>(number_class, meta, "numberWithUnsignedShort:", "unsignedShortValue");
  row<int>(number_class, meta, "numberWithInt:", "intValue");
  row<unsigned int>(number_class, meta, "numberWithUnsignedInt:", "unsignedIntValue");
  row<long long>(number_class, meta, "numberWithLongLong:", "longLongValue");
  row<unsigned long long>(number_class, meta, "numberWithUnsignedLongLong:", "unsignedLongLongValue");
  row<long>(number_class, meta, "numberWithInteger:", "integerValue");
  row<unsigned long>(number_class, meta, "numberWithUnsignedInteger:", "unsignedIntegerValue");
  row<float>(number_class, meta, "numberWithFloat:", "floatValue");
  row<double>(number_class, meta, "numberWithDouble:", "doubleValue");
  method(meta, "numberWithBool:", number_with_bool, "@24@0:8c16");
  method(number_class, "boolValue", value_as<bool>, "B16@0:8");
  method(number_class, "objCType", obj_c_type, "r*16@0:8");
  method(number_class, "description", description_imp, "@16@0:8");
  method(number_class, "isEqual:", is_equal, "B24@0:8@16");
  method(number_class, "hash", hash_imp, "Q16@0:8");
  objc_registerClassPair(number_class);
  fields_offset = ivar_offset(number_class, "fields");
}

}  // namespace foundation
