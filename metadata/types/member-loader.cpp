// Member references and MethodSpec rows resolved to member records,
// fields by token, constrained calls, and the searches behind them: a
// member reference's name and signature matched against the members of the
// referenced class and its ancestors (explicit interface implementations
// included), and a metadata-only search by name and parameter count.
//
// Each image keeps the records its member tokens resolve to (methods and
// fields by full token) and the parsed MemberRef signatures (by blob
// index), all under the image lock; a miss is computed outside the lock and
// the first record published wins. Results that depend on the caller's
// generic context are not cached.
#include <string.h>

#include <mutex>
#include <string>
#include <unordered_map>

#include "eglib/glib.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/dynamic-image-lookup.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/loader/image-storage.h"
#include "metadata/image/image.h"
#include "metadata/loader/metadata-search.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/signatures.h"
#include "metadata/loader/type-identity.h"
#include "utils/assert-text.h"

namespace {

// Both maps are keyed by the full token, table byte included, so a MemberRef and a FieldDef with
// the same row number don't collide in fields. The maps hold plain pointers and do not own the
// records.
struct MemberCaches {
  std::unordered_map<uint32_t, VexaMethod*> methods;
  std::unordered_map<uint32_t, VexaClassField*> fields;
};
using SignatureCache = std::unordered_map<uint32_t, void*>;

// Unload hook for an image. It frees the maps but not the methods, fields and signatures they
// point to, and clears the pointers so that nothing reaches the deleted maps through the image.
void drop_member_caches(VexaImage* image, void*) {
  delete static_cast<MemberCaches*>(image->methodref_cache);
  delete static_cast<SignatureCache*>(image->memberref_signatures);
  image->methodref_cache = nullptr;
  image->memberref_signatures = nullptr;
}

// Callers hold the image lock.
MemberCaches& member_caches(VexaImage* image) {
  // One hook serves all images, so it is installed once per process, on the first use of any
  // image's caches.
  static std::once_flag once;
  std::call_once(once, [] { vexa_install_image_unload_hook(drop_member_caches, nullptr); });
  if (!image->methodref_cache) image->methodref_cache = new MemberCaches();
  return *static_cast<MemberCaches*>(image->methodref_cache);
}
SignatureCache& signature_cache(VexaImage* image) {
  // Called for its side effect of installing the unload hook, without which an image that used
  // only this cache would never have it freed. The image lock must be held here too.
  member_caches(image);
  if (!image->memberref_signatures) image->memberref_signatures = new SignatureCache();
  return *static_cast<SignatureCache*>(image->memberref_signatures);
}

// Values of the low three bits of a MemberRef's class column; they select the table that
// parent_row indexes.
enum ParentTag { PARENT_TYPEDEF = 0, PARENT_TYPEREF = 1, PARENT_MODULEREF = 2, PARENT_METHODDEF = 3, PARENT_TYPESPEC = 4 };

// A decoded MemberRef row. parent_row counts from 1 in the table chosen by tag, name points to the
// image's string heap, and signature is a blob index that has not been parsed.
struct MemberRef {
  uint32_t tag, parent_row;
  const char* name;
  uint32_t signature;
};

// Rows in tokens count from 1 and the table decoder counts from 0, hence the refusal of row 0 and
// the row - 1 below.
bool decode_memberref(VexaImage* image, uint32_t row, MemberRef* out, VexaError* error) {
  if (row == 0 || row > vexa_image_get_table_rows(image, VEXA_TABLE_MEMBERREF)) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Bad method token 0x%08x.", 0x0A000000u | row);
    return false;
  }
  uint32_t cols[VEXA_MEMBERREF_SIZE];
  vexa_metadata_decode_table_row(image, VEXA_TABLE_MEMBERREF, (int)row - 1, cols, VEXA_MEMBERREF_SIZE);
  // A class column of 0x29 splits into tag 1, a type reference, and row 5.
  out->tag = cols[VEXA_MEMBERREF_CLASS] & 7;
  out->parent_row = cols[VEXA_MEMBERREF_CLASS] >> 3;
  out->name = vexa_metadata_string_heap(image, cols[VEXA_MEMBERREF_NAME]);
  out->signature = cols[VEXA_MEMBERREF_SIGNATURE];
  return true;
}

