// Dynamic image records: creation, destruction, the token registry, the blob
// cache and table growth, and the process-wide list of live dynamic images.
#include "metadata/reflection/dynamic-token-lookup.h"
#include "metadata/types/dynamic-image-lookup.h"
#include "metadata/reflection/dynamic-image.h"

#include <string.h>

#include <mutex>

#include "eglib/glib.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/image-storage.h"
#include "metadata/loader/type-identity.h"
#include "metadata/objects/object.h"
#include "metadata/types/class-record.h"
#include "utils/os-mutex.h"
#include "utils/profiler-events.h"
#include "utils/suspend-policy.h"

extern "C" {

// Builds and tears down the in-memory image behind emitted code. vexa_dynamic_image_create fills a
// zeroed record, seeds its heaps, code stream and row counters, and enters it in the process-wide
// list. After that, tokens are registered and looked up under the image's own lock, blobs are
// added through a cache that drops duplicates, and tables grow on demand. The list has its own
// mutex, set up once together with the unload hook and the dynamic token lookups. On close the
// hook checks the list, frees what the image owns and takes it off the list.
const uint8_t vexa_dynamic_table_sizes[VEXA_DYN_TABLE_COUNT] = {
    5, 3, 6, 0, 3, 0, 6, 0, 3, 2, 3, 4, 3, 2, 3, 3,  // Module .. ClassLayout
    2, 1, 2, 0, 3, 2, 0, 3, 3, 3, 1, 1, 4, 2, 0, 0,  // FieldLayout .. ENCMap
    9, 1, 3, 9, 2, 4, 3, 5, 4, 2, 4, 2, 2,           // Assembly .. GenericParamConstraint
};

}  // extern "C"

