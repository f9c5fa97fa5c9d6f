// Interface offsets: which interfaces a class implements and where in its
// vtable each one's block of slots starts, with the bit map of interface ids
// that answers "implements I?" in constant time.
//
// Inherited interfaces keep the slots their ancestor gave them; the class's
// own new interfaces get blocks at the running slot. A generic instance
// copies its definition's structure with the interfaces inflated.
//
// The packed tables are read without a lock. A table is published once, or
// (after a bitmap-only computation) replaced once by the full one: the new
// arrays are written first, padded to the larger of the two counts, then the
// count (release), then the offsets array (release). A reader that loads the
// count with acquire before the arrays therefore never indexes past the
// arrays it reads, whichever publication it sees.
#include <string.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "eglib/glib.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/types/class-queries.h"
#include "metadata/loader/domain.h"
#include "metadata/image/image.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/image/metadata-tables.h"
#include "utils/assert-text.h"

namespace {

// One row of the table being built: an interface and the vtable slot where its block starts. The
// rows are collected in a vector under the loader lock and copied into the class's packed arrays
// by publish, which narrows the offset to 16 bits.
struct Placement {
  VexaClass* iface;
  int offset;
};

// Copies the name into a string so that the glib buffer can be freed here. A null name becomes an
// empty string, which keeps the result usable with %s in the messages below.
std::string class_name(VexaClass* k) {
  char* s = vexa_type_get_full_name(k);
  std::string r = s ? s : "";
  vexaeg_g_free(s);
  return r;
}

// Places `iface` at `offset`: a forced placement replaces the offset of an
// entry of the same id; otherwise an existing entry wins. Returns false when
// the interface was already present and nothing was placed.
bool place(std::vector<Placement>& entries, VexaClass* iface, int offset, bool forced) {
  // Entries are matched by interface id, not by pointer, so there is at most one row per id. The
  // scan is linear in the number of interfaces placed so far.
  for (Placement& e : entries) {
    if (e.iface->interface_id != iface->interface_id) continue;
    if (forced) e.offset = offset;
    return forced;
  }
  entries.push_back({iface, offset});
  return true;
}

// The acquire load pairs with the release store of the count in publish: a reader that sees a new
// count also sees the interfaces array stored before it.
uint16_t packed_count(VexaClass* klass) { return __atomic_load_n(&klass->interface_offsets_count, __ATOMIC_ACQUIRE); }

// Called with the loader lock held, so there is one writer at a time; the atomic stores are for
// readers that take no lock.
void publish(VexaClass* klass, const std::vector<Placement>& entries, uint32_t max_iid, bool bitmap_only, bool overwrite) {
  uint16_t* old_offsets = __atomic_load_n(&klass->interface_offsets_packed, __ATOMIC_ACQUIRE);
  const uint16_t count = (uint16_t)entries.size();
  // A class that already has offsets keeps its table, and the new entries are dropped. The
  // overwrite flag only waives the check that both computations found the same number of
  // interfaces.
  if (old_offsets) {
    vexa_assert_text(overwrite || klass->interface_offsets_count == count,
                     "klass->interface_offsets_count == interface_offsets_count");
    return;
  }
  const uint16_t old_count = packed_count(klass);
  const bool replacing = __atomic_load_n(&klass->interfaces_packed, __ATOMIC_ACQUIRE) != nullptr;
  // A bitmap-only run has nothing to add once an interfaces array exists, so only a full run gets
  // past this point to replace it.
  if (replacing && bitmap_only) return;
  // Room for the larger count lets a reader that still holds the old count index the new arrays.
  // With an old count of 3 and 2 new entries, three elements are allocated and the third repeats
  // the second entry. The minimum of 1 keeps the arrays non-null for a class without interfaces,
  // since null means not computed yet.
  const uint32_t room = std::max<uint32_t>(std::max(count, old_count), 1);
  auto** ifaces = static_cast<VexaClass**>(vexa_class_alloc0(klass, room * (uint32_t)sizeof(VexaClass*)));
  // Without offsets the class can answer which interfaces it has, but vexa_class_interface_offset
  // returns -1 until a full run publishes them.
  uint16_t* offsets = bitmap_only ? nullptr : static_cast<uint16_t*>(vexa_class_alloc0(klass, room * (uint32_t)sizeof(uint16_t)));
  for (uint32_t i = 0; i < room && count; i++) {
    const Placement& e = entries[std::min<uint32_t>(i, count - 1u)];
    ifaces[i] = e.iface;
    if (offsets) offsets[i] = (uint16_t)e.offset;
  }
  // The bitmap and its largest id are published once; a later table has the same interfaces.
  if (!__atomic_load_n(&klass->interface_bitmap, __ATOMIC_ACQUIRE)) {
    // Stored before the bitmap, so that a reader who sees the bitmap through an acquire load also
    // sees the largest id, which bounds the index into it.
    __atomic_store_n(&klass->max_interface_id, max_iid, __ATOMIC_RELEASE);
    // Bits 0 to max_iid are needed, rounded up to whole bytes: a largest id of 15 gives 2 bytes,
    // 16 gives 3. max_iid must cover the id of each entry, or the loop below would write past the
    // end.
    uint32_t bytes = ((max_iid + 1) >> 3) + (((max_iid + 1) & 7) ? 1 : 0);
    auto* bitmap = static_cast<uint8_t*>(vexa_class_alloc0(klass, bytes ? bytes : 1));
    // The id's low three bits pick the bit and the rest the byte: id 10 sets bit 2 of byte 1.
    for (const Placement& e : entries) bitmap[e.iface->interface_id >> 3] |= (uint8_t)(1u << (e.iface->interface_id & 7));
    __atomic_store_n(&klass->interface_bitmap, bitmap, __ATOMIC_RELEASE);
  }
  __atomic_store_n(&klass->interfaces_packed, ifaces, __ATOMIC_RELEASE);
  __atomic_store_n(&klass->interface_offsets_count, count, __ATOMIC_RELEASE);
  if (offsets) __atomic_store_n(&klass->interface_offsets_packed, offsets, __ATOMIC_RELEASE);
}

// Records the failure on the class and returns -1, the value by which the offset functions here
// report failure, so a caller can return or assign the result directly.
int fail_offsets(VexaClass* klass) {
  vexa_class_set_type_load_failure(klass, "Error calculating interface offset of %s", class_name(klass).c_str());
  return -1;
}

// Fills entries from the generic type definition, inflating each interface with the instance's
// context and keeping its offset. The result is the larger of cur_slot and the end of the furthest
// block: offsets 4 and 7 with 3 and 2 methods give 9.
int instance_offsets(VexaClass* klass, int cur_slot, bool bitmap_only, std::vector<Placement>& entries,
                     uint32_t& max_iid) {
  VexaClass* gtd = vexa_class_get_generic_class(klass)->container_class;
  // The definition must have its own table first. A bitmap-only request asks it for no more than
  // that, while a full one initializes the definition.
  if (!gtd->interfaces_packed || (!bitmap_only && !gtd->interface_offsets_packed)) {
    if (bitmap_only) vexa_class_setup_interface_offsets_internal(gtd, 0, VEXA_SETUP_ITF_OFFSETS_BITMAP_ONLY);
    else vexa_class_init_internal(gtd);
  }
  if (vexa_class_has_failure(gtd) || !gtd->interfaces_packed) return fail_offsets(klass);
  const uint16_t n = packed_count(gtd);
  for (uint16_t i = 0; i < n; i++) {
    VexaError error;
    // The inflation error is thrown away because fail_offsets records a failure on the instance
    // itself.
    VexaClass* inflated = vexa_class_inflate_generic_class_checked(gtd->interfaces_packed[i], vexa_class_get_context(klass), &error);
    vexa_error_cleanup(&error);
    if (!inflated) return fail_offsets(klass);
    // An inflated interface has its own id, different from that of the definition's interface, and
    // needs it before it can count towards max_iid or be set in the bitmap. The nolock variant
    // relies on the loader lock taken by the caller.
    vexa_class_setup_interface_id_nolock(inflated);
    max_iid = std::max(max_iid, inflated->interface_id);
    int offset = bitmap_only ? 0 : gtd->interface_offsets_packed[i];
    int count = vexa_class_setup_count_virtual_methods(inflated);
    if (count < 0) return fail_offsets(klass);
    cur_slot = std::max(cur_slot, offset + count);
    entries.push_back({inflated, offset});
  }
  return cur_slot;
}

// Works in two passes over the supertypes, root first and the class itself last. The first
// collects the interfaces of each level and the largest id; the second places them, inherited ones
// at their ancestor's offset and new ones from cur_slot on. Returns the first slot after the new
// blocks, or -1.
int class_offsets(VexaClass* klass, int cur_slot, bool bitmap_only, std::vector<Placement>& entries, uint32_t& max_iid) {
  VexaClass** supertypes = klass->supertypes.load(std::memory_order_acquire);
  const int depth = klass->idepth;
  std::vector<GPtrArray*> implemented(depth, nullptr);
  int result = cur_slot;
  for (int level = 0; level < depth && result >= 0; level++) {
    VexaClass* k = supertypes[level];
    VexaError error;
    vexa_class_setup_interfaces(k, &error);
    if (is_ok(&error)) {
      for (uint16_t i = 0; i < k->interface_count; i++)
        if (k->interfaces[i]->class_kind != VEXA_CLASS_GPARAM) vexa_class_setup_interface_id_nolock(k->interfaces[i]);
      implemented[level] = vexa_class_get_implemented_interfaces(k, &error);
    }
    if (!is_ok(&error)) {
      vexa_class_set_type_load_failure(klass, "Error getting the interfaces of %s due to %s", class_name(k).c_str(),
                                       vexa_error_get_message(&error));
      vexa_error_cleanup(&error);
      result = -1;
      break;
    }
    // A level without interfaces has a null list, so the pointer is tested before its length here
    // and in the passes below.
    for (uint32_t i = 0; implemented[level] && i < implemented[level]->len; i++)
      max_iid = std::max(max_iid, static_cast<VexaClass*>(implemented[level]->pdata[i])->interface_id);
  }
  if (vexa_class_is_interface_like(klass)) max_iid = std::max(max_iid, klass->interface_id);
  for (int level = 0; level < depth && result >= 0; level++) {
    GPtrArray* list = implemented[level];
    for (uint32_t i = 0; list && i < list->len && result >= 0; i++) {
      auto* iface = static_cast<VexaClass*>(list->pdata[i]);
      if (level < depth - 1) {
        // The ancestor's offsets must already be published in a full run, otherwise the lookup
        // gives -1 and the process stops with an error. A bitmap-only run needs no offsets and
        // uses 0.
        int offset = bitmap_only ? 0 : vexa_class_interface_offset(supertypes[level], iface);
        if (offset < 0)
          vexaeg_g_error("class %s parent %s has no offset for iface %s", class_name(klass).c_str(),
                         class_name(supertypes[level]).c_str(), class_name(iface).c_str());
        // Forced, so when several ancestors list the same interface the nearest one decides the
        // offset.
        place(entries, iface, offset, true);
        continue;
      }
      // An interface that an ancestor already implements keeps its inherited block and takes no
      // new slots. For new ones, starting at slot 4 with 3 and then 2 virtual methods gives
      // offsets 4 and 7 and a result of 9.
      if (!place(entries, iface, result, false)) continue;
      int count = vexa_class_setup_count_virtual_methods(iface);
      if (count < 0) result = fail_offsets(klass);
      else result += count;
    }
  }
  // Reached after success and failure alike, as the loops above stop through result instead of
  // returning; an early return would leak the lists.
  for (GPtrArray* list : implemented)
    if (list) vexaeg_g_ptr_array_free(list, 1);
  // An interface also lists itself, after the blocks of the interfaces it extends. If those take 2
  // slots its own offset is 2; its own methods are not added to the result.
  if (result >= 0 && vexa_class_is_interface_like(klass)) place(entries, klass, result, true);
  return result;
}

}  // namespace