// The class a MemberRef's parent names (tags 0, 1 and 4).
VexaClass* memberref_parent(VexaImage* image, const MemberRef& ref, VexaGenericContext* context, VexaError* error) {
  switch (ref.tag) {
    case PARENT_TYPEDEF: return vexa_class_get_checked(image, 0x02000000u | ref.parent_row, error);
    case PARENT_TYPEREF: return vexa_class_from_typeref_checked(image, 0x01000000u | ref.parent_row, error);
    case PARENT_TYPESPEC:
      // The only parent kind that uses the generic context, so the class, and any member found in
      // it, may differ between callers.
      return vexa_class_get_and_inflate_typespec_checked(image, 0x1B000000u | ref.parent_row, context, error);
    // No error is set here, so callers must reject other tags first; otherwise they would return
    // null without an error.
    default: return nullptr;
  }
}

// The parsed MemberRef signature of `blob_index`: a method signature, or
// (fields) the field type.
void* memberref_signature(VexaImage* image, uint32_t blob_index, bool field, VexaError* error) {
  // The lock covers only the lookup and the later insertion. Parsing runs without it, at the cost
  // that two threads may parse the same blob.
  vexa_image_lock(image);
  auto& cache = signature_cache(image);
  auto it = cache.find(blob_index);
  void* hit = it == cache.end() ? nullptr : it->second;
  vexa_image_unlock(image);
  if (hit) return hit;
  uint32_t length = 0;
  const char* blob = vexa_metadata_blob_heap_bounded(image, blob_index, &length);
  if (!blob || !length) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Bad member reference signature 0x%x", blob_index);
    return nullptr;
  }
  // A field signature begins with a marker byte, which field_from_memberref checks before calling;
  // the type itself starts one byte later. Both parsers get the blob's end as their limit.
  void* parsed = field ? static_cast<void*>(vexa_metadata_parse_type_bounded(image, nullptr, 0, 0, blob + 1, blob + length,
                                                                              nullptr, error))
                       : static_cast<void*>(vexa_metadata_parse_method_signature_bounded(image, nullptr, 0, blob,
                                                                                          blob + length, nullptr, error));
  if (!parsed) return nullptr;
  vexa_image_lock(image);
  // Another thread may have stored a signature for this index during the parse. In that case
  // emplace leaves the map unchanged and the earlier pointer is returned. Failed parses return
  // above and are not cached.
  auto [slot, inserted] = signature_cache(image).emplace(blob_index, parsed);
  void* winner = slot->second;
  vexa_image_unlock(image);
  (void)inserted;
  return winner;
}

std::string class_full_name(VexaClass* k) {
  char* s = vexa_type_get_full_name(k);
  std::string r = s ? s : "";
  vexaeg_g_free(s);
  return r;
}

void set_missing_method(VexaError* error, VexaClass* klass, const char* name) {
  vexa_error_set_error(error, VEXA_ERROR_MISSING_METHOD, "Method not found: '%s.%s'", class_full_name(klass).c_str(), name);
}

// A null candidate is skipped, so a caller can search by plain name alone or by the qualified
// spellings alone.
bool name_matches(const char* name, const char* plain, const char* qualified, const char* fq) {
  return (fq && !strcmp(name, fq)) || (qualified && !strcmp(name, qualified)) || (plain && !strcmp(name, plain));
}

// The wanted signature's calling convention picks the comparison. A vararg call site lists its
// extra arguments as well, so it can't be compared for plain equality with the declaration.
bool signature_matches(VexaMethodSignature* have, VexaMethodSignature* want) {
  if (want->call_convention == VEXA_CALL_VARARG) return vexa_metadata_signature_equal_vararg(have, want);
  return vexa_metadata_signature_equal(have, want);
}