namespace {

// Emitted into the code stream so that it keeps the shape of a PE image:
// the entry stub, the import tables and names and the CLI header area.
const uint8_t kEntryCode[16] = {0xFF, 0x25};
const char kCorExeMain[] = "_CorExeMain";  // 12 bytes with the terminator
// The runtime library's name in the import table: reserved, never read.
constexpr uint32_t kRuntimeLibraryNameSize = 12;

// Guards dynamic_images. It is usable only after vexa_dynamic_images_init, which is why adding,
// removing and vexa_dynamic_image_is_live call that first.
VexaOSMutex dynamic_images_mutex;
std::once_flag dynamic_images_once;
// Null until the first image is added, so readers test it before they scan. It holds plain
// pointers and does not own the images.
GPtrArray* dynamic_images;
VexaOSMutex method_to_dyn_method_lock;

bool is_listed(VexaImage* image);

// Closing a dynamic image releases what it owns before the loader frees the
// record and its pool.
void free_on_close(VexaImage* image, void*) {
  // The flag test is cheap and spares file images the scan. The list test makes a second close
  // harmless, because vexa_dynamic_image_free removes the image from the list. The cast holds
  // because the VexaImage is the first member of the record.
  if (image->is_dynamic && is_listed(image)) vexa_dynamic_image_free(reinterpret_cast<VexaDynamicImage*>(image));
}

void init_dynamic_images() {
  // The mutex comes before the hook, since free_on_close locks it through is_listed as soon as an
  // image is unloaded.
  vexa_os_mutex_init(&dynamic_images_mutex);
  vexa_install_image_unload_hook(free_on_close, nullptr);
  vexa_install_dynamic_token_lookup(vexa_reflection_lookup_dynamic_token);
  vexa_install_dynamic_signature_lookup(vexa_reflection_lookup_signature);
}

// Compares addresses and never reads through `image`, so any pointer may be asked about. The guard
// ends on return, which lets free_on_close go on to dynamic_images_remove and take the same mutex
// again.
bool is_listed(VexaImage* image) {
  vexa::OSMutexGuard guard(&dynamic_images_mutex);
  if (!dynamic_images) return false;
  for (uint32_t i = 0; i < dynamic_images->len; i++)
    if (vexaeg_g_ptr_array_index(dynamic_images, i) == image) return true;
  return false;
}

// The init call stands before the guard because it creates the mutex. As each creation ends here,
// the first image also installs the unload hook and token lookups.
void dynamic_images_add(VexaDynamicImage* image) {
  vexa_dynamic_images_init();
  vexa::OSMutexGuard guard(&dynamic_images_mutex);
  if (!dynamic_images) dynamic_images = vexaeg_g_ptr_array_new();
  vexaeg_g_ptr_array_add(dynamic_images, image);
}

void dynamic_images_remove(VexaDynamicImage* image) {
  vexa_dynamic_images_init();
  vexa::OSMutexGuard guard(&dynamic_images_mutex);
  if (dynamic_images) vexaeg_g_ptr_array_remove(dynamic_images, image);
}

// The typespec and typeref caches compare types structurally.
uint32_t type_hash(const void* t) { return vexa_metadata_type_hash(static_cast<const VexaType*>(t)); }
bool type_equal(const void* a, const void* b) {
  return vexa_metadata_type_equal(static_cast<const VexaType*>(a), static_cast<const VexaType*>(b));
}

// The registry is read and written under the image lock, taken from a
// GC-safe region so that a thread waiting for it never holds up a collection.
void lock_registry(VexaDynamicImage* image) {
  VEXA_ENTER_GC_SAFE;
  vexa_image_lock(&image->image);
  VEXA_EXIT_GC_SAFE;
}

// The order of the calls is the layout of the stream, and the returned offsets are kept in the
// image for the parts that are referred to later. The stream is aligned just before the CLI header
// area, after names of uneven length.
void write_code_stream(VexaDynamicImage* image) {
  VexaDynamicStream* code = &image->code;
  vexa_dynstream_add_data(code, kEntryCode, sizeof kEntryCode);
  image->iat_offset = vexa_dynstream_add_zero(code, 8);
  image->idt_offset = vexa_dynstream_add_zero(code, 40);
  image->imp_names_offset = vexa_dynstream_add_zero(code, 2);
  vexa_dynstream_add_data(code, kCorExeMain, sizeof kCorExeMain);
  vexa_dynstream_add_zero(code, kRuntimeLibraryNameSize);
  image->ilt_offset = vexa_dynstream_add_zero(code, 8);
  vexa_dynstream_data_align(code);
  image->cli_header_offset = vexa_dynstream_add_zero(code, VEXA_CLI_HEADER_READ_SIZE);
}

void free_blob_key(void* key, void*, void*) { vexaeg_g_free(key); }

}  // namespace

