// Method lookup and method information of AOT modules. Every record is read
// through the module's bounded decoders; a record that does not decode makes
// the lookup answer "not found", so the JIT compiles the method instead.
#include "mini/engine/aot/aot-methods.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "eglib/glib.h"
#include "metadata/image/image.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/loader/type-identity.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/type-initializer.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method.h"
#include "mini/engine/aot/aot-decode.h"
#include "mini/engine/aot/aot-dedup.h"
#include "mini/engine/aot/aot-got.h"
#include "mini/engine/aot/aot-helpers.h"
#include "mini/engine/aot/aot-loader.h"
#include "mini/engine/gshare/generic-sharing.h"
#include "mini/base/debug-options.h"
#include "mini/engine/seams/compile-pipeline.h"
#include "mini/engine/seams/patch-targets.h"
#include "utils/assert-text.h"
#include "utils/atomic.h"

// Grows by one for each occupied entry class_name_row examines. A lookup answered from a module's
// name_cache leaves it unchanged. The additions are relaxed because nothing else is ordered by the
// count.
std::atomic<uint64_t> name_table_accesses;

namespace {

// The "no such method" index. The row part of a token is at most 0xffffff, so a real row minus one
// never reaches this value. The extra-method table may also store it as a value, which means the
// method is known but has no code.
constexpr uint32_t kNoIndex = 0xffffff;
// Counts the loads that load_method completes, over all modules together. Both debugging limits in
// load_method (aot_skip and vexa_last_aot_method) are measured against it.
std::atomic<int> methods_loaded_count;

// Holds the module's mutex for one scope, so every early return inside that scope releases it.
// Keep these scopes narrow: type initialisers and class loads run after the scope has closed.
struct ModuleLock {
  VexaAotModule* amodule;
  explicit ModuleLock(VexaAotModule* m) : amodule(m) { vexa_os_mutex_lock(&amodule->mutex); }
  ~ModuleLock() { vexa_os_mutex_unlock(&amodule->mutex); }
};

const uint8_t* blob_end(VexaAotModule* amodule) { return amodule->tables[VEXA_AOT_TABLE_BLOB].end; }

// The blob position of entry `index` of an offset table, or null.
const uint8_t* offset_table_entry(VexaAotModule* amodule, int table, uint32_t index) {
  // The offset comes from the image, so it is checked twice: the table must have the entry, and
  // the offset must leave at least one byte of blob to read.
  uint32_t offset;
  if (!vexa_aot_offset_table_lookup(&amodule->tables[table], index, &offset)) return nullptr;
  if (offset >= (size_t)(blob_end(amodule) - amodule->blob)) return nullptr;
  return amodule->blob + offset;
}

// An absent table or an index past its end gives 0, which init_method takes as a record with no
// class, no context and no patches.
uint8_t method_flags(VexaAotModule* amodule, uint32_t index) {
  const VexaAotRegion& t = amodule->tables[VEXA_AOT_TABLE_METHOD_FLAGS];
  if (!t.start || index >= (size_t)(t.end - t.start)) return 0;
  return t.start[index];
}

// Decodes one value at *p, bounded by the end of the blob, and moves *p on to what follows, so
// successive calls walk through a record.
bool read_value(VexaAotModule* amodule, const uint8_t** p, int32_t* v) {
  return vexa_aot_decode_value(*p, blob_end(amodule), v, p);
}

// Takes the memory manager of the image's own load context and falls back to the default context
// when the module has no assembly, no image or no context there.
VexaMemoryManager* module_mem_manager(VexaAotModule* amodule) {
  VexaImage* image = amodule->assembly ? amodule->assembly->image : nullptr;
  VexaAssemblyLoadContext* alc = image && image->alc ? image->alc : vexa_alc_get_default();
  return alc->memory_manager;
}

bool run_class_init(VexaClass* klass, VexaError* error) {
  VexaVTable* vtable = vexa_class_vtable_checked(klass, error);
  if (!vtable) return false;
  return vexa_runtime_class_init_full(vtable, error);
}

// Fills the method's GOT slots from its record and runs the class initialiser
// the record names. False (error set) when a patch does not decode or resolve.
bool init_method(VexaAotModule* amodule, const uint8_t* info, uint32_t method_index, VexaMethod* method,
                 VexaClass* init_class, VexaError* error) {
  // The GOT and PLT are set up before the record is read, because the patches below are stored
  // straight into jit_got.
  init_amodule_got(amodule, false);
  init_plt(amodule);
  const uint8_t* p = info;
  if (!p || blob_end(amodule) - p < 4) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "AOT image '%s' is damaged: method record %u", amodule->aot_name,
                         method_index);
    return false;
  }
  uint32_t encoded_index;
  // Copied rather than dereferenced, since a record can start at any byte of the blob and need not
  // be aligned.
  memcpy(&encoded_index, p, 4);
  p += 4;
  // The record repeats its own method index, which catches an offset table pointing at another
  // method's record. Index 0 is not compared.
  if (method_index && encoded_index != method_index) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "AOT image '%s' is damaged: method record %u names method %u",
                         amodule->aot_name, method_index, encoded_index);
    return false;
  }
  const uint8_t flags = method_flags(amodule, method_index);
  VexaClass* klass = nullptr;
  if (flags & VEXA_AOT_METHOD_FLAG_HAS_CCTOR) {
    // The reference has to be decoded even when the method is known and its class replaces the
    // result at once: decoding is what moves p to the next part of the record.
    klass = decode_klass_ref(amodule, p, &p, error);
    if (!klass) return false;
  }
  if (method) klass = method->klass;
  if (flags & VEXA_AOT_METHOD_FLAG_HAS_CONTEXT) {
    // The context itself is not used afterwards. It is decoded to step over it, because the patch
    // list comes next.
    VexaGenericContext ctx = {};
    if (!decode_generic_context(amodule, &ctx, p, &p, error)) return false;
  }
  if (flags & VEXA_AOT_METHOD_FLAG_HAS_PATCHES) {
    int32_t n;
    // Each slot number takes at least one byte, so a count above the bytes left cannot be real.
    // Refusing it here also bounds the vector allocated below.
    if (!read_value(amodule, &p, &n) || n < 0 || n > blob_end(amodule) - p) {
      vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "AOT image '%s' is damaged: method record %u",
                           amodule->aot_name, method_index);
      return false;
    }
    // All slot numbers are read and checked before the lock is taken. decode_patches gets these
    // numbers and not p: the record names the slots, and the patches are found from them.
    std::vector<uint32_t> slots((size_t)n);
    for (int32_t i = 0; i < n; ++i) {
      int32_t slot;
      // The sign is tested first because the cast would turn a negative number into a huge one.
      // What passes is a valid position in jit_got.
      if (!read_value(amodule, &p, &slot) || slot < 0 || (uint64_t)slot >= amodule->got_slots) {
        vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "AOT image '%s' is damaged: GOT slot of method %u",
                             amodule->aot_name, method_index);
        return false;
      }
      slots[i] = (uint32_t)slot;
    }
    if (n > 0) {
      // One thread at a time fills the method's slots; a slot another
      // thread filled meanwhile is left as it is.
      ModuleLock lock(amodule);
      // A temporary pool for the decoded patches. The loop leaves with break instead of return, so
      // that the destroy call after it runs on failure as well.
      VexaMemPool* mp = vexa_mempool_new();
      VexaJumpInfo* patches = decode_patches(amodule, mp, n, false, slots.data(), error);
      bool ok = patches != nullptr;
      auto** got = reinterpret_cast<void**>(amodule->jit_got);
      for (int32_t i = 0; ok && i < n; ++i) {
        VexaJumpInfo* ji = &patches[i];
        if (ji->type == VEXA_PATCH_INFO_NONE) continue;
        // The acquire load pairs with the release store below. A filled slot is normally skipped,
        // but an SFLDA patch is resolved again even when its slot already holds a value.
        if (__atomic_load_n(&got[slots[i]], __ATOMIC_ACQUIRE) && ji->type != VEXA_PATCH_INFO_SFLDA) continue;
        void* target = vexa_resolve_patch_target(nullptr, nullptr, ji, 1, error);
        // Failure is judged by the error and not by a null target. Slots stored before the failure
        // keep their values, and a later attempt skips them.
        if (!is_ok(error)) {
          ok = false;
          break;
        }
        // Release order makes whatever the resolver set up visible to other threads before they
        // can see the slot filled.
        __atomic_store_n(&got[slots[i]], target, __ATOMIC_RELEASE);
        ji->type = VEXA_PATCH_INFO_NONE;
      }
      vexa_mempool_destroy(mp);
      if (!ok) return false;
    }
  }
  if (!init_class) {
    // With a method in hand the work ends here and no initialiser is run. Callers that have only a
    // token or a vtable slot pass no method, and for them the class named by the record is
    // initialised below.
    if (method) return true;
    // Nothing to run when the record names no class. A generic type definition is not initialised
    // either, only its instances are.
    if (!klass || klass->class_kind == VEXA_CLASS_GTD) return true;
    init_class = klass;
  }
  // The module lock was released when the patch block closed, so the initialiser, which can run
  // arbitrary managed code, does not run under it.
  return run_class_init(init_class, error);
}

