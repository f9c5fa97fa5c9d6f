// Opening, sharing, registering and closing images (see image-storage.h).
//
// Locks: `images_mutex` (recursive) guards the loaded-images registries and
// the final reference drop of an image; `images_storage_mutex` guards the
// storage table and is never held while a file is mapped. Neither is held
// while an image is loaded, so two threads may load one file at once: the
// first to register wins and the other closes its copy.
#include "metadata/loader/image-storage.h"

#include <atomic>
#include <string.h>

#include "eglib/glib.h"
#include "eglib/hash-table.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/assembly-refs.h"
#include "metadata/loader/loaded-images.h"
#include "metadata/image/metadata-update.h"
#include "utils/os-mutex.h"
#include "utils/profiler-events.h"
#include "utils/valloc.h"

namespace {

// Recursive, so a thread that already holds it may take it again. It also makes "look up, then add
// a reference" one step: the last reference is dropped under this lock, so an image found in a
// registry cannot reach zero before the finder has counted itself.
VexaOSMutex images_mutex;
VexaOSMutex images_storage_mutex;
GHashTable* images_storage_hash;
GSList* image_loaders;
// Read once from the environment at init. When set, closing an image keeps its record, renamed
// name, version and guid, and invalidates the pool instead of destroying it.
bool debug_assembly_unload;
bool mutex_inited;

struct ImageUnloadHook {
  VexaImageUnloadFunc func;
  void* user_data;
};
GSList* image_unload_hooks;

// Does nothing until vexa_images_init has run, so storages can be created and freed before the
// mutex exists.
void images_storage_lock() {
  if (mutex_inited)
    vexa_os_mutex_lock(&images_storage_mutex);
}
void images_storage_unlock() {
  if (mutex_inited)
    vexa_os_mutex_unlock(&images_storage_mutex);
}

// Images of 4 GiB or more cannot be described by the 32-bit lengths of the
// format; they are refused rather than truncated.
constexpr uint64_t kMaxImageSize = 0xFFFFFFFFull;

// Releases what a storage owns (its mapping or its copy, its key) and the
// record itself.
void image_storage_free(VexaImageStorage* storage) {
  // raw_data stays null for an empty file or a failed mapping, and then there is nothing to unmap.
  // fileio_used picks the unmap call that matches how the bytes were obtained.
  if (storage->raw_buffer_used && storage->raw_data) {
    if (storage->fileio_used)
      vexa_file_unmap_fileio(storage->raw_data, storage->raw_buffer);
    else
      vexa_file_unmap(storage->raw_data, storage->raw_buffer);
  }
  if (storage->raw_data_allocated)
    vexaeg_g_free(storage->raw_buffer);
  vexaeg_g_free(storage->key);
  vexaeg_g_free(storage);
}

// Runs when the last reference goes. The count reaches zero before the table lock is taken, so in
// between another thread may find the dying entry, fail to reference it and publish a new storage
// under the same key.
void vexa_image_storage_dtor(void* self) {
  auto* storage = static_cast<VexaImageStorage*>(self);
  images_storage_lock();
  vexa_assert(storage->ref.ref.load() == 0);
  if (images_storage_hash) {
    auto* published = static_cast<VexaImageStorage*>(vexaeg_g_hash_table_lookup(images_storage_hash, storage->key));
    // Compare the pointers, not just the key: the entry may already belong to a successor with an
    // equal key, and removing that would hide a live storage from later opens.
    if (published == storage)
      vexaeg_g_hash_table_remove(images_storage_hash, storage->key);
  }
  images_storage_unlock();
  // The entry must leave the table before this call, because the table's key is the storage's own
  // key string, which is freed here.
  image_storage_free(storage);
}


// Returns the storage with one reference added for the caller, or null. An entry whose count can
// no longer be raised is being destroyed and is treated as missing.
VexaImageStorage* image_storage_tryaddref(const char* key) {
  VexaImageStorage* found = nullptr;
  images_storage_lock();
  if (images_storage_hash) {
    auto* val = static_cast<VexaImageStorage*>(vexaeg_g_hash_table_lookup(images_storage_hash, key));
    if (val && vexa_refcount_tryincrement(&val->ref))
      found = val;
  }
  images_storage_unlock();
  return found;
}

void image_storage_unref(VexaImageStorage* storage) {
  vexa_refcount_decrement(&storage->ref);
}

// Starts with one reference, the creator's, and its own copy of the key. The storage is not in the
// table until it goes through vexa_image_storage_trypublish.
VexaImageStorage* image_storage_new(const char* key) {
  auto* storage = vexaeg_new0(VexaImageStorage, 1);
  vexa_refcount_init(&storage->ref, vexa_image_storage_dtor);
  storage->key = vexaeg_g_strdup(key);
  return storage;
}

// Drops a storage that was never published (so the destructor must not touch
// the table) but may own a mapping or a copy.
void image_storage_discard_unpublished(VexaImageStorage* storage) {
  image_storage_free(storage);
}

void set_status(VexaImageOpenStatus* status, VexaImageOpenStatus value) {
  if (status)
    *status = value;
}

// Takes over the caller's storage reference without adding one; closing the image gives it back.
// The image itself starts with one reference, owned by the caller. Locks and pool are not set up
// here, so an image that has not yet gone through do_vexa_image_load must not be passed to
// vexa_image_close.
VexaImage* image_new(VexaImageStorage* storage) {
  auto* image = vexaeg_new0(VexaImage, 1);
  image->refs = 1;
  image->storage = storage;
  image->raw_data = storage->raw_data;
  image->raw_data_len = storage->raw_data_len;
  return image;
}

void image_init_locks_and_pool(VexaImage* image) {
  vexa_os_mutex_init_recursive(&image->lock);
  vexa_os_mutex_init_recursive(&image->array_cache_lock);
  image->mempool = vexa_mempool_new_size(512);
  image->property_hash = vexa_property_hash_new();
}

// Loaders are tried in list order and the first match wins; null means that no loader recognises
// the data.
VexaImageLoader* first_matching_loader(VexaImage* image) {
  if (!image_loaders) {
    // Loading may start before vexa_images_init in tools; the PE loader is
    // the only loader in any case.
    return pe_image_match(image) ? &pe_loader : nullptr;
  }
  for (GSList* l = image_loaders; l; l = l->next) {
    auto* loader = static_cast<VexaImageLoader*>(l->data);
    if (loader->match(image))
      return loader;
  }
  return nullptr;
}

void dump_encmap(VexaImage* image) {
  uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_ENCMAP);
  // Tested before the loop so that untraced runs do not decode the whole table.
  if (!rows || !vexa_trace_is_traced(G_LOG_LEVEL_DEBUG, VEXA_TRACE_METADATA_UPDATE))
    return;
  vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_METADATA_UPDATE, "ENCMAP for %s", image->filename);
  for (uint32_t i = 0; i < rows; i++) {
    uint32_t tok = vexa_metadata_decode_row_col(&image->tables[VEXA_TABLE_ENCMAP], (int)i, VEXA_ENCMAP_TOKEN);
    // Rows are printed from 1, as metadata counts them. The top byte of a token is its table
    // number: for 0x06000003 the shift by 24 gives table 6, and the low 24 bits are row 3.
    vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_METADATA_UPDATE, "\t0x%08x: 0x%08x table: %s", i + 1, tok,
               vexa_meta_table_name((int)(tok >> 24)));
  }
}

