// The debug-information registry: method address records (encoding edges,
// variables, replacement, removal), native-to-IL mapping, image handles,
// lookups through the portable PDB, and the three frame-text forms.
#include <gtest/gtest.h>

#include <string.h>

#include "method-records.h"
#include "metadata/diagnostics/debug-method-records.h"
#include "pdb-fixture.h"

// Drives the debug registry from the outside: a test fills a VexaDebugMethodJitInfo by hand, adds
// it under a made-up method, and reads it back as raw bytes, a decoded copy, an IL offset, a
// source location or frame text. The registry is process-wide and can be initialised just once, so
// the tests share it and keep apart by using new methods. Global settings such as this id or the
// sequence-point callback are put back as soon as the calls that need them are done.
extern "C" const char* fake_runtime_aotid;  // tests/support/fake-runtime-services.cpp

namespace {

using namespace pdb_test;
using metadata_test::TestContext;
using method_records::new_method;

class DebugRegistry : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, although a second vexa_debug_init aborts, as the death
  // test at the end shows; so it has to go through the helper and not call the initialiser
  // directly.
  void SetUp() override { ensure_debug_init(); }
};

// The result points into the caller's vector, so `lines` must outlive it and must not be resized
// before the record is added. Fields not set here stay zero, which means no variable information.
// The code address is a made-up number that the tests compare but do not read through.
VexaDebugMethodJitInfo jit_with_lines(std::vector<VexaDebugLineNumberEntry>& lines) {
  VexaDebugMethodJitInfo jit{};
  jit.code_start = reinterpret_cast<const uint8_t*>(0x1000);
  jit.code_size = 64;
  jit.prologue_end = 2;
  jit.epilogue_begin = 60;
  jit.num_line_numbers = (uint32_t)lines.size();
  jit.line_numbers = lines.data();
  return jit;
}

TEST_F(DebugRegistry, RecordEncodingEdges) {
  struct Case {
    const char* what;
    int32_t il;
    std::vector<uint8_t> line_bytes;
  };
  // IL offsets are written as signed LEB128, seven bits a byte with bit 6 of the last byte as the
  // sign. 63 fits in 0x3F, but 64 would set the sign bit and needs C0 00. -65 gives the low bits
  // 0x3F with the continuation bit, BF, and then 7F for the remaining -1. The last byte of each
  // list is the native offset 0.
  for (const Case& c : {Case{"IL -1", -1, {0x7F, 0x00}}, Case{"IL 63", 63, {0x3F, 0x00}},
                        Case{"IL 64", 64, {0xC0, 0x00, 0x00}}, Case{"IL -65", -65, {0xBF, 0x7F, 0x00}}}) {
    SCOPED_TRACE(c.what);
    std::vector<VexaDebugLineNumberEntry> lines = {{c.il, 0}};
    VexaDebugMethodJitInfo jit = jit_with_lines(lines);
    VexaDebugMethodAddress* a = vexa_debug_add_method(new_method(nullptr, 0x06000001), &jit, nullptr);
    // Prologue end, epilogue begin and the number of lines; being small, each takes one byte. The
    // code start and size are not in the byte stream but in fields of the record, checked below.
    std::vector<uint8_t> expected = {2, 60, 1};
    expected.insert(expected.end(), c.line_bytes.begin(), c.line_bytes.end());
    expected.push_back(0);  // no variable info
    EXPECT_EQ(std::vector<uint8_t>(a->data, a->data + expected.size()), expected);
    EXPECT_EQ(a->code_start, jit.code_start);
    EXPECT_EQ(a->code_size, 64u);
  }
}