// Searches klass but returns the matching method of from_class, which is either klass itself or a
// generic instance whose definition is klass. Null without an error means not found, and the
// caller may look elsewhere; null with an error means the search itself failed and must stop.
VexaMethod* find_method_in_class(VexaClass* klass, const char* name, const char* qname, const char* fqname,
                                 VexaMethodSignature* sig, VexaClass* from_class, VexaError* error) {
  // The quick path compares names in the method table and creates records only for those that
  // match. It needs a class with method rows of its own in a non-dynamic image, and methods that
  // have not been set up yet.
  const bool fast = klass->type_token && !klass->image->is_dynamic && !vexa_class_get_methods(klass) && !klass->rank &&
                    klass == from_class && klass->class_kind != VEXA_CLASS_GINST &&
                    sig->call_convention != VEXA_CALL_VARARG;
  if (fast) {
    const uint32_t first = vexa_class_get_first_method_idx(klass);
    for (uint32_t i = 0; i < vexa_class_get_method_count(klass); i++) {
      uint32_t name_idx = vexa_metadata_decode_table_row_col(klass->image, VEXA_TABLE_METHOD, (int)(first + i), VEXA_METHOD_NAME);
      if (!name_matches(vexa_metadata_string_heap(klass->image, name_idx), name, qname, fqname)) continue;
      VexaMethod* m = vexa_get_method_checked(klass->image, 0x06000000u | (first + i + 1), klass, nullptr, error);
      if (!m) return nullptr;
      VexaMethodSignature* msig = vexa_method_signature_checked(m, error);
      if (!msig) return nullptr;
      // Without a hit the quick path decides nothing: control goes on to the full search over the
      // set-up methods.
      if (vexa_metadata_signature_equal(msig, sig)) return m;
    }
  }
  vexa_class_setup_methods(klass);
  VexaMethod** methods = vexa_class_get_methods(klass);
  if (!methods || vexa_class_has_failure(klass)) {
    VexaError failure;
    vexa_error_set_for_class_failure(&failure, klass);
    vexa_error_set_type_load_class(error, klass, "Could not find method '%s' due to a type load error: %s", name,
                                   vexa_error_get_plain_message(&failure));
    vexa_error_cleanup(&failure);
    return nullptr;
  }
  const uint32_t count = vexa_class_get_method_count(klass);
  // Declared outside the loop because the index of the match is needed afterwards to find the same
  // method in from_class.
  uint32_t i = 0;
  VexaMethod* match = nullptr;
  for (; i < count; i++) {
    VexaMethod* m = methods[i];
    if (!m || !name_matches(m->name, name, qname, fqname)) continue;
    VexaMethodSignature* msig = vexa_method_signature_checked(m, error);
    if (!msig) return nullptr;
    if (signature_matches(msig, sig)) {
      match = m;
      break;
    }
  }
  if (!match) return nullptr;
  if (from_class == klass) return match;
  vexa_class_setup_methods(from_class);
  // An instance lists its methods in the order of its definition, so the same index gives the
  // counterpart. If the instance has no such entry, the match is inflated separately.
  if (VexaMethod** from = vexa_class_get_methods(from_class); from && i < vexa_class_get_method_count(from_class))
    return from[i];
  VexaMethod* r = vexa_class_inflate_generic_method_full_checked(match, from_class, vexa_class_get_context(from_class), error);
  vexa_assert_text(!r || r->klass == from_class, "inflated method in the class searched for");
  return r;
}

