// A method's RuntimeMethodBody: a copy of its IL, its locals and exception
// clauses as reflection objects, the init-locals flag, the local signature
// token of a fat header and the maximum stack depth. Cached per method; a
// method without an IL body (abstract, platform invoke, internal call,
// native or runtime code, or an image that is not a PE file) has none.
#include <atomic>
#include <string.h>

#include "metadata/image/attribute-flags.h"
#include "metadata/image/image.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/image/method-header.h"
#include "metadata/loader/method-body.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/reflection/reflection-internal.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"

namespace {

// Values of the low two bits of a body's first byte. A tiny header is that one byte alone; a fat
// header takes 12 bytes.
constexpr uint8_t kTinyFormat = 2, kFatFormat = 3;

std::atomic<VexaClass*> body_class{nullptr};
std::atomic<VexaClass*> local_class{nullptr};
std::atomic<VexaClass*> clause_class{nullptr};
// Filled by build_body on first use. Two threads may both do the lookup, but they find the same
// constructor, so the second store changes nothing.
std::atomic<VexaMethod*> body_ctor{nullptr};

bool has_il_body(VexaMethod* method) {
  if (method->flags & (VEXA_METHOD_ATTR_ABSTRACT | VEXA_METHOD_ATTR_PINVOKE_IMPL)) return false;
  // IL is code type 0, so a nonzero bit under the mask means some other kind of code.
  if (method->iflags & (VEXA_METHOD_IMPL_INTERNAL_CALL | VEXA_METHOD_IMPL_CODE_TYPE_MASK)) return false;
  // Only the second byte is compared: 0x5A is the Z of "MZ" and 0x62 the b of "Zb". An image
  // without raw data, or with less than two bytes of it, passes this test.
  VexaImage* image = method->klass->image;
  // Raw data that is not a PE file ("MZ") or a bundle entry ("Zb") holds no bodies.
  if (image && image->raw_data && image->raw_data_len >= 2 && image->raw_data[1] != 0x5A && image->raw_data[1] != 0x62)
    return false;
  return true;
}

// The LocalVarSig token of a fat header, 0 for a tiny one.
uint32_t local_signature_token(VexaMethod* method) {
  // An inflated method has no metadata row of its own; the body belongs to the method it was made
  // from.
  VexaMethod* def = vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED)
                        ? reinterpret_cast<VexaMethodInflated*>(method)->declaring
                        : method;
  VexaImage* image = def->klass->image;
  if (image->is_dynamic) return 0;
  uint32_t row = vexa_method_get_index(def);
  uint32_t rva = vexa_metadata_decode_row_col(&image->tables[VEXA_TABLE_METHOD], (int)row - 1, VEXA_METHOD_RVA);
  uint32_t available = 0;
  const char* header = vexa_image_rva_map_bounded(image, rva, &available);
  // construct_body loads the header before this code runs, so a body that can't be mapped here is
  // a broken invariant and not an input error.
  vexa_assert(header && available >= 1);
  uint8_t format = (uint8_t)header[0] & 3;
  if (format == kTinyFormat) return 0;
  vexa_assert(format == kFatFormat && available >= 12);
  uint32_t token;
  // The token fills bytes 8 to 11, after two bytes of flags and size, two of maximum stack and
  // four of code size. It is copied because the header's address need not suit a direct 32-bit
  // read.
  memcpy(&token, header + 8, sizeof(token));
  return token;
}

// An array of `count` new objects of `klass`, each filled by `fill`.
template <typename Fill>
VexaObjectHandle object_array(VexaClass* klass, uint32_t count, VexaError* error, Fill fill) {
  VexaObjectHandle array = vexa_array_new_handle(klass, count, error);
  if (!is_ok(error)) return nullptr;
  for (uint32_t i = 0; i < count; i++) {
    VexaObjectHandle obj = vexa_object_new_handle(klass, error);
    if (!is_ok(error) || !fill(*obj, i)) return nullptr;
    // The array's address is taken from its handle anew in each round, after the allocations,
    // since a collection may have moved the array.
    auto* arr = reinterpret_cast<VexaArray*>(*array);
    vexa_gc_wbarrier_set_arrayref_internal(*array, vexa_array_addr_with_size(arr, sizeof(VexaObject*), i), *obj);
  }
  return array;
}

