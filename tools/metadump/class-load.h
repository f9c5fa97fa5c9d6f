// Loading the class of one TypeDef row as the runtime would before running
// its code, for metadump's class report and the tests that walk hostile
// images: the class is created (a failed creation answers null once, later
// lookups find the class cached with its failure), initialised and given its
// vtable; what failed is said by the creation's error or the class's failure.
#pragma once

#include <stdint.h>

#include <string>

#include "metadata/image/image.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/class-internals.h"
#include "utils/error.h"

namespace metadump {

// The failure a class records, as its message ("" when it has none).
inline std::string class_failure(VexaClass* klass) {
  if (!klass || !vexa_class_has_failure(klass)) return "";
  VexaError error;
  error_init(&error);
  vexa_error_set_for_class_failure(&error, klass);
  const char* message = vexa_error_get_plain_message(&error);
  std::string text = message ? message : "";
  vexa_error_cleanup(&error);
  return text;
}

struct LoadedClass {
  VexaClass* klass = nullptr;  // null when not even a failed class exists
  std::string failure;         // "" when the class loaded
};

inline LoadedClass load_typedef_class(VexaImage* image, uint32_t row) {
  LoadedClass loaded;
  VexaError error;
  loaded.klass = vexa_class_get_checked(image, 0x02000000u | row, &error);
  if (!is_ok(&error)) loaded.failure = vexa_error_get_plain_message(&error);
  vexa_error_cleanup(&error);
  if (!loaded.klass) {
    loaded.klass = vexa_class_get_checked(image, 0x02000000u | row, &error);
    vexa_error_cleanup(&error);
  }
  if (loaded.klass && vexa_class_init_internal(loaded.klass)) vexa_class_setup_vtable(loaded.klass);
  if (loaded.klass && vexa_class_has_failure(loaded.klass)) loaded.failure = class_failure(loaded.klass);
  return loaded;
}

}  // namespace metadump
