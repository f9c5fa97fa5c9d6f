// Checks of a class walk over a hostile fixture: the classes a test expects
// to fail did, each with a message containing the part the test names.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/class-walk.h"

struct ExpectedFailure {
  const char* klass;    // "Namespace.Name"
  const char* message;  // a part of the failure message
};

template <size_t N>
void expect_failures(const class_walk::Outcome& outcome, const ExpectedFailure (&expected)[N]) {
  for (const ExpectedFailure& c : expected) {
    SCOPED_TRACE(c.klass);
    auto it = outcome.failed.find(c.klass);
    ASSERT_NE(it, outcome.failed.end());
    EXPECT_NE(it->second.find(c.message), std::string::npos) << it->second;
  }
}