extern "C" {

int vexa_class_setup_interface_offsets_internal(VexaClass* klass, int cur_slot, int flags) {
  const bool bitmap_only = (flags & VEXA_SETUP_ITF_OFFSETS_BITMAP_ONLY) != 0;
  vexa_loader_lock();
  // class_offsets walks the supertypes array up to idepth, so both must be filled in before it
  // runs.
  vexa_class_setup_supertypes(klass);
  std::vector<Placement> entries;
  uint32_t max_iid = 0;
  int result = klass->class_kind == VEXA_CLASS_GINST ? instance_offsets(klass, cur_slot, bitmap_only, entries, max_iid)
                                                      : class_offsets(klass, cur_slot, bitmap_only, entries, max_iid);
  // Slots and offsets are 16-bit; the packed count too.
  if (result > INT16_MAX || entries.size() > UINT16_MAX) {
    vexa_class_set_type_load_failure(klass, "Interface table of %s does not fit its 16-bit slots",
                                     class_name(klass).c_str());
    result = -1;
  }
  // A failed computation publishes nothing; the class keeps whatever tables it had.
  if (result >= 0) publish(klass, entries, max_iid, bitmap_only, (flags & VEXA_SETUP_ITF_OFFSETS_OVERWRITE) != 0);
  vexa_loader_unlock();
  return result;
}

// Starts at slot 0, since an interface has no vtable slots of its own before the inherited blocks.
int vexa_class_setup_interface_offsets(VexaClass* klass) {
  vexa_assert_text(vexa_class_is_interface_like(klass) && klass->class_kind != VEXA_CLASS_GINST,
                   "interface that is not a generic instance");
  return vexa_class_setup_interface_offsets_internal(klass, 0, 0);
}

// Clears only the offsets, which makes the next full run compute and publish again instead of
// stopping at the existing table. The interfaces, their count and the bitmap stay in place, and
// the old offsets array is unlinked but not freed here.
void vexa_class_setup_invalidate_interface_offsets(VexaClass* klass) {
  vexa_assert(vexa_class_is_interface_like(klass) && klass->class_kind != VEXA_CLASS_GINST);
  vexa_loader_lock();
  __atomic_store_n(&klass->interface_offsets_packed, nullptr, __ATOMIC_RELEASE);
  vexa_loader_unlock();
}

// Returns -1 both when the interface is absent and when no offsets have been published, so callers
// that need the difference must set up the class first.
int vexa_class_interface_offset(VexaClass* klass, VexaClass* itf) {
  uint16_t* offsets = __atomic_load_n(&klass->interface_offsets_packed, __ATOMIC_ACQUIRE);
  if (!offsets) return -1;
  const uint16_t count = packed_count(klass);
  VexaClass** ifaces = __atomic_load_n(&klass->interfaces_packed, __ATOMIC_ACQUIRE);
  for (int i = count - 1; i >= 0; i--)
    if (ifaces[i]->interface_id == itf->interface_id) return offsets[i];
  return -1;
}

// Tries the exact interface first, then a compatible one, and reports the second case through
// non_exact_match. Among several compatible interfaces the first in table order wins.
int vexa_class_interface_offset_with_variance(VexaClass* klass, VexaClass* itf, int* non_exact_match) {
  *non_exact_match = 0;
  int exact = vexa_class_interface_offset(klass, itf);
  if (exact >= 0) return exact;
  uint16_t* offsets = __atomic_load_n(&klass->interface_offsets_packed, __ATOMIC_ACQUIRE);
  if (!offsets) return -1;
  const uint16_t count = packed_count(klass);
  VexaClass** ifaces = __atomic_load_n(&klass->interfaces_packed, __ATOMIC_ACQUIRE);
  if (vexa_class_test_flag(itf, VEXA_CLASS_IS_ARRAY_SPECIAL_INTERFACE) && klass->rank <= 1) {
    for (uint16_t i = 0; i < count; i++) {
      if (!vexa_class_is_variant_compatible(itf, ifaces[i], 0)) continue;
      *non_exact_match = 1;
      return offsets[i];
    }
    // The last resort for these interfaces is any instance of the same generic definition,
    // whatever its type arguments; the variant-compatible pass has to come first so that a better
    // match is preferred.
    VexaClass* itf_def = vexa_class_get_generic_type_definition(itf);
    for (uint16_t i = 0; i < count; i++) {
      if (vexa_class_get_generic_type_definition(ifaces[i]) != itf_def) continue;
      *non_exact_match = 1;
      return offsets[i];
    }
    return -1;
  }
  if (vexa_class_has_variant_generic_params(itf)) {
    for (uint16_t i = 0; i < count; i++) {
      if (!vexa_class_is_variant_compatible(itf, ifaces[i], 0)) continue;
      *non_exact_match = 1;
      return offsets[i];
    }
  }
  return -1;
}

// Collects the interfaces of klass and those they extend in turn, but not those of its base
// classes. If klass lists IB and IC and IB extends ID, the order is IB, ID, IC. The caller frees
// the array. Null means no interfaces or a failure, so the error must be checked.
GPtrArray* vexa_class_get_implemented_interfaces(VexaClass* klass, VexaError* error) {
  error_init(error);
  GPtrArray* result = nullptr;
  // Depth-first with an explicit stack; the collected set stops cycles.
  std::vector<std::pair<VexaClass*, uint16_t>> stack{{klass, 0}};
  while (!stack.empty()) {
    auto& [k, next] = stack.back();
    if (next == 0 && !vexa_class_setup_interfaces(k, error)) break;
    if (next >= k->interface_count) {
      stack.pop_back();
      continue;
    }
    // The index has to advance before the push below: k and next refer into the stack's last
    // element, and a push may move the elements and leave both dangling.
    VexaClass* iface = k->interfaces[next++];
    if (iface->class_kind == VEXA_CLASS_GPARAM) continue;
    bool seen = false;
    for (uint32_t i = 0; result && i < result->len && !seen; i++) seen = result->pdata[i] == iface;
    if (seen) continue;
    if (!result) result = vexaeg_g_ptr_array_new();
    vexaeg_g_ptr_array_add(result, iface);
    if (!vexa_class_init_internal(iface)) {
      vexa_error_set_type_load_class(error, iface, "Error Loading class");
      break;
    }
    stack.push_back({iface, 0});
  }
  if (!is_ok(error) && result) {
    vexaeg_g_ptr_array_free(result, 1);
    return nullptr;
  }
  return result;
}

// Counts on the generic definition, since its instances have the same methods. A method flagged
// both abstract and final is left out. Returns -1 if the methods can't be set up.
int vexa_class_setup_count_virtual_methods(VexaClass* klass) {
  klass = vexa_class_get_generic_type_definition(klass);
  auto counts = [](uint16_t flags) {
    return (flags & VEXA_METHOD_ATTR_VIRTUAL) &&
           !((flags & VEXA_METHOD_ATTR_ABSTRACT) && (flags & VEXA_METHOD_ATTR_FINAL));
  };
  int count = 0;
  if (vexa_class_get_methods(klass) || !klass->type_token || klass->image->is_dynamic) {
    vexa_class_setup_methods(klass);
    VexaMethod** methods = vexa_class_get_methods(klass);
    if (!methods || vexa_class_has_failure(klass)) return -1;
    for (uint32_t i = 0; i < vexa_class_get_method_count(klass); i++)
      if (methods[i] && counts(methods[i]->flags)) count++;
    return count;
  }
  // Here the flags are read straight from the method table, so no method records are created just
  // to be counted.
  const uint32_t first = vexa_class_get_first_method_idx(klass);
  for (uint32_t i = 0; i < vexa_class_get_method_count(klass); i++) {
    uint32_t flags = vexa_metadata_decode_table_row_col(klass->image, VEXA_TABLE_METHOD, (int)(first + i), VEXA_METHOD_FLAGS);
    if (counts((uint16_t)flags)) count++;
  }
  return count;
}

// The iterator word starts at null and then encodes the mode: odd for a row index, even for a
// pointer into the methods array, whose elements are aligned. The mode thus stays fixed during a
// walk even if the methods array is created meanwhile. Unlike the count above, this returns
// abstract final methods too.
VexaMethod* vexa_class_get_virtual_methods(VexaClass* klass, void** iter) {
  auto word = reinterpret_cast<uintptr_t>(*iter);
  const bool row_mode = (word & 1) || (!word && !vexa_class_get_methods(klass) && klass->type_token &&
                                       !klass->image->is_dynamic && klass->class_kind != VEXA_CLASS_GINST &&
                                       klass->class_kind != VEXA_CLASS_ARRAY && klass->class_kind != VEXA_CLASS_GPARAM);
  if (row_mode) {
    // The word holds the next index times two plus one. After returning the method at index 4 it
    // is 11, and 11 >> 1 resumes at 5.
    uint32_t index = word ? (uint32_t)(word >> 1) : 0;
    const uint32_t first = vexa_class_get_first_method_idx(klass);
    for (; index < vexa_class_get_method_count(klass); index++) {
      uint32_t flags = vexa_metadata_decode_table_row_col(klass->image, VEXA_TABLE_METHOD, (int)(first + index), VEXA_METHOD_FLAGS);
      if (!(flags & VEXA_METHOD_ATTR_VIRTUAL)) continue;
      VexaError error;
      // Tokens number rows from 1 while first and index count from 0: with first 10 and index 2
      // the token is 0x0600000D.
      VexaMethod* m = vexa_get_method_checked(klass->image, 0x06000000u | (first + index + 1), klass, nullptr, &error);
      vexa_error_cleanup(&error);
      if (!m) return nullptr;
      *iter = reinterpret_cast<void*>((uintptr_t)(index + 1) * 2 + 1);
      return m;
    }
    return nullptr;
  }
  vexa_class_setup_methods(klass);
  VexaMethod** methods = vexa_class_get_methods(klass);
  if (!methods) return nullptr;
  const uint32_t count = vexa_class_get_method_count(klass);
  // The word points at the array element returned last, so the walk resumes one element later.
  // This needs the same methods array on each call.
  VexaMethod** position = word ? reinterpret_cast<VexaMethod**>(word) + 1 : methods;
  vexa_assert_text(!word || word > 0x100, "virtual method iterator");
  for (; position < methods + count; position++) {
    if (!*position || !((*position)->flags & VEXA_METHOD_ATTR_VIRTUAL)) continue;
    *iter = position;
    return *position;
  }
  return nullptr;
}

}  // extern "C"
