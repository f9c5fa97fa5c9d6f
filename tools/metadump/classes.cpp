// metadump's class report (see classes.h).
#include "tools/metadump/classes.h"

#include <stdio.h>
#include <stdlib.h>

#include <filesystem>

#include "eglib/glib.h"
#include "metadata/assembly-name.h"
#include "metadata/assembly.h"
#include "metadata/class-internals.h"
#include "metadata/display-names.h"
#include "metadata/loader-lock.h"
#include "metadata/method-body.h"
#include "metadata/method.h"
#include "metadata/metadata-search.h"
#include "metadata/metadata-tables.h"
#include "utils/suspend-policy.h"

namespace metadump {
namespace {

std::string quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if ((unsigned char)c < 0x20) {
      char buf[8];
      snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// "Ns.Outer/Inner" from the TypeDef row itself (also for classes that failed).
std::string row_name(VexaImage* image, uint32_t row) {
  const char* name = vexa_metadata_string_heap(
      image, vexa_metadata_decode_table_row_col(image, VEXA_TABLE_TYPEDEF, (int)row - 1, VEXA_TYPEDEF_NAME));
  const char* ns = vexa_metadata_string_heap(
      image, vexa_metadata_decode_table_row_col(image, VEXA_TABLE_TYPEDEF, (int)row - 1, VEXA_TYPEDEF_NAMESPACE));
  if (uint32_t outer = vexa_metadata_nested_in_typedef(image, row); outer && (outer & 0xFFFFFF) != row)
    return row_name(image, outer & 0xFFFFFF) + "/" + name;
  return *ns ? std::string(ns) + "." + name : name;
}

std::string kind_text(VexaClass* k) {
  if (vexa_class_get_flags(k) & 0x20) return "interface";
  if (vexa_class_test_flag(k, VEXA_CLASS_ENUMTYPE)) return "enum";
  if (vexa_class_test_flag(k, VEXA_CLASS_VALUETYPE)) return "valuetype";
  return "class";
}

std::string take(char* s) {
  std::string r = s ? s : "";
  vexaeg_g_free(s);
  return r;
}

void set_search_path(const char* path) {
  std::string dirs = std::filesystem::absolute(path).parent_path().string();
  if (const char* env = getenv("VEXA_PATH"); env && *env) dirs += std::string(":") + env;
  vexa_set_assemblies_path(dirs.c_str());
}

void disassemble_methods(VexaImage* image, std::string& out) {
  uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_METHOD);
  for (uint32_t row = 1; row <= rows; row++) {
    VexaError error;
    VexaMethod* m = vexa_get_method_checked(image, 0x06000000u | row, nullptr, nullptr, &error);
    if (!m) {
      out += "method 0x" + std::to_string(row) + ": " + vexa_error_get_message(&error) + "\n";
      vexa_error_cleanup(&error);
      continue;
    }
    out += "method " + take(vexa_method_get_full_name(m)) + "\n";
    VexaMethodHeader* header = vexa_method_get_header_checked(m, &error);
    if (!header) {
      vexa_error_cleanup(&error);
      continue;
    }
    out += take(vexa_disasm_code(nullptr, m, header->code, header->code + header->code_size));
    vexa_metadata_free_mh(header);
  }
}

}  // namespace

bool prepare_runtime(const char* path) {
  static VexaAssembly* corlib = nullptr;
  if (corlib) return true;
  vexa_threads_suspend_policy_init();
  vexa_loader_init();
  set_search_path(path);
  corlib = vexa_assembly_load_corlib();
  if (corlib) vexa_class_fill_defaults(corlib->image);
  return corlib != nullptr;
}

ClassReport dump_classes(const char* path, bool disasm) {
  ClassReport report;
  if (!prepare_runtime(path)) {
    report.error = "core library not found";
    return report;
  }
  VexaImageOpenStatus status = VEXA_IMAGE_OK;
  VexaAssembly* assembly = vexa_assembly_open(path, &status);
  if (!assembly) {
    report.error = "cannot open the image as an assembly";
    return report;
  }
  report.opened = true;
  VexaImage* image = assembly->image;
  uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_TYPEDEF);
  for (uint32_t row = 1; row <= rows; row++) {
    VexaError error;
    VexaClass* k = vexa_class_get_checked(image, 0x02000000u | row, &error);
    std::string message = is_ok(&error) ? "" : vexa_error_get_plain_message(&error);
    vexa_error_cleanup(&error);
    // A failed creation answers null once; the class stays cached with its failure.
    if (!k) {
      k = vexa_class_get_checked(image, 0x02000000u | row, &error);
      vexa_error_cleanup(&error);
    }
    if (k && vexa_class_has_failure(k)) {
      vexa_error_set_for_class_failure(&error, k);
      message = vexa_error_get_plain_message(&error);
      vexa_error_cleanup(&error);
    }
    if (!k || vexa_class_has_failure(k)) {
      report.failures.emplace_back(row_name(image, row), message);
      report.text += "failed " + row_name(image, row) + ": " + message + "\n";
      continue;
    }
    report.created++;
    char flags[16];
    snprintf(flags, sizeof flags, "0x%08x", vexa_class_get_flags(k));
    report.text += kind_text(k) + " " + row_name(image, row) + " : " +
                   (k->parent ? take(vexa_type_get_full_name(k->parent)) : std::string("-")) + " flags " + flags + "\n";
  }
  if (disasm) disassemble_methods(image, report.disasm);
  return report;
}

std::string classes_json_members(const ClassReport& report) {
  std::string out = "\"classes\": " + std::to_string(report.created) + ", \"class_failures\": [";
  for (size_t i = 0; i < report.failures.size(); i++) {
    if (i) out += ", ";
    out += "{\"name\": " + quote(report.failures[i].first) + ", \"message\": " + quote(report.failures[i].second) + "}";
  }
  return out + "]";
}

std::string add_json_members(const std::string& json, const std::string& members) {
  size_t brace = json.rfind('}');
  if (brace == std::string::npos) return json;
  return json.substr(0, brace) + ", " + members + json.substr(brace);
}

}  // namespace metadump