// Builds the parts in turn and passes them to the managed constructor. A null handle means
// failure, with the reason in `error`; parts already built are simply left to the collector.
VexaObjectHandle build_body(VexaMethod* method, VexaMethodHeader* header, VexaError* error) {
  uint32_t sig_token = local_signature_token(method);
  VexaObjectHandle il = vexa_array_new_handle(vexa_defaults.byte_class, header->code_size, error);
  if (!is_ok(error)) return nullptr;
  auto* il_array = reinterpret_cast<VexaArray*>(*il);
  if (header->code_size) memcpy(vexa_array_addr_with_size(il_array, 1, 0), header->code, header->code_size);
  VexaClass* lclass = vexa_reflection_corlib_class(local_class, "System.Reflection", "RuntimeLocalVariableInfo");
  VexaObjectHandle locals = object_array(lclass, header->num_locals, error, [&](VexaObject* obj, uint32_t i) {
    VexaObject* type = vexa_type_get_object_checked(header->locals[i], error);
    if (!is_ok(error)) return false;
    auto* local = reinterpret_cast<VexaReflectionLocal*>(obj);
    vexa_gc_wbarrier_set_field_internal(obj, &local->type, type);
    local->is_pinned = header->locals[i]->pinned;
    local->position = (uint16_t)i;
    return true;
  });
  if (!locals) return nullptr;
  VexaClass* cclass = vexa_reflection_corlib_class(clause_class, "System.Reflection", "RuntimeExceptionHandlingClause");
  VexaObjectHandle clauses = object_array(cclass, header->num_clauses, error, [&](VexaObject* obj, uint32_t i) {
    const VexaExceptionClause& c = header->clauses[i];
    auto* clause = reinterpret_cast<VexaReflectionClause*>(obj);
    clause->flags = (int32_t)c.flags;
    clause->try_offset = (int32_t)c.try_offset;
    clause->try_length = (int32_t)c.try_len;
    clause->handler_offset = (int32_t)c.handler_offset;
    clause->handler_length = (int32_t)c.handler_len;
    // The clause's `data` is read according to its kind: a filter has an offset, a typed catch has
    // a class. Finally and fault clauses use neither, so both fields keep their initial values.
    if (c.flags == VEXA_EXCEPTION_CLAUSE_FILTER) {
      clause->filter_offset = (int32_t)c.data.filter_offset;
    } else if (c.flags == VEXA_EXCEPTION_CLAUSE_NONE && c.data.catch_class) {
      VexaObject* type = vexa_type_get_object_checked(&c.data.catch_class->byval_arg, error);
      if (!is_ok(error)) return false;
      vexa_gc_wbarrier_set_field_internal(obj, &reinterpret_cast<VexaReflectionClause*>(obj)->catch_type, type);
    }
    return true;
  });
  if (!clauses) return nullptr;
  VexaClass* klass = vexa_reflection_corlib_class(body_class, "System.Reflection", "RuntimeMethodBody");
  VexaMethod* ctor = body_ctor.load(std::memory_order_seq_cst);
  if (!ctor) {
    ctor = vexa_class_get_method_from_name_checked(klass, ".ctor", 6, 0, error);
    if (!ctor) return nullptr;
    body_ctor.store(ctor, std::memory_order_seq_cst);
  }
  VexaObjectHandle body = vexa_object_new_handle(klass, error);
  if (!is_ok(error)) return nullptr;
  uint8_t init_locals = header->init_locals;
  int32_t token = (int32_t)sig_token;
  int32_t max_stack = (int32_t)header->max_stack;
  // The order must match the constructor's six parameters. Objects are passed as references and
  // the three plain values by address, so those locals have to live until the invoke returns.
  void* args[6] = {*clauses, *locals, *il, &init_locals, &token, &max_stack};
  vexa_runtime_invoke_handle_void(ctor, body, args, error);
  return is_ok(error) ? body : nullptr;
}

// Has two kinds of empty result: a null handle is a failure with `error` set, while a handle that
// holds null means that the method simply has no IL body.
VexaObjectHandle construct_body(VexaClass*, void* item, void*, VexaError* error) {
  auto* method = static_cast<VexaMethod*>(item);
  if (vexa_method_has_bit(method, VEXA_METHOD_DYNAMIC)) {
    vexa_error_set_invalid_operation(error, "%s", "");
    return nullptr;
  }
  if (!has_il_body(method)) return vexa_handle_new(nullptr, nullptr);
  VexaMethodHeader* header = vexa_method_get_header_checked(method, error);
  if (!header) return nullptr;
  VexaObjectHandle body = build_body(method, header, error);
  // The header can go once the body is built, because the IL was copied and the rest stored as
  // values or type objects. build_body's failures pass through here too.
  vexa_metadata_free_mh(header);
  return body;
}

}  // namespace

extern "C" {

// The key is the method with no reflected class, so the same method reached through different
// classes shares one body object. construct_body gets the method as its `item`.
VexaObjectHandle vexa_method_body_get_object_handle(VexaMethod* method, VexaError* error) {
  return vexa_reflection_check_or_construct(vexa_reflection_method_mem_manager(method), true, nullptr, method,
                                            nullptr, error, construct_body);
}

}  // extern "C"