// Tests, and with `set` first sets, the method's bit in a map allocated on first use. Index 37 is
// bit 5 of word 1, mask 0x20. The answer is the state after any setting.
bool test_and_set_loaded(VexaAotModule* amodule, uint32_t index, bool set) {
  uint32_t* bits = amodule->methods_loaded.load(std::memory_order_acquire);
  if (!bits) {
    auto* fresh = static_cast<uint32_t*>(vexaeg_malloc0(sizeof(uint32_t) * (amodule->info.nmethods / 32 + 1)));
    // Several threads may allocate the map at once. One exchange wins; on failure `bits` receives
    // the winner's map and the loser frees its own, so no bit is ever set in a discarded map.
    if (amodule->methods_loaded.compare_exchange_strong(bits, fresh))
      bits = fresh;
    else
      vexaeg_g_free(fresh);
  }
  auto* word = reinterpret_cast<std::atomic<uint32_t>*>(&bits[index / 32]);
  const uint32_t mask = 1u << (index % 32);
  if (set) {
    // The GOT slots written for the method must be visible before the bit, since a thread that
    // sees the bit set uses the code without initialising it.
    vexa_memory_barrier();
    word->fetch_or(mask, std::memory_order_release);
  }
  return (word->load(std::memory_order_acquire) & mask) != 0;
}

// Turns a method index into a code address, initialising the method on its first load. Null with
// the error clear means the image does not serve the method; null with the error set means a
// damaged record, an unresolved patch or a failed type initialiser. `method` may be null when the
// caller knows only a token; then init_method also runs the class initialiser.
void* load_method(VexaAotModule* amodule, VexaImage*, VexaMethod* method, uint32_t method_index, VexaError* error) {
  init_amodule_got(amodule, false);
  if (amodule->out_of_date) return nullptr;
  if (method_index >= amodule->info.nmethods) return nullptr;
  intptr_t code = amodule->methods[method_index];
  // -1 marks an index without compiled code. ensure_sorted leaves the same entries out.
  if (code == -1) return nullptr;
  const uint8_t* info = offset_table_entry(amodule, VEXA_AOT_TABLE_METHOD_INFO_OFFSETS, method_index);
  // The usual path after the first call. It comes before the debugging limits, so a method already
  // loaded stays available when a limit is reached later.
  if (test_and_set_loaded(amodule, method_index, false)) return (void*)code;
  const MiniDebugOptions* opts = mini_get_debug_options();
  // Withholds a single method. With aot_skip at 5, five loads complete, the next method that is
  // not a wrapper is printed and refused, and clearing aot_skip_set lets those after it through.
  if (opts->aot_skip_set && method && vexa_method_wrapper_type(method) == VEXA_WRAPPER_NONE &&
      methods_loaded_count.load() == opts->aot_skip) {
    char* name = vexa_method_get_full_name(method);
    printf("NON AOT METHOD: %s.\n", name);
    vexaeg_g_free(name);
    const_cast<MiniDebugOptions*>(opts)->aot_skip_set = 0;
    return nullptr;
  }
  // -1 means no limit. With a limit of 10, loads are accepted while the count is 0 to 9, the one
  // that finds it at 9 is printed as the last, and from 10 on new methods are refused.
  if (vexa_last_aot_method != -1) {
    if (methods_loaded_count.load() >= vexa_last_aot_method) return nullptr;
    if (methods_loaded_count.load() == vexa_last_aot_method - 1 && method) {
      char* name = vexa_method_get_full_name(method);
      printf("LAST AOT METHOD: %s.\n", name);
      vexaeg_g_free(name);
    }
  }
  if (!info) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "AOT image '%s' is damaged: method %u has no record",
                         amodule->aot_name, method_index);
    return nullptr;
  }
  if (!init_method(amodule, info, method_index, method, nullptr, error)) return nullptr;
  ++methods_loaded_count;
  init_plt(amodule);
  __atomic_fetch_add(&vexa_jit_stats.methods_aot, 1, __ATOMIC_RELAXED);
  // Recorded by method so that the method_to_code lookup in vexa_aot_get_method finds the wrapper
  // without searching the tables again.
  if (method && vexa_method_wrapper_type(method) != VEXA_WRAPPER_NONE) {
    ModuleLock lock(amodule);
    vexaeg_g_hash_table_insert(amodule->method_to_code, method, (void*)code);
  }
  // Must stay the last step. Other threads return the code as soon as the bit is set, so the slots
  // have to be filled and the initialiser run before that.
  test_and_set_loaded(amodule, method_index, true);
  return (void*)code;
}

