// Writes the seed corpus of the image-open fuzzer: small good images in every
// layout the reader knows (PE32, PE32+, bare metadata, uncompressed tables,
// wide indexes, resources and File rows).
#include <stdio.h>

#include <string>

#include "metadata/image-fixture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  using namespace imagewriter;
  std::string dir = argv[1];
  auto save = [&](const std::string& name, const Bytes& bytes) {
    FILE* f = fopen((dir + "/" + name).c_str(), "wb");
    if (!f)
      return false;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    return true;
  };
  // One module is built five times below, so the seeds share its content and differ by the options
  // and overrides passed to build.
  ModuleBuilder mb = metadata_test::small_assembly("Seed");
  uint32_t type = make_token(kTypeDef, 2);
  uint32_t field = mb.add_field(type, {0x11, "f", Bytes{0x06, 0x08}});
  // The constant names its parent by the token add_field returned, so the field has to be added
  // first.
  mb.add_constant({0x08, field, Bytes{1, 0, 0, 0}});
  mb.add_param(make_token(kMethodDef, 1), {0, 1, "p"});
  mb.add_resource("r", 1, Bytes{'a', 'b'});
  mb.add_file({0, "Part.netmodule", Bytes{1, 2}});
  mb.set_entry_point(make_token(kMethodDef, 1));
  WriteOptions plus;
  plus.pe32plus = true;
  WriteOptions meta;
  meta.metadata_only = true;
  RawOverrides uncompressed;
  uncompressed.table_stream_name = "#-";
  // The FieldPtr table belongs to the uncompressed "#-" layout, where it maps field order to Field
  // rows; the one row added here holds 1.
  uncompressed.append_rows.push_back({kFieldPtr, {RawValue(1)}});
  RawOverrides wide;
  wide.wide_strings = wide.wide_blobs = wide.wide_guids = true;
  // The chain stops at the first file that cannot be opened: later images are not built, and the
  // program exits with 1.
  bool ok = save("pe32.dll", mb.build().bytes) && save("pe32plus.dll", mb.build(plus).bytes) &&
            save("metadata.bin", mb.build(meta).bytes) && save("uncompressed.dll", mb.build({}, uncompressed).bytes) &&
            save("wide.dll", mb.build({}, wide).bytes);
  return ok ? 0 : 1;
}
