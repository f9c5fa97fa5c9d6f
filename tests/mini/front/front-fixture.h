// Shared set-up of the front end's tests: the fixture assemblies and small
// queries over a translation's dump.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "jitfront.h"
#include "metadata/image/opcodes.h"
#include "mini/front/method-to-ir.h"

namespace front_test {

inline VexaImage* fixture(const std::string& name) {
  return jitfront::open_assembly(JITFRONT_CORLIB_DIR, std::string(JITFRONT_FIXTURE_DIR) + "/" + name + ".dll");
}

inline VexaMethod* method(const std::string& assembly, const std::string& name) {
  VexaImage* image = fixture(assembly);
  return image ? jitfront::find_method(image, name) : nullptr;
}

// Translates a fixture method; fails the test when the method is missing.
inline jitfront::Result translate(const std::string& assembly, const std::string& name,
                                  jitfront::Options options = {}) {
  VexaMethod* m = method(assembly, name);
  EXPECT_NE(m, nullptr) << name;
  if (!m)
    return {};
  return jitfront::translate(m, options);
}

// How often `word` appears as a whole word of the dump.
inline int count(const std::string& dump, const std::string& word) {
  int n = 0;
  for (size_t at = dump.find(word); at != std::string::npos; at = dump.find(word, at + 1)) {
    bool start = at == 0 || !(isalnum((unsigned char)dump[at - 1]) || dump[at - 1] == '_');
    size_t end = at + word.size();
    bool stop = end >= dump.size() || !(isalnum((unsigned char)dump[end]) || dump[end] == '_');
    n += start && stop;
  }
  return n;
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The dump with the type token a corlib exception is created from written as
// a name: the token moves whenever the core library gains a class before it.
inline std::string without_corlib_type_tokens(const std::string& dump) {
  static const std::regex created(R"(iconst \d+(\n[^\n]*vexa_create_corlib_exception))");
  return std::regex_replace(dump, created, "iconst <corlib type token>$1");
}

// Golden dumps: tests/mini/front/golden/<file>.ir. With
// JITFRONT_UPDATE_GOLDENS=1 in the environment the dumps are rewritten.
inline void expect_golden(const std::string& assembly, const std::string& method, const std::string& file,
                          jitfront::Options options = {}) {
  jitfront::Result r = translate(assembly, method, options);
  ASSERT_GE(r.rc, 0) << r.message;
  ASSERT_EQ(r.verify, "");
  std::string path = std::string(JITFRONT_SOURCE_DIR) + "/golden/" + file + ".ir";
  const std::string dump = without_corlib_type_tokens(r.dump);
  if (getenv("JITFRONT_UPDATE_GOLDENS")) {
    std::ofstream(path) << dump;
    return;
  }
  EXPECT_EQ(dump, read_file(path)) << "golden " << path;
}

}  // namespace front_test
