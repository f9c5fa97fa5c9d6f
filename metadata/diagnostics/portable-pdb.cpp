// The portable PDB reader: loading a symbol file and decoding documents,
// sequence points, custom debug information and async stepping data by
// MethodDef row.
//
// Loading: an image with its own Document rows is its own PDB; otherwise the
// debug directory names the PDB (CodeView "RSDS" GUID and time stamp) and may
// embed it deflated. Embedded data is inflated into a buffer of the claimed
// size, which must be at most 64 MiB and at most 1032 times (deflate's largest
// ratio) the compressed size. The PDB's #Pdb id must match the CodeView entry.
//
// Sequence points blob: local signature, the initial document when the row's
// Document column is 0, then records. A record with δIL 0 after the first is
// a document switch; a record with δLines = δColumns = 0 is a hidden point.
// Each value is read with an end-bounded reader; document rows are checked
// against the Document table, lines (< 2^29) and columns (< 2^16) against
// their ranges, and sums are formed in 64 bits. A malformed record ends the
// decoding; the points before it stay.
//
// The two caches (documents by row, method infos by method) are read and
// written under the debugger lock; a document is decoded outside it and
// published first-writer-wins.
#include "metadata/diagnostics/portable-pdb.h"

#include <string.h>
#include <zlib.h>

#include <string>

#include "metadata/diagnostics/debug-registry.h"
#include "metadata/loader/image-storage.h"
#include "metadata/image/image.h"
#include "metadata/loader/metadata-search.h"
#include "utils/assert-text.h"

namespace {

struct DebuggerLock {
  DebuggerLock() { vexa_debugger_lock(); }
  ~DebuggerLock() { vexa_debugger_unlock(); }
  DebuggerLock(const DebuggerLock&) = delete;
  DebuggerLock& operator=(const DebuggerLock&) = delete;
};

constexpr uint8_t kAsyncMethodSteppingInformation[16] = {0xC5, 0x2A, 0xFD, 0x54, 0x25, 0xE9, 0x1A, 0x40,
                                                        0x9C, 0x2A, 0xF9, 0x4F, 0x17, 0x10, 0x72, 0xF8};

void free_docinfo(void* p) {
  auto* info = static_cast<VexaDebugSourceInfo*>(p);
  vexaeg_g_free(info->source_file);
  vexaeg_g_free(info);
}

VexaPPDBFile* create_ppdb_file(VexaImage* ppdb_image, bool is_embedded) {
  auto* ppdb = vexaeg_new0(VexaPPDBFile, 1);
  ppdb->image = ppdb_image;
  ppdb->doc_hash = vexaeg_g_hash_table_new_full(nullptr, nullptr, nullptr, free_docinfo);
  ppdb->method_hash = vexaeg_g_hash_table_new_full(nullptr, nullptr, nullptr, vexaeg_g_free);
  ppdb->is_embedded = is_embedded;
  return ppdb;
}

// The embedded PDB, inflated; null when the claimed size is out of bounds or
// the stream does not inflate to exactly that many bytes of metadata.
uint8_t* inflate_embedded(const uint8_t* data, uint32_t size, uint32_t compressed) {
  if (size <= 4 || size > VEXA_PPDB_MAX_EMBEDDED_SIZE || (uint64_t)size > (uint64_t)compressed * VEXA_PPDB_MAX_DEFLATE_RATIO)
    return nullptr;
  auto* out = static_cast<uint8_t*>(vexaeg_try_malloc(size));
  if (!out) return nullptr;
  z_stream z{};
  bool ok = inflateInit2(&z, -15) == Z_OK;
  if (ok) {
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = compressed;
    z.next_out = out;
    z.avail_out = size;
    ok = inflate(&z, Z_FINISH) == Z_STREAM_END && z.total_out == size;
    inflateEnd(&z);
  }
  if (!ok || memcmp(out, "BSJB", 4) != 0) {
    vexaeg_g_free(out);
    return nullptr;
  }
  return out;
}

// The symbol file beside an image: a final ".exe" or ".dll" becomes ".pdb";
// any other name (or one shorter than 5 characters) gets ".pdb" appended.
std::string sibling_pdb_name(const char* filename) {
  std::string name = filename;
  const size_t n = name.size();
  if (n >= 5 && (name.compare(n - 4, 4, ".exe") == 0 || name.compare(n - 4, 4, ".dll") == 0)) name.resize(n - 4);
  return name + ".pdb";
}

// ---------------------------------------------------------------------------
// Sequence-point records

enum class Record { End, Document, Hidden, Visible, Malformed };

struct PointReader {
  VexaImage* image;
  const char* p;
  const char* end;
  uint32_t document = 0;
  int64_t il = 0;
  int64_t line = 0, column = 0, end_line = 0, end_column = 0;
  bool first = true, have_visible = false;

