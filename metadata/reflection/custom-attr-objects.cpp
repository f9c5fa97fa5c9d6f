// Attribute objects (see custom-attr-objects.h).
//
// Fixed arguments are decoded with the managed value decoder: raw values
// into heap buffers (the constructor takes their addresses), objects into
// handles of this frame, so that they stay put while the attribute object is
// allocated; the argument vector is filled from them just before the
// constructor runs. Named arguments follow as long as the blob has bytes
// for them: a blob that ends right after the fixed arguments has none.
#include "metadata/reflection/custom-attr-objects.h"

#include <string.h>

#include <atomic>

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/field-access.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/reflection/custom-attr-decode.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"

namespace {

void set_member_error(VexaError* error, const char* format, const char* name) {
  vexa_error_set_generic_error(error, "System.Reflection", "CustomAttributeFormatException", format, name);
}

// The core library's Attribute class, looked up once.
VexaClass* attribute_class() {
  // Threads that arrive before the first store may each do the lookup and store their result, so
  // no lock is needed. The release store pairs with the acquire load, so a thread that sees the
  // pointer also sees the class data written before it.
  static std::atomic<VexaClass*> klass{nullptr};
  VexaClass* k = klass.load(std::memory_order_acquire);
  if (!k) {
    k = vexa_class_load_from_name(vexa_defaults.corlib, "System", "Attribute");
    klass.store(k, std::memory_order_release);
  }
  return k;
}

// Runs a constructor or setter on the attribute; an exception it throws
// becomes the error.
void invoke_catching(VexaMethod* method, VexaObjectHandle attr, void** params, VexaError* error) {
  VexaObject* exc = nullptr;
  vexa_runtime_try_invoke(method, vexa_handle_get(attr), params, &exc, error);
  if (exc && is_ok(error)) vexa_error_set_exception_instance(error, exc);
}

// Decodes one value by `type` and hands its argument form to `use` (the
// raw buffer's address, or the object itself).
template <typename Use>
bool with_value(VexaImage* image, VexaType* type, const char* p, const char* boundp, const char** end,
                VexaError* error, Use use) {
  VexaObject* obj = nullptr;
  void* raw = load_cattr_value(image, type, &obj, p, boundp, end, error);
  if (!is_ok(error)) return false;
  use(raw ? raw : static_cast<void*>(obj));
  // Freed only after `use` has run, since `use` reads the value through this address. The error is
  // tested again below because `use` itself can fail, for instance when a setter throws.
  vexaeg_g_free(raw);
  return is_ok(error);
}

// Reads a two-byte count and then that many named arguments, `p` moving past each header and value
// in turn. Members set before a failure keep their values in `attr`, which the caller then drops.
bool set_named(VexaImage* image, VexaObjectHandle attr, VexaClass* klass, const char* p, const char* boundp,
               VexaError* error) {
  // One leftover byte cannot hold the count and is an error, while no bytes at all falls to the
  // next test and means no named arguments.
  if (boundp - p == 1) {
    vexa_cattr_set_format_error(error);
    return false;
  }
  if (boundp - p < 2) return true;
  // Little-endian: bytes 02 01 give 0x02 | 0x01 << 8 = 258. The casts to uint8_t keep a byte of
  // 0x80 or more from being sign-extended where char is signed.
  uint16_t count = (uint16_t)((uint8_t)p[0] | ((uint8_t)p[1] << 8));
  p += 2;
  for (uint16_t j = 0; j < count; j++) {
    uint8_t kind;
    char* name = nullptr;
    if (!vexa_cattr_read_named_header(p, boundp, &kind, &name, &p)) {
      vexa_cattr_set_format_error(error);
      return false;
    }
    bool ok = true;
    if (kind == 0x54) {
      VexaProperty* prop = vexa_class_get_property_from_name_internal(klass, name);
      VexaType* type = nullptr;
      if (!prop)
        set_member_error(error, "Could not find a property with name %s", name);
      else if (!prop->set)
        set_member_error(error, "Could not find the setter for %s", name);
      else
        type = vexa_cattr_property_value_type(prop, error);
      ok = type && with_value(image, type, p, boundp, &p, error, [&](void* value) {
             void* params[1] = {value};
             invoke_catching(prop->set, attr, params, error);
           });
      // Covers a lookup that gave neither a type nor an error, so that a false return from the
      // property branch carries an error.
      if (!type && is_ok(error)) vexa_cattr_set_format_error(error);
    } else if (kind == 0x53) {
      VexaClassField* field = vexa_class_get_field_from_name(klass, name);
      VexaType* type = nullptr;
      if (!field)
        set_member_error(error, "Could not find a field with name %s", name);
      else
        type = vexa_field_get_type_checked(field, error);
      ok = type && with_value(image, type, p, boundp, &p, error, [&](void* value) {
             vexa_field_set_value_internal(vexa_handle_get(attr), field, value);
           });
    }
    vexaeg_g_free(name);
    if (!ok) return false;
  }
  return true;
}

// The attribute of one blob, in a handle of the caller's frame, or null.
VexaObjectHandle construct(VexaImage* image, VexaMethod* method, const unsigned char* data, uint32_t len,
                           VexaError* error) {
  VexaClass* klass = method->klass;
  if (!vexa_class_init_checked(klass, error)) return nullptr;
  VexaMethodSignature* sig = vexa_method_signature_checked(method, error);
  if (!sig) return nullptr;
  const char* p = reinterpret_cast<const char*>(data);
  const char* boundp = p + len;
  if (len == 0) {
    // Arguments the blob does not have cannot be made up.
    if (sig->param_count) {
      vexa_cattr_set_format_error(error);
      return nullptr;
    }
    VexaObjectHandle attr = vexa_object_new_handle(klass, error);
    if (!attr) return nullptr;
    invoke_catching(method, attr, nullptr, error);
    return is_ok(error) ? attr : nullptr;
  }
  if (len < 2 || (uint8_t)p[0] != 1 || p[1] != 0) return nullptr;
  p += 2;
  const uint16_t n = sig->param_count;
  // One extra element keeps the allocations non-empty for n = 0. The zero filling matters: when
  // decoding stops early, the entries not reached stay null and the cleanup loop can still free
  // every raws[i].
  void** raws = vexaeg_new0(void*, n + 1);
  VexaObjectHandle* objs = vexaeg_new0(VexaObjectHandle, n + 1);
  void** params = vexaeg_new0(void*, n + 1);
  VexaObjectHandle attr = nullptr;
  for (uint16_t i = 0; i < n && is_ok(error); i++) {
    VexaObject* obj = nullptr;
    // Each call starts where the last one ended. For a constructor taking one int and the 8-byte
    // blob 01 00 05 00 00 00 00 00, `p` goes from offset 2 to 6, and the two bytes left are a
    // named count of 0.
    raws[i] = load_cattr_value(image, sig->params[i], &obj, p, boundp, &p, error);
    objs[i] = vexa_handle_new(obj, nullptr);
  }
  if (is_ok(error)) attr = vexa_object_new_handle(klass, error);
  if (attr) {
    // Object addresses are read from the handles only after the attribute is allocated, so they
    // are current. With parameters (int, string), params[0] is the buffer's address and params[1]
    // the string object itself.
    for (uint16_t i = 0; i < n; i++) params[i] = raws[i] ? raws[i] : static_cast<void*>(vexa_handle_get(objs[i]));
    invoke_catching(method, attr, n ? params : nullptr, error);
  }
  for (uint16_t i = 0; i < n; i++) vexaeg_g_free(raws[i]);
  vexaeg_g_free(raws);
  vexaeg_g_free(objs);
  vexaeg_g_free(params);
  if (!is_ok(error) || !attr) return nullptr;
  return set_named(image, attr, klass, p, boundp, error) ? attr : nullptr;
}

// With `instances`, a generic type definition also takes its instances.
bool entry_matches(VexaClass* klass, VexaClass* attr_klass, bool instances) {
  if (!attr_klass || klass == attr_klass || vexa_class_is_assignable_from_internal(attr_klass, klass)) return true;
  // With `attr_klass` Foo<> and an entry of class Foo<int>, the test above may fail, but the
  // definition taken from Foo<int> is Foo<> and matches.
  return instances && m_class_get_class_kind(attr_klass) == VEXA_CLASS_GTD &&
         m_class_get_class_kind(klass) == VEXA_CLASS_GINST &&
         vexa_class_is_assignable_from_internal(attr_klass, vexa_class_get_generic_type_definition(klass));
}

}  // namespace

