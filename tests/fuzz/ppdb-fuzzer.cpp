// libFuzzer target: arbitrary bytes opened as a portable PDB (a metadata
// blob) and, when the reader accepts it and it has documents, read through
// every decoder of the PDB reader. The symbol-file id check is skipped: a
// PDB with Document rows is taken as its own symbol file.
#include "pdb-walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::open_and_walk(data, size, true, false);
  return 0;
}
