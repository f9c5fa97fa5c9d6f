// Helpers of the assembler's tests: a temporary folder, running the assembler (in process or as the built
// executable), and finding rows and bodies in an image read back with the image writer's independent mini reader.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/cilasm/driver.h"
#include "tools/imagewriter/mini-reader.h"

namespace cilasm_test {

using Bytes = std::vector<uint8_t>;
using minireader::Image;

enum : unsigned {
  kTypeRef = 0x01, kTypeDef = 0x02, kField = 0x04, kMethodDef = 0x06, kParam = 0x08, kInterfaceImpl = 0x09,
  kMemberRef = 0x0A, kConstant = 0x0B, kCustomAttribute = 0x0C, kFieldMarshal = 0x0D, kDeclSecurity = 0x0E,
  kClassLayout = 0x0F, kFieldLayout = 0x10, kStandAloneSig = 0x11, kEvent = 0x14, kProperty = 0x17,
  kMethodSemantics = 0x18, kMethodImpl = 0x19, kModuleRef = 0x1A, kTypeSpec = 0x1B, kImplMap = 0x1C,
  kFieldRVA = 0x1D, kAssembly = 0x20, kAssemblyRef = 0x23, kFile = 0x26, kExportedType = 0x27,
  kManifestResource = 0x28, kNestedClass = 0x29, kGenericParam = 0x2A, kMethodSpec = 0x2B,
  kGenericParamConstraint = 0x2C,
};

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/cilasm-test-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
    return file(name);
  }

 private:
  std::string path_;
};

inline Bytes read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Runs the cilasm executable; returns the exit status and its standard error.
inline int run_exe(const std::string& args, std::string& err, const TempDir& dir) {
  std::string cmd = std::string("'") + CILASM_EXE + "' " + args + " 2> '" + dir.file("stderr") + "'";
  int rc = std::system(cmd.c_str());
  Bytes e = read_file(dir.file("stderr"));
  err.assign(e.begin(), e.end());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Assembles in process; fails the test on errors.
inline Image assemble(const std::vector<std::string>& args) {
  std::string err;
  imagewriter::Image img;
  int rc = cilasm::run_cilasm(args, err, &img);
  EXPECT_EQ(rc, 0) << err;
  return Image(img.bytes);
}

inline std::string source(const char* name) { return std::string(CILASM_SOURCE_DIR) + "/" + name; }

// Row of `table` whose string column `col` is `name` (0 when none).
inline uint32_t find_row(const Image& img, unsigned table, unsigned col, const std::string& name) {
  for (uint32_t r = 1; r <= img.rows[table]; r++)
    if (img.cell_str(table, r, col) == name) return r;
  return 0;
}

inline uint32_t method_row(const Image& img, const std::string& type, const std::string& method) {
  uint32_t t = find_row(img, kTypeDef, 1, type);
  if (!t) return 0;
  uint32_t first = img.cell(kTypeDef, t, 5);
  uint32_t end = t < img.rows[kTypeDef] ? img.cell(kTypeDef, t + 1, 5) : img.rows[kMethodDef] + 1;
  for (uint32_t m = first; m < end; m++)
    if (img.cell_str(kMethodDef, m, 3) == method) return m;
  return 0;
}

inline Bytes method_body(const Image& img, uint32_t row, size_t size) {
  uint32_t off = img.rva(img.cell(kMethodDef, row, 0));
  return Bytes(img.b.begin() + off, img.b.begin() + off + size);
}

}  // namespace cilasm_test
