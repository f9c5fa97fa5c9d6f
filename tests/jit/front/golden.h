// Golden IR dumps of fixture methods (tests/jit/front/golden/<name>.ir), and
// rules over a dump as counts of a word.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "front-fixture.h"

namespace front_test {

// Compares the dump of a fixture method with tests/jit/front/golden/<golden>.ir.
// With JITFRONT_UPDATE_GOLDENS=1 in the environment the dump is rewritten.
inline void expect_golden(const std::string& assembly, const std::string& name, const std::string& golden,
                          jitfront::Options options = {}) {
  jitfront::Result r = translate(assembly, name, options);
  ASSERT_GE(r.rc, 0) << r.message;
  ASSERT_EQ(r.verify, "");
  std::string path = std::string(JITFRONT_SOURCE_DIR) + "/golden/" + golden + ".ir";
  if (getenv("JITFRONT_UPDATE_GOLDENS")) {
    std::ofstream(path) << r.dump;
    return;
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(r.dump, text.str()) << "golden " << path;
}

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