// Walks the parent chains of in_class and from_class in step, so that a method found in a
// definition is returned from the matching instance. At each class the plain name is tried first,
// then the names of explicit interface implementations.
VexaMethod* find_method(VexaClass* in_class, const char* name, VexaMethodSignature* sig, VexaClass* from_class,
                        VexaError* error) {
  const bool add_object = vexa_class_is_interface_like(in_class);
  const bool is_ctor = !strcmp(name, ".ctor") || !strcmp(name, ".cctor");
  VexaClass* in = in_class;
  VexaClass* from = from_class;
  while (in) {
    vexa_assert_text(from != nullptr, "parent chains of equal length");
    if (VexaMethod* m = find_method_in_class(in, name, nullptr, nullptr, sig, from, error)) return m;
    // Null alone means try the next place; an error ends the search, so that a load failure is not
    // reported as a missing method.
    if (!is_ok(error)) return nullptr;
    // Constructors are not inherited, so the search must not reach the parent and return its
    // constructor instead.
    if (is_ctor) break;
    // Failures to set up the interfaces are dropped here: the two counts are compared next, and
    // the explicit names are simply not tried when they are zero or differ.
    VexaError ignored;
    vexa_class_setup_interfaces(in, &ignored);
    vexa_class_setup_interfaces(from, &ignored);
    vexa_error_cleanup(&ignored);
    if (in->interface_count && in->interface_count == from->interface_count) {
      for (uint16_t i = 0; i < in->interface_count; i++) {
        VexaClass* ic = in->interfaces[i];
        char* ifull = vexa_type_get_name_full(&ic->byval_arg, VEXA_TYPE_NAME_FORMAT_IL);
        std::string qname = std::string(ifull) + "." + name;
        std::string fqname = *ic->name_space ? std::string(ic->name_space) + "." + ifull + "." + name : std::string();
        vexaeg_g_free(ifull);
        VexaMethod* m = find_method_in_class(in, nullptr, qname.c_str(), fqname.empty() ? nullptr : fqname.c_str(), sig,
                                             from, error);
        if (m) return m;
        if (!is_ok(error)) return nullptr;
      }
    }
    in = in->parent;
    from = from->parent;
  }
  // An interface has no parent chain leading to the object class, yet object's methods can be
  // called through it, so that class is searched separately.
  if (add_object && vexa_defaults.object_class) {
    VexaClass* object = vexa_defaults.object_class;
    if (VexaMethod* m = find_method_in_class(object, name, nullptr, nullptr, sig, object, error)) return m;
    if (!is_ok(error)) return nullptr;
  }
  set_missing_method(error, in_class, name);
  return nullptr;
}

// Sets used_context when the parent is a type specification, which tells the caller not to cache
// the result by token.
VexaMethod* method_from_memberref(VexaImage* image, uint32_t row, VexaGenericContext* context, bool* used_context,
                                  VexaError* error) {
  MemberRef ref;
  if (!decode_memberref(image, row, &ref, error)) return nullptr;
  // The parent is already the method, as in vararg call sites, so the reference's name and
  // signature are not consulted.
  if (ref.tag == PARENT_METHODDEF)
    return vexa_get_method_checked(image, 0x06000000u | ref.parent_row, nullptr, nullptr, error);
  if (ref.tag != PARENT_TYPEDEF && ref.tag != PARENT_TYPEREF && ref.tag != PARENT_TYPESPEC) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Memberref parent unknown: class: %d, index %d", ref.tag,
                         ref.parent_row);
    return nullptr;
  }
  VexaClass* klass = memberref_parent(image, ref, context, error);
  if (!klass) return nullptr;
  if (ref.tag == PARENT_TYPESPEC) *used_context = true;
  vexa_class_init_internal(klass);
  auto* sig = static_cast<VexaMethodSignature*>(memberref_signature(image, ref.signature, false, error));
  if (!sig) return nullptr;
  VexaMethod* m = nullptr;
  if (ref.tag != PARENT_TYPESPEC) {
    m = find_method(klass, ref.name, sig, klass, error);
  } else if (klass->byval_arg.type == VEXA_TYPE_ARRAY || klass->byval_arg.type == VEXA_TYPE_SZARRAY) {
    vexa_assert(!vexa_class_has_failure(klass));
    // Array methods are matched by name and parameter count. This search returns null without
    // setting an error, which the check at the end makes up for.
    m = vexa_method_search_in_array_class(klass, ref.name, sig);
  } else {
    // The reference's signature is written in terms of the definition's type parameters, so the
    // definition is searched, with the instance passed along as the class the result must belong
    // to.
    VexaClass* search = klass->class_kind == VEXA_CLASS_GINST ? vexa_class_get_generic_class(klass)->container_class : klass;
    m = find_method(search, ref.name, sig, klass, error);
  }
  if (!m && is_ok(error))
    vexa_error_set_error(error, VEXA_ERROR_MISSING_METHOD, "Failed to load due to unknown reasons");
  return m;
}

