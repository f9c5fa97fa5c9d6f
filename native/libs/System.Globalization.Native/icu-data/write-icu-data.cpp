/*
 * Writes the common data of the ICU the project links to a file: the
 * application bundle's "icudt.dat". The data is the package the ICU data
 * library carries as one symbol ("icudt<version>_dat"); its size is the
 * symbol's size in the library's dynamic symbol table.
 *
 * usage: write-icu-data OUTPUT
 */
#include <dlfcn.h>
#include <link.h>
#include <stdio.h>

#include <unicode/utypes.h>
#include <unicode/uversion.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
    return 2;
  }
  const char* library = "libicudata.so." U_ICU_VERSION_SHORT;
  const char* symbol = "icudt" U_ICU_VERSION_SHORT "_dat";
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    fprintf(stderr, "write-icu-data: cannot open %s: %s\n", library, dlerror());
    return 1;
  }
  void* data = dlsym(handle, symbol);
  Dl_info info;
  ElfW(Sym)* entry = nullptr;
  if (!data || !dladdr1(data, &info, reinterpret_cast<void**>(&entry), RTLD_DL_SYMENT) || !entry ||
      entry->st_size == 0) {
    fprintf(stderr, "write-icu-data: %s has no data symbol %s\n", library, symbol);
    return 1;
  }
  FILE* out = fopen(argv[1], "wb");
  if (!out) {
    perror(argv[1]);
    return 1;
  }
  size_t size = entry->st_size;
  bool ok = fwrite(data, 1, size, out) == size;
  ok = fclose(out) == 0 && ok;
  if (!ok) {
    perror(argv[1]);
    remove(argv[1]);
    return 1;
  }
  return 0;
}
