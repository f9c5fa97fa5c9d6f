// A module over a hand-encoded blob, for the decoders' tests: no file and no
// tables but the blob, and one dependent image (index 0). Also the decoding
// of one wrapper reference over such a module, as the tables of good and
// damaged references ask for it.
#pragma once

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include "mini/engine/aot/aot-decode.h"
#include "tests/mini/engine/aot/aot-image-writer.h"

namespace aot_test {

struct BlobModule {
  std::vector<uint8_t> blob;
  VexaAotModule module{};
  VexaImage* images[1];
  std::string name;

  BlobModule(VexaImage* image, std::vector<uint8_t> bytes, std::string aot_name)
      : blob(std::move(bytes)), name(std::move(aot_name)) {
    images[0] = image;
    module.aot_name = name.data();
    module.assembly = image->assembly;
    module.image_table = images;
    module.image_table_len = 1;
    module.blob = blob.data();
    module.tables[VEXA_AOT_TABLE_BLOB] = {blob.data(), blob.data() + blob.size()};
  }
};

inline std::string error_text(VexaError* error) {
  const char* m = vexa_error_get_message(error);
  return m ? m : "";
}

// What decoding a wrapper reference gave: whether it decoded, the record,
// the error's text, and how many bytes of the payload were read.
struct DecodedRef {
  bool ok = false;
  VexaAotMethodRef ref{};
  std::string error;
  size_t read = 0;
};

// Decodes the wrapper reference whose `payload` follows the wrapper marker,
// over a module of `image` named `aot_name`, against `target` when one is given.
inline DecodedRef decode_wrapper_ref(VexaImage* image, const std::string& aot_name, const std::vector<uint8_t>& payload,
                                     VexaMethod* target = nullptr) {
  const std::vector<uint8_t> marker = encode_value((int32_t)(252u << 24));
  BlobModule m(image, cat({marker, payload}), aot_name);
  VexaError error;
  error_init(&error);
  DecodedRef out;
  const uint8_t* end = m.blob.data();
  out.ok = decode_method_ref_with_target(&m.module, &out.ref, target, m.blob.data(), &end, &error);
  out.error = error_text(&error);
  if (out.ok) out.read = (size_t)(end - m.blob.data()) - marker.size();
  vexa_error_cleanup(&error);
  return out;
}

}  // namespace aot_test
