// Writes the C++ peer of the symbol benchmark: FILES source files of
// FUNCTIONS functions in all, each of four statements on lines of their own
// (the shape of the benchmark's generated PDB: four sequence points per
// method), so that a `g++ -g` build has one line-table row per statement.
#include <stdio.h>
#include <stdlib.h>

#include <string>

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: %s DIR FILES FUNCTIONS\n", argv[0]);
    return 2;
  }
  const int files = atoi(argv[2]), functions = atoi(argv[3]);
  for (int f = 0; f < files; f++) {
    const std::string path = std::string(argv[1]) + "/functions-" + std::to_string(f) + ".cpp";
    FILE* out = fopen(path.c_str(), "w");
    if (!out) return 1;
    for (int i = f * (functions / files); i < (f + 1) * (functions / files); i++)
      fprintf(out,
              "extern \"C\" int peer_f%d(int x) {\n  int y = x + %d;\n  y *= 3;\n  y ^= x;\n  return y;\n}\n",
              i, i);
    fclose(out);
  }
  return 0;
}
