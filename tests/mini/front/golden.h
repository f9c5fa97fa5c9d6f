// Rules over a golden IR dump as counts of a word (the dumps themselves:
// front-fixture.h).
#pragma once

#include <string>

#include "front-fixture.h"

namespace front_test {

// A rule of the translation: how often `word` appears in the dump of `method`.
struct DumpRule {
  const char* method;
  const char* word;
  int expected;
};

// Checks each rule on the methods of class `prefix` ("Ns.Class::") of the fixture.
template <size_t N>
void expect_rules(const std::string& assembly, const std::string& prefix, const DumpRule (&rules)[N],
                  jitfront::Options options = {}) {
  for (const DumpRule& rule : rules) {
    jitfront::Result r = translate(assembly, prefix + rule.method, options);
    ASSERT_GE(r.rc, 0) << rule.method << ": " << r.message;
    EXPECT_EQ(r.verify, "") << rule.method << " after " << r.failed_pass;
    EXPECT_EQ(count(r.dump, rule.word), rule.expected) << rule.method << " " << rule.word << "\n" << r.dump;
  }
}

}  // namespace front_test