// Resolves a method instantiation in three steps: parse the type arguments, resolve the generic
// method, then inflate it with those arguments and, where present, the class's own.
VexaMethod* method_from_methodspec(VexaImage* image, uint32_t row, VexaGenericContext* context, VexaError* error) {
  if (row == 0 || row > vexa_image_get_table_rows(image, VEXA_TABLE_METHODSPEC)) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Bad method token 0x%08x.", 0x2B000000u | row);
    return nullptr;
  }
  uint32_t cols[VEXA_METHODSPEC_SIZE];
  vexa_metadata_decode_table_row(image, VEXA_TABLE_METHODSPEC, (int)row - 1, cols, VEXA_METHODSPEC_SIZE);
  uint32_t length = 0;
  const char* blob = vexa_metadata_blob_heap_bounded(image, cols[VEXA_METHODSPEC_SIGNATURE], &length);
  // The instantiation starts with the generic-instance marker and its count.
  if (!blob || length < 2 || (uint8_t)blob[0] != VEXA_CALL_GENERICINST) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Bad MethodSpec blob of 0x%08x", 0x2B000000u | row);
    return nullptr;
  }
  uint32_t count = 0;
  const char* ptr = nullptr;
  // The count is a variable-length value; ptr is left at the first type argument after it. A count
  // of zero is refused because an instantiation needs at least one argument.
  if (!vexa_metadata_decode_value_bounded(blob + 1, blob + length, &count, &ptr) || count == 0) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Bad MethodSpec blob of 0x%08x", 0x2B000000u | row);
    return nullptr;
  }
  VexaGenericInst* inst =
      vexa_metadata_parse_generic_inst_bounded(image, nullptr, (int)count, ptr, blob + length, nullptr, error);
  if (!inst) return nullptr;
  // Arguments that still mention type parameters are replaced using the caller's context. With no
  // context the open instantiation is kept as it is.
  if (context && inst->is_open) {
    inst = vexa_metadata_inflate_generic_inst(inst, context, error);
    if (!inst) return nullptr;
  }
  const uint32_t coded = cols[VEXA_METHODSPEC_METHOD];
  VexaMethod* method = nullptr;
  // The low bit selects the table and the rest is the row: 0x0B is MemberRef row 5, 0x0A is
  // MethodDef row 5, token 0x06000005.
  if (coded & 1) {
    // The flag is required by the call but not read, since MethodSpec results are not cached in
    // any case.
    bool used = false;
    method = method_from_memberref(image, coded >> 1, context, &used, error);
  } else {
    method = vexa_get_method_checked(image, 0x06000000u | (coded >> 1), nullptr, context, error);
  }
  if (!method) return nullptr;
  VexaGenericContext new_context{nullptr, inst};
  // For a method of a generic class instance, the class arguments move into the new context and
  // the method is replaced by its declaring definition. The inflation below then applies class and
  // method arguments together, starting from the open method.
  if (method->klass->class_kind == VEXA_CLASS_GINST) {
    vexa_assert_text(vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED), "method->is_inflated");
    new_context.class_inst = vexa_class_get_generic_class(method->klass)->context.class_inst;
    method = reinterpret_cast<VexaMethodInflated*>(method)->declaring;
  }
  return vexa_class_inflate_generic_method_full_checked(method, nullptr, &new_context, error);
}

