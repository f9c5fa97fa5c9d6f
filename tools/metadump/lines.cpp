// metadump --lines: the image's symbols as the runtime's portable PDB reader
// finds them (beside the image, embedded, or none), and per method with
// sequence points its token, name and points in MethodDef order. Missing or
// mismatched symbols are reported as "none", not as an error.
#include <stdio.h>

#include <string>
#include <vector>

#include "metadata/loader/assembly-load-context.h"
#include "metadata/diagnostics/debug-registry.h"
#include "metadata/loader/image-storage.h"
#include "metadata/loader/metadata-search.h"
#include "metadata/diagnostics/portable-pdb.h"
#include "tools/metadump/dump.h"

namespace metadump {

namespace {

// Lists the sequence points of each method that has them. dump_lines opens the image in its own
// load context, loads the symbols and lets read_lines gather the points of each MethodDef row,
// then closes the symbols and the image before one of the formatters runs. That order works
// because each Point and MethodLines holds its own copy of the file and method name. Having no
// symbols gives an empty list and still counts as success.
struct Point {
  VexaSymSeqPoint sp;
  std::string file;
};

struct MethodLines {
  // The metadata token: table number 0x06 in the top byte and the row number, starting at 1, below
  // it. Row 5 gives 0x06000005.
  uint32_t token;
  std::string name;
  std::vector<Point> points;
};

// "Ns.Class::Method" from the metadata alone.
std::string method_name(VexaImage* image, uint32_t row) {
  // `row` starts at 1, while the row decoders start at 0, hence the subtractions. For a nested
  // class only its own name is given, not that of the enclosing class.
  std::string name;
  // A row of 0 means that no class owns the method; the result then has nothing before the colons.
  if (uint32_t type = vexa_metadata_typedef_from_method(image, row)) {
    uint32_t cols[VEXA_TYPEDEF_SIZE];
    vexa_metadata_decode_row(&image->tables[VEXA_TABLE_TYPEDEF], (int)type - 1, cols, VEXA_TYPEDEF_SIZE);
    const char* ns = vexa_metadata_string_heap(image, cols[VEXA_TYPEDEF_NAMESPACE]);
    // The dot is written only for a non-empty namespace: "A", "B" and "M" give "A.B::M", and
    // without the namespace "B::M".
    if (*ns) name = std::string(ns) + ".";
    name += vexa_metadata_string_heap(image, cols[VEXA_TYPEDEF_NAME]);
  }
  const uint32_t name_index = vexa_metadata_decode_row_col(&image->tables[VEXA_TABLE_METHOD], (int)row - 1,
                                                           VEXA_METHOD_NAME);
  return name + "::" + vexa_metadata_string_heap(image, name_index);
}

std::vector<MethodLines> read_lines(VexaImage* image, VexaPPDBFile* ppdb) {
  std::vector<MethodLines> out;
  const uint32_t methods = vexa_image_get_table_rows(image, VEXA_TABLE_METHOD);
  for (uint32_t row = 1; row <= methods; row++) {
    MethodLines m{0x06000000u | row, method_name(image, row), {}};
    GPtrArray* files = nullptr;
    int* file_of = nullptr;
    VexaSymSeqPoint* points = nullptr;
    int n = 0;
    // On return, points[i] belongs to the document at files[file_of[i]]. The three arrays are
    // handed over to the caller and released at the end of each round. With n at 0 none of them is
    // looked at.
    vexa_ppdb_get_seq_points_by_row(ppdb, row, m.name.c_str(), nullptr, &files, &file_of, &points, &n);
    for (int i = 0; i < n; i++) {
      auto* doc = static_cast<VexaDebugSourceInfo*>(files->pdata[file_of[i]]);
      // The path is copied here, as the document belongs to the symbol reader and the lines are
      // used after that is closed.
      m.points.push_back({points[i], doc->source_file});
    }
    if (files) vexaeg_g_ptr_array_free(files, true);
    vexaeg_g_free(file_of);
    vexaeg_g_free(points);
    // Methods without points are dropped, so neither output form shows them. The move empties `m`,
    // which is not used again.
    if (!m.points.empty()) out.push_back(std::move(m));
  }
  return out;
}

std::string format_text(const std::vector<MethodLines>& lines) {
  std::string out;
  char buf[64];
  for (const MethodLines& m : lines) {
    snprintf(buf, sizeof buf, "0x%08x ", m.token);
    out += buf + m.name + "\n";
    for (const Point& p : m.points) {
      // Only numbers go through the fixed buffer. Names and paths, whose length has no limit, are
      // appended as strings.
      snprintf(buf, sizeof buf, "  IL_%04x ", p.sp.il_offset);
      out += buf + p.file;
      snprintf(buf, sizeof buf, ":%d,%d-%d,%d\n", p.sp.line, p.sp.column, p.sp.end_line, p.sp.end_column);
      out += buf;
    }
  }
  return out;
}

// `kind` goes in unescaped, which holds for the three fixed words dump_lines passes. Methods are
// identified by token alone; their names appear only in the text form.
std::string format_json(const char* kind, const std::vector<MethodLines>& lines) {
  std::string out = std::string("{\"pdb\": \"") + kind + "\", \"lines\": [";
  char buf[128];
  for (size_t i = 0; i < lines.size(); i++) {
    snprintf(buf, sizeof buf, "%s{\"token\": \"0x%08x\", \"points\": [", i ? ", " : "", lines[i].token);
    out += buf;
    for (size_t j = 0; j < lines[i].points.size(); j++) {
      const VexaSymSeqPoint& p = lines[i].points[j].sp;
      snprintf(buf, sizeof buf, "%s{\"il\": %d, \"file\": ", j ? ", " : "", p.il_offset);
      out += buf + json_quote(lines[i].points[j].file.c_str());
      snprintf(buf, sizeof buf, ", \"line\": %d, \"col\": %d, \"end_line\": %d, \"end_col\": %d}", p.line, p.column,
               p.end_line, p.end_column);
      out += buf;
    }
    out += "]}";
  }
  return out + "]}\n";
}

}  // namespace

std::string dump_lines(const char* path, bool json, int* exit_status) {
  // Debug support is switched on once, and before the image is opened and its symbols are asked
  // for.
  if (!vexa_debug_enabled()) vexa_debug_init(VEXA_DEBUG_FORMAT_ON);
  vexa_images_init();
  VexaAssemblyLoadContext alc{};
  VexaLoadedImages registry{};
  vexa_loaded_images_init(&registry, &alc);
  alc.loaded_images = &registry;
  VexaImageOpenStatus status = VEXA_IMAGE_OK;
  VexaImage* image = vexa_image_open_a_lot(&alc, path, &status, nullptr);
  std::string out;
  *exit_status = image ? 0 : 1;
  if (!image) {
    const char* why = vexa_image_last_load_error();
    out = std::string("error: ") + (status == VEXA_IMAGE_FILE_ERROR ? std::string("cannot open ") + path
                                                                    : why && *why ? why : "not a valid CIL image");
    out += "\n";
  } else {
    // No symbol data is passed in, so the reader looks for it by itself.
    VexaPPDBFile* ppdb = vexa_ppdb_load_file(image, nullptr, 0);
    const char* kind = !ppdb ? "none" : ppdb->is_embedded ? "embedded" : "sibling";
    std::vector<MethodLines> lines;
    if (ppdb) {
      lines = read_lines(image, ppdb);
      // The symbols were loaded for this image, so they are closed before it.
      vexa_ppdb_close(ppdb);
    }
    vexa_image_close(image);
    out = json ? format_json(kind, lines) : format_text(lines);
  }
  // The tables belong to the registry on this stack frame and are released after the image that
  // was opened through it.
  vexaeg_g_hash_table_destroy(registry.loaded_images_hash);
  vexaeg_g_hash_table_destroy(registry.loaded_images_by_name_hash);
  return out;
}

}  // namespace metadump
