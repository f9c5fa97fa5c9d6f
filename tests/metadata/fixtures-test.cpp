// The assembler's fixtures read back through the image reader: identity,
// references, rows, method bodies split into basic blocks, File modules, and
// metadump's report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "corlib-fixture.h"
#include "image-fixture.h"
#include "image-walk.h"
#include "metadata/image/basic-blocks.h"
#include "metadata/loader/method-body.h"
#include "tools/metadump/dump.h"

namespace {

using metadata_test::TestContext;

std::string fixture(const char* name) { return std::string(METADATA_FIXTURE_DIR) + "/" + name; }

// A failed open is recorded with EXPECT because gtest's ASSERT macros cannot leave a function that
// returns a value. The caller gets the null back and has to check it before using the image.
VexaImage* open_fixture(TestContext& ctx, const char* name) {
  VexaImageOpenStatus status;
  VexaImage* image = vexa_image_open_a_lot(ctx.alc(), fixture(name).c_str(), &status, nullptr);
  EXPECT_NE(image, nullptr) << name << ": " << vexa_image_last_load_error();
  return image;
}

TEST(Fixtures, BasicAssemblyInBothPEFormats) {
  for (const char* name : {"Basic.dll", "BasicPlus.dll"}) {
    TestContext ctx;
    VexaImage* image = open_fixture(ctx, name);
    ASSERT_NE(image, nullptr);
    EXPECT_STREQ(image->assembly_name, "Basic");
    // The name comes from the metadata, not from the path: BasicPlus.dll also calls its module
    // Basic.dll.
    EXPECT_STREQ(image->module_name, "Basic.dll");
    EXPECT_EQ(image->image_info->cli_header.pe.pe_magic, strcmp(name, "Basic.dll") == 0 ? 0x10B : 0x20B);
    EXPECT_EQ(vexa_image_get_table_rows(image, VEXA_TABLE_TYPEDEF), 2u);
    EXPECT_EQ(vexa_image_get_table_rows(image, VEXA_TABLE_METHOD), 3u);
    EXPECT_EQ(vexa_image_get_table_rows(image, VEXA_TABLE_FIELD), 2u);
    EXPECT_EQ(vexa_image_get_table_rows(image, VEXA_TABLE_PROPERTY), 1u);
    // A token holds the table number in its top byte and a 1-based row in the low 24 bits, while
    // the row decoder counts from 0. For 0x06000001 that gives table 6, row 1, and so index 0.
    uint32_t entry = vexa_image_get_entry_point(image);
    EXPECT_EQ(entry >> 24, (uint32_t)VEXA_TABLE_METHOD);
    uint32_t name_idx =
        vexa_metadata_decode_row_col(&image->tables[VEXA_TABLE_METHOD], (int)(entry & 0xFFFFFF) - 1, VEXA_METHOD_NAME);
    EXPECT_STREQ(vexa_metadata_string_heap(image, name_idx), "Main");
    metadata_test::walk_image(image);
    vexa_image_close(image);
  }
}

TEST(Fixtures, MetadumpJsonReport) {
  int status = -1;
  std::string json = metadump::dump_image(fixture("Basic.dll").c_str(), true, nullptr, &status);
  EXPECT_EQ(status, 0);
  // The report is compared whole, down to key order, spacing and the final newline, so a change to
  // the JSON layout or to the rows of Basic.dll has to be matched here.
  EXPECT_EQ(json,
            "{\"assembly\": {\"name\": \"Basic\", \"version\": [1, 2, 3, 4]}, \"assembly_refs\": [{\"name\": "
            "\"System.Private.CoreLib\", \"version\": [8, 0, 0, 0]}, {\"name\": \"Helpers\", \"version\": [2, 1, 0, "
            "7]}], \"rows\": {\"Module\": 1, \"TypeRef\": 1, \"TypeDef\": 2, \"Field\": 2, \"MethodDef\": 3, "
            "\"Param\": 1, \"MemberRef\": 1, \"PropertyMap\": 1, \"Property\": 1, \"MethodSemantics\": 1, \"Assembly\": 1, "
            "\"AssemblyRef\": 2}, \"method_bodies\": 3, \"user_strings\": 2, \"signatures\": 5, \"errors\": []}\n");

  std::string module = metadump::dump_image(fixture("Part.netmodule").c_str(), true, nullptr, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(module.find("\"assembly\""), std::string::npos);  // a module without an Assembly row

  std::string missing = metadump::dump_image(fixture("Missing.dll").c_str(), true, nullptr, &status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(missing.find("\"errors\": [\"cannot open"), std::string::npos);

  std::string directory = metadump::dump_image(METADATA_FIXTURE_DIR, true, nullptr, &status);
  EXPECT_EQ(status, 1);
  // The match takes in both brackets, which proves that this message is the only error.
  // METADATA_FIXTURE_DIR is joined by literal concatenation and so has to be a string literal.
  EXPECT_NE(directory.find("\"errors\": [\"" METADATA_FIXTURE_DIR " is a directory, not an image\"]"),
            std::string::npos)
      << directory;

  std::string text = metadump::dump_image(fixture("Basic.dll").c_str(), false, nullptr, &status);
  EXPECT_NE(text.find("assembly: Basic 1.2.3.4"), std::string::npos);
  EXPECT_NE(text.find("method 0x06000001 Main: default int32 (string[])"), std::string::npos);
}

TEST(Fixtures, MetadumpResolvesReferencesInADirectory) {
  int status = -1;
  // The core library's folder is searched too: App.exe's references are
  // recorded once per process, and other tests of this process load them
  // with the core library found.
  std::string dir = fixture("loading") + ":" + std::filesystem::path(VEXA_CORLIB_PATH).parent_path().string();
  std::string json = metadump::dump_image(fixture("loading/App.exe").c_str(), true, dir.c_str(), &status);
  // A reference found in none of the folders goes into missing_refs and does not count as a
  // failure, so the status stays 0.
  EXPECT_EQ(status, 0);
  // "Missing" is nowhere; LibB is found in its own subfolder.
  EXPECT_NE(json.find("\"resolved_refs\": [\"System.Private.CoreLib\", \"LibA\", \"LibB\"], \"missing_refs\": [\"Missing\"]"),
            std::string::npos)
      << json;
}

// metadump counts a body only when the runtime's header reader accepts it and its clauses lie in its code.
TEST(Fixtures, MetadumpReportsBodiesTheReaderRejects) {
  using namespace imagewriter;
  ExceptionClause past_code;
  past_code.flags = CLAUSE_FINALLY;
  past_code.try_length = 1;
  // The handler would cover offsets 1 to 6 of a 3-byte body. The try range, 0 to 1, does fit, so
  // the handler's length alone puts the clause outside.
  past_code.handler_offset = 1;
  past_code.handler_length = 5;  // the code has 3 bytes
  MethodBody outside;
  outside.il = {0x00, 0xDC, 0x2A};
  outside.clauses = {past_code};
  MethodBody bad_format;
  bad_format.raw = Bytes{0x00, 0x2A};  // format bits 0: neither tiny nor fat
  const struct {
    const char* what;
    MethodBody body;
    const char* error;
  } cases[] = {
      {"clause past the code", outside, "MethodDef row 3: exception clause 0 lies outside the code"},
      {"bad header format", bad_format, "MethodDef row 3: Invalid method header format 0"},
  };
  for (const auto& c : cases) {
    // A fresh builder for each case keeps the two bad bodies apart. The added method becomes
    // MethodDef row 3, behind the two methods already there, and the expected messages name that
    // row.
    ModuleBuilder mb = metadata_test::small_assembly();
    mb.add_method(make_token(kTypeDef, 2), {0, 0x0096, "Bad", Bytes{0, 0, 1}, mb.add_method_body(c.body)});
    // Per process: CTest runs this binary whole and shuffled at the same time.
    std::string path = testing::TempDir() + "metadump-body-" + std::to_string(getpid()) + ".dll";
    Bytes bytes = mb.build().bytes;
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    int status = -1;
    std::string json = metadump::dump_image(path.c_str(), true, nullptr, &status);
    // The report is already in memory, so the file can go before the checks and is not left behind
    // when one of them fails.
    remove(path.c_str());
    // The one body counted belongs to small_assembly; the method added here must not raise the
    // number.
    EXPECT_NE(json.find("\"method_bodies\": 1,"), std::string::npos) << c.what << ": " << json;
    EXPECT_NE(json.find(std::string("\"errors\": [\"") + c.error + "\"]"), std::string::npos) << c.what << ": " << json;
  }
}

// Looks the method up by name in the MethodDef table, parses its body, splits it and returns the
// printed blocks. A failure comes back as text too, so a mismatch in the caller's comparison shows
// the reason. If two methods share the name, the first row wins.
std::string blocks_of(VexaImage* image, const char* method) {
  uint32_t methods = vexa_image_get_table_rows(image, VEXA_TABLE_METHOD);
  for (uint32_t m = 0; m < methods; m++) {
    uint32_t cols[VEXA_METHOD_SIZE];
    vexa_metadata_decode_row(&image->tables[VEXA_TABLE_METHOD], (int)m, cols, VEXA_METHOD_SIZE);
    if (strcmp(vexa_metadata_string_heap(image, cols[VEXA_METHOD_NAME]), method) != 0)
      continue;
    uint32_t available = 0;
    const char* body = vexa_image_rva_map_bounded(image, cols[VEXA_METHOD_RVA], &available);
    VexaError err;
    VexaMethodHeader* header = vexa_metadata_parse_mh_bounded(image, nullptr, body, available, &err);
    VexaSimpleBasicBlock* first = header ? vexa_basic_block_split(nullptr, &err, header) : nullptr;
    // Freed before the error check so that both outcomes release it. The blocks are printed after
    // this, so they must not depend on the header's memory.
    vexa_metadata_free_mh(header);
    // Null covers a header that did not parse as well as a split that failed. The message is
    // copied into a string before the cleanup.
    if (!first) {
      std::string msg = vexa_error_get_message(&err);
      vexa_error_cleanup(&err);
      return msg;
    }
    char* text = vexa_basic_block_print(first);
    std::string out = text;
    vexaeg_g_free(text);
    vexa_basic_block_free(first);
    return out;
  }
  return "no method " + std::string(method);
}

TEST(Fixtures, BasicBlocksOfAssembledBodies) {
  // The catch clauses name the core library's classes.
  ASSERT_NE(metadata_test::corlib(), nullptr);
  TestContext ctx;
  VexaImage* image = open_fixture(ctx, "Bodies.dll");
  ASSERT_NE(image, nullptr);
  // Each line gives a block's start, its exclusive end, whether it can be reached, and the offsets
  // it may go to next. In Loop the block 0-4 ends in a conditional branch, so it lists the
  // fall-through 4 and the target 14. In DeadAfterBranch the branch jumps over 2-4, which is dead
  // yet still lists its successor. Handler and filter blocks, such as 3-6 in Handlers, are live
  // although no line leads to them.
  struct Case { const char* method; const char* blocks; } cases[] = {
      {"Straight", "0-2 live\n"},
      // br.s L_end(2); ldc.i4.5; pop; L_end: ldarg.0; ret
      {"DeadAfterBranch", "0-2 live -> 4\n2-4 dead -> 4\n4-6 live\n"},
      // head 0: ldloc.0 ldarg.0 bge.s done(4) | 4..14 body, br.s head | done: 14
      {"Loop", "0-4 live -> 4 14\n4-14 live -> 0\n14-16 live\n"},
      // ldarg.0; switch(3) at 1 ends at 18; ldc.i4.0 ret; L_a: 20; L_b: 22
      {"Switch", "0-18 live -> 18 20 22\n18-20 live\n20-22 live\n22-24 live\n"},
      // try { try { nop leave.s } catch { pop leave.s } leave.s } finally { endfinally } ret
      {"Handlers", "0-3 live -> 6\n3-6 live -> 6\n6-8 live -> 9\n8-9 live\n9-10 live\n"},
      // try { leave.s } filter { pop ldc.i4.1 endfilter } { pop leave.s } ret
      {"Filtered", "0-2 live -> 9\n2-6 live\n6-9 live -> 9\n9-10 live\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(blocks_of(image, c.method), c.blocks) << c.method;
  vexa_image_close(image);
}

TEST(Fixtures, FileModuleOfAManifest) {
  VexaAssemblyLoadContext* alc = vexa_alc_get_default();
  VexaImageOpenStatus status;
  VexaImage* image = vexa_image_open_a_lot(alc, fixture("Manifest.dll").c_str(), &status, nullptr);
  ASSERT_NE(image, nullptr) << vexa_image_last_load_error();
  ASSERT_EQ(vexa_image_get_table_rows(image, VEXA_TABLE_FILE), 1u);
  VexaError error;
  error_init(&error);
  VexaImage* part = vexa_image_load_file_for_image_checked(image, 1, &error);
  ASSERT_NE(part, nullptr);
  EXPECT_STREQ(part->module_name, "Part.netmodule");
  // A netmodule has no Assembly row, hence a module name but no assembly name.
  EXPECT_EQ(part->assembly_name, nullptr);
  vexa_image_close(image);
}

}  // namespace
