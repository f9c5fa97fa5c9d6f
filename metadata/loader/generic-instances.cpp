// Interning of generic instantiations, generic classes, combined modifier
// sets and inflated signatures; anonymous generic parameters; per-image data
// of the signature layer.
//
// Each interned record lives in the memory manager chosen from the images its
// parts come from (vexa_mem_manager_get_generic), so that it lives exactly as
// long as everything it refers to. Every manager has its own intern tables
// (kept here, beside the manager, in a small registry keyed by the manager's
// address). Instantiations, modifier sets and generic classes are created
// under the loader lock; generic classes are read lock-free from a concurrent
// table; inflated signatures use the owner's lock. Interned instantiations get
// a process-wide serial number from 1 up.
//
// Per-image data (the TypeSpec cache and the anonymous generic parameters
// used for VAR and MVAR met without a container) is created on first use and
// dropped by an image-unload hook; its records live in the image pool.
#include "metadata/loader/generic-instances.h"

#include <string.h>

#include <atomic>
#include <mutex>

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/image-storage.h"
#include "metadata/image/image.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/loader/signatures.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "utils/conc-hash-table.h"
#include "utils/type-system-names.h"


namespace {

// ---------------------------------------------------------------------------
// Image sets: distinct images, 64 in place, growing on the heap.

struct ImageSet {
  // Left uninitialised; only the first count entries hold images.
  VexaImage* inline_images[64];
  // Points into the object itself until the set outgrows the inline array, which is why copying is
  // deleted: a copy would point at the source's storage.
  VexaImage** images = inline_images;
  int count = 0;
  int capacity = 64;
  ImageSet() {}
  ~ImageSet() {
    if (images != inline_images) vexaeg_g_free(images);
  }
  ImageSet(const ImageSet&) = delete;
  ImageSet& operator=(const ImageSet&) = delete;
  // Ignores null, so callers can pass the result of generic_param_image unchecked. Duplicates are
  // found by a linear scan, which suits the few images a type usually refers to.
  void add(VexaImage* image) {
    if (!image) return;
    for (int i = 0; i < count; i++)
      if (images[i] == image) return;
    if (count == capacity) {
      auto* grown = static_cast<VexaImage**>(vexaeg_malloc_n((size_t)capacity * 2, sizeof(VexaImage*)));
      memcpy(grown, images, sizeof(VexaImage*) * count);
      // Only a heap array may be freed. On the first growth, from 64 to 128, the old storage is
      // the inline array.
      if (images != inline_images) vexaeg_g_free(images);
      images = grown;
      capacity *= 2;
    }
    images[count++] = image;
  }
};

// Declared early because types and instantiations recurse into each other: a generic instance has
// arguments, which may be generic instances again.
void collect_type_images(VexaType* type, ImageSet& set);

void collect_inst_images(VexaGenericInst* inst, ImageSet& set) {
  if (!inst) return;
  for (uint32_t i = 0; i < inst->type_argc; i++) collect_type_images(inst->type_argv[i], set);
}

// Finds the image through the parameter's container. An anonymous container stores the image
// directly in its owner field; otherwise it comes from the declaring method's class or from the
// class. Null means no owner is known, and the set skips it.
VexaImage* generic_param_image(VexaGenericParam* param) {
  VexaGenericContainer* owner = param->owner;
  if (!owner) return nullptr;
  if (owner->is_anonymous) return owner->owner.image;
  if (owner->is_method) {
    VexaClass* k = owner->owner.method ? vexa_method_get_class(owner->owner.method) : nullptr;
    return k ? m_class_get_image(k) : nullptr;
  }
  return owner->owner.klass ? m_class_get_image(owner->owner.klass) : nullptr;
}

// Walks everything a type refers to and adds each image it meets. The set decides which memory
// manager owns an interned record, so an image left out could be unloaded while the record still
// points into it.
void collect_type_images(VexaType* type, ImageSet& set) {
  if (!type) return;
  // Custom modifiers name types of their own, perhaps from images that the modified type does not
  // touch.
  if (VexaAggregateModContainer* amods = vexa_type_get_amods(type)) {
    for (uint8_t i = 0; i < amods->count; i++) collect_type_images(vexa_aggregate_mod_cells(amods)[i].type, set);
  }
  switch (type->type) {
    case VEXA_TYPE_PTR:
      collect_type_images(type->data.type, set);
      break;
    case VEXA_TYPE_ARRAY:
      if (type->data.array && type->data.array->eklass)
        collect_type_images(m_class_get_byval_arg(type->data.array->eklass), set);
      break;
    case VEXA_TYPE_SZARRAY:
      if (type->data.klass) collect_type_images(m_class_get_byval_arg(type->data.klass), set);
      break;
    case VEXA_TYPE_CLASS:
    case VEXA_TYPE_VALUETYPE:
      if (type->data.klass) set.add(m_class_get_image(type->data.klass));
      break;
    case VEXA_TYPE_VAR:
    case VEXA_TYPE_MVAR:
      set.add(generic_param_image(type->data.generic_param));
      // A shared parameter also depends on its constraint type, which can come from a different
      // image than the parameter's container.
      if (type->data.generic_param->shared_constraint)
        collect_type_images(type->data.generic_param->shared_constraint, set);
      break;
    case VEXA_TYPE_GENERICINST:
      // Both the generic definition and its arguments count: a list from one image over an element
      // type from another depends on both.
      set.add(m_class_get_image(type->data.generic_class->container_class));
      collect_inst_images(type->data.generic_class->context.class_inst, set);
      break;
    case VEXA_TYPE_FNPTR:
      if (type->data.method) {
        collect_type_images(type->data.method->ret, set);
        for (uint32_t i = 0; i < type->data.method->param_count; i++)
          collect_type_images(type->data.method->params[i], set);
      }
      break;
    default:
      // Types with no data of their own to follow, such as the primitives, are charged to the core
      // library.
      set.add(vexa_get_corlib());
      break;
  }
}

VexaMemoryManager* owner_of(ImageSet& set) { return vexa_mem_manager_get_generic(set.images, set.count); }

// ---------------------------------------------------------------------------
// Intern tables of one memory manager.

struct ManagerTables {
  // The manager's address is the lookup key. This field and next are set before the node is
  // published and do not change afterwards, so the list can be walked without a lock.
  VexaMemoryManager* manager;
  ManagerTables* next;
  GHashTable* generic_insts;  // loader lock
  std::atomic<VexaConcurrentHashTable*> generic_classes;  // writes: loader lock
  GHashTable* aggregate_mods;  // loader lock
  GHashTable* inflated_sigs;   // manager lock
};

std::atomic<ManagerTables*> manager_tables_head{nullptr};
std::mutex manager_tables_mutex;

// Finds the manager's tables or adds an empty set. The usual case is a lock-free walk. The second
// walk, under the mutex, catches a node another thread added in between, so a manager does not get
// two sets of tables and with them two copies of one record.
ManagerTables* tables_for(VexaMemoryManager* mm) {
  for (ManagerTables* t = manager_tables_head.load(std::memory_order_acquire); t; t = t->next)
    if (t->manager == mm) return t;
  std::lock_guard<std::mutex> guard(manager_tables_mutex);
  for (ManagerTables* t = manager_tables_head.load(std::memory_order_acquire); t; t = t->next)
    if (t->manager == mm) return t;
  auto* t = new ManagerTables();
  t->manager = mm;
  t->next = manager_tables_head.load(std::memory_order_relaxed);
  // The release store pairs with the acquire loads above, so a walker that sees the node also sees
  // its fields filled in.
  manager_tables_head.store(t, std::memory_order_release);
  return t;
}

std::atomic<int32_t> next_generic_inst_id{0};

// This and the similar helpers below adapt the metadata functions to the callback types that the
// hash tables expect.
bool ginst_equal(const void* a, const void* b) { return vexa_metadata_generic_inst_equal(a, b) != 0; }
uint32_t gclass_hash(const void* a) { return vexa_generic_class_hash(static_cast<const VexaGenericClass*>(a)); }
bool gclass_equal(const void* a, const void* b) {
  return vexa_generic_class_equal(static_cast<const VexaGenericClass*>(a), static_cast<const VexaGenericClass*>(b));
}
bool amods_equal(const void* a, const void* b) { return vexa_metadata_aggregate_modifiers_equal(a, b) != 0; }

// Identifies an inflated signature by the signature it came from and the context applied to it,
// not by the resulting types.
struct InflatedSigKey {
  VexaMethodSignature* sig;
  VexaGenericContext context;
};
uint32_t inflated_sig_hash(const void* p) {
  auto* k = static_cast<const InflatedSigKey*>(p);
  return vexa_aligned_addr_hash(k->sig) ^ vexa_metadata_generic_context_hash(&k->context);
}
// Compares pointers only. That is enough for the instantiations because they are interned, so the
// context must hold canonical ones; a temporary instantiation would never match.
bool inflated_sig_equal(const void* a, const void* b) {
  auto* x = static_cast<const InflatedSigKey*>(a);
  auto* y = static_cast<const InflatedSigKey*>(b);
  return x->sig == y->sig && x->context.class_inst == y->context.class_inst &&
         x->context.method_inst == y->context.method_inst;
}

// The argument pointers follow the header in the same block. With 8-byte pointers, three arguments
// add 24 bytes.
size_t generic_inst_size(uint32_t argc) { return sizeof(VexaGenericInst) + sizeof(VexaType*) * argc; }

// ---------------------------------------------------------------------------
// Per-image data.

}  // namespace