  bool value(uint32_t* v) { return vexa_metadata_decode_value_bounded(p, end, v, &p); }
  bool signed_value(int32_t* v) { return vexa_metadata_decode_signed_value_bounded(p, end, v, &p); }
  bool document_row(uint32_t row) const {
    return row != 0 && row <= vexa_image_get_table_rows(image, VEXA_TABLE_DOCUMENT);
  }

  // Local signature and, when the row names none, the initial document.
  bool start(uint32_t document_column) {
    uint32_t v = 0;
    if (!value(&v)) return false;
    document = document_column;
    if (!document && !value(&document)) return false;
    return document_row(document);
  }

  Record next() {
    if (p >= end) return Record::End;
    uint32_t delta_il = 0;
    if (!value(&delta_il)) return Record::Malformed;
    if (delta_il == 0 && !first) {
      uint32_t doc = 0;
      if (!value(&doc) || !document_row(doc)) return Record::Malformed;
      document = doc;
      return Record::Document;
    }
    first = false;
    il += delta_il;
    if (il > INT32_MAX) return Record::Malformed;
    uint32_t delta_lines = 0;
    int64_t delta_columns = 0;
    if (!value(&delta_lines)) return Record::Malformed;
    if (delta_lines) {
      int32_t d = 0;
      if (!signed_value(&d)) return Record::Malformed;
      delta_columns = d;
    } else {
      uint32_t d = 0;
      if (!value(&d)) return Record::Malformed;
      delta_columns = d;
      if (d == 0) return Record::Hidden;
    }
    if (!have_visible) {
      uint32_t l = 0, c = 0;
      if (!value(&l) || !value(&c)) return Record::Malformed;
      line = l;
      column = c;
    } else {
      int32_t dl = 0, dc = 0;
      if (!signed_value(&dl) || !signed_value(&dc)) return Record::Malformed;
      line += dl;
      column += dc;
    }
    end_line = line + delta_lines;
    end_column = column + delta_columns;
    if (line < 0 || line >= VEXA_PPDB_MAX_LINE || end_line >= VEXA_PPDB_MAX_LINE || column < 0 ||
        column >= VEXA_PPDB_MAX_COLUMN || end_column < 0 || end_column >= VEXA_PPDB_MAX_COLUMN)
      return Record::Malformed;
    have_visible = true;
    return Record::Visible;
  }
};

// The row's SequencePoints blob and Document column; false (with *result set)
// when there is nothing to decode.
bool method_blob(VexaPPDBFile* ppdb, uint32_t method_row, const char* method_name, const char** blob,
                 uint32_t* length, uint32_t* document, int* result) {
  VexaImage* image = ppdb->image;
  const uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_METHODBODY);
  *result = -1;
  if (method_row == 0 || rows == 0) return false;
  if (method_row > rows) {
    vexaeg_g_warning(
        "Method idx %d is greater than number of rows (%d) in PPDB MethodDebugInformation table, for method %s in "
        "'%s'. Likely a malformed PDB file.",
        (int)method_row, (int)rows, method_name ? method_name : "", image->name);
    return false;
  }
  uint32_t cols[VEXA_METHODBODY_SIZE];
  vexa_metadata_decode_row(&image->tables[VEXA_TABLE_METHODBODY], (int)method_row - 1, cols, VEXA_METHODBODY_SIZE);
  *result = 0;
  if (!cols[VEXA_METHODBODY_SEQUENCE_POINTS]) return false;
  *blob = vexa_metadata_blob_heap_bounded(image, cols[VEXA_METHODBODY_SEQUENCE_POINTS], length);
  *document = cols[VEXA_METHODBODY_DOCUMENT];
  return *blob != nullptr;
}

void clear_seq_point_outs(char** source_file, GPtrArray** source_file_list, int** source_files,
                          VexaSymSeqPoint** seq_points, int* n_seq_points) {
  if (source_file) *source_file = nullptr;
  if (source_file_list) *source_file_list = nullptr;
  if (source_files) *source_files = nullptr;
  if (seq_points) *seq_points = nullptr;
  if (n_seq_points) *n_seq_points = 0;
}

}  // namespace