// Parses an image whose name, flags and alc are already set. On success it returns the same image;
// on failure it closes the image, which also drops the storage reference and frees the name, so
// callers must not touch the image after a null result.
VexaImage* do_vexa_image_load(VexaImage* image, VexaImageOpenStatus* status, uint32_t load_options) {
  vexa_profiler_raise_image_loading(image);
  image_init_locks_and_pool(image);
  vexa_image_set_load_error(nullptr);

  VexaImageLoader* loader = nullptr;
  if (image->metadata_only) {
    // A metadata-only image has no PE headers to match or load, so the loader is fixed here and
    // load_pe_data is skipped below.
    loader = &pe_loader;
  } else {
    loader = first_matching_loader(image);
    if (!loader) {
      vexa_image_set_load_error("the data is not a PE image (no MZ signature)");
      set_status(status, VEXA_IMAGE_INVALID);
      goto invalid_image;
    }
  }
  image->loader = loader;
  // Set in advance, so every later jump to invalid_image already reports a failure; the status
  // becomes OK only at done.
  set_status(status, VEXA_IMAGE_INVALID);

  // Skipping the PE step skips the CLI step as well, since the jump passes over both. Such an
  // image has no assembly_name or module_name set here.
  if (load_options & VEXA_IMAGE_LOAD_SKIP_PE)
    goto done;
  if (!image->metadata_only && !loader->load_pe_data(image))
    goto invalid_image;
  if (!(load_options & VEXA_IMAGE_LOAD_SKIP_CLI)) {
    if (!loader->load_cli_data(image))
      goto invalid_image;
    dump_encmap(image);
    // Row 0 is decoded only when the table has rows; a module without a manifest has no Assembly
    // row and keeps a null assembly_name. The name comes from the string heap and is not copied,
    // so it is not freed with the image's own strings.
    if (vexa_image_get_table_rows(image, VEXA_TABLE_ASSEMBLY) > 0) {
      uint32_t name = vexa_metadata_decode_row_col(&image->tables[VEXA_TABLE_ASSEMBLY], 0, VEXA_ASSEMBLY_NAME);
      image->assembly_name = vexa_metadata_string_heap(image, name);
    }
    if (vexa_image_get_table_rows(image, VEXA_TABLE_MODULE) > 0 && !image->minimal_delta) {
      uint32_t name = vexa_metadata_decode_row_col(&image->tables[VEXA_TABLE_MODULE], 0, VEXA_MODULE_NAME);
      image->module_name = vexa_metadata_string_heap(image, name);
    }
  }

done:
  vexa_profiler_raise_image_loaded(image);
  set_status(status, VEXA_IMAGE_OK);
  return image;

invalid_image:
  vexa_profiler_raise_image_failed(image);
  vexa_image_close(image);
  return nullptr;
}