// In the two-element arrays, index 0 serves type parameters (VAR) and index 1 method parameters
// (MVAR). These slots start null and are filled on first use, while typespec_cache exists from the
// start.
struct VexaImageSignatureData {
  VexaConcurrentHashTable* typespec_cache;
  std::atomic<VexaGenericContainer*> anon_container[2];
  std::atomic<VexaGenericParam*> anon_params[2];
  std::atomic<VexaConcurrentHashTable*> anon_table[2];
};

namespace {

// Maps an image to its signature data. Lookups take no lock; inserts and removals hold
// image_data_mutex.
VexaConcurrentHashTable* image_data_registry;
std::mutex image_data_mutex;
std::once_flag image_data_once;

void drop_image_data(VexaImage* image, void*) {
  std::lock_guard<std::mutex> guard(image_data_mutex);
  auto* data = static_cast<VexaImageSignatureData*>(vexa_conc_hashtable_remove(image_data_registry, image));
  // Images whose signature data was never requested have no entry.
  if (!data) return;
  vexa_conc_hashtable_destroy(data->typespec_cache);
  // Destroys the tables but not the parameters in them, which belong to the image pool. A table is
  // null if no parameter numbered 16 or higher was requested.
  for (auto& t : data->anon_table)
    if (VexaConcurrentHashTable* table = t.load()) vexa_conc_hashtable_destroy(table);
  delete data;
}

// Runs once, before the first lookup, so the unload hook is in place before any image has data to
// drop.
void init_image_data() {
  image_data_registry = vexa_conc_hashtable_new(vexaeg_g_direct_hash, nullptr);
  vexa_install_image_unload_hook(drop_image_data, nullptr);
}

uint32_t gparam_hash(const void* p) {
  return vexa_metadata_generic_param_hash(const_cast<VexaGenericParam*>(static_cast<const VexaGenericParam*>(p)));
}
bool gparam_equal(const void* a, const void* b) {
  return vexa_metadata_generic_param_equal(const_cast<VexaGenericParam*>(static_cast<const VexaGenericParam*>(a)),
                                           const_cast<VexaGenericParam*>(static_cast<const VexaGenericParam*>(b)));
}

}  // namespace