// The method index of `method` in the module's extra-method table, or kNoIndex.
uint32_t find_aot_method_in_amodule(VexaAotModule* code_amodule, VexaMethod* method, uint32_t hash) {
  // The module of the method's own image has to be present and current too. Otherwise a copy of
  // the method compiled into another module is not used.
  VexaAotModule* own = vexa_aot_module_of_image(method->klass->image);
  if (!own || own->out_of_date || code_amodule->out_of_date) return kNoIndex;
  const VexaAotRegion& t = code_amodule->tables[VEXA_AOT_TABLE_EXTRA_METHOD_TABLE];
  // The header takes 11 bytes: the bucket count in bytes 0 to 3, four bytes this reader skips,
  // then the widths of the key, value and next fields in bytes 8, 9 and 10.
  if (!t.start || t.end - t.start < 11) return kNoIndex;
  uint32_t nbuckets;
  memcpy(&nbuckets, t.start, 4);
  const uint8_t key_w = t.start[8], value_w = t.start[9], next_w = t.start[10];
  auto width_ok = [](uint8_t w) { return w == 2 || w == 4; };
  // Besides matching the two sizes `read` handles, the width test keeps entry_size at 6 or more,
  // so the division below cannot be by zero. The bucket count is a divisor as well.
  if (!nbuckets || !width_ok(key_w) || !width_ok(value_w) || !width_ok(next_w)) return kNoIndex;
  const size_t entry_size = key_w + value_w + next_w;
  const uint8_t* entries = t.start + 11;  // the three width bytes end the header
  // The division rounds down, so a partial entry at the end of the table is never read. With
  // widths 4, 2 and 2 an entry has 8 bytes, and entry 3 starts 24 bytes past `entries`.
  const size_t nentries = (size_t)(t.end - entries) / entry_size;
  auto read = [](const uint8_t* p, uint8_t w) -> uint32_t {
    if (w == 2) {
      uint16_t v;
      memcpy(&v, p, 2);
      return v;
    }
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
  };
  // The bucket number is itself an entry number: the first entries are the chain heads, and `next`
  // leads to further entries by number.
  size_t entry = hash % nbuckets;
  // The step limit ends a damaged chain that loops back on itself, and the range test ends one
  // that points outside the table.
  for (size_t steps = 0; entry < nentries && steps <= nentries; ++steps) {
    const uint8_t* e = entries + entry * entry_size;
    const uint32_t key = read(e, key_w);
    // A key is the blob offset of a method reference; 0 marks an empty bucket.
    if (key == 0) return kNoIndex;
    const uint32_t value = read(e + key_w, value_w);
    const uint32_t next = read(e + key_w + value_w, next_w);
    if (key < (size_t)(blob_end(code_amodule) - code_amodule->blob)) {
      VexaAotMethodRef ref;
      // Each candidate has its own error. One that does not decode or load is passed over, and the
      // walk goes on to the next entry.
      VexaError error;
      error_init(&error);
      // The wanted method is given as the target to decode against. The reference comes back
      // either as a method or as an image and token, which the next line loads.
      if (decode_method_ref_with_target(code_amodule, &ref, method, code_amodule->blob + key, nullptr, &error)) {
        VexaMethod* m = ref.method;
        if (!m && ref.image) m = vexa_get_method_checked(ref.image, ref.token, nullptr, nullptr, &error);
        // Identity is by pointer. A hash only selects the chain, and different methods can share
        // it.
        if (m == method) {
          vexa_error_cleanup(&error);
          if (value == kNoIndex) return kNoIndex;
          return value < code_amodule->info.nmethods ? value : kNoIndex;
        }
      }
      vexa_error_cleanup(&error);
    }
    // 0 can serve as the end mark because entry 0 is a chain head and so never a continuation.
    if (next == 0) break;
    entry = next;
  }
  return kNoIndex;
}

// Searches by hash in a fixed order: the container alone when it may serve the method, otherwise
// the method's own module and then the registered modules in turn. *out_amodule is written only
// when an index is found, and that index is meaningful only within that module.
uint32_t find_aot_method(VexaMethod* method, VexaAotModule** out_amodule) {
  const uint32_t hash = vexa_aot_method_hash(method);
  VexaAotModule* own = vexa_aot_module_of_image(method->klass->image);
  // A method the container may serve is compiled only there.
  if (VexaAotModule* container = own ? vexa_aot_container_module(own) : nullptr;
      container && vexa_aot_can_dedup(method)) {
    const uint32_t index = find_aot_method_in_amodule(container, method, hash);
    if (index != kNoIndex) *out_amodule = container;
    // Returned even when it is kNoIndex: the other modules are not searched for a method that
    // belongs to the container.
    return index;
  }
  if (own) {
    uint32_t index = find_aot_method_in_amodule(own, method, hash);
    if (index != kNoIndex) {
      *out_amodule = own;
      return index;
    }
  }
  int count = 0;
  // The search runs over a private copy of the list, so decoding references, which may load types,
  // does not happen while this function holds the list's lock.
  VexaAotModule** modules = vexa_aot_modules_snapshot(&count);
  uint32_t index = kNoIndex;
  for (int i = 0; i < count && index == kNoIndex; ++i) {
    index = find_aot_method_in_amodule(modules[i], method, hash);
    if (index != kNoIndex) *out_amodule = modules[i];
  }
  vexaeg_g_free(modules);
  return index;
}

// Entry `entry` of the class-name table: a TypeDef row and the next entry
// of its chain (0 ends it); false when it lies outside the table.
bool class_name_entry(const VexaAotRegion& t, uint32_t entry, uint16_t* row, uint16_t* next) {
  // The table is made of 16-bit units: the bucket count, then two units per entry. Entry 3 starts
  // at (1 + 6) * 2 = byte 14, with its row there and its link at byte 16, so the table must have
  // at least 18 bytes.
  size_t at = (1 + (size_t)entry * 2) * 2;
  if ((size_t)(t.end - t.start) < at + 4) return false;
  memcpy(row, t.start + at, 2);
  memcpy(next, t.start + at + 2, 2);
  return true;
}

// Whether TypeDef row `row` (1-based) has this name and namespace, read from
// the metadata without loading the class.
bool typedef_row_is(VexaImage* image, uint16_t row, const char* name_space, const char* name) {
  // Row 0 never arrives here, because class_name_row stops on it. That matters because the column
  // reads below use row - 1.
  if (row > vexa_image_get_table_rows(image, VEXA_TABLE_TYPEDEF)) return false;
  VexaError error;
  error_init(&error);
  const char* row_name = vexa_metadata_string_heap_checked(
      image, vexa_metadata_decode_table_row_col(image, VEXA_TABLE_TYPEDEF, row - 1, VEXA_TYPEDEF_NAME), &error);
  // The namespace is read only after the name succeeded, so the error object is not used again
  // once it holds a failure.
  const char* row_space = row_name ? vexa_metadata_string_heap_checked(
      image, vexa_metadata_decode_table_row_col(image, VEXA_TABLE_TYPEDEF, row - 1, VEXA_TYPEDEF_NAMESPACE), &error)
                                   : nullptr;
  vexa_error_cleanup(&error);
  return row_name && row_space && strcmp(row_name, name) == 0 && strcmp(row_space, name_space) == 0;
}

// The class of a matching row; a load error is dropped.
VexaClass* load_named_class(VexaImage* image, uint16_t row) {
  VexaError error;
  error_init(&error);
  // A TypeDef token is the table number 0x02 in the top byte and the row below it: row 5 gives
  // 0x02000005.
  VexaClass* klass = vexa_class_get_checked(image, 0x02000000u | row, &error);
  vexa_error_cleanup(&error);
  return klass;
}

bool strictly_ascending(const intptr_t* addrs, int lo, int hi) {
  for (int i = lo; i + 1 < hi; ++i)
    if (addrs[i] >= addrs[i + 1]) return false;
  return true;
}

// Merges the sorted runs [lo, mid) and [mid, hi); on equal addresses the
// right-hand entry goes first.
void merge_runs(intptr_t* addrs, int32_t* indexes, int lo, int mid, int hi, intptr_t* tmp_addrs,
                int32_t* tmp_indexes) {
  int i = lo, j = mid, k = 0;
  while (i < mid || j < hi) {
    // The end of the right run is tested first, so addrs[j] is never read past it. For left 10, 20
    // and right 20, 30 the result is 10, the right 20, the left 20, 30.
    bool take_left = j >= hi || (i < mid && addrs[i] < addrs[j]);
    int from = take_left ? i++ : j++;
    tmp_addrs[k] = addrs[from];
    tmp_indexes[k++] = indexes[from];
  }
  // Both arrays are moved back together, because indexes[i] must go on naming the method at
  // addrs[i].
  memcpy(addrs + lo, tmp_addrs, sizeof(intptr_t) * (size_t)k);
  memcpy(indexes + lo, tmp_indexes, sizeof(int32_t) * (size_t)k);
}

