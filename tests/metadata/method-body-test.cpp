// Method headers: tiny and fat formats, exception sections (small, fat, two
// of them, filters, typed catches), locals, and bodies, sections and clause
// counts that do not fit the bytes or the fields.
#include <gtest/gtest.h>

#include <string>

#include "metadata/loader/method-body.h"
#include "signature-fixture.h"

namespace {

using namespace sig_test;
using Bytes = imagewriter::Bytes;

// Appends the low byte first, since metadata integers are little-endian: 0x4013 becomes 13 40.
// Together with u32 it writes the multi-byte header and clause fields.
void u16(Bytes& b, uint16_t v) {
  b.push_back(v & 0xFF);
  b.push_back(v >> 8);
}
void u32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back((v >> (8 * i)) & 0xFF);
}

// Builds a whole fat body: twelve header bytes, code_size nops, then zeros up to a multiple of
// four so that a section can be appended directly. With code_size 3 that is 15 bytes padded to 16.
// The low bits 0x3 select the fat format. In flags, 0x8 announces sections after the code and 0x10
// asks for zeroed locals.
Bytes fat_header(uint16_t flags, uint16_t max_stack, uint32_t code_size, uint32_t locals, uint8_t size_nibble = 3) {
  Bytes b;
  u16(b, (uint16_t)((size_nibble << 12) | flags | 0x3));
  u16(b, max_stack);
  u32(b, code_size);
  u32(b, locals);
  for (uint32_t i = 0; i < code_size; i++) b.push_back(0x00);  // nop
  while (b.size() % 4) b.push_back(0);
  return b;
}

// Writes clauses in the 12-byte form: flags, try offset, try length, handler offset, handler
// length, then a class token or filter offset. The two lengths take one byte each, the other
// leading fields two. The section size must fit one byte, so 20 clauses (244) is the limit; 21
// would give 256 and wrap to 0.
void small_section(Bytes& b, bool more, const std::vector<std::array<uint32_t, 6>>& clauses) {
  b.push_back(0x01 | (more ? 0x80 : 0));
  b.push_back((uint8_t)(4 + 12 * clauses.size()));
  u16(b, 0);
  for (auto& c : clauses) {
    u16(b, (uint16_t)c[0]);
    u16(b, (uint16_t)c[1]);
    b.push_back((uint8_t)c[2]);
    u16(b, (uint16_t)c[3]);
    b.push_back((uint8_t)c[4]);
    u32(b, c[5]);
  }
}

// Takes the same six values as small_section but writes each as four bytes, 24 per clause. The
// kind byte gains 0x40 and the size grows to three bytes.
void fat_section(Bytes& b, bool more, const std::vector<std::array<uint32_t, 6>>& clauses) {
  uint32_t size = (uint32_t)(4 + 24 * clauses.size());
  b.push_back(0x41 | (more ? 0x80 : 0));
  b.push_back(size & 0xFF);
  b.push_back((size >> 8) & 0xFF);
  b.push_back((size >> 16) & 0xFF);
  for (auto& c : clauses)
    for (uint32_t v : c) u32(b, v);
}

// Parses on construction and releases both header and error on destruction, including after a
// failed parse, when mh is null. The parsed code pointer refers into the caller's bytes, so these
// must outlive any use of mh->code.
struct Parsed {
  VexaError error;
  VexaMethodHeader* mh;
  explicit Parsed(const Bytes& b) {
    error_init(&error);
    mh = vexa_metadata_parse_mh_bounded(env().image, nullptr, reinterpret_cast<const char*>(b.data()),
                                        (uint32_t)b.size(), &error);
  }
  ~Parsed() {
    vexa_metadata_free_mh(mh);
    vexa_error_cleanup(&error);
  }
  std::string message() { return is_ok(&error) ? "" : vexa_error_get_message(&error); }
};

