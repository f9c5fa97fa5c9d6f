// The ILAsm forms beyond the basic language, each assembled and checked by the rows, blobs and bytes it writes:
// reals with a trailing dot (by their bit patterns), owner-qualified custom attributes, custom attributes of
// interface implementations and generic constraints, .emitbyte, exception clauses given as label or offset
// ranges, and .stackreserve; then the errors these forms can make.
#include <array>
#include <cstring>

#include "cilasm-test-support.h"

namespace {

using namespace cilasm_test;

const char kHead[] =
    ".assembly extern System.Private.CoreLib {}\n.assembly extern Other {}\n.assembly Forms {}\n"
    ".class interface public abstract I {}\n.class interface public abstract J {}\n"
    ".class public A extends [System.Private.CoreLib]System.Attribute {\n"
    "  .method public specialname rtspecialname instance void .ctor() { ret }\n"
    "  .method public specialname rtspecialname instance void .ctor(float64 d) { ret }\n"
    "  .field public static int32 F\n}\n";

// The caller's options come first and the output and input paths are appended, so a case can pass
// a switch such as --pe32plus without knowing the temporary paths. Names declared in kHead must
// not be declared again in text.
Image assemble_text(const std::string& text, std::vector<std::string> options = {}) {
  TempDir dir;
  options.insert(options.end(), {"-o", dir.file("forms.dll"), dir.write("forms.il", kHead + text)});
  return assemble(options);
}

// Gives the low n bytes of v, lowest first, as IL operands and metadata blobs store them:
// le(0x447A0000, 4) is 00 00 7A 44. n must not exceed 8, since a shift by 64 bits or more is
// undefined.
Bytes le(uint64_t v, int n) {
  Bytes b;
  for (int i = 0; i < n; i++) b.push_back((uint8_t)(v >> (8 * i)));
  return b;
}
// Builds one instruction with a single-byte opcode, followed by its operand in n little-endian
// bytes. Reals are passed as their bit patterns, so the comparison is exact and no floating-point
// parsing by the test is involved.
Bytes op_with(uint8_t op, uint64_t operand, int n) {
  Bytes b{op};
  Bytes o = le(operand, n);
  b.insert(b.end(), o.begin(), o.end());
  return b;
}

// A body's code and exception clauses (flags, try offset and length, handler offset and length, class or filter).
struct Body {
  // Holds the IL bytes alone, without the method header or the padding before the exception
  // section.
  Bytes code;
  std::vector<std::array<uint32_t, 6>> clauses;
};
// Decodes the body of the MethodDef row given, counted from 1, whose column 0 is the RVA. That RVA
// is turned into an offset in the file bytes, and everything below is read relative to it.
Body body_of(const Image& img, uint32_t method) {
  uint32_t at = img.rva(img.cell(kMethodDef, method, 0));
  Body body;
  // The low two bits of the first byte tell the header form. The value 2 is the tiny form: one
  // header byte with the code size in its upper six bits, so 0x06 means one byte of code. A tiny
  // body cannot carry exception clauses, hence the early return.
  if ((img.b.at(at) & 3) == 2) {
    body.code.assign(img.b.begin() + at + 1, img.b.begin() + at + 1 + (img.b[at] >> 2));
    return body;
  }
  // The fat header takes 12 bytes and keeps the code size in the four bytes at offset 4.
  uint32_t size = minireader::rd(img.b, at + 4, 4);
  body.code.assign(img.b.begin() + at + 12, img.b.begin() + at + 12 + size);
  // Flag 0x08 says that more sections follow the code. Without it, the bytes after the code belong
  // to something else and must not be read as clauses.
  if (!(img.b[at] & 0x08)) return body;
  // The section starts at the next multiple of 4 after the code. Rounding the file offset gives
  // the same place as rounding the RVA because PE sections start at multiples of 4 in both.
  uint32_t sect = (at + 12 + size + 3) & ~3u;
  // Bit 0x40 selects the fat section, with a three-byte length and 24-byte clauses; otherwise the
  // length is one byte and a clause takes 12.
  bool fat = img.b.at(sect) & 0x40;
  uint32_t data = fat ? minireader::rd(img.b, sect + 1, 3) : img.b[sect + 1];
  // The section length includes its own 4-byte header. A small section with one clause has length
  // 16: the first pass needs 4 + 12 = 16 and fits, the next would need 28 and stops.
  for (uint32_t c = sect + 4; c + (fat ? 24 : 12) <= sect + data; c += fat ? 24 : 12) {
    if (fat) {
      auto word = [&](uint32_t at) { return minireader::rd(img.b, at, 4); };
      body.clauses.push_back({word(c), word(c + 4), word(c + 8), word(c + 12), word(c + 16), word(c + 20)});
    } else {
      // A small clause packs the same six values into fields of 2, 2, 1, 2, 1 and 4 bytes.
      // Widening them here lets tests compare clauses without caring which form the writer chose.
      body.clauses.push_back({minireader::rd(img.b, c, 2), minireader::rd(img.b, c + 2, 2), img.b[c + 4],
                              minireader::rd(img.b, c + 5, 2), img.b[c + 7], minireader::rd(img.b, c + 8, 4)});
    }
  }
  return body;
}

// Each case becomes a method M0, M1 and so on of one class, so all are assembled in a single run
// and a case that fails to assemble fails the whole test.
TEST(Forms, RealsAndRawBytesInTheCode) {
  const struct {
    const char* body;
    Bytes code;
  } cases[] = {
      {"ldc.r8 3.", op_with(0x23, 0x4008000000000000, 8)},
      {"ldc.r8 0.", op_with(0x23, 0, 8)},
      {"ldc.r8 -2.", op_with(0x23, 0xC000000000000000, 8)},
      {"ldc.r8 1.e5", op_with(0x23, 0x40F86A0000000000, 8)},
      {"ldc.r8 2.5e-1", op_with(0x23, 0x3FD0000000000000, 8)},
      {"ldc.r4 2.", op_with(0x22, 0x40000000, 4)},
      {"ldc.r4 1.E3", op_with(0x22, 0x447A0000, 4)},
      {"ldc.r8 1.5 ldc.r8 7.", [] {
         // Two reals on one line: the first has ordinary decimals, the second ends in a dot, and
         // both must come out as separate 9-byte instructions.
         Bytes b = op_with(0x23, 0x3FF8000000000000, 8), c = op_with(0x23, 0x401C000000000000, 8);
         b.insert(b.end(), c.begin(), c.end());
         return b;
       }()},
      {".emitbyte 0xFE .emitbyte 1 nop .emitbyte 255", {0xFE, 0x01, 0x00, 0xFF}},
      // The ends of the integers: the most negative one is read without overflow.
      {"ldc.i8 -9223372036854775808", op_with(0x21, 0x8000000000000000, 8)},
      {"ldc.i8 9223372036854775807", op_with(0x21, 0x7FFFFFFFFFFFFFFF, 8)},
      {"ldc.i8 0xFFFFFFFFFFFFFFFF", op_with(0x21, 0xFFFFFFFFFFFFFFFF, 8)},
      // A directive after a number on the same line, or written against it, still reads as a directive.
      {".maxstack 8 .locals init (float64 d) ldc.r8 4. stloc.0", [] {
         Bytes b = op_with(0x23, 0x4010000000000000, 8);
         b.push_back(0x0A);
         return b;
       }()},
      {".maxstack 8.locals init (float64 d) ldc.r8 4.// four\n stloc.0", [] {
         Bytes b = op_with(0x23, 0x4010000000000000, 8);
         b.push_back(0x0A);
         return b;
       }()},
  };
  std::string text = ".class public C extends [System.Private.CoreLib]System.Object {\n";
  for (size_t i = 0; i < std::size(cases); i++)
    text += ".method public static void M" + std::to_string(i) + "() { " + cases[i].body + "\n ret }\n";
  Image img = assemble_text(text + "}\n");
  for (size_t i = 0; i < std::size(cases); i++) {
    // The source generated for each case ends in ret, so its opcode 0x2A is added here and left
    // out of the table.
    Bytes expected = cases[i].code;
    expected.push_back(0x2A);
    EXPECT_EQ(body_of(img, method_row(img, "C", "M" + std::to_string(i))).code, expected) << cases[i].body;
  }
}

// A token operand is checked once per text and resolved once per text: repeated operands, and operands followed
// by comments or more instructions on their line, still read and resolve as written.
TEST(Forms, RepeatedOperandsReadAsWritten) {
  Image img = assemble_text(R"(.class public C extends [System.Private.CoreLib]System.Object {
  .field public static int32 f
  .field public static int32 g
  .method public static void M() {
    ldsfld int32 C::f
    ldsfld int32 C::f /* a comment
       that ends here */ ldsfld int32 C::g
    ldsfld int32 C::f // ldsfld int32 C::g
    ldsfld int32 C::f pop
    ldsfld int32 C::f
    ldsfld int32 C::g
    ret
  }
}
)");
  // A field token has the table number 0x04 in its top byte and the row in the lower three. The
  // lookup separates f and g from the field F of class A in kHead.
  uint32_t f = 0x04000000 | find_row(img, kField, 1, "f"), g = 0x04000000 | find_row(img, kField, 1, "g");
  Bytes expected;
  // The loads before pop, in source order. The ldsfld of g behind // adds nothing, so after f, f,
  // g come two more loads of f, the last one sharing its line with pop.
  for (uint32_t tok : {f, f, g, f, f}) {
    Bytes i = op_with(0x7E, tok, 4);
    expected.insert(expected.end(), i.begin(), i.end());
  }
  expected.push_back(0x26);  // pop
  for (uint32_t tok : {f, g}) {
    Bytes i = op_with(0x7E, tok, 4);
    expected.insert(expected.end(), i.begin(), i.end());
  }
  expected.push_back(0x2A);
  EXPECT_EQ(body_of(img, method_row(img, "C", "M")).code, expected);
}