extern "C" {

VexaImageSignatureData* vexa_image_signature_data(VexaImage* image) {
  std::call_once(image_data_once, init_image_data);
  if (auto* d = static_cast<VexaImageSignatureData*>(vexa_conc_hashtable_lookup(image_data_registry, image)))
    return d;
  // The lookup is repeated under the mutex, since another thread may have created the data after
  // the first miss; a second record would split the image's caches.
  std::lock_guard<std::mutex> guard(image_data_mutex);
  if (auto* d = static_cast<VexaImageSignatureData*>(vexa_conc_hashtable_lookup(image_data_registry, image)))
    return d;
  auto* d = new VexaImageSignatureData();
  d->typespec_cache = vexa_conc_hashtable_new(vexaeg_g_direct_hash, nullptr);
  vexa_conc_hashtable_insert(image_data_registry, image, d);
  return d;
}

VexaConcurrentHashTable* vexa_image_typespec_cache(VexaImage* image) {
  return vexa_image_signature_data(image)->typespec_cache;
}

VexaGenericContainer* vexa_get_anonymous_container_for_image(VexaImage* image, int is_mvar) {
  VexaImageSignatureData* d = vexa_image_signature_data(image);
  auto& slot = d->anon_container[is_mvar ? 1 : 0];
  if (VexaGenericContainer* c = slot.load(std::memory_order_acquire)) return c;
  auto* c = static_cast<VexaGenericContainer*>(vexa_image_alloc0(image, sizeof(VexaGenericContainer)));
  c->owner.image = image;
  c->is_method = is_mvar ? 1 : 0;
  c->is_anonymous = 1;
  VexaGenericContainer* expected = nullptr;
  // Threads may race to build the container, and the first exchange wins. On failure, expected
  // holds the winner's pointer, which is returned so that all callers share one container. The
  // loser's block simply stays in the image pool.
  if (!slot.compare_exchange_strong(expected, c, std::memory_order_acq_rel)) return expected;
  return c;
}

// Returns the one shared parameter for an image, number and kind. Numbers 0 to 15 come from an
// array built in one go; higher ones are created singly and interned in a table. Number 3 is thus
// &params[3], while number 20 goes through the table.
VexaGenericParam* vexa_metadata_create_anon_gparam(VexaImage* image, int32_t param_num, int is_mvar) {
  // The number is stored in 16 bits, so a larger one would be cut off and collide with another
  // parameter.
  vexa_assert(param_num >= 0 && param_num <= 0xFFFF);
  VexaGenericContainer* container = vexa_get_anonymous_container_for_image(image, is_mvar);
  VexaImageSignatureData* d = vexa_image_signature_data(image);
  int kind = is_mvar ? 1 : 0;
  if (param_num < 16) {
    VexaGenericParam* params = d->anon_params[kind].load(std::memory_order_acquire);
    if (!params) {
      vexa_image_lock(image);
      // Checked again under the image lock, because another thread may have built the array while
      // this one waited.
      params = d->anon_params[kind].load(std::memory_order_acquire);
      if (!params) {
        params = static_cast<VexaGenericParam*>(vexa_image_alloc0(image, sizeof(VexaGenericParam) * 16));
        for (int i = 0; i < 16; i++) {
          params[i].owner = container;
          params[i].num = (uint16_t)i;
        }
        // Published only after all 16 entries are filled in, since readers index the array without
        // taking the lock.
        d->anon_params[kind].store(params, std::memory_order_release);
      }
      vexa_image_unlock(image);
    }
    return &params[param_num];
  }
  VexaConcurrentHashTable* table = d->anon_table[kind].load(std::memory_order_acquire);
  if (!table) {
    vexa_image_lock(image);
    table = d->anon_table[kind].load(std::memory_order_acquire);
    if (!table) {
      table = vexa_conc_hashtable_new(gparam_hash, gparam_equal);
      d->anon_table[kind].store(table, std::memory_order_release);
    }
    vexa_image_unlock(image);
  }
  VexaGenericParam key;
  // Clears the fields not set below, so the hash and equality functions do not read stack garbage.
  memset(&key, 0, sizeof(key));
  key.owner = container;
  key.num = (uint16_t)param_num;
  if (auto* hit = static_cast<VexaGenericParam*>(vexa_conc_hashtable_lookup(table, &key))) return hit;
  auto* param = static_cast<VexaGenericParam*>(vexa_image_alloc0(image, sizeof(VexaGenericParam)));
  param->owner = container;
  param->num = (uint16_t)param_num;
  vexa_image_lock(image);
  // The insert reports an entry that another thread added after the lookup missed. Returning that
  // one keeps a single pointer per parameter; the new block is left in the pool.
  auto* other = static_cast<VexaGenericParam*>(vexa_conc_hashtable_insert(table, param, param));
  vexa_image_unlock(image);
  return other ? other : param;
}

// Returns the interned instantiation equal to the candidate, creating it if needed. The candidate
// is only read, so it can live on the stack and be freed after the call.
VexaGenericInst* vexa_metadata_get_canonical_generic_inst(VexaGenericInst* candidate) {
  ImageSet set;
  collect_inst_images(candidate, set);
  VexaMemoryManager* mm = owner_of(set);
  ManagerTables* tables = tables_for(mm);
  vexa_loader_lock();
  if (!tables->generic_insts) tables->generic_insts = vexaeg_g_hash_table_new(vexa_metadata_generic_inst_hash, ginst_equal);
  auto* ginst = static_cast<VexaGenericInst*>(vexaeg_g_hash_table_lookup(tables->generic_insts, candidate));
  if (!ginst) {
    uint32_t argc = candidate->type_argc;
    // Allocated from the manager that owns the table, so the record and the images it depends on
    // share a lifetime.
    ginst = static_cast<VexaGenericInst*>(vexa_mem_manager_alloc0(mm, (uint32_t)generic_inst_size(argc)));
    ginst->id = next_generic_inst_id.fetch_add(1) + 1;
    ginst->type_argc = argc;
    ginst->is_open = candidate->is_open;
    // The arguments are duplicated because callers free theirs once this returns.
    for (uint32_t i = 0; i < argc; i++) ginst->type_argv[i] = vexa_metadata_type_dup(nullptr, candidate->type_argv[i]);
    vexaeg_g_hash_table_insert(tables->generic_insts, ginst, ginst);
  }
  vexa_loader_unlock();
  return ginst;
}

// Builds a temporary candidate from the arguments and interns it. The caller keeps ownership of
// type_argv and its types.
VexaGenericInst* vexa_metadata_get_generic_inst(int type_argc, VexaType** type_argv) {
  vexa_assert(type_argc > 0 && (uint32_t)type_argc < (1u << 22));
  size_t size = generic_inst_size((uint32_t)type_argc);
  // Up to 8 arguments fit on the stack, which saves a heap allocation in the common case. The
  // alignment is needed because the bytes are used as a structure holding pointers.
  alignas(8) char buffer[sizeof(VexaGenericInst) + sizeof(VexaType*) * 8];
  auto* candidate = reinterpret_cast<VexaGenericInst*>(size <= sizeof(buffer) ? buffer : vexaeg_malloc(size));
  memset(candidate, 0, size);
  candidate->type_argc = (uint32_t)type_argc;
  bool is_open = false;
  for (int i = 0; i < type_argc; i++) {
    VexaType* t = type_argv[i];
    if (!is_open && vexa_class_is_open_constructed_type(t)) is_open = true;
    // A generic definition used as an argument is replaced by its canonical instantiation, so both
    // ways of writing the same type lead to one interned record.
    if ((t->type == VEXA_TYPE_CLASS || t->type == VEXA_TYPE_VALUETYPE) && t->data.klass &&
        m_class_get_class_kind(t->data.klass) == VEXA_CLASS_GTD)
      t = vexa_class_gtd_get_canonical_inst(t->data.klass);
    candidate->type_argv[i] = t;
  }
  candidate->is_open = is_open;
  VexaGenericInst* result = vexa_metadata_get_canonical_generic_inst(candidate);
  if (reinterpret_cast<char*>(candidate) != buffer) vexaeg_g_free(candidate);
  return result;
}

// Reads count types from the blob and interns them. On failure it returns null with the error set
// and leaves *rptr unchanged.
VexaGenericInst* vexa_metadata_parse_generic_inst_bounded(VexaImage* image, VexaGenericContainer* container,
                                                          int count, const char* ptr, const char* end,
                                                          const char** rptr, VexaError* error) {
  error_init(error);
  // An encoded type takes at least one byte, so a count above the bytes left cannot be valid. A
  // count of 5 with 3 bytes left is refused here, before the count is used to size an allocation.
  if (count <= 0 || count >= (1 << 22) || (end - ptr) < count) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Invalid generic argument count %d", count);
    return nullptr;
  }
  auto** args = static_cast<VexaType**>(vexaeg_malloc0(sizeof(VexaType*) * (size_t)count));
  const char* p = ptr;
  int done = 0;
  for (; done < count; done++) {
    // Passing &p moves the cursor past each type, so the next argument starts where this one
    // ended.
    args[done] = vexa_metadata_parse_type_bounded(image, container, 0, 1, p, end, &p, error);
    if (!args[done]) break;
  }
  VexaGenericInst* inst = nullptr;
  if (done == count) inst = vexa_metadata_get_generic_inst(count, args);
  // Frees just the types that were parsed, also after success, because the interned record holds
  // its own duplicates.
  for (int i = 0; i < done; i++) vexa_metadata_free_type(args[i]);
  vexaeg_g_free(args);
  if (inst && rptr) *rptr = p;
  return inst;
}

