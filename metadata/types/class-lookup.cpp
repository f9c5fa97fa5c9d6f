// Class lookup by namespace and name.
//
// Each image has a name cache (namespace → name → TypeDef row or
// ExportedType token), built once outside locks and installed under the image
// lock; nested types are not in it and are reached through their enclosing
// class ("Outer/Inner"). A lookup that follows ExportedType forwarders, module
// lists or File rows carries a visited-image set, so images that forward to
// each other end in "not found" instead of a loop.
#include <string.h>

#include <string>
#include <vector>

#include "eglib/glib.h"
#include "metadata/loader/assembly-refs.h"
#include "metadata/loader/assembly.h"
#include "metadata/types/class-caches.h"
#include "metadata/types/class-internals.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/image-storage.h"
#include "metadata/image/image.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/types/runtime-callbacks.h"
#include "utils/assert-text.h"

namespace {

// The images one lookup has searched: a few inline, more on the heap (a
// lookup rarely follows more than one forwarder).
class VisitedImages {
 public:
  // False when the image was already visited.
  bool insert(VexaImage* image) {
    // Only the first count_ slots hold an image, because inline_ is never initialised. The scan
    // must stop at count_ and not at kInline.
    for (int i = 0; i < count_; i++)
      if (inline_[i] == image) return false;
    for (VexaImage* seen : more_)
      if (seen == image) return false;
    // Filling the inline slots first means a chain of up to four images costs no heap allocation.
    // The fifth distinct image is the first one to go into more_.
    if (count_ < kInline) inline_[count_++] = image;
    else more_.push_back(image);
    return true;
  }

 private:
  static constexpr int kInline = 4;
  VexaImage* inline_[kInline];
  int count_ = 0;
  std::vector<VexaImage*> more_;
};

// Column positions in a decoded ExportedType row. The order must match the table's column order,
// because the decoder fills the array by position; EXP_COLUMNS is the count (5) and sizes that
// array.
enum { EXP_FLAGS, EXP_TYPEDEF, EXP_NAME, EXP_NAMESPACE, EXP_IMPLEMENTATION, EXP_COLUMNS };
// The low two bits of an Implementation value, telling which table it points into. The remaining
// bits are a 1-based row number.
enum { IMPL_FILE = 0, IMPL_ASSEMBLYREF = 1, IMPL_EXPORTEDTYPE = 2 };

// Builds the map from the TypeDef table and then the ExportedType table, taking no lock. The keys
// are views straight into the image's string heap, so nothing is copied. If two rows share a
// namespace and name the later assignment wins, and an exported type therefore replaces a TypeDef
// of the same name.
VexaNameCache* build_name_cache(VexaImage* image) {
  auto* cache = new VexaNameCache();
  // Emitted images start empty; their types arrive one at a time through
  // vexa_image_add_to_name_cache.
  if (image->is_dynamic) return cache;
  uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_TYPEDEF);
  for (uint32_t i = 0; i < rows; i++) {
    uint32_t cols[VEXA_TYPEDEF_SIZE];
    vexa_metadata_decode_table_row(image, VEXA_TABLE_TYPEDEF, (int)i, cols, VEXA_TYPEDEF_SIZE);
    // In the TypeDef flags, visibility values 0 and 1 are the top-level types and 2 to 7 are
    // nested ones. Masking with 6 gives zero just for 0 and 1, so nested types are skipped: their
    // bare names would clash with top-level ones.
    if (cols[VEXA_TYPEDEF_FLAGS] & 6) continue;
    // Stores the 1-based row, which leaves 0 free to mean "not found" in cache_lookup.
    cache->by_namespace[vexa_metadata_string_heap(image, cols[VEXA_TYPEDEF_NAMESPACE])]
                       [vexa_metadata_string_heap(image, cols[VEXA_TYPEDEF_NAME])] = i + 1;
  }
  rows = vexa_image_get_table_rows(image, VEXA_TABLE_EXPORTEDTYPE);
  for (uint32_t i = 0; i < rows; i++) {
    uint32_t cols[EXP_COLUMNS];
    vexa_metadata_decode_table_row(image, VEXA_TABLE_EXPORTEDTYPE, (int)i, cols, EXP_COLUMNS);
    // An exported type implemented by another exported type is a nested one. It is reached through
    // its enclosing class, like a nested TypeDef, so follow_exported_type never meets this tag.
    if ((cols[EXP_IMPLEMENTATION] & 3) == IMPL_EXPORTEDTYPE) continue;
    // The table number in the top byte separates these values from plain TypeDef rows. Row 3 is
    // stored as 0x27000003, while TypeDef row 3 is stored as 3.
    cache->by_namespace[vexa_metadata_string_heap(image, cols[EXP_NAMESPACE])]
                       [vexa_metadata_string_heap(image, cols[EXP_NAME])] = 0x27000000u | (i + 1);
  }
  return cache;
}