TEST(MethodHeader, TinyAndFatFormats) {
  // The low two bits of 0x26 are 2, the tiny format, and the rest is the code size: 0x26 >> 2 = 9.
  // A tiny header has no room for a stack depth, so 8 is implied.
  Bytes tiny = {0x26, 0, 0, 0, 0, 0, 0, 0, 0, 0x2A};
  Parsed t(tiny);
  ASSERT_NE(t.mh, nullptr) << t.message();
  EXPECT_EQ(t.mh->code_size, 9u);
  EXPECT_EQ(t.mh->max_stack, 8u);
  EXPECT_EQ(t.mh->code, tiny.data() + 1);
  EXPECT_EQ(t.mh->num_locals, 0);
  EXPECT_EQ(t.mh->num_clauses, 0u);
  EXPECT_TRUE(t.mh->is_transient);

  Bytes fat = fat_header(0x10, 5, 3, 0x11000001, 4);
  Parsed f(fat);
  ASSERT_NE(f.mh, nullptr) << f.message();
  EXPECT_EQ(f.mh->code, fat.data() + 12);  // the size nibble says 4, the code is still at 12
  EXPECT_EQ(f.mh->code_size, 3u);
  EXPECT_EQ(f.mh->max_stack, 5u);
  EXPECT_TRUE(f.mh->init_locals);
  ASSERT_EQ(f.mh->num_locals, 2);
  EXPECT_EQ(f.mh->locals[0]->type, VEXA_TYPE_I4);
  EXPECT_EQ(f.mh->locals[1]->type, VEXA_TYPE_STRING);

  uint32_t size = 0, max_stack = 0;
  EXPECT_EQ(vexa_method_header_get_code(f.mh, &size, &max_stack), fat.data() + 12);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(max_stack, 5u);
}

TEST(MethodHeader, ExceptionSectionsTheLastOneWins) {
  // 12 + 20 bytes end at 32, already aligned, and the small section adds 16 more. The sections
  // hold one and two clauses; the expected count of 2 shows that the second section replaces the
  // first instead of adding to it.
  Bytes b = fat_header(0x8, 2, 20, 0);
  small_section(b, true, {{0, 0, 4, 4, 2, kFooClass}});
  while (b.size() % 4) b.push_back(0);
  fat_section(b, false, {{1, 0, 6, 10, 4, 6}, {2, 0, 10, 12, 2, 0}});
  Parsed p(b);
  ASSERT_NE(p.mh, nullptr) << p.message();
  ASSERT_EQ(p.mh->num_clauses, 2u);
  EXPECT_EQ(p.mh->clauses[0].flags, (uint32_t)VEXA_EXCEPTION_CLAUSE_FILTER);
  EXPECT_EQ(p.mh->clauses[0].data.filter_offset, 6u);
  EXPECT_EQ(p.mh->clauses[0].handler_offset, 10u);
  EXPECT_EQ(p.mh->clauses[1].flags, (uint32_t)VEXA_EXCEPTION_CLAUSE_FINALLY);
  EXPECT_EQ(p.mh->clauses[1].try_len, 10u);

  Bytes c = fat_header(0x8, 2, 8, 0);
  small_section(c, false, {{0, 1, 3, 4, 2, kFooClass}});
  Parsed q(c);
  ASSERT_NE(q.mh, nullptr) << q.message();
  ASSERT_EQ(q.mh->num_clauses, 1u);
  // The token in the clause has been resolved to the class itself by the time the parse returns.
  EXPECT_EQ(q.mh->clauses[0].data.catch_class, env().foo);
  EXPECT_EQ(q.mh->clauses[0].try_offset, 1u);
  EXPECT_EQ(q.mh->clauses[0].try_len, 3u);
  EXPECT_EQ(q.mh->clauses[0].handler_len, 2u);

  // A catch class that cannot be loaded fails the parse.
  Bytes d = fat_header(0x8, 2, 8, 0);
  small_section(d, false, {{0, 1, 3, 4, 2, 0x02000099}});
  Parsed r(d);
  EXPECT_EQ(r.mh, nullptr);
  EXPECT_FALSE(is_ok(&r.error));
}

TEST(MethodHeader, LocalsBlobWithAWrongHeadIsStillParsed) {
  // The bytes are a temporary that is gone after this statement, so the checks below look at the
  // locals and leave mh->code alone.
  Parsed p(fat_header(0, 1, 1, 0x11000003));
  ASSERT_NE(p.mh, nullptr) << p.message();
  ASSERT_EQ(p.mh->num_locals, 1);
  EXPECT_EQ(p.mh->locals[0]->type, VEXA_TYPE_I4);
}