// Settles the race between threads that loaded one file at once. It consumes the caller's
// reference to the image and returns a referenced one, either the same image or the one registered
// earlier, so callers must go on with the result and not with their argument.
VexaImage* register_image(VexaLoadedImages* li, VexaImage* image) {
  const char* name = image->name;
  GHashTable* loaded_images = vexa_loaded_images_get_hash(li);
  vexa_images_lock();
  auto* image2 = static_cast<VexaImage*>(vexaeg_g_hash_table_lookup(loaded_images, name));
  if (image2) {
    vexa_image_addref(image2);
    vexa_images_unlock();
    // Closing our copy cannot unregister the winner, although both have the same name: the close
    // removes an entry only if it points to the image being closed.
    vexa_image_close(image);
    return image2;
  }
  GHashTable* by_name = vexa_loaded_images_get_by_name_hash(li);
  // The key is the image's own name string, not a copy, so the entry has to be removed before that
  // string is freed or replaced.
  vexaeg_g_hash_table_insert(loaded_images, (void*)name, image);
  // Two files may hold assemblies of the same name; the first one registered keeps the by-name
  // entry and later ones are reachable by path only.
  if (image->assembly_name && !vexaeg_g_hash_table_lookup(by_name, image->assembly_name))
    vexaeg_g_hash_table_insert(by_name, (void*)image->assembly_name, image);
  vexa_images_unlock();
  return image;
}

}  // namespace

void vexa_images_init(void) {
  if (mutex_inited)
    return;
  vexa_os_mutex_init_recursive(&images_mutex);
  vexa_os_mutex_init(&images_storage_mutex);
  images_storage_hash = vexaeg_g_hash_table_new(vexaeg_g_str_hash, vexaeg_g_str_equal);
  debug_assembly_unload = vexaeg_g_hasenv("VEXA_DEBUG_ASSEMBLY_UNLOAD");
  image_loaders = vexaeg_g_slist_prepend(image_loaders, &pe_loader);
  // Set last: the lock functions test this flag, and must not touch a mutex that has not been
  // initialised.
  mutex_inited = true;
}

void vexa_images_lock(void) {
  if (mutex_inited)
    vexa_os_mutex_lock(&images_mutex);
}

void vexa_images_unlock(void) {
  if (mutex_inited)
    vexa_os_mutex_unlock(&images_mutex);
}

void vexa_install_image_unload_hook(VexaImageUnloadFunc func, void* user_data) {
  vexaeg_g_return_if_fail(func != NULL);
  auto* hook = vexaeg_new0(ImageUnloadHook, 1);
  hook->func = func;
  hook->user_data = user_data;
  // Prepending means that the hook installed last runs first when an image is closed.
  image_unload_hooks = vexaeg_g_slist_prepend(image_unload_hooks, hook);
}

// Returns 1 when the candidate is now the one to use, 0 when a live storage already had the key.
// In the second case *out_storage carries a new reference for the caller, who still owns the
// candidate and must discard it; in the first, *out_storage is not written.
int vexa_image_storage_trypublish(VexaImageStorage* candidate, VexaImageStorage** out_storage) {
  int result;
  images_storage_lock();
  auto* val = images_storage_hash
                  ? static_cast<VexaImageStorage*>(vexaeg_g_hash_table_lookup(images_storage_hash, candidate->key))
                  : nullptr;
  if (val && vexa_refcount_tryincrement(&val->ref)) {
    *out_storage = val;
    result = 0;
  } else {
    // Also reached when the key is held by a storage that is being destroyed. The candidate's key
    // has to replace the old one along with the value, because the old key string is freed
    // together with the dying storage.
    if (images_storage_hash)
      vexaeg_g_hash_table_insert_replace(images_storage_hash, candidate->key, candidate, true);
    result = 1;
  }
  images_storage_unlock();
  return result;
}

