// The portable PDB reader: the debug directory, finding and checking the
// symbol file (beside the image, embedded, the image itself), and decoding
// documents, sequence points, locations and async stepping data, including
// the damaged forms each check exists for.
#include <gtest/gtest.h>

#include <string.h>

#include <functional>

#include "metadata/image/image.h"
#include "pdb-fixture.h"
#include "tools/imagewriter/pdb-encoders.h"

namespace {

using namespace pdb_test;
using metadata_test::TestContext;

// Holds no state of its own. The tests here build or load their own image and symbol file, so a
// row that damages one PDB can't affect the next.
class PortablePdb : public ::testing::Test {
 protected:
  void SetUp() override { ensure_debug_init(); }
};

// Returns a pointer into the vector itself, so edits through it change what the writer emits, and
// a later push_back may leave it dangling. The result is null when no entry has the type, and the
// callers dereference it unchecked: an edit must match a PdbKind that produces the entry it asks
// for.
DebugEntry* entry_of(std::vector<DebugEntry>& entries, uint32_t type) {
  for (DebugEntry& e : entries)
    if (e.type == type) return &e;
  return nullptr;
}

// How each variant of the writer's output is taken: symbols found or not.
TEST_F(PortablePdb, WriterVariantsAreAcceptedOrRefused) {
  // One row of the table. `edit` changes the debug entries before the image is written, `pdb_raw`
  // changes the PDB's own tables and streams, and `patch` changes the finished image bytes.
  struct Case {
    const char* what;
    PdbKind kind;
    // Whether the PDB is also put beside the image. With an embedded kind this decides if there is
    // something to fall back on once the embedded entry is rejected.
    bool write_pdb;
    std::function<void(std::vector<DebugEntry>&)> edit;
    RawOverrides pdb_raw;
    bool found;
    bool embedded;
    // Defaults to null so that rows without it can stop after `embedded`. It is for damage that
    // editing debug entries can't produce, such as a wrong address in the PE header.
    std::function<void(Image&)> patch = nullptr;
  };
  // Turns an edit of the CodeView entry into an edit of the whole list. `f` is captured by value
  // because the returned lambda outlives this call. The entry's data is the 4-byte RSDS magic, a
  // 16-byte GUID, a 4-byte age and a NUL-terminated path: `data[4]` is therefore the first GUID
  // byte, and 23 bytes is one short of the 24 that come before the path.
  auto cv = [](std::function<void(DebugEntry&)> f) {
    return [f](std::vector<DebugEntry>& e) { f(*entry_of(e, kDebugCodeView)); };
  };
  // The same wrapper for the embedded entry, whose data is a 4-byte magic, the uncompressed size
  // as a 32-bit value at offset 4, and deflate bytes from offset 8. A size of 7 therefore cuts the
  // header itself, while flipping bytes 8 and 9 damages the compressed stream and leaves the
  // header intact.
  auto em = [](std::function<void(DebugEntry&)> f) {
    return [f](std::vector<DebugEntry>& e) { f(*entry_of(e, kDebugEmbeddedPdb)); };
  };
  // Makes the ids disagree from the PDB's side: the image's CodeView entry stays as written and
  // the #Pdb stream is replaced. The GUID and time stamp rows do the opposite.
  RawOverrides other_id;
  other_id.replace_streams.push_back({"#Pdb", pdb_stream(0, 0, {})});
  // Rows with a damaged embedded entry come in two groups. With a bad magic, version or header
  // length the entry is passed over and the sibling is loaded, so `found` is true and `embedded`
  // false. With damaged contents or a wrong size claim no sibling is written, and nothing may be
  // found. Deflate expands at most about 1032 to 1, so a claim of 1033 times the compressed length
  // can't be true. The directory row overwrites the address in data directory 6, the debug
  // directory, where each directory takes 8 bytes.
  std::vector<Case> cases = {
      {"sibling", PdbKind::Sibling, true, nullptr, {}, true, false},
      {"sibling missing", PdbKind::Sibling, false, nullptr, {}, false, false},
      {"embedded", PdbKind::Embedded, false, nullptr, {}, true, true},
      {"no symbols", PdbKind::None, false, nullptr, {}, false, false},
      {"other GUID", PdbKind::Sibling, true, cv([](DebugEntry& e) { e.data[4] ^= 1; }), {}, false, false},
      {"other time stamp", PdbKind::Sibling, true, cv([](DebugEntry& e) { e.time_date_stamp ^= 1; }), {}, false,
       false},
      {"other #Pdb id", PdbKind::Sibling, true, nullptr, other_id, false, false},
      {"CodeView minor version", PdbKind::Sibling, true, cv([](DebugEntry& e) { e.minor_version = 0; }), {}, false,
       false},
      {"RSDS magic", PdbKind::Sibling, true, cv([](DebugEntry& e) { e.data[0] = 'X'; }), {}, false, false},
      {"RSDS data of 23 bytes", PdbKind::Sibling, true, cv([](DebugEntry& e) { e.size_of_data = 23; }), {}, false,
       false},
      {"RSDS path without NUL", PdbKind::Sibling, true, cv([](DebugEntry& e) { e.data.pop_back(); }), {}, false,
       false},
      {"RSDS data past the file", PdbKind::Sibling, true, cv([](DebugEntry& e) { e.pointer_to_raw_data = 0xFFFFFFF0; }),
       {}, false, false},
      {"RSDS size past the file", PdbKind::Sibling, true, cv([](DebugEntry& e) { e.size_of_data = 0xFFFFFFFF; }), {},
       false, false},
      {"directory outside the sections", PdbKind::Sibling, true, nullptr, {}, false, false,
       [](Image& img) { store_u32(img.bytes, img.layout.data_directories.offset + 6 * 8, 0x7FFF0000); }},
      // An embedded entry without the magic is ignored: the sibling is used.
      {"embedded magic", PdbKind::Embedded, true, em([](DebugEntry& e) { e.data[0] = 'X'; }), {}, true, false},
      {"embedded minor version", PdbKind::Embedded, true, em([](DebugEntry& e) { e.minor_version = 0; }), {}, true,
       false},
      {"embedded of 7 bytes", PdbKind::Embedded, true, em([](DebugEntry& e) { e.size_of_data = 7; }), {}, true, false},
      {"broken deflate", PdbKind::Embedded, false, em([](DebugEntry& e) { e.data.resize(e.data.size() / 2); }), {},
       false, false},
      {"deflate bytes damaged", PdbKind::Embedded, false, em([](DebugEntry& e) { e.data[8] ^= 0xFF; e.data[9] ^= 0x55; }),
       {}, false, false},
      {"size claim too small", PdbKind::Embedded, false,
       em([](DebugEntry& e) { store_u32(e.data, 4, load_u32(e.data, 4) - 1); }), {}, false, false},
      {"size claim too large", PdbKind::Embedded, false,
       em([](DebugEntry& e) { store_u32(e.data, 4, load_u32(e.data, 4) + 1); }), {}, false, false},
      {"size claim beyond the ratio", PdbKind::Embedded, false,
       em([](DebugEntry& e) { store_u32(e.data, 4, (uint32_t)(e.data.size() - 8) * 1033); }), {}, false, false},
      {"size claim of 4 GiB", PdbKind::Embedded, false, em([](DebugEntry& e) { store_u32(e.data, 4, 0xFFFFFFFF); }),
       {}, false, false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawOverrides raw;
    raw.debug_entries = c.edit;
    Image img = with_symbols(c.kind, raw, c.pdb_raw);
    if (c.patch) c.patch(img);
    // Capturing starts before the image is opened because the symbol file is looked for during
    // that step, and a mismatch is logged then.
    LogCapture log;
    Opened l(img, c.write_pdb);
    // Damaged debug data must cost the symbols and not the image, so the image has to open in the
    // refused rows too.
    ASSERT_NE(l.image, nullptr);
    EXPECT_EQ(l.ppdb != nullptr, c.found);
    if (l.ppdb) {
      EXPECT_EQ(l.ppdb->is_embedded != 0, c.embedded);
      // Acceptance alone would not show that the right bytes were read, so method 1 is decoded as
      // well and must give its two points.
      EXPECT_EQ(seq_points(l.ppdb, 1).points.size(), 2u);
    }
    // The row's label is part of the test: those containing "other" expect the mismatch warning,
    // and the remaining rows must not log it, even when their symbols are refused. Renaming a row
    // can change what it checks.
    const bool mismatch = strstr(c.what, "other") != nullptr;
    EXPECT_EQ(log.saw("doesn't match image"), mismatch);
  }
}

TEST_F(PortablePdb, MismatchWarningNamesBothFiles) {
  RawOverrides raw;
  // Byte 5 is the second byte of the GUID, which starts after the 4-byte magic. One flipped bit is
  // enough for the sibling to be refused.
  raw.debug_entries = [](std::vector<DebugEntry>& e) { entry_of(e, kDebugCodeView)->data[5] ^= 1; };
  LogCapture log;
  Opened l(with_symbols(PdbKind::Sibling, raw));
  EXPECT_EQ(l.ppdb, nullptr);
  // Both names have to occur in one message that begins with "Symbol file "; two separate messages
  // naming one file each would not pass.
  bool found = false;
  for (const std::string& m : LogCapture::messages())
    found = found || (m.find("Symbol file ") == 0 && m.find("Sym.pdb doesn't match image ") != std::string::npos &&
                      m.find("Sym.dll") != std::string::npos);
  EXPECT_TRUE(found);
}

TEST_F(PortablePdb, DebugDirectoryEntries) {
  WriteOptions o;
  o.pdb = PdbKind::Embedded;
  o.pdb_path = "dir/Sym.pdb";
  Guid last{};
  last[0] = 0x42;
  RawOverrides raw;
  // Captures `last` by reference and runs inside build(), so `last` must still be alive and filled
  // in by then.
  raw.debug_entries = [&](std::vector<DebugEntry>& e) {
    // Copied by value on purpose: entry_of points into the vector that the push_back below may
    // reallocate. The copy keeps the first entry's path and age, which is why those are still
    // expected, while the GUID and the stamp of 77 must come from the copy.
    DebugEntry second = *entry_of(e, kDebugCodeView);  // the last RSDS entry wins
    std::copy(last.begin(), last.end(), second.data.begin() + 4);
    second.time_date_stamp = 77;
    e.push_back(second);
    DebugEntry no_nul = *entry_of(e, kDebugPdbChecksum);  // a name without NUL: skipped
    no_nul.data = Bytes{'M', 'D', '5'};
    e.push_back(no_nul);
  };
  Image img = module_with_lines().build(o, raw);
  Opened l(img);
  VexaImage* image = l.image;
  ASSERT_NE(image, nullptr);
  uint8_t guid[16];
  int32_t age = 0, stamp = 0, usize = 0, csize = 0;
  const uint8_t* embedded = nullptr;
  const char* path = nullptr;
  // The call appends to these arrays, one element in each per usable checksum entry, so `names`
  // and `sums` are read at the same index. The test creates both and frees both.
  GPtrArray* names = vexaeg_g_ptr_array_new();
  GPtrArray* sums = vexaeg_g_ptr_array_new();
  ASSERT_TRUE(vexa_get_pe_debug_info_full(image, guid, &age, &stamp, &embedded, &usize, &csize, &path, names, sums));
  EXPECT_EQ(memcmp(guid, last.data(), 16), 0);
  EXPECT_EQ(age, 1);
  EXPECT_EQ(stamp, 77);
  EXPECT_STREQ(path, "dir/Sym.pdb");
  ASSERT_NE(embedded, nullptr);
  // The reported size is that of the PDB after decompression, not the length of the embedded data.
  EXPECT_EQ((size_t)usize, img.pdb.size());
  // The writer's own checksum is the single one counted: the "MD5" entry has no NUL to separate
  // its name from a hash.
  ASSERT_EQ(names->len, 1u);
  EXPECT_STREQ((const char*)names->pdata[0], "SHA256");
  // The checksum is the SHA-256 of the PDB with its id zeroed, which is also where the id comes from.
  Bytes zeroed = img.pdb;
  const StreamLayout* id = img.pdb_layout.stream("#Pdb");
  // The id is the first 20 bytes of the #Pdb stream, 16 of GUID and 4 of time stamp. They must be
  // zeroed in a copy before hashing, since the stored id is itself cut from the hash; `img.pdb`
  // keeps the real id for the comparison below.
  std::fill_n(zeroed.begin() + id->data.offset, 20, 0);
  const Sha256 sum = sha256(zeroed);
  EXPECT_EQ(memcmp(sums->pdata[0], sum.data(), 32), 0);
  // The id takes the first 20 of the hash's 32 bytes, whereas the checksum entry above holds all
  // 32.
  EXPECT_EQ(memcmp(&img.pdb[id->data.offset], sum.data(), 20), 0);
  vexaeg_g_ptr_array_free(names, true);
  vexaeg_g_ptr_array_free(sums, true);
}

TEST_F(PortablePdb, ImageWithoutDebugDirectoryHasNoSymbolsAndSaysSo) {
  TestContext ctx;
  VexaImageOpenStatus status;
  VexaImage* image = metadata_test::open_bytes(ctx, metadata_test::small_assembly().build().bytes, &status);
  ASSERT_NE(image, nullptr);
  // Swap the trace sink's writer (and the level and mask) for the call, then restore them.
  static std::vector<std::string> traced;
  // The vector is static and outlives the test body, so a repeated run would otherwise find the
  // previous run's message.
  traced.clear();
  // Initialised before the three values are saved, so that what gets restored is the state the
  // initialisation left.
  vexa_trace_init();
  const VexaLogCallParm saved = logCallback;
  const int32_t level = vexa_internal_current_level;
  const uint32_t mask = vexa_internal_current_mask;
  // A lambda without captures converts to the plain function pointer the sink stores, which is why
  // `traced` is static and not a local to capture.
  logCallback.writer = [](const char*, GLogLevelFlags, bool, const char* message) { traced.push_back(message); };
  vexa_internal_current_level = G_LOG_LEVEL_DEBUG;
  vexa_internal_current_mask = VEXA_TRACE_ASSEMBLY;
  EXPECT_EQ(vexa_ppdb_load_file(image, nullptr, 0), nullptr);
  // Put back right after the call, before later code can log through the test's writer.
  vexa_internal_current_level = level;
  vexa_internal_current_mask = mask;
  logCallback = saved;
  bool said = false;
  for (const std::string& m : traced) said = said || m.find("Image '" + std::string(image->name) + "' has no debug directory.") != std::string::npos;
  EXPECT_TRUE(said);
  vexa_image_close(image);
}

TEST_F(PortablePdb, SiblingNames) {
  // "X.dll" and "X.exe" pair with "X.pdb"; any other name gets ".pdb" appended.
  struct Case {
    const char* image;
    const char* pdb;
  };
  // "Symdll" ends in the letters of the extension but has no dot, so it must be treated like
  // "Sym.bin" and keep its full name.
  for (const Case& c : {Case{"Sym.dll", "Sym.pdb"}, Case{"Sym.exe", "Sym.pdb"}, Case{"Sym.bin", "Sym.bin.pdb"},
                        Case{"Symdll", "Symdll.pdb"}}) {
    SCOPED_TRACE(c.image);
    Image img = with_symbols();
    // Opened with no PDB present, so the first lookup has to fail. The file is then written under
    // the expected name and looked up again, which also shows that the earlier miss isn't
    // remembered.
    Opened l(img, false, c.image);
    ASSERT_NE(l.image, nullptr);
    EXPECT_EQ(l.ppdb, nullptr);
    l.dir.write(c.pdb, img.pdb);
    l.ppdb = vexa_ppdb_load_file(l.image, nullptr, 0);
    EXPECT_NE(l.ppdb, nullptr);
  }
}

TEST_F(PortablePdb, SymbolBytesFromTheCaller) {
  Image img = with_symbols();
  TestContext ctx;
  VexaImageOpenStatus status;
  VexaImage* image = metadata_test::open_bytes(ctx, img.bytes, &status);
  ASSERT_NE(image, nullptr);
  // Bytes passed in take the place of the search for a file; the image here was opened from
  // memory.
  VexaPPDBFile* ppdb = vexa_ppdb_load_file(image, img.pdb.data(), (int)img.pdb.size());
  ASSERT_NE(ppdb, nullptr);
  EXPECT_EQ(seq_points(ppdb, 3).points.size(), 1u);
  // Closing the symbol file leaves the image usable: it is passed to another load before it is
  // closed itself.
  vexa_ppdb_close(ppdb);
  EXPECT_EQ(vexa_ppdb_load_file(image, img.pdb.data(), 4), nullptr);  // too short to be metadata
  vexa_image_close(image);
}

TEST_F(PortablePdb, AnImageWithDocumentRowsIsItsOwnPdb) {
  ModuleBuilder mb = metadata_test::small_assembly();
  RawOverrides raw;
  // A single row in the Document table makes the image count as its own PDB. The name blob is a
  // separator followed by one part with index 0, the empty blob.
  raw.append_rows.push_back({kDocument, {RawValue::blob({'/', 0}), RawValue(0), RawValue(0), RawValue(0)}});
  TestContext ctx;
  VexaImageOpenStatus status;
  VexaImage* image = metadata_test::open_bytes(ctx, mb.build({}, raw).bytes, &status);
  ASSERT_NE(image, nullptr);
  VexaPPDBFile* ppdb = vexa_ppdb_load_file(image, nullptr, 0);
  ASSERT_NE(ppdb, nullptr);
  // Same pointer, so no second image is opened. The PDB is closed first below, and that close must
  // leave the image valid for the test's own close.
  EXPECT_EQ(ppdb->image, image);
  EXPECT_TRUE(ppdb->is_embedded);
  vexa_ppdb_close(ppdb);
  vexa_image_close(image);
}

// ---------------------------------------------------------------------------
// Decoding

// The sequence points of the "Points" method of the IL fixture, beside the
// image and embedded.
TEST_F(PortablePdb, FixturePointsRoundTrip) {
  for (const char* name : {"Lines.dll", "LinesEmbedded.dll"}) {
    SCOPED_TRACE(name);
    TestContext ctx;
    VexaImageOpenStatus status;
    // Borrows the member names of the Opened helper for an image that is loaded from a fixture
    // file on disk and has to be closed by hand.
    struct {
      VexaImage* image;
      VexaPPDBFile* ppdb;
    } l{vexa_image_open_a_lot(ctx.alc(), (std::string(METADATA_FIXTURE_DIR) + "/" + name).c_str(), &status,
                              nullptr),
        nullptr};
    ASSERT_NE(l.image, nullptr);
    l.ppdb = vexa_ppdb_load_file(l.image, nullptr, 0);
    ASSERT_NE(l.ppdb, nullptr);
    EXPECT_EQ(l.ppdb->is_embedded != 0, std::string(name) == "LinesEmbedded.dll");
    Points p = seq_points(l.ppdb, 1);
    struct Expected {
      int il, line, col, end_line, end_col;
      const char* file;
    };
    // The hidden point at IL offset 2 is absent because seq_points gives visible points. The start
    // lines move by +190, +99800 and -99995, so the deltas have both signs and need encodings
    // longer than one byte; column 9000 does the same for columns.
    const Expected expected[] = {{1, 10, 5, 10, 20, "lines.il"},
                                 {3, 200, 3, 202, 7, "lines.il"},
                                 {4, 100000, 1, 100000, 4, "dir/other.il"},
                                 {5, 5, 9000, 5, 9010, "lines.il"}};
    ASSERT_EQ(p.points.size(), std::size(expected));
    for (size_t i = 0; i < p.points.size(); i++) {
      const VexaSymSeqPoint& s = p.points[i];
      const Expected& e = expected[i];
      EXPECT_EQ(std::make_tuple(s.il_offset, s.line, s.column, s.end_line, s.end_column, p.files[i]),
                std::make_tuple(e.il, e.line, e.col, e.end_line, e.end_col, std::string(e.file)))
          << "point " << i;
    }
    EXPECT_EQ(seq_points(l.ppdb, 2).result, 0);  // no SequencePoints blob
    EXPECT_EQ(vexa_ppdb_lookup_location_by_row(l.ppdb, 2, "M", 0), nullptr);
    Points again = seq_points(l.ppdb, 3);  // a single-document method names it in its row
    ASSERT_EQ(again.points.size(), 1u);
    EXPECT_EQ(again.files[0], "dir/other.il");
    // Locations: before the first point, on a hidden point, after a document switch.
    struct Loc {
      uint32_t il;
      const char* file;
      uint32_t row, col, point_il;
    };
    // Offset 0 lies before the first point and takes that point, at 1. Offset 2 reports the hidden
    // point's own offset but the line and column of the visible one before it, 10 and 5. Offset 99
    // is past the end and takes the last point, at 5.
    for (const Loc& c : {Loc{0, "lines.il", 10, 5, 1}, Loc{2, "lines.il", 10, 5, 2}, Loc{4, "dir/other.il", 100000, 1, 4},
                         Loc{99, "lines.il", 5, 9000, 5}}) {
      VexaDebugSourceLocation* loc = vexa_ppdb_lookup_location_by_row(l.ppdb, 1, "M", c.il);
      ASSERT_NE(loc, nullptr);
      EXPECT_STREQ(loc->source_file, c.file) << c.il;
      EXPECT_EQ(loc->row, c.row) << c.il;
      EXPECT_EQ(loc->column, c.col) << c.il;
      EXPECT_EQ(loc->il_offset, c.point_il) << c.il;
      // Each lookup hands over a new location that the caller must free.
      vexa_debug_free_source_location(loc);
    }
    vexa_ppdb_close(l.ppdb);
    vexa_image_close(l.image);
  }
}

// A PDB whose first method's SequencePoints blob is replaced.
struct BlobCase {
  const char* what;
  Bytes blob;
  uint32_t document_column;  // written into the row; 0: the blob names the initial document
  size_t points;             // points decoded before the end or the damage
};

TEST_F(PortablePdb, SequencePointRecords) {
  // The largest value the four-byte compressed form can hold, 2^29 - 1.
  const Bytes big_line = compressed(0x1FFFFFFF);
  std::vector<BlobCase> cases = {
      // local sig, then: δIL, δLines, δCols, line, col ...
      {"one point", {0, 0, 0, 4, 3, 5}, 1, 1},
      {"hidden between visible", {0, 0, 0, 4, 3, 5, 2, 0, 0, 1, 0, 4, 2, 2}, 1, 2},
      {"document switch", {0, 0, 0, 4, 3, 5, 0, 2, 1, 0, 4, 2, 2}, 1, 2},
      {"initial document in the blob", {0, 2, 0, 0, 4, 3, 5}, 0, 1},
      {"initial document out of range", {0, 9, 0, 0, 4, 3, 5}, 0, 0},
      {"switch to document 0", {0, 0, 0, 4, 3, 5, 0, 0, 1, 0, 4, 2, 2}, 1, 1},
      {"switch to a missing document", {0, 0, 0, 4, 3, 5, 0, 3, 1, 0, 4, 2, 2}, 1, 1},
      {"truncated record", {0, 0, 0, 4, 3, 5, 2, 0}, 1, 1},
      {"truncated value", {0, 0, 0, 4, 3, 5, 2, 0, 0x80}, 1, 1},
      {"column of 65536", {0, 0, 0, 1, 3, 0xC0, 0x01, 0x00, 0x00}, 1, 0},
      {"end column of 65536", {0, 0, 0, 0xC0, 0x01, 0x00, 0x00, 3, 0}, 1, 0},
      {"negative start line", {0, 0, 0, 4, 3, 5, 2, 0, 4, 0x01, 0}, 1, 1},  // delta -64 from 3
  };
  // The first record gives its start line as an absolute value, here 2^29 - 1; adding the one line
  // of its extent gives an end line of 2^29, which is refused.
  Bytes huge{0, 0, 1, 0};  // δLines 1 from the largest line
  huge.insert(huge.end(), big_line.begin(), big_line.end());
  huge.push_back(0);
  cases.push_back({"end line of 2^29", huge, 1, 0});
  for (const BlobCase& c : cases) {
    SCOPED_TRACE(c.what);
    RawOverrides pdb_raw;
    // Column 1 of the row is the SequencePoints blob and column 0 the document. They are set
    // together because a document of 0 changes how the blob is parsed: a document row is then
    // expected after the local signature.
    pdb_raw.set_cells.push_back({kMethodDebugInformation, 1, 1, RawValue::blob(c.blob)});
    pdb_raw.set_cells.push_back({kMethodDebugInformation, 1, 0, RawValue(c.document_column)});
    Opened l(with_symbols(PdbKind::Sibling, {}, pdb_raw));
    // The damage sits inside a blob, so the PDB still loads, and it shows when the method is
    // decoded. Points before the damaged record are kept.
    ASSERT_NE(l.ppdb, nullptr);
    Points p = seq_points(l.ppdb, 1);
    EXPECT_EQ(p.points.size(), c.points);
  }
}

TEST_F(PortablePdb, DocumentNames) {
  // Part blobs "src" and "a.il" exist in the PDB written for module_with_lines.
  Image first = with_symbols();
  const StreamLayout* blobs = first.pdb_layout.stream("#Blob");
  // Finds a blob by its length byte followed by its text and returns the offset from the start of
  // the heap, which is the blob's index. The text has to be present, and its offset must be below
  // 0x80 because the result is used as a one-byte compressed index.
  auto blob_index = [&](const std::string& text) {
    Bytes needle{(uint8_t)text.size()};
    needle.insert(needle.end(), text.begin(), text.end());
    auto begin = first.pdb.begin() + blobs->data.offset;
    auto it = std::search(begin, begin + blobs->data.size, needle.begin(), needle.end());
    return (uint8_t)(it - begin);
  };
  // These offsets come from one build and are used in PDBs written by later ones, so the writer
  // must place both blobs at the same offsets each time.
  const uint8_t src = blob_index("src"), a = blob_index("a.il");
  struct Case {
    const char* what;
    Bytes name;
    const char* expected;
  };
  // A name is a separator byte and then one blob index per part. `'/', 0, src, a` joins "", "src"
  // and "a.il" into "/src/a.il". The bytes BF FF are the two-byte form of index 16383, beyond this
  // heap: joining stops there and keeps "src" without a trailing separator.
  const Case cases[] = {
      {"two parts", {'/', src, a}, "src/a.il"},
      {"leading empty part", {'/', 0, src, a}, "/src/a.il"},
      {"other separator", {'\\', src, a}, "src\\a.il"},
      {"no parts", {'/'}, ""},
      {"part outside the heap", {'/', src, 0xBF, 0xFF}, "src"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawOverrides pdb_raw;
    pdb_raw.set_cells.push_back({kDocument, 1, 0, RawValue::blob(c.name)});
    Opened l(with_symbols(PdbKind::Sibling, {}, pdb_raw));
    ASSERT_NE(l.ppdb, nullptr);
    VexaDebugSourceInfo* info = vexa_ppdb_get_docinfo(l.ppdb, l.ppdb->image, 1);
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->source_file, c.expected);
    EXPECT_EQ(vexa_ppdb_get_docinfo(l.ppdb, l.ppdb->image, 1), info);  // cached
    // The PDB has two documents, so row 3 is past the table and gives null.
    EXPECT_EQ(vexa_ppdb_get_docinfo(l.ppdb, l.ppdb->image, 3), nullptr);
  }
}

TEST_F(PortablePdb, DocumentHashIsItsBlob) {
  ModuleBuilder mb = module_with_lines();
  WriteOptions o;
  o.pdb = PdbKind::Sibling;
  DocumentInfo info;
  // A non-zero algorithm GUID goes with the hash. It is set for "b.il" alone, so document 1 stays
  // without a hash.
  info.hash_algorithm[0] = 1;
  info.hash = Bytes(32, 0xAB);
  o.documents["b.il"] = info;
  Opened l(mb.build(o));
  ASSERT_NE(l.ppdb, nullptr);
  VexaDebugSourceInfo* b = vexa_ppdb_get_docinfo(l.ppdb, l.ppdb->image, 2);
  ASSERT_NE(b->hash, nullptr);
  const char* data = nullptr;
  // `hash` points at the blob with its length prefix still in front. Decoding returns the length,
  // 32, and moves `data` to the first hash byte, so index 31 is the last one.
  EXPECT_EQ(vexa_metadata_decode_blob_size(b->hash, &data), 32u);
  EXPECT_EQ((uint8_t)data[31], 0xAB);
  EXPECT_EQ(vexa_ppdb_get_docinfo(l.ppdb, l.ppdb->image, 1)->hash, nullptr);
}

TEST_F(PortablePdb, ShortMethodDebugInformationIsAWarning) {
  RawOverrides pdb_raw;
  // Cuts the table to one row while the image still has at least three methods. Method 1 must keep
  // working.
  pdb_raw.keep_rows[kMethodDebugInformation] = 1;
  Opened l(with_symbols(PdbKind::Sibling, {}, pdb_raw));
  ASSERT_NE(l.ppdb, nullptr);
  LogCapture log;
  EXPECT_EQ(seq_points(l.ppdb, 1).points.size(), 2u);
  // -1 tells a method whose row is absent from one that merely has no points, for which the result
  // is 0.
  EXPECT_EQ(seq_points(l.ppdb, 3).result, -1);
  EXPECT_EQ(vexa_ppdb_lookup_location_by_row(l.ppdb, 3, "M", 0), nullptr);
  EXPECT_TRUE(log.saw("Method idx 3 is greater than number of rows (1) in PPDB MethodDebugInformation table, for "
                      "method M in '"));
  EXPECT_TRUE(log.saw("Likely a malformed PDB file."));
}

TEST_F(PortablePdb, AsyncSteppingInformation) {
  // The GUID in heap byte order, where the first three groups are little-endian.
  const Guid kAsync = {0xC5, 0x2A, 0xFD, 0x54, 0x25, 0xE9, 0x1A, 0x40,
                       0x9C, 0x2A, 0xF9, 0x4F, 0x17, 0x10, 0x72, 0xF8};
  Guid other{};
  other[0] = 9;
  // The blob is a 32-bit catch handler offset and then, per await, a 32-bit yield offset, a 32-bit
  // resume offset and a compressed method row. Row 300 is above 127 and takes two bytes, so the
  // good blob is 4 + 2 * (4 + 4 + 2) = 24 bytes long. One byte more or less no longer ends on a
  // record boundary, and the whole blob is refused.
  Bytes good;
  put_u32(good, 0xFFFFFFFF);  // no catch handler
  for (uint32_t i = 0; i < 2; i++) {
    put_u32(good, 10 + i);
    put_u32(good, 20 + i);
    put_compressed(good, 300 + i);  // two bytes
  }
  Bytes trailing = good;
  trailing.push_back(0);
  Bytes cut(good.begin(), good.end() - 1);
  struct Case {
    const char* what;
    Bytes value;
    bool found;
  };
  for (const Case& c : {Case{"good", good, true}, Case{"trailing byte", trailing, false},
                        Case{"cut record", cut, false}, Case{"3 bytes", Bytes{1, 2, 3}, false}}) {
    SCOPED_TRACE(c.what);
    RawOverrides pdb_raw;
    // Three rows with the parent MethodDef 3: the wanted kind is the middle one.
    const uint32_t parent = (3 << 5) | 0;
    pdb_raw.append_rows.push_back({kCustomDebugInformation, {RawValue(parent), RawValue::guid(other), RawValue::blob({1})}});
    pdb_raw.append_rows.push_back({kCustomDebugInformation, {RawValue(parent), RawValue::guid(kAsync), RawValue::blob(c.value)}});
    pdb_raw.append_rows.push_back({kCustomDebugInformation, {RawValue(parent), RawValue::guid(other), RawValue::blob({2})}});
    Opened l(with_symbols(PdbKind::Sibling, {}, pdb_raw));
    ASSERT_NE(l.ppdb, nullptr);
    EXPECT_EQ(vexa_ppdb_lookup_async_by_row(l.ppdb, 1), nullptr);  // no information for another method
    VexaDebugMethodAsyncInfo* info = vexa_ppdb_lookup_async_by_row(l.ppdb, 3);
    ASSERT_EQ(info != nullptr, c.found);
    if (!info) continue;
    EXPECT_EQ(info->catch_handler_offset, -1);
    ASSERT_EQ(info->num_awaits, 2);
    EXPECT_EQ(info->yield_offsets[1], 11);
    EXPECT_EQ(info->resume_offsets[1], 21);
    // The stored value is the row number 301, without a table byte on top. Index 1 is checked
    // because it is reached only if the first record's length was computed correctly.
    EXPECT_EQ(info->move_next_method_token[1], 301);
    vexa_debug_free_method_async_debug_info(info);
  }
}

}  // namespace
