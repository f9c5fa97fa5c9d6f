#include "tools/cilasm/driver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tools/cilasm/emit.h"
#include "tools/cilasm/parser.h"

namespace cilasm {

namespace {

const char kUsage[] =
    "usage: cilasm [--dll | --exe] [-o OUT] [--corlib NAME] [--pe32plus] [--pdb | --pdb=embedded] [-I DIR] "
    "FILE.il...\n";

// Reads the whole file straight into `out` (its size first, then the rest if it grew meanwhile). A folder is
// refused with EISDIR: its "size" is no length of text. Other files without a size (pipes, devices) are read
// to their end.
bool read_file(const std::string& path, std::string& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  struct stat st;
  bool known = fstat(fileno(f), &st) == 0;
  if (known && S_ISDIR(st.st_mode)) {
    std::fclose(f);
    errno = EISDIR;
    return false;
  }
  size_t size = known && S_ISREG(st.st_mode) && st.st_size > 0 ? (size_t)st.st_size : 0;
  out.resize(size);
  size_t got = size ? std::fread(out.data(), 1, size, f) : 0;
  out.resize(got);
  char buf[65536];
  size_t n;
  while (got == size && (n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool has_entry_point(const Module& m) {
  for (auto& t : m.types)
    for (auto& meth : t->methods)
      if (meth->entrypoint) return true;
  for (auto& f : m.files)
    if (f.entrypoint) return true;
  return false;
}

// Writes to a temporary name beside the output and renames it, so that the output is either complete or absent.
bool write_atomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& why) {
  std::string tmp = path + ".tmp" + std::to_string(getpid());
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    why = std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (!ok) why = std::strerror(errno);
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    why = std::strerror(errno);
  }
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    why = std::strerror(errno);
  }
  if (!ok) std::remove(tmp.c_str());
  return ok;
}

std::string base_name(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The symbol file beside an image, as the runtime's reader looks for it: a
// final ".dll" or ".exe" becomes ".pdb", any other name gets ".pdb" appended.
std::string sibling_pdb(const std::string& image) {
  const size_t n = image.size();
  if (n >= 5 && (image.compare(n - 4, 4, ".dll") == 0 || image.compare(n - 4, 4, ".exe") == 0))
    return image.substr(0, n - 4) + ".pdb";
  return image + ".pdb";
}

}  // namespace

static int run(const std::vector<std::string>& args, std::string& err, imagewriter::Image* image_out);

int run_cilasm(const std::vector<std::string>& args, std::string& err, imagewriter::Image* image_out) {
  try {
    return run(args, err, image_out);
  } catch (std::exception& e) {  // an internal failure: report it; no image was written
    err += std::string("cilasm: internal error: ") + e.what() + "\n";
    return 1;
  }
}

static int run(const std::vector<std::string>& args, std::string& err, imagewriter::Image* image_out) {
  EmitOptions eo;
  ParseOptions po;
  std::string out;
  std::vector<std::string> inputs;
  for (size_t i = 0; i < args.size(); i++) {
    const std::string& a = args[i];
    auto value = [&](const char* opt) -> const std::string* {
      if (i + 1 >= args.size()) {
        err += std::string("cilasm: error: ") + opt + " needs a value\n" + kUsage;
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--dll") {
      eo.kind = OutputKind::Dll;
    } else if (a == "--exe") {
      eo.kind = OutputKind::Exe;
    } else if (a == "--pe32plus") {
      eo.pe32plus = true;
    } else if (a == "--pdb") {
      eo.pdb = imagewriter::PdbKind::Sibling;
    } else if (a == "--pdb=embedded") {
      eo.pdb = imagewriter::PdbKind::Embedded;
    } else if (a == "-o" || a == "--corlib" || a == "-I") {
      const std::string* v = value(a.c_str());
      if (!v) return 1;
      if (a == "-o") out = *v;
      else if (a == "--corlib") eo.corlib = *v;
      else po.include_dirs.push_back(*v);
    } else if (a.size() > 2 && a.compare(0, 2, "-I") == 0) {
      po.include_dirs.push_back(a.substr(2));
    } else if (!a.empty() && a[0] == '-') {
      err += "cilasm: error: unknown option '" + a + "'\n" + kUsage;
      return 1;
    } else {
      inputs.push_back(a);
    }
  }
  if (inputs.empty()) {
    err += std::string("cilasm: error: no input files\n") + kUsage;
    return 1;
  }

  Diag diag;
  diag.files = inputs;
  Module module;
  for (uint32_t i = 0; i < inputs.size(); i++) {
    std::string src;
    if (!read_file(inputs[i], src)) {
      diag.error_plain("cannot read '" + inputs[i] + "': " + std::strerror(errno));
      continue;
    }
    parse_file(std::move(src), i, inputs[i], module, diag, po);
  }

  std::optional<imagewriter::Image> image;
  if (!diag.syntax_errors()) {
    if (eo.kind == OutputKind::Auto) eo.kind = has_entry_point(module) ? OutputKind::Exe : OutputKind::Dll;
    if (out.empty()) {
      std::string stem = inputs[0];
      size_t dot = stem.rfind('.');
      if (dot != std::string::npos && stem.find('/', dot) == std::string::npos) stem.resize(dot);
      out = stem + (eo.kind == OutputKind::Exe ? ".exe" : ".dll");
    }
    eo.default_module_name = base_name(out);
    if (eo.pdb != imagewriter::PdbKind::None) eo.pdb_path = base_name(sibling_pdb(out));
    image = emit_image(module, diag, eo);
  }
  std::string why;
  const std::string pdb = sibling_pdb(out);
  if (image && !diag.errors() && eo.pdb == imagewriter::PdbKind::Sibling && !write_atomically(pdb, image->pdb, why))
    diag.error_plain("cannot write '" + pdb + "': " + why);
  if (image && !diag.errors() && !write_atomically(out, image->bytes, why))
    diag.error_plain("cannot write '" + out + "': " + why);
  for (auto& l : diag.lines()) err += l + "\n";
  if (diag.errors()) {
    if (!out.empty()) std::remove(out.c_str());  // never leave an earlier or partial image behind
    if (!out.empty() && eo.pdb == imagewriter::PdbKind::Sibling) std::remove(pdb.c_str());
    return 1;
  }
  if (image_out) *image_out = std::move(*image);
  return 0;
}

}  // namespace cilasm