TEST(Forms, RealsInConstantsAttributesAndData) {
  Image img = assemble_text(R"(.data D = { float64(-3.), float32(5.) }
.class public C extends [System.Private.CoreLib]System.Object {
  .custom instance void A::.ctor(float64) = { float64(6.) }
  .field public static literal float64 F8 = float64(2.)
  .field public static literal float32 F4 = float32(1.e3)
  .field public static float64 Data at D
}
)");
  // Finds a field's value blob through the Constant table. The Parent column is a coded index with
  // two tag bits, and a field's tag is 0, so the row is only shifted left by 2. A field without a
  // constant gives empty bytes, which fail the comparison.
  auto constant = [&](const char* field) {
    uint32_t f = find_row(img, kField, 1, field);
    for (uint32_t r = 1; r <= img.rows[kConstant]; r++)
      if (img.cell(kConstant, r, 2) == f << 2) return img.blob(img.cell(kConstant, r, 3));
    return Bytes{};
  };
  EXPECT_EQ(constant("F8"), le(0x4000000000000000, 8));
  EXPECT_EQ(constant("F4"), le(0x447A0000, 4));
  // An attribute value is the prolog 01 00, then the constructor's arguments, here one float64,
  // then a two-byte count of named arguments, here zero.
  Bytes attr{0x01, 0x00};
  Bytes six = le(0x4018000000000000, 8);
  attr.insert(attr.end(), six.begin(), six.end());
  attr.insert(attr.end(), {0x00, 0x00});
  ASSERT_EQ(img.rows[kCustomAttribute], 1u);
  EXPECT_EQ(img.blob(img.cell(kCustomAttribute, 1, 2)), attr);
  ASSERT_EQ(img.rows[kFieldRVA], 1u);
  // The field's RVA leads to the data of D: 8 bytes for the float64 and 4 for the float32 straight
  // after it, hence the 12 bytes read.
  uint32_t at = img.rva(img.cell(kFieldRVA, 1, 0));
  Bytes data(img.b.begin() + at, img.b.begin() + at + 12);
  Bytes expected = le(0xC008000000000000, 8), five = le(0x40A00000, 4);
  expected.insert(expected.end(), five.begin(), five.end());
  EXPECT_EQ(data, expected);
}