TEST_F(DebugRegistry, VariablesRoundTrip) {
  std::vector<VexaDebugLineNumberEntry> lines = {{0, 0}, {5, 12}};
  // Values picked to strain the encoding: negative offsets, an offset of 1 << 20, an index with
  // its top bit set, which takes five seven-bit groups, and both null and non-null types. The type
  // pointers are plain numbers that are just compared.
  VexaDebugVarInfo params[2] = {{1, -8, 4, 0, 10, (void*)0x1234}, {0x80000000u, 1 << 20, 8, 3, 4, nullptr}};
  VexaDebugVarInfo local = {7, -1, 16, 1, 2, (void*)0xABCDEF0123ull};
  // Neighbouring fields hold different values, so swapped or skipped fields would show up in the
  // comparison.
  VexaDebugVarInfo info_var = {2, 3, 4, 5, 6, (void*)7}, locals_var = {8, -9, 10, 11, 12, (void*)13};
  VexaDebugMethodJitInfo jit = jit_with_lines(lines);
  jit.has_var_info = 1;
  jit.num_params = 2;
  jit.params = params;
  jit.num_locals = 1;
  jit.locals = &local;
  VexaMethod* without_this = new_method(nullptr, 0x06000001);
  VexaDebugMethodAddress* a = vexa_debug_add_method(without_this, &jit, nullptr);
  // prologue, epilogue, 2 lines (4 bytes), has-var-info, then the single 0 byte of "no this".
  EXPECT_EQ(a->data[8], 0);
  // Three header bytes, four for the lines, the variable flag and the byte for the absent `this`
  // come first, which puts the count at index 9.
  EXPECT_EQ(a->data[9], 2);  // parameter count

  VexaDebugVarInfo this_var = {0, 16, 8, 0, 64, (void*)0x42};
  jit.this_var = &this_var;
  jit.gsharedvt_info_var = &info_var;
  jit.gsharedvt_locals_var = &locals_var;
  // A second method, so this fuller record does not replace the one checked above.
  VexaMethod* full = new_method(nullptr, 0x06000002);
  vexa_debug_add_method(full, &jit, nullptr);
  // Decodes the stored bytes into a new info, which the caller has to release with
  // vexa_debug_free_method_jit_info.
  VexaDebugMethodJitInfo* back = vexa_debug_find_method(full, nullptr);
  ASSERT_NE(back, nullptr);
  // Compares field by field, because a memcmp would also compare whatever padding the struct has.
  auto same = [](const VexaDebugVarInfo& x, const VexaDebugVarInfo& y) {
    return x.index == y.index && x.offset == y.offset && x.size == y.size && x.begin_scope == y.begin_scope &&
           x.end_scope == y.end_scope && x.type == y.type;
  };
  EXPECT_EQ(back->code_start, jit.code_start);
  EXPECT_EQ(back->prologue_end, 2u);
  EXPECT_EQ(back->epilogue_begin, 60u);
  ASSERT_EQ(back->num_line_numbers, 2u);
  EXPECT_EQ(back->line_numbers[1].il_offset, 5);
  EXPECT_EQ(back->line_numbers[1].native_offset, 12);
  ASSERT_NE(back->this_var, nullptr);
  EXPECT_TRUE(same(*back->this_var, this_var));
  ASSERT_EQ(back->num_params, 2u);
  EXPECT_TRUE(same(back->params[0], params[0]));
  EXPECT_TRUE(same(back->params[1], params[1]));
  ASSERT_EQ(back->num_locals, 1u);
  EXPECT_TRUE(same(back->locals[0], local));
  ASSERT_NE(back->gsharedvt_info_var, nullptr);
  EXPECT_TRUE(same(*back->gsharedvt_info_var, info_var));
  EXPECT_TRUE(same(*back->gsharedvt_locals_var, locals_var));
  vexa_debug_free_method_jit_info(back);
}

TEST_F(DebugRegistry, NativeOffsetsMapToIlOffsets) {
  std::vector<VexaDebugLineNumberEntry> lines = {{0, 0}, {5, 12}};
  VexaDebugMethodJitInfo jit = jit_with_lines(lines);
  VexaMethod* m = new_method(nullptr, 0x06000001);
  vexa_debug_add_method(m, &jit, nullptr);
  // The first line starts at native offset 4, which leaves offsets 0 to 3 without a mapping.
  std::vector<VexaDebugLineNumberEntry> late_lines = {{0, 4}};
  VexaDebugMethodJitInfo late_jit = jit_with_lines(late_lines);
  VexaMethod* late = new_method(nullptr, 0x06000001);
  vexa_debug_add_method(late, &late_jit, nullptr);
  struct Case {
    VexaMethod* method;
    uint32_t native;
    int32_t il;
  };
  // The answer comes from the last line entry at or before the native offset: 11 still belongs to
  // the entry at 0, and 12 starts IL 5. An offset past the 64 bytes of code, such as 500, also
  // gets the last entry. Offsets before the first entry, and methods without a record, give -1.
  for (const Case& c : {Case{m, 0, 0}, Case{m, 11, 0}, Case{m, 12, 5}, Case{m, 500, 5}, Case{late, 2, -1},
                        Case{late, 4, 0}, Case{new_method(nullptr, 0x06000001), 0, -1}})
    EXPECT_EQ(vexa_debug_il_offset_from_address(c.method, nullptr, c.native), c.il) << c.native;
}

