// Shared set-up of the front end's tests: the fixture assemblies and small
// queries over a translation's dump.
#pragma once

#include <gtest/gtest.h>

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

}  // namespace front_test
