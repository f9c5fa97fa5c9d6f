// metadump: opens an image with the runtime's own reader (in a load context of
// its own) and reports the assembly identity, the references, the row counts,
// the method bodies and user strings it could read, and what was rejected.
// Nothing is resolved: neither the core library nor any referenced assembly
// is needed.
#include "tools/metadump/dump.h"

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <vector>

#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/image-storage.h"
#include "metadata/image/metadata-schema.h"
#include "metadata/loader/method-body.h"
#include "tools/metadump/refs.h"
#include "tools/metadump/signatures.h"
#include "utils/string-join.h"

namespace metadump {

// Turns one image into a text or JSON report. dump_image opens the image in a load context and
// registry that live on its own stack, read_report and dump_signatures gather what the image holds
// into a Report, and format_json or format_text prints that Report after the image is closed. The
// names in the Report are therefore string copies. Faults in single method bodies or heap entries
// are collected as errors and leave the exit status at 0; an image that cannot be read, or cannot
// be opened for resolving references, gives 1.
const char* ecma_table_name(int table) {
  // The range test has to come first, since the number indexes kTables directly. A table for which
  // the schema has no columns counts as unused.
  if (table < 0 || table >= VEXA_TABLE_NUM || vexa::schema::kTables[table].column_count == 0)
    return nullptr;
  return vexa::schema::kTables[table].ecma_name;
}

// JSON string literal; invalid UTF-8 becomes U+FFFD so the output stays valid.
std::string json_quote(const char* s) {
  std::string out = "\"";
  // Null is read as empty text and gives a pair of quotes. The bytes are taken as unsigned so that
  // values from 0x80 up pass the range tests below as large numbers, not negative ones.
  const auto* p = reinterpret_cast<const unsigned char*>(s ? s : "");
  while (*p) {
    unsigned char c = *p;
    if (c == '"' || c == '\\') {
      out += '\\';
      out += (char)c;
      p++;
    } else if (c < 0x20) {
      char buf[8];
      snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
      p++;
    } else if (c < 0x80) {
      out += (char)c;
      p++;
    } else {
      // The lead byte gives the length of the sequence: 0xC3 gives 2, 0xE2 gives 3. A continuation
      // byte with no lead before it, such as 0xA9, gives 0 and is replaced.
      int n = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
      bool ok = n != 0;
      // The terminating zero is not a continuation byte, so a sequence cut short by the end of the
      // text stops the loop there and nothing beyond the terminator is read.
      for (int i = 1; ok && i < n; i++)
        ok = (p[i] & 0xC0) == 0x80;
      if (ok) {
        out.append(reinterpret_cast<const char*>(p), (size_t)n);
        p += n;
      } else {
        // Only the lead byte is dropped, and the bytes after it are examined afresh. For C3 28 the
        // output is U+FFFD followed by the parenthesis that 0x28 stands for.
        out += "\\ufffd";
        p++;
      }
    }
  }
  return out + "\"";
}

namespace {

std::string quote(const char* s) { return json_quote(s); }

struct Version {
  uint32_t v[4];
};

struct Reference {
  std::string name;
  Version version;
};

// Everything the two formatters need. It starts out as an empty report, so an image that could not
// be opened still formats as zero counts and a list of errors.
struct Report {
  bool has_assembly = false;
  std::string assembly_name;
  Version assembly_version{};
  std::vector<Reference> refs;
  // Pairs of table number and row count in rising table order. Empty tables and tables without a
  // name are left out, so the formatters can use the name without a null test.
  std::vector<std::pair<int, uint32_t>> rows;
  uint32_t method_bodies = 0;
  uint32_t user_strings = 0;
  std::vector<std::string> errors;
  // These three are printed by the text form only.
  std::string image_name, version, guid;
  SignatureReport signatures;
  // Set as soon as resolution was tried, even if it failed, so the JSON form then still carries
  // the members of the references report.
  bool has_refs = false;
  RefsReport refs_report;
};

// Why the body at `rva` cannot be read by the runtime's method-header reader
// (catch classes and locals left unresolved), or lies partly outside its own
// code; empty when it reads.
std::string body_error(VexaImage* image, uint32_t rva) {
  // Receives the number of bytes that can be read from the RVA on; it is the limit handed to the
  // header parser.
  uint32_t available = 0;
  const char* ptr = vexa_image_rva_map_bounded(image, rva, &available);
  char buf[64];
  if (!ptr) {
    snprintf(buf, sizeof buf, "RVA 0x%x lies in no section", rva);
    return buf;
  }
  VexaError error;
  VexaMethodHeader* header = vexa_metadata_parse_mh_unresolved(image, ptr, available, &error);
  if (!header) {
    // The message is copied into a string before the cleanup, because the error object owns the
    // text.
    std::string why = vexa_error_get_message(&error);
    vexa_error_cleanup(&error);
    return why;
  }
  std::string why;
  for (uint32_t i = 0; i < header->num_clauses && why.empty(); i++) {
    const VexaExceptionClause& c = header->clauses[i];
    // The sums are made in 64 bits: an offset of 0xFFFFFFFF with length 2 would wrap to 1 in 32
    // bits and pass. A range may end exactly at the code size, but a filter has to start before
    // it, as it needs at least one instruction. Only the first bad clause is reported.
    if ((uint64_t)c.try_offset + c.try_len > header->code_size ||
        (uint64_t)c.handler_offset + c.handler_len > header->code_size ||
        (c.flags == VEXA_EXCEPTION_CLAUSE_FILTER && c.data.filter_offset >= header->code_size)) {
      snprintf(buf, sizeof buf, "exception clause %u lies outside the code", i);
      why = buf;
    }
  }
  vexa_metadata_free_mh(header);
  return why;
}

void read_report(VexaImage* image, Report* r) {
  r->image_name = image->name ? image->name : "";
  r->version = image->version ? image->version : "";
  r->guid = image->guid ? image->guid : "";
  // An image without an Assembly row, such as a netmodule, keeps has_assembly false, and both
  // formatters then omit the identity. Row indexes passed to the decoder start at 0.
  if (vexa_image_get_table_rows(image, VEXA_TABLE_ASSEMBLY) > 0) {
    uint32_t cols[VEXA_ASSEMBLY_SIZE];
    vexa_metadata_decode_row(&image->tables[VEXA_TABLE_ASSEMBLY], 0, cols, VEXA_ASSEMBLY_SIZE);
    r->has_assembly = true;
    r->assembly_name = vexa_metadata_string_heap(image, cols[VEXA_ASSEMBLY_NAME]);
    r->assembly_version = {{cols[VEXA_ASSEMBLY_MAJOR_VERSION], cols[VEXA_ASSEMBLY_MINOR_VERSION],
                            cols[VEXA_ASSEMBLY_BUILD_NUMBER], cols[VEXA_ASSEMBLY_REV_NUMBER]}};
  }
  uint32_t nrefs = vexa_image_get_table_rows(image, VEXA_TABLE_ASSEMBLYREF);
  for (uint32_t i = 0; i < nrefs; i++) {
    uint32_t cols[VEXA_ASSEMBLYREF_SIZE];
    vexa_metadata_decode_row(&image->tables[VEXA_TABLE_ASSEMBLYREF], (int)i, cols, VEXA_ASSEMBLYREF_SIZE);
    r->refs.push_back({vexa_metadata_string_heap(image, cols[VEXA_ASSEMBLYREF_NAME]),
                       {{cols[VEXA_ASSEMBLYREF_MAJOR_VERSION], cols[VEXA_ASSEMBLYREF_MINOR_VERSION],
                         cols[VEXA_ASSEMBLYREF_BUILD_NUMBER], cols[VEXA_ASSEMBLYREF_REV_NUMBER]}}});
  }
  for (int t = 0; t < VEXA_TABLE_NUM; t++) {
    uint32_t rows = vexa_image_get_table_rows(image, t);
    if (rows && ecma_table_name(t))
      r->rows.push_back({t, rows});
  }
  uint32_t methods = vexa_image_get_table_rows(image, VEXA_TABLE_METHOD);
  for (uint32_t m = 0; m < methods; m++) {
    // An RVA of 0 means the method has no IL body in the image, as with abstract methods. Such
    // rows count neither as bodies nor as errors. The error text uses m + 1 because metadata row
    // numbers start at 1.
    uint32_t rva = vexa_metadata_decode_row_col(&image->tables[VEXA_TABLE_METHOD], (int)m, VEXA_METHOD_RVA);
    if (!rva)
      continue;
    std::string error = body_error(image, rva);
    if (error.empty())
      r->method_bodies++;
    else
      r->errors.push_back("MethodDef row " + std::to_string(m + 1) + ": " + error);
  }
  // #US: entries after the initial empty one; zero bytes are padding.
  uint32_t pos = 1;
  const char* end = image->heap_us.data + image->heap_us.size;
  // Walks the heap entry by entry; each is a compressed length followed by that many bytes. With a
  // one-byte length of 5 at offset 1, the data starts at 2 and the next entry at 7. A padding byte
  // decodes as length 0, so it moves the position on without being counted.
  while (image->heap_us.data && pos < image->heap_us.size) {
    uint32_t len = 0;
    const char* data = nullptr;
    // The decoder checks the length prefix and the second test checks the data behind it. After a
    // failure the start of the next entry is unknown, so the walk ends with this one error.
    if (!vexa_metadata_decode_value_bounded(image->heap_us.data + pos, end, &len, &data) ||
        (uint64_t)(end - data) < len) {
      r->errors.push_back("#US entry at offset " + std::to_string(pos) + " runs past the heap");
      break;
    }
    if (len)
      r->user_strings++;
    pos = (uint32_t)(data - image->heap_us.data) + len;
  }
}

std::string version_json(const Version& v) {
  return string_join("[", std::to_string(v.v[0]), ", ", std::to_string(v.v[1]), ", ", std::to_string(v.v[2]), ", ",
                     std::to_string(v.v[3]), "]");
}

std::string version_text(const Version& v) {
  return std::to_string(v.v[0]) + "." + std::to_string(v.v[1]) + "." + std::to_string(v.v[2]) + "." +
         std::to_string(v.v[3]);
}

// Writes one object whose last character before the newline is the closing brace; main relies on
// that ending when it has the class members added. The commas around the signatures and references
// are written without a test, so those helpers have to return at least one member each.
std::string format_json(const Report& r) {
  std::string out = "{";
  if (r.has_assembly)
    out += "\"assembly\": {\"name\": " + quote(r.assembly_name.c_str()) +
           ", \"version\": " + version_json(r.assembly_version) + "}, ";
  out += "\"assembly_refs\": [";
  for (size_t i = 0; i < r.refs.size(); i++) {
    if (i)
      out += ", ";
    out += "{\"name\": " + quote(r.refs[i].name.c_str()) + ", \"version\": " + version_json(r.refs[i].version) + "}";
  }
  out += "], \"rows\": {";
  for (size_t i = 0; i < r.rows.size(); i++) {
    if (i)
      out += ", ";
    out += quote(ecma_table_name(r.rows[i].first)) + ": " + std::to_string(r.rows[i].second);
  }
  out += "}, \"method_bodies\": " + std::to_string(r.method_bodies);
  out += ", \"user_strings\": " + std::to_string(r.user_strings);
  out += ", " + signatures_json_member(r.signatures);
  if (r.has_refs)
    out += ", " + refs_json_members(r.refs_report);
  out += ", \"errors\": [";
  for (size_t i = 0; i < r.errors.size(); i++) {
    if (i)
      out += ", ";
    out += quote(r.errors[i].c_str());
  }
  return out + "]}\n";
}

// With `read` false, only the errors are printed, even if the report was filled in before
// something failed later.
std::string format_text(const Report& r, bool read) {
  std::string out;
  if (read) {
    out += "image: " + r.image_name + "\n";
    out += "metadata version: " + r.version + "\n";
    out += "module guid: " + r.guid + "\n";
    if (r.has_assembly)
      out += "assembly: " + r.assembly_name + " " + version_text(r.assembly_version) + "\n";
    for (const Reference& ref : r.refs)
      out += "assembly ref: " + ref.name + " " + version_text(ref.version) + "\n";
    out += "rows:\n";
    for (const auto& row : r.rows) {
      char line[64];
      snprintf(line, sizeof line, "  %-24s %u\n", ecma_table_name(row.first), row.second);
      out += line;
    }
    out += "method bodies: " + std::to_string(r.method_bodies) + "\n";
    out += "user strings: " + std::to_string(r.user_strings) + "\n";
    out += "signatures:\n" + r.signatures.text;
    if (r.has_refs)
      out += refs_text(r.refs_report);
  }
  for (const std::string& e : r.errors)
    out += "error: " + e + "\n";
  return out;
}

}  // namespace


std::string dump_image(const char* path, bool json, const char* refs_dir, int* exit_status) {
  vexa_images_init();
  // The context and the registry point at each other, and both have to be set up before the open,
  // which is given the context. They must outlive the image.
  VexaAssemblyLoadContext alc{};
  VexaLoadedImages registry{};
  vexa_loaded_images_init(&registry, &alc);
  alc.loaded_images = &registry;

  Report report;
  VexaImageOpenStatus status = VEXA_IMAGE_OK;
  struct stat st;
  // Tested before opening so that a directory gets a message of its own instead of whatever the
  // reader would make of it.
  bool directory = stat(path, &st) == 0 && S_ISDIR(st.st_mode);
  VexaImage* image = directory ? nullptr : vexa_image_open_a_lot(&alc, path, &status, nullptr);
  bool read = image != nullptr;
  if (directory) {
    report.errors.push_back(std::string(path) + " is a directory, not an image");
  } else if (image) {
    read_report(image, &report);
    report.signatures = dump_signatures(image);
    // Both readers above work on the open image, so it is closed only after they have returned.
    vexa_image_close(image);
  } else if (status == VEXA_IMAGE_FILE_ERROR) {
    report.errors.push_back(std::string("cannot open ") + path);
  } else {
    // The reader's own reason is preferred; the general text stands in when there is none or it is
    // empty.
    const char* why = vexa_image_last_load_error();
    report.errors.push_back(why && *why ? why : "not a valid CIL image");
  }
  vexaeg_g_hash_table_destroy(registry.loaded_images_hash);
  vexaeg_g_hash_table_destroy(registry.loaded_images_by_name_hash);
  // The references are resolved from the path, in a separate open made after the image and
  // registry above are gone. Skipped if the first open failed, so one bad image is not reported
  // twice.
  if (read && refs_dir) {
    report.has_refs = true;
    report.refs_report = resolve_refs(path, refs_dir);
    if (!report.refs_report.opened) {
      report.errors.push_back(report.refs_report.error);
      // This turns the exit status to 1 and cuts the text form down to its errors, while the JSON
      // form still shows what was read.
      read = false;
    }
  }
  *exit_status = read ? 0 : 1;
  return json ? format_json(report) : format_text(report, read);
}

}  // namespace metadump