bool ascii_equal_nocase(std::string_view a, std::string_view b) {
  // The sizes are compared first because string views need not end in a null byte; equal sizes
  // also keep the comparison within both buffers.
  return a.size() == b.size() && vexaeg_g_ascii_strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Returns a TypeDef row, a 0x27 token or 0 when the name is absent. The exact path uses two hash
// lookups, while ignoring case needs a scan of the whole map. If several names differ only by
// case, the hash order decides which is found.
uint32_t cache_lookup(VexaImage* image, const char* name_space, const char* name, bool ignore_case) {
  vexa_image_init_name_cache(image);
  VexaNameCache* cache = vexa_image_class_data(image)->name_cache.load(std::memory_order_acquire);
  // Only emitted images add entries after the cache is installed; the cache
  // of any other image never changes and is read without the lock.
  const bool locked = image->is_dynamic;
  if (locked) vexa_image_lock(image);
  uint32_t value = 0;
  if (!ignore_case) {
    auto ns = cache->by_namespace.find(name_space);
    if (ns != cache->by_namespace.end()) {
      auto it = ns->second.find(name);
      if (it != ns->second.end()) value = it->second;
    }
  } else {
    for (auto& [ns, names] : cache->by_namespace) {
      if (!ascii_equal_nocase(ns, name_space)) continue;
      for (auto& [n, v] : names) {
        if (!ascii_equal_nocase(n, name)) continue;
        value = v;
        break;
      }
      // Leaves the outer loop only after a hit, since another namespace that differs only by case
      // may still hold the name.
      if (value) break;
    }
  }
  if (locked) vexa_image_unlock(image);
  return value;
}

// Walks a nested path ("Inner/Deeper") down from `klass`.
VexaClass* return_nested_in(VexaClass* klass, const char* nested, bool ignore_case) {
  std::string path = nested;
  size_t start = 0;
  // The test is <= so that a trailing slash still yields one last, empty part. "Inner/" looks up
  // "Inner" and then "", which does not match a named class, so the result is null and not Inner.
  while (klass && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // The nested list is filled lazily, so it has to be set up at each level before it is walked.
    if (!vexa_class_test_flag2(klass, VEXA_CLASS_NESTED_CLASSES_INITED)) vexa_class_setup_nested_types(klass);
    VexaClass* found = nullptr;
    for (GList* l = vexa_class_get_nested_classes_property(klass); l && !found; l = l->next) {
      auto* n = static_cast<VexaClass*>(l->data);
      if (ignore_case ? ascii_equal_nocase(n->name, part) : part == n->name) found = n;
    }
    klass = found;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return klass;
}

VexaClass* vexa_class_from_name_checked_aux(VexaImage* image, const char* name_space, const char* name,
                                            VisitedImages& visited, bool ignore_case, VexaError* error);

VexaClass* finish_nested(VexaClass* klass, const char* nested, bool ignore_case) {
  if (!klass || !nested) return klass;
  return return_nested_in(klass, nested, ignore_case);
}

// The modules and File rows of an assembly's image, each with a fresh visited set.
VexaClass* search_modules(VexaImage* image, const char* name_space, const char* name, bool ignore_case,
                          VexaError* error) {
  if (image->is_dynamic) {
    for (uint32_t i = 0; i < image->module_count; i++) {
      if (!image->modules[i]) continue;
      VisitedImages fresh;
      VexaClass* k = vexa_class_from_name_checked_aux(image->modules[i], name_space, name, fresh, ignore_case, error);
      // The first hit ends the search and so does the first error; a null result without an error
      // moves on to the next module.
      if (k || !is_ok(error)) return k;
    }
  }
  uint32_t files = vexa_image_get_table_rows(image, VEXA_TABLE_FILE);
  for (uint32_t i = 0; i < files; i++) {
    // Rows with this flag value are files without metadata, such as resources, so they have no
    // types to search.
    if (vexa_metadata_decode_table_row_col(image, VEXA_TABLE_FILE, (int)i, VEXA_FILE_FLAGS) == 1) continue;
    VexaImage* module = vexa_image_load_file_for_image_checked(image, i + 1, error);
    if (!is_ok(error)) return nullptr;
    if (!module) continue;
    VisitedImages fresh;
    VexaClass* k = vexa_class_from_name_checked_aux(module, name_space, name, fresh, ignore_case, error);
    if (k || !is_ok(error)) return k;
  }
  return nullptr;
}

VexaClass* follow_exported_type(VexaImage* image, uint32_t row, const char* name_space, const char* name,
                                VisitedImages& visited, bool ignore_case, VexaError* error) {
  uint32_t impl = vexa_metadata_decode_table_row_col(image, VEXA_TABLE_EXPORTEDTYPE, (int)row - 1, EXP_IMPLEMENTATION);
  // The low two bits are the tag and the rest is the row. For example 13 (binary 1101) gives tag
  // 1, an AssemblyRef, and row 3, which is references[2] below.
  uint32_t idx = impl >> 2;
  switch (impl & 3) {
    case IMPL_ASSEMBLYREF: {
      // Forwarders of an image opened without its assembly are not followed.
      if (idx == 0 || (!image->assembly && !image->not_executable)) return nullptr;
      vexa_assembly_load_reference(image, (int)idx - 1);
      // The references array is shared between threads, so the slot is read under the image lock
      // after the load call above has filled it.
      vexa_image_lock(image);
      VexaAssembly* ref = image->references && (int)idx - 1 < image->nreferences ? image->references[idx - 1] : nullptr;
      vexa_image_unlock(image);
      vexa_assert_text(ref, "references [idx - 1]");
      // REFERENCE_MISSING is a non-null marker for a reference that could not be resolved. It
      // passes the assertion above but must not be dereferenced, and the lookup ends as "not
      // found".
      if (ref == REFERENCE_MISSING) return nullptr;
      return vexa_class_from_name_checked_aux(ref->image, name_space, name, visited, ignore_case, error);
    }
    case IMPL_FILE: {
      // An image without an assembly has nothing to load modules through, so the type counts as
      // not found.
      VexaImage* module = image->assembly ? vexa_assembly_load_module_checked(image->assembly, idx, error) : nullptr;
      if (!module) return nullptr;
      return vexa_class_from_name_checked_aux(module, name_space, name, visited, ignore_case, error);
    }
    default:
      vexa_assert_not_reached();
  }
}

// Looks up the outermost name in one image and walks the nested part afterwards. It tries the
// runtime callback, then the name cache, then the modules, and recurses through
// follow_exported_type or search_modules into other images. A null result with a clean error means
// "not found".
VexaClass* vexa_class_from_name_checked_aux(VexaImage* image, const char* name_space, const char* name,
                                            VisitedImages& visited, bool ignore_case, VexaError* error) {
  if (!visited.insert(image)) return nullptr;
  const char* nested = nullptr;
  char buf[1024];
  if (strchr(name, '/')) {
    size_t len = strlen(name);
    // The name must fit in the buffer with its terminator, so a nested name of 1024 characters or
    // more is reported as not found.
    if (len >= sizeof(buf)) return nullptr;
    memcpy(buf, name, len + 1);
    char* slash = strchr(buf, '/');
    *slash = 0;
    // "Outer/Inner/Deeper" becomes name "Outer" and nested "Inner/Deeper". Both point into buf,
    // which must live until finish_nested has run. Forwarded lookups receive just "Outer", and the
    // rest is resolved here on the class they return.
    nested = slash + 1;
    name = buf;
  }

  VexaRuntimeCallbacks* cb = vexa_get_runtime_callbacks();
  // The callback is asked only for case-sensitive lookups in images without exported types, since
  // any forwarders have to be followed by the code below.
  if (!ignore_case && cb->get_class_from_name && vexa_image_get_table_rows(image, VEXA_TABLE_EXPORTEDTYPE) == 0) {
    VexaClass* klass = nullptr;
    // A true return means the callback's answer is final for this image, even when klass is null;
    // then only the modules remain to be searched. A false return falls through to the name cache.
    if (cb->get_class_from_name(image, name_space, name, &klass)) {
      if (!klass) {
        klass = search_modules(image, name_space, name, ignore_case, error);
        if (!is_ok(error)) return nullptr;
      }
      return finish_nested(klass, nested, false);
    }
  }

  uint32_t value = cache_lookup(image, name_space, name, ignore_case);
  // A zero top byte marks a TypeDef row, which becomes a token by adding the table number: row 5
  // gives 0x02000005.
  if (value && (value >> 24) == 0) {
    VexaClass* klass = vexa_class_get_checked(image, 0x02000000u | value, error);
    return finish_nested(klass, nested, ignore_case);
  }
  if (value) {
    VexaClass* klass =
        follow_exported_type(image, value & 0xFFFFFF, name_space, name, visited, ignore_case, error);
    return finish_nested(klass, nested, ignore_case);
  }
  VexaClass* klass = search_modules(image, name_space, name, ignore_case, error);
  return finish_nested(klass, nested, ignore_case);
}

VexaClass* from_name_checked(VexaImage* image, const char* name_space, const char* name, bool ignore_case,
                             VexaError* error) {
  error_init(error);
  VisitedImages visited;
  // A null namespace is turned into the empty string here, because the cache lookup below builds
  // string views from it.
  return vexa_class_from_name_checked_aux(image, name_space ? name_space : "", name, visited, ignore_case, error);
}

// Looks up a type the runtime itself needs. With must_exist, a miss or an error is fatal; without
// it, the error is discarded and both cases return null.
VexaClass* load_critical(VexaImage* image, const char* name_space, const char* name, bool must_exist) {
  VexaError error;
  VexaClass* klass = from_name_checked(image, name_space, name, false, &error);
  // The runtime cannot start without these types: a damaged core library
  // stops start-up with a message that names the file and the reason.
  if (!is_ok(&error)) {
    if (must_exist)
      vexaeg_g_error("Runtime critical type %s.%s not found in %s: %s", name_space, name,
                     vexa_image_get_filename(image), vexa_error_get_message(&error));
    vexa_error_cleanup(&error);
    return nullptr;
  }
  if (!klass && must_exist)
    vexaeg_g_error("Runtime critical type %s.%s not found in %s", name_space, name, vexa_image_get_filename(image));
  return klass;
}

// Remembers a lookup for the life of the process, including a miss. The separate inited flag is
// needed because null is a valid answer in slot. Threads that race here may each do the lookup,
// and each stores its own result.
VexaClass* cached_corlib_class(std::atomic<VexaClass*>& slot, std::atomic<int>& inited, const char* name) {
  if (inited.load(std::memory_order_acquire)) return slot.load(std::memory_order_relaxed);
  VexaClass* klass = load_critical(vexa_get_corlib(), "System.Runtime.InteropServices", name, false);
  slot.store(klass, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_seq_cst);
  // The release store comes after the slot is written, so a reader that sees inited set also sees
  // the slot's value; that is why the slot itself can be read relaxed.
  inited.store(1, std::memory_order_release);
  return klass;
}

}  // namespace

extern "C" {

// Makes sure the image has a name cache and may be called by several threads at once. Each may
// build a map, but one exchange succeeds and the losers delete theirs, so a reader must take the
// pointer from the image again.
void vexa_image_init_name_cache(VexaImage* image) {
  VexaImageClassData* data = vexa_image_class_data(image);
  if (data->name_cache.load(std::memory_order_acquire)) return;
  VexaNameCache* cache = build_name_cache(image);
  vexa_image_lock(image);
  VexaNameCache* expected = nullptr;
  bool installed = data->name_cache.compare_exchange_strong(expected, cache, std::memory_order_acq_rel);
  vexa_image_unlock(image);
  if (!installed) delete cache;
}

void vexa_image_add_to_name_cache(VexaImage* image, const char* name_space, const char* name, uint32_t index) {
  vexa_image_init_name_cache(image);
  VexaNameCache* cache = vexa_image_class_data(image)->name_cache.load(std::memory_order_acquire);
  vexa_image_lock(image);
  auto ns = cache->by_namespace.find(name_space);
  if (ns == cache->by_namespace.end()) {
    // The map's keys are string views, so the text has to outlive the caller's buffer. The copy is
    // kept in the cache's owned list, and the key points into that copy.
    auto* owned = new std::string(name_space);
    cache->owned.push_back(owned);
    ns = cache->by_namespace.emplace(*owned, std::unordered_map<std::string_view, uint32_t>()).first;
  }
  auto it = ns->second.find(name);
  if (it != ns->second.end() && it->second) {
    // A warning, not a stop: a duplicate type in user metadata must not end
    // the process. The newer entry replaces the older one.
    vexaeg_g_warning("overrwritting old token %x on image %s for type %s::%s", it->second, image->name, name_space, name);
    it->second = index;
  } else if (it != ns->second.end()) {
    it->second = index;
  } else {
    auto* owned = new std::string(name);
    cache->owned.push_back(owned);
    ns->second.emplace(*owned, index);
  }
  vexa_image_unlock(image);
}

VexaClass* vexa_class_from_name_checked(VexaImage* image, const char* name_space, const char* name, VexaError* error) {
  return from_name_checked(image, name_space, name, false, error);
}

VexaClass* vexa_class_from_name_case_checked(VexaImage* image, const char* name_space, const char* name,
                                             VexaError* error) {
  return from_name_checked(image, name_space, name, true, error);
}

// Drops the error, so a caller cannot tell a missing type from one that failed to load.
VexaClass* vexa_class_from_name(VexaImage* image, const char* name_space, const char* name) {
  VexaError error;
  VexaClass* klass = from_name_checked(image, name_space, name, false, &error);
  vexa_error_cleanup(&error);
  return klass;
}

VexaClass* vexa_class_try_load_from_name(VexaImage* image, const char* name_space, const char* name) {
  return load_critical(image, name_space, name, false);
}

VexaClass* vexa_class_load_from_name(VexaImage* image, const char* name_space, const char* name) {
  return load_critical(image, name_space, name, true);
}

VexaClass* vexa_class_try_get_handleref_class(void) {
  static std::atomic<VexaClass*> slot;
  static std::atomic<int> inited;
  return cached_corlib_class(slot, inited, "HandleRef");
}

VexaClass* vexa_class_try_get_safehandle_class(void) {
  static std::atomic<VexaClass*> slot;
  static std::atomic<int> inited;
  return cached_corlib_class(slot, inited, "SafeHandle");
}

}  // extern "C"