extern "C" {

// Cheap to repeat: the setup runs once even when several threads arrive together, and the others
// wait until it is done.
void vexa_dynamic_images_init(void) { std::call_once(dynamic_images_once, init_dynamic_images); }

void vexa_reflection_emit_init(void) {
  static std::once_flag once;
  vexa_dynamic_images_init();
  std::call_once(once, [] { vexa_os_mutex_init_recursive(&method_to_dyn_method_lock); });
}

// The record is zeroed, so fields not set here start as null or 0. The loading event is raised
// before anything is filled in, the loaded event once heaps and tables are ready.
VexaDynamicImage* vexa_dynamic_image_create(VexaAssembly* assembly, char* assembly_name, char* module_name) {
  auto* image = static_cast<VexaDynamicImage*>(vexaeg_malloc0(sizeof(VexaDynamicImage)));
  vexa_profiler_raise_image_loading(&image->image);

  image->image.is_dynamic = 1;
  // Both fields point to one string, so it may be freed through only one of them.
  image->image.name = assembly_name;
  image->image.assembly_name = assembly_name;
  image->image.module_name = module_name;
  image->image.version = vexaeg_g_strdup("v4.0.30319");
  image->image.metadata_major = 1;
  image->image.metadata_minor = 1;
  image->image.references = static_cast<VexaAssembly**>(vexaeg_malloc0(sizeof(VexaAssembly*)));
  image->image.nreferences = 1;
  image->image.refs = 1;
  vexa_image_init(&image->image);

  // Null functions mean hashing and comparing by pointer value, which suits keys that are runtime
  // records or tokens. Types need structural comparison instead, because equal types can be
  // separate VexaType records.
  image->method_aux_hash = vexaeg_g_hash_table_new(nullptr, nullptr);
  image->vararg_aux_hash = vexaeg_g_hash_table_new(nullptr, nullptr);
  image->handleref = vexaeg_g_hash_table_new(nullptr, nullptr);
  // The values are managed objects, so this table and the next are GC-aware ones rather than plain
  // hash tables.
  image->tokens = vexa_g_hash_table_new_type(nullptr, nullptr, VEXA_HASH_VALUE_GC, 10, image,
                                             "Reflection Dynamic Image Token Table");
  image->generic_def_objects = vexa_g_hash_table_new_type(nullptr, nullptr, VEXA_HASH_VALUE_GC, 10, image,
                                                          "Reflection Dynamic Image Generic Definition Table");
  image->typespec = vexaeg_g_hash_table_new(type_hash, type_equal);
  image->typeref = vexaeg_g_hash_table_new(type_hash, type_equal);
  image->blob_cache = vexaeg_g_hash_table_new(vexa_blob_entry_hash, vexa_blob_entry_equal);

  vexa_dynstream_init(&image->sheap);
  vexa_dynstream_add_zero(&image->us, 1);
  const uint8_t empty_blob = 0;
  // The single zero byte is a compressed length of 0, the empty blob. Going through the cache
  // means that later requests for an empty blob get this entry back.
  vexa_dynamic_image_add_to_blob_cached(image, &empty_blob, 1, nullptr, 0);

  write_code_stream(image);

  // Indexes start at 1 because row 0 is unused. Table numbers without columns get 0, and
  // vexa_dynimage_alloc_table asserts when asked to grow one of those.
  for (int i = 0; i < VEXA_DYN_TABLE_COUNT; i++) {
    image->tables[i].next_idx = 1;
    image->tables[i].columns = vexa_dynamic_table_sizes[i];
  }

  image->image.assembly = assembly;
  image->pe_kind = 1;
  image->machine = 0x14c;
  vexa_profiler_raise_image_loaded(&image->image);

  dynamic_images_add(image);
  return image;
}

// Whatever the mode, the new object ends up under the token; the mode only decides about a
// warning. If token T holds object A, registering B warns under NEW and SAME_OBJECT but not under
// OVERWRITE, while registering A again warns only under NEW. The object must not be null or a
// RuntimeEnumBuilder.
void vexa_dynamic_image_register_token(VexaDynamicImage* image, uint32_t token, VexaObjectHandle obj, uint32_t mode) {
  VexaObject* raw = vexa_handle_get(obj);
  vexa_assert(raw);
  vexa_assert(strcmp(vexa_object_get_class(raw)->name, "RuntimeEnumBuilder") != 0);
  vexa_assert(mode <= VEXA_DYN_IMAGE_TOK_OVERWRITE);

  // Lookup and insert share one hold of the lock, so no other registration can slip in between the
  // check and the store.
  lock_registry(image);
  auto* prev = static_cast<VexaObject*>(vexa_g_hash_table_lookup(image->tokens, (void*)(uintptr_t)token));
  if (prev) {
    if (mode == VEXA_DYN_IMAGE_TOK_NEW)
      vexaeg_g_warning("%s: Unexpected previous object when called with VEXA_DYN_IMAGE_TOK_NEW",
                       "vexa_dynamic_image_register_token");
    else if (mode == VEXA_DYN_IMAGE_TOK_SAME_OBJECT && prev != raw)
      vexaeg_g_warning("%s: condition `prev == VEXA_HANDLE_RAW (obj)' not met", "vexa_dynamic_image_register_token");
  }
  vexa_g_hash_table_insert(image->tokens, (void*)(uintptr_t)token, raw);
  vexa_image_unlock(&image->image);
}

VexaObject* vexa_dynamic_image_lookup_token_raw(VexaDynamicImage* image, uint32_t token) {
  lock_registry(image);
  auto* obj = static_cast<VexaObject*>(vexa_g_hash_table_lookup(image->tokens, (void*)(uintptr_t)token));
  vexa_image_unlock(&image->image);
  return obj;
}

VexaObjectHandle vexa_dynamic_image_get_registered_token(VexaDynamicImage* image, uint32_t token, VexaError* error) {
  error_init(error);
  return vexa_handle_new(vexa_dynamic_image_lookup_token_raw(image, token), nullptr);
}

// Hashes the payload without its length prefix, as h * 31 + byte with bytes taken as signed. The
// payload 01 02 gives 1 * 31 + 2 = 33, and a single FF gives 0xFFFFFFFF. An empty payload hashes
// to 0, which also avoids reading payload[0].
uint32_t vexa_blob_entry_hash(const void* key) {
  const char* p = static_cast<const char*>(key);
  const char* payload;
  uint32_t len = vexa_metadata_decode_value(p, &payload);
  if (!len) return 0;
  uint32_t h = (uint32_t)(int32_t)(int8_t)payload[0];
  for (uint32_t i = 1; i < len; i++) h = h * 31 + (uint32_t)(int32_t)(int8_t)payload[i];
  return h;
}

// Lengths are compared first, so memcmp never runs past the shorter payload.
bool vexa_blob_entry_equal(const void* a, const void* b) {
  const char *pa, *pb;
  uint32_t la = vexa_metadata_decode_value(static_cast<const char*>(a), &pa);
  uint32_t lb = vexa_metadata_decode_value(static_cast<const char*>(b), &pb);
  return la == lb && memcmp(pa, pb, la) == 0;
}

// The two pieces are joined into one key because hash and equality need prefix and payload in one
// run of memory. `b2` may be null when `s2` is 0.
uint32_t vexa_dynamic_image_add_to_blob_cached(VexaDynamicImage* image, const void* b1, uint32_t s1, const void* b2,
                                               uint32_t s2) {
  char* key = static_cast<char*>(vexaeg_malloc((size_t)s1 + s2));
  memcpy(key, b1, s1);
  if (s2) memcpy(key + s1, b2, s2);
  void* orig_key;
  void* cached;
  // The extended lookup tells a hit at offset 0 from a miss, which a plain lookup would both
  // answer with null.
  if (vexaeg_g_hash_table_lookup_extended(image->blob_cache, key, &orig_key, &cached)) {
    vexaeg_g_free(key);
    return (uint32_t)(uintptr_t)cached;
  }
  uint32_t idx = vexa_dynstream_add_data(&image->blob, b1, s1);
  if (s2) vexa_dynstream_add_data(&image->blob, b2, s2);
  // The cache now owns `key`; vexa_dynamic_image_free releases it. On a hit the key was freed
  // above and the stored one stays.
  vexaeg_g_hash_table_insert(image->blob_cache, key, (void*)(uintptr_t)idx);
  return idx;
}

// Capacity is kept above rows + 1, as row 0 takes a place too. With 16 allocated, 14 rows fit (15
// < 16), but 15 rows double it to 32. A new table starts at 16, so 20 rows go from 0 to 16 to 32.
void vexa_dynimage_alloc_table(VexaDynamicTable* table, uint32_t rows) {
  table->rows = rows;
  vexa_assert(table->columns);
  if (rows + 1 < table->alloc_rows) return;
  while (table->alloc_rows <= rows + 1) table->alloc_rows = table->alloc_rows ? table->alloc_rows * 2 : 16;
  table->values = static_cast<uint32_t*>(
      vexaeg_realloc(table->values, (size_t)table->alloc_rows * table->columns * sizeof(uint32_t)));
}

// `idx` counts from 0 while stored rows count from 1. For a table of 6 columns, idx 2 reads the 6
// words from word 18. `res` is left untouched on failure.
bool vexa_metadata_decode_row_dynamic_checked(const VexaDynamicImage* image, const VexaDynamicTable* table, int idx,
                                              uint32_t* res, int res_size, VexaError* error) {
  const char* image_name = image && image->image.name ? image->image.name : "unknown image";
  if (idx < 0 || (uint32_t)idx >= table->rows) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "row index %d out of bounds: %d rows: %s", idx,
                         (int)table->rows, image_name);
    return false;
  }
  if (res_size != table->columns) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "res_size %d != count %d: %s", res_size, (int)table->columns,
                         image_name);
    return false;
  }
  // Row 0 of the values is unused: row idx starts one row further on.
  memcpy(res, table->values + ((size_t)idx + 1) * table->columns, (size_t)res_size * sizeof(uint32_t));
  return true;
}