TEST_F(DebugRegistry, AddingTwiceKeepsTheSecondRecord) {
  VexaMemoryManager* owner = reinterpret_cast<VexaMemoryManager*>(0x10);  // a memory manager of its own
  for (bool dynamic : {false, true}) {
    VexaMethod* m = new_method(nullptr, 0x06000001, dynamic, owner);
    // The records differ in length, so a count of 2 below shows that the second one was kept and
    // not merged with the first.
    std::vector<VexaDebugLineNumberEntry> first = {{1, 1}}, second = {{2, 2}, {3, 3}};
    VexaDebugMethodJitInfo j1 = jit_with_lines(first), j2 = jit_with_lines(second);
    vexa_debug_add_method(m, &j1, nullptr);
    vexa_debug_add_method(m, &j2, nullptr);
    VexaDebugMethodJitInfo* back = vexa_debug_find_method(m, nullptr);
    EXPECT_EQ(back->num_line_numbers, 2u);
    vexa_debug_free_method_jit_info(back);
  }
}

// A lookup that finds nothing gives a zeroed info and not null, so callers tell the case by its
// empty fields and still have to free it.
TEST_F(DebugRegistry, MethodWithoutRecordGivesAZeroedInfo) {
  VexaDebugMethodJitInfo* info = vexa_debug_find_method(new_method(nullptr, 0x06000001), nullptr);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->num_line_numbers, 0u);
  EXPECT_EQ(info->code_start, nullptr);
  vexa_debug_free_method_jit_info(info);
}

TEST_F(DebugRegistry, RemovingADynamicMethodFreesItsRecord) {
  VexaMethod* m = new_method(nullptr, 0x06000001, true);
  std::vector<VexaDebugLineNumberEntry> lines = {{1, 1}};
  VexaDebugMethodJitInfo jit = jit_with_lines(lines);
  vexa_debug_add_method(m, &jit, nullptr);
  vexa_debug_remove_method(m, nullptr);
  VexaDebugMethodJitInfo* back = vexa_debug_find_method(m, nullptr);
  EXPECT_EQ(back->num_line_numbers, 0u);
  vexa_debug_free_method_jit_info(back);
  VexaMethod* fixed = new_method(nullptr, 0x06000001);
  // Removal asserts that the method is dynamic. EXPECT_DEATH runs the call in a child process, so
  // the abort leaves this one's registry alone. The parentheses are escaped because the text is a
  // regular expression.
  EXPECT_DEATH(vexa_debug_remove_method(fixed, nullptr), "method_is_dynamic \\(method\\)");
}

