// Writes the seed corpora of the small-input fuzzers: signature blobs (their
// first byte picks a type, 0, or a method signature, 1), assembly display
// names and runtimeconfig.bin blobs; one file per seed, into the three
// folders given as arguments.
#include <stdio.h>

#include <string>
#include <vector>

namespace {

struct Seed {
  const char* name;
  std::vector<unsigned char> bytes;
};

// Types and method signatures of every element-type family; the class and
// value-type tokens name TypeDef rows of the core library.
const Seed kSignatures[] = {
    {"int32", {0, 0x08}},
    {"string-szarray", {0, 0x1D, 0x0E}},
    {"array-rank-2", {0, 0x14, 0x08, 0x02, 0x01, 0x03, 0x01, 0x00}},
    {"array-rank-huge", {0, 0x14, 0x08, 0xDF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
    {"class", {0, 0x12, 0x08}},
    {"valuetype", {0, 0x11, 0x0C}},
    {"generic-inst", {0, 0x15, 0x12, 0x10, 0x01, 0x08}},
    {"pointer-byref", {0, 0x0F, 0x0F, 0x08}},
    {"fnptr", {0, 0x1B, 0x00, 0x01, 0x08, 0x0E}},
    {"modreq", {0, 0x1F, 0x08, 0x08}},
    {"var", {0, 0x13, 0x00}},
    {"method-static", {1, 0x00, 0x02, 0x01, 0x08, 0x0E}},
    {"method-instance", {1, 0x20, 0x01, 0x08, 0x10, 0x08}},
    {"method-generic", {1, 0x10, 0x01, 0x01, 0x1E, 0x00, 0x1E, 0x00}},
    {"method-vararg", {3, 0x05, 0x02, 0x01, 0x08, 0x41, 0x0E}},
    {"method-pinned-typedref", {1, 0x00, 0x01, 0x01, 0x16}},
};

const char* const kAssemblyNames[] = {
    "System.Private.CoreLib",
    "Lib, Version=1.2.3.4",
    "Lib, Version=1.2, Culture=neutral, PublicKeyToken=null",
    "Lib, Version=1.0.0.0, Culture=en-US, PublicKeyToken=b77a5c561934e089",
    "Lib, PublicKey=0024000004800000940000000602000000240000525341310004000001000100, Retargetable=Yes",
    "\"Quoted, Name\", Version=1.0.0.0",
    "Lib, ProcessorArchitecture=MSIL, ContentType=WindowsRuntime",
    "Lib, Version=65535.65535.65535.65535, Culture=",
    "Lib,Version=1.0.0.0,Culture=neutral",
};

// Count, then key length, key, value length, value.
const Seed kRuntimeConfigs[] = {
    {"empty", {0x00}},
    {"one", {0x01, 0x03, 'k', 'e', 'y', 0x05, 'v', 'a', 'l', 'u', 'e'}},
    {"two", {0x02, 0x01, 'a', 0x00, 0x02, 'b', 'c', 0x02, 0xC3, 0xA9}},
    {"count-too-large", {0x7F, 0x01, 'a', 0x01, 'b'}},
    {"long-length", {0x01, 0x80, 0x81, 'x', 0x01, 'y'}},
    {"bad-utf8", {0x01, 0x02, 0xC3, 0x28, 0x01, 0xFF}},
};

bool write(const std::string& path, const void* data, size_t size) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(data, 1, size, f) == size;
  return fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: %s SIGNATURE-DIR ASSEMBLY-NAME-DIR RUNTIME-CONFIG-DIR\n", argv[0]);
    return 2;
  }
  for (const Seed& s : kSignatures)
    if (!write(std::string(argv[1]) + "/" + s.name, s.bytes.data(), s.bytes.size())) return 1;
  int n = 0;
  for (const char* name : kAssemblyNames)
    if (!write(std::string(argv[2]) + "/name-" + std::to_string(n++), name, std::string(name).size())) return 1;
  for (const Seed& s : kRuntimeConfigs)
    if (!write(std::string(argv[3]) + "/" + s.name, s.bytes.data(), s.bytes.size())) return 1;
  return 0;
}