// Creates (or shares) the storage of a file. Null with the status set when
// the file cannot be opened or is too large.
static VexaImageStorage* image_storage_open(const char* fname, VexaImageOpenStatus* status) {
  // The fast path for a file that is already mapped. The table lock is released before mapping, so
  // the publish step below has to check the key again.
  VexaImageStorage* storage = image_storage_tryaddref(fname);
  if (storage)
    return storage;
  VexaFileMap* filed = vexa_file_map_open(fname);
  if (!filed) {
    set_status(status, VEXA_IMAGE_FILE_ERROR);
    return nullptr;
  }
  uint64_t size = vexa_file_map_size(filed);
  // A size of 0xFFFFFFFF bytes still fits raw_data_len and passes; 0x100000000 would be cut to 0
  // by the cast below and is refused.
  if (size > kMaxImageSize) {
    vexa_file_map_close(filed);
    vexa_image_set_load_error("file of %llu bytes is 4 GiB or larger", (unsigned long long)size);
    set_status(status, VEXA_IMAGE_INVALID);
    return nullptr;
  }
  storage = image_storage_new(fname);
  storage->raw_buffer_used = 1;
  storage->raw_data_len = (uint32_t)size;
  // An empty file is not mapped, so raw_data stays null; do_vexa_image_open tests for that.
  if (size) {
    void* handle = nullptr;
    void* data = vexa_file_map((size_t)size, VEXA_MMAP_READ | VEXA_MMAP_PRIVATE, vexa_file_map_fd(filed), 0, &handle);
    if (!data) {
      data = vexa_file_map_fileio((size_t)size, VEXA_MMAP_READ | VEXA_MMAP_PRIVATE, vexa_file_map_fd(filed), 0,
                                  &handle);
      // Records that the fallback supplied the bytes, so that image_storage_free releases them
      // with the matching call.
      storage->fileio_used = data != nullptr;
    }
    storage->raw_data = static_cast<char*>(data);
    storage->raw_buffer = handle;
  }
  vexa_file_map_close(filed);

  VexaImageStorage* other = nullptr;
  if (!vexa_image_storage_trypublish(storage, &other)) {
    // Another thread mapped the same file first: unmap ours and use the storage returned with a
    // reference already added.
    image_storage_discard_unpublished(storage);
    storage = other;
  }
  return storage;
}

// Opens without consulting or updating the loaded-images registry. absfname is owned here until it
// becomes image->name, so each earlier exit frees it.
VexaImage* do_vexa_image_open(VexaAssemblyLoadContext* alc, const char* fname, VexaImageOpenStatus* status,
                              const VexaImageOpenOptions* options) {
  uint32_t load_options = options ? options->load_options : 0;
  uint32_t open_flags = options ? options->open_flags : 0;
  char* absfname = vexa_path_resolve_symlinks(fname);
  VexaImageStorage* storage = image_storage_open(absfname, status);
  if (!storage) {
    vexaeg_g_free(absfname);
    return nullptr;
  }
  VexaImage* image = image_new(storage);
  // The image has no locks, pool or image_info yet, so it is taken apart by hand instead of
  // through vexa_image_close.
  if (!image->raw_data) {
    image_storage_unref(storage);
    vexaeg_g_free(image);
    vexaeg_g_free(absfname);
    vexa_image_set_load_error("the file is empty");
    set_status(status, VEXA_IMAGE_INVALID);
    return nullptr;
  }
  // The flags must be in place before do_vexa_image_load, which reads metadata_only to decide
  // which steps to run.
  image->not_executable = (open_flags & VEXA_IMAGE_OPEN_NOT_EXECUTABLE) != 0;
  image->metadata_only = (open_flags & VEXA_IMAGE_OPEN_METADATA_ONLY) != 0;
  image->name = absfname;
  image->filename = vexaeg_g_strdup(absfname);
  image->image_info = vexaeg_new0(VexaCLIImageInfo, 1);
  image->alc = alc;
  return do_vexa_image_load(image, status, load_options);
}

