// Helpers shared by the image tests: a bare load context with its own
// loaded-images registry, and opening writer-built bytes as an image.
#pragma once

#include <string>
#include <vector>

#include "eglib/glib.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/image-storage.h"
#include "tools/imagewriter/image-writer.h"

namespace metadata_test {

// A load context holding only its registry; freed with the fixture.
class TestContext {
 public:
  TestContext() {
    vexa_images_init();
    alc_.loaded_images = &li_;
    vexa_loaded_images_init(&li_, &alc_);
  }
  ~TestContext() {
    vexaeg_g_hash_table_destroy(li_.loaded_images_hash);
    vexaeg_g_hash_table_destroy(li_.loaded_images_by_name_hash);
  }
  VexaAssemblyLoadContext* alc() { return &alc_; }
  VexaLoadedImages* registry() { return &li_; }

 private:
  VexaAssemblyLoadContext alc_{};
  VexaLoadedImages li_{};
};

// Opens a copy of the bytes (no name: a "data-%p" key of its own).
inline VexaImage* open_bytes(TestContext& ctx, const std::vector<uint8_t>& bytes, VexaImageOpenStatus* status,
                             bool metadata_only = false) {
  std::vector<uint8_t> copy = bytes;
  if (copy.empty())
    copy.push_back(0);
  return vexa_image_open_from_data_internal(ctx.alc(), reinterpret_cast<char*>(copy.data()),
                                            static_cast<uint32_t>(bytes.size()), 1, status, metadata_only, nullptr,
                                            nullptr);
}

// A small assembly: one type with two methods (one with a body), an
// assembly reference, a user string.
inline imagewriter::ModuleBuilder small_assembly(const std::string& name = "Small") {
  using namespace imagewriter;
  ModuleBuilder mb(name + ".dll");
  AssemblyRow a;
  a.name = name;
  a.major = 1;
  a.minor = 2;
  a.build = 3;
  a.revision = 4;
  mb.set_assembly(a);
  AssemblyRefRow corlib;
  corlib.name = "System.Private.CoreLib";
  corlib.major = 8;
  uint32_t ref = mb.add_assembly_ref(corlib);
  uint32_t object = mb.intern_type_ref({ref, "Object", "System"});
  uint32_t type = mb.add_type_def({0x100001, "Program", "Demo", object});
  MethodBody body;
  body.il = {0x72, 0, 0, 0, 0, 0x26, 0x2A};  // ldstr, pop, ret
  uint32_t us = mb.user_string_utf8("hello");
  body.il[1] = us & 0xFF;
  body.il[2] = (us >> 8) & 0xFF;
  body.il[3] = (us >> 16) & 0xFF;
  body.il[4] = (us >> 24) & 0xFF;
  Bytes sig = {0x00, 0x00, 0x01};  // default, no params, void
  mb.add_method(type, {0, 0x0096, "Main", sig, mb.add_method_body(body)});
  mb.add_method(type, {0x1000, 0x0086, "Extern", sig, -1});
  return mb;
}

}  // namespace metadata_test
