// Custom-attribute walks by owner (see custom-attr-foreach.h).
//
// The CustomAttribute table is sorted by Parent: the walk starts at the first
// row of the owner (binary search) and stops at the first row of another
// owner. Constructor tokens come from the CustomAttributeType coded index
// (tag 2 MethodDef, 3 MemberRef); a MemberRef names its class through its
// MemberRefParent column.
#include "metadata/loader/custom-attr-foreach.h"

#include <string.h>

#include "metadata/loader/assembly.h"
#include "metadata/loader/metadata-search.h"
#include "metadata/loader/type-system.h"

namespace {

// Names the attribute classes attached to a metadata row and hands each to a callback until the
// callback returns non-zero. The assembly walk and the by-name test both go through
// metadata_foreach_custom_attr_from_index, differing only in the owner index they pass. That walk
// turns each constructor into a namespace and name through the TypeRef or TypeDef helper, and asks
// the type system for a class only when the parent is a TypeSpec. The helpers report failure as
// false, which the walk answers by moving on to the next row.
bool typeref_names(VexaImage* image, uint32_t row1, const char** nspace, const char** name, uint32_t* scope) {
  uint32_t cols[VEXA_TYPEREF_SIZE];
  if (row1 == 0 || !vexa_metadata_try_decode_table_row(image, VEXA_TABLE_TYPEREF, row1 - 1, cols, VEXA_TYPEREF_SIZE))
    return false;
  *name = vexa_metadata_string_heap(image, cols[VEXA_TYPEREF_NAME]);
  *nspace = vexa_metadata_string_heap(image, cols[VEXA_TYPEREF_NAMESPACE]);
  *scope = cols[VEXA_TYPEREF_SCOPE];
  return *name && *nspace;
}

}  // namespace

