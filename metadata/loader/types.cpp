// Built-in type records, type and signature copying and freeing, and access
// to custom modifiers.
//
// The 34 built-in records (VOID; the primitive, string, object and native
// integer types by value and by reference; TYPEDBYREF) are process-wide and
// never freed. A parse that yields a type without data, modifiers, attributes
// or the pinned marker returns one of them instead of allocating; the lookup
// is an index by element type, which answers exactly what a hash table keyed
// on (element type, attrs, byref, pinned) over those records would.
#include "metadata/loader/types.h"

#include <string.h>

#include <atomic>

#include "eglib/glib.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/image/image.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/image/metadata-update.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"

namespace {

// Supplies the type and signature records that the loader passes around and settles who owns each
// one. A record is either shared (a built-in, or one held by its class) or a copy drawn from an
// image's memory, a pool, a memory manager or the heap. A type with custom modifiers is longer
// than a bare VexaType, so copying measures it first and then merges modifiers where a second
// source is given. Freeing mirrors copying: it skips shared records and releases just the parts
// that a heap copy allocated for itself.
constexpr int kBuiltinByRef[] = {VEXA_TYPE_BOOLEAN, VEXA_TYPE_CHAR, VEXA_TYPE_I1, VEXA_TYPE_U1, VEXA_TYPE_I2,
                                 VEXA_TYPE_U2,      VEXA_TYPE_I4,   VEXA_TYPE_U4, VEXA_TYPE_I8, VEXA_TYPE_U8,
                                 VEXA_TYPE_R4,      VEXA_TYPE_R8,   VEXA_TYPE_STRING, VEXA_TYPE_OBJECT,
                                 VEXA_TYPE_I,       VEXA_TYPE_U};

// Both arrays are indexed directly by element type, so they have room for values 0 to 0x1f. The
// has_ arrays tell a filled slot from an empty one, which is all zeroes and must not be handed
// out.
struct BuiltinTypes {
  VexaType byval[0x20];
  VexaType byref[0x20];
  bool has_byval[0x20];
  bool has_byref[0x20];
  BuiltinTypes() : byval(), byref(), has_byval(), has_byref() {
    auto add = [&](int et, bool with_ref) {
      byval[et].type = et;
      has_byval[et] = true;
      if (with_ref) {
        byref[et].type = et;
        byref[et].byref__ = 1;
        has_byref[et] = true;
      }
    };
    // These two get no by-reference record, so asking for one yields null and the caller has to
    // allocate.
    add(VEXA_TYPE_VOID, false);
    add(VEXA_TYPE_TYPEDBYREF, false);
    for (int et : kBuiltinByRef) add(et, true);
  }
};

// The function-local static is built on first use, and C++ makes that step thread-safe, so lookups
// work even before vexa_metadata_init has run.
BuiltinTypes& builtins() {
  static BuiltinTypes b;
  return b;
}

std::atomic<bool> metadata_inited{false};

// Returns zeroed memory in both cases, which callers rely on for fields they do not set. With a
// null image the block is on the heap and has to be released with vexaeg_g_free; otherwise it
// belongs to the image and must not be freed singly.
void* alloc0_in(VexaImage* image, size_t size) {
  if (image) return vexa_image_alloc0(image, (uint32_t)size);
  return vexaeg_malloc0(size);
}

// The struct is first copied whole, which leaves sizes and lobounds pointing at the source's
// arrays. Each pointer is then replaced by a fresh array, or by null when its count is zero, so
// freeing one shape cannot release the other's bounds.
VexaArrayType* dup_array_shape(VexaImage* image, const VexaArrayType* a) {
  auto* r = static_cast<VexaArrayType*>(alloc0_in(image, sizeof(VexaArrayType)));
  *r = *a;
  if (a->numsizes) {
    r->sizes = static_cast<int32_t*>(alloc0_in(image, sizeof(int32_t) * a->numsizes));
    memcpy(r->sizes, a->sizes, sizeof(int32_t) * a->numsizes);
  } else {
    r->sizes = nullptr;
  }
  if (a->numlobounds) {
    r->lobounds = static_cast<int32_t*>(alloc0_in(image, sizeof(int32_t) * a->numlobounds));
    memcpy(r->lobounds, a->lobounds, sizeof(int32_t) * a->numlobounds);
  } else {
    r->lobounds = nullptr;
  }
  return r;
}

// Compares addresses, not contents: a copy of a class's record is not the class's own and may be
// freed. The null check has to come before the accessors, which need a class.
bool is_class_own_record(const VexaType* t) {
  if ((t->type != VEXA_TYPE_CLASS && t->type != VEXA_TYPE_VALUETYPE) || !t->data.klass) return false;
  return t == m_class_get_byval_arg(t->data.klass) || t == m_class_get_this_arg(t->data.klass);
}

}  // namespace

