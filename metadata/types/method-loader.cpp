// Method records of MethodDef rows, their lazily parsed signatures and
// headers, generic method containers, and method inflation.
//
// A MethodDef token resolves to one record per image, kept in the image's
// MethodDef cache under the image lock. Inflation keeps one record per
// (declaring method, context) in a table of the memory manager that owns the
// context's types: the candidate is built outside the lock and the second of
// two racing inserts takes the first record.
#include <string.h>

#include <mutex>
#include <unordered_map>

#include "eglib/glib.h"
#include "metadata/types/class-caches.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/dynamic-image-lookup.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/loader/image-storage.h"
#include "metadata/image/image.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/loader/metadata-search.h"
#include "metadata/loader/method-body.h"
#include "metadata/types/method.h"
#include "metadata/loader/signatures.h"
#include "metadata/loader/type-identity.h"
#include "utils/assert-text.h"

// Gives each MethodDef row, and each pairing of a method with a generic context, one record that
// callers can compare by address. A token lookup tries the cache, builds the record from its row
// on a miss and returns whichever record the cache holds afterwards. Inflation first folds nested
// contexts down to the plain definition, completes the context, and only then searches, builds and
// enters a record. Data that does not fit the record, such as generic containers and override
// bits, sits in the image's property table, keyed by the record's address.
extern "C" void vexa_class_count_inflated_method(int64_t bytes);

namespace {

// These are property-table keys: both kinds of entry use the same method address, so the numbers
// must stay distinct.
enum { PROPERTY_GENERIC_CONTAINER = 0, PROPERTY_INFREQUENT_BITS = 2 };
// Both bits share one 32-bit word per method and are set with atomic OR, so setting one cannot
// lose the other.
enum : uint32_t { BIT_REABSTRACTED = 1u << 0, BIT_COVARIANT_OVERRIDE_IMPL = 1u << 1 };

using MethodCache = std::unordered_map<uint32_t, VexaMethod*>;

// Equality compares addresses, not contents: two argument lists with the same types match only if
// they are the same instance object.
struct InflatedKey {
  VexaMethod* declaring;
  VexaGenericContext context;
  bool operator==(const InflatedKey& o) const {
    return declaring == o.declaring && context.class_inst == o.context.class_inst &&
           context.method_inst == o.context.method_inst;
  }
};
struct InflatedHash {
  size_t operator()(const InflatedKey& k) const {
    return vexa_metadata_generic_context_hash(&k.context) ^ vexa_aligned_addr_hash(k.declaring);
  }
};
using InflatedTable = std::unordered_map<InflatedKey, VexaMethodInflated*, InflatedHash>;

// Deletes the table alone. The records it points to were allocated from the image's own storage.
void drop_method_cache(VexaImage* image, void*) {
  delete static_cast<MethodCache*>(image->method_cache);
  image->method_cache = nullptr;
}

// The caller holds the image lock, because the map is created on first use. The unload hook is
// installed once for the process and receives the image to clean up as its argument.
MethodCache* method_cache(VexaImage* image) {
  static std::once_flag once;
  std::call_once(once, [] { vexa_install_image_unload_hook(drop_method_cache, nullptr); });
  if (!image->method_cache) image->method_cache = new MethodCache();
  return static_cast<MethodCache*>(image->method_cache);
}

// Builds a fresh record without consulting or filling the cache; vexa_get_method_checked does both
// around this call. Token 0x06000005 gives row 5, which must lie between 1 and the table's row
// count. A null class is resolved from the type row that owns the method.
VexaMethod* method_from_methoddef(VexaImage* image, uint32_t token, VexaClass* klass, VexaError* error) {
  uint32_t row = token & 0xFFFFFF;
  if (row == 0 || row > vexa_image_get_table_rows(image, VEXA_TABLE_METHOD)) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Bad method token 0x%08x (out of bounds).", token);
    return nullptr;
  }
  if (!klass) {
    uint32_t type_row = vexa_metadata_typedef_from_method(image, row);
    if (!type_row) {
      vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Bad method token 0x%08x (could not find corresponding typedef).",
                           token);
      return nullptr;
    }
    klass = vexa_class_get_checked(image, 0x02000000u | type_row, error);
    if (!klass) return nullptr;
  }
  uint32_t cols[VEXA_METHOD_SIZE];
  // Token rows count from 1 but the decoder counts from 0, so row 5 is read at index 4. The bounds
  // test above keeps this from going below zero.
  vexa_metadata_decode_table_row(image, VEXA_TABLE_METHOD, (int)row - 1, cols, VEXA_METHOD_SIZE);
  // 0x2000 marks a P/Invoke method and 0x1000 an internal call. Either one needs the larger
  // record, whose extra fields are filled in further down.
  const bool pinvoke = (cols[VEXA_METHOD_FLAGS] & 0x2000) || (cols[VEXA_METHOD_IMPLFLAGS] & 0x1000);
  auto* m = static_cast<VexaMethod*>(vexa_image_alloc0(image, pinvoke ? sizeof(VexaMethodPInvoke) : sizeof(VexaMethod)));
  // The zeroed allocation would leave slot 0, which is a real vtable slot, so -1 has to be stored
  // to mean no slot.
  m->slot = -1;
  m->klass = klass;
  m->flags = (uint16_t)cols[VEXA_METHOD_FLAGS];
  m->iflags = (uint16_t)cols[VEXA_METHOD_IMPLFLAGS];
  // An abstract method (0x0400) does not keep the internal-call bit. The record size was chosen
  // before this, so such a method still has the larger record.
  if ((m->flags & 0x0400) && (m->iflags & 0x1000)) m->iflags &= (uint16_t)~0x1000;
  m->token = token;
  m->name = vexa_metadata_string_heap(image, cols[VEXA_METHOD_NAME]);
  uint32_t sig_len = 0;
  const char* sig = vexa_metadata_blob_heap_bounded(image, cols[VEXA_METHOD_SIGNATURE], &sig_len);
  // The 0x10 bit in a signature's first byte marks a generic method. For example, 0x30 combines it
  // with 0x20 for an instance method, while a plain 0x20 skips this block.
  if (sig && sig_len && (*sig & 0x10)) {
    VexaGenericContainer* container =
        vexa_metadata_load_generic_params(image, token, vexa_class_try_get_generic_container(klass), m);
    if (container) {
      // The flag comes before the container is stored, since vexa_method_set_generic_container
      // asserts it. If the constraints fail to load, the record is never returned and so never
      // cached.
      m->bits |= VEXA_METHOD_IS_GENERIC;
      if (!vexa_metadata_load_generic_param_constraints_checked(image, token, container, error)) return nullptr;
      vexa_method_set_generic_container(m, container);
    }
  }
  // The flag test comes first, so the name comparisons run only for internal calls. The image test
  // keeps a System.String defined in another assembly from matching.
  if ((m->iflags & 0x1000) && !strcmp(m->name, ".ctor") && klass->image == vexa_get_corlib() &&
      !strcmp(klass->name, "String") && !strcmp(klass->name_space, "System"))
    m->bits |= VEXA_METHOD_STRING_CTOR;
  if (pinvoke) {
    auto* p = reinterpret_cast<VexaMethodPInvoke*>(m);
    // This lookup takes the method's index from 0 but gives back an ImplMap row from 1, with 0 for
    // none. Hence the test before the flags column is read at index minus 1.
    p->implmap_idx = vexa_metadata_implmap_from_method(image, row - 1);
    if (p->implmap_idx)
      p->piflags = (uint16_t)vexa_metadata_decode_table_row_col(image, VEXA_TABLE_IMPLMAP, (int)p->implmap_idx - 1, 0);
  }
  return m;
}

