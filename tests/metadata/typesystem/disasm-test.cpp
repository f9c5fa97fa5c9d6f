// The IL disassembler over a fixture method that uses every operand kind.
#include "metadata/types/display-names.h"
#include "metadata/loader/method-body.h"
#include "metadata/types/method.h"
#include "typesystem-fixture.h"

namespace {

using namespace ts_test;

VexaMethod* every() {
  VexaClass* methods = find(fixture("Types.dll"), "Fixtures.Methods");
  uint32_t first = vexa_class_get_first_method_idx(methods);
  for (uint32_t i = 0; i < vexa_class_get_method_count(methods); i++) {
    VexaError error;
    VexaMethod* m = vexa_get_method_checked(methods->image, 0x06000000u | (first + i + 1), methods, nullptr, &error);
    if (m && !strcmp(m->name, "Every")) return m;
  }
  return nullptr;
}

TEST(Disassembler, PrintsEveryInstructionOfTheBody) {
  VexaMethod* m = every();
  ASSERT_NE(m, nullptr);
  VexaError error;
  VexaMethodHeader* header = vexa_method_get_header_checked(m, &error);
  ASSERT_NE(header, nullptr);
  std::string text_out = text(vexa_disasm_code(nullptr, m, header->code, header->code + header->code_size));
  // Offsets follow from the encoding (ldc.i8 9 bytes, switch with two targets 13 bytes, ...); tokens
  // are the fixture's rows.
  const char* expected =
      "IL_0000: nop       \n"
      "IL_0001: ldc.i4.s  -5\n"
      "IL_0003: ldc.i4    100000\n"
      "IL_0008: ldc.i8    \n"
      "IL_0011: ldc.r4    1.5\n"
      "IL_0016: ldc.r8    2.25\n"
      "IL_001f: pop       \n"
      "IL_0020: pop       \n"
      "IL_0021: pop       \n"
      "IL_0022: pop       \n"
      "IL_0023: pop       \n"
      "IL_0024: ldarg.0   \n"
      "IL_0025: ldloc.s   0\n"
      "IL_0027: ldloca    0\n"
      "IL_002b: ldstr     \"hi there\"\n"
      "IL_0030: pop       \n"
      "IL_0031: ldtoken   0x02000002\n"
      "IL_0036: pop       \n"
      "IL_0037: ldsfld    0x0400000f\n"
      "IL_003c: switch    (IL_004b, IL_0055)\n"
      "IL_0049: br.s      IL_004b\n"
      "IL_004b: call      0x06000005\n"
      "IL_0050: brtrue    IL_0055\n"
      "IL_0055: ret       \n";
  EXPECT_EQ(text_out, expected);

  // One instruction at a time, with a helper that prints tokens itself and no labels.
  VexaDisHelper dh = {"|", nullptr, nullptr, nullptr,
                      [](VexaDisHelper*, VexaMethod*, uint32_t token) { return vexaeg_g_strdup_printf("T%x", token >> 24); },
                      nullptr};
  const unsigned char* ip = header->code + 0x2b;
  const unsigned char* next = nullptr;
  EXPECT_EQ(text(vexa_disasm_code_one(&dh, m, ip, &next)), "ldstr     \"hi there\"|");
  EXPECT_EQ(next, ip + 5);
  ip = header->code + 0x31;
  EXPECT_EQ(text(vexa_disasm_code_one(&dh, m, ip, &next)), "ldtoken   T2|");
  vexa_metadata_free_mh(header);
}

TEST(Disassembler, MethodWithoutBodyReportsIt) {
  VexaClass* del = find(fixture("Types.dll"), "Fixtures.MyDelegate");
  VexaError error;
  VexaMethod* invoke = vexa_get_method_checked(del->image, 0x06000000u | (vexa_class_get_first_method_idx(del) + 2), del,
                                               nullptr, &error);
  ASSERT_NE(invoke, nullptr);
  static const unsigned char code[1] = {0};
  EXPECT_EQ(text(vexa_disasm_code(nullptr, invoke, code, code + 1)),
            "could not disassemble, bad header due to Method has no body");
}

}  // namespace