// Runs of up to 32 entries already in order are left alone, and halves
// already in order are not merged. Only strict order counts, so equal
// addresses always meet the merge's rule.
void msort_range(intptr_t* addrs, int32_t* indexes, int lo, int hi, intptr_t* tmp_addrs, int32_t* tmp_indexes) {
  // A range of more than 32 entries is split without being scanned first. Its order is then
  // noticed at the halves, where the comparison before the merge saves the copying.
  if (hi - lo < 2 || (hi - lo <= 32 && strictly_ascending(addrs, lo, hi))) return;
  int mid = lo + (hi - lo) / 2;
  msort_range(addrs, indexes, lo, mid, tmp_addrs, tmp_indexes);
  msort_range(addrs, indexes, mid, hi, tmp_addrs, tmp_indexes);
  // Both halves are sorted by now, so comparing the two entries at the border is enough. The range
  // has at least two entries, so mid - 1 lies in the left half.
  if (addrs[mid - 1] < addrs[mid]) return;
  merge_runs(addrs, indexes, lo, mid, hi, tmp_addrs, tmp_indexes);
}

// Builds the sorted copy of the method addresses once per module.
void ensure_sorted(VexaAotModule* amodule) {
  // The arrays never change once published, so a reader that sees the pointer needs no lock.
  if (amodule->sorted_methods.load(std::memory_order_acquire)) return;
  int n = 0;
  for (uint32_t i = 0; i < amodule->info.nmethods; ++i)
    n += amodule->methods[i] != -1;
  // The extra element keeps the allocation from being empty. A module without compiled methods
  // still gets a non-null array, which is how the first test recognises that the work is done.
  auto* addrs = static_cast<intptr_t*>(vexaeg_malloc0(sizeof(intptr_t) * ((size_t)n + 1)));
  auto* indexes = static_cast<int32_t*>(vexaeg_malloc0(sizeof(int32_t) * ((size_t)n + 1)));
  n = 0;
  for (uint32_t i = 0; i < amodule->info.nmethods; ++i)
    if (amodule->methods[i] != -1) {
      addrs[n] = amodule->methods[i];
      indexes[n++] = (int32_t)i;
    }
  // Sorting happens outside the lock. Threads that arrive together may each sort a copy; the first
  // to take the lock publishes its own and the others free theirs.
  msort_method_addresses_internal(addrs, indexes, n);
  for (int i = 0; i + 1 < n; ++i)
    vexa_assert_text(addrs[i] <= addrs[i + 1], "methods [i] <= methods [i + 1]");
  ModuleLock lock(amodule);
  if (amodule->sorted_methods.load(std::memory_order_relaxed)) {
    vexaeg_g_free(addrs);
    vexaeg_g_free(indexes);
    return;
  }
  // sorted_methods goes last because it is the flag readers test. With its release store, whoever
  // sees it non-null also sees the length and the index array.
  amodule->sorted_methods_len = n;
  amodule->sorted_method_indexes.store(indexes, std::memory_order_release);
  amodule->sorted_methods.store(addrs, std::memory_order_release);
}

// The exception and debug record of JIT code: clauses, holes and the
// architecture part; the unwind value points into the unwind table.
VexaJitInfo* decode_exception_debug_info(VexaAotModule* amodule, VexaMethod* method, const uint8_t* ex_info,
                                         uint8_t* code, uint32_t code_len) {
  // The fields have no tags and follow each other in a fixed order: flags, unwind value, hole
  // count, code length, clause count, then the clauses, holes and architecture part. The flags say
  // which are present, so every present field must be read in this order even if its value is
  // refused later.
  const uint8_t* p = ex_info;
  int32_t flags, unwind, num_holes = 0, num_clauses = 0, v;
  if (!read_value(amodule, &p, &flags) || !read_value(amodule, &p, &unwind)) return nullptr;
  if ((flags & 0x2) && unwind >= (1 << 30)) return nullptr;
  if ((flags & 0x20) && (!read_value(amodule, &p, &num_holes) || num_holes < 0 || num_holes > 0xffff)) return nullptr;
  // The record's own length replaces the one the caller worked out from the next method's address,
  // which can include padding after the code.
  if (flags & 0x80) {
    if (!read_value(amodule, &p, &v) || v <= 0) return nullptr;
    code_len = (uint32_t)v;
  }
  // LLVM code, generic sharing information, sequence points and GC maps
  // come from compilers this reader does not serve.
  if (flags & (0x10 | 0x1 | 0x8 | 0x40)) return nullptr;
  if ((flags & 0x4) && (!read_value(amodule, &p, &num_clauses) || num_clauses < 0 || num_clauses > 0xffff))
    return nullptr;
  int jflags = JIT_INFO_HAS_UNWIND_INFO;
  if (flags & 0x20) jflags |= JIT_INFO_HAS_TRY_BLOCK_HOLES;
  if (flags & 0x80) jflags |= JIT_INFO_HAS_ARCH_EH_INFO;
  // The clauses, holes and architecture part share one block with the record, so size and
  // initialisation must be given the same flags and counts. The accessors used below depend on
  // that layout.
  const size_t size = vexa_jit_info_size(jflags, num_clauses, num_holes);
  auto* ji = static_cast<VexaJitInfo*>(vexa_mem_manager_alloc0(module_mem_manager(amodule), (uint32_t)size));
  vexa_jit_info_init(ji, method, code, (int)code_len, jflags, num_clauses, num_holes);
  // An offset equal to the code length is accepted, because the end positions are exclusive and
  // may lie just behind the last instruction.
  auto in_code = [&](int32_t off) { return off >= 0 && (uint32_t)off <= code_len; };
  for (int32_t i = 0; i < num_clauses; ++i) {
    VexaJitExceptionInfo* ei = &ji->clauses[i];
    int32_t cflags, a, b, c;
    if (!read_value(amodule, &p, &cflags)) return nullptr;
    ei->flags = (uint32_t)cflags;
    if (cflags && !read_value(amodule, &p, &ei->exvar_offset)) return nullptr;
    // Clauses flagged 1 or 2 store where the handler ends. The others store a length and, when it
    // is not zero, a reference to the caught class; a zero length leaves catch_class null.
    if (cflags == 1 || cflags == 2) {
      if (!read_value(amodule, &p, &a) || !in_code(a)) return nullptr;
      ei->data.handler_end = code + a;
    } else {
      int32_t len;
      if (!read_value(amodule, &p, &len) || len < 0) return nullptr;
      if (len) {
        VexaError error;
        error_init(&error);
        ei->data.catch_class = decode_klass_ref(amodule, p, &p, &error);
        const bool ok = is_ok(&error);
        vexa_error_cleanup(&error);
        if (!ok) return nullptr;
      }
    }
    // The three offsets are stored in the order start of the try block, end of the try block,
    // start of the handler.
    if (!read_value(amodule, &p, &a) || !read_value(amodule, &p, &b) || !read_value(amodule, &p, &c) || !in_code(a) ||
        !in_code(b) || !in_code(c))
      return nullptr;
    ei->try_start = code + a;
    ei->try_end = code + b;
    ei->handler_start = code + c;
  }
  // These two fields have to be set before vexa_aot_get_unwind_info is called at the end: it
  // asserts from_aot and uses unwind_info as the offset into the unwind table.
  ji->unwind_info = (uint32_t)unwind;
  ji->from_aot = 1;
  if (flags & 0x20) {
    VexaTryBlockHoleTableJitInfo* table = vexa_jit_info_get_try_block_hole_table_info(ji);
    vexa_assert_text(table, "table");
    for (int32_t i = 0; i < num_holes; ++i) {
      int32_t clause, length, offset;
      if (!read_value(amodule, &p, &clause) || !read_value(amodule, &p, &length) || !read_value(amodule, &p, &offset))
        return nullptr;
      // A hole must name one of the clauses just read. There are at most 0xffff of them, so its
      // number fits the 16-bit field.
      if (clause < 0 || clause >= num_clauses || !in_code(offset)) return nullptr;
      table->holes[i] = {(uint32_t)offset, (uint16_t)clause, (uint16_t)length};
    }
  }
  if (flags & 0x80) {
    VexaArchEHJitInfo* arch = vexa_jit_info_get_arch_eh_info(ji);
    int32_t stack_size, epilog_size;
    if (!read_value(amodule, &p, &stack_size) || !read_value(amodule, &p, &epilog_size)) return nullptr;
    arch->stack_size = (uint32_t)stack_size;
    arch->epilog_size = (uint32_t)epilog_size;
  }
  // The debug data that follows is for a debugger, which this system does not run.
  VexaUnwindJitInfo* unwind_part = vexa_jit_info_get_unwind_info(ji);
  uint32_t len = 0;
  unwind_part->unw_info = vexa_aot_get_unwind_info(ji, &len);
  unwind_part->unw_info_len = len;
  return ji;
}