VexaImage* vexa_image_open_a_lot(VexaAssemblyLoadContext* alc, const char* fname, VexaImageOpenStatus* status,
                                 const VexaImageOpenOptions* options) {
  VexaLoadedImages* li = vexa_alc_get_loaded_images(alc);
  char* absfname = vexa_path_resolve_symlinks(fname);
  vexa_images_lock();
  // The key is the path with symlinks resolved, so two links to one file find the same image. A
  // hit returns that image as it was first loaded; the options of this call are not applied to it.
  auto* image = static_cast<VexaImage*>(vexaeg_g_hash_table_lookup(vexa_loaded_images_get_hash(li), absfname));
  vexaeg_g_free(absfname);
  if (image) {
    vexa_image_addref(image);
    vexa_images_unlock();
    set_status(status, VEXA_IMAGE_OK);
    return image;
  }
  vexa_images_unlock();
  image = do_vexa_image_open(alc, fname, status, options);
  if (!image)
    return nullptr;
  // The lock was not held during loading, so another thread may have registered the same path
  // meanwhile; register_image decides which image is returned.
  return register_image(li, image);
}

VexaImage* vexa_image_open_metadata_only(VexaAssemblyLoadContext* alc, const char* fname,
                                         VexaImageOpenStatus* status) {
  VexaImageOpenOptions options = {0, VEXA_IMAGE_OPEN_METADATA_ONLY};
  // The result is not registered: two calls for one path give two separate images, though they can
  // share one storage. Its flags also stay away from images found by vexa_image_open_a_lot.
  return do_vexa_image_open(alc, fname, status, &options);
}

VexaImageStorage* vexa_image_storage_new_raw_data(char* datac, uint32_t data_len, int raw_data_allocated,
                                                  const char* name) {
  // Unnamed data is keyed by its address, so the same buffer opened twice shares one storage. With
  // a name, the name alone decides: if a storage is already published under it, that one is
  // returned and datac is not used.
  char* key = name ? vexaeg_g_strdup(name) : vexaeg_g_strdup_printf("data-%p", (void*)datac);
  VexaImageStorage* published = image_storage_tryaddref(key);
  if (published) {
    vexaeg_g_free(key);
    return published;
  }
  auto* storage = vexaeg_new0(VexaImageStorage, 1);
  vexa_refcount_init(&storage->ref, vexa_image_storage_dtor);
  storage->key = key;
  // When set, the storage frees the buffer with its last reference. When clear, the buffer remains
  // the caller's and must stay valid for as long as the storage lives.
  storage->raw_data_allocated = raw_data_allocated ? 1 : 0;
  storage->raw_buffer = datac;
  storage->raw_data = datac;
  storage->raw_data_len = data_len;
  VexaImageStorage* other = nullptr;
  if (!vexa_image_storage_trypublish(storage, &other)) {
    // Another thread published a storage under the key first: share it. The
    // buffer stays the caller's, who frees its copy.
    storage->raw_data_allocated = 0;
    image_storage_discard_unpublished(storage);
    storage = other;
  }
  return storage;
}

VexaImage* vexa_image_open_from_data_internal(VexaAssemblyLoadContext* alc, char* data, uint32_t data_len,
                                              int need_copy, VexaImageOpenStatus* status, int metadata_only,
                                              const char* name, const char* filename) {
  if (!data || !data_len) {
    set_status(status, VEXA_IMAGE_INVALID);
    return nullptr;
  }
  char* datac = data;
  if (need_copy) {
    datac = static_cast<char*>(vexaeg_try_malloc(data_len));
    if (!datac) {
      set_status(status, VEXA_IMAGE_FILE_ERROR);
      return nullptr;
    }
    memcpy(datac, data, data_len);
  }
  VexaImageStorage* storage = vexa_image_storage_new_raw_data(datac, data_len, need_copy, name);
  // Covers both ways of ending up with a shared storage: the early lookup and a lost publish. In
  // neither case did the storage take the copy.
  if (need_copy && storage->raw_buffer != datac)
    vexaeg_g_free(datac);  // an existing storage is shared; the copy is not needed
  VexaImage* image = image_new(storage);
  image->name = name ? vexaeg_g_strdup(name) : vexaeg_g_strdup_printf("data-%p", (void*)datac);
  image->filename = filename ? vexaeg_g_strdup(filename) : nullptr;
  image->metadata_only = metadata_only ? 1 : 0;
  image->image_info = vexaeg_new0(VexaCLIImageInfo, 1);
  image->alc = alc;
  image = do_vexa_image_load(image, status, 0);
  if (!image)
    return nullptr;
  // If an image of this name is already registered, that image is returned and the one just loaded
  // is closed.
  return register_image(vexa_alc_get_loaded_images(alc), image);
}