// Resolves a field reference by name and type together. It reports the class named by the
// reference through retklass, which is set before the field lookup and so can be non-null even
// when no field is found.
VexaClassField* field_from_memberref(VexaImage* image, uint32_t token, VexaClass** retklass,
                                     VexaGenericContext* context, VexaError* error) {
  MemberRef ref;
  if (!decode_memberref(image, token & 0xFFFFFF, &ref, error)) return nullptr;
  if (ref.tag != PARENT_TYPEDEF && ref.tag != PARENT_TYPEREF && ref.tag != PARENT_TYPESPEC) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Bad field field '%u' signature 0x%08x", ref.tag, token);
    return nullptr;
  }
  VexaClass* klass = memberref_parent(image, ref, context, error);
  if (!klass) return nullptr;
  uint32_t length = 0;
  const char* blob = vexa_metadata_blob_heap_bounded(image, ref.signature, &length);
  // 0x06 marks a field signature. Checking it here is what allows memberref_signature to skip the
  // first byte.
  if (!blob || !length || *blob != 0x06) {
    vexa_error_set_error(error, VEXA_ERROR_MISSING_FIELD, "Bad field signature class token %08x field token %08x",
                         ref.tag, token);
    return nullptr;
  }
  auto* type = static_cast<VexaType*>(memberref_signature(image, ref.signature, true, error));
  if (!type) {
    // The message has to be copied before the error is set again, because it belongs to the error
    // object being replaced.
    std::string why = vexa_error_get_message(error);
    vexa_error_set_error(error, VEXA_ERROR_MISSING_FIELD, "Could not parse field signature %08x due to: %s", token,
                         why.c_str());
    return nullptr;
  }
  vexa_class_init_internal(klass);
  *retklass = klass;
  VexaClassField* field = vexa_class_get_field_from_name_full(klass, ref.name, type);
  if (!field)
    vexa_error_set_error(error, VEXA_ERROR_MISSING_FIELD, "Could not find field in class %s: %s",
                         class_full_name(klass).c_str(), ref.name);
  return field;
}

// The owning type is found from the field's row number, the low 24 bits of the token, as a field
// row does not name its type. Row 0 as the answer means that no type owns the field.
VexaClassField* field_from_fielddef(VexaImage* image, uint32_t token, VexaClass** retklass, VexaError* error) {
  uint32_t type_row = vexa_metadata_typedef_from_field(image, token & 0xFFFFFF);
  if (!type_row) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Invalid field token 0x%08x", token);
    return nullptr;
  }
  VexaClass* klass = vexa_class_get_checked(image, 0x02000000u | type_row, error);
  if (!klass) return nullptr;
  vexa_class_init_internal(klass);
  *retklass = klass;
  // The class failure is turned into an error that names the token, so the caller learns which
  // field could not be resolved and why.
  if (vexa_class_has_failure(klass)) {
    VexaError failure;
    vexa_error_set_for_class_failure(&failure, klass);
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Could not resolve field token 0x%08x, due to: %s", token,
                         vexa_error_get_plain_message(&failure));
    vexa_error_cleanup(&failure);
    return nullptr;
  }
  VexaClassField* field = vexa_class_get_field(klass, token);
  if (!field) vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Could not resolve field token 0x%08x", token);
  return field;
}

// Finds the method that a constrained call reaches: the vtable entry of constrained_class for the
// given method. Non-virtual methods, and calls constrained to an interface, return the method
// unchanged.
VexaMethod* get_method_constrained(VexaMethod* method, VexaClass* constrained_class, VexaError* error) {
  if (!vexa_class_is_assignable_from_internal(method->klass, constrained_class)) {
    vexa_error_set_invalid_operation(error, "constrained call: %s is not assignable from %s",
                                     class_full_name(method->klass).c_str(), class_full_name(constrained_class).c_str());
    return nullptr;
  }
  // An interface has no vtable of implementations to look into, so the target can't be narrowed
  // any further.
  if (vexa_class_is_interface_like(constrained_class)) return method;
  // The declaring class's vtable must be set up first, because the method's slot index, read
  // further down, is assigned by it.
  vexa_class_setup_vtable(method->klass);
  if (vexa_class_has_failure(method->klass)) {
    vexa_error_set_for_class_failure(error, method->klass);
    return nullptr;
  }
  VexaGenericInst* method_inst = nullptr;
  // The method's type arguments are saved here because the vtable entry is a method without them;
  // they are applied to it at the end.
  if (vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED))
    method_inst = reinterpret_cast<VexaMethodInflated*>(method)->context.method_inst;
  if (!(method->flags & VEXA_METHOD_ATTR_VIRTUAL)) return method;
  vexa_class_setup_vtable(constrained_class);
  if (vexa_class_has_failure(constrained_class)) {
    vexa_error_set_for_class_failure(error, constrained_class);
    return nullptr;
  }
  int slot = vexa_method_get_vtable_index(method);
  vexa_assert(slot >= 0);
  // An interface method's slot is relative to its interface's block, so the block's offset in the
  // class is added: slot 1 with offset 6 reads vtable entry 7. Variance is allowed because the
  // class may implement only a compatible instance of the interface.
  if (vexa_class_is_interface_like(method->klass)) {
    int non_exact = 0;
    int offset = vexa_class_interface_offset_with_variance(constrained_class, method->klass, &non_exact);
    vexa_assert(offset >= 0);
    slot += offset;
  }
  VexaMethod** vtable = vexa_class_get_vtable(constrained_class);
  vexa_assert(vtable && slot < constrained_class->vtable_size);
  VexaMethod* result = vtable[slot];
  // Only an abstract class may leave a slot empty; the method asked for is then returned as it
  // stands.
  if (!result) {
    vexa_assert_text(vexa_class_get_flags(constrained_class) & 0x80, "vtable entry of a non-abstract class");
    return method;
  }
  if (method_inst) {
    // Only the method arguments are given, since the entry taken from the vtable already belongs
    // to a concrete class.
    VexaGenericContext ctx{nullptr, method_inst};
    result = vexa_class_inflate_generic_method_checked(result, &ctx, error);
  }
  return result;
}

}  // namespace