extern "C" VexaPPDBFile* vexa_ppdb_load_file(VexaImage* image, const uint8_t* raw_contents, int size) {
  if (vexa_image_get_table_rows(image, VEXA_TABLE_DOCUMENT) > 0) {
    vexa_image_addref(image);
    return create_ppdb_file(image, true);
  }
  uint8_t guid[16];
  int32_t age = 0, stamp = 0, uncompressed = 0, compressed = 0;
  const uint8_t* embedded = nullptr;
  if (!vexa_get_pe_debug_info_full(image, guid, &age, &stamp, &embedded, &uncompressed, &compressed, nullptr,
                                   nullptr, nullptr)) {
    vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_ASSEMBLY, "Image '%s' has no debug directory.", image->name);
    return nullptr;
  }
  uint8_t* inflated = nullptr;
  if (embedded) {
    inflated = inflate_embedded(embedded, (uint32_t)uncompressed, (uint32_t)compressed);
    if (!inflated) return nullptr;
    raw_contents = inflated;
    size = uncompressed;
  }
  VexaImage* ppdb_image = nullptr;
  VexaImageOpenStatus status = VEXA_IMAGE_OK;
  if (raw_contents) {
    if (size >= 5 && memcmp(raw_contents, "BSJB", 4) == 0)
      ppdb_image = vexa_image_open_from_data_internal(image->alc, (char*)raw_contents, (uint32_t)size, true, &status,
                                                      true, nullptr, nullptr);
  } else if (image->filename) {
    ppdb_image = vexa_image_open_metadata_only(image->alc, sibling_pdb_name(image->filename).c_str(), &status);
  }
  vexaeg_g_free(inflated);
  if (!ppdb_image) return nullptr;
  const VexaStreamHeader& id = ppdb_image->heap_pdb;
  if (id.size < 20) {
    vexa_image_close(ppdb_image);
    return nullptr;
  }
  if (memcmp(id.data, guid, 16) != 0 || vexa_read32(id.data + 16) != (uint32_t)stamp) {
    vexaeg_g_warning("Symbol file %s doesn't match image %s", ppdb_image->name, image->name);
    vexa_image_close(ppdb_image);
    return nullptr;
  }
  return create_ppdb_file(ppdb_image, embedded != nullptr);
}

extern "C" void vexa_ppdb_close(VexaPPDBFile* ppdb) {
  vexa_image_close(ppdb->image);
  vexaeg_g_hash_table_destroy(ppdb->doc_hash);
  vexaeg_g_hash_table_destroy(ppdb->method_hash);
  vexaeg_g_free(ppdb);
}

extern "C" VexaDebugSourceInfo* vexa_ppdb_get_docinfo(VexaPPDBFile* ppdb, VexaImage* image, uint32_t docidx) {
  if (docidx == 0 || docidx > vexa_image_get_table_rows(image, VEXA_TABLE_DOCUMENT)) return nullptr;
  const void* key = (const void*)(uintptr_t)docidx;
  {
    DebuggerLock lock;
    if (auto* cached = static_cast<VexaDebugSourceInfo*>(vexaeg_g_hash_table_lookup(ppdb->doc_hash, key)))
      return cached;
  }
  uint32_t cols[VEXA_DOCUMENT_SIZE];
  vexa_metadata_decode_row(&image->tables[VEXA_TABLE_DOCUMENT], (int)docidx - 1, cols, VEXA_DOCUMENT_SIZE);
  // Name: separator byte, then blob indexes of the parts; index 0 is an
  // empty part. The joined name stops growing at the size limit or at a part
  // that does not lie in the blob heap.
  std::string name;
  uint32_t length = 0;
  const char* p = vexa_metadata_blob_heap_bounded(image, cols[VEXA_DOCUMENT_NAME], &length);
  if (p && length) {
    const char* end = p + length;
    const char sep = *p++;
    bool first = true;
    uint32_t part = 0;
    while (p < end && vexa_metadata_decode_value_bounded(p, end, &part, &p)) {
      uint32_t part_len = 0;
      const char* bytes = part ? vexa_metadata_blob_heap_bounded(image, part, &part_len) : "";
      if (!bytes || name.size() + 1 + part_len > VEXA_PPDB_MAX_DOCUMENT_NAME) break;
      if (!first) name += sep;
      name.append(bytes, part_len);
      first = false;
    }
  }
  auto* info = vexaeg_new0(VexaDebugSourceInfo, 1);
  info->source_file = vexaeg_g_strndup(name.data(), name.size());
  info->hash = cols[VEXA_DOCUMENT_HASH] ? vexa_metadata_blob_heap(image, cols[VEXA_DOCUMENT_HASH]) : nullptr;
  DebuggerLock lock;
  if (auto* existing = static_cast<VexaDebugSourceInfo*>(vexaeg_g_hash_table_lookup(ppdb->doc_hash, key))) {
    free_docinfo(info);
    return existing;
  }
  vexaeg_g_hash_table_insert(ppdb->doc_hash, (void*)key, info);
  return info;
}