VexaGenericInst* vexa_metadata_parse_generic_inst(VexaImage* image, VexaGenericContainer* container, int count,
                                                  const char* ptr, const char** rptr, VexaError* error) {
  // For callers that have only a start pointer, the limit is the end of the blob containing it.
  return vexa_metadata_parse_generic_inst_bounded(image, container, count, ptr,
                                                  vexa_metadata_blob_end_for(image, ptr), rptr, error);
}

VexaGenericInst* vexa_metadata_inflate_generic_inst(VexaGenericInst* ginst, VexaGenericContext* context,
                                                    VexaError* error) {
  error_init(error);
  // A closed instantiation has no parameters to replace, so it comes back unchanged, with the same
  // pointer.
  if (!ginst->is_open) return ginst;
  uint32_t argc = ginst->type_argc;
  auto** args = static_cast<VexaType**>(vexaeg_malloc0(sizeof(VexaType*) * argc));
  uint32_t done = 0;
  for (; done < argc; done++) {
    args[done] = vexa_class_inflate_generic_type_checked(ginst->type_argv[done], context, error);
    if (!args[done] || !is_ok(error)) break;
  }
  VexaGenericInst* result = nullptr;
  // Interned only when all arguments were inflated; after an early exit the result stays null and
  // the error tells why.
  if (done == argc) result = vexa_metadata_get_generic_inst((int)argc, args);
  for (uint32_t i = 0; i < done; i++) vexa_metadata_free_type(args[i]);
  vexaeg_g_free(args);
  return result;
}