// Pool memory goes away with the image, whereas memory from the heap has to be freed by whoever
// asked for it.
void* vexa_image_g_malloc0(VexaImage* image, uint32_t size) {
  return image ? vexa_image_alloc0(image, size) : vexaeg_malloc0(size);
}

void vexa_sre_array_method_free(VexaArrayMethodRef* am) {
  vexaeg_g_free(am->sig);
  vexaeg_g_free(am->name);
  vexaeg_g_free(am);
}

// Pointers are cleared as they are released, so nothing in the record keeps pointing at freed
// memory until the record itself goes.
void vexa_dynamic_image_free(VexaDynamicImage* image) {
  if (image->typespec) vexaeg_g_hash_table_destroy(image->typespec);
  if (image->typeref) vexaeg_g_hash_table_destroy(image->typeref);
  if (image->handleref) vexaeg_g_hash_table_destroy(image->handleref);
  image->typespec = image->typeref = image->handleref = nullptr;
  if (image->tokens) vexa_g_hash_table_destroy(image->tokens);
  if (image->generic_def_objects) vexa_g_hash_table_destroy(image->generic_def_objects);
  image->tokens = image->generic_def_objects = nullptr;
  if (image->blob_cache) {
    // The table was made without a destroy function for keys, so they are freed by hand before the
    // table is.
    vexaeg_g_hash_table_foreach(image->blob_cache, free_blob_key, nullptr);
    vexaeg_g_hash_table_destroy(image->blob_cache);
    image->blob_cache = nullptr;
  }
  // The records are freed first and the list nodes after, since the walk needs the nodes.
  for (GList* l = image->array_methods; l; l = l->next)
    vexa_sre_array_method_free(static_cast<VexaArrayMethodRef*>(l->data));
  vexaeg_g_list_free(image->array_methods);
  image->array_methods = nullptr;
  if (image->method_aux_hash) vexaeg_g_hash_table_destroy(image->method_aux_hash);
  if (image->vararg_aux_hash) vexaeg_g_hash_table_destroy(image->vararg_aux_hash);
  image->method_aux_hash = image->vararg_aux_hash = nullptr;
  vexa_dynamic_stream_reset(&image->sheap);
  vexa_dynamic_stream_reset(&image->code);
  vexa_dynamic_stream_reset(&image->us);
  vexa_dynamic_stream_reset(&image->blob);
  for (VexaDynamicTable& table : image->tables) {
    vexaeg_g_free(table.values);
    table.values = nullptr;
  }
  vexaeg_g_free(const_cast<char*>(image->image.module_name));
  image->image.module_name = nullptr;
  // Takes the list mutex, so the caller must not hold it.
  dynamic_images_remove(image);
}

void vexa_dynamic_image_free_image(VexaDynamicImage* image) { vexaeg_g_free(image); }

// Runs the setup first because is_listed relies on the mutex being there, even if no dynamic image
// was ever created.
bool vexa_dynamic_image_is_live(VexaImage* image) {
  vexa_dynamic_images_init();
  return is_listed(image);
}

}  // extern "C"
