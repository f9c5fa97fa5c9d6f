// Reading the interop attributes from their value blobs. The blobs come
// from the image and are untrusted: every length is checked against the
// blob's end, and a value that cannot be read whole counts as no attribute.
//
// A value blob is the prolog 0x0001, the constructor's arguments and then
// the named arguments: a count, and for each the kind (field or property),
// its serialized type, its name and its value. The attributes read here
// have an int32 (or int32 enum) constructor argument or none, and named
// arguments of bool, int32 enum and Type[] types.
#include "metadata/marshal/interop-attributes.h"

#include <string.h>

#include <string>
#include <string_view>
#include <vector>

#include "eglib/glib.h"
#include "metadata/image/image.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/custom-attr-foreach.h"
#include "metadata/loader/domain.h"
#include "metadata/types/class-internals.h"
#include "utils/little-endian.h"

namespace {

constexpr uint32_t kTypeDefTable = 0x02000000u;
constexpr uint32_t kMethodDefTable = 0x06000000u;
constexpr uint32_t kHasCustomAttributeTypeDef = 3;
constexpr uint32_t kHasCustomAttributeMethodDef = 0;

// Serialized element types of attribute values.
enum : uint8_t {
  kSerBoolean = 0x02, kSerChar = 0x03, kSerI1 = 0x04, kSerU1 = 0x05, kSerI2 = 0x06, kSerU2 = 0x07,
  kSerI4 = 0x08, kSerU4 = 0x09, kSerI8 = 0x0A, kSerU8 = 0x0B, kSerR4 = 0x0C, kSerR8 = 0x0D,
  kSerString = 0x0E, kSerSzArray = 0x1D, kSerType = 0x50, kSerEnum = 0x55,
  kNamedField = 0x53, kNamedProperty = 0x54,
};

// A bounded reader over one blob; any read past the end clears `ok`.
struct BlobReader {
  const char* p;
  const char* end;
  bool ok = true;

