// FieldMarshal blobs (ECMA-335 II.23.4) and the choice of native type.
//
// A blob is its compressed length L followed by the native type and, by kind,
// optional items. Offsets are counted from the blob's first byte, length
// prefix included, and an optional item is read only while its offset is at
// most L. Every item, the custom marshaller's strings included, is also
// bounded by the blob's real end: a blob that ends inside an item is
// malformed and yields no spec.
#include "metadata/loader/marshal-descriptor.h"

#include <string.h>

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/image/image.h"
#include "metadata/loader/metadata-search.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/signatures.h"
#include "metadata/loader/type-system.h"

namespace {

// The image is compared by pointer before the names, so a class of the same name in another
// assembly does not match. A null class, or a corlib that is not available yet, answers false,
// which lets callers pass a parent that may be null.
bool is_corlib_class(VexaClass* k, const char* ns, const char* name) {
  VexaImage* corlib = vexa_get_corlib();
  if (!k || !corlib || m_class_get_image(k) != corlib) return false;
  const char* kns = m_class_get_name_space(k);
  const char* kname = m_class_get_name(k);
  return kns && kname && !strcmp(kns, ns) && !strcmp(kname, name);
}

// Tests at most one step up the hierarchy: the two corlib base classes themselves and direct
// children of MulticastDelegate. The parent may be null here because is_corlib_class accepts that.
bool is_delegate_class(VexaClass* k) {
  if (is_corlib_class(k, "System", "Delegate") || is_corlib_class(k, "System", "MulticastDelegate")) return true;
  return is_corlib_class(m_class_get_parent(k), "System", "MulticastDelegate");
}

// Unlike the delegate test this climbs the whole parent chain, starting with the class itself, so
// a handle class several levels below SafeHandle is found as well.
bool derives_from_safe_handle(VexaClass* k) {
  for (VexaClass* c = k; c; c = m_class_get_parent(c))
    if (is_corlib_class(c, "System.Runtime.InteropServices", "SafeHandle")) return true;
  return false;
}

// Blob strings carry a length and no terminator, hence the extra byte. The copy lives in the
// image's pool when an image is given, otherwise on the heap, where
// vexa_metadata_free_marshal_spec releases it.
char* copy_string(VexaImage* image, const char* data, uint32_t len) {
  char* s = image ? static_cast<char*>(vexa_image_alloc(image, len + 1)) : static_cast<char*>(vexaeg_malloc(len + 1));
  memcpy(s, data, len);
  s[len] = 0;
  return s;
}

}  // namespace