// The caller must already hold a reference, or hold the images lock with the image found in a
// registry; otherwise the count could be reaching zero at the same time.
void vexa_image_addref(VexaImage* image) {
  __atomic_add_fetch(&image->refs, 1, __ATOMIC_SEQ_CST);
}

void vexa_image_init(VexaImage* image) {
  image_init_locks_and_pool(image);
}

// First half of closing: returns 1 when this was the last reference and everything but the pool,
// the record and the arrays of child images and references is gone. The caller must then call
// vexa_image_close_finish exactly once. On 0 the image is still in use by others and must not be
// finished.
int vexa_image_close_except_pools(VexaImage* image) {
  vexaeg_g_return_val_if_fail(image != NULL, 0);

  vexa_images_lock();
  // The decrement happens under the images lock, so no lookup can revive the image between the
  // count reaching zero and its removal from the registries.
  if (__atomic_sub_fetch(&image->refs, 1, __ATOMIC_SEQ_CST) > 0) {
    vexa_images_unlock();
    return 0;
  }
  if (image->alc && image->alc->loaded_images) {
    VexaLoadedImages* li = image->alc->loaded_images;
    GHashTable* loaded_images = vexa_loaded_images_get_hash(li);
    // The entry may belong to another image with the same name, such as the winner in
    // register_image, so it is removed only if it is this one. This must come before the name is
    // freed and the storage released, since the keys point into them.
    if (image->name && vexaeg_g_hash_table_lookup(loaded_images, image->name) == image)
      vexaeg_g_hash_table_remove(loaded_images, image->name);
    GHashTable* by_name = vexa_loaded_images_get_by_name_hash(li);
    if (image->assembly_name && vexaeg_g_hash_table_lookup(by_name, image->assembly_name) == image)
      vexaeg_g_hash_table_remove(by_name, image->assembly_name);
  }
  vexa_images_unlock();

  vexa_profiler_raise_image_unloading(image);
  vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_ASSEMBLY, "Unloading image %s [%p].", image->name, (void*)image);
  // Hooks run after the image has left the registries but before its storage, references and pool
  // go, so they can still read its metadata.
  for (GSList* l = image_unload_hooks; l; l = l->next) {
    auto* hook = static_cast<ImageUnloadHook*>(l->data);
    hook->func(image, hook->user_data);
  }
  vexa_metadata_update_cleanup_on_close(image);

  if (image->references && !image->is_dynamic) {
    for (int32_t i = 0; i < image->nreferences; i++) {
      VexaAssembly* ref = image->references[i];
      // The value -1 is a marker stored in place of an assembly and must not be dereferenced.
      if (ref && ref != (VexaAssembly*)-1) {
        if (!vexa_assembly_close_except_image_pools(ref))
          image->references[i] = nullptr;
      }
    }
  } else if (image->references) {
    // A dynamic image frees just the array; the assemblies in it are not closed here.
    vexaeg_g_free(image->references);
    image->references = nullptr;
  }

  if (image->storage) {
    if (image->storage->raw_data_allocated) {
      // The bytes go with the storage: forget every pointer into them.
      image->raw_metadata = nullptr;
      if (image->image_info && image->image_info->cli_sections) {
        for (int i = 0; i < image->image_info->cli_section_count; i++) {
          char* p = static_cast<char*>(image->image_info->cli_sections[i]);
          // Half-open range: with raw_data at 0x1000 and a length of 0x200, a section at 0x11FF is
          // cleared and one at 0x1200 is kept.
          if (p >= image->raw_data && p < image->raw_data + image->raw_data_len)
            image->image_info->cli_sections[i] = nullptr;
        }
      }
    }
    image_storage_unref(image->storage);
    image->storage = nullptr;
  }

  // In debug mode the record outlives the close, and the changed name makes a stale pointer to it
  // recognisable.
  if (debug_assembly_unload) {
    char* old_name = image->name;
    image->name = vexaeg_g_strdup_printf("%s - UNLOADED", old_name);
    vexaeg_g_free(old_name);
  } else {
    vexaeg_g_free(image->name);
    image->name = nullptr;
    vexaeg_g_free(image->version);
    image->version = nullptr;
  }
  vexaeg_g_free(image->filename);
  image->filename = nullptr;

  vexaeg_g_free(image->referenced_table_rows);
  image->referenced_table_rows = nullptr;
  if (image->image_info) {
    vexaeg_g_free(image->image_info->cli_section_tables);
    vexaeg_g_free(image->image_info->cli_sections);
    vexaeg_g_free(image->image_info);
    image->image_info = nullptr;
  }

  if (image->files) {
    for (uint32_t i = 0; i < image->file_count; i++) {
      if (image->files[i] && !vexa_image_close_except_pools(image->files[i]))
        image->files[i] = nullptr;
    }
  }
  if (image->modules) {
    for (uint32_t i = 0; i < image->module_count; i++) {
      if (image->modules[i] && !vexa_image_close_except_pools(image->modules[i]))
        image->modules[i] = nullptr;
    }
  }
  vexaeg_g_free(image->modules_loaded);
  image->modules_loaded = nullptr;
  if (image->has_updates)
    vexa_metadata_update_image_close_except_pools_all(image);
  if (image->property_hash) {
    vexa_property_hash_destroy(image->property_hash);
    image->property_hash = nullptr;
  }
  vexa_os_mutex_destroy(&image->lock);
  vexa_os_mutex_destroy(&image->array_cache_lock);
  if (!debug_assembly_unload) {
    vexaeg_g_free(image->guid);
    image->guid = nullptr;
  }
  vexa_profiler_raise_image_unloaded(image);
  return 1;
}