extern "C" int vexa_ppdb_get_seq_points_by_row(VexaPPDBFile* ppdb, uint32_t method_row, const char* method_name,
                                               char** source_file, GPtrArray** source_file_list, int** source_files,
                                               VexaSymSeqPoint** seq_points, int* n_seq_points) {
  clear_seq_point_outs(source_file, source_file_list, source_files, seq_points, n_seq_points);
  vexa_assert_text(!n_seq_points || seq_points, "seq_points");
  const char* blob = nullptr;
  uint32_t length = 0, document = 0;
  int result = 0;
  if (!method_blob(ppdb, method_row, method_name, &blob, &length, &document, &result)) return result;
  VexaImage* image = ppdb->image;
  PointReader r{image, blob, blob + length};
  if (!r.start(document)) return 0;
  VexaDebugSourceInfo* docinfo = vexa_ppdb_get_docinfo(ppdb, image, r.document);
  if (source_file) *source_file = vexaeg_g_strdup(docinfo->source_file);
  GPtrArray* list = nullptr;
  if (source_file_list) {
    list = vexaeg_g_ptr_array_new();
    vexaeg_g_ptr_array_add(list, docinfo);
  }
  // Every visible point takes at least three bytes of the blob.
  const size_t capacity = length / 3 + 1;
  VexaSymSeqPoint* points = seq_points ? vexaeg_new0(VexaSymSeqPoint, capacity) : nullptr;
  int* indexes = source_files && list ? vexaeg_new0(int, capacity) : nullptr;
  int count = 0;
  for (Record k = r.next(); k != Record::End && k != Record::Malformed; k = r.next()) {
    if (k == Record::Document) {
      if (list) vexaeg_g_ptr_array_add(list, vexa_ppdb_get_docinfo(ppdb, image, r.document));
      continue;
    }
    if (k != Record::Visible || (size_t)count >= capacity) continue;
    if (points)
      points[count] = {(int32_t)r.il, (int32_t)r.line, (int32_t)r.column, (int32_t)r.end_line, (int32_t)r.end_column};
    if (indexes) indexes[count] = (int)list->len - 1;
    count++;
  }
  if (source_file_list) *source_file_list = list;
  if (source_files) *source_files = indexes;
  if (seq_points) *seq_points = points;
  if (n_seq_points) *n_seq_points = count;
  return count;
}

extern "C" VexaDebugSourceLocation* vexa_ppdb_lookup_location_by_row(VexaPPDBFile* ppdb, uint32_t method_row,
                                                                     const char* method_name, uint32_t offset) {
  const char* blob = nullptr;
  uint32_t length = 0, document = 0;
  int result = 0;
  if (!method_blob(ppdb, method_row, method_name, &blob, &length, &document, &result)) return nullptr;
  PointReader r{ppdb->image, blob, blob + length};
  if (!r.start(document)) return nullptr;
  bool taken = false;
  uint32_t taken_document = 0;
  int64_t taken_il = 0, taken_line = 0, taken_column = 0;
  for (Record k = r.next(); k != Record::End && k != Record::Malformed; k = r.next()) {
    if (k == Record::Document) continue;
    if (taken && r.il > offset) break;
    taken = true;
    taken_document = r.document;
    taken_il = r.il;
    if (k == Record::Visible) {
      taken_line = r.line;
      taken_column = r.column;
    }
  }
  if (!taken) return nullptr;
  VexaDebugSourceInfo* docinfo = vexa_ppdb_get_docinfo(ppdb, ppdb->image, taken_document);
  auto* location = vexaeg_new0(VexaDebugSourceLocation, 1);
  location->source_file = docinfo->source_file[0] ? vexaeg_g_strdup(docinfo->source_file) : nullptr;
  location->row = (uint32_t)taken_line;
  location->column = (uint32_t)taken_column;
  location->il_offset = (uint32_t)taken_il;
  return location;
}