// Builds the instantiation of a container over its own parameters, such as T and U for a type
// declared with T and U. The container must have at least one.
VexaGenericInst* vexa_get_shared_generic_inst(VexaGenericContainer* container) {
  uint32_t n = container->type_argc;
  vexa_assert(n > 0);
  auto* types = static_cast<VexaType*>(vexaeg_malloc0(sizeof(VexaType) * n));
  auto** args = static_cast<VexaType**>(vexaeg_malloc0(sizeof(VexaType*) * n));
  for (uint32_t i = 0; i < n; i++) {
    types[i].type = container->is_method ? VEXA_TYPE_MVAR : VEXA_TYPE_VAR;
    types[i].data.generic_param = &container->type_params[i];
    args[i] = &types[i];
  }
  VexaGenericInst* inst = vexa_metadata_get_generic_inst((int)n, args);
  // Both temporary arrays can go, because interning has duplicated the types.
  vexaeg_g_free(args);
  vexaeg_g_free(types);
  return inst;
}

// Returns the single record for a generic class with the given arguments. A hit in the concurrent
// table needs no lock; a miss takes the loader lock and looks again before creating. inst must be
// interned, since it is compared by pointer below and kept in the record.
VexaGenericClass* vexa_metadata_lookup_generic_class(VexaClass* container_class, VexaGenericInst* inst,
                                                     int is_dynamic) {
  VexaGenericContainer* gc = vexa_class_get_generic_container(container_class);
  vexa_assert(gc && gc->type_argc == inst->type_argc);
  // True only for a type still under construction, instantiated over its own parameters. It is
  // part of the key and also decides below whether the cached class can be set.
  bool is_tb_open = is_dynamic && !m_class_is_wastypebuilder(container_class) && inst == gc->context.class_inst;

  ImageSet set;
  set.add(m_class_get_image(container_class));
  collect_inst_images(inst, set);
  VexaMemoryManager* mm = owner_of(set);
  ManagerTables* tables = tables_for(mm);

  VexaConcurrentHashTable* table = tables->generic_classes.load(std::memory_order_acquire);
  if (!table) {
    // Creating the table is guarded by the manager's lock, while inserting into it is guarded by
    // the loader lock.
    vexa_mem_manager_lock(mm);
    table = tables->generic_classes.load(std::memory_order_acquire);
    if (!table) {
      table = vexa_conc_hashtable_new(gclass_hash, gclass_equal);
      std::atomic_thread_fence(std::memory_order_seq_cst);
      tables->generic_classes.store(table, std::memory_order_release);
    }
    vexa_mem_manager_unlock(mm);
  }

  VexaGenericClass key;
  // The key is later copied whole into the new record, so fields not set here must start as zero.
  memset(&key, 0, sizeof(key));
  key.container_class = container_class;
  key.context.class_inst = inst;
  key.is_dynamic = is_dynamic ? 1 : 0;
  key.is_type_builder_open = is_tb_open;
  if (auto* hit = static_cast<VexaGenericClass*>(vexa_conc_hashtable_lookup(table, &key))) return hit;

  vexa_loader_lock();
  // Another thread may have inserted the class between the unlocked miss and taking the lock.
  auto* gclass = static_cast<VexaGenericClass*>(vexa_conc_hashtable_lookup(table, &key));
  if (!gclass) {
    gclass = static_cast<VexaGenericClass*>(vexa_mem_manager_alloc0(mm, sizeof(VexaGenericClass)));
    *gclass = key;
    gclass->owner = mm;
    // Instantiated over its own parameters, a generic class is the definition itself, so its class
    // is already known. The type builder case is left out and starts with no cached class.
    if (inst == gc->context.class_inst && !is_tb_open) gclass->cached_class = container_class;
    // Inserted last, since lock-free readers can find the record from this moment and must see it
    // complete.
    vexa_conc_hashtable_insert(table, gclass, gclass);
  }
  vexa_loader_unlock();
  return gclass;
}