extern "C" {

// Non-MethodDef tokens of vexa_get_method_checked (method-loader.cpp).
VexaMethod* vexa_get_method_from_member_token(VexaImage* image, uint32_t token, VexaGenericContext* context,
                                              VexaError* error) {
  // The top byte is the table and the lower 24 bits the row: 0x0A000005 is row 5 of the MemberRef
  // table.
  const uint32_t table = token >> 24;
  if (table != VEXA_TABLE_MEMBERREF && table != VEXA_TABLE_METHODSPEC) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Bad method token 0x%08x.", token);
    return nullptr;
  }
  // This lookup ignores the context, which is why only results that are the same in each context
  // may be stored below.
  if (table == VEXA_TABLE_MEMBERREF && !image->is_dynamic) {
    vexa_image_lock(image);
    auto& cache = member_caches(image).methods;
    auto it = cache.find(token);
    VexaMethod* hit = it == cache.end() ? nullptr : it->second;
    vexa_image_unlock(image);
    if (hit) return hit;
  }
  bool used_context = false;
  VexaMethod* m = table == VEXA_TABLE_METHODSPEC ? method_from_methodspec(image, token & 0xFFFFFF, context, error)
                                                 : method_from_memberref(image, token & 0xFFFFFF, context, &used_context, error);
  // Method instantiations, members reached through a type specification and inflated methods can
  // differ with the context, so they are returned without being stored under the token.
  if (!m || table == VEXA_TABLE_METHODSPEC || used_context || vexa_method_has_bit(m, VEXA_METHOD_IS_INFLATED) ||
      image->is_dynamic)
    return m;
  vexa_image_lock(image);
  // If another thread stored the token's method first, that record is returned instead of m, so
  // callers share one pointer.
  auto [slot, inserted] = member_caches(image).methods.emplace(token, m);
  VexaMethod* winner = slot->second;
  vexa_image_unlock(image);
  (void)inserted;
  return winner;
}

// Compares the parameter count but not the parameter types, and the first match wins. A method
// whose signature has not been filled in is passed over, since nothing here computes it.
VexaMethod* vexa_method_search_in_array_class(VexaClass* klass, const char* name, VexaMethodSignature* sig) {
  vexa_class_setup_methods(klass);
  VexaMethod** methods = vexa_class_get_methods(klass);
  for (uint32_t i = 0; methods && i < vexa_class_get_method_count(klass); i++) {
    VexaMethod* m = methods[i];
    if (!m || strcmp(m->name, name) != 0) continue;
    VexaMethodSignature* msig = m->signature.load(std::memory_order_acquire);
    if (msig && msig->param_count == sig->param_count) return m;
  }
  return nullptr;
}