bool is_inflated(VexaMethod* m) { return vexa_method_has_bit(m, VEXA_METHOD_IS_INFLATED); }

// A null instance gives null without touching the error, so callers must test the error rather
// than the result to detect failure.
VexaGenericInst* inflate_inst(VexaGenericInst* inst, VexaGenericContext* context, VexaError* error) {
  return inst ? vexa_metadata_inflate_generic_inst(inst, context, error) : nullptr;
}

}  // namespace

extern "C" {

VexaClass* vexa_method_get_class(VexaMethod* method) { return method ? method->klass : nullptr; }

// The class argument matters only on a cache miss for a MethodDef token, where it saves the owner
// lookup; a hit ignores it. The context is used only for dynamic images and for tokens of other
// tables.
VexaMethod* vexa_get_method_checked(VexaImage* image, uint32_t token, VexaClass* klass, VexaGenericContext* context,
                                    VexaError* error) {
  error_init(error);
  // Emitted images have no method rows: their tokens name registered objects.
  if (image->is_dynamic) return vexa_dynamic_image_method_from_token(image, token, context, error);
  if ((token >> 24) != VEXA_TABLE_METHOD) return vexa_get_method_from_member_token(image, token, context, error);
  vexa_image_lock(image);
  MethodCache* cache = method_cache(image);
  auto it = cache->find(token & 0xFFFFFF);
  VexaMethod* hit = it == cache->end() ? nullptr : it->second;
  vexa_image_unlock(image);
  if (hit) return hit;
  // The record is built with the lock released, so two threads may both get here for one token.
  VexaMethod* m = method_from_methoddef(image, token, klass, error);
  if (!m) return nullptr;
  vexa_image_lock(image);
  // emplace leaves an existing entry alone, so the slower thread receives the first thread's
  // record and its own is never handed out.
  auto [slot, inserted] = cache->emplace(token & 0xFFFFFF, m);
  VexaMethod* result = slot->second;
  vexa_image_unlock(image);
  (void)inserted;
  return result;
}

VexaGenericContainer* vexa_method_get_generic_container(VexaMethod* method) {
  if (!vexa_method_has_bit(method, VEXA_METHOD_IS_GENERIC)) return nullptr;
  auto* container = static_cast<VexaGenericContainer*>(
      vexa_image_property_lookup(method->klass->image, method, PROPERTY_GENERIC_CONTAINER));
  // The generic flag promises a stored container, so a missing one is a broken invariant rather
  // than an ordinary null answer.
  vexa_assert(container);
  return container;
}

void vexa_method_set_generic_container(VexaMethod* method, VexaGenericContainer* container) {
  vexa_assert_text(vexa_method_has_bit(method, VEXA_METHOD_IS_GENERIC), "method->is_generic");
  vexa_image_property_insert(method->klass->image, method, PROPERTY_GENERIC_CONTAINER, container);
}

// The result points into the inflated record itself, so it is not a copy the caller may change or
// free.
VexaGenericContext* vexa_method_get_context(VexaMethod* method) {
  return is_inflated(method) ? &reinterpret_cast<VexaMethodInflated*>(method)->context : nullptr;
}

// With uninflated set, a definition answers with its own parameters as context. The method's
// container is tried before the class's, so a generic method in a generic class yields the
// method's.
VexaGenericContext* vexa_method_get_context_general(VexaMethod* method, int uninflated) {
  if (is_inflated(method)) return vexa_method_get_context(method);
  if (!uninflated) return nullptr;
  if (VexaGenericContainer* c = vexa_method_get_generic_container(method)) return &c->context;
  if (VexaGenericContainer* c = vexa_class_try_get_generic_container(method->klass)) return &c->context;
  return nullptr;
}

// Lookup, allocation and insertion share one hold of the image lock, so all callers get the same
// word for a method. The word is then changed atomically, outside the lock.
uint32_t* vexa_method_get_infrequent_bits(VexaMethod* method) {
  vexa_assert_text(!is_inflated(method), "!method->is_inflated");
  VexaImage* image = method->klass->image;
  vexa_image_lock(image);
  auto* bits = static_cast<uint32_t*>(vexa_image_property_lookup(image, method, PROPERTY_INFREQUENT_BITS));
  if (!bits) {
    bits = static_cast<uint32_t*>(vexa_image_alloc0(image, sizeof(uint32_t)));
    vexa_image_property_insert(image, method, PROPERTY_INFREQUENT_BITS, bits);
  }
  vexa_image_unlock(image);
  return bits;
}

// Inflated methods have no word of their own, so the query goes to the declaring method. Reading
// never allocates: a method without a word simply has no bits set.
static uint32_t infrequent_bit(VexaMethod* method, uint32_t bit) {
  if (is_inflated(method)) method = reinterpret_cast<VexaMethodInflated*>(method)->declaring;
  vexa_assert_text(!is_inflated(method), "!method->is_inflated");
  auto* bits = static_cast<uint32_t*>(
      vexa_image_property_lookup(method->klass->image, method, PROPERTY_INFREQUENT_BITS));
  return bits ? (__atomic_load_n(bits, __ATOMIC_ACQUIRE) & bit) != 0 : 0;
}

// The release order pairs with the acquire load in infrequent_bit.
void vexa_method_set_is_reabstracted(VexaMethod* method) {
  __atomic_fetch_or(vexa_method_get_infrequent_bits(method), BIT_REABSTRACTED, __ATOMIC_RELEASE);
}
void vexa_method_set_is_covariant_override_impl(VexaMethod* method) {
  __atomic_fetch_or(vexa_method_get_infrequent_bits(method), BIT_COVARIANT_OVERRIDE_IMPL, __ATOMIC_RELEASE);
}
int vexa_method_get_is_reabstracted(VexaMethod* method) { return (int)infrequent_bit(method, BIT_REABSTRACTED); }
int vexa_method_get_is_covariant_override_impl(VexaMethod* method) {
  return (int)infrequent_bit(method, BIT_COVARIANT_OVERRIDE_IMPL);
}

// Returns 0 with a zeroed summary when there is no body to describe. Inflated methods share the
// body of their definition, so the search unwraps down to it first.
int vexa_method_get_header_summary(VexaMethod* method, VexaMethodHeaderSummary* summary) {
  memset(summary, 0, sizeof(*summary));
  VexaMethod* m = method;
  while (is_inflated(m)) m = reinterpret_cast<VexaMethodInflated*>(m)->declaring;
  // 0x2400 joins abstract (0x0400) with P/Invoke (0x2000). 0x1003 joins internal call (0x1000)
  // with the two code-type bits, which are zero for IL. Any of them means there is no IL header to
  // read.
  if (!m->token || (m->token >> 24) != VEXA_TABLE_METHOD || (m->flags & 0x2400) || (m->iflags & 0x1003)) return 0;
  VexaImage* image = m->klass->image;
  // Methods made at run time (from method builders) carry a bare MethodDef
  // token naming no row of their class's image: they have no summary.
  const uint32_t row = m->token & 0xFFFFFF;
  if (row == 0 || row > vexa_image_get_table_rows(image, VEXA_TABLE_METHOD)) return 0;
  uint32_t rva = vexa_metadata_decode_table_row_col(image, VEXA_TABLE_METHOD, (int)row - 1, VEXA_METHOD_RVA);
  uint32_t available = 0;
  const char* ptr = rva ? vexa_image_rva_map_bounded(image, rva, &available) : nullptr;
  return ptr ? vexa_metadata_header_summary_from_ptr(image, ptr, summary) : 0;
}

// Starts from the declaring class's manager and merges in the manager of each type argument. Only
// the declaring method and the context are read, which lets inflation pass a partly filled key on
// the stack.
VexaMemoryManager* vexa_metadata_get_mem_manager_for_method(VexaMethodInflated* method) {
  VexaMemoryManager* mm = vexa_metadata_get_mem_manager_for_class(method->declaring->klass);
  for (VexaGenericInst* inst : {method->context.class_inst, method->context.method_inst}) {
    if (!inst) continue;
    for (uint32_t i = 0; i < inst->type_argc; i++)
      mm = vexa_mem_manager_merge(mm, vexa_metadata_get_mem_manager_for_type(inst->type_argv[i]));
  }
  return mm;
}

VexaMethod* vexa_class_inflate_generic_method_checked(VexaMethod* method, VexaGenericContext* context,
                                                      VexaError* error) {
  return vexa_class_inflate_generic_method_full_checked(method, nullptr, context, error);
}

VexaMethod* vexa_class_inflate_generic_method_full_checked(VexaMethod* method, VexaClass* klass_hint,
                                                           VexaGenericContext* context, VexaError* error) {
  error_init(error);
  // The context is copied because the loop below replaces it, and the caller's must stay
  // unchanged.
  VexaGenericContext ctx = *context;
  // Each round substitutes the new context into the method's own arguments and moves to the method
  // it was made from. If M was inflated with [!0] and the new class arguments are [int], M's
  // definition continues with [int]. When substitution changes nothing, the method at hand is
  // already the answer.
  while (is_inflated(method)) {
    auto* inflated = reinterpret_cast<VexaMethodInflated*>(method);
    VexaGenericContext mine = inflated->context;
    VexaGenericContext next;
    next.class_inst = inflate_inst(mine.class_inst, &ctx, error);
    if (!is_ok(error)) return nullptr;
    next.method_inst = inflate_inst(mine.method_inst, &ctx, error);
    if (!is_ok(error)) return nullptr;
    if (next.class_inst == mine.class_inst && next.method_inst == mine.method_inst) return method;
    method = inflated->declaring;
    ctx = next;
  }
  const bool generic_method = vexa_method_has_bit(method, VEXA_METHOD_IS_GENERIC);
  VexaClass* declaring_class = method->klass;
  const bool of_gtd = declaring_class->class_kind == VEXA_CLASS_GTD;
  // A definition is returned as it is when the context has no arguments for a parameter list it
  // owns.
  if (!(generic_method && ctx.method_inst) && !(of_gtd && ctx.class_inst)) return method;

  VexaMethodInflated key{};
  key.declaring = method;
  // Completes the context so equal requests meet in one key. A missing list is replaced by the
  // definition's own parameters, and class arguments are dropped when the class is not generic:
  // {[int], [string]} becomes {null, [string]}.
  key.context = ctx;
  if (!key.context.method_inst && generic_method)
    key.context.method_inst = vexa_method_get_generic_container(method)->context.method_inst;
  vexa_assert_text(declaring_class->class_kind != VEXA_CLASS_GINST, "!vexa_class_is_ginst (iresult->declaring->klass)");
  if (!key.context.class_inst && of_gtd) key.context.class_inst = vexa_class_get_generic_container(declaring_class)->context.class_inst;
  if (!of_gtd) key.context.class_inst = nullptr;

  VexaMemoryManager* mm = vexa_metadata_get_mem_manager_for_method(&key);
  VexaMemoryManagerClassData* data = vexa_mem_manager_class_data(mm);
  const InflatedKey lookup{method, key.context};
  // Must run with the manager's lock held. It also creates the table, which the insertion at the
  // end relies on.
  auto find = [&]() -> VexaMethod* {
    if (!data->inflated_methods) data->inflated_methods = new InflatedTable();
    auto* table = static_cast<InflatedTable*>(data->inflated_methods);
    auto it = table->find(lookup);
    return it == table->end() ? nullptr : &it->second->method.method;
  };
  vexa_mem_manager_lock(mm);
  VexaMethod* cached = find();
  vexa_mem_manager_unlock(mm);
  if (cached) return cached;

  // The signature is fetched only to prove that it resolves; the result is not stored in the new
  // record.
  VexaMethodSignature* sig = vexa_method_signature_checked(method, error);
  if (!sig) {
    char* class_name = vexa_type_get_name_full(&declaring_class->byval_arg, VEXA_TYPE_NAME_FORMAT_REFLECTION);
    // The setter releases the signature's error; a cleaned-up record could not be set again.
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Could not resolve signature of method %s:%s", class_name,
                         method->name);
    vexaeg_g_free(class_name);
    return nullptr;
  }
  if (key.context.method_inst) {
    VexaGenericInst* mi = key.context.method_inst;
    for (uint32_t i = 0; i < mi->type_argc; i++) {
      if (vexa_type_is_valid_generic_argument(mi->type_argv[i])) continue;
      vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "MVAR %u cannot be expanded with type 0x%x", i,
                           mi->type_argv[i]->type);
      return nullptr;
    }
  }
  auto* result = static_cast<VexaMethodInflated*>(vexa_mem_manager_alloc0(mm, sizeof(VexaMethodInflated)));
  const bool pinvoke = (method->flags & 0x2000) || (method->iflags & 0x1000);
  // The copy size follows the definition's flags, so the P/Invoke fields are read only from a
  // record that has them.
  memcpy(static_cast<void*>(&result->method), method, pinvoke ? sizeof(VexaMethodPInvoke) : sizeof(VexaMethod));
  VexaMethod* m = &result->method.method;
  m->bits = (uint16_t)((m->bits & ~VEXA_METHOD_IS_GENERIC) | VEXA_METHOD_IS_INFLATED);
  // The copied pointer would refer to the definition's signature, without the arguments applied.
  // Relaxed order is enough because no other thread can see the record yet.
  m->signature.store(nullptr, std::memory_order_relaxed);
  result->declaring = method;
  result->context = key.context;
  // When the method arguments are the method's own parameters, only the class part was filled in.
  // The result is still a generic method, so it regains the flag cleared above and shares the
  // definition's container.
  if (generic_method && key.context.method_inst == vexa_method_get_generic_container(method)->context.method_inst) {
    m->bits |= VEXA_METHOD_IS_GENERIC;
    vexa_image_property_insert(method->klass->image, m, PROPERTY_GENERIC_CONTAINER,
                               vexa_method_get_generic_container(method));
  }
  if (of_gtd) {
    VexaGenericContext class_ctx{key.context.class_inst, nullptr};
    // The hint is used only if it is an instance of this definition with the very same argument
    // list; otherwise the class is inflated here.
    if (klass_hint && klass_hint->class_kind == VEXA_CLASS_GINST &&
        vexa_class_get_generic_class(klass_hint)->container_class == declaring_class &&
        vexa_class_get_generic_class(klass_hint)->context.class_inst == key.context.class_inst) {
      m->klass = klass_hint;
    } else {
      VexaClass* k = vexa_class_inflate_generic_class_checked(declaring_class, &class_ctx, error);
      if (!k) return nullptr;
      m->klass = k;
    }
  }

  vexa_mem_manager_lock(mm);
  // The lock was released while building, so the table is searched again. Only the record that
  // gets entered receives an owner and is counted.
  VexaMethod* winner = find();
  if (!winner) {
    (*static_cast<InflatedTable*>(data->inflated_methods))[lookup] = result;
    result->owner = mm;
    vexa_class_count_inflated_method(sizeof(VexaMethodInflated));
  }
  vexa_mem_manager_unlock(mm);
  return winner ? winner : m;
}

}  // extern "C"