// One pointer-sized header, then the modifier cells. Three modifiers take the header plus three
// cells.
size_t vexa_sizeof_aggregate_modifiers(uint8_t num_mods) {
  return sizeof(void*) + sizeof(VexaSingleAggregateMod) * num_mods;
}

// Interns a modifier set in the same way as an instantiation: the images of its types choose the
// manager, and a miss stores a copy. The candidate remains the caller's, and an empty set is not
// allowed.
VexaAggregateModContainer* vexa_metadata_get_canonical_aggregate_modifiers(VexaAggregateModContainer* candidate) {
  vexa_assert(candidate->count > 0);
  ImageSet set;
  for (uint8_t i = 0; i < candidate->count; i++) collect_type_images(vexa_aggregate_mod_cells(candidate)[i].type, set);
  VexaMemoryManager* mm = owner_of(set);
  ManagerTables* tables = tables_for(mm);
  vexa_loader_lock();
  if (!tables->aggregate_mods)
    tables->aggregate_mods = vexaeg_g_hash_table_new(vexa_metadata_aggregate_modifiers_hash, amods_equal);
  auto* amods = static_cast<VexaAggregateModContainer*>(vexaeg_g_hash_table_lookup(tables->aggregate_mods, candidate));
  if (!amods) {
    amods = static_cast<VexaAggregateModContainer*>(
        vexa_mem_manager_alloc0(mm, (uint32_t)vexa_sizeof_aggregate_modifiers(candidate->count)));
    amods->count = candidate->count;
    for (uint8_t i = 0; i < candidate->count; i++) {
      VexaSingleAggregateMod* from = &vexa_aggregate_mod_cells(candidate)[i];
      VexaSingleAggregateMod* to = &vexa_aggregate_mod_cells(amods)[i];
      to->required = from->required;
      // Duplicated so that the interned set does not depend on types the caller may free.
      to->type = vexa_metadata_type_dup(nullptr, from->type);
    }
    vexaeg_g_hash_table_insert(tables->aggregate_mods, amods, amods);
  }
  vexa_loader_unlock();
  return amods;
}

