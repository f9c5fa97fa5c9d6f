// metadump's class report (see classes.h).
#include "tools/metadump/classes.h"

#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "eglib/glib.h"
#include "metadata/loader/assembly-name.h"
#include "metadata/loader/assembly.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/display-names.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/loader/method-body.h"
#include "metadata/marshal/marshal-lightweight.h"
#include "metadata/types/method.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/services/startup-services.h"
#include "tools/metadump/class-load.h"
#include "tools/metadump/names.h"
#include "tools/stand-ins/runtime-startup.h"
#include "utils/suspend-policy.h"

namespace metadump {
namespace {

// Loads every type of an assembly and reports, as text and as JSON, its layout, vtable slots and
// interface offsets, or why it failed to load. dump_classes drives it: prepare_runtime starts the
// runtime and finds the core library, then each TypeDef row is loaded and handed to describe,
// which adds to both forms of the report. Disassembly of the methods follows on request.
// classes_json_members then turns the report into JSON members, which add_json_members can splice
// into an existing object.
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

// Takes the flags from the table row, so it can tell an interface even when no class exists. Enums
// get no word of their own here, unlike in kind_text; a null class that is no interface is
// "class".
std::string detail_kind(uint32_t flags, VexaClass* k) {
  if (flags & 0x20) return "interface";
  return k && vexa_class_test_flag(k, VEXA_CLASS_VALUETYPE) ? "valuetype" : "class";
}

// Needs a class that is not null. The enum test comes before the valuetype test because an enum is
// a value type too and would be reported as one.
std::string kind_text(VexaClass* k) {
  if (vexa_class_get_flags(k) & 0x20) return "interface";
  if (vexa_class_test_flag(k, VEXA_CLASS_ENUMTYPE)) return "enum";
  if (vexa_class_test_flag(k, VEXA_CLASS_VALUETYPE)) return "valuetype";
  return "class";
}

// Takes ownership of a string the runtime allocated: copies it, then frees it. Null gives an empty
// string.
std::string take(char* s) {
  std::string r = s ? s : "";
  vexaeg_g_free(s);
  return r;
}

std::string full_name(VexaClass* k) { return take(vexa_type_get_full_name(k)); }

// Tells an absent value from an empty one: a null pointer gives the bare word null, an empty
// string gives "".
std::string json_or_null(const std::string* s) { return s ? quote(*s) : "null"; }

// The layout, vtable and interface offsets of a class, as JSON and as text. A
// class that failed (`failed`) has none of them: only its name and kind.
void describe(VexaImage* image, uint32_t row, VexaClass* klass, bool failed, ClassReport& report) {
  // Rows are counted from 1 in tokens and from 0 by this call, hence the minus one.
  const uint32_t flags =
      vexa_metadata_decode_table_row_col(image, VEXA_TABLE_TYPEDEF, (int)row - 1, VEXA_TYPEDEF_FLAGS);
  // From here on `k` is null for a failed class, and each section below turns that into zeros or
  // empty lists. `klass` is still used for the kind.
  VexaClass* k = failed ? nullptr : klass;
  std::string parent = k && k->parent ? full_name(k->parent) : "";
  std::string json = "{\"name\": " + quote(typedef_name(image, row)) +
                     ", \"kind\": " + quote(detail_kind(flags, klass)) +
                     ", \"parent\": " + json_or_null(k && k->parent ? &parent : nullptr) +
                     ", \"instance_size\": " + std::to_string(k ? k->instance_size : 0) +
                     ", \"min_align\": " + std::to_string(k ? k->min_align : 0) + ", \"fields\": [";
  std::string text = k ? "  size " + std::to_string(k->instance_size) + " align " + std::to_string(k->min_align) + "\n"
                       : "";
  const uint32_t field_count = k && k->fields ? vexa_class_get_field_count(k) : 0;
  // Commas hang on `first` rather than on `i`, since skipped static fields would otherwise leave a
  // leading comma.
  bool first = true;
  for (uint32_t i = 0; i < field_count; i++) {
    VexaClassField* f = &k->fields[i];
    if (vexa_field_get_flags(f) & VEXA_FIELD_ATTR_STATIC) continue;
    json += std::string(first ? "" : ", ") + "{\"name\": " + quote(f->name) + ", \"offset\": " +
            std::to_string(f->offset) + "}";
    text += "  field " + std::string(f->name) + " " + std::to_string(f->offset) + "\n";
    first = false;
  }
  json += "], \"vtable\": [";
  VexaMethod** vtable = k ? vexa_class_get_vtable(k) : nullptr;
  for (int i = 0; vtable && i < k->vtable_size; i++) {
    // An empty slot is still listed, as null in JSON and "-" in the text, so that positions keep
    // matching slot numbers. The class named is the one that declares the method, which may be a
    // base class.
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
  // dump_classes calls this once per row, failed or not, so details[i] describes TypeDef row i +
  // 1.
  report.details.push_back(json + "]}");
  report.text += text;
}

constexpr const char* kCorlibFile = "System.Private.CoreLib.dll";

// The folder of this executable (for the core library beside it).
std::filesystem::path own_folder(const char* argv0) {
  std::error_code ec;
  // On Linux this link names the running executable however it was started. Where it can't be
  // read, argv[0] is resolved against the current directory.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = std::filesystem::absolute(argv0, ec);
  return self.parent_path();
}

// Where the core library is looked for, in order: the image's folder, then
// the folders of VEXA_PATH or, when it is unset, this tool's own folder (an
// installation) and the build tree's folder of managed libraries.
std::vector<std::string> corlib_folders(const char* path, const char* argv0) {
  std::vector<std::string> dirs = {std::filesystem::absolute(path).parent_path().string()};
  // An empty VEXA_PATH counts as unset.
  if (const char* env = getenv("VEXA_PATH"); env && *env) {
    std::string list = env;
    // Splits on ":" and drops empty parts, so "/a::/b:" gives /a and /b. `end` is set to the
    // list's size for the last part, which takes `start` past it and ends the loop.
    for (size_t start = 0, end; start <= list.size(); start = end + 1) {
      end = list.find(':', start);
      if (end == std::string::npos) end = list.size();
      if (end > start) dirs.push_back(list.substr(start, end - start));
    }
    return dirs;
  }
  std::filesystem::path own = own_folder(argv0);
  dirs.push_back(own.string());
  dirs.push_back((own / METADUMP_MANAGED_DIR).lexically_normal().string());
  return dirs;
}

void disassemble_methods(VexaImage* image, std::string& out) {
  uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_METHOD);
  for (uint32_t row = 1; row <= rows; row++) {
    VexaError error;
    VexaMethod* m = vexa_get_method_checked(image, 0x06000000u | row, nullptr, nullptr, &error);
    if (!m) {
      // The message is copied into the output before the cleanup releases the error.
      out += "method 0x" + std::to_string(row) + ": " + vexa_error_get_message(&error) + "\n";
      vexa_error_cleanup(&error);
      continue;
    }
    out += "method " + take(vexa_method_get_full_name(m)) + "\n";
    VexaMethodHeader* header = vexa_method_get_header_checked(m, &error);
    // A method without a header, such as an abstract one, leaves just its name line.
    if (!header) {
      vexa_error_cleanup(&error);
      continue;
    }
    out += take(vexa_disasm_code(nullptr, m, header->code, header->code + header->code_size));
    vexa_metadata_free_mh(header);
  }
}

}  // namespace

// Runs its steps once per process; later calls return at once. The order of the steps matters.
void init_loader() {
  static bool done = false;
  if (done) return;
  done = true;
  vexa_threads_suspend_policy_init();
  // The collector starts before the load contexts, whose tables are its roots.
  vexa_gc_base_init();
  vexa_stand_in_runtime_startup();
  vexa_loader_init();
  // As in start-up: the vtable of an array of references holds a store
  // wrapper that the marshalling layer's emitters build.
  vexa_marshal_lightweight_init();
}

// Returns "" on success, otherwise the reason. Once the core library is loaded, later calls
// succeed at once and ignore their arguments, so the search path of the first success stays in
// force. After a failed search, another call may try again, as `corlib` is still null.
std::string prepare_runtime(const char* path, const char* argv0) {
  static VexaAssembly* corlib = nullptr;
  if (corlib) return "";
  init_loader();
  std::vector<std::string> dirs = corlib_folders(path, argv0);
  bool present = false;
  std::string looked;
  for (const std::string& dir : dirs) {
    std::error_code ec;
    // Probing for the file first lets a missing core library come back as a message naming the
    // folders searched. The error code overload keeps an unreadable folder from throwing.
    present = present || std::filesystem::is_regular_file(std::filesystem::path(dir) / kCorlibFile, ec);
    looked += (looked.empty() ? "" : ", ") + dir;
  }
  const char* env = getenv("VEXA_PATH");
  if (!present)
    return std::string("core library ") + kCorlibFile + " not found in " + looked +
           (env && *env ? "" : " (VEXA_PATH is unset)");
  std::string joined;
  for (const std::string& dir : dirs) joined += (joined.empty() ? "" : ":") + dir;
  // The loader gets the same folders in the same order, and must have them before the core library
  // is loaded.
  vexa_set_assemblies_path(joined.c_str());
  // A file of that name that does not load stops here with the loader's own message.
  corlib = vexa_assembly_load_corlib();
  // Has to follow the load, as it works on the core library's image.
  vexa_class_fill_defaults(corlib->image);
  return "";
}

// Failures to start or to open the file are returned in `error` with `opened` still false.
// Failures of single classes go into `failures` and don't stop the run.
ClassReport dump_classes(const char* path, const char* argv0, bool disasm) {
  ClassReport report;
  report.error = prepare_runtime(path, argv0);
  if (!report.error.empty()) return report;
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
    LoadedClass loaded = load_typedef_class(image, row);
    VexaClass* k = loaded.klass;
    const std::string& message = loaded.failure;
    // Null is tested first, as a row may yield no class at all. Such a row still gets a details
    // entry with its name and kind.
    if (!k || vexa_class_has_failure(k)) {
      report.failures.emplace_back(typedef_name(image, row), message);
      report.text += "failed " + typedef_name(image, row) + ": " + message + "\n";
      describe(image, row, k, true, report);
      continue;
    }
    report.created++;
    VexaError vtable_error;
    // A class whose runtime vtable can't be made stays counted as created, so `vtables` may be
    // lower than `created`.
    if (vexa_class_vtable_checked(k, &vtable_error)) report.vtables++;
    vexa_error_cleanup(&vtable_error);
    char flags[16];
    snprintf(flags, sizeof flags, "0x%08x", vexa_class_get_flags(k));
    // The headline is added before describe appends the indented lines that belong to it.
    report.text += kind_text(k) + " " + typedef_name(image, row) + " : " +
                   (k->parent ? take(vexa_type_get_full_name(k->parent)) : std::string("-")) + " flags " + flags + "\n";
    describe(image, row, k, false, report);
  }
  if (disasm) disassemble_methods(image, report.disasm);
  return report;
}

// Gives members without enclosing braces, ready for add_json_members. The details are already JSON
// and go in unquoted; the text and the disassembly are left out.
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

// Inserts before the last closing brace: {"a": 1} with "b": 2 becomes {"a": 1, "b": 2}. The object
// must already have a member, since a comma is put first. Text without a brace comes back
// unchanged.
std::string add_json_members(const std::string& json, const std::string& members) {
  size_t brace = json.rfind('}');
  if (brace == std::string::npos) return json;
  return json.substr(0, brace) + ", " + members + json.substr(brace);
}

}  // namespace metadump
