// The platform code reaches ICU through entries bound at their first call,
// under ICU's version-suffixed names: the string stand-ins give ICU's answers,
// a date formatted through the entries receives its floating-point argument,
// and threads racing through the first calls all get the same answers.
#include <string>

#include <gtest/gtest.h>
#include <unicode/udat.h>
#include <unicode/ustring.h>

#include "platform/foundation-string.h"
#include "tests/platform/first-call-race.h"

namespace {

// The moment `millis` after the epoch in UTC, formatted by ICU: the date
// travels in a vector register through the entry's first call (the first
// date formatted is not zero, so a lost register shows).
std::string utc_date(UDate millis) {
  UErrorCode status = U_ZERO_ERROR;
  UDateFormat* format = udat_open(UDAT_PATTERN, UDAT_PATTERN, "en_US", u"UTC", -1, u"yyyy-MM-dd HH:mm", -1, &status);
  UChar text[64] = {};
  const int32_t length = U_SUCCESS(status) ? udat_format(format, millis, text, 64, nullptr, &status) : 0;
  udat_close(format);
  if (U_FAILURE(status)) return u_errorName(status);
  return ns_to_utf8(std::u16string_view(text, static_cast<size_t>(length)));
}

using platform_test::Answer;

const Answer kAnswers[] = {
    {"upper case, German", [] { return ns_to_utf8(ns_uppercase(u"straße", "de")); },
     "STRASSE"},
    {"lower case, Turkish", [] { return ns_to_utf8(ns_lowercase(u"I", "tr")); },
     "\xc4\xb1"},
    {"precomposed", [] { return ns_to_utf8(ns_precomposed(u"e\u0301")); },
     "\xc3\xa9"},
    {"a date of 2001", [] { return utc_date(978307200000.0 + 90061000.0); }, "2001-01-02 01:01"},
    {"epoch", [] { return utc_date(0.0); }, "1970-01-01 00:00"},
};

TEST(IcuBinding, ThreadsRacingTheFirstCallsGetIcusAnswers) {
  platform_test::expect_racing_threads_get_the_answers(kAnswers);
}

}  // namespace