namespace {
// Makes one block holding the signature, its parameter pointers and a copy of the return type.
// Parameter types stay shared with the source, and so does whatever the return type's data points
// to. The allocator is passed in so that each public variant differs only in where the block
// lives.
template <typename Alloc>
VexaMethodSignature* signature_dup_with(VexaMethodSignature* sig, Alloc alloc) {
  // The size is rounded up to a multiple of 8 before the return type is placed: 44 gives (44 + 7)
  // & ~7 = 48, while 48 stays 48.
  size_t sigsize = vexa_metadata_signature_size(sig);
  size_t retsize = sig->ret ? vexa_sizeof_type(sig->ret) : 0;
  // Keep the copy of the return type pointer-aligned behind the record.
  size_t aligned = (sigsize + 7) & ~static_cast<size_t>(7);
  auto* r = static_cast<VexaMethodSignature*>(alloc(aligned + retsize));
  memcpy(r, sig, sigsize);
  if (sig->ret) {
    r->ret = reinterpret_cast<VexaType*>(reinterpret_cast<char*>(r) + aligned);
    memcpy(r->ret, sig->ret, retsize);
  }
  return r;
}
}  // namespace

extern "C" {

void vexa_metadata_init(void) {
  bool expected = false;
  // The exchange succeeds for one caller only, so repeated calls do not run the update set-up
  // again.
  if (!metadata_inited.compare_exchange_strong(expected, true)) return;
  (void)builtins();
  vexa_metadata_update_init();
}

VexaType* vexa_metadata_get_builtin_type(int element_type, int byref) {
  if (element_type < 0 || element_type >= 0x20) return nullptr;
  BuiltinTypes& b = builtins();
  if (byref) return b.has_byref[element_type] ? &b.byref[element_type] : nullptr;
  return b.has_byval[element_type] ? &b.byval[element_type] : nullptr;
}

// Tests whether the address falls inside either array, without reading the record, so any pointer
// may be passed, null included. Comparing as integers avoids ordering pointers to unrelated
// objects.
int vexa_metadata_type_is_builtin(const VexaType* type) {
  BuiltinTypes& b = builtins();
  auto p = reinterpret_cast<uintptr_t>(type);
  auto in = [p](const VexaType* arr) {
    auto lo = reinterpret_cast<uintptr_t>(arr);
    return p >= lo && p < lo + sizeof(VexaType) * 0x20;
  };
  return in(b.byval) || in(b.byref);
}

VexaType* vexa_metadata_lookup_builtin_type(const VexaType* type) {
  // Built-in records carry none of these, so returning one here would silently drop the caller's
  // attributes, pinned marker or modifiers.
  if (type->attrs || type->pinned || type->has_cmods) return nullptr;
  return vexa_metadata_get_builtin_type(type->type, type->byref__);
}

// Gives the bytes to allocate for a type and its modifiers. An aggregate needs room for one
// pointer whatever the count, but the count must still be nonzero, since zero means a bare
// VexaType; hence callers pass (1, 1).
size_t vexa_sizeof_type_with_mods(uint8_t num_mods, int is_aggregate) {
  if (num_mods == 0) return sizeof(VexaType);
  size_t base = offsetof(VexaTypeWithModifiers, mods);
  if (is_aggregate) return base + sizeof(VexaAggregateModContainer*);
  return base + sizeof(VexaCustomModContainer) + sizeof(VexaSingleCustomMod) * num_mods;
}

// Use this instead of sizeof whenever a type is copied, because the modifiers lie directly behind
// the base record and a plain struct copy would lose them.
size_t vexa_sizeof_type(const VexaType* type) {
  if (!type->has_cmods) return sizeof(VexaType);
  auto* full = reinterpret_cast<const VexaTypeWithModifiers*>(type);
  if (full->is_aggregate) return vexa_sizeof_type_with_mods(1, 1);
  return vexa_sizeof_type_with_mods(full->mods.cmods.count, 0);
}

// Null means either no modifiers or an aggregate set, so a null result alone does not show that
// the type is unmodified.
VexaCustomModContainer* vexa_type_get_cmods(VexaType* type) {
  if (!type->has_cmods) return nullptr;
  auto* full = reinterpret_cast<VexaTypeWithModifiers*>(type);
  return full->is_aggregate ? nullptr : &full->mods.cmods;
}

VexaAggregateModContainer* vexa_type_get_amods(VexaType* type) {
  if (!type->has_cmods) return nullptr;
  auto* full = reinterpret_cast<VexaTypeWithModifiers*>(type);
  return full->is_aggregate ? full->mods.amods : nullptr;
}

// The record must have been allocated with the aggregate size and has_cmods set beforehand; the
// pointer is stored as given, without copying the set.
void vexa_type_set_amods(VexaType* type, VexaAggregateModContainer* amods) {
  vexa_assert(type->has_cmods);
  auto* full = reinterpret_cast<VexaTypeWithModifiers*>(type);
  full->is_aggregate = 1;
  full->mods.amods = amods;
}

uint8_t vexa_type_custom_modifier_count(VexaType* type) {
  if (!type->has_cmods) return 0;
  auto* full = reinterpret_cast<VexaTypeWithModifiers*>(type);
  if (full->is_aggregate) return full->mods.amods ? full->mods.amods->count : 0;
  return full->mods.cmods.count;
}

// Aggregate cells already hold a resolved type, while plain cells hold a token that is loaded
// through the container's image. The required flag is written before that load, so it is set even
// when null is returned.
VexaType* vexa_type_get_custom_modifier(VexaType* type, uint8_t idx, int* required, VexaError* error) {
  error_init(error);
  vexa_assert(type->has_cmods);
  vexa_assert(idx < vexa_type_custom_modifier_count(type));
  auto* full = reinterpret_cast<VexaTypeWithModifiers*>(type);
  if (full->is_aggregate) {
    VexaSingleAggregateMod* cell = &vexa_aggregate_mod_cells(full->mods.amods)[idx];
    if (required) *required = cell->required;
    return cell->type;
  }
  VexaSingleCustomMod cell = vexa_custom_mod_cells(&full->mods.cmods)[idx];
  if (required) *required = cell.required;
  VexaClass* klass = vexa_class_get_checked(full->mods.cmods.image, cell.token, error);
  if (!klass) {
    // Keeps the caller's contract that a failed class load comes with an error set, even if the
    // loader reported none.
    if (is_ok(error))
      vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Could not load custom modifier type 0x%08x", cell.token);
    return nullptr;
  }
  return m_class_get_byval_arg(klass);
}

VexaType* vexa_metadata_type_dup(VexaImage* image, const VexaType* original) {
  return vexa_metadata_type_dup_with_cmods(image, original, original);
}

// Copies the type itself from o and gathers modifiers from both arguments, the type's own first.
// If the two sets cannot be combined, the type's own are kept with a warning and the copy still
// succeeds.
VexaType* vexa_metadata_type_dup_with_cmods(VexaImage* image, const VexaType* o, const VexaType* cmods_source) {
  auto* orig = const_cast<VexaType*>(o);
  auto* src = const_cast<VexaType*>(cmods_source);
  uint8_t own = vexa_type_custom_modifier_count(orig);
  // Passing the same type twice, as vexa_metadata_type_dup does, must not double its modifiers, so
  // the source then counts as having none.
  uint8_t from_src = (src && src != orig) ? vexa_type_custom_modifier_count(src) : 0;
  VexaCustomModContainer* own_plain = vexa_type_get_cmods(orig);
  VexaCustomModContainer* src_plain = src ? vexa_type_get_cmods(src) : nullptr;

  // Combined modifiers of the type and of the source: one plain container
  // when both are plain and name the same image, else an interned set.
  VexaAggregateModContainer* combined = nullptr;
  bool combine_plain = false;
  if (own && from_src) {
    if ((int)own + (int)from_src >= VEXA_MAX_CUSTOM_MODIFIERS) {
      vexaeg_g_warning("Too many custom modifiers while combining modifier sets; keeping the type's own");
      from_src = 0;
    } else if (own_plain && src_plain && own_plain->image == src_plain->image) {
      // Tokens have meaning only within one image, so cells from the same image can be joined
      // without loading any class.
      combine_plain = true;
    } else {
      uint8_t n = own + from_src;
      auto* cand = static_cast<VexaAggregateModContainer*>(vexaeg_malloc0(vexa_sizeof_aggregate_modifiers(n)));
      cand->count = n;
      bool ok = true;
      for (uint8_t i = 0; i < n && ok; i++) {
        VexaType* from = i < own ? orig : src;
        // With 2 own modifiers and 1 from the source, i = 0 and 1 read the type's own, and i = 2
        // reads the source's cell 0.
        uint8_t k = i < own ? i : (uint8_t)(i - own);
        int req = 0;
        VexaError err;
        VexaType* mt = vexa_type_get_custom_modifier(from, k, &req, &err);
        if (!mt) {
          vexa_error_cleanup(&err);
          ok = false;
          break;
        }
        vexa_aggregate_mod_cells(cand)[i].required = req;
        vexa_aggregate_mod_cells(cand)[i].type = mt;
      }
      if (ok) combined = vexa_metadata_get_canonical_aggregate_modifiers(cand);
      else vexaeg_g_warning("Could not load a custom modifier while combining modifier sets; keeping the type's own");
      // The candidate is only a lookup key and is freed in every case, so the interned set must
      // not be this same block.
      vexaeg_g_free(cand);
      if (!ok) from_src = 0;
    }
  }

  VexaType* r;
  if (combined) {
    r = static_cast<VexaType*>(alloc0_in(image, vexa_sizeof_type_with_mods(1, 1)));
    memcpy(r, orig, sizeof(VexaType));
    // Must follow the memcpy, which brings in the original's flag, and precede
    // vexa_type_set_amods, which asserts it.
    r->has_cmods = 1;
    vexa_type_set_amods(r, combined);
  } else if (combine_plain) {
    uint8_t n = own + from_src;
    r = static_cast<VexaType*>(alloc0_in(image, vexa_sizeof_type_with_mods(n, 0)));
    memcpy(r, orig, sizeof(VexaType));
    r->has_cmods = 1;
    auto* c = &reinterpret_cast<VexaTypeWithModifiers*>(r)->mods.cmods;
    c->count = n;
    c->image = own_plain->image;
    memcpy(vexa_custom_mod_cells(c), vexa_custom_mod_cells(own_plain), sizeof(VexaSingleCustomMod) * own);
    memcpy(vexa_custom_mod_cells(c) + own, vexa_custom_mod_cells(src_plain), sizeof(VexaSingleCustomMod) * from_src);
  } else {
    VexaType* mods_from = own ? orig : (from_src ? src : nullptr);
    size_t size = mods_from ? vexa_sizeof_type(mods_from) : sizeof(VexaType);
    r = static_cast<VexaType*>(alloc0_in(image, size));
    if (mods_from) memcpy(r, mods_from, size);
    // The first copy brought the modifiers along with their owner's base record; this one puts the
    // original's base back over it. The flag is set afterwards because the original may have had
    // no modifiers.
    memcpy(r, orig, sizeof(VexaType));
    r->has_cmods = mods_from ? 1 : 0;
  }

  // Function-pointer signatures live in image pools and are shared by the copy.
  switch (r->type) {
    case VEXA_TYPE_PTR:
      // The pointee is copied at every level, so a heap copy of a pointer type can be freed down
      // its whole chain. Kinds not listed in this switch keep sharing what data points to.
      r->data.type = vexa_metadata_type_dup(image, orig->data.type);
      break;
    case VEXA_TYPE_ARRAY:
      r->data.array = dup_array_shape(image, orig->data.array);
      break;
    default:
      break;
  }
  return r;
}

// Meant for heap records, such as copies made with a null image. Shared records are left alone,
// and a pointee goes through the same check, so a pointer to a built-in frees just the pointer
// record.
void vexa_metadata_free_type(VexaType* type) {
  if (!type || vexa_metadata_type_is_builtin(type) || is_class_own_record(type)) return;
  switch (type->type) {
    case VEXA_TYPE_PTR:
      vexa_metadata_free_type(type->data.type);
      break;
    case VEXA_TYPE_ARRAY:
      if (type->data.array) {
        vexaeg_g_free(type->data.array->sizes);
        vexaeg_g_free(type->data.array->lobounds);
        vexaeg_g_free(type->data.array);
      }
      break;
    default:
      break;
  }
  vexaeg_g_free(type);
}

// Looks for a long-lived record that can stand in for the given type. The result may be a
// different address from the argument; null means that the caller has to keep or copy its own
// record.
VexaType* vexa_metadata_get_shared_type(VexaType* type) {
  if (VexaType* b = vexa_metadata_lookup_builtin_type(type)) return b;
  if (vexa_metadata_type_is_builtin(type)) return type;
  // No load context of this system is collectible, so a class's own record
  // is always long-lived.
  if (is_class_own_record(type)) return type;
  return nullptr;
}

// The nparams argument only sizes the block. param_count stays 0 until the caller stores it, and
// vexa_metadata_signature_size depends on it.
VexaMethodSignature* vexa_metadata_signature_alloc(VexaImage* image, uint32_t nparams) {
  size_t size = sizeof(VexaMethodSignature) + sizeof(VexaType*) * nparams;
  auto* sig = static_cast<VexaMethodSignature*>(alloc0_in(image, size));
  // Zeroed memory would read as a sentinel at position 0, so the absence of one has to be stored
  // explicitly.
  sig->sentinelpos = -1;
  return sig;
}

size_t vexa_metadata_signature_size(VexaMethodSignature* sig) {
  return sizeof(VexaMethodSignature) + sizeof(VexaType*) * sig->param_count;
}


VexaMethodSignature* vexa_metadata_signature_dup_full(VexaImage* image, VexaMethodSignature* sig) {
  return signature_dup_with(sig, [image](size_t s) { return alloc0_in(image, s); });
}

VexaMethodSignature* vexa_metadata_signature_dup_mempool(VexaMemPool* mp, VexaMethodSignature* sig) {
  return signature_dup_with(sig, [mp](size_t s) { return vexa_mempool_alloc0(mp, (uint32_t)s); });
}

VexaMethodSignature* vexa_metadata_signature_dup_mem_manager(VexaMemoryManager* mm, VexaMethodSignature* sig) {
  return signature_dup_with(sig, [mm](size_t s) { return vexa_mem_manager_alloc0(mm, (uint32_t)s); });
}

VexaMethodSignature* vexa_metadata_signature_dup(VexaMethodSignature* sig) {
  return vexa_metadata_signature_dup_full(nullptr, sig);
}

// Turns the implicit receiver into an ordinary first parameter: a signature with 2 parameters
// becomes one with 3, the old ones moving to indexes 1 and 2. The return and parameter types are
// shared with the source.
VexaMethodSignature* vexa_metadata_signature_dup_add_this(VexaImage* image, VexaMethodSignature* sig,
                                                          VexaClass* klass) {
  uint32_t count = (uint32_t)sig->param_count + 1;
  vexa_assert(count <= 0xFFFF);
  VexaMethodSignature* r = vexa_metadata_signature_alloc(image, count);
  // Copies the fixed part only and overwrites what the allocation set up, so the new count and the
  // cleared hasthis have to be written after it.
  memcpy(r, sig, sizeof(VexaMethodSignature));
  r->param_count = (uint16_t)count;
  // The receiver is now in params[0]; leaving the flag set would count it twice.
  r->hasthis = 0;
  r->params[0] = m_class_is_valuetype(klass) ? m_class_get_this_arg(klass) : m_class_get_byval_arg(klass);
  for (uint32_t i = 0; i < sig->param_count; i++) r->params[i + 1] = sig->params[i];
  return r;
}

// Drops the first parameter and shifts the rest down, so params[1] of the source becomes
// params[0]. The result is a heap block that shares its types with the source and keeps its
// hasthis flag.
VexaMethodSignature* vexa_metadata_signature_dup_delegate_invoke_to_target(VexaMethodSignature* sig) {
  // With zero parameters the unsigned subtraction below would wrap around and request a huge
  // block.
  vexa_assert(sig->param_count > 0);
  VexaMethodSignature* r = vexa_metadata_signature_alloc(nullptr, sig->param_count - 1u);
  memcpy(r, sig, sizeof(VexaMethodSignature));
  r->param_count = (uint16_t)(sig->param_count - 1);
  for (uint32_t i = 1; i < sig->param_count; i++) r->params[i - 1] = sig->params[i];
  return r;
}

void vexa_metadata_free_method_signature(VexaMethodSignature*) {}

// The return type and each parameter must be a shared record or a separate heap allocation owned
// by this signature. A copy made by the dup functions does not qualify, since its return type lies
// inside the signature's own block.
void vexa_metadata_free_inflated_signature(VexaMethodSignature* sig) {
  if (!sig) return;
  vexa_metadata_free_type(sig->ret);
  for (uint32_t i = 0; i < sig->param_count; i++) vexa_metadata_free_type(sig->params[i]);
  vexaeg_g_free(sig);
}
}