// The method of an extra method index: a binary search of the sorted
// {index, method reference} pairs, then the reference decoded.
VexaMethod* extra_method_of_index(VexaAotModule* amodule, uint32_t method_index, VexaError* error) {
  const VexaAotRegion& t = amodule->tables[VEXA_AOT_TABLE_EXTRA_METHOD_INFO_OFFSETS];
  if (!t.start || t.end - t.start < 4) return nullptr;
  uint32_t count;
  memcpy(&count, t.start, 4);
  // The count must fit the bytes present: a table of 20 bytes has room for (20 - 4) / 8 = 2 pairs.
  // After this test `pair` cannot read outside the table.
  if (count > (size_t)(t.end - t.start - 4) / 8) return nullptr;
  const uint8_t* pairs = t.start + 4;
  auto pair = [&](uint32_t i, uint32_t* index, uint32_t* offset) {
    memcpy(index, pairs + 8 * (size_t)i, 4);
    memcpy(offset, pairs + 8 * (size_t)i + 4, 4);
  };
  // Searches the half-open range [lo, hi), which shrinks on every round, so the loop ends even if
  // the pairs are out of order; an index may then simply be missed.
  uint32_t lo = 0, hi = count;
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2, index, offset;
    pair(mid, &index, &offset);
    if (index == method_index) {
      if (offset >= (size_t)(blob_end(amodule) - amodule->blob)) return nullptr;
      VexaMethod* method = decode_resolve_method_ref(amodule, amodule->blob + offset, nullptr, error);
      // Some references give neither a method nor an error. Setting one here lets the caller tell
      // this case from an index that is not in the table.
      if (!method && is_ok(error))
        vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "No image found for methodref with target: %s",
                             amodule->aot_name);
      return method;
    }
    if (index < method_index)
      lo = mid + 1;
    else
      hi = mid;
  }
  return nullptr;
}

// Finds the module whose JIT code range holds the address, the end excluded, or null. It works on
// a copy of the module list, which is freed before returning.
VexaAotModule* module_of_code(uint8_t* code) {
  int count = 0;
  VexaAotModule** modules = vexa_aot_modules_snapshot(&count);
  VexaAotModule* res = nullptr;
  for (int i = 0; i < count && !res; ++i)
    if (code >= modules[i]->jit_code_start && code < modules[i]->jit_code_end) res = modules[i];
  vexaeg_g_free(modules);
  return res;
}

// A record that does not decode leaves the method to the JIT: the damage is
// logged and the error dropped. Other errors (a type initialiser that threw)
// are the caller's.
void* drop_damage(VexaAotModule* amodule, void* code, VexaError* error) {
  if (!is_ok(error) && error->error_code == VEXA_ERROR_BAD_IMAGE) {
    const char* msg = vexa_error_get_message(error);
    vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_AOT, "AOT: method of %s not used: %s", amodule->aot_name, msg ? msg : "");
    vexa_error_cleanup(error);
    // The error is made ready for use again, so the caller sees null with no error and can go on
    // to compile the method or make another call with it.
    error_init(error);
    return nullptr;
  }
  return is_ok(error) ? code : nullptr;
}

// Reads the cached information of a class defined in the module's image;
// `end` (when given) gets the position after it. False when the image has
// none for the class or a reference in it does not decode.
bool decode_cached_class_info(VexaAotModule* amodule, VexaClass* klass, VexaCachedClassInfo* info,
                              const uint8_t** end, int32_t* vtable_size_out = nullptr) {
  // The offset table is indexed by TypeDef row minus one: token 0x02000005 reads entry 4.
  const uint8_t* p = offset_table_entry(amodule, VEXA_AOT_TABLE_CLASS_INFO_OFFSETS, (klass->type_token & 0xffffff) - 1);
  if (!p) return false;
  int32_t vtable_size, flags;
  // A vtable size of -1 is the image's mark for a class without cached information.
  if (!read_value(amodule, &p, &vtable_size) || vtable_size == -1 || !read_value(amodule, &p, &flags)) return false;
  *info = VexaCachedClassInfo{};
  VexaError error;
  error_init(&error);
  bool ok = true;
  // The optional references come in a fixed order, static constructor before finaliser, whatever
  // the flag values suggest. If one fails, the function returns false with *info possibly half
  // filled, so callers may use it only after true.
  if (flags & 0x4) {
    VexaAotMethodRef ref;
    ok = decode_method_ref_with_target(amodule, &ref, nullptr, p, &p, &error);
    info->cctor_token = ref.token;
  }
  if (ok && (flags & 0x2)) {
    VexaAotMethodRef ref;
    ok = decode_method_ref_with_target(amodule, &ref, nullptr, p, &p, &error);
    info->finalize_image = ref.image;
    info->finalize_token = ref.token;
  }
  vexa_error_cleanup(&error);
  int32_t size;
  // Four values are read and dropped to bring p to the end of the record. `end` then points at the
  // first vtable slot's method reference, where vexa_aot_get_method_from_vt_slot continues.
  for (int i = 0; ok && i < 4; ++i) ok = read_value(amodule, &p, &size);
  if (ok && end) *end = p;
  if (ok && vtable_size_out) *vtable_size_out = vtable_size;
  return ok;
}

const uint32_t kWrapperSubtypeArrayAccessor = 23;

// The System.Array helper an array's generic-interface wrapper calls
// ("System.Collections.Generic.IList`1.get_Item" calls InternalArray__get_Item<T>).
VexaMethod* array_helper_of(VexaMethod* wrapper) {
  if (!wrapper->klass->rank || !strstr(wrapper->name, "System.Collections.Generic")) return nullptr;
  // The name only answers whether the wrapper has a helper at all, so it is freed at once. The
  // helper itself is looked up from the wrapper.
  char* helper_name = vexa_aot_array_helper_name(wrapper->name);
  if (!helper_name) return nullptr;
  vexaeg_g_free(helper_name);
  return vexa_aot_get_array_helper_from_wrapper(wrapper);
}