extern "C" {

// A MethodDef row does not name its class, so this finds the TypeDef that owns the method and
// reads the names there. The outputs are written only once that TypeDef row decodes; on an earlier
// false they keep the caller's values.
bool custom_attr_class_name_from_methoddef(VexaImage* image, uint32_t method_token, const char** nspace,
                                           const char** name) {
  // The top byte of a token is its table and the low 24 bits a row counted from 1: 0x06000005 is
  // MethodDef row 5, and row 0 is the nil token.
  if ((method_token >> 24) != VEXA_TABLE_METHOD || (method_token & 0xFFFFFF) == 0)
    return false;
  uint32_t tdef = vexa_metadata_typedef_from_method(image, method_token & 0xFFFFFF);
  if (tdef == 0)
    return false;
  uint32_t cols[VEXA_TYPEDEF_SIZE];
  if (!vexa_metadata_try_decode_table_row(image, VEXA_TABLE_TYPEDEF, tdef - 1, cols, VEXA_TYPEDEF_SIZE))
    return false;
  *nspace = vexa_metadata_string_heap(image, cols[VEXA_TYPEDEF_NAMESPACE]);
  *name = vexa_metadata_string_heap(image, cols[VEXA_TYPEDEF_NAME]);
  return *nspace && *name;
}

void metadata_foreach_custom_attr_from_index(VexaImage* image, uint32_t idx,
                                             VexaAssemblyMetadataCustomAttrIterFunc func, void* user_data) {
  uint32_t first = vexa_metadata_custom_attrs_from_index(image, idx);
  // Zero means the owner has no attributes; otherwise the row counts from 1, while the loop and
  // the decoder count from 0.
  if (!first)
    return;
  uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_CUSTOMATTRIBUTE);
  for (uint32_t i = first - 1; i < rows; i++) {
    uint32_t cols[VEXA_CUSTOMATTRIBUTE_SIZE];
    // A row that fails to decode ends the walk, unlike an unusable constructor reference below,
    // which costs only its own row.
    if (!vexa_metadata_try_decode_table_row(image, VEXA_TABLE_CUSTOMATTRIBUTE, i, cols, VEXA_CUSTOMATTRIBUTE_SIZE) ||
        cols[VEXA_CUSTOMATTRIBUTE_PARENT] != idx)
      break;
    uint32_t mtoken;
    // The low three bits are the tag and the rest is the row: 0x2B has tag 3 and row 5, giving
    // token 0x0A000005.
    switch (cols[VEXA_CUSTOMATTRIBUTE_TYPE] & 7) {
      case 2:
        mtoken = 0x06000000u | (cols[VEXA_CUSTOMATTRIBUTE_TYPE] >> 3);
        break;
      case 3:
        mtoken = 0x0A000000u | (cols[VEXA_CUSTOMATTRIBUTE_TYPE] >> 3);
        break;
      default:
        vexaeg_g_warning("Unknown table for custom attr type %08x", cols[VEXA_CUSTOMATTRIBUTE_TYPE]);
        // Inside the switch, continue acts on the for loop and so skips the row, whereas break
        // only leaves the switch.
        continue;
    }
    const char* nspace = nullptr;
    const char* name = nullptr;
    uint32_t assembly_token = 0;
    if ((mtoken >> 24) == VEXA_TABLE_METHOD) {
      if (!custom_attr_class_name_from_methoddef(image, mtoken, &nspace, &name))
        continue;
    } else {
      uint32_t mr[VEXA_MEMBERREF_SIZE];
      uint32_t row1 = mtoken & 0xFFFFFF;
      if (row1 == 0 || !vexa_metadata_try_decode_table_row(image, VEXA_TABLE_MEMBERREF, row1 - 1, mr, VEXA_MEMBERREF_SIZE))
        continue;
      uint32_t parent = mr[VEXA_MEMBERREF_CLASS];
      uint32_t prow = parent >> 3;
      switch (parent & 7) {
        case 1:
          if (!typeref_names(image, prow, &nspace, &name, &assembly_token))
            continue;
          break;
        case 3:
          if (!custom_attr_class_name_from_methoddef(image, 0x06000000u | prow, &nspace, &name))
            continue;
          break;
        case 4: {
          // Resolving a TypeSpec can load classes, so it is tried only when the image already has
          // an assembly.
          if (!image->assembly || prow == 0)
            continue;
          VexaError error;
          VexaClass* klass = vexa_class_get_checked(image, 0x1B000000u | prow, &error);
          if (!klass) {
            // The failure is dropped here, so the caller sees a missing attribute and not an
            // error.
            vexa_error_cleanup(&error);
            continue;
          }
          nspace = m_class_get_name_space(klass);
          name = m_class_get_name(klass);
          break;
        }
        default:
          continue;
      }
    }
    // cols is a local array of this iteration, so a callback must copy any column it wants to
    // keep.
    if (func(image, assembly_token, nspace, name, mtoken, cols, user_data))
      return;
  }
}

void vexa_assembly_metadata_foreach_custom_attr(VexaAssembly* assembly, VexaAssemblyMetadataCustomAttrIterFunc func,
                                                void* user_data) {
  VexaImage* image = assembly->image;
  // Dynamic images must be filtered out by the caller, since reaching this with one is an
  // assertion failure.
  vexa_assert(!vexa_image_is_dynamic(image));
  metadata_foreach_custom_attr_from_index(image, VEXA_CUSTOM_ATTR_ASSEMBLY_INDEX, func, user_data);
}

}  // extern "C"

// Both names must match exactly, including case. Only the row part of the token is used; its table
// byte is masked off and not checked, so the caller must pass a MethodDef token.
bool custom_attr_methoddef_has_named(VexaImage* image, uint32_t method_token, const char* nspace, const char* name) {
  struct Want {
    const char *ns, *name;
    bool found;
  } want{nspace, name, false};
  // The lambda captures nothing, which lets it convert to the plain function pointer; its state
  // travels through the user data instead. Returning found stops the walk at the first match.
  auto visit = [](VexaImage*, uint32_t, const char* n, const char* c, uint32_t, uint32_t*, void* data) -> int {
    auto* w = static_cast<Want*>(data);
    if (n && c && !strcmp(n, w->ns) && !strcmp(c, w->name)) w->found = true;
    return w->found;
  };
  // The HasCustomAttribute coded index of a MethodDef row (tag 0).
  metadata_foreach_custom_attr_from_index(image, (method_token & 0xFFFFFF) << 5, visit, &want);
  return want.found;
}