extern "C" const char* vexa_ppdb_lookup_custom_debug_information(VexaImage* image, uint32_t parent_row, uint32_t tag,
                                                                 const uint8_t* kind_guid) {
  const uint32_t key = (parent_row << 5) | tag;
  const int32_t found = vexa_metadata_search_table(image, VEXA_TABLE_CUSTOMDEBUGINFORMATION,
                                                   VEXA_CUSTOMDEBUGINFORMATION_PARENT, key);
  if (found < 0) return nullptr;
  const VexaTableInfo* t = &image->tables[VEXA_TABLE_CUSTOMDEBUGINFORMATION];
  const int32_t rows = (int32_t)vexa_table_info_get_rows(t);
  auto match = [&](int32_t row, const char** value) {
    uint32_t cols[VEXA_CUSTOMDEBUGINFORMATION_SIZE];
    vexa_metadata_decode_row(t, row, cols, VEXA_CUSTOMDEBUGINFORMATION_SIZE);
    if (cols[VEXA_CUSTOMDEBUGINFORMATION_PARENT] != key) return false;
    const uint32_t kind = cols[VEXA_CUSTOMDEBUGINFORMATION_KIND];
    if (kind && memcmp(vexa_metadata_guid_heap(image, kind), kind_guid, 16) == 0)
      *value = vexa_metadata_blob_heap(image, cols[VEXA_CUSTOMDEBUGINFORMATION_VALUE]);
    return true;
  };
  const char* value = nullptr;
  for (int32_t row = found; row < rows && !value && match(row, &value); ++row) {
  }
  for (int32_t row = found - 1; row >= 0 && !value && match(row, &value); --row) {
  }
  return value;
}

extern "C" VexaDebugMethodAsyncInfo* vexa_ppdb_lookup_async_by_row(VexaPPDBFile* ppdb, uint32_t method_row) {
  const char* blob =
      vexa_ppdb_lookup_custom_debug_information(ppdb->image, method_row, 0, kAsyncMethodSteppingInformation);
  if (!blob) return nullptr;
  const char* p = nullptr;
  const uint32_t length = vexa_metadata_decode_blob_size(blob, &p);
  if (length < 4) return nullptr;
  const char* end = p + length;
  const int32_t catch_handler = (int32_t)vexa_read32(p);
  const char* records = p + 4;
  // First pass: the records must end exactly at the end of the blob.
  int32_t count = 0;
  for (const char* q = records; q < end; ++count) {
    uint32_t row = 0;
    if (end - q < 8 || !vexa_metadata_decode_value_bounded(q + 8, end, &row, &q)) return nullptr;
  }
  auto* info = vexaeg_new0(VexaDebugMethodAsyncInfo, 1);
  info->catch_handler_offset = catch_handler;
  info->num_awaits = count;
  info->yield_offsets = vexaeg_new0(int32_t, count);
  info->resume_offsets = vexaeg_new0(int32_t, count);
  info->move_next_method_token = vexaeg_new0(int32_t, count);
  const char* q = records;
  for (int32_t i = 0; i < count; ++i) {
    uint32_t row = 0;
    info->yield_offsets[i] = (int32_t)vexa_read32(q);
    info->resume_offsets[i] = (int32_t)vexa_read32(q + 4);
    vexa_metadata_decode_value_bounded(q + 8, end, &row, &q);
    info->move_next_method_token[i] = (int32_t)row;
  }
  return info;
}

// Hot reload is never active: there is no delta PDB to read.
extern "C" VexaDebugSourceLocation* vexa_ppdb_lookup_location_enc(VexaImage*, int, uint32_t) { return nullptr; }

extern "C" int vexa_ppdb_get_seq_points_enc(VexaDebugMethodInfo*, VexaImage*, int, char** source_file,
                                            GPtrArray** source_file_list, int** source_files,
                                            VexaSymSeqPoint** seq_points, int* n_seq_points) {
  clear_seq_point_outs(source_file, source_file_list, source_files, seq_points, n_seq_points);
  return -1;
}

extern "C" void vexa_debug_free_source_location(VexaDebugSourceLocation* location) {
  if (!location) return;
  vexaeg_g_free(location->source_file);
  vexaeg_g_free(location);
}

extern "C" void vexa_debug_free_method_async_debug_info(VexaDebugMethodAsyncInfo* info) {
  if (!info) return;
  vexaeg_g_free(info->yield_offsets);
  vexaeg_g_free(info->resume_offsets);
  vexaeg_g_free(info->move_next_method_token);
  vexaeg_g_free(info);
}