// GetGenericValue_icall over any element type is compiled once, over object:
// its native wrapper of that instance. Null for the object instance itself.
VexaMethod* generic_value_icall_of(VexaMethod* wrapper) {
  VexaClass* array_class = vexa_defaults.array_class;
  if (wrapper->klass != array_class || strcmp(wrapper->name, "GetGenericValue_icall") != 0) return nullptr;
  VexaMethodSignature* sig = vexa_method_signature(wrapper);
  if (!sig) return nullptr;
  // A parameter of type object after the first means this is already the object instance. Null
  // then keeps vexa_aot_get_method from looking for the same wrapper again.
  for (uint32_t i = 1; i < sig->param_count; ++i)
    if (sig->params[i]->type == VEXA_TYPE_OBJECT) return nullptr;
  VexaMethod* icall = vexa_class_get_method_from_name(array_class, "GetGenericValue_icall", 3);
  if (!icall || !vexa_method_has_bit(icall, VEXA_METHOD_IS_GENERIC)) return nullptr;
  VexaType* object_type = &vexa_defaults.object_class->byval_arg;
  // Only the method's own type argument is set, to object. The class part stays null because
  // System.Array is not generic.
  VexaGenericContext context = {nullptr, vexa_metadata_get_generic_inst(1, &object_type)};
  VexaError error;
  error_init(&error);
  VexaMethod* inflated = vexa_class_inflate_generic_method_checked(icall, &context, &error);
  vexa_error_cleanup(&error);
  return inflated ? vexa_marshal_get_native_wrapper(inflated, 1, 1) : nullptr;
}

// An accessor of an array of references is compiled once, for the object
// array of the same rank: that accessor's wrapper.
VexaMethod* object_array_accessor_of(VexaMethod* wrapper) {
  auto* info = static_cast<VexaWrapperInfo*>(vexa_method_get_wrapper_data(wrapper, 1));
  if (!info || (uint32_t)info->subtype != kWrapperSubtypeArrayAccessor || !info->d.method.method) return nullptr;
  VexaMethod* accessor = info->d.method.method;
  VexaClass* element = accessor->klass->element_class;
  VexaMethodSignature* sig = vexa_method_signature(accessor);
  // Arrays of value types get null here, since one body over object cannot serve elements of other
  // sizes.
  if (!accessor->klass->rank || !element || !sig || !vexa_type_is_reference(&element->byval_arg)) return nullptr;
  // The rank follows from the parameters. Get and Address take one index per dimension, and Set
  // takes the new value as well: on a two-dimensional array Get has 2 parameters and Set has 3,
  // and both give rank 2.
  uint32_t rank;
  if (strcmp(accessor->name, "Set") == 0 && sig->param_count > 1)
    rank = sig->param_count - 1;
  else if ((strcmp(accessor->name, "Get") == 0 || strcmp(accessor->name, "Address") == 0) && sig->param_count > 0)
    rank = sig->param_count;
  else
    return nullptr;
  VexaClass* object_array = vexa_class_create_array(vexa_defaults.object_class, rank);
  VexaMethod* m = object_array ? vexa_class_get_method_from_name(object_array, accessor->name, (int)sig->param_count)
                               : nullptr;
  return m ? vexa_marshal_get_array_accessor_wrapper(m) : nullptr;
}

// The method whose code also serves a wrapper found under no hash of its
// own, or null.
VexaMethod* wrapper_stand_in(VexaMethod* method) {
  VexaMethod* stand_in = nullptr;
  switch (vexa_method_wrapper_type(method)) {
    case VEXA_WRAPPER_MANAGED_TO_MANAGED: stand_in = array_helper_of(method); break;
    case VEXA_WRAPPER_MANAGED_TO_NATIVE: stand_in = generic_value_icall_of(method); break;
    case VEXA_WRAPPER_OTHER: stand_in = object_array_accessor_of(method); break;
    default: break;
  }
  return stand_in == method ? nullptr : stand_in;
}

// The shared forms of an instance whose own hash is not in any table: the
// instance shared without gsharedvt (partly shared ones included), then its
// gsharedvt form. Gives the index and the form found.
uint32_t find_shared_form(VexaMethod* method, VexaAotModule** code_amodule, VexaMethod** form) {
  if (!vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED)) return kNoIndex;
  // The order is the preference: the first form that applies and is found in a table wins. `mode`
  // selects the form mini_get_shared_method_full builds, 1 being gsharedvt.
  const struct {
    bool applies;
    int mode;
  } forms[] = {
      {vexa_method_is_generic_sharable_full(method, 1, 1, 0) != 0, 0},
      {mini_is_gsharedvt_sharable_method(method) != 0, 1},
  };
  for (const auto& f : forms) {
    if (!f.applies) continue;
    VexaError error;
    error_init(&error);
    VexaMethod* shared = mini_get_shared_method_full(method, f.mode, &error);
    vexa_error_cleanup(&error);
    // When the shared form is the method itself, the caller's search under its hash has already
    // failed, so it is not repeated.
    if (!shared || shared == method) continue;
    const uint32_t index = find_aot_method(shared, code_amodule);
    if (index != kNoIndex) {
      *form = shared;
      return index;
    }
  }
  return kNoIndex;
}

void trace_not_found(VexaMethod* method) {
  // Tested before the full name is built, so an ordinary miss does not pay for the string.
  if (!vexa_trace_is_traced(G_LOG_LEVEL_DEBUG, VEXA_TRACE_AOT)) return;
  char* name = vexa_method_get_full_name(method);
  vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_AOT, "AOT NOT FOUND: %s.", name);
  vexaeg_g_free(name);
}

VexaClass* cached_class_by_name(VexaAotModule* amodule, const std::string& full) {
  ModuleLock lock(amodule);
  if (!amodule->name_cache) return nullptr;
  return static_cast<VexaClass*>(vexaeg_g_hash_table_lookup(amodule->name_cache, full.c_str()));
}

// Another thread may have cached the class since this one looked.
void cache_class_by_name(VexaAotModule* amodule, const std::string& full, VexaClass* klass) {
  ModuleLock lock(amodule);
  // Created on first use. The table owns and frees its copied keys; the classes have no destroy
  // function and are not owned by it.
  if (!amodule->name_cache)
    amodule->name_cache = vexaeg_g_hash_table_new_full(vexaeg_g_str_hash, vexaeg_g_str_equal, vexaeg_g_free, nullptr);
  if (!vexaeg_g_hash_table_lookup(amodule->name_cache, full.c_str()))
    vexaeg_g_hash_table_insert(amodule->name_cache, vexaeg_g_strdup(full.c_str()), klass);
}

// The TypeDef row the class-name table gives for the name, or 0. The table
// and the metadata it names are read-only, so the walk takes no lock.
uint16_t class_name_row(const VexaAotRegion& t, uint16_t nbuckets, VexaImage* image, const char* name_space,
                        const char* name, const std::string& full) {
  // As in the extra-method table, the bucket number is the entry number of the chain's head.
  uint32_t entry = vexa_metadata_str_hash(full.c_str()) % nbuckets;
  // Links are 16 bits wide, so a sound chain has fewer than 0x10000 entries. The limit ends one
  // that loops.
  for (int steps = 0; steps < 0x10000; ++steps) {
    uint16_t row, next;
    if (!class_name_entry(t, entry, &row, &next) || row == 0) return 0;
    name_table_accesses.fetch_add(1, std::memory_order_relaxed);
    // Names that share a bucket are told apart by the metadata itself, without loading the classes
    // of the rows that do not match.
    if (typedef_row_is(image, row, name_space, name)) return row;
    if (next == 0) return 0;
    entry = next;
  }
  return 0;
}

}  // namespace

