// metadump --refs: resolve an assembly's references the way the runtime does
// (see refs.h).
#include "tools/metadump/refs.h"

#include <stdio.h>

#include "metadata/loader/assembly-refs.h"
#include "metadata/loader/assembly.h"
#include "metadata/image/metadata-tables.h"

namespace metadump {

namespace {

std::string json_string(const std::string& s) {
  std::string out = "\"";
  // Taking each byte as unsigned keeps bytes from 0x80 up out of the control-character branch, so
  // UTF-8 text is copied unchanged. With a signed char they would be negative and pass the `<
  // 0x20` test.
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += (char)c;
    } else if (c < 0x20) {
      char buf[8];
      snprintf(buf, sizeof(buf), "\\u%04x", c);
      out += buf;
    } else {
      out += (char)c;
    }
  }
  return out + "\"";
}

std::string json_list(const std::vector<std::string>& names) {
  std::string out = "[";
  for (size_t i = 0; i < names.size(); i++)
    out += (i ? ", " : "") + json_string(names[i]);
  return out + "]";
}

}  // namespace

RefsReport resolve_refs(const char* path, const char* dir) {
  RefsReport report;
  // The directory has to be set before the open and the reference loads below, which probe with
  // it.
  vexa_set_assemblies_path(dir);
  VexaImageOpenStatus status = VEXA_IMAGE_OK;
  VexaAssembly* assembly = vexa_assembly_open(path, &status);
  if (!assembly) {
    report.error = status == VEXA_IMAGE_INVALID ? "not a valid assembly" : "cannot open the file";
    return report;
  }
  report.opened = true;
  VexaImage* image = assembly->image;
  uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_ASSEMBLYREF);
  for (uint32_t i = 0; i < rows; i++) {
    // The load comes first because the outcome is read back from the image's reference slot
    // further down. All three calls take the same zero-based row index.
    vexa_assembly_load_reference(image, (int)i);
    VexaAssemblyName aname;
    vexa_assembly_get_assemblyref(image, (int)i, &aname);
    std::string name = aname.name ? aname.name : "";
    if (vexa_image_get_reference(image, (int)i))
      report.resolved.push_back(name);
    else
      report.missing.push_back(name);
  }
  return report;
}

std::string refs_json_members(const RefsReport& report) {
  return "\"resolved_refs\": " + json_list(report.resolved) + ", \"missing_refs\": " + json_list(report.missing);
}

// Lists all resolved names before the missing ones, so table order holds only within each group.
std::string refs_text(const RefsReport& report) {
  std::string out;
  for (auto& n : report.resolved)
    out += "resolved " + n + "\n";
  for (auto& n : report.missing)
    out += "missing " + n + "\n";
  return out;
}

}  // namespace metadump