  bool has(uint32_t n) {
    ok = ok && (uint32_t)(end - p) >= n;
    return ok;
  }
  uint8_t u8() {
    if (!has(1)) return 0;
    return (uint8_t)*p++;
  }
  uint16_t u16() {
    if (!has(2)) return 0;
    uint16_t v = vexa_read16(p);
    p += 2;
    return v;
  }
  uint32_t u32() {
    if (!has(4)) return 0;
    uint32_t v = vexa_read32(p);
    p += 4;
    return v;
  }
  void skip(uint32_t n) {
    if (has(n)) p += n;
  }
  // A serialized string: 0xFF for null, else a compressed length and UTF-8 text.
  bool ser_string(std::string_view* out, bool* is_null) {
    *is_null = false;
    if (!has(1)) return false;
    if ((uint8_t)*p == 0xFF) {
      p++;
      *is_null = true;
      return true;
    }
    uint32_t length = 0;
    const char* text = nullptr;
    if (!vexa_metadata_decode_value_bounded(p, end, &length, &text) || length > (uint32_t)(end - text)) {
      ok = false;
      return false;
    }
    *out = std::string_view(text, length);
    p = text + length;
    return true;
  }
};

// A named argument's serialized type: the element type, with the array's
// element type or the enum's name behind it.
struct SerType {
  uint8_t type = 0;
  uint8_t element = 0;  // of an array
};

bool read_ser_type(BlobReader& r, SerType* out) {
  out->type = r.u8();
  std::string_view ignored;
  bool is_null = false;
  if (out->type == kSerSzArray) {
    out->element = r.u8();
    if (out->element == kSerEnum) r.ser_string(&ignored, &is_null);
  } else if (out->type == kSerEnum) {
    r.ser_string(&ignored, &is_null);
  }
  return r.ok;
}

// The size of a fixed-size value of serialized type `type`, or 0. Enums are
// read as int32: the attributes read here use no other.
uint32_t fixed_size(uint8_t type) {
  switch (type) {
    case kSerBoolean: case kSerI1: case kSerU1: return 1;
    case kSerChar: case kSerI2: case kSerU2: return 2;
    case kSerI4: case kSerU4: case kSerR4: case kSerEnum: return 4;
    case kSerI8: case kSerU8: case kSerR8: return 8;
    default: return 0;
  }
}

// Skips one value of a serialized type (strings and types are serialized strings).
bool skip_value(BlobReader& r, uint8_t type) {
  if (uint32_t size = fixed_size(type)) {
    r.skip(size);
    return r.ok;
  }
  if (type == kSerString || type == kSerType) {
    std::string_view text;
    bool is_null = false;
    return r.ser_string(&text, &is_null);
  }
  return false;
}

// Walks the named arguments; `on_arg` reads the value of the ones it knows
// (returning true) and the others are skipped. False when the blob cannot
// be read to its last named argument.
template <typename OnArg>
bool walk_named(BlobReader& r, OnArg on_arg) {
  uint16_t count = r.u16();
  for (uint16_t i = 0; r.ok && i < count; i++) {
    uint8_t kind = r.u8();
    if (kind != kNamedField && kind != kNamedProperty) return false;
    SerType type;
    if (!read_ser_type(r, &type)) return false;
    std::string_view name;
    bool is_null = false;
    if (!r.ser_string(&name, &is_null) || is_null) return false;
    if (on_arg(name, type)) {
      if (!r.ok) return false;
      continue;
    }
    if (type.type == kSerSzArray) {
      uint32_t n = r.u32();
      if (n == 0xFFFFFFFFu) continue;
      for (uint32_t k = 0; r.ok && k < n; k++)
        if (!skip_value(r, type.element)) return false;
    } else if (!skip_value(r, type.type)) {
      return false;
    }
  }
  return r.ok;
}

struct AttrQuery {
  const char* name;
  bool found = false;
  uint32_t blob_index = 0;
};

// The value blob of the first attribute of the owner (a HasCustomAttribute
// coded index) whose class is System.Runtime.InteropServices.`name`.
bool find_attribute(VexaImage* image, uint32_t coded_index, const char* name, uint32_t* blob_index) {
  AttrQuery query{name};
  metadata_foreach_custom_attr_from_index(
      image, coded_index,
      [](VexaImage*, uint32_t, const char* nspace, const char* cname, uint32_t, uint32_t* cols, void* data) -> int {
        auto* q = static_cast<AttrQuery*>(data);
        if (!nspace || !cname || strcmp(nspace, "System.Runtime.InteropServices") || strcmp(cname, q->name))
          return 0;
        q->found = true;
        q->blob_index = cols[VEXA_CUSTOMATTRIBUTE_VALUE];
        return 1;
      },
      &query);
  *blob_index = query.blob_index;
  return query.found;
}

bool open_blob(VexaImage* image, uint32_t blob_index, BlobReader* r) {
  uint32_t size = 0;
  const char* blob = vexa_metadata_blob_heap_bounded(image, blob_index, &size);
  if (!blob || size < 2 || blob[0] != 1 || blob[1] != 0) return false;
  r->p = blob + 2;
  r->end = blob + size;
  return true;
}

// The class a serialized type name names: its assembly qualification is
// dropped and the name looked up in `image`, then in the core library.
VexaClass* class_named(VexaImage* image, std::string_view name) {
  if (size_t comma = name.find(','); comma != std::string_view::npos) name = name.substr(0, comma);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  size_t dot = name.rfind('.');
  std::string ns = dot == std::string_view::npos ? std::string() : std::string(name.substr(0, dot));
  std::string short_name(dot == std::string_view::npos ? name : name.substr(dot + 1));
  if (short_name.empty()) return nullptr;
  for (VexaImage* where : {image, vexa_defaults.corlib}) {
    if (!where) continue;
    VexaError error;
    error_init(&error);
    VexaClass* klass = vexa_class_from_name_checked(where, ns.c_str(), short_name.c_str(), &error);
    vexa_error_cleanup(&error);
    if (klass) return klass;
  }
  return nullptr;
}

}  // namespace