extern "C" {

// Sorts addresses in ascending order and carries the indexes along. One pair of buffers of n
// entries serves all the merges, which run one after another. Methods sharing an address end up in
// reverse input order: if indexes 3 and 7 have the same address, 7 comes before 3.
void msort_method_addresses_internal(intptr_t* addrs, int32_t* indexes, int n) {
  if (n < 2) return;
  std::vector<intptr_t> tmp_addrs((size_t)n);
  std::vector<int32_t> tmp_indexes((size_t)n);
  msort_range(addrs, indexes, 0, n, tmp_addrs.data(), tmp_indexes.data());
}

void* vexa_aot_get_method(VexaMethod* method, VexaError* error) {
  VexaAotModule* amodule = vexa_aot_module_of_image(method->klass->image);
  if (!amodule || amodule->out_of_date) return nullptr;
  if ((method->iflags & 0x1000) /* internal call */ || (method->flags & VEXA_METHOD_ATTR_PINVOKE_IMPL) ||
      (method->flags & VEXA_METHOD_ATTR_ABSTRACT) || (method->iflags & 0x0003) /* not IL */)
    return nullptr;
  const bool inflated = vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED);
  // Shared code of an instance is compiled for its definition, served by token.
  if (inflated && vexa_method_wrapper_type(method) == VEXA_WRAPPER_NONE &&
      vexa_method_is_generic_sharable_full(method, 1, 0, 0) && !vexa_aot_can_dedup(method)) {
    VexaMethod* declaring = reinterpret_cast<VexaMethodInflated*>(method)->declaring;
    // Remembers the instance under its definition's index, so that vexa_aot_find_jit_info names
    // the instance and not the definition.
    if (amodule->info.flags & VEXA_AOT_FILE_FLAG_WITH_LLVM) {
      ModuleLock lock(amodule);
      vexaeg_g_hash_table_insert(amodule->extra_methods,
                                 reinterpret_cast<void*>((uintptr_t)(declaring->token & 0xffffff) - 1), method);
    }
    method = declaring;
  }
  if (!vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED) && vexa_method_wrapper_type(method) == VEXA_WRAPPER_NONE &&
      method->token) {
    // Token 0x06000005 has index 4.
    const uint32_t index = (method->token & 0xffffff) - 1;
    // Extra methods take the last indexes: with 100 methods of which 30 are extra, tokens may
    // reach only 0 to 69. The min keeps the unsigned subtraction from wrapping when the image
    // claims more extra methods than methods.
    if (index >= amodule->info.nmethods - std::min(amodule->info.nextra_methods, amodule->info.nmethods))
      return nullptr;
    void* code = load_method(amodule, method->klass->image, method, index, error);
    return drop_damage(amodule, code, error);
  }
  {
    ModuleLock lock(amodule);
    if (void* code = vexaeg_g_hash_table_lookup(amodule->method_to_code, method)) return code;
  }
  VexaAotModule* code_amodule = nullptr;
  // The method the code was compiled for: the asking method, or the shared
  // form found in its place (its JIT information names that form).
  VexaMethod* compiled = method;
  uint32_t index = find_aot_method(method, &code_amodule);
  if (index == kNoIndex) {
    if (VexaMethod* stand_in = wrapper_stand_in(method)) {
      void* code = vexa_aot_get_method(stand_in, error);
      if (code || !is_ok(error)) return code;
    }
    index = find_shared_form(method, &code_amodule, &compiled);
  }
  if (index == kNoIndex) {
    trace_not_found(method);
    return nullptr;
  }
  {
    ModuleLock lock(code_amodule);
    // Keyed by index and holding the form that was compiled, so an address in this code can later
    // be traced back to that method.
    vexaeg_g_hash_table_insert(code_amodule->extra_methods, reinterpret_cast<void*>((uintptr_t)index), compiled);
  }
  void* code = drop_damage(code_amodule, load_method(code_amodule, method->klass->image, method, index, error), error);
  if (code) {
    ModuleLock lock(code_amodule);
    // Keyed by the method asked for, even if a shared form's code was found, so the next request
    // ends at the lookup above.
    vexaeg_g_hash_table_insert(code_amodule->method_to_code, method, code);
  }
  return code;
}

// Loads by token without creating the method, so init_method runs the class initialiser itself. A
// damaged record stays in `error` here instead of being dropped. A token with row 0 wraps to index
// 0xffffffff and fails load_method's range test.
void* vexa_aot_get_method_from_token(VexaImage* image, uint32_t token, VexaError* error) {
  VexaAotModule* amodule = vexa_aot_module_of_image(image);
  if (!amodule) return nullptr;
  return load_method(amodule, image, nullptr, (token & 0xffffff) - 1, error);
}

uint32_t vexa_aot_find_method_index(VexaMethod* method) {
  VexaAotModule* out = nullptr;
  return find_aot_method(method, &out);
}

// Maps a code address to its JIT record, decoding and publishing it on first request. The sorted
// addresses give the method index, the index gives the method and its exception record, and the
// result goes into the JIT-info table. Null means the address is in no method of this module or
// its record cannot be used.
VexaJitInfo* vexa_aot_find_jit_info(VexaImage* image, void* addr) {
  VexaAotModule* amodule = vexa_aot_module_of_image(image);
  if (!amodule) return nullptr;
  auto* a = static_cast<uint8_t*>(addr);
  if (a < amodule->jit_code_start || a > amodule->jit_code_end) return nullptr;
  ensure_sorted(amodule);
  const intptr_t* addrs = amodule->sorted_methods.load(std::memory_order_acquire);
  const int32_t* indexes = amodule->sorted_method_indexes.load(std::memory_order_acquire);
  const int n = amodule->sorted_methods_len;
  if (n == 0 || (intptr_t)a < addrs[0]) return nullptr;
  int lo = 0, hi = n;
  // Keeps addrs[lo] <= a, and a < addrs[hi] while hi < n. For starts 100, 140, 200 and address
  // 150, lo moves to 1, then hi to 2, so the method starting at 140 is chosen. Among equal starts
  // the last one is taken, which the sort makes the lowest method index.
  while (hi - lo > 1) {
    int mid = (lo + hi) / 2;
    if ((intptr_t)a < addrs[mid])
      hi = mid;
    else
      lo = mid;
  }
  auto* code = reinterpret_cast<uint8_t*>(addrs[lo]);
  // The image gives no length at this point, so a method is taken to reach up to the next one, and
  // the last one to the end of the code. The exception record may shorten this.
  uint8_t* end = lo + 1 < n ? reinterpret_cast<uint8_t*>(addrs[lo + 1]) : amodule->jit_code_end;
  if (end > amodule->jit_code_end) end = amodule->jit_code_end;
  const uint32_t method_index = (uint32_t)indexes[lo];
  if (a >= end) return nullptr;
  VexaMethod* method = nullptr;
  {
    ModuleLock lock(amodule);
    // Asked first because vexa_aot_get_method may have recorded a more exact method than the index
    // alone yields, such as an instance of a generic definition.
    method = static_cast<VexaMethod*>(
        vexaeg_g_hash_table_lookup(amodule->extra_methods, reinterpret_cast<void*>((uintptr_t)method_index)));
  }
  VexaError error;
  error_init(&error);
  // Indexes below the number of MethodDef rows are rows minus one, so index 4 is token 0x06000005.
  // Higher ones are extra methods and are looked up in the module's own table.
  if (!method && method_index < vexa_image_get_table_rows(image, VEXA_TABLE_METHOD))
    method = vexa_get_method_checked(image, 0x06000000u | (method_index + 1), nullptr, nullptr, &error);
  else if (!method)
    method = extra_method_of_index(amodule, method_index, &error);
  vexa_error_cleanup(&error);
  if (!method) return nullptr;
  const uint8_t* ex_info = offset_table_entry(amodule, VEXA_AOT_TABLE_EX_INFO_OFFSETS, method_index);
  if (!ex_info) return nullptr;
  // One record per method in the JIT-info table: a thread that lost the
  // race finds the winner's.
  ModuleLock lock(amodule);
  if (VexaJitInfo* published = vexa_jit_info_table_find_internal(code, 0, 0);
      published && published->code_start == code)
    return a < (uint8_t*)published->code_start + published->code_size ? published : nullptr;
  // Decoded and added while the lock is still held; releasing it in between would let two threads
  // add a record for the same code.
  VexaJitInfo* ji = decode_exception_debug_info(amodule, method, ex_info, code, (uint32_t)(end - code));
  if (!ji) return nullptr;
  vexa_jit_info_table_add(ji);
  return a < (uint8_t*)ji->code_start + ji->code_size ? ji : nullptr;
}