TEST(MethodHeader, MalformedBodiesAreRejected) {
  struct Case {
    const char* name;
    Bytes body;
    const char* message;  // exact text, or null for any bad-image error
  };
  Bytes past_end = fat_header(0, 1, 4, 0);
  // Keeps two of the four code bytes, as the header takes the first twelve.
  past_end.resize(14);
  Bytes tiny_past_end = {0x26, 0, 0};
  Bytes no_section = fat_header(0x8, 1, 4, 0);
  Bytes zero_section = fat_header(0x8, 1, 4, 0);
  // The 0x80 bit promises another section while the size is 0, so a walk that advanced by the size
  // would stay on this one.
  zero_section.insert(zero_section.end(), {0x81, 0x00, 0x00, 0x00});
  Bytes section_past_end = fat_header(0x8, 1, 4, 0);
  // Claims 0x40 = 64 bytes where four remain.
  section_past_end.insert(section_past_end.end(), {0x01, 0x40, 0x00, 0x00});
  Bytes short_clause = fat_header(0x8, 1, 4, 0);
  short_clause.insert(short_clause.end(), {0x41, 24, 0, 0});  // one fat clause claimed, header only counted
  // Fills the section to its claimed 24 bytes, so it fits the buffer. Its own header uses four of
  // them, which leaves 20 for a clause that needs 24.
  short_clause.resize(short_clause.size() + 20);
  Bytes huge_stack = fat_header(0, 0xFFFF, 1, 0);
  Case cases[] = {
      {"format 0", {0x00, 0x00}, "Invalid method header format 0"},
      {"format 1", {0x01, 0x00}, "Invalid method header format 1"},
      {"bad locals token", fat_header(0, 1, 1, 0x11000099), "Invalid method header local vars signature token 0x11000099"},
      {"locals token of another table", fat_header(0, 1, 1, 0x02000001), "Invalid method header local vars signature token 0x02000001"},
      {"code past the end", past_end, nullptr},
      {"tiny code past the end", tiny_past_end, nullptr},
      {"missing section", no_section, nullptr},
      {"section of size 0", zero_section, nullptr},
      {"section past the end", section_past_end, nullptr},
      {"clause past its section", short_clause, nullptr},
      {"max stack wider than its field", huge_stack, nullptr},
      {"empty", {}, nullptr},
  };
  for (auto& c : cases) {
    Parsed p(c.body);
    EXPECT_EQ(p.mh, nullptr) << c.name;
    EXPECT_EQ(vexa_error_get_error_code(&p.error), VEXA_ERROR_BAD_IMAGE) << c.name;
    if (c.message) {
      EXPECT_EQ(p.message(), c.message) << c.name;
    }
  }
}

// 0x7FFF clauses are accepted and 0x8000 are not. Their section sizes, 786412 and 786436, both fit
// the three size bytes and the buffer holds every clause, so the count alone decides.
TEST(MethodHeader, ClauseCountIsBoundedByItsField) {
  for (uint32_t n : {0x7FFFu, 0x8000u}) {
    Bytes b = fat_header(0x8, 1, 4, 0);
    uint32_t size = 4 + 24 * n;
    b.push_back(0x41);
    b.push_back(size & 0xFF);
    b.push_back((size >> 8) & 0xFF);
    b.push_back((size >> 16) & 0xFF);
    b.resize(b.size() + 24 * (size_t)n, 0);
    Parsed p(b);
    if (n == 0x7FFF) {
      ASSERT_NE(p.mh, nullptr) << p.message();
      EXPECT_EQ(p.mh->num_clauses, 0x7FFFu);
    } else {
      EXPECT_EQ(p.mh, nullptr);
    }
  }
}

TEST(MethodHeader, SummaryWithoutParsing) {
  VexaImage* im = env().image;
  // The fixture's method 1 has a tiny body at its RVA.
  uint32_t rva = vexa_metadata_decode_row_col(&im->tables[VEXA_TABLE_METHOD], 0, VEXA_METHOD_RVA);
  const char* body = vexa_image_rva_map(im, rva);
  ASSERT_NE(body, nullptr);
  VexaMethodHeaderSummary s;
  ASSERT_TRUE(vexa_metadata_header_summary_from_ptr(im, body, &s));
  EXPECT_EQ(s.code_size, 7u);
  EXPECT_EQ(s.max_stack, 8);
  EXPECT_FALSE(s.has_clauses);
  EXPECT_FALSE(s.has_locals);
  VexaError error;
  error_init(&error);
  VexaMethodHeader* mh = vexa_metadata_parse_mh_full(im, nullptr, body, &error);
  ASSERT_NE(mh, nullptr);
  EXPECT_EQ(mh->code_size, 7u);
  vexa_metadata_free_mh(mh);
}

}  // namespace