// Each source holds one custom attribute; its Parent is the row the form names (HasCustomAttribute: the row
// shifted by 5 bits, or-ed with the table's tag).
TEST(Forms, CustomAttributeParents) {
  const char* attr = " instance void A::.ctor() = (01 00 00 00)\n";
  const struct {
    const char* what;
    std::string source;
    // The tag takes part in the check; the table number only makes the failure message readable.
    unsigned table, tag;
    // Row numbers are known only after assembly, so each case supplies a function that looks its
    // row up in the finished image. Cases whose table can hold just one row return 1 directly.
    uint32_t (*row)(const Image&);
  } cases[] = {
      {"owner TypeRef", std::string(".custom ([System.Private.CoreLib]System.Object)") + attr, kTypeRef, 2,
       [](const Image& i) { return find_row(i, kTypeRef, 1, "Object"); }},
      {"owner TypeDef", std::string(".custom (I)") + attr, kTypeDef, 3,
       [](const Image& i) { return find_row(i, kTypeDef, 1, "I"); }},
      {"owner MemberRef", std::string(".custom (method instance void [Other]N.T::M(int32))") + attr, kMemberRef, 6,
       [](const Image& i) { return find_row(i, kMemberRef, 1, "M"); }},
      {"owner field", std::string(".custom (field int32 A::F)") + attr, kField, 1,
       [](const Image& i) { return find_row(i, kField, 1, "F"); }},
      {"owner TypeSpec of the class's own parameter",
       std::string(".class public G<T> extends [System.Private.CoreLib]System.Object {\n.custom (!T)") + attr + "}\n",
       kTypeSpec, 13, [](const Image&) { return 1u; }},
      {"interfaceimpl",
       std::string(".class public C extends [System.Private.CoreLib]System.Object implements I, J {\n"
                   ".interfaceimpl type J\n.custom") + attr + "}\n",
       kInterfaceImpl, 5,
       [](const Image& i) { return i.cell(kInterfaceImpl, 2, 1) == find_row(i, kTypeDef, 1, "J") << 2 ? 2u : 0u; }},
      {"constraint of a type parameter by name",
       std::string(".class public G<(I, J) T> extends [System.Private.CoreLib]System.Object {\n"
                   ".param constraint T, J\n.custom") + attr + "}\n",
       kGenericParamConstraint, 20,
       [](const Image& i) {
         // J is the second constraint listed, so it should be row 2. The row's type column is
         // compared with J's TypeDef row shifted by two tag bits, TypeDef having tag 0. If it
         // names another type, the result is 0 and the check for a nonzero row fails.
         return i.cell(kGenericParamConstraint, 2, 1) == find_row(i, kTypeDef, 1, "J") << 2 ? 2u : 0u;
       }},
      {"constraint of a method parameter by number",
       std::string(".method public static void M<(I) U>() {\n.param constraint [1], I\n.custom") + attr + "ret }\n",
       kGenericParamConstraint, 20, [](const Image&) { return 1u; }},
  };
  for (const auto& c : cases) {
    Image img = assemble_text(c.source);
    ASSERT_EQ(img.rows[kCustomAttribute], 1u) << c.what;
    uint32_t row = c.row(img);
    // Row 0 means the lookup failed. It is checked separately because a nil parent with the right
    // tag would otherwise pass the comparison below. For the interfaceimpl case the expected value
    // is (2 << 5) | 5 = 69.
    EXPECT_NE(row, 0u) << c.what;
    EXPECT_EQ(img.cell(kCustomAttribute, 1, 0), (row << 5) | c.tag)
        << c.what << " (table 0x" << std::hex << c.table << ")";
  }
}