// Second half of closing, valid only after vexa_image_close_except_pools returned 1. It walks the
// same references, files and modules again and finishes those whose slots were left set, then
// releases this image's pool and record. The pool goes last, after the children have been
// finished.
void vexa_image_close_finish(VexaImage* image) {
  if (image->references && !image->is_dynamic) {
    for (int32_t i = 0; i < image->nreferences; i++) {
      VexaAssembly* ref = image->references[i];
      if (ref && ref != (VexaAssembly*)-1)
        vexa_assembly_close_finish(ref);
    }
    vexaeg_g_free(image->references);
    image->references = nullptr;
  }
  if (image->files) {
    for (uint32_t i = 0; i < image->file_count; i++)
      if (image->files[i])
        vexa_image_close_finish(image->files[i]);
    vexaeg_g_free(image->files);
    image->files = nullptr;
  }
  if (image->modules) {
    for (uint32_t i = 0; i < image->module_count; i++)
      if (image->modules[i])
        vexa_image_close_finish(image->modules[i]);
    vexaeg_g_free(image->modules);
    image->modules = nullptr;
  }
  if (image->has_updates)
    vexa_metadata_update_image_close_all(image);
  if (!debug_assembly_unload) {
    vexa_mempool_destroy(image->mempool);
    vexaeg_g_free(image);
  } else {
    vexa_mempool_invalidate(image->mempool);
  }
}

void vexa_image_close(VexaImage* image) {
  if (vexa_image_close_except_pools(image))
    vexa_image_close_finish(image);
}

VexaImage* vexa_image_load_module_checked(VexaImage* image, int idx, VexaError* error) {
  (void)error;
  // Module indexes count from 1: with module_count 3, indexes 1 to 3 map to slots 0 to 2, while 0,
  // negative values and 4 give null. The slot is returned as it is, without a new reference.
  if (idx <= 0 || (uint32_t)idx > image->module_count)
    return nullptr;
  return image->modules[idx - 1];
}

