// metadump's class report: the image opened as an assembly (its references
// resolved from its own folder, the folders of VEXA_PATH and the core
// library's folder), the class of every TypeDef row created and initialised by the
// runtime's type system with its layout, vtable and interface offsets, and
// optionally every method body printed by the IL disassembler.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace metadump {

struct ClassReport {
  bool opened = false;
  std::string error;                                          // why the image could not be opened as an assembly
  int created = 0;                                            // TypeDefs whose class was created and initialised
  int vtables = 0;                                            // of those, the classes whose runtime vtable was made
  std::vector<std::pair<std::string, std::string>> failures;  // (full name, message)
  std::vector<std::string> details;                           // one JSON object per TypeDef
  std::string text;                                           // a few lines per class
  std::string disasm;                                         // every method body
};

// Points assembly probing at the image's folder and VEXA_PATH (unset: this
// tool's folder and the build tree's managed libraries) and loads the core
// library with its well-known classes. Empty, or one line saying where the
// core library was looked for. `argv0` finds the tool where /proc does not.
std::string prepare_runtime(const char* path, const char* argv0);
ClassReport dump_classes(const char* path, const char* argv0, bool disasm);
// Starts the collector and readies assembly loading, without the core
// library (for --refs; the class report calls it first).
void init_loader();

// `"classes": N, "class_failures": [...], "class_details": [...]`: members to
// add to the dump's JSON object.
std::string classes_json_members(const ClassReport& report);
// Adds the members before the closing brace of a JSON object text.
std::string add_json_members(const std::string& json, const std::string& members);

}  // namespace metadump
