// Checks every #include of the runtime's folders against the layer order:
// a folder may include only itself and the folders below it (see
// docs/layers-and-seams.md), and inside metadata/ and mini/ a room only
// itself and the rooms below it, so a lower layer reaches a higher one only
// through a seam header of its own. tools/, tests/ and bench/ may include
// anything; no runtime folder includes them.
//
//   include-layers ROOT   prints each violation as FILE:LINE and exits 1 when
//                         there is one.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Layer {
  const char* folder;
  std::vector<std::string> may_include;  // besides itself
};

const std::vector<std::string> kFoundation = {"utils", "eglib", "platform"};

// The rooms of metadata/, lowest first: each may include the rooms before it.
const std::vector<std::string> kMetadataRooms = {"metadata/image", "metadata/loader", "metadata/diagnostics",
                                                 "metadata/types", "metadata/objects", "metadata/services",
                                                 "metadata/marshal", "metadata/gc-client", "metadata/threads",
                                                 "metadata/reflection", "metadata/startup"};

// The rooms of mini/, lowest first: each may include the rooms before it.
// mini/ itself holds only rooms.
// The engine's sub-rooms (its stack walks and exception dispatch, generic
// sharing, the AOT image loader) sit below the engine's own files, which
// start the engine up and drive compiles; what the sub-rooms call of the
// engine is declared below them all, in the engine's seams.
const std::vector<std::string> kMiniRooms = {
    "mini/base",         "mini/ir",           "mini/opt",           "mini/unwind",     "mini/codegen",
    "mini/amd64",        "mini/front",        "mini/engine/seams",  "mini/engine/frames",
    "mini/engine/gshare", "mini/engine/aot",   "mini/engine",        "mini/interp"};

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The rooms before `rooms[index]`, highest first.
std::vector<std::string> below(const std::vector<std::string>& rooms, size_t index) {
  return std::vector<std::string>(rooms.rend() - index, rooms.rend());
}

// The layer order: each folder and what it may include. A folder's rooms
// (metadata/image/, mini/ir/, ...) are layers of their own, each of which may
// include the rooms below it; a file directly in such a folder belongs to the
// folder's own layer.
std::vector<Layer> layers() {
  std::vector<Layer> l = {
      {"platform", {}},
      {"platform/objc", {"platform"}},
      {"platform/foundation", {"platform/objc", "platform"}},
      {"eglib", {"platform"}},
      {"utils", {"eglib", "platform"}},
      {"metadata", kFoundation},
      {"sgen", joined(kFoundation, {"metadata/objects/sgen-client.h"})},
      {"mini", joined({"metadata"}, kFoundation)},
      {"component", joined({"metadata"}, kFoundation)},
      {"runtime", joined({"mini", "component", "sgen", "metadata"}, kFoundation)},
      {"native", {"platform"}},
  };
  for (size_t i = 0; i < kMetadataRooms.size(); i++) {
    std::vector<std::string> may = joined(below(kMetadataRooms, i), kFoundation);
    // The collector's runtime side includes the collector's header for it.
    if (kMetadataRooms[i] == "metadata/gc-client")
      may.push_back("sgen/sgen-public.h");
    l.push_back({kMetadataRooms[i].c_str(), may});
  }
  // Each room of mini/ reaches the collector only through its one face.
  for (size_t i = 0; i < kMiniRooms.size(); i++) {
    std::vector<std::string> may = joined(below(kMiniRooms, i), joined({"sgen/sgen-public.h", "metadata"}, kFoundation));
    l.push_back({kMiniRooms[i].c_str(), may});
  }
  return l;
}

const std::vector<Layer> kLayers = layers();

bool under(const std::string& path, const std::string& prefix) {
  return path == prefix || (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
                            path[prefix.size()] == '/');
}

// The layer a repository path belongs to (the most specific folder), or null.
const Layer* layer_of(const std::string& path) {
  const Layer* found = nullptr;
  for (const Layer& l : kLayers)
    if (under(path, l.folder) && (!found || std::string(l.folder).size() > std::string(found->folder).size()))
      found = &l;
  return found;
}

