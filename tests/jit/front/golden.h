// Golden IR dumps of fixture methods: tests/jit/front/golden/<name>.ir.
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

}  // namespace front_test
