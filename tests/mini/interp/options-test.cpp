// The option string: optimisation words by prefix with an optional '-',
// the two class lists, and the words that change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mini/interp/interp-internals.h"

namespace {

std::vector<std::string> names(GSList* list) {
  std::vector<std::string> out;
  for (GSList* l = list; l; l = l->next) out.emplace_back(static_cast<const char*>(l->data));
  return out;
}

struct OptionsRow {
  const char* options;
  int mask;
  std::vector<std::string> jit;
  std::vector<std::string> only;
};

const OptionsRow kRows[] = {
    {nullptr, 0x3F, {}, {}},
    {"-inline,simd", 0x3E, {}, {}},
    {"-all", 0x00, {}, {}},
    {"-all,cprop,super", 0x06, {}, {}},
    {"-inline,all", 0x3F, {}, {}},
    {"-tieringXYZ", 0x2F, {}, {}},   // a word matches when it begins with the name
    {"-tier", 0x3F, {}, {}},         // but not when it is shorter
    {",,-,bogus,-bogus", 0x3F, {}, {}},
    {"-bblocks,-cprop", 0x35, {}, {}},
    {"jit=Foo,interp-only=Bar", 0x3F, {"Foo"}, {"Bar"}},
    {"jit=A,jit=B,-simd", 0x1F, {"B", "A"}, {}},
};

TEST(InterpOptions, Table) {
  for (const OptionsRow& row : kRows) {
    SCOPED_TRACE(row.options ? row.options : "(null)");
    InterpOptions parsed{INTERP_OPT_DEFAULT, nullptr, nullptr};
    interp_parse_options(row.options, &parsed);
    EXPECT_EQ(parsed.opt, row.mask);
    EXPECT_EQ(names(parsed.jit_classes), row.jit);
    EXPECT_EQ(names(parsed.only_classes), row.only);
    for (GSList* list : {parsed.jit_classes, parsed.only_classes}) {
      for (GSList* l = list; l; l = l->next) vexaeg_g_free(l->data);
      vexaeg_g_slist_free(list);
    }
  }
}

}  // namespace