VexaMethodSignature* vexa_metadata_get_inflated_signature(VexaMethodSignature* sig, VexaGenericContext* context) {
  return vexa_metadata_intern_inflated_signature(sig, context, sig);
}

// Keeps one result per signature and context. The first caller's inflated signature is stored and
// later callers get that one back, so callers must go on with the returned pointer. It is stored
// without copying and must therefore live as long as the table.
VexaMethodSignature* vexa_metadata_intern_inflated_signature(VexaMethodSignature* sig, VexaGenericContext* context,
                                                             VexaMethodSignature* inflated) {
  ImageSet set;
  collect_type_images(sig->ret, set);
  for (uint32_t i = 0; i < sig->param_count; i++) collect_type_images(sig->params[i], set);
  // The context counts as well as the signature: its arguments may come from images that the
  // signature never mentions.
  collect_inst_images(context->class_inst, set);
  collect_inst_images(context->method_inst, set);
  VexaMemoryManager* mm = owner_of(set);
  ManagerTables* tables = tables_for(mm);
  InflatedSigKey key{sig, *context};
  vexa_mem_manager_lock(mm);
  if (!tables->inflated_sigs) tables->inflated_sigs = vexaeg_g_hash_table_new(inflated_sig_hash, inflated_sig_equal);
  VexaMethodSignature* result;
  void* orig_key;
  void* value;
  if (vexaeg_g_hash_table_lookup_extended(tables->inflated_sigs, &key, &orig_key, &value)) {
    result = static_cast<VexaMethodSignature*>(value);
  } else {
    // The table keeps the key's address, so the key on the stack cannot be inserted and a heap
    // copy takes its place.
    auto* stored = vexaeg_new0(InflatedSigKey, 1);
    *stored = key;
    vexaeg_g_hash_table_insert(tables->inflated_sigs, stored, inflated);
    result = inflated;
  }
  vexa_mem_manager_unlock(mm);
  return result;
}

// Uses the same image walk as the intern functions, so data allocated here for a type gets the
// manager they would choose for it.
VexaMemoryManager* vexa_metadata_get_mem_manager_for_type(VexaType* type) {
  ImageSet set;
  collect_type_images(type, set);
  return owner_of(set);
}

VexaMemoryManager* vexa_metadata_get_mem_manager_for_class(VexaClass* klass) {
  return vexa_metadata_get_mem_manager_for_type(m_class_get_byval_arg(klass));
}
}