// A File row names a module beside the manifest. Only a plain file name is
// accepted: separators or "." and ".." would let a hostile assembly open any
// file of the system as one of its modules.
static bool is_plain_file_name(const char* name) {
  if (!name[0] || strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
    return false;
  return strchr(name, '/') == nullptr && strchr(name, '\\') == nullptr;
}

// Returns the module named by a File row, counted from 1, opening it on first use and caching it
// in image->files. The cached reference belongs to the image, which drops it on close, so the
// caller gets none of its own. Null without an error set is possible, for a bad index, a refused
// name or a failed open.
VexaImage* vexa_image_load_file_for_image_checked(VexaImage* image, uint32_t fileidx, VexaError* error) {
  uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_FILE);
  if (fileidx < 1 || fileidx > rows)
    return nullptr;

  vexa_image_lock(image);
  if (image->files && image->files[fileidx - 1]) {
    VexaImage* existing = image->files[fileidx - 1];
    vexa_image_unlock(image);
    return existing;
  }
  // The lock is not held while the file is opened, so the slot has to be checked again afterwards.
  vexa_image_unlock(image);

  uint32_t name_idx = vexa_metadata_decode_row_col(&image->tables[VEXA_TABLE_FILE], (int)fileidx - 1, VEXA_FILE_NAME);
  const char* fname = vexa_metadata_string_heap(image, name_idx);
  if (!is_plain_file_name(fname)) {
    vexa_trace(G_LOG_LEVEL_WARNING, VEXA_TRACE_ASSEMBLY, "File row %u of %s names '%s', which is not a plain file name",
               fileidx, image->name, fname);
    return nullptr;
  }
  // The module is looked for beside the image: for /app/main.dll and a row naming extra.netmodule,
  // the path is /app/extra.netmodule.
  char* base_dir = vexaeg_g_path_get_dirname(image->name);
  char* module_ref = vexaeg_g_build_path("/", base_dir, fname, (const char*)NULL);
  vexaeg_g_free(base_dir);
  VexaImageOpenStatus status;
  VexaImage* res = vexa_image_open_a_lot(vexa_alc_get_default(), module_ref, &status, nullptr);
  vexaeg_g_free(module_ref);
  if (!res)
    return nullptr;

  vexa_image_lock(image);
  if (image->files && image->files[fileidx - 1]) {
    VexaImage* existing = image->files[fileidx - 1];
    vexa_image_unlock(image);
    // Another thread filled the slot first; this drops the reference that our own open added.
    vexa_image_close(res);
    return existing;
  }
  // A module image can belong to one assembly only. The message is built before res is closed,
  // because it uses the name of res.
  if (res->assembly && image->assembly && res->assembly != image->assembly) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE,
                         "Attempted to load module %s which has already been loaded by assembly %s. This is not "
                         "supported in Vexa.",
                         res->name, vexa_image_get_filename(vexa_assembly_get_image_internal(res->assembly)));
    vexa_image_unlock(image);
    vexa_image_close(res);
    return nullptr;
  }
  __atomic_store_n(&res->assembly, image->assembly, __ATOMIC_SEQ_CST);
  // Modules already loaded under this one inherit the assembly unless they have an owner.
  for (uint32_t i = 0; i < res->module_count; i++) {
    if (res->modules[i] && !res->modules[i]->assembly)
      res->modules[i]->assembly = image->assembly;
  }
  // Allocated on first use with one slot per File row, zeroed, so null means "not loaded yet".
  if (!image->files) {
    image->files = vexaeg_new0(VexaImage*, rows);
    image->file_count = rows;
  }
  image->files[fileidx - 1] = res;
  vexa_image_unlock(image);
  return res;
}

// ---------------------------------------------------------------------------
// Loaded-images registry

void vexa_loaded_images_init(VexaLoadedImages* li, VexaAssemblyLoadContext* owner) {
  li->owner = owner;
  li->loaded_images_hash = vexaeg_g_hash_table_new(vexaeg_g_str_hash, vexaeg_g_str_equal);
  li->loaded_images_by_name_hash = vexaeg_g_hash_table_new(vexaeg_g_str_hash, vexaeg_g_str_equal);
}

GHashTable* vexa_loaded_images_get_hash(VexaLoadedImages* li) {
  vexa_assert(li != NULL);
  return li->loaded_images_hash;
}

GHashTable* vexa_loaded_images_get_by_name_hash(VexaLoadedImages* li) {
  vexa_assert(li != NULL);
  return li->loaded_images_by_name_hash;
}

VexaLoadedImages* vexa_alc_get_loaded_images(VexaAssemblyLoadContext* alc) {
  vexa_assert(alc);
  vexa_assert(alc->loaded_images);
  return alc->loaded_images;
}

// Drops a reference and, if it was the last, removes the image from both registries as the close
// does. It returns 1 in that case but releases nothing else: storage, locks and pool are left as
// they are. Unlike the close, it requires the image to have an alc with a registry.
int vexa_loaded_images_remove_image(VexaImage* image) {
  vexa_images_lock();
  if (__atomic_sub_fetch(&image->refs, 1, __ATOMIC_SEQ_CST) > 0) {
    vexa_images_unlock();
    return 0;
  }
  VexaAssemblyLoadContext* alc = image->alc;
  vexa_assert(alc);
  vexa_assert(alc->loaded_images);
  VexaLoadedImages* li = alc->loaded_images;
  if (image->name && vexaeg_g_hash_table_lookup(li->loaded_images_hash, image->name) == image)
    vexaeg_g_hash_table_remove(li->loaded_images_hash, image->name);
  if (image->assembly_name && vexaeg_g_hash_table_lookup(li->loaded_images_by_name_hash, image->assembly_name) == image)
    vexaeg_g_hash_table_remove(li->loaded_images_by_name_hash, image->assembly_name);
  vexa_images_unlock();
  return 1;
}
