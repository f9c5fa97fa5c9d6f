// Helpers shared by the symbol tests: the registry initialised once per
// process, a capture of logged messages, and images with symbols written to
// a directory of their own and opened from there.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "image-fixture.h"
#include "metadata/diagnostics/debug-registry.h"
#include "metadata/diagnostics/portable-pdb.h"

namespace pdb_test {

namespace fs = std::filesystem;
using namespace imagewriter;

inline void ensure_debug_init() {
  static std::once_flag once;
  std::call_once(once, [] { vexa_debug_init(VEXA_DEBUG_FORMAT_ON); });
}

// Messages logged through the default handler while it lives.
struct LogCapture {
  static std::vector<std::string>& messages() {
    static std::vector<std::string> m;
    return m;
  }
  static void handler(const char*, GLogLevelFlags, const char* message, void*) { messages().push_back(message); }
  GLogFunc previous;
  LogCapture() : previous(vexaeg_log_set_default_handler(handler, nullptr)) { messages().clear(); }
  ~LogCapture() { vexaeg_log_set_default_handler(previous, nullptr); }
  bool saw(const std::string& text) const {
    for (const std::string& m : messages())
      if (m.find(text) != std::string::npos) return true;
    return false;
  }
};

// A module whose first method has sequence points in two documents (and a
// hidden one) and whose second has one point.
inline ModuleBuilder module_with_lines(const std::string& name = "Sym") {
  ModuleBuilder mb = metadata_test::small_assembly(name);
  MethodBody& main = mb.method_body(0);
  main.lines = {{0, 3, 5, 3, 12, "src/a.il"}, {5, 0xFEEFEE, 0, 0xFEEFEE, 0, "src/a.il"},
                {6, 4, 1, 6, 9, "b.il"}};
  MethodBody second;
  second.il = {0x00, 0x2A};
  second.lines = {{1, 20, 2, 20, 8, "src/a.il"}};
  uint32_t type = make_token(kTypeDef, 2);
  mb.add_method(type, {0, 0x0096, "Second", Bytes{0x00, 0x00, 0x01}, mb.add_method_body(second)});
  return mb;
}

// A directory for one test's files, removed with it.
class SymbolsDir {
 public:
  explicit SymbolsDir(const std::string& tag)
      : dir_(fs::temp_directory_path() /
             ("vexa-pdb-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(counter()++))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~SymbolsDir() { fs::remove_all(dir_); }
  std::string write(const std::string& name, const Bytes& bytes) const {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
    return p.string();
  }
  // Writes the image (and, unless told otherwise, its PDB beside it) and opens the image.
  VexaImage* open(metadata_test::TestContext& ctx, const Image& image, const std::string& name = "Sym.dll",
                  bool write_pdb = true) const {
    const std::string path = write(name, image.bytes);
    if (write_pdb && !image.pdb.empty()) write(name.substr(0, name.size() - 4) + ".pdb", image.pdb);
    VexaImageOpenStatus status = VEXA_IMAGE_OK;
    return vexa_image_open_a_lot(ctx.alc(), path.c_str(), &status, nullptr);
  }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  fs::path dir_;
};

// module_with_lines() written with symbols.
inline Image with_symbols(PdbKind kind = PdbKind::Sibling, const RawOverrides& raw = {},
                          const RawOverrides& pdb_raw = {}) {
  WriteOptions o;
  o.pdb = kind;
  o.pdb_path = "Sym.pdb";
  return module_with_lines().build(o, raw, pdb_raw);
}

// An image written to a directory of its own (with its PDB beside it unless
// told otherwise) and opened, and its symbols as the reader loads them.
struct Opened {
  metadata_test::TestContext ctx;
  SymbolsDir dir{"opened"};
  VexaImage* image = nullptr;
  VexaPPDBFile* ppdb = nullptr;
  explicit Opened(const Image& img, bool write_pdb = true, const std::string& name = "Sym.dll") {
    image = dir.open(ctx, img, name, write_pdb);
    if (image) ppdb = vexa_ppdb_load_file(image, nullptr, 0);
  }
  ~Opened() {
    if (ppdb) vexa_ppdb_close(ppdb);
    if (image) vexa_image_close(image);
  }
};

struct Points {
  std::vector<VexaSymSeqPoint> points;
  std::vector<std::string> files;  // per point
  int result = 0;
};

inline Points seq_points(VexaPPDBFile* ppdb, uint32_t row) {
  Points out;
  GPtrArray* list = nullptr;
  int* index = nullptr;
  VexaSymSeqPoint* points = nullptr;
  int n = 0;
  out.result = vexa_ppdb_get_seq_points_by_row(ppdb, row, "M", nullptr, &list, &index, &points, &n);
  for (int i = 0; i < n; i++) {
    out.points.push_back(points[i]);
    out.files.push_back(static_cast<VexaDebugSourceInfo*>(list->pdata[index[i]])->source_file);
  }
  if (list) vexaeg_g_ptr_array_free(list, true);
  vexaeg_g_free(index);
  vexaeg_g_free(points);
  return out;
}

}  // namespace pdb_test