TEST_F(DebugRegistry, ImagesOpenOnceAndAnswerThroughTheirPdb) {
  Opened opened(with_symbols(PdbKind::Embedded));
  VexaImage* image = opened.image;
  ASSERT_NE(image, nullptr);
  vexa_ppdb_close(opened.ppdb);  // the registry loads its own
  // Keeps `opened` from holding a pointer to the PDB that was just closed.
  opened.ppdb = nullptr;
  const int32_t refs = image->refs;
  VexaDebugHandle* h = vexa_debug_open_image(image, nullptr, 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(vexa_debug_open_image(image, nullptr, 0), h);
  // Two opens gave one handle and took one reference on the image; the single close at the end
  // gives it back.
  EXPECT_EQ(image->refs, refs + 1);
  EXPECT_TRUE(vexa_debug_image_has_debug_info(image));

  VexaMethod* main = new_method(image, 0x06000001);
  VexaDebugMethodInfo* minfo = vexa_debug_lookup_method(main);
  ASSERT_NE(minfo, nullptr);
  // The method info is kept by the registry: a second lookup returns the same pointer, and the
  // test does not free it.
  EXPECT_EQ(vexa_debug_lookup_method(main), minfo);
  EXPECT_EQ(minfo->handle, h);
  char* file = nullptr;
  VexaSymSeqPoint* points = nullptr;
  int n = 0;
  // Returns the number of sequence points. The file name and the array are handed to the caller,
  // who frees both below.
  EXPECT_EQ(vexa_debug_get_seq_points(minfo, &file, nullptr, nullptr, &points, &n), 2);
  EXPECT_STREQ(file, "src/a.il");
  EXPECT_EQ(points[1].line, 4);
  vexaeg_g_free(file);
  vexaeg_g_free(points);
  EXPECT_EQ(vexa_debug_lookup_method(new_method(nullptr, 0x06000001)), nullptr);  // no handle knows it
  EXPECT_EQ(vexa_debug_lookup_method_async_debug_info(main), nullptr);

  // Native 12 -> IL 6 -> b.il:4.
  std::vector<VexaDebugLineNumberEntry> lines = {{0, 0}, {6, 12}};
  VexaDebugMethodJitInfo jit = jit_with_lines(lines);
  vexa_debug_add_method(main, &jit, nullptr);
  VexaDebugSourceLocation* loc = vexa_debug_lookup_source_location(main, 12, nullptr);
  ASSERT_NE(loc, nullptr);
  EXPECT_STREQ(loc->source_file, "b.il");
  EXPECT_EQ(loc->row, 4u);
  vexa_debug_free_source_location(loc);

  // Native 13 lies inside the entry that starts at 12, so the frame shows that entry's IL offset,
  // 6, and its source line.
  char* frame = vexa_debug_print_stack_frame(main, 13, nullptr);
  EXPECT_STREQ(frame, "at Demo.Program.Main () [0x00006] in b.il:4");
  vexaeg_g_free(frame);

  vexa_debug_close_image(image);
  EXPECT_EQ(image->refs, refs);
  EXPECT_FALSE(vexa_debug_image_has_debug_info(image));
}

// Knows a single offset: native 7 is IL 3. For the rest it returns -1, meaning no mapping.
int32_t seq_point_callback(VexaMethod*, int32_t native_offset) { return native_offset == 7 ? 3 : -1; }

TEST_F(DebugRegistry, FrameTextsWithoutSourceLocation) {
  TestContext ctx;
  VexaImageOpenStatus status;
  ModuleBuilder mb = metadata_test::small_assembly();
  Guid mvid;
  // Sixteen different bytes, so that the order in which the GUID is printed can be read off the
  // text.
  for (int i = 0; i < 16; i++) mvid[i] = (uint8_t)i;
  mb.tables().module.mvid = mvid;
  VexaImage* image = metadata_test::open_bytes(ctx, mb.build().bytes, &status);
  ASSERT_NE(image, nullptr);
  VexaMethod* m = new_method(image, 0x06000001);
  // With neither a record nor a callback there is no IL offset, so the text falls back to the
  // native offset in angle brackets.
  char* text = vexa_debug_print_stack_frame(m, 0x1c, nullptr);
  EXPECT_STREQ(text, "at Demo.Program.Main () <0x0001c>");
  vexaeg_g_free(text);

  std::vector<VexaDebugLineNumberEntry> lines = {{0x15, 0x10}};
  VexaDebugMethodJitInfo jit = jit_with_lines(lines);
  vexa_debug_add_method(m, &jit, nullptr);
  // The first three GUID fields are little-endian, so bytes 00 01 02 03 print as 03020100, 04 05
  // as 0504 and 06 07 as 0706; the last eight print in storage order, without dashes.
  const char* guid = "030201000504070608090a0b0c0d0e0f";
  text = vexa_debug_print_stack_frame(m, 0x1c, nullptr);
  EXPECT_EQ(std::string(text), std::string("at Demo.Program.Main () [0x00015] in <") + guid + ">:0");
  vexaeg_g_free(text);
  fake_runtime_aotid = "aot-1";
  text = vexa_debug_print_stack_frame(m, 0x1c, nullptr);
  // Reset before the check, since the variable is global and would add its suffix to later frame
  // texts.
  fake_runtime_aotid = nullptr;
  EXPECT_EQ(std::string(text), std::string("at Demo.Program.Main () [0x00015] in <") + guid + "#aot-1>:0");
  vexaeg_g_free(text);

  // Without a record, the installed callback supplies the IL offset.
  VexaMethod* other = new_method(image, 0x06000001);
  vexa_install_get_seq_point(seq_point_callback);
  char* found = vexa_debug_print_stack_frame(other, 7, nullptr);
  char* missing = vexa_debug_print_stack_frame(other, 8, nullptr);
  // Uninstalled before the results are checked, so that the callback does not reach later tests.
  vexa_install_get_seq_point(nullptr);
  EXPECT_EQ(std::string(found), std::string("at Demo.Program.Main () [0x00003] in <") + guid + ">:0");
  // The callback's -1 counts as no IL offset, which brings back the native form.
  EXPECT_STREQ(missing, "at Demo.Program.Main () <0x00008>");
  vexaeg_g_free(found);
  vexaeg_g_free(missing);
  vexa_image_close(image);
}

// Both calls run in the child process of EXPECT_DEATH. Calling ensure_debug_init inside the block
// makes the second initialisation fail whichever tests ran earlier, or when this one runs alone.
TEST(DebugRegistryDeathTest, InitialisationFaults) {
  EXPECT_DEATH(
      {
        ensure_debug_init();
        vexa_debug_init(VEXA_DEBUG_FORMAT_ON);
      },
      "!vexa_debug_initialized");
}

}  // namespace
