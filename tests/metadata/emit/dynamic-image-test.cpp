// Dynamic images: the record a fresh image starts with, the blob cache (its
// hash with sign-extended bytes, deduplication across split appends), table
// growth, the collision modes of the token registry, and the process-wide
// list of live images.
#include <string>
#include <vector>

#include "emit-fixture.h"
#include "eglib/glib.h"

namespace {

using emit_test::EmitTest;
using emit_test::hex;

// Collects log messages while an instance is in scope, then puts the previous handler back. The
// list is static because the handler is a plain function, so instances share it and must not be
// nested.
struct LogCapture {
  static std::vector<std::string>& messages() {
    static std::vector<std::string> m;
    return m;
  }
  static void handler(const char*, GLogLevelFlags, const char* message, void*) { messages().push_back(message); }
  GLogFunc previous;
  LogCapture() : previous(vexaeg_log_set_default_handler(handler, nullptr)) { messages().clear(); }
  ~LogCapture() { vexaeg_log_set_default_handler(previous, nullptr); }
};

// The bytes must already begin with their own length prefix, as the cache takes the length from
// there.
uint32_t blob(VexaDynamicImage* image, const std::string& bytes) {
  return vexa_dynamic_image_add_to_blob_cached(image, bytes.data(), (uint32_t)bytes.size(), nullptr, 0);
}

TEST_F(EmitTest, AFreshImageHasItsHeapsCodeLayoutAndCounters) {
  VexaImage* img = &image_->image;
  EXPECT_TRUE(img->is_dynamic);
  EXPECT_STREQ(img->name, "Dyn");
  EXPECT_EQ(img->assembly_name, img->name);
  EXPECT_STREQ(img->module_name, "Dyn.dll");
  EXPECT_STREQ(img->version, "v4.0.30319");
  EXPECT_EQ(img->metadata_major, 1);
  EXPECT_EQ(img->metadata_minor, 1);
  // One reference slot exists from the start but is empty, so code that walks the references must
  // expect null.
  EXPECT_EQ(img->nreferences, 1);
  EXPECT_EQ(img->references[0], nullptr);
  EXPECT_EQ(image_->pe_kind, 1u);
  EXPECT_EQ(image_->machine, 0x14cu);

  // Each heap starts with a zero byte, which makes offset 0 the empty entry.
  EXPECT_EQ(hex(image_->blob.data, image_->blob.index), "00");
  EXPECT_EQ(hex(image_->us.data, image_->us.index), "00");
  EXPECT_EQ(hex(image_->sheap.data, image_->sheap.index), "00");

  // Entry stub 16, IAT 8, IDT 40, hint 2, two 12-byte names, ILT 8, padding
  // to 4, CLI header 136.
  EXPECT_EQ(image_->iat_offset, 16u);
  EXPECT_EQ(image_->idt_offset, 24u);
  // The offsets add up: 16 + 8 = 24, + 40 = 64, + 2 + 12 + 12 = 90, + 8 = 98, padded to 100, + 136
  // = 236.
  EXPECT_EQ(image_->imp_names_offset, 64u);
  EXPECT_EQ(image_->ilt_offset, 90u);
  EXPECT_EQ(image_->cli_header_offset, 100u);
  EXPECT_EQ(image_->code.index, 236u);
  EXPECT_EQ(hex(image_->code.data, 2), "ff 25");
  // The names start at 64 and the two-byte hint comes first, hence 66. With its terminator this
  // name fills 12 bytes.
  EXPECT_EQ(std::string(image_->code.data + 66), "_CorExeMain");

  struct Row {
    int table;
    int columns;
  } rows[] = {{0x00, 5}, {0x01, 3}, {0x02, 6}, {0x03, 0}, {0x0A, 3}, {0x11, 1}, {0x1A, 1},
              {0x1B, 1}, {0x20, 9}, {0x23, 9}, {0x2B, 2}, {0x2C, 2}, {0x2D, 0}, {0x37, 0}};
  for (const Row& row : rows) {
    EXPECT_EQ(image_->tables[row.table].columns, row.columns) << row.table;
    // Row 0 is reserved, so the next free row is 1 while the table still has no rows.
    EXPECT_EQ(image_->tables[row.table].next_idx, 1u) << row.table;
    EXPECT_EQ(image_->tables[row.table].rows, 0u) << row.table;
  }
}

TEST_F(EmitTest, TheBlobCacheReturnsTheFirstOffsetOfEqualBlobs) {
  // An empty blob is just its zero length byte. It matches the byte already at offset 0, so the
  // heap does not grow.
  EXPECT_EQ(blob(image_, std::string(1, '\0')), 0u);
  EXPECT_EQ(image_->blob.index, 1u);

  // The literal is split because a hex escape takes in all hex digits that follow: "\x03abc" would
  // be read as one character.
  uint32_t abc = blob(image_, "\x03" "abc");
  EXPECT_EQ(abc, 1u);
  EXPECT_EQ(blob(image_, "\x03" "abc"), abc);
  // The same bytes in two parts are the same blob.
  EXPECT_EQ(vexa_dynamic_image_add_to_blob_cached(image_, "\x03" "a", 2, "bc", 2), abc);
  uint32_t abd = blob(image_, "\x03" "abd");
  // The first blob fills offsets 1 to 4, its length byte and three characters, so the next one
  // starts at 5 and ends at 9.
  EXPECT_EQ(abd, 5u);
  EXPECT_EQ(image_->blob.index, 9u);
  EXPECT_EQ(hex(image_->blob.data, image_->blob.index), "00 03 61 62 63 03 61 62 64");
}

TEST(BlobEntry, HashAndEqualityReadTheLengthPrefix) {
  // The hash starts at 0 and for each counted byte becomes hash * 31 + byte, so "ab" gives 97 * 31
  // + 98 = 3105. Bytes are signed: 0x80 counts as -128, and 0x01 0xFF gives 31 - 1 = 30.
  struct Case {
    std::string key;
    uint32_t hash;
  } cases[] = {
      {std::string("\x00", 1), 0u},
      {std::string("\x00" "zz", 3), 0u},  // bytes after a zero length do not count
      {"\x01" "a", 97u},
      {"\x02" "ab", 97u * 31 + 98},
      {"\x01\x80", 0xFFFFFF80u},                 // a byte above 0x7F is signed
      {"\x02\x80\x01", (uint32_t)(-128 * 31 + 1)},
      {"\x02\x01\xFF", 31u - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(vexa_blob_entry_hash(c.key.data()), c.hash) << hex(c.key.data(), c.key.size());

  EXPECT_TRUE(vexa_blob_entry_equal("\x02" "abX", "\x02" "abY"));  // only the counted bytes
  EXPECT_FALSE(vexa_blob_entry_equal("\x02" "ab", "\x02" "ac"));
  EXPECT_FALSE(vexa_blob_entry_equal("\x01" "a", "\x02" "ab"));
  // A two-byte length prefix: 0x80 0x81 = 129 bytes.
  std::string a = "\x80\x81" + std::string(129, 'x'), b = a;
  EXPECT_TRUE(vexa_blob_entry_equal(a.data(), b.data()));
  // Index 130 is the last of the 129 counted bytes after the two-byte prefix, so a comparison that
  // stopped short would miss the change.
  b[130] = 'y';
  EXPECT_FALSE(vexa_blob_entry_equal(a.data(), b.data()));
}

TEST(DynamicTable, GrowsTo16RowsThenDoublesKeepingRows) {
  VexaDynamicTable table = {};
  table.columns = 2;
  // Row 0 takes up space too, and the table doubles once rows + 1 reaches the allocation: 14 rows
  // fit in 16, but 15 lead to 32. The last step shows that a smaller count lowers `rows` and keeps
  // the memory.
  struct Step {
    uint32_t rows;
    uint32_t alloc;
  } steps[] = {{1, 16}, {14, 16}, {15, 32}, {30, 32}, {31, 64}, {3, 64}};
  vexa_dynimage_alloc_table(&table, 1);
  // Row 1, column 1 of a two-column table. The value has to survive each later reallocation.
  table.values[1 * 2 + 1] = 0xABCD;
  for (const Step& step : steps) {
    vexa_dynimage_alloc_table(&table, step.rows);
    EXPECT_EQ(table.rows, step.rows);
    EXPECT_EQ(table.alloc_rows, step.alloc) << step.rows;
    EXPECT_EQ(table.values[1 * 2 + 1], 0xABCDu);
  }
  vexaeg_g_free(table.values);
}

TEST_F(EmitTest, RegistrationWarnsOnCollisionsItsModeDoesNotAllowAndTheNewObjectWins) {
  // NEW warns on any collision, SAME_OBJECT when the object differs, and OVERWRITE on neither.
  struct Case {
    uint32_t mode;
    bool same_object;
    bool warns;
  } cases[] = {
      {VEXA_DYN_IMAGE_TOK_NEW, false, true},          {VEXA_DYN_IMAGE_TOK_NEW, true, true},
      {VEXA_DYN_IMAGE_TOK_SAME_OBJECT, false, true},  {VEXA_DYN_IMAGE_TOK_SAME_OBJECT, true, false},
      {VEXA_DYN_IMAGE_TOK_OVERWRITE, false, false},   {VEXA_DYN_IMAGE_TOK_OVERWRITE, true, false},
  };
  uint32_t token = 0x70000100;
  for (const Case& c : cases) {
    // A fresh token per case keeps earlier registrations from causing a collision of their own.
    token++;
    VexaObjectHandle first = vexa_handle_new(str("first"), nullptr);
    VexaObjectHandle second = c.same_object ? first : vexa_handle_new(str("second"), nullptr);
    vexa_dynamic_image_register_token(image_, token, first, VEXA_DYN_IMAGE_TOK_NEW);
    // Capturing starts after the first registration, so the messages can come only from the
    // second.
    LogCapture log;
    vexa_dynamic_image_register_token(image_, token, second, c.mode);
    EXPECT_EQ(!LogCapture::messages().empty(), c.warns) << c.mode << " " << c.same_object;
    if (c.warns) {
      EXPECT_NE(LogCapture::messages()[0].find("vexa_dynamic_image_register_token"), std::string::npos);
    }
    EXPECT_EQ(vexa_dynamic_image_lookup_token_raw(image_, token), *second);
  }
}

TEST_F(EmitTest, AnUnregisteredTokenHasNoObject) {
  VexaError error;
  // An unknown token is not an error: the handle is null and the error stays clear, so callers
  // have to test the handle.
  VexaObjectHandle found = vexa_dynamic_image_get_registered_token(image_, 0x02000001, &error);
  EXPECT_TRUE(is_ok(&error));
  EXPECT_TRUE(VEXA_HANDLE_IS_NULL(found));
  VexaObjectHandle s = vexa_handle_new(str("s"), nullptr);
  vexa_dynamic_image_register_token(image_, 0x02000001, s, VEXA_DYN_IMAGE_TOK_NEW);
  EXPECT_EQ(*vexa_dynamic_image_get_registered_token(image_, 0x02000001, &error), *s);
  EXPECT_TRUE(VEXA_HANDLE_IS_NULL(vexa_dynamic_image_get_registered_token(image_, 0x02000002, &error)));
}

TEST_F(EmitTest, TheListOfDynamicImagesHoldsExactlyTheLiveOnes) {
  VexaDynamicImage* made[3];
  for (int i = 0; i < 3; i++)
    made[i] = vexa_dynamic_image_create(nullptr, vexaeg_g_strdup("L"), vexaeg_g_strdup("L.dll"));
  EXPECT_TRUE(vexa_dynamic_image_is_live(&image_->image));
  for (VexaDynamicImage* image : made) EXPECT_TRUE(vexa_dynamic_image_is_live(&image->image));
  VexaImage* closed = &made[1]->image;
  // Closing the middle one of the three shows that its removal leaves the neighbours listed.
  vexa_image_close(closed);
  EXPECT_FALSE(vexa_dynamic_image_is_live(closed));  // compared by address only
  EXPECT_TRUE(vexa_dynamic_image_is_live(&made[0]->image));
  EXPECT_TRUE(vexa_dynamic_image_is_live(&made[2]->image));
  vexa_image_close(&made[0]->image);
  vexa_image_close(&made[2]->image);
  EXPECT_TRUE(vexa_dynamic_image_is_live(&image_->image));
}

TEST_F(EmitTest, ARowOfAnEmittedTableDecodesFromItsValuesAndOutOfRangeRowsAreErrors) {
  VexaDynamicTable* refs = &image_->tables[0x1A];  // ModuleRef: one column
  vexa_dynimage_alloc_table(refs, 2);
  refs->values[1] = 11;  // row 0
  refs->values[2] = 22;  // row 1
  uint32_t cols[1] = {};
  VexaError error;
  error_init(&error);
  // Decoding takes a zero-based row while the values start at row 1, so index 1 reads values[2].
  ASSERT_TRUE(vexa_metadata_decode_row_dynamic_checked(image_, refs, 1, cols, 1, &error));
  EXPECT_EQ(cols[0], 22u);

  // With two rows the valid indexes are 0 and 1. The column count must match exactly, so asking
  // for 2 of 1 fails even on a valid row.
  struct Case {
    int row;
    int count;
    const char* message;
  } cases[] = {{2, 1, "row index 2 out of bounds: 2 rows: Dyn"},
               {-1, 1, "row index -1 out of bounds: 2 rows: Dyn"},
               {0, 2, "res_size 2 != count 1: Dyn"}};
  for (const Case& c : cases) {
    // The sevens make any write by a failing call visible.
    uint32_t wide[2] = {7, 7};
    EXPECT_FALSE(vexa_metadata_decode_row_dynamic_checked(image_, refs, c.row, wide, c.count, &error)) << c.message;
    EXPECT_STREQ(vexa_error_get_message(&error), c.message);
    EXPECT_EQ(wide[0], 7u) << "nothing is written on failure";
    vexa_error_cleanup(&error);
    error_init(&error);
  }
}

TEST_F(EmitTest, ClassesAppendedToTheReflectionInfoSetAreListedNewestFirst) {
  // Zeroed records with just the image filled in are enough here, since the image named by the
  // class is where the list is kept.
  auto* first = static_cast<VexaClass*>(vexaeg_malloc0(sizeof(VexaClass)));
  auto* second = static_cast<VexaClass*>(vexaeg_malloc0(sizeof(VexaClass)));
  first->image = second->image = &image_->image;
  vexa_image_append_class_to_reflection_info_set(first);
  vexa_image_append_class_to_reflection_info_set(second);
  auto* list = static_cast<GSList*>(image_->image.reflection_info_unregister_classes);
  ASSERT_NE(list, nullptr);
  // Classes are put at the head of the list, so the second one appended comes first.
  EXPECT_EQ(list->data, second);
  ASSERT_NE(list->next, nullptr);
  EXPECT_EQ(list->next->data, first);
  EXPECT_EQ(list->next->next, nullptr);
  vexaeg_g_free(first);
  vexaeg_g_free(second);
}

}  // namespace
