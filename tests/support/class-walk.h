// Loads every class of an image as the runtime would before running its
// code: creates each TypeDef, initialises it and builds its vtable (as
// metadump does, tools/metadump/class-load.h) and its runtime vtable, and
// collects the classes that failed with their failure messages; and prints
// every method as a tool would.
// A failed class is an expected answer for a malformed image; anything else
// (a crash, an assertion, a sanitizer report) is a fault.
#pragma once

#include <stdint.h>

#include <map>
#include <string>

#include "eglib/glib.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/method-body.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method.h"
#include "tools/metadump/class-load.h"
#include "utils/error.h"

namespace class_walk {

struct Outcome {
  std::map<std::string, std::string> failed;  // "Namespace.Name" -> message
  int loaded = 0;
};

inline std::string class_key(VexaImage* image, uint32_t row) {
  const char* ns = vexa_metadata_string_heap(
      image, vexa_metadata_decode_table_row_col(image, VEXA_TABLE_TYPEDEF, (int)row - 1, VEXA_TYPEDEF_NAMESPACE));
  const char* name = vexa_metadata_string_heap(
      image, vexa_metadata_decode_table_row_col(image, VEXA_TABLE_TYPEDEF, (int)row - 1, VEXA_TYPEDEF_NAME));
  std::string key = ns && *ns ? std::string(ns) + "." : std::string();
  return key + (name ? name : "?");
}

inline Outcome load_every_class(VexaImage* image) {
  Outcome outcome;
  const uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_TYPEDEF);
  for (uint32_t row = 1; row <= rows; row++) {
    metadump::LoadedClass loaded = metadump::load_typedef_class(image, row);
    VexaClass* k = loaded.klass;
    std::string message = loaded.failure;
    if (k && !vexa_class_has_failure(k)) {
      VexaError vtable_error;
      vexa_class_vtable_checked(k, &vtable_error);
      vexa_error_cleanup(&vtable_error);
      message = metadump::class_failure(k);
    }
    if (!k || vexa_class_has_failure(k))
      outcome.failed[class_key(image, row)] = message.empty() ? "(no message)" : message;
    else
      outcome.loaded++;
  }
  return outcome;
}

// Prints every method of the image as a tool would: its full name with its
// signature and the disassembly of its body. The texts are dropped; only
// getting them matters.
inline void print_every_method(VexaImage* image) {
  const uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_METHOD);
  for (uint32_t row = 1; row <= rows; row++) {
    VexaError error;
    VexaMethod* m = vexa_get_method_checked(image, 0x06000000u | row, nullptr, nullptr, &error);
    vexa_error_cleanup(&error);
    if (!m) continue;
    vexaeg_g_free(vexa_method_get_name_full(m, 1, 1, VEXA_TYPE_NAME_FORMAT_IL));
    VexaMethodHeader* header = vexa_method_get_header_checked(m, &error);
    vexa_error_cleanup(&error);
    if (!header) continue;
    vexaeg_g_free(vexa_disasm_code(nullptr, m, header->code, header->code + header->code_size));
    vexa_metadata_free_mh(header);
  }
}

}  // namespace class_walk
