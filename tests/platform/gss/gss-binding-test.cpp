// The security shims reach the GSS library through entries bound at their
// first call: status texts and a name's import and release give the library's
// answers, and threads racing through the first calls all get them.
#include <gssapi/gssapi.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "tests/platform/first-call-race.h"

namespace {

// The first text of a GSS status: six arguments through the entry.
std::string major_status_text(OM_uint32 status) {
  OM_uint32 minor = 0, context = 0;
  gss_buffer_desc text = GSS_C_EMPTY_BUFFER;
  if (gss_display_status(&minor, status, GSS_C_GSS_CODE, GSS_C_NO_OID, &context, &text) != GSS_S_COMPLETE)
    return "failed";
  std::string result(static_cast<const char*>(text.value), text.length);
  gss_release_buffer(&minor, &text);
  return result;
}

std::string import_and_release(const char* name) {
  OM_uint32 minor = 0;
  gss_buffer_desc buffer = {std::strlen(name), const_cast<char*>(name)};
  gss_name_t handle = GSS_C_NO_NAME;
  OM_uint32 imported = gss_import_name(&minor, &buffer, GSS_C_NO_OID, &handle);
  OM_uint32 released = gss_release_name(&minor, &handle);
  return std::to_string(imported) + " " + std::to_string(released) + (handle == GSS_C_NO_NAME ? " cleared" : " kept");
}

using platform_test::Answer;

const Answer kAnswers[] = {
    {"bad mechanism", [] { return major_status_text(GSS_S_BAD_MECH); }, "An unsupported mechanism was requested"},
    {"bad name", [] { return major_status_text(GSS_S_BAD_NAME); }, "An invalid name was supplied"},
    {"name", [] { return import_and_release("someone"); }, "0 0 cleared"},
};

TEST(GssBinding, ThreadsRacingTheFirstCallsGetTheLibrarysAnswers) {
  platform_test::expect_racing_threads_get_the_answers(kAnswers);
}

}  // namespace