bool allowed(const Layer& from, const std::string& target) {
  if (layer_of(target) == &from)
    return true;
  for (const std::string& entry : from.may_include)
    if (under(target, entry))
      return true;
  return false;
}

// The repository path a quoted include names: next to the including file
// when such a file exists there, else from the repository root.
std::string resolve(const fs::path& root, const fs::path& file, const std::string& name) {
  fs::path beside = file.parent_path() / name;
  if (fs::exists(beside))
    return fs::relative(fs::weakly_canonical(beside), root).generic_string();
  return fs::path(name).lexically_normal().generic_string();
}

// The name of a quoted #include on the line, or empty.
std::string quoted_include(const std::string& line) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#')
    return "";
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line.compare(i, 7, "include") != 0)
    return "";
  size_t open = line.find_first_not_of(" \t", i + 7);
  if (open == std::string::npos || line[open] != '"')
    return "";
  size_t close = line.find('"', open + 1);
  return close == std::string::npos ? "" : line.substr(open + 1, close - open - 1);
}

std::string list(const Layer& l) {
  std::string out = std::string(l.folder) + "/";
  for (const std::string& e : l.may_include)
    out += ", " + e + (e.find('.') == std::string::npos ? "/" : "");
  return out;
}

// Outside the collector core, only its face may be included from sgen/; the
// core's own tests and benchmarks (tests/sgen/, bench/sgen/ with the nursery
// batches of its allocation benchmarks) reach inside.
bool reaches_inside_collector(const std::string& from, const std::string& target) {
  if (!under(target, "sgen") || target == "sgen/sgen-public.h") return false;
  for (const char* own : {"sgen", "tests/sgen", "bench/sgen", "bench/support/nursery-batches.h"})
    if (under(from, own)) return false;
  return true;
}

// The includes of the collector's private headers from outside it.
int check_collector_face(const fs::path& root, int* checked) {
  const std::set<std::string> sources = {".h", ".hpp", ".c", ".cc", ".cpp", ".def", ".inc"};
  int violations = 0;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    std::string rel = fs::relative(it->path(), root).generic_string();
    if (it->is_directory() && (rel == "build" || rel == ".git" || rel == "tests/layers")) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || !sources.count(it->path().extension().string())) continue;
    std::ifstream in(it->path());
    std::string line;
    for (int number = 1; std::getline(in, line); number++) {
      std::string name = quoted_include(line);
      if (name.empty()) continue;
      (*checked)++;
      if (!reaches_inside_collector(rel, resolve(root, it->path(), name))) continue;
      violations++;
      printf("%s:%d: includes \"%s\": outside the collector only sgen/sgen-public.h may be included\n", rel.c_str(),
             number, name.c_str());
    }
  }
  return violations;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: include-layers ROOT\n");
    return 2;
  }
  fs::path root = fs::weakly_canonical(argv[1]);
  const std::set<std::string> sources = {".h", ".hpp", ".c", ".cc", ".cpp", ".def", ".inc"};
  int violations = 0, checked = 0;
  for (const Layer& layer : kLayers) {
    fs::path dir = root / layer.folder;
    if (!fs::is_directory(dir))
      continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      if (!entry.is_regular_file() || !sources.count(entry.path().extension().string()))
        continue;
      std::string rel = fs::relative(entry.path(), root).generic_string();
      const Layer* from = layer_of(rel);
      if (from != &layer)
        continue;  // a more specific layer's file: checked with that layer
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); number++) {
        std::string name = quoted_include(line);
        if (name.empty())
          continue;
        checked++;
        std::string target = resolve(root, entry.path(), name);
        if (allowed(*from, target))
          continue;
        violations++;
        printf("%s:%d: includes \"%s\": the %s layer may include only %s\n", rel.c_str(), number, name.c_str(),
               from->folder, list(*from).c_str());
      }
    }
  }
  violations += check_collector_face(root, &checked);
  if (violations) {
    printf("%d include(s) break the layer order: a lower layer reaches a higher one only through a seam header "
           "of its own (docs/layers-and-seams.md)\n",
           violations);
    return 1;
  }
  printf("%d includes follow the layer order\n", checked);
  return 0;
}