extern "C" {

VexaObjectHandle create_custom_attr(VexaImage* image, VexaMethod* method, const unsigned char* data, uint32_t len,
                                    VexaError* error) {
  error_init(error);
  // Handles made during decoding are released with this frame; `escape` carries the result into
  // the caller's frame, so it outlives the return.
  VexaHandleFrame frame;
  return frame.escape(construct(image, method, data, len, error));
}

VexaObjectHandle vexa_custom_attrs_construct_by_type(VexaCustomAttrInfo* cinfo, VexaClass* attr_klass,
                                                     VexaError* error) {
  error_init(error);
  VexaHandleFrame frame;
  VexaObjectHandle result = nullptr;
  int32_t count = 0;
  for (int32_t i = 0; i < cinfo->num_attrs; i++) {
    VexaMethod* ctor = cinfo->attrs[i].ctor;
    // One null constructor fails the whole call, even if the filter would have skipped its entry.
    // The second loop relies on this when it reads entry.ctor->klass without a test.
    if (!ctor) {
      vexa_error_set_type_load_name(error, nullptr, nullptr, "%s",
                                    "Custom attribute constructor is null because the custom attribute type is not "
                                    "finished yet.");
      return frame.escape(nullptr);
    }
    if (entry_matches(ctor->klass, attr_klass, true)) count++;
  }
  // The count from the first pass fixes the array size, so both loops must use the same filter.
  // With matches at entries 0 and 2 of three, `count` is 2 and `next` fills slots 0 and 1.
  result = vexa_array_new_handle(attribute_class(), (uintptr_t)count, error);
  for (int32_t i = 0, next = 0; result && is_ok(error) && i < cinfo->num_attrs; i++) {
    const VexaCustomAttrEntry& entry = cinfo->attrs[i];
    if (!entry_matches(entry.ctor->klass, attr_klass, true)) continue;
    VexaObjectHandle attr = create_custom_attr(cinfo->image, entry.ctor, entry.data, entry.data_size, error);
    if (!is_ok(error)) break;
    auto* arr = reinterpret_cast<VexaArray*>(vexa_handle_get(result));
    vexa_gc_wbarrier_set_arrayref(arr, vexa_array_addr_with_size(arr, sizeof(void*), (uintptr_t)next++),
                                  vexa_handle_get(attr));
  }
  return frame.escape(is_ok(error) ? result : nullptr);
}

// The first match settles the result: if its blob gives no attribute or its construction fails,
// later entries are not tried. Entries with a null constructor are passed over here, unlike in
// vexa_custom_attrs_construct_by_type.
VexaObject* vexa_custom_attrs_get_attr_checked(VexaCustomAttrInfo* ainfo, VexaClass* attr_klass, VexaError* error) {
  error_init(error);
  vexa_assert(attr_klass);
  for (int32_t i = 0; i < ainfo->num_attrs; i++) {
    const VexaCustomAttrEntry& entry = ainfo->attrs[i];
    if (!entry.ctor || !entry_matches(entry.ctor->klass, attr_klass, false)) continue;
    VexaHandleFrame frame;
    return vexa_handle_get(create_custom_attr(ainfo->image, entry.ctor, entry.data, entry.data_size, error));
  }
  return nullptr;
}

}  // extern "C"