extern "C" {

// Returns a pointer to the blob's length prefix, the form the parser expects, or null when the
// field or parameter has no FieldMarshal row.
const char* vexa_metadata_get_marshal_info(VexaImage* meta, uint32_t idx, int is_field) {
  // The parent column is a coded index: a one-based row shifted left by one, with the low bit 0
  // for a field and 1 for a parameter. As idx is zero-based, idx 4 gives (5 << 1) | 0 = 10 for a
  // field and 11 for a parameter.
  uint32_t key = ((idx + 1) << 1) | (is_field ? 0 : 1);
  int32_t r = vexa_metadata_search_table(meta, VEXA_TABLE_FIELDMARSHAL, 0, key);
  if (r < 0) return nullptr;
  return vexa_metadata_blob_heap(meta, vexa_metadata_decode_table_row_col(meta, VEXA_TABLE_FIELDMARSHAL, r, 1));
}

// The two images play different parts: parent_image holds the blob and bounds the reading, while
// image only decides where the spec is allocated. With an image the spec belongs to its pool; with
// null it is on the heap and the caller must free it.
VexaMarshalSpec* vexa_metadata_parse_marshal_spec_full(VexaImage* image, VexaImage* parent_image, const char* ptr) {
  const char* limit = vexa_metadata_blob_end_for(parent_image, ptr);
  uint32_t L;
  const char* p;
  if (!vexa_metadata_decode_value_bounded(ptr, limit, &L, &p)) return nullptr;
  // An empty blob lacks even the native type byte. The remaining size is compared before p + L is
  // formed, so end cannot lie beyond limit.
  if (L == 0 || (uintptr_t)limit - (uintptr_t)p < L) return nullptr;
  const char* end = p + L;  // the blob's real end
  // The second test counts the prefix, so it is tighter than the first when the prefix takes more
  // than one byte. With L = 200 the prefix has two bytes and the blob ends at offset 202; an item
  // may start at offset 200, but not at 201.
  auto offset_ok = [&](const char* q) { return q < end && (uint64_t)(q - ptr) <= L; };

  // Zeroed memory matters: items that the blob leaves out keep the value 0 unless a case below
  // sets another default, and the custom strings are null until they are copied.
  auto* spec = image ? static_cast<VexaMarshalSpec*>(vexa_image_alloc0(image, sizeof(VexaMarshalSpec)))
                     : vexaeg_new0(VexaMarshalSpec, 1);
  // Only a heap spec is released on failure; one taken from an image pool stays there until the
  // pool goes.
  auto fail = [&]() -> VexaMarshalSpec* {
    if (!image) vexa_metadata_free_marshal_spec(spec);
    return nullptr;
  };
  // The cast to unsigned keeps a byte such as 0x80 from becoming a huge value by sign extension.
  spec->native = (uint8_t)*p++;
  uint32_t v;
  switch (spec->native) {
    case VEXA_NATIVE_LPARRAY:
      // Here -1 marks an item as absent, since 0 is a valid value. For the bytes 04 2a 07 01 0a, L
      // is 4: the element type is 0x07, param_num 1 and num_elem 10. The next offset is 5, beyond
      // L, so elem_mult stays -1.
      spec->data.array_data.num_elem = -1;
      spec->data.array_data.param_num = -1;
      spec->data.array_data.elem_mult = -1;
      // The element type is one raw byte, whereas the three numbers after it are compressed
      // integers of varying length.
      if (offset_ok(p)) spec->data.array_data.elem_type = (int8_t)*p++;
      if (offset_ok(p)) {
        if (!vexa_metadata_decode_value_bounded(p, end, &v, &p)) return fail();
        spec->data.array_data.param_num = (int16_t)v;
      }
      if (offset_ok(p)) {
        if (!vexa_metadata_decode_value_bounded(p, end, &v, &p)) return fail();
        spec->data.array_data.num_elem = (int32_t)v;
      }
      if (offset_ok(p)) {
        if (!vexa_metadata_decode_value_bounded(p, end, &v, &p)) return fail();
        spec->data.array_data.elem_mult = (int16_t)v;
      }
      break;
    case VEXA_NATIVE_BYVALTSTR:
    case VEXA_NATIVE_BYVALARRAY:
      // Without a count num_elem stays 0, not -1 as for LPARRAY. An element type after the count
      // is not read, so elem_type stays 0 too.
      if (offset_ok(p)) {
        if (!vexa_metadata_decode_value_bounded(p, end, &v, &p)) return fail();
        spec->data.array_data.num_elem = (int32_t)v;
      }
      break;
    case VEXA_NATIVE_CUSTOM: {
      // GUID text and native type name are skipped; then the marshaller's
      // type name and its cookie.
      const char* strings[4];
      uint32_t lens[4];
      for (int i = 0; i < 4; i++) {
        // The four strings are mandatory, so they are bounded by the real end and not by
        // offset_ok. The length is checked before p advances, which keeps p at or before end.
        if (!vexa_metadata_decode_value_bounded(p, end, &lens[i], &p) || (uint64_t)(end - p) < lens[i]) return fail();
        strings[i] = p;
        p += lens[i];
      }
      // Copying waits until all four strings have been read, so a failure in the loop leaves no
      // copies behind.
      spec->data.custom_data.custom_name = copy_string(image, strings[2], lens[2]);
      spec->data.custom_data.cookie = copy_string(image, strings[3], lens[3]);
      // This pointer is borrowed; freeing the spec does not touch the image.
      spec->data.custom_data.image = parent_image;
      break;
    }
    case VEXA_NATIVE_SAFEARRAY:
      spec->data.safearray_data.elem_type = 0;
      spec->data.safearray_data.num_elem = 0;
      if (offset_ok(p)) spec->data.safearray_data.elem_type = (int8_t)*p++;
      // The count is a single raw byte here, not a compressed integer as in the array cases.
      if (offset_ok(p)) spec->data.safearray_data.num_elem = (int8_t)*p++;
      break;
    // Other kinds consist of the native type byte alone; further bytes in the blob are ignored.
    default:
      break;
  }
  return spec;
}

// The image argument is the one holding the blob, not an allocation target, so the result is a
// heap spec that the caller frees.
VexaMarshalSpec* vexa_metadata_parse_marshal_spec(VexaImage* image, const char* ptr) {
  return vexa_metadata_parse_marshal_spec_full(nullptr, image, ptr);
}

// Meant for heap specs only: a spec parsed with an image lies in that image's pool, and neither it
// nor its strings may go to the heap's free function.
void vexa_metadata_free_marshal_spec(VexaMarshalSpec* spec) {
  if (!spec) return;
  // The native type tells which union member is live. For other kinds the same bytes hold
  // integers, which must not be freed as pointers.
  if (spec->native == VEXA_NATIVE_CUSTOM) {
    vexaeg_g_free(spec->data.custom_data.custom_name);
    vexaeg_g_free(spec->data.custom_data.cookie);
  }
  vexaeg_g_free(spec);
}

// Tries the explicit descriptor first, then the default for the managed type. Enums and generic
// instances replace type and go round the loop again. The conversion stays NONE where the value
// needs none or a custom marshaller is named.
uint32_t vexa_type_to_unmanaged(VexaType* type, VexaMarshalSpec* mspec, int as_field, int unicode,
                                VexaMarshalConv* conv) {
  (void)as_field;
  VexaMarshalConv dummy;
  if (!conv) conv = &dummy;
  *conv = VEXA_MARSHAL_CONV_NONE;
  // A by-reference value is passed as a pointer-sized integer, whatever the descriptor says.
  if (type->byref__) return VEXA_NATIVE_UINT;

  for (;;) {
    uint32_t t = type->type;
    if (mspec) {
      uint32_t n = mspec->native;
      switch (t) {
        case VEXA_TYPE_BOOLEAN:
          switch (n) {
            case VEXA_NATIVE_BOOLEAN:
              *conv = VEXA_MARSHAL_CONV_BOOL_I4;
              return n;
            case VEXA_NATIVE_I1:
            case VEXA_NATIVE_U1:
              return n;
            case VEXA_NATIVE_VARIANTBOOL:
              *conv = VEXA_MARSHAL_CONV_BOOL_VARIANTBOOL;
              return n;
            default:
              // No break follows, so the error call must not return; otherwise control would run
              // on into the char case. The other error calls in this switch rely on the same.
              vexaeg_g_error("cant marshal bool to native type %02x", n);
          }
        case VEXA_TYPE_CHAR:
          if (n == VEXA_NATIVE_U1 || n == VEXA_NATIVE_U2) return n;
          vexaeg_g_error("cant marshal char to native type %02x", n);
        case VEXA_TYPE_STRING:
          switch (n) {
            case VEXA_NATIVE_BSTR:
              *conv = VEXA_MARSHAL_CONV_STR_BSTR;
              return n;
            case VEXA_NATIVE_LPSTR:
              *conv = VEXA_MARSHAL_CONV_STR_LPSTR;
              return n;
            case VEXA_NATIVE_LPWSTR:
              *conv = VEXA_MARSHAL_CONV_STR_LPWSTR;
              return n;
            case VEXA_NATIVE_LPTSTR:
              *conv = VEXA_MARSHAL_CONV_STR_LPTSTR;
              return n;
            case VEXA_NATIVE_BYVALTSTR:
              *conv = unicode ? VEXA_MARSHAL_CONV_STR_BYVALWSTR : VEXA_MARSHAL_CONV_STR_BYVALSTR;
              return n;
            case VEXA_NATIVE_ANSIBSTR:
              *conv = VEXA_MARSHAL_CONV_STR_ANSIBSTR;
              return n;
            case VEXA_NATIVE_TBSTR:
              *conv = VEXA_MARSHAL_CONV_STR_TBSTR;
              return n;
            case VEXA_NATIVE_UTF8STR:
              *conv = VEXA_MARSHAL_CONV_STR_UTF8STR;
              return n;
            case VEXA_NATIVE_CUSTOM:
              return n;
            default:
              vexaeg_g_error(
                  "Can not marshal string to native type '%02x': Invalid managed/unmanaged type combination (String "
                  "fields must be paired with LPStr, LPWStr, BStr or ByValTStr).",
                  n);
          }
        case VEXA_TYPE_VALUETYPE:
          // A value type obeys only a custom marshaller. Any other descriptor is ignored, and the
          // break leads to the defaults below.
          if (n == VEXA_NATIVE_CUSTOM) return n;
          break;
        case VEXA_TYPE_CLASS:
        case VEXA_TYPE_OBJECT:
          switch (n) {
            case VEXA_NATIVE_IUNKNOWN:
              *conv = VEXA_MARSHAL_CONV_OBJECT_IUNKNOWN;
              return n;
            case VEXA_NATIVE_IDISPATCH:
              *conv = VEXA_MARSHAL_CONV_OBJECT_IDISPATCH;
              return n;
            case VEXA_NATIVE_INTERFACE:
              *conv = VEXA_MARSHAL_CONV_OBJECT_INTERFACE;
              return n;
            case VEXA_NATIVE_STRUCT:
              // For a plain object the conversion stays NONE here, though the default path without
              // a descriptor reports OBJECT_STRUCT for it.
              if (t == VEXA_TYPE_CLASS) *conv = VEXA_MARSHAL_CONV_OBJECT_STRUCT;
              return n;
            case VEXA_NATIVE_CUSTOM:
              return n;
            case VEXA_NATIVE_FUNC:
              // The type test must come first, because data.klass is read only for a CLASS type. A
              // class that is not a delegate falls through to the error.
              if (t == VEXA_TYPE_CLASS && is_delegate_class(type->data.klass)) {
                *conv = VEXA_MARSHAL_CONV_DEL_FTN;
                return n;
              }
              [[fallthrough]];
            default:
              vexaeg_g_error("cant marshal object as native type %02x", n);
          }
        case VEXA_TYPE_ARRAY:
        case VEXA_TYPE_SZARRAY:
          switch (n) {
            case VEXA_NATIVE_SAFEARRAY:
              *conv = VEXA_MARSHAL_CONV_ARRAY_SAVEARRAY;
              return n;
            case VEXA_NATIVE_BYVALARRAY: {
              // A general array keeps its element class in a separate array record, a vector
              // directly in the type.
              VexaClass* ek = t == VEXA_TYPE_ARRAY ? type->data.array->eklass : type->data.klass;
              bool is_char = ek && m_class_get_byval_arg(ek)->type == VEXA_TYPE_CHAR &&
                             is_corlib_class(ek, "System", "Char");
              *conv = (!unicode && is_char) ? VEXA_MARSHAL_CONV_ARRAY_BYVALCHARARRAY
                                            : VEXA_MARSHAL_CONV_ARRAY_BYVALARRAY;
              return n;
            }
            case VEXA_NATIVE_LPARRAY:
              *conv = VEXA_MARSHAL_CONV_ARRAY_LPARRAY;
              return n;
            case VEXA_NATIVE_CUSTOM:
              return n;
            default:
              vexaeg_g_error("cant marshal array as native type %02x", n);
          }
        // The remaining types ignore the descriptor: an int32 marked as U2 still ends as I4 below.
        default:
          break;
      }
    }

    switch (t) {
      case VEXA_TYPE_BOOLEAN:
        *conv = VEXA_MARSHAL_CONV_BOOL_I4;
        return VEXA_NATIVE_BOOLEAN;
      case VEXA_TYPE_CHAR:
        return unicode ? VEXA_NATIVE_U2 : VEXA_NATIVE_U1;
      case VEXA_TYPE_I1:
        return VEXA_NATIVE_I1;
      case VEXA_TYPE_U1:
        return VEXA_NATIVE_U1;
      case VEXA_TYPE_I2:
        return VEXA_NATIVE_I2;
      case VEXA_TYPE_U2:
        return VEXA_NATIVE_U2;
      case VEXA_TYPE_I4:
        return VEXA_NATIVE_I4;
      case VEXA_TYPE_U4:
        return VEXA_NATIVE_U4;
      case VEXA_TYPE_I8:
        return VEXA_NATIVE_I8;
      case VEXA_TYPE_U8:
        return VEXA_NATIVE_U8;
      case VEXA_TYPE_R4:
        return VEXA_NATIVE_R4;
      case VEXA_TYPE_R8:
        return VEXA_NATIVE_R8;
      case VEXA_TYPE_STRING:
        if (unicode) {
          *conv = VEXA_MARSHAL_CONV_STR_LPWSTR;
          return VEXA_NATIVE_LPWSTR;
        }
        *conv = VEXA_MARSHAL_CONV_STR_LPSTR;
        return VEXA_NATIVE_LPSTR;
      case VEXA_TYPE_PTR:
      case VEXA_TYPE_U:
        return VEXA_NATIVE_UINT;
      case VEXA_TYPE_I:
        return VEXA_NATIVE_INT;
      case VEXA_TYPE_FNPTR:
        return VEXA_NATIVE_FUNC;
      case VEXA_TYPE_VALUETYPE: {
        VexaClass* k = type->data.klass;
        if (m_class_is_enumtype(k)) {
          VexaType* base = vexa_class_enum_basetype_internal(k);
          // An enum is marshalled as its underlying type. The descriptor is dropped so that it is
          // not applied to that type, and an int32 enum therefore gives I4. If no base type is
          // available, the enum is treated as a struct.
          if (base) {
            type = base;
            mspec = nullptr;
            continue;
          }
        }
        if (is_corlib_class(k, "System.Runtime.InteropServices", "HandleRef")) {
          *conv = VEXA_MARSHAL_CONV_HANDLEREF;
          return VEXA_NATIVE_INT;
        }
        return VEXA_NATIVE_STRUCT;
      }
      case VEXA_TYPE_CLASS:
      case VEXA_TYPE_OBJECT: {
        // OBJECT carries no class to inspect, so k is null and both special tests are skipped.
        VexaClass* k = t == VEXA_TYPE_CLASS ? type->data.klass : nullptr;
        if (k && is_delegate_class(k)) {
          *conv = VEXA_MARSHAL_CONV_DEL_FTN;
          return VEXA_NATIVE_FUNC;
        }
        if (k && derives_from_safe_handle(k)) {
          *conv = VEXA_MARSHAL_CONV_SAFEHANDLE;
          return VEXA_NATIVE_INT;
        }
        *conv = VEXA_MARSHAL_CONV_OBJECT_STRUCT;
        return VEXA_NATIVE_STRUCT;
      }
      case VEXA_TYPE_ARRAY:
      case VEXA_TYPE_SZARRAY:
        *conv = VEXA_MARSHAL_CONV_ARRAY_LPARRAY;
        return VEXA_NATIVE_LPARRAY;
      case VEXA_TYPE_GENERICINST:
        // A generic instance is judged by its container class, so a generic struct comes round as
        // VALUETYPE and gives STRUCT. The descriptor is kept for this second pass, unlike for
        // enums.
        type = m_class_get_byval_arg(type->data.generic_class->container_class);
        continue;
      default:
        vexaeg_g_error("type 0x%02x not handled in marshal", t);
    }
  }
}
}
