// metadump --refs DIR: opens an image as an assembly in the default load
// context and resolves its AssemblyRefs with the runtime's own probing, DIR
// being the assemblies path.
#pragma once

#include <string>
#include <vector>

namespace metadump {

struct RefsReport {
  bool opened = false;               // the image opened as an assembly
  std::string error;                 // why it did not
  std::vector<std::string> resolved; // simple names, in AssemblyRef table order
  std::vector<std::string> missing;  // simple names, in AssemblyRef table order
};

// Needs the runtime's start-up (load contexts, assembly list, the runtime's
// own hooks) to have run.
RefsReport resolve_refs(const char* path, const char* dir);

// `"resolved_refs": [...], "missing_refs": [...]`: members to add to the
// dump's JSON object (no braces).
std::string refs_json_members(const RefsReport& report);

// One line per reference: "resolved NAME" or "missing NAME".
std::string refs_text(const RefsReport& report);

}  // namespace metadump
