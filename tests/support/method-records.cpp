// Method records for the debug-information tests (see
// method-records.h): the type system's own records, made by hand
// and kept for the life of the process (the registry's tables are keyed by
// address). A method of an image has a class record that carries only the
// image and the names of the method's TypeDef row (its own name, signature
// and memory manager are its MethodDef row's and its load context's); a
// method without one is an inflated record, whose memory manager is its own.
#include "method-records.h"

#include <memory>
#include <mutex>
#include <vector>

#include "metadata/image/image.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/metadata-search.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"

namespace {

struct Record {
  VexaClass klass{};
  VexaMethodInflated method{};
};

std::mutex lock;
auto& records = *new std::vector<std::unique_ptr<Record>>();

}  // namespace

namespace method_records {

VexaMethod* new_method(VexaImage* image, uint32_t token, bool dynamic, VexaMemoryManager* owner) {
  auto record = std::make_unique<Record>();
  record->klass.image = image;
  record->klass.byval_arg.type = VEXA_TYPE_CLASS;
  record->klass.byval_arg.data.klass = &record->klass;
  VexaMethod* m = &record->method.method.method;
  m->token = token;
  m->klass = image ? &record->klass : nullptr;
  uint32_t row = token & 0xFFFFFF;
  if (image && row >= 1 && row <= vexa_image_get_table_rows(image, VEXA_TABLE_METHOD)) {
    m->name = vexa_metadata_string_heap(
        image, vexa_metadata_decode_table_row_col(image, VEXA_TABLE_METHOD, (int)row - 1, VEXA_METHOD_NAME));
    if (uint32_t type = vexa_metadata_typedef_from_method(image, token)) {
      record->klass.name = vexa_metadata_string_heap(
          image, vexa_metadata_decode_table_row_col(image, VEXA_TABLE_TYPEDEF, (int)type - 1, VEXA_TYPEDEF_NAME));
      record->klass.name_space = vexa_metadata_string_heap(
          image, vexa_metadata_decode_table_row_col(image, VEXA_TABLE_TYPEDEF, (int)type - 1, VEXA_TYPEDEF_NAMESPACE));
    }
  }
  m->bits = (uint16_t)((image ? 0 : VEXA_METHOD_IS_INFLATED) | (dynamic ? VEXA_METHOD_DYNAMIC : 0));
  record->method.owner = owner;
  std::lock_guard<std::mutex> g(lock);
  records.push_back(std::move(record));
  return m;
}

}  // namespace method_records
