// Writes the seed corpora of the two symbol fuzzers: portable PDBs (with
// documents in several folders, hidden points, document switches and async
// custom debug information) for fuzz_ppdb, and images with sibling and
// embedded symbols for fuzz_debug_directory. PDBs that cilasm wrote at build
// time are copied into the PDB corpus.
#include <stdio.h>

#include <fstream>
#include <iterator>
#include <string>

#include "metadata/image-fixture.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s PDB-DIR IMAGE-DIR [CILASM-PDB...]\n", argv[0]);
    return 2;
  }
  using namespace imagewriter;
  auto save = [](const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
  };
  ModuleBuilder mb = metadata_test::small_assembly("Seed");
  mb.method_body(0).lines = {{0, 3, 5, 3, 12, "src/a.il"}, {5, 0xFEEFEE, 0, 0xFEEFEE, 0, "src/a.il"},
                             {6, 400, 1, 402, 9, "/abs/b.il"}};
  Bytes async;
  put_u32(async, 4);
  put_u32(async, 1);
  put_u32(async, 2);
  put_compressed(async, 1);
  const Guid kind = {0xC5, 0x2A, 0xFD, 0x54, 0x25, 0xE9, 0x1A, 0x40, 0x9C, 0x2A, 0xF9, 0x4F, 0x17, 0x10, 0x72, 0xF8};
  RawOverrides pdb_raw;
  pdb_raw.append_rows.push_back({kCustomDebugInformation, {RawValue(1 << 5), RawValue::guid(kind), RawValue::blob(async)}});
  WriteOptions sibling;
  sibling.pdb = PdbKind::Sibling;
  sibling.pdb_path = "Seed.pdb";
  WriteOptions embedded = sibling;
  embedded.pdb = PdbKind::Embedded;
  const std::string pdbs = argv[1], images = argv[2];
  const Image with_sibling = mb.build(sibling, {}, pdb_raw);
  save(pdbs + "/seed.pdb", with_sibling.pdb);
  save(images + "/sibling.dll", with_sibling.bytes);
  save(images + "/embedded.dll", mb.build(embedded, {}, pdb_raw).bytes);
  WriteOptions plus = embedded;
  plus.pe32plus = true;
  save(images + "/embedded-plus.dll", mb.build(plus).bytes);
  for (int i = 3; i < argc; i++) {
    std::ifstream in(argv[i], std::ios::binary);
    const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    save(pdbs + "/cilasm-" + std::to_string(i - 2) + ".pdb", bytes);
  }
  return 0;
}
