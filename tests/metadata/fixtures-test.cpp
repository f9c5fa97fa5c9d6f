// The assembler's fixtures read back through the image reader: identity,
// references, rows, method bodies split into basic blocks, File modules, and
// metadump's report.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "image-fixture.h"
#include "image-walk.h"
#include "metadata/assembly-load-context.h"
#include "metadata/assembly-name.h"
#include "metadata/basic-blocks.h"
#include "tools/metadump/dump.h"
#include "tools/metadump/method-body-reader.h"

namespace {

using metadata_test::TestContext;

std::string fixture(const char* name) { return std::string(METADATA_FIXTURE_DIR) + "/" + name; }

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
    EXPECT_STREQ(image->module_name, "Basic.dll");
    EXPECT_EQ(image->image_info->cli_header.pe.pe_magic, strcmp(name, "Basic.dll") == 0 ? 0x10B : 0x20B);
    EXPECT_EQ(vexa_image_get_table_rows(image, VEXA_TABLE_TYPEDEF), 2u);
    EXPECT_EQ(vexa_image_get_table_rows(image, VEXA_TABLE_METHOD), 3u);
    EXPECT_EQ(vexa_image_get_table_rows(image, VEXA_TABLE_FIELD), 2u);
    EXPECT_EQ(vexa_image_get_table_rows(image, VEXA_TABLE_PROPERTY), 1u);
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

  std::string text = metadump::dump_image(fixture("Basic.dll").c_str(), false, nullptr, &status);
  EXPECT_NE(text.find("assembly: Basic 1.2.3.4"), std::string::npos);
  EXPECT_NE(text.find("method 0x06000001 Main: default int32 (string[])"), std::string::npos);
}

TEST(Fixtures, MetadumpResolvesReferencesInADirectory) {
  // The core library is not in the directory, nor is "Missing"; LibB is found in its own subfolder. The core
  // library resolves all the same when an earlier caller of this process loaded it into the default context.
  VexaAssemblyName corlib_name{};
  corlib_name.name = "System.Private.CoreLib";
  bool corlib_loaded = vexa_alc_find_assembly(vexa_alc_get_default(), &corlib_name) != nullptr;
  int status = -1;
  std::string dir = fixture("loading");
  std::string json = metadump::dump_image(fixture("loading/App.exe").c_str(), true, dir.c_str(), &status);
  EXPECT_EQ(status, 0);
  std::string expected = corlib_loaded ? "\"resolved_refs\": [\"System.Private.CoreLib\", \"LibA\", \"LibB\"], "
                                         "\"missing_refs\": [\"Missing\"]"
                                       : "\"resolved_refs\": [\"LibA\", \"LibB\"], "
                                         "\"missing_refs\": [\"System.Private.CoreLib\", \"Missing\"]";
  EXPECT_NE(json.find(expected), std::string::npos) << json;
}

std::string blocks_of(VexaImage* image, const char* method) {
  uint32_t methods = vexa_image_get_table_rows(image, VEXA_TABLE_METHOD);
  for (uint32_t m = 0; m < methods; m++) {
    uint32_t cols[VEXA_METHOD_SIZE];
    vexa_metadata_decode_row(&image->tables[VEXA_TABLE_METHOD], (int)m, cols, VEXA_METHOD_SIZE);
    if (strcmp(vexa_metadata_string_heap(image, cols[VEXA_METHOD_NAME]), method) != 0)
      continue;
    metadump::MethodBody body;
    std::string error;
    if (!metadump::read_method_body(image, cols[VEXA_METHOD_RVA], &body, &error))
      return "body: " + error;
    VexaError err;
    error_init(&err);
    VexaSimpleBasicBlock* first = vexa_basic_block_split(nullptr, &err, &body.header);
    if (!first) {
      std::string msg = vexa_error_get_message(&err);
      vexa_error_cleanup(&err);
      return msg;
    }
    std::string out;
    for (VexaSimpleBasicBlock* bb = first; bb; bb = bb->next) {
      out += std::to_string(bb->start) + "-" + std::to_string(bb->end) + (bb->dead ? " dead" : " live");
      std::vector<int> succ;
      for (GSList* l = bb->out_bb; l; l = l->next)
        succ.push_back(static_cast<VexaSimpleBasicBlock*>(l->data)->start);
      std::sort(succ.begin(), succ.end());
      for (size_t i = 0; i < succ.size(); i++)
        out += (i ? " " : " -> ") + std::to_string(succ[i]);
      out += "\n";
    }
    vexa_basic_block_free(first);
    return out;
  }
  return "no method " + std::string(method);
}

TEST(Fixtures, BasicBlocksOfAssembledBodies) {
  TestContext ctx;
  VexaImage* image = open_fixture(ctx, "Bodies.dll");
  ASSERT_NE(image, nullptr);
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
  EXPECT_EQ(part->assembly_name, nullptr);
  vexa_image_close(image);
}

}  // namespace
