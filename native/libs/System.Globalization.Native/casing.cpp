/*
 * Upper- and lower-casing of UTF-16 text one code point at a time (simple
 * case mapping, so a result never changes the number of code points): a
 * surrogate pair is one code point, any other unit stands alone, so an
 * unpaired surrogate passes through unchanged. Each write is bounded by the
 * destination: when a result does not fit, the call stops and reports that
 * the destination is too small.
 *
 * The hybrid forms map each code point with Foundation's casing and keep
 * the code point itself when the mapping would lengthen the text.
 */
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "native/libs/System.Globalization.Native/foundation-helpers.h"
#include "native/libs/System.Globalization.Native/globalization-native.h"
#include "platform/foundation-string.h"

namespace {

constexpr UChar32 kDotlessI = 0x131, kDottedCapitalI = 0x130, kLongS = 0x17F;

UChar32 ascii_case(UChar32 c, bool toUpper) {
  if (toUpper) return c >= u'a' && c <= u'z' ? c - 0x20 : c;
  return c >= u'A' && c <= u'Z' ? c + 0x20 : c;
}

template <typename Map>
ResultCode change_case(const UChar* source, int32_t sourceLength, UChar* destination, int32_t destinationLength,
                       Map map) {
  int32_t read = 0, written = 0;
  while (read < sourceLength) {
    UChar unit = source[read];
    if (!U16_IS_SURROGATE(unit)) {  // the common case: one unit in, one unit out
      UChar32 mapped = map(unit);
      if (mapped <= 0xFFFF) {
        if (written >= destinationLength) return InsufficientBuffer;
        destination[written++] = static_cast<UChar>(mapped);
        read++;
        continue;
      }
    }
    UChar32 code_point;
    U16_NEXT(source, read, sourceLength, code_point);
    UChar32 mapped = map(code_point);
    if (written + U16_LENGTH(mapped) > destinationLength) return InsufficientBuffer;
    U16_APPEND_UNSAFE(destination, written, mapped);
  }
  return Success;
}

ResultCode change_case_native(const std::string& locale, const UChar* source, int32_t sourceLength,
                              UChar* destination, int32_t destinationLength, bool toUpper) {
  int32_t read = 0, written = 0;
  while (read < sourceLength) {
    int32_t start = read;
    UChar32 code_point;
    U16_NEXT(source, read, sourceLength, code_point);
    std::u16string_view own(source + start, static_cast<size_t>(read - start));
    std::u16string mapped = toUpper ? ns_uppercase(own, locale) : ns_lowercase(own, locale);
    std::u16string_view result = mapped.size() > own.size() ? own : std::u16string_view(mapped);
    if (written + static_cast<int32_t>(result.size()) > destinationLength) return InsufficientBuffer;
    for (char16_t unit : result) destination[written++] = unit;
  }
  return Success;
}

}  // namespace

PALEXPORT int32_t GlobalizationNative_ChangeCase(const UChar* source, int32_t sourceLength, UChar* destination,
                                                 int32_t destinationLength, int32_t toUpper) {
  return change_case(source, sourceLength, destination, destinationLength,
                     [toUpper](UChar32 c) {
                       if (c < 0x80) return ascii_case(c, toUpper);
                       return toUpper ? u_toupper(c) : u_tolower(c);
                     });
}

PALEXPORT int32_t GlobalizationNative_ChangeCaseInvariant(const UChar* source, int32_t sourceLength,
                                                          UChar* destination, int32_t destinationLength,
                                                          int32_t toUpper) {
  return change_case(source, sourceLength, destination, destinationLength, [toUpper](UChar32 c) {
    if (c < 0x80) return ascii_case(c, toUpper);
    if (toUpper) return c == kDotlessI ? c : u_toupper(c);
    return c == kDottedCapitalI ? c : u_tolower(c);
  });
}

PALEXPORT int32_t GlobalizationNative_ChangeCaseTurkish(const UChar* source, int32_t sourceLength, UChar* destination,
                                                        int32_t destinationLength, int32_t toUpper) {
  return change_case(source, sourceLength, destination, destinationLength, [toUpper](UChar32 c) {
    if (toUpper) return c == u'i' ? kDottedCapitalI : c < 0x80 ? ascii_case(c, true) : u_toupper(c);
    return c == u'I' ? kDotlessI : c < 0x80 ? ascii_case(c, false) : u_tolower(c);
  });
}

PALEXPORT void GlobalizationNative_InitOrdinalCasingPage(int32_t pageNumber, UChar* target) {
  uint32_t first = static_cast<uint32_t>(pageNumber) * 256u;
  for (uint32_t i = 0; i < 256; i++) target[i] = static_cast<UChar>(u_toupper(static_cast<UChar32>(first + i)));
  if (pageNumber == 1) {
    target[kDotlessI - 0x100] = static_cast<UChar>(kDotlessI);
    target[kLongS - 0x100] = static_cast<UChar>(kLongS);
  }
}

PALEXPORT int32_t GlobalizationNative_ChangeCaseNative(const UChar* localeName, int32_t localeLength,
                                                       const UChar* source, int32_t sourceLength, UChar* destination,
                                                       int32_t destinationLength, int32_t toUpper) {
  return change_case_native(GetCurrentLocale(localeName, localeLength), source, sourceLength, destination,
                            destinationLength, toUpper != 0);
}

PALEXPORT int32_t GlobalizationNative_ChangeCaseInvariantNative(const UChar* source, int32_t sourceLength,
                                                                UChar* destination, int32_t destinationLength,
                                                                int32_t toUpper) {
  return change_case_native("", source, sourceLength, destination, destinationLength, toUpper != 0);
}