TEST(Forms, ExceptionClausesAsRanges) {
  // The offsets follow from the instruction sizes: nop, pop, ldc.i4.1 and ret take one byte,
  // leave.s and endfilter two. Any change to this text moves the numbers in the clauses below,
  // which are written as offsets too.
  const char* code = R"(
    nop
  L1: nop
    leave.s L5
  L2: pop
    leave.s L5
  L3: pop
    ldc.i4.1
    endfilter
  L4: pop
    leave.s L5
  L5: ret
)";  // L1 1, L2 4, L3 7, L4 11, L5 14
  const struct {
    const char* clause;
    // The end of a range is exclusive: L1 to L2 is 1 to 4, stored as offset 1 and length 3. The
    // flags are 0 for catch, 1 for filter, 2 for finally and 4 for fault. For a filter the last
    // value is the offset where the filter code starts, here 7.
    std::array<uint32_t, 6> expected;  // the class token is checked apart
  } cases[] = {
      {".try L1 to L2 catch [System.Private.CoreLib]System.Exception handler L2 to L3", {0, 1, 3, 4, 3, 0}},
      {".try 1 to 4 finally handler 4 to 7", {2, 1, 3, 4, 3, 0}},
      {".try L1 to L2 fault handler 4 to L3", {4, 1, 3, 4, 3, 0}},
      {".try L1 to L2 filter L3 handler L4 to L5", {1, 1, 3, 11, 3, 7}},
      {".try 1 to 4 filter 7 handler 11 to 14", {1, 1, 3, 11, 3, 7}},
  };
  std::string text = ".class public C extends [System.Private.CoreLib]System.Object {\n";
  for (size_t i = 0; i < std::size(cases); i++)
    text += ".method public static void M" + std::to_string(i) + "() { .maxstack 1 " + code + cases[i].clause + "\n}\n";
  Image img = assemble_text(text + "}\n");
  for (size_t i = 0; i < std::size(cases); i++) {
    Body body = body_of(img, method_row(img, "C", "M" + std::to_string(i)));
    ASSERT_EQ(body.clauses.size(), 1u) << cases[i].clause;
    std::array<uint32_t, 6> got = body.clauses[0];
    // A catch clause ends in a type token whose row depends on the image, so it is checked against
    // the TypeRef found by name and then zeroed to match the table. Other kinds keep their last
    // value for the full comparison.
    if (got[0] == 0) {
      EXPECT_EQ(got[5], 0x01000000u | find_row(img, kTypeRef, 1, "Exception")) << cases[i].clause;
      got[5] = 0;
    }
    EXPECT_EQ(got, cases[i].expected) << cases[i].clause;
  }
}

