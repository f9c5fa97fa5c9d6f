// Helpers of the string tests: managed strings from UTF-16 text, their text
// back, and the user-string heap index of a literal in an image.
#pragma once

#include <string.h>

#include <string>

#include "metadata/image/image.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/objects/object.h"

namespace str_test {

inline VexaString* make(const std::u16string& text) {
  VexaError error;
  VexaObjectHandle h =
      vexa_string_new_utf16_handle(reinterpret_cast<const uint16_t*>(text.data()), (intptr_t)text.size(), &error);
  vexa_error_cleanup(&error);
  return reinterpret_cast<VexaString*>(*h);
}

inline std::u16string units(const VexaString* s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s->chars), (size_t)s->length);
}

// The heap index of the user string with this text (0 when the image has none).
inline uint32_t user_string_index(VexaImage* image, const std::u16string& text) {
  uint32_t index = 1;
  while (index < image->heap_us.size) {
    uint32_t bytes = 0;
    const char* data = vexa_metadata_user_string_bounded(image, index, &bytes);
    if (!data) return 0;
    if (bytes / 2 == text.size() && memcmp(data, text.data(), text.size() * 2) == 0) return index;
    index = (uint32_t)(data - image->heap_us.data) + bytes;
  }
  return 0;
}

}  // namespace str_test
