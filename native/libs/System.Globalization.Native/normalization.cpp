/*
 * Unicode normalisation and IDNA host-name conversion (UTS #46) over ICU.
 * Forms are the managed side's numbers: 1 NFC, 2 NFD, 5 NFKC, 6 NFKD.
 */
#include <unicode/uidna.h>
#include <unicode/unorm2.h>

#include "native/libs/System.Globalization.Native/globalization-native.h"

namespace {

const UNormalizer2* normalizer_for(int32_t form, UErrorCode* status) {
  switch (form) {
    case 1: return unorm2_getNFCInstance(status);
    case 2: return unorm2_getNFDInstance(status);
    case 5: return unorm2_getNFKCInstance(status);
    case 6: return unorm2_getNFKDInstance(status);
    default: return nullptr;
  }
}

constexpr uint32_t kAllowUnassigned = 0x1, kUseStd3AsciiRules = 0x2;

int32_t convert_host_name(uint32_t flags, const UChar* source, int32_t sourceLength, UChar* destination,
                          int32_t destinationLength, bool toAscii) {
  uint32_t options = (flags & (kAllowUnassigned | kUseStd3AsciiRules)) | UIDNA_CHECK_CONTEXTJ |
                     (toAscii ? UIDNA_NONTRANSITIONAL_TO_ASCII : UIDNA_NONTRANSITIONAL_TO_UNICODE);
  UErrorCode status = U_ZERO_ERROR;
  UIDNA* idna = uidna_openUTS46(options, &status);
  UIDNAInfo info = UIDNA_INFO_INITIALIZER;
  int32_t length = 0;
  if (U_SUCCESS(status)) {
    length = toAscii ? uidna_nameToASCII(idna, source, sourceLength, destination, destinationLength, &info, &status)
                     : uidna_nameToUnicode(idna, source, sourceLength, destination, destinationLength, &info, &status);
  }
  uidna_close(idna);
  uint32_t errors = info.errors;
  if (toAscii) errors &= ~static_cast<uint32_t>(UIDNA_ERROR_HYPHEN_3_4);
  if (U_SUCCESS(status)) return errors == 0 ? length : 0;
  if (status == U_BUFFER_OVERFLOW_ERROR && errors == 0) return length;
  return 0;
}

}  // namespace

PALEXPORT int32_t GlobalizationNative_IsNormalized(int32_t normalizationForm, const UChar* source, int32_t length) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* normalizer = normalizer_for(normalizationForm, &status);
  if (!normalizer || U_FAILURE(status)) return -1;
  UBool normalized = unorm2_isNormalized(normalizer, source, length, &status);
  return U_SUCCESS(status) ? (normalized ? 1 : 0) : -1;
}

PALEXPORT int32_t GlobalizationNative_NormalizeString(int32_t normalizationForm, const UChar* source,
                                                      int32_t sourceLength, UChar* destination,
                                                      int32_t destinationLength) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* normalizer = normalizer_for(normalizationForm, &status);
  if (!normalizer || U_FAILURE(status)) return 0;
  int32_t length = unorm2_normalize(normalizer, source, sourceLength, destination, destinationLength, &status);
  return U_SUCCESS(status) || status == U_BUFFER_OVERFLOW_ERROR ? length : 0;
}

PALEXPORT int32_t GlobalizationNative_ToAscii(uint32_t flags, const UChar* source, int32_t sourceLength,
                                              UChar* destination, int32_t destinationLength) {
  return convert_host_name(flags, source, sourceLength, destination, destinationLength, true);
}

PALEXPORT int32_t GlobalizationNative_ToUnicode(uint32_t flags, const UChar* source, int32_t sourceLength,
                                                UChar* destination, int32_t destinationLength) {
  return convert_host_name(flags, source, sourceLength, destination, destinationLength, false);
}