VexaClassField* vexa_field_from_token_checked(VexaImage* image, uint32_t token, VexaClass** retklass,
                                              VexaGenericContext* context, VexaError* error) {
  error_init(error);
  *retklass = nullptr;
  // Emitted images have no field rows: their tokens name registered objects.
  if (image->is_dynamic) return vexa_dynamic_image_field_from_token(image, token, retklass, context, error);
  vexa_image_lock(image);
  auto& cache = member_caches(image).fields;
  auto it = cache.find(token);
  VexaClassField* hit = it == cache.end() ? nullptr : it->second;
  vexa_image_unlock(image);
  if (hit) {
    *retklass = vexa_field_parent(hit);
    return hit;
  }
  VexaClassField* field = nullptr;
  if ((token >> 24) == VEXA_TABLE_MEMBERREF) field = field_from_memberref(image, token, retklass, context, error);
  else if ((token >> 24) == VEXA_TABLE_FIELD) field = field_from_fielddef(image, token, retklass, error);
  else vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Bad field token 0x%08x", token);
  if (!field) return nullptr;
  VexaClass* parent = vexa_field_parent(field);
  // Fields of generic definitions and instances are left out of the cache, because a hit is
  // returned without looking at the context.
  if (parent->class_kind != VEXA_CLASS_GTD && parent->class_kind != VEXA_CLASS_GINST) {
    vexa_image_lock(image);
    // emplace returns the entry now in the map, either this field or the one another thread stored
    // first, and that one is handed out.
    field = member_caches(image).fields.emplace(token, field).first->second;
    vexa_image_unlock(image);
  }
  return field;
}

// For callers that have already resolved the method. The image and context parameters are not
// used; the error is initialized here because the shared helper doesn't do so.
VexaMethod* vexa_get_method_constrained_with_method(VexaImage*, VexaMethod* method, VexaClass* constrained_class,
                                                    VexaGenericContext*, VexaError* error) {
  error_init(error);
  vexa_assert(method);
  return get_method_constrained(method, constrained_class, error);
}

// Gives back two methods: cil_method receives the one the token names, and the return value is the
// one the constrained class supplies for it. If the second step fails, cil_method stays set.
VexaMethod* vexa_get_method_constrained_checked(VexaImage* image, uint32_t token, VexaClass* constrained_class,
                                                VexaGenericContext* context, VexaMethod** cil_method,
                                                VexaError* error) {
  *cil_method = vexa_get_method_checked(image, token, nullptr, context, error);
  if (!*cil_method) return nullptr;
  return get_method_constrained(*cil_method, constrained_class, error);
}

// Searches only the class's own method rows, not its ancestors, and returns the first match. A
// param_count of -1 accepts any count. Load errors are not reported: a method that fails to load
// is skipped.
VexaMethod* vexa_find_method_in_metadata(VexaClass* klass, const char* name, int param_count, int flags) {
  const uint32_t first = vexa_class_get_first_method_idx(klass);
  for (uint32_t i = 0; i < vexa_class_get_method_count(klass); i++) {
    uint32_t cols[VEXA_METHOD_SIZE];
    vexa_metadata_decode_table_row(klass->image, VEXA_TABLE_METHOD, (int)(first + i), cols, VEXA_METHOD_SIZE);
    if (strcmp(vexa_metadata_string_heap(klass->image, cols[VEXA_METHOD_NAME]), name) != 0) continue;
    // All the requested flag bits must be set, not just one of them; zero turns the filter off.
    if (flags && (cols[VEXA_METHOD_FLAGS] & (uint32_t)flags) != (uint32_t)flags) continue;
    VexaError error;
    VexaMethod* m = vexa_get_method_checked(klass->image, 0x06000000u | (first + i + 1), klass, nullptr, &error);
    vexa_error_cleanup(&error);
    if (!m) continue;
    if (param_count == -1) return m;
    VexaMethodSignature* sig = vexa_method_signature_checked(m, &error);
    vexa_error_cleanup(&error);
    if (sig && sig->param_count == param_count) return m;
  }
  return nullptr;
}

}  // extern "C"
