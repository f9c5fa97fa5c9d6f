// Writes the seed corpus of the custom-attribute fuzzer: one file per blob,
// its first byte the index of the fixture constructor it is decoded against
// (declaration order: (), int32, the twelve primitives, native int and uint,
// string, Type, object, int32[], string[], object[], Color, Color[], int32*).
#include <stdio.h>

#include <string>

namespace {

struct Seed {
  const char* name;
  const char* hex;
};

// Every argument kind, OBJECT tag, named field and property, and a few
// damaged forms.
constexpr Seed kSeeds[] = {
    {"int", "01 01 00 2A 00 00 00 00 00"},
    {"primitives", "02 01 00 01 41 00 FF 02 FE FF 03 00 04 00 00 00 05 00 00 00 06 00 00 00 00 00 00 00 07 00 00 00"
                   " 00 00 00 80 00 00 80 3F 00 00 00 00 00 00 F0 3F 00 00"},
    {"native", "03 01 00 01 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00 00 00"},
    {"string", "04 01 00 03 61 62 63 00 00"},
    {"string-null", "04 01 00 FF 00 00"},
    {"type", "05 01 00 0D 53 79 73 74 65 6D 2E 53 74 72 69 6E 67 00 00"},
    {"object-int", "06 01 00 08 2A 00 00 00 00 00"},
    {"object-enum", "06 01 00 55 0B 41 74 74 72 73 2E 43 6F 6C 6F 72 01 00 00 00"},
    {"object-array", "06 01 00 1D 51 02 00 00 00 08 01 00 00 00 0E 03 61 62 63 00 00"},
    {"object-types", "06 01 00 1D 50 01 00 00 00 0D 53 79 73 74 65 6D 2E 53 74 72 69 6E 67 00 00"},
    {"ints", "07 01 00 02 00 00 00 01 00 00 00 02 00 00 00 00 00"},
    {"strings", "08 01 00 02 00 00 00 03 61 62 63 FF 00 00"},
    {"objects", "09 01 00 02 00 00 00 0E FF 1D 08 00 00 00 00 00 00"},
    {"enum", "0A 01 00 01 00 00 00"},
    {"enums", "0B 01 00 02 00 00 00 01 00 02 00 00 00"},
    {"named", "00 01 00 02 00 53 08 05 43 6F 75 6E 74 02 00 00 00 54 08 04 50 72 6F 70 03 00 00 00"},
    {"named-enum-type", "00 01 00 01 00 53 1D 55 0B 41 74 74 72 73 2E 43 6F 6C 6F 72 05 43 6F 75 6E 74 05 00 00 00"},
    {"huge-count", "07 01 00 FF FF FF 7F 00 00"},
    {"truncated", "01 01 00 2A 00"},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  for (const Seed& seed : kSeeds) {
    std::string path = std::string(argv[1]) + "/" + seed.name;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return 1;
    for (const char* p = seed.hex; *p;) {
      if (*p == ' ') {
        p++;
        continue;
      }
      unsigned v = 0;
      if (sscanf(p, "%2x", &v) != 1) return 1;
      fputc((int)v, f);
      p += 2;
    }
    fclose(f);
  }
  return 0;
}