extern "C" {

bool vexa_marshal_get_unmanaged_function_pointer_attr(VexaClass* klass, VexaUnmanagedFunctionPointerAttr* out) {
  if (!klass) return false;
  VexaClass* def = vexa_class_get_generic_type_definition(klass);
  if (!def || !def->image || def->image->is_dynamic || (def->type_token & 0xFF000000u) != kTypeDefTable) return false;
  uint32_t blob_index = 0;
  if (!find_attribute(def->image, ((def->type_token & 0xFFFFFF) << 5) | kHasCustomAttributeTypeDef,
                      "UnmanagedFunctionPointerAttribute", &blob_index))
    return false;
  BlobReader r{};
  if (!open_blob(def->image, blob_index, &r)) return false;
  VexaUnmanagedFunctionPointerAttr attr{};
  attr.call_conv = (int32_t)r.u32();
  bool read = walk_named(r, [&](std::string_view name, const SerType& type) {
    if (name == "CharSet" && (type.type == kSerEnum || type.type == kSerI4)) {
      attr.char_set = (int32_t)r.u32();
      return true;
    }
    if (name == "SetLastError" && type.type == kSerBoolean) {
      attr.set_last_error = r.u8() != 0;
      return true;
    }
    return false;
  });
  if (!read) return false;
  *out = attr;
  return true;
}

uint16_t vexa_marshal_unmanaged_function_pointer_flags(const VexaUnmanagedFunctionPointerAttr* attr) {
  uint32_t char_set = attr->char_set ? 2u * (uint32_t)attr->char_set - 2u : 1u;
  return (uint16_t)(((uint32_t)attr->call_conv << 8) | char_set | (attr->set_last_error ? 1u : 0u));
}

void parse_unmanaged_function_pointer_attr(VexaClass* klass, VexaMethodPInvoke* piinfo) {
  VexaUnmanagedFunctionPointerAttr attr;
  if (vexa_marshal_get_unmanaged_function_pointer_attr(klass, &attr))
    piinfo->piflags = vexa_marshal_unmanaged_function_pointer_flags(&attr);
}

bool vexa_marshal_get_call_convs(VexaMethod* method, const char* attr_name, VexaClass*** classes, int32_t* count) {
  *classes = nullptr;
  *count = 0;
  if (!method || !method->klass || !method->klass->image || method->klass->image->is_dynamic) return false;
  if ((method->token & 0xFF000000u) != kMethodDefTable || !(method->token & 0xFFFFFF)) return false;
  VexaImage* image = method->klass->image;
  uint32_t blob_index = 0;
  if (!find_attribute(image, ((method->token & 0xFFFFFF) << 5) | kHasCustomAttributeMethodDef, attr_name,
                      &blob_index))
    return false;
  BlobReader r{};
  if (!open_blob(image, blob_index, &r)) return false;
  // Both attributes have a constructor without arguments.
  std::vector<VexaClass*> found;
  bool read = walk_named(r, [&](std::string_view name, const SerType& type) {
    if (name != "CallConvs" || type.type != kSerSzArray || type.element != kSerType) return false;
    uint32_t n = r.u32();
    if (n == 0xFFFFFFFFu) return true;
    found.clear();
    for (uint32_t k = 0; r.ok && k < n; k++) {
      std::string_view type_name;
      bool is_null = false;
      if (!r.ser_string(&type_name, &is_null)) break;
      found.push_back(is_null ? nullptr : class_named(image, type_name));
    }
    return true;
  });
  if (!read) return false;
  *count = (int32_t)found.size();
  if (!found.empty()) {
    *classes = vexaeg_new0(VexaClass*, found.size());
    memcpy(*classes, found.data(), found.size() * sizeof(VexaClass*));
  }
  return true;
}

}  // extern "C"