VexaJitInfo* vexa_aot_find_jit_info_by_address(void* addr) {
  if (!vexa_aot_have_modules()) return nullptr;
  VexaAotModule* amodule = module_of_code(static_cast<uint8_t*>(addr));
  return amodule ? vexa_aot_find_jit_info(amodule->assembly->image, addr) : nullptr;
}

// The record must have its code_start inside a registered module and from_aot set; both are
// asserted. The module is found from the code address, because the record does not name it.
const uint8_t* vexa_aot_get_unwind_info(VexaJitInfo* ji, uint32_t* unwind_info_len) {
  VexaAotModule* amodule = module_of_code(static_cast<uint8_t*>(ji->code_start));
  vexa_assert_text(amodule, "amodule");
  vexa_assert_text(ji->from_aot, "ji->from_aot");
  return vexa_aot_unwind_bytes(amodule, ji->unwind_info, unwind_info_len);
}

// An entry is an encoded length followed by that many bytes. An offset or length outside the
// region gives null and a length of 0. The result points into the image and is not a copy.
const uint8_t* vexa_aot_unwind_bytes(VexaAotModule* amodule, uint32_t offset, uint32_t* len_out) {
  *len_out = 0;
  const VexaAotRegion& r = amodule->unwind_region;
  if (!r.start || offset >= (size_t)(r.end - r.start)) return nullptr;
  const uint8_t* p = r.start + offset;
  int32_t len;
  if (!vexa_aot_decode_value(p, r.end, &len, &p) || len < 0 || len > r.end - p) return nullptr;
  *len_out = (uint32_t)len;
  return p;
}

uint32_t vexa_aot_find_method_and_module(VexaMethod* method, VexaAotModule** amodule) {
  *amodule = nullptr;
  return find_aot_method(method, amodule);
}

int vexa_aot_get_cached_class_info(VexaClass* klass, void* res) {
  // Only plain TypeDef classes have cached information. Arrays, generic definitions and instances
  // answer 0. `res` must point at a VexaCachedClassInfo.
  if (klass->rank || !klass->type_token || klass->class_kind != VEXA_CLASS_DEF) return 0;
  VexaAotModule* amodule = vexa_aot_module_of_image(klass->image);
  if (!amodule) return 0;
  return decode_cached_class_info(amodule, klass, static_cast<VexaCachedClassInfo*>(res), nullptr);
}

void* vexa_aot_get_method_from_vt_slot(VexaVTable* vtable, int slot, VexaError* error) {
  error_init(error);
  VexaClass* klass = vtable->klass;
  if (slot < 0 || klass->rank || !klass->type_token || klass->class_kind != VEXA_CLASS_DEF ||
      vexa_class_is_interface_like(klass))
    return nullptr;
  VexaAotModule* amodule = vexa_aot_module_of_image(klass->image);
  VexaCachedClassInfo info;
  const uint8_t* p = nullptr;
  int32_t vtable_size = 0;
  if (!amodule || amodule->out_of_date || !decode_cached_class_info(amodule, klass, &info, &p, &vtable_size) ||
      slot >= vtable_size)
    return nullptr;
  // The class's record lists the method of each vtable slot after its sizes.
  VexaAotMethodRef ref;
  // References vary in length, so a slot can be reached only by decoding those before it: slot 3
  // takes four rounds, and `ref` is left holding the last.
  for (int i = 0; i <= slot; ++i)
    if (!decode_method_ref_with_target(amodule, &ref, nullptr, p, &p, error))
      return drop_damage(amodule, nullptr, error);
  // Only a plain MethodDef token (0x06) can be used as an index below. An already resolved method
  // or one marked no_aot_trampoline gets null.
  if (ref.no_aot_trampoline || ref.method || (ref.token >> 24) != 0x06) return nullptr;
  VexaAotModule* code_amodule = vexa_aot_module_of_image(ref.image);
  if (!code_amodule || code_amodule->out_of_date) return nullptr;
  const uint32_t row = ref.token & 0xffffff;
  if (row == 0) return nullptr;
  // The code may lie in another module than the class, because an inherited slot can name a method
  // of another image. No method is passed, so loading also runs the class initialiser.
  return drop_damage(code_amodule, load_method(code_amodule, ref.image, nullptr, row - 1, error), error);
}

// 0 means the image cannot answer and the caller must look elsewhere. 1 means the question is
// settled: *klass is the class, or null when the table has no such name or its class failed to
// load.
int vexa_aot_get_class_from_name(VexaImage* image, const char* name_space, const char* name, VexaClass** klass) {
  VexaAotModule* amodule = vexa_aot_module_of_image(image);
  if (!amodule) return 0;
  const VexaAotRegion& t = amodule->tables[VEXA_AOT_TABLE_CLASS_NAME];
  if (!t.start || t.end - t.start < 2) return 0;
  if (!name_space) name_space = "";
  // The table and the cache are keyed by the joined name, such as "System.String". A type without
  // a namespace has no leading dot.
  std::string full = *name_space ? std::string(name_space) + "." + name : std::string(name);
  if (VexaClass* cached = cached_class_by_name(amodule, full)) {
    *klass = cached;
    return 1;
  }
  uint16_t nbuckets;
  memcpy(&nbuckets, t.start, 2);
  if (nbuckets == 0) return 0;
  *klass = nullptr;
  // The class is loaded with no module lock held: loading may reach the
  // AOT image again.
  if (uint16_t row = class_name_row(t, nbuckets, image, name_space, name, full)) {
    *klass = load_named_class(image, row);
    // Only classes that loaded are cached, so an unknown name walks the table again each time.
    if (*klass) cache_class_by_name(amodule, full, *klass);
  }
  return 1;
}

uint32_t vexa_aot_get_method_flags(uint8_t*) { return 0; }
}
