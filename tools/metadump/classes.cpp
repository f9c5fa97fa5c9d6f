// metadump's class report (see classes.h).
#include "tools/metadump/classes.h"

#include <stdio.h>
#include <stdlib.h>

#include <filesystem>

#include "eglib/glib.h"
#include "metadata/loader/assembly-name.h"
#include "metadata/loader/assembly.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/display-names.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/loader/method-body.h"
#include "metadata/types/method.h"
#include "metadata/loader/metadata-search.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/objects/runtime-vtable.h"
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

std::string detail_kind(uint32_t flags, VexaClass* k) {
  if (flags & 0x20) return "interface";
  return k && vexa_class_test_flag(k, VEXA_CLASS_VALUETYPE) ? "valuetype" : "class";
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

std::string full_name(VexaClass* k) { return take(vexa_type_get_full_name(k)); }

std::string json_or_null(const std::string* s) { return s ? quote(*s) : "null"; }

// The layout, vtable and interface offsets of a class, as JSON and as text.
void describe(VexaImage* image, uint32_t row, VexaClass* k, ClassReport& report) {
  const uint32_t flags =
      vexa_metadata_decode_table_row_col(image, VEXA_TABLE_TYPEDEF, (int)row - 1, VEXA_TYPEDEF_FLAGS);
  std::string parent = k && k->parent ? full_name(k->parent) : "";
  std::string json = "{\"name\": " + quote(row_name(image, row)) + ", \"kind\": " + quote(detail_kind(flags, k)) +
                     ", \"parent\": " + json_or_null(k && k->parent ? &parent : nullptr) +
                     ", \"instance_size\": " + std::to_string(k ? k->instance_size : 0) +
                     ", \"min_align\": " + std::to_string(k ? k->min_align : 0) + ", \"fields\": [";
  std::string text = k ? "  size " + std::to_string(k->instance_size) + " align " + std::to_string(k->min_align) + "\n"
                       : "";
  const uint32_t field_count = k && k->fields ? vexa_class_get_field_count(k) : 0;
  bool first = true;
  for (uint32_t i = 0; i < field_count; i++) {
    VexaClassField* f = &k->fields[i];
    if (vexa_field_get_flags(f) & VEXA_FIELD_ATTRIBUTE_STATIC) continue;
    json += std::string(first ? "" : ", ") + "{\"name\": " + quote(f->name) + ", \"offset\": " +
            std::to_string(f->offset) + "}";
    text += "  field " + std::string(f->name) + " " + std::to_string(f->offset) + "\n";
    first = false;
  }
  json += "], \"vtable\": [";
  VexaMethod** vtable = k ? vexa_class_get_vtable(k) : nullptr;
  for (int i = 0; vtable && i < k->vtable_size; i++) {
    std::string entry = vtable[i] ? full_name(vtable[i]->klass) + "::" + vtable[i]->name : "";
    json += std::string(i ? ", " : "") + json_or_null(vtable[i] ? &entry : nullptr);
    text += "  slot " + std::to_string(i) + " " + (vtable[i] ? entry : "-") + "\n";
  }
  json += "], \"interfaces\": [";
  const uint16_t count = k && k->interface_offsets_packed ? k->interface_offsets_count : 0;
  first = true;
  for (uint16_t i = 0; i < count; i++) {
    if (k->interfaces_packed[i] == k) continue;  // an interface's own table holds itself; it implements nothing by that
    std::string name = full_name(k->interfaces_packed[i]);
    json += std::string(first ? "" : ", ") + "{\"name\": " + quote(name) + ", \"offset\": " +
            std::to_string(k->interface_offsets_packed[i]) + "}";
    text += "  interface " + name + " " + std::to_string(k->interface_offsets_packed[i]) + "\n";
    first = false;
  }
  report.details.push_back(json + "]}");
  report.text += text;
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
    if (k && vexa_class_init_internal(k)) vexa_class_setup_vtable(k);
    if (k && vexa_class_has_failure(k)) {
      vexa_error_set_for_class_failure(&error, k);
      message = vexa_error_get_plain_message(&error);
      vexa_error_cleanup(&error);
    }
    if (!k || vexa_class_has_failure(k)) {
      report.failures.emplace_back(row_name(image, row), message);
      report.text += "failed " + row_name(image, row) + ": " + message + "\n";
      describe(image, row, k, report);
      continue;
    }
    report.created++;
    VexaError vtable_error;
    if (vexa_class_vtable_checked(k, &vtable_error)) report.vtables++;
    vexa_error_cleanup(&vtable_error);
    char flags[16];
    snprintf(flags, sizeof flags, "0x%08x", vexa_class_get_flags(k));
    report.text += kind_text(k) + " " + row_name(image, row) + " : " +
                   (k->parent ? take(vexa_type_get_full_name(k->parent)) : std::string("-")) + " flags " + flags + "\n";
    describe(image, row, k, report);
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
  out += "], \"class_details\": [";
  for (size_t i = 0; i < report.details.size(); i++) out += (i ? ", " : "") + report.details[i];
  return out + "], \"vtables\": " + std::to_string(report.vtables);
}

std::string add_json_members(const std::string& json, const std::string& members) {
  size_t brace = json.rfind('}');
  if (brace == std::string::npos) return json;
  return json.substr(0, brace) + ", " + members + json.substr(brace);
}

}  // namespace metadump
