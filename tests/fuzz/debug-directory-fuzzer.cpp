// libFuzzer target: images with a debug directory (CodeView, checksum and
// embedded-PDB entries), mutated. The debug directory is read, the embedded
// PDB inflated, checked against the CodeView id and, when accepted, read
// through every decoder of the PDB reader.
#include "pdb-walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::open_and_walk(data, size, false, true);
  return 0;
}