TEST(Forms, StackReserveInThePEHeader) {
  const struct {
    std::vector<std::string> options;
    const char* directive;
    // The first case has no directive and pins the default of 1 MiB. The last value needs more
    // than 32 bits, so it is used with the PE32+ option.
    uint64_t reserve;
  } cases[] = {
      {{}, "", 0x100000},
      {{}, ".stackreserve 0x00200000\n", 0x200000},
      {{"--pe32plus"}, ".stackreserve 0x0000000180000000\n", 0x180000000},
  };
  for (const auto& c : cases) {
    Image img = assemble_text(c.directive, c.options);
    // The stack reserve is at offset 72 of the optional header in both formats, but it is 8 bytes
    // wide in PE32+ (magic 0x20B) and 4 in PE32.
    uint64_t reserve =
        img.magic == 0x20B ? minireader::rd64(img.b, img.opt + 72) : minireader::rd(img.b, img.opt + 72, 4);
    EXPECT_EQ(reserve, c.reserve) << c.directive;
  }
}

TEST(Forms, ErrorsOfTheForms) {
  const struct {
    std::string source;
    const char* error;  // after the file name
  } cases[] = {
      {".class public C extends [System.Private.CoreLib]System.Object implements I {\n.interfaceimpl type J\n"
       ".custom instance void A::.ctor() = (01 00 00 00)\n}\n",
       ":12:1: error: type 'C' does not implement this interface"},
      {".class public G<(I) T> extends [System.Private.CoreLib]System.Object {\n.param constraint T, J\n"
       ".custom instance void A::.ctor() = (01 00 00 00)\n}\n",
       ":12:1: error: 'T' has no such constraint"},
      {".method static void M() {\n.emitbyte 256\nret }\n", ":12:11: error: byte out of range"},
      {".method static void M() {\nL1: nop\n.try L1 to L2 finally handler L1 to L2\nret }\n",
       ":13:12: error: undefined label 'L2'"},
      {".custom (method void Nowhere()) instance void A::.ctor() = (01 00 00 00)\n",
       ":11:17: error: no method 'Nowhere' with this signature"},
      {".stackreserve 0x100000000\n", "cilasm: error: image writer: stack reserve too large for a PE32 image"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::string err;
    // The assembler is called directly because a failure is expected: it must return 1 and its
    // error text must contain the expected message, wherever that stands in the output.
    EXPECT_EQ(cilasm::run_cilasm({"-o", dir.file("forms.dll"), dir.write("forms.il", kHead + c.source)}, err), 1)
        << c.error;
    EXPECT_NE(err.find(c.error), std::string::npos) << "expected: " << c.error << "\ngot: " << err;
  }
}

// The build-time fixture that mixes every form: what each form made is in the image.
TEST(Forms, MixedFixture) {
  Image img(read_file(CILASM_FORMS_FIXTURE));
  EXPECT_EQ(img.rows[kCustomAttribute], 5u);
  EXPECT_EQ(img.rows[kInterfaceImpl], 2u);
  EXPECT_EQ(img.rows[kGenericParamConstraint], 1u);
  EXPECT_EQ(minireader::rd(img.b, img.opt + 72, 4), 0x200000u);
  Body filtered = body_of(img, method_row(img, "Shape", "Filtered"));
  ASSERT_EQ(filtered.clauses.size(), 1u);
  // The filter starts at 3, right where the try range of 0 to 3 ends, and its handler covers 7 to
  // 10.
  EXPECT_EQ(filtered.clauses[0], (std::array<uint32_t, 6>{1, 0, 3, 7, 3, 3}));
  Body guarded = body_of(img, method_row(img, "Shape", "Guarded"));
  EXPECT_EQ(guarded.code.at(3), 0x26);  // .emitbyte
  ASSERT_EQ(guarded.clauses.size(), 1u);
  // The try range covers offsets 0 to 6, so the raw byte checked at offset 3 lies inside it and
  // counts toward its length.
  EXPECT_EQ(guarded.clauses[0][1], 0u);
  EXPECT_EQ(guarded.clauses[0][2], 6u);
}

}  // namespace
