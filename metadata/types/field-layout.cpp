// Field set-up and layout: the field array of a class, the offsets of its
// instance fields (auto, sequential or explicit layout, packing, explicit
// sizes, inline arrays), the static storage size, and the facts the
// allocator, the collector and the compiler read (instance size, alignment,
// blittability, references).
//
// All arithmetic is done in 64 bits; a running offset, an instance or static
// size, or an explicit offset beyond `kLayoutLimit` fails the class instead
// of wrapping. The explicit-layout overlap check compares field extents
// pairwise, so its cost does not grow with the offsets an image names.
//
// The values are computed into locals and published in two short sections
// under the loader lock: the instance layout (then `size_inited`), and the
// static layout (then `fields_inited`). Recursion through the types of the
// class's own fields is cut by a per-thread list: a class re-entering its
// field set-up is skipped and sized by the outer call.
#include <string.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "eglib/glib.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/loader/domain.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/image/image.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/loader/metadata-search.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/method-body.h"
#include "metadata/types/runtime-callbacks.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "utils/assert-text.h"
#include "utils/collector-services.h"
#include "utils/metadata-depth.h"

int vexa_align_small_structs = 0;
int32_t vexa_simd_register_size = 0;

namespace {

// True when a field's type is a generic parameter or is built over one (an
// array, pointer or instance whose arguments name one). A bare generic
// definition named without arguments does not count.
bool names_generic_parameter(VexaType* t) {
  const bool bare_definition = t->type == VEXA_TYPE_CLASS || t->type == VEXA_TYPE_VALUETYPE;
  return !bare_definition && vexa_class_is_open_constructed_type(t);
}

// The largest instance size, static size or field extent a layout accepts.
constexpr int64_t kLayoutLimit = INT32_MAX - 64;
constexpr int64_t kValueTypeLimit = 1048576 + 16;

thread_local std::vector<VexaClass*> fields_in_setup;
// Classes laid out with a field whose explicit-layout value type was still in
// setup (a cycle through that type): {class, the type}. The type's own extent
// check fails it first; the class fails after it, naming it as the cause.
thread_local std::vector<std::pair<VexaClass*, VexaClass*>> laid_out_in_cycle;

bool on_list(const std::vector<VexaClass*>& list, VexaClass* klass) {
  return std::find(list.begin(), list.end(), klass) != list.end();
}

bool is_corlib_class(VexaClass* k, const char* ns, const char* name) {
  return k && k->image == vexa_get_corlib() && !strcmp(k->name_space, ns) && !strcmp(k->name, name);
}

bool is_static(VexaClassField* f) { return (f->type.load(std::memory_order_acquire)->attrs & VEXA_FIELD_ATTR_STATIC) != 0; }

bool has_instance_field(VexaClassField* fields, uint32_t top) {
  for (uint32_t i = 0; i < top; i++)
    if (!is_static(&fields[i])) return true;
  return false;
}

bool is_deleted(VexaClassField* f) {
  VexaType* t = f->type.load(std::memory_order_acquire);
  return (t->attrs & (VEXA_FIELD_ATTR_SPECIAL_NAME | VEXA_FIELD_ATTR_RT_SPECIAL_NAME)) &&
         !strcmp(f->name, "_Deleted");
}

VexaType* ftype(VexaClassField* f) { return f->type.load(std::memory_order_acquire); }

// Failures of inline arrays go through the engine's hook when it has one.
void inline_array_failure(VexaClass* klass, const char* message) {
  if (VexaRuntimeCallbacks* cbs = vexa_get_runtime_callbacks(); cbs && cbs->set_type_load_failure)
    cbs->set_type_load_failure(klass, message);
  else
    vexa_class_set_type_load_failure(klass, "%s", message);
}

std::string type_name(VexaType* t) {
  char* s = vexa_type_get_full_name(vexa_class_from_vexa_type_internal(t));
  std::string r = s ? s : "";
  vexaeg_g_free(s);
  return r;
}

std::string class_full_name(VexaClass* k) {
  char* s = vexa_type_get_full_name(k);
  std::string r = s ? s : "";
  vexaeg_g_free(s);
  return r;
}

VexaClass* field_class(VexaClassField* f) { return vexa_class_from_vexa_type_internal(ftype(f)); }

int32_t explicit_offset(VexaClass* klass, uint32_t index) {
  VexaClass* def = vexa_class_get_generic_type_definition(klass);
  uint32_t offset = 0;
  vexa_metadata_field_info(def->image, vexa_class_get_first_field_idx(def) + index, &offset, nullptr, nullptr);
  return (int32_t)offset;
}

// The underlying type of an enum is a primitive, in a generic enum too: an enum
// there could lead back to this one, a reference there would hide from the
// layout of every class holding the enum, and a type parameter would leave the
// instances' layouts with no underlying type to read.
bool enum_base_valid(VexaClass* element) {
  return element && vexa_type_is_primitive(&element->byval_arg);
}

// Fails the class when the class of its field has failed; true then.
bool field_class_failed(VexaClass* klass, VexaClassField* field) {
  VexaClass* fk = field_class(field);
  if (!fk) return false;
  // An instance of a generic definition that failed fails with it, before
  // its own set-up would find out (as it does, with this message).
  if (!vexa_class_has_failure(fk) && fk->class_kind == VEXA_CLASS_GINST) {
    VexaClass* gtd = vexa_class_get_generic_class(fk)->container_class;
    if (vexa_class_has_failure(gtd))
      vexa_class_set_type_load_failure_caused_by(fk, gtd, "Generic type definition failed");
  }
  if (!vexa_class_has_failure(fk)) return false;
  vexa_class_set_type_load_failure_caused_by(klass, fk, "Invalid type %s for instance field %s:%s",
                                             type_name(ftype(field)).c_str(), class_full_name(klass).c_str(),
                                             field->name);
  return true;
}

// The checks of one field before layout; false ends the loop.
bool check_field(VexaClass* klass, VexaClassField* field, uint32_t index, uint32_t layout) {
  VexaType* t = ftype(field);
  if (vexa_type_is_struct(t) || t->type == VEXA_TYPE_VALUETYPE) {
    VexaClass* fk = field_class(field);
    if (vexa_class_test_flag(fk, VEXA_CLASS_ENUMTYPE) && !t->byref__ && !enum_base_valid(fk->element_class)) {
      vexa_class_set_type_load_failure(klass, "Field '%s' is an enum type with a bad underlying type", field->name);
      return false;
    }
  }
  if (is_deleted(field)) return true;
  if (t->type == VEXA_TYPE_VOID) {
    vexa_class_set_type_load_failure(klass, "Field '%s' has type System.Void", field->name);
    return false;
  }
  // The collector skips fields with RVA data in instances: an instance field
  // carrying the flag would hold references it never scans.
  if ((t->attrs & VEXA_FIELD_ATTR_HAS_FIELD_RVA) && !(t->attrs & VEXA_FIELD_ATTR_STATIC)) {
    vexa_class_set_type_load_failure(klass, "Field '%s' has RVA data but is not static", field->name);
    return false;
  }
  // A class that declares no generic parameters cannot give a field the type of one, nor of an instance over one.
  if (klass->class_kind == VEXA_CLASS_DEF && names_generic_parameter(t)) {
    vexa_class_set_type_load_failure(klass, "Field '%s' has the type of a generic parameter the class does not declare",
                                     field->name);
    return false;
  }
  if (layout == VEXA_TYPE_ATTR_EXPLICIT_LAYOUT && !(t->attrs & VEXA_FIELD_ATTR_STATIC)) {
    int32_t offset = explicit_offset(klass, index);
    if (offset == -1 && !klass->image->is_dynamic) {
      vexa_class_set_type_load_failure(klass, "Missing field layout info for %s", field->name);
      return false;
    }
    if (t->byref__ && offset % 8 != 0) {
      vexa_class_set_type_load_failure(klass, "Field '%s' has an invalid offset", field->name);
      return false;
    }
    if (offset < -1) {
      vexa_class_set_type_load_failure(klass, "Field '%s' has a negative offset %d", field->name, offset);
      return false;
    }
    if (klass->class_kind == VEXA_CLASS_GTD) {
      vexa_class_set_type_load_failure(klass, "Generic class cannot have explicit layout.");
      return false;
    }
    if (vexa_class_test_flag(klass, VEXA_CLASS_IS_INLINEARRAY)) {
      vexa_class_set_type_load_failure(klass, "Inline array struct must not have explicit layout.");
      return false;
    }
  }
  VexaClass* fk = field_class(field);
  // A value type whose instance field is (or contains) that value type has no
  // finite size. A cycle through an explicit layout fails that layout's extent
  // check first, and this class after it.
  if (fk && !t->byref__ && !(t->attrs & VEXA_FIELD_ATTR_STATIC) && vexa_type_is_struct(t) &&
      on_list(fields_in_setup, fk)) {
    if ((vexa_class_get_flags(fk) & VEXA_TYPE_ATTR_LAYOUT_MASK) == VEXA_TYPE_ATTR_EXPLICIT_LAYOUT) {
      laid_out_in_cycle.emplace_back(klass, fk);
      return true;
    }
    vexa_class_set_type_load_failure(klass, "Value type %s contains itself through field %s",
                                     class_full_name(fk).c_str(), field->name);
    return false;
  }
  if (field_class_failed(klass, field)) return false;
  if (t->byref__ && !vexa_class_test_flag(klass, VEXA_CLASS_IS_BYREFLIKE)) {
    vexa_class_set_type_load_failure(klass, "Type %s is not a ByRefLike type so ref field, '%s', is invalid",
                                     class_full_name(klass).c_str(), field->name);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Layout.

struct Facts {
  int64_t instance_size = 0;
  int32_t min_align = 1;
  bool blittable = true;
  bool has_references = false;
  bool has_ref_fields = false;
  bool any_auto = false;
};

int field_size(VexaClassField* f, int* align) {
  int a = 1;
  int size = vexa_type_size(ftype(f), &a);
  *align = a < 1 ? 1 : a;
  return size;
}

bool fail_limit(VexaClass* klass) {
  vexa_class_set_type_load_failure(klass, "Size of type %s exceeds the layout limit", class_full_name(klass).c_str());
  return false;
}

// Whether a field whose type is a generic parameter keeps the class blittable.
bool gparam_blittable(VexaType* t) {
  VexaGenericParam* p = t->data.generic_param;
  if (p->flags & 0x0004) return false;
  if (p->shared_constraint && !(p->flags & 0x0008)) {
    VexaClass* sc = vexa_class_from_vexa_type_internal(p->shared_constraint);
    vexa_class_setup_fields(sc);
    return vexa_class_test_flag(sc, VEXA_CLASS_BLITTABLE);
  }
  if (!p->shared_constraint && p->owner && !p->owner->is_anonymous) {
    VexaClass* base = vexa_generic_param_get_base_type(vexa_class_from_vexa_type_internal(t));
    vexa_assert(base && !vexa_class_is_interface_like(base));
    return base == vexa_defaults.object_class;
  }
  return true;
}

void compute_blittable(VexaClass* klass, VexaClassField* fields, uint32_t top, Facts& facts) {
  for (uint32_t i = 0; i < top && facts.blittable; i++) {
    VexaClassField* f = &fields[i];
    if (is_static(f) || is_deleted(f)) continue;
    VexaType* t = ftype(f);
    if (t->byref__ || vexa_type_is_reference(t)) {
      facts.blittable = false;
    } else if (t->type == VEXA_TYPE_VAR || t->type == VEXA_TYPE_MVAR) {
      facts.blittable = gparam_blittable(t);
    } else {
      VexaClass* fk = field_class(f);
      vexa_class_setup_fields(fk);
      if (vexa_class_has_failure(fk)) {
        VexaError error;
        vexa_error_set_for_class_failure(&error, fk);
        vexa_class_set_type_load_failure(klass, "Could not set up field '%s' due to: %s", f->name,
                                         vexa_error_get_plain_message(&error));
        vexa_error_cleanup(&error);
        return;
      }
      if (!vexa_class_test_flag(fk, VEXA_CLASS_BLITTABLE)) facts.blittable = false;
    }
  }
  for (uint32_t i = 0; i < top; i++) {
    VexaClassField* f = &fields[i];
    if (is_static(f) || is_deleted(f) || !vexa_type_is_struct(ftype(f))) continue;
    if (vexa_class_test_flag2(field_class(f), VEXA_CLASS_ANY_FIELD_HAS_AUTO_LAYOUT)) facts.any_auto = true;
  }
}

bool sequential_layout(VexaClass* klass, VexaClassField* fields, uint32_t top, bool gc_aware, int32_t packing,
                       int64_t base_instance_size, const std::vector<uint8_t>& refs, std::vector<int32_t>& offsets,
                       Facts& facts) {
  VexaClass* parent = klass->parent;
  int64_t running = 16;
  if (parent) {
    vexa_class_setup_fields(parent);
    if (vexa_class_has_failure(parent)) {
      vexa_class_set_type_load_failure(klass, "Cannot initialize parent class");
      return false;
    }
    running = parent->instance_size;
  }
  facts.instance_size = base_instance_size;
  const int passes = gc_aware ? 2 : 1;
  uint32_t laid_out = 0;
  for (int pass = 0; pass < passes; pass++) {
    const int64_t size_at_start = facts.instance_size;
    for (uint32_t i = 0; i < top; i++) {
      VexaClassField* f = &fields[i];
      if (is_static(f) || is_deleted(f)) continue;
      const bool has_refs = refs[i] != 0;
      if (gc_aware && (pass == 0) != has_refs) continue;
      if (top == 1 && size_at_start == 16 && !strcmp(f->name, "$PRIVATE$")) continue;
      int align = 1;
      int64_t size = field_size(f, &align);
      if (vexa_class_test_flag(klass, VEXA_CLASS_IS_INLINEARRAY)) {
        size *= klass->inlinearray_value;
        if (size < 1 || size > 1048576) {
          inline_array_failure(klass, "Inline array struct size out of bounds, abnormally large.");
          break;
        }
      }
      if (packing) align = std::min(align, (int)packing);
      if (has_refs) align = std::max(align, 8);
      facts.min_align = std::max(facts.min_align, align);
      int64_t offset = (running + align - 1) & ~(int64_t)(align - 1);
      running = offset + size;
      if (running > kLayoutLimit) return fail_limit(klass);
      vexa_assert_text(offset > 0 || klass->image->is_dynamic, "field offset > 0");
      offsets[i] = (int32_t)offset;
      laid_out++;
    }
    int64_t size = std::max(facts.instance_size, running);
    facts.instance_size = (size + facts.min_align - 1) & ~(int64_t)(facts.min_align - 1);
  }
  if (vexa_class_test_flag(klass, VEXA_CLASS_IS_INLINEARRAY) && laid_out != 1 && !vexa_class_has_failure(klass))
    inline_array_failure(klass, "Inline array struct must have a single field.");
  return true;
}

// The extents of a field for the overlap check: nested structs are flattened.
struct Extent {
  int64_t start, end;
  int kind;  // 1 reference, 2 byref, 3 other data
  int64_t reported;
};

// Flattens the field of type `t` at `start` into `out`. False when a part of
// it falls outside [0, limit) or a struct contains itself (a value-type cycle
// whose inner layout is unfinished): malformed metadata that fails the class.
bool collect_extents(VexaType* t, int64_t start, int64_t reported, int64_t limit, std::vector<VexaClass*>& nesting,
                     std::vector<Extent>& out) {
  if (!t->byref__ && vexa_type_is_struct(t) && t->type != VEXA_TYPE_TYPEDBYREF) {
    VexaClass* fk = vexa_class_from_vexa_type_internal(t);
    if (on_list(nesting, fk)) return false;
    vexa_class_setup_fields(fk);
    if (vexa_class_has_failure(fk) || !fk->fields) return true;
    nesting.push_back(fk);
    bool inside = true;
    for (uint32_t i = 0; i < vexa_class_get_field_count(fk) && inside; i++) {
      VexaClassField* f = &fk->fields[i];
      if (!ftype(f) || is_static(f) || is_deleted(f)) continue;
      inside = collect_extents(ftype(f), start + f->offset - 16, reported, limit, nesting, out);
    }
    nesting.pop_back();
    return inside;
  }
  int align = 1;
  int64_t size = vexa_type_size(t, &align);
  int kind = t->byref__ ? 2 : vexa_type_is_reference(t) ? 1 : 3;
  if (start < 0 || start + size > limit) return false;
  out.push_back({start, start + size, kind, reported});
  return true;
}

// Returns the offset of the first conflicting field (or of the field that
// does not fit the extent), or -1.
int64_t overlap_conflict(VexaClass* klass, VexaClassField* fields, uint32_t top, const std::vector<int32_t>& offsets,
                         int64_t extent) {
  std::vector<Extent> seen;
  std::vector<VexaClass*> nesting{klass};
  for (uint32_t i = 0; i < top && !vexa_class_has_failure(klass); i++) {
    VexaClassField* f = &fields[i];
    if (is_static(f) || is_deleted(f)) continue;
    std::vector<Extent> mine;
    if (!collect_extents(ftype(f), offsets[i], offsets[i], extent, nesting, mine)) return offsets[i];
    for (const Extent& e : mine) {
      for (const Extent& s : seen)
        if (e.start < s.end && s.start < e.end && e.kind != s.kind) return e.reported;
    }
    seen.insert(seen.end(), mine.begin(), mine.end());
  }
  return -1;
}

bool explicit_layout(VexaClass* klass, VexaClassField* fields, uint32_t top, int32_t packing, int64_t base_instance_size,
                     int32_t explicit_size, bool sre, std::vector<int32_t>& offsets, Facts& facts) {
  int64_t extent = 0;
  for (uint32_t i = 0; i < top; i++) {
    VexaClassField* f = &fields[i];
    if (is_static(f) || is_deleted(f)) continue;
    int align = 1;
    int64_t size = field_size(f, &align);
    if (packing) align = std::min(align, (int)packing);
    facts.min_align = std::max(facts.min_align, align);
    int64_t raw = sre ? f->offset : explicit_offset(klass, i);
    int64_t offset = raw + 16;
    if (offset + size > kLayoutLimit) return fail_limit(klass);
    offsets[i] = (int32_t)offset;
    VexaType* t = ftype(f);
    if ((type_has_references(klass, t) || t->byref__) && offset % 8 != 0) {
      vexa_class_set_type_load_failure(
          klass, "Reference typed field '%s' has explicit offset that is not pointer-size aligned.", f->name);
    }
    extent = std::max(extent, offset + size);
  }
  if (facts.has_references || facts.has_ref_fields) {
    int64_t conflict = overlap_conflict(klass, fields, top, offsets, extent);
    if (conflict >= 0) {
      vexa_class_set_type_load_failure(klass,
                                       "Could not load type '%s' because it contains an object field at offset %d "
                                       "that is incorrectly aligned or overlapped by a non-object field.",
                                       klass->name, (int)conflict);
    }
  }
  facts.instance_size = std::max(base_instance_size, extent);
  if (!explicit_size)
    facts.instance_size = (facts.instance_size + facts.min_align - 1) & ~(int64_t)(facts.min_align - 1);
  return true;
}

void special_sizes(VexaClass* klass, Facts& facts) {
  switch (klass->byval_arg.type) {
    case VEXA_TYPE_PTR:
      facts.instance_size = 24;
      break;
    case VEXA_TYPE_VAR:
    case VEXA_TYPE_MVAR: {
      int align = 1;
      facts.instance_size = 16 + vexa_type_size(&klass->byval_arg, &align);
      facts.min_align = align;
      break;
    }
    default:
      break;
  }
}

void publish_instance_layout(VexaClass* klass, VexaClassField* fields, uint32_t top, const std::vector<int32_t>& offsets,
                             const Facts& facts, int32_t packing) {
  vexa_loader_lock();
  const bool preset = klass->instance_size != 0 && !klass->image->is_dynamic &&
                      klass->byval_arg.type != VEXA_TYPE_FNPTR;
  // Only core library types the runtime builds on have a preset size; fields
  // that lay out to another size mean the core library is damaged.
  if (preset && klass->instance_size != facts.instance_size)
    vexaeg_g_error("Runtime critical type %s.%s in %s is damaged: its fields take %d bytes instead of %d",
                   klass->name_space, klass->name, vexa_image_get_filename(klass->image), (int)facts.instance_size,
                   klass->instance_size);
  if (!preset) klass->instance_size = (int32_t)facts.instance_size;
  vexa_class_put_flag(klass, VEXA_CLASS_BLITTABLE, facts.blittable);
  vexa_class_put_flag2(klass, VEXA_CLASS_HAS_REFERENCES, facts.has_references);
  vexa_class_put_flag2(klass, VEXA_CLASS_HAS_REF_FIELDS, facts.has_ref_fields);
  vexa_class_put_flag2(klass, VEXA_CLASS_ANY_FIELD_HAS_AUTO_LAYOUT, facts.any_auto);
  klass->packing_size = (uint8_t)packing;
  klass->min_align = (uint8_t)facts.min_align;
  for (uint32_t i = 0; i < top; i++)
    if (!is_static(&fields[i])) fields[i].offset = offsets[i];
  if (klass->rank) klass->sizes.element_size = vexa_class_array_element_size(klass->element_class);
  std::atomic_thread_fence(std::memory_order_seq_cst);
  vexa_class_put_flag(klass, VEXA_CLASS_SIZE_INITED, true);
  vexa_loader_unlock();
}

// Static fields, the value-type size limit and by-ref-like fields; false
// when the layout ends before the static layout is published.
bool static_layout(VexaClass* klass, VexaClassField* fields, uint32_t top) {
  std::vector<int32_t> offsets(top, 0);
  int64_t running = 0;
  bool any_static = false, static_refs = false;
  for (uint32_t i = 0; i < top; i++) {
    VexaClassField* f = &fields[i];
    if (!is_static(f)) continue;
    if (type_has_references(klass, ftype(f))) static_refs = true;
    if ((ftype(f)->attrs & VEXA_FIELD_ATTR_LITERAL) || is_deleted(f)) continue;
    VexaClass* fk = field_class(f);
    if (fk && vexa_class_has_failure(fk)) {
      vexa_class_set_type_load_failure(klass, "Field '%s' has an invalid type.", f->name);
      break;
    }
    any_static = true;
    int align = 1;
    int64_t size = field_size(f, &align);
    int64_t offset = (running + align - 1) & ~(int64_t)(align - 1);
    running = offset + size;
    if (running > kLayoutLimit) return fail_limit(klass);
    offsets[i] = (int32_t)offset;
  }
  if (any_static && running == 0) running = 8;
  if (vexa_class_test_flag(klass, VEXA_CLASS_VALUETYPE) &&
      (klass->instance_size <= 0 || klass->instance_size > kValueTypeLimit) && !strstr(klass->name, "StaticArrayInitTypeSize") &&
      !strstr(klass->name, "$ArrayType")) {
    vexa_class_set_type_load_failure(klass,
                                     "Value type instance size (%d) cannot be zero, negative, or bigger than 1Mb",
                                     klass->instance_size);
  }
  for (uint32_t i = 0; i < top; i++) {
    VexaClassField* f = &fields[i];
    VexaType* t = ftype(f);
    if ((t->attrs & VEXA_FIELD_ATTR_LITERAL) || is_deleted(f) || t->byref__) continue;
    if (t->type != VEXA_TYPE_VALUETYPE && t->type != VEXA_TYPE_GENERICINST && t->type != VEXA_TYPE_TYPEDBYREF) continue;
    VexaClass* fk = field_class(f);
    if (!fk || !vexa_class_test_flag(fk, VEXA_CLASS_IS_BYREFLIKE)) continue;
    if (is_static(f)) {
      vexa_class_set_type_load_failure(klass, "Static ByRefLike field '%s' is not allowed", f->name);
      return false;
    }
    if (!vexa_class_test_flag(klass, VEXA_CLASS_IS_BYREFLIKE)) {
      vexa_class_set_type_load_failure(klass, "Instance ByRefLike field '%s' not in a ref struct", f->name);
      return false;
    }
  }
  vexa_loader_lock();
  if (!klass->rank) klass->sizes.class_size = (int32_t)running;
  vexa_class_put_flag2(klass, VEXA_CLASS_HAS_STATIC_REFS, static_refs);
  vexa_class_put_flag2(klass, VEXA_CLASS_HAS_WEAK_FIELDS, false);
  for (uint32_t i = 0; i < top; i++)
    if (is_static(&fields[i])) fields[i].offset = offsets[i];
  std::atomic_thread_fence(std::memory_order_seq_cst);
  vexa_class_put_flag2(klass, VEXA_CLASS_FIELDS_INITED, true);
  vexa_loader_unlock();
  return true;
}

// The ClassLayout row of the class (of its definition for an instance).
void class_layout_row(VexaClass* klass, uint32_t* packing, uint32_t* size, bool* present) {
  VexaClass* def = vexa_class_get_generic_type_definition(klass);
  *packing = *size = 0;
  *present = def->type_token && !def->image->is_dynamic &&
             vexa_metadata_packing_from_typedef(def->image, def->type_token, packing, size) != 0;
}

}  // namespace

int type_has_references(VexaClass* klass, VexaType* t) {
  if (t->byref__) return 0;
  if (vexa_type_is_reference(t)) return 1;
  if (!vexa_gc_is_moving() && t->type == VEXA_TYPE_U && klass->image == vexa_get_corlib()) return 1;
  if (vexa_type_is_struct(t) && t->type != VEXA_TYPE_TYPEDBYREF) {
    VexaClass* fk = vexa_class_from_vexa_type_internal(t);
    vexa_class_init_sizes(fk);
    return vexa_class_test_flag2(fk, VEXA_CLASS_HAS_REFERENCES);
  }
  // A parameter of shared code stands for every type its constraint covers:
  // shared over references it is a reference, so shared code sees the field
  // where every reference instantiation has it.
  if ((t->type == VEXA_TYPE_VAR || t->type == VEXA_TYPE_MVAR) && t->data.generic_param->shared_constraint) {
    VexaType* constraint = t->data.generic_param->shared_constraint;
    if (constraint->type == VEXA_TYPE_VAR || constraint->type == VEXA_TYPE_MVAR) return 0;
    return type_has_references(klass, constraint);
  }
  return 0;
}

extern "C" {

void vexa_class_setup_basic_field_info(VexaClass* klass) {
  if (__atomic_load_n(&klass->fields, __ATOMIC_ACQUIRE)) return;
  VexaClass* gtd = klass->class_kind == VEXA_CLASS_GINST ? vexa_class_get_generic_class(klass)->container_class : nullptr;
  if (gtd) vexa_class_setup_basic_field_info(gtd);
  const uint32_t count = vexa_class_get_field_count(klass);
  auto* fields = static_cast<VexaClassField*>(vexa_class_alloc0(klass, (count ? count : 1) * (uint32_t)sizeof(VexaClassField)));
  for (uint32_t i = 0; i < count; i++) {
    fields[i].parent_and_flags = reinterpret_cast<uintptr_t>(klass);
    if (gtd) {
      fields[i].name = gtd->fields[i].name;
    } else if (klass->type_token && !klass->image->is_dynamic) {
      uint32_t name = vexa_metadata_decode_table_row_col(klass->image, VEXA_TABLE_FIELD,
                                                         (int)(vexa_class_get_first_field_idx(klass) + i), VEXA_FIELD_NAME);
      fields[i].name = vexa_metadata_string_heap(klass->image, name);
    }
  }
  vexa_loader_lock();
  if (!klass->fields) {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    __atomic_store_n(&klass->fields, fields, __ATOMIC_RELEASE);
  }
  vexa_loader_unlock();
}

void vexa_class_setup_fields(VexaClass* klass) {
  if (vexa_class_test_flag2(klass, VEXA_CLASS_FIELDS_INITED)) return;
  if (klass->class_kind == VEXA_CLASS_GINST) {
    VexaClass* gtd = vexa_class_get_generic_class(klass)->container_class;
    if (gtd->image->is_dynamic && !vexa_class_test_flag(gtd, VEXA_CLASS_WASTYPEBUILDER)) return;
  }
  vexa_class_setup_basic_field_info(klass);
  if (klass->class_kind == VEXA_CLASS_GINST) {
    VexaClass* gtd = vexa_class_get_generic_class(klass)->container_class;
    vexa_class_setup_fields(gtd);
    if (vexa_class_has_failure(gtd)) {
      vexa_class_set_type_load_failure_caused_by(klass, gtd, "Generic type definition failed");
      return;
    }
  }
  int64_t base = 16;
  if (VexaClass* parent = klass->parent) {
    if (vexa_class_init_internal(parent)) vexa_class_setup_fields(parent);
    if (vexa_class_has_failure(parent)) {
      vexa_class_set_type_load_failure_caused_by(klass, parent, "Could not set up parent class");
      return;
    }
    base = parent->instance_size;
  }
  if (vexa_class_test_flag(klass, VEXA_CLASS_IS_INLINEARRAY) && klass->inlinearray_value < 1)
    inline_array_failure(klass, "Inline array length property must be positive.");
  uint32_t packing = 0, class_size = 0;
  bool has_layout = false;
  class_layout_row(klass, &packing, &class_size, &has_layout);
  if (has_layout) base += class_size;
  if (is_corlib_class(klass, "System.Numerics", "Register")) base += vexa_simd_register_size;
  if (base > kLayoutLimit) {
    fail_limit(klass);
    return;
  }
  if (on_list(fields_in_setup, klass)) return;
  // Each instance a field instantiates can need a deeper one (struct G<T> { G<G<T>> f; }).
  vexa::MetadataDepthGuard depth;
  if (depth.too_deep()) {
    vexa_class_set_type_load_failure(klass, "Fields of type %s nest too deeply", class_full_name(klass).c_str());
    return;
  }
  fields_in_setup.push_back(klass);
  const uint32_t layout = vexa_class_get_flags(klass) & VEXA_TYPE_ATTR_LAYOUT_MASK;
  const uint32_t top = vexa_class_get_field_count(klass);
  for (uint32_t i = 0; i < top && !vexa_class_has_failure(klass); i++) {
    VexaClassField* field = &klass->fields[i];
    VexaError error;
    vexa_field_resolve_type(field, &error);
    vexa_error_cleanup(&error);
    if (!ftype(field)) {
      if (!vexa_class_has_failure(klass))
        vexa_class_set_type_load_failure(klass, "Could not resolve type of field %s", field->name);
      break;
    }
    if (!check_field(klass, field, i, layout)) break;
  }
  if (!vexa_class_has_failure(klass)) {
    vexa_loader_lock();
    vexa_class_layout_fields(klass, (int32_t)base, (int32_t)packing, has_layout ? (int32_t)class_size : 0, 0);
    vexa_loader_unlock();
  }
  // The layout sets up the classes of value-type fields: one that failed
  // there leaves this class without a valid size.
  for (uint32_t i = 0; i < top && !vexa_class_has_failure(klass); i++) {
    VexaClassField* field = &klass->fields[i];
    VexaType* t = ftype(field);
    if (!t || t->byref__ || is_static(field) || !vexa_type_is_struct(t)) continue;
    field_class_failed(klass, field);
  }
  fields_in_setup.pop_back();
  for (size_t i = laid_out_in_cycle.size(); i-- > 0;) {
    auto [laid_out, type] = laid_out_in_cycle[i];
    if (type != klass) continue;
    laid_out_in_cycle.erase(laid_out_in_cycle.begin() + (ptrdiff_t)i);
    vexa_class_set_type_load_failure_caused_by(laid_out, klass, "Value type %s contains itself",
                                               class_full_name(klass).c_str());
  }
}

void vexa_class_layout_fields(VexaClass* klass, int32_t base_instance_size, int32_t packing_size, int32_t explicit_size,
                              int sre) {
  if (vexa_class_test_flag2(klass, VEXA_CLASS_FIELDS_INITED)) return;
  if (packing_size >= 256) {
    vexa_class_set_type_load_failure(klass, "Could not load struct '%s' with packing size %d >= 256", klass->name,
                                     packing_size);
    return;
  }
  VexaClass* parent = klass->parent;
  VexaClassField* fields = klass->fields;
  const uint32_t top = vexa_class_get_field_count(klass);
  const uint32_t layout = vexa_class_get_flags(klass) & VEXA_TYPE_ATTR_LAYOUT_MASK;
  Facts facts;
  facts.min_align = std::min(std::max(parent ? (int)parent->min_align : 1, (int)packing_size), 8);
  if (facts.min_align < 1) facts.min_align = 1;
  facts.has_references = vexa_class_test_flag2(klass, VEXA_CLASS_HAS_REFERENCES) ||
                         (parent && vexa_class_test_flag2(parent, VEXA_CLASS_HAS_REFERENCES));
  facts.has_ref_fields = vexa_class_test_flag2(klass, VEXA_CLASS_HAS_REF_FIELDS) ||
                         (parent && vexa_class_test_flag2(parent, VEXA_CLASS_HAS_REF_FIELDS));
  const bool valuetype = vexa_class_test_flag(klass, VEXA_CLASS_VALUETYPE);
  if (vexa_class_test_flag(klass, VEXA_CLASS_ENUMTYPE)) {
    VexaClass* element = nullptr;
    for (uint32_t i = 0; i < top && !element; i++)
      if (!is_static(&fields[i])) element = field_class(&fields[i]);
    if (!enum_base_valid(element)) {
      vexa_class_set_type_load_failure(klass, "The enumeration's base type is invalid.");
      return;
    }
    klass->element_class = klass->cast_class = element;
  }
  const bool gc_aware = layout == VEXA_TYPE_ATTR_AUTO_LAYOUT && !valuetype;
  facts.blittable = parent ? vexa_class_test_flag(parent, VEXA_CLASS_BLITTABLE) : true;
  facts.any_auto = parent && vexa_class_test_flag2(parent, VEXA_CLASS_ANY_FIELD_HAS_AUTO_LAYOUT);
  if (layout == VEXA_TYPE_ATTR_AUTO_LAYOUT && top > 0 && !is_corlib_class(klass, "System", "ValueType")) {
    facts.blittable = false;
    facts.any_auto = true;
  }
  compute_blittable(klass, fields, top, facts);
  if (vexa_class_test_flag(klass, VEXA_CLASS_ENUMTYPE)) {
    facts.blittable = vexa_class_test_flag(klass->element_class, VEXA_CLASS_BLITTABLE);
    facts.any_auto = vexa_class_test_flag2(klass->element_class, VEXA_CLASS_ANY_FIELD_HAS_AUTO_LAYOUT);
  }
  if (vexa_class_has_failure(klass)) return;
  if (klass == vexa_defaults.string_class || is_corlib_class(klass, "System", "String")) facts.blittable = false;
  // Whether each instance field's type holds references, asked once.
  std::vector<uint8_t> refs(top, 0);
  for (uint32_t i = 0; i < top; i++) {
    VexaClassField* f = &fields[i];
    if (is_static(f)) continue;
    VexaType* t = ftype(f);
    refs[i] = (uint8_t)type_has_references(klass, t);
    if (refs[i]) facts.has_references = true;
    if (t->byref__ || (vexa_type_is_struct(t) && t->type != VEXA_TYPE_TYPEDBYREF &&
                       vexa_class_test_flag2(field_class(f), VEXA_CLASS_HAS_REF_FIELDS)))
      facts.has_ref_fields = true;
  }
  std::vector<int32_t> offsets(top, 0);
  if (layout == VEXA_TYPE_ATTR_AUTO_LAYOUT || layout == VEXA_TYPE_ATTR_SEQUENTIAL_LAYOUT) {
    if (!sequential_layout(klass, fields, top, gc_aware, packing_size, base_instance_size, refs, offsets, facts)) return;
  } else if (layout == VEXA_TYPE_ATTR_EXPLICIT_LAYOUT) {
    if (!explicit_layout(klass, fields, top, packing_size, base_instance_size, explicit_size, sre != 0, offsets, facts))
      return;
  } else if (has_instance_field(fields, top)) {
    // No layout places fields under both layout bits; left at offset 0 they
    // would overlay the object header.
    vexa_class_set_type_load_failure(klass, "Could not load type '%s' because it has an invalid layout.",
                                     class_full_name(klass).c_str());
    return;
  } else {
    facts.instance_size = base_instance_size;
  }
  if (layout != VEXA_TYPE_ATTR_EXPLICIT_LAYOUT && top > 0 && vexa_align_small_structs && facts.instance_size <= 24)
    facts.min_align = std::max(facts.min_align, (int32_t)facts.instance_size - 16);
  special_sizes(klass, facts);
  if (facts.instance_size > kLayoutLimit) {
    fail_limit(klass);
    return;
  }
  publish_instance_layout(klass, fields, top, offsets, facts, packing_size);
  static_layout(klass, fields, top);
}

int32_t vexa_class_value_size(VexaClass* klass, uint32_t* align) {
  if (!vexa_class_test_flag(klass, VEXA_CLASS_SIZE_INITED)) vexa_class_init_sizes(klass);
  const bool sized = vexa_class_test_flag(klass, VEXA_CLASS_SIZE_INITED);
  if (align) *align = sized && klass->min_align ? klass->min_align : 1;
  return sized ? klass->instance_size - 16 : 0;
}

}  // extern "C"
