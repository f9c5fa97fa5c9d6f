// Wrapper info, naming, cache keys, create-and-cache and what freeing a
// dynamic method takes out of the caches and the parameter-name table.
#include "marshal-fixture.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/loader/type-identity.h"
#include "metadata/types/method-queries.h"
#include "metadata/loader/method-body.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"

namespace {

using namespace marshal_test;

// Only fixes the parameter count at one; the return type stays void, as the "void" in the expected
// names below shows.
VexaMethodSignature* int_signature(bool hasthis) {
  VexaMethodSignature* sig = void_signature(hasthis, 1);
  return sig;
}

// Adapts vexa_signature_hash, which takes a non-const signature, to the hash table's const void
// pointer. It is used together with runtime_invoke_signature_equal, so signatures in separate
// records can meet in one entry.
uint32_t signature_hash(const void* sig) { return vexa_signature_hash(static_cast<VexaMethodSignature*>(const_cast<void*>(sig))); }

// Builds the smallest complete wrapper, a lone ret. The dynamic form is for tests that free the
// method afterwards.
VexaMethod* make_wrapper(bool dynamic, VexaMethodSignature* sig, const char** names = nullptr,
                         VexaMemoryManager* mm = nullptr) {
  VexaMethodBuilder* mb = dynamic ? vexa_mb_new_dynamic(object_class(), "w", VEXA_WRAPPER_OTHER)
                                  : vexa_mb_new(object_class(), "w", VEXA_WRAPPER_OTHER);
  // Set before the method is created, so that the new method is tied to this manager; null leaves
  // the builder with none.
  mb->mem_manager = mm;
  if (names) vexa_mb_set_param_names(mb, names);
  vexa_mb_emit_byte(mb, 0x2A);
  VexaMethod* m = vexa_mb_create_method(mb, sig, 8);
  vexa_mb_free(mb);
  return m;
}

TEST(WrapperNames, NamesWrappersAfterTheirSignature) {
  // The parts join as prefix, return type, receiver mark and parameters: "invoke_" + "void" +
  // "__this__" + "_int". The receiver mark brings its own underscores, hence three in a row before
  // "int". With a null prefix the leading underscore goes too.
  char* with_prefix = vexa_signature_to_name(int_signature(true), "invoke");
  char* without = vexa_signature_to_name(int_signature(true), nullptr);
  char* static_two = vexa_signature_to_name(void_signature(false, 2), "x");
  EXPECT_STREQ(with_prefix, "invoke_void__this___int");
  EXPECT_STREQ(without, "void__this___int");
  EXPECT_STREQ(static_two, "x_void_int_int");
  // The names are allocated for the caller, who frees them.
  vexaeg_g_free(with_prefix);
  vexaeg_g_free(without);
  vexaeg_g_free(static_two);
}

TEST(WrapperCacheKeys, MethodKeysDifferByEveryField) {
  VexaMethod* m = make_wrapper(false, void_signature());
  VexaMethod* other = make_wrapper(false, void_signature());
  // The first pair has the two flags swapped, so a hash that merely added them up would give both
  // keys the same value.
  struct Case {
    VexaWrapperMethodKey a, b;
    bool equal;
  } cases[] = {
      {{m, 1, 0}, {m, 0, 1}, false}, {{m, 1, 0}, {m, 1, 0}, true}, {{m, 0, 0}, {m, 1, 0}, false},
      {{m, 0, 0}, {m, 0, 1}, false}, {{m, 0, 0}, {other, 0, 0}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wrapper_cache_method_key_equal(&c.a, &c.b), c.equal);
    // Stricter than a hash table needs: unequal keys here must also hash differently, so the four
    // variants of one method do not collide with each other.
    EXPECT_EQ(wrapper_cache_method_key_hash(&c.a) == wrapper_cache_method_key_hash(&c.b), c.equal);
  }
  VexaWrapperMethodKey plain = {m, 0, 0}, virt = {m, 1, 0}, direct = {m, 0, 1};
  // Each flag flips its own fixed bits in the method's hash: bit 17 for the first, bits 19 and 23
  // for the second. The masks share no bit, so keys with the flags swapped differ by 0x20000 ^
  // 0x880000 = 0x8A0000.
  EXPECT_EQ(wrapper_cache_method_key_hash(&virt), wrapper_cache_method_key_hash(&plain) ^ 0x20000u);
  EXPECT_EQ(wrapper_cache_method_key_hash(&direct), wrapper_cache_method_key_hash(&plain) ^ 0x880000u);
}

TEST(WrapperCacheKeys, SignatureKeysCompareByValueTypeAndSignature) {
  // a and b hold signatures from separate calls, so their equality rests on content and not on the
  // pointer. v differs from them only in the value-type flag.
  VexaWrapperSignatureKey a = {int_signature(true), 0, nullptr}, b = {int_signature(true), 0, nullptr},
                          v = {int_signature(true), 1, nullptr};
  VexaWrapperSignatureKey other = {void_signature(true, 2), 0, nullptr};
  // A Nullable receiver's class is part of the key.
  VexaWrapperSignatureKey nullable_a = {int_signature(true), 1, object_class()}, nullable_b = {int_signature(true), 1, nullptr};
  EXPECT_TRUE(wrapper_cache_signature_key_equal(&a, &b));
  EXPECT_EQ(wrapper_cache_signature_key_hash(&a), wrapper_cache_signature_key_hash(&b));
  EXPECT_FALSE(wrapper_cache_signature_key_equal(&a, &v));
  // The value-type flag flips bits 18 and 22 and leaves the signature's part of the hash as it
  // was.
  EXPECT_EQ(wrapper_cache_signature_key_hash(&v), wrapper_cache_signature_key_hash(&a) ^ 0x440000u);
  EXPECT_FALSE(wrapper_cache_signature_key_equal(&a, &other));
  EXPECT_FALSE(wrapper_cache_signature_key_equal(&nullable_a, &nullable_b));
}

TEST(WrapperInfo, IsAttachedToWrappersOnly) {
  VexaMethodBuilder* mb = vexa_mb_new(object_class(), "info", VEXA_WRAPPER_OTHER);
  vexa_mb_emit_byte(mb, 0x2A);
  // The info is made from the builder before the method exists and is attached when vexa_mb_create
  // finishes the method. That is why the same pointer comes back below.
  VexaWrapperInfo* info = vexa_wrapper_info_create(mb, WRAPPER_SUBTYPE_ICALL_WRAPPER);
  VexaMethod* m = vexa_mb_create(mb, void_signature(), 8, info);
  vexa_mb_free(mb);
  EXPECT_EQ(vexa_marshal_get_wrapper_info(m), info);
  EXPECT_EQ(info->subtype, WRAPPER_SUBTYPE_ICALL_WRAPPER);

  // A dynamic-method record keeps its item 1.
  mb = vexa_mb_new(object_class(), "dyn", VEXA_WRAPPER_DYNAMIC_METHOD);
  vexa_mb_emit_byte(mb, 0x2A);
  // Passes the info in just as above, but for this wrapper kind it must not be written into the
  // method's data, so item 1 still reads null.
  VexaMethod* d = vexa_mb_create(mb, void_signature(), 8, info);
  vexa_mb_free(mb);
  EXPECT_EQ(vexa_method_get_wrapper_data(d, 1), nullptr);
  // A method read from metadata has no data to write.
  VexaMethod* plain = vexa_class_get_method_from_name(object_class(), "ToString", 0);
  ASSERT_NE(plain, nullptr);
  // The call must leave a metadata method untouched: it stays a non-wrapper.
  vexa_marshal_set_wrapper_info(plain, info);
  EXPECT_EQ(vexa_method_wrapper_type(plain), VEXA_WRAPPER_NONE);
}

TEST(WrapperCaches, CreateAndCacheReturnsTheCachedMethod) {
  GHashTable* cache = vexaeg_g_hash_table_new(vexaeg_g_direct_hash, vexaeg_g_direct_equal);
  // The cache hashes and compares pointers, so the address of this variable is the key and its
  // value plays no part. Both requests below pass the same address.
  int key = 0;
  VexaMethodBuilder* first = vexa_mb_new(object_class(), "cached", VEXA_WRAPPER_OTHER);
  vexa_mb_emit_byte(first, 0x2A);
  VexaWrapperInfo* info = vexa_wrapper_info_create(first, WRAPPER_SUBTYPE_NONE);
  // Starts as true so that the check for false proves the call wrote it.
  bool found = true;
  VexaMethod* m = vexa_mb_create_and_cache_full(cache, &key, first, void_signature(), 8, info, &found);
  vexa_mb_free(first);
  EXPECT_FALSE(found);
  EXPECT_EQ(vexa_marshal_get_wrapper_info(m), info);

  VexaMethodBuilder* second = vexa_mb_new(object_class(), "cached", VEXA_WRAPPER_OTHER);
  vexa_mb_emit_byte(second, 0x2A);
  // The key is already present, so the first method is returned and the second builder yields none
  // of its own. The caller still has to free that builder.
  EXPECT_EQ(vexa_mb_create_and_cache_full(cache, &key, second, void_signature(), 8, nullptr, &found), m);
  vexa_mb_free(second);
  vexaeg_g_hash_table_destroy(cache);
}

TEST(WrapperCaches, GivesEachImageAndMemoryManagerOneRecord) {
  VexaWrapperCaches* image_caches = vexa_image_get_wrapper_caches(corlib());
  EXPECT_EQ(vexa_image_get_wrapper_caches(corlib()), image_caches);
  // The throwaway wrapper serves only to reach the memory manager that owns it.
  VexaMemoryManager* mm = vexa_marshal_method_get_mem_manager(make_wrapper(false, void_signature()));
  ASSERT_NE(mm, nullptr);
  VexaWrapperCaches* mm_caches = vexa_mem_manager_get_wrapper_caches(mm);
  EXPECT_NE(mm_caches, image_caches);
  EXPECT_EQ(vexa_mem_manager_get_wrapper_caches(mm), mm_caches);
  GHashTable* t = vexa_wrapper_cache_get_table(mm_caches, VEXA_WRAPPER_CACHE_UNBOX, vexaeg_g_direct_hash,
                                               vexaeg_g_direct_equal);
  // The hash and equality functions matter only when a table is first made. With the table already
  // there, nulls are accepted and the same table comes back.
  EXPECT_EQ(vexa_wrapper_cache_get_table(mm_caches, VEXA_WRAPPER_CACHE_UNBOX, nullptr, nullptr), t);
  // In a metadata token the top byte names the table and the rest the row: 0x02000001 is row 1 of
  // the type definitions, the module's own pseudo-class.
  EXPECT_EQ(vexa_marshal_get_target_class(corlib())->type_token, 0x02000001u);
}

// Freeing a dynamic method takes exactly its own entries: its four method
// keys in the image's and its memory manager's records, and the bound-invoke
// entry stored under its own signature. An entry another method stored
// under an equal signature stays.
TEST(WrapperCaches, FreeingADynamicMethodRemovesExactlyItsEntries) {
  VexaMemoryManager* mm = vexa_marshal_method_get_mem_manager(make_wrapper(false, void_signature()));
  // Tied to mm so that freeing it has entries to clear in the manager's record as well as in the
  // image's.
  VexaMethod* d = make_wrapper(true, void_signature(true, 1), nullptr, mm);
  VexaMethod* survivor_target = make_wrapper(false, void_signature());
  VexaMethod* cached = make_wrapper(false, void_signature());

  VexaWrapperCaches* records[2] = {vexa_image_get_wrapper_caches(corlib()), vexa_mem_manager_get_wrapper_caches(mm)};
  VexaWrapperMethodKey* survivor_keys[2];
  for (int r = 0; r < 2; r++) {
    GHashTable* by_method = vexa_wrapper_cache_get_table(records[r], VEXA_WRAPPER_CACHE_RUNTIME_INVOKE_METHOD,
                                                         wrapper_cache_method_key_hash, wrapper_cache_method_key_equal);
    // Counts through the four flag pairs, low bit first: 0 gives {0, 0}, 1 gives {1, 0}, 2 gives
    // {0, 1} and 3 gives {1, 1}.
    for (int flags = 0; flags < 4; flags++) {
      // The table stores the key pointer and not a copy, so each key needs heap memory that
      // outlives this loop.
      auto* key = static_cast<VexaWrapperMethodKey*>(vexaeg_malloc0(sizeof(VexaWrapperMethodKey)));
      *key = {d, flags & 1, flags >> 1};
      vexaeg_g_hash_table_insert(by_method, key, cached);
    }
    // Has the same flags as d's key for 1 and differs only in its method, so a removal that
    // ignored the method would take it too.
    survivor_keys[r] = static_cast<VexaWrapperMethodKey*>(vexaeg_malloc0(sizeof(VexaWrapperMethodKey)));
    *survivor_keys[r] = {survivor_target, 1, 0};
    vexaeg_g_hash_table_insert(by_method, survivor_keys[r], cached);
  }
  GHashTable* bound = vexa_wrapper_cache_get_table(records[0], VEXA_WRAPPER_CACHE_DELEGATE_INVOKE_BOUND,
                                                   signature_hash, runtime_invoke_signature_equal);
  VexaMethodSignature* equal_sig = void_signature(true, 1);  // equal to d's, another record
  vexaeg_g_hash_table_insert(bound, equal_sig, cached);
  // The table belongs to the shared corlib image and may hold entries from elsewhere, so the check
  // compares the size before and after instead of expecting a fixed number.
  uint32_t bound_before = vexaeg_g_hash_table_size(bound);

  // From here on d is only an address for building lookup keys; the method behind it must not be
  // read.
  vexa_free_method(d);

  for (int r = 0; r < 2; r++) {
    // Reads the table straight from the record, where the inserts above have already made it
    // exist.
    GHashTable* by_method = records[r]->tables[VEXA_WRAPPER_CACHE_RUNTIME_INVOKE_METHOD];
    for (int flags = 0; flags < 4; flags++) {
      VexaWrapperMethodKey key = {d, flags & 1, flags >> 1};
      EXPECT_FALSE(vexaeg_g_hash_table_contains(by_method, &key)) << "record " << r << " flags " << flags;
    }
    EXPECT_EQ(vexaeg_g_hash_table_lookup(by_method, survivor_keys[r]), cached);
  }
  // The bound table compares signatures by content, so looking up d's signature finds this entry
  // although d never stored it. An unchanged size and the lookup below show that the free did not
  // take it.
  EXPECT_EQ(vexaeg_g_hash_table_size(bound), bound_before);
  EXPECT_EQ(vexaeg_g_hash_table_lookup(bound, equal_sig), cached);
  // The image outlives the test, so the entry is taken out again to keep later tests from finding
  // it.
  vexaeg_g_hash_table_remove(bound, equal_sig);
}

// The image's parameter-name table forgets a freed dynamic method, so a
// later method at the same address does not find its names.
TEST(WrapperCaches, FreeingADynamicMethodDropsItsParameterNames) {
  static const char* names[] = {"first"};
  VexaMethod* d = make_wrapper(true, void_signature(false, 1), names);
  // The names sit in a table of the image and are looked up by the method's address.
  const char** stored = vexa_marshal_get_param_names(corlib(), d);
  ASSERT_NE(stored, nullptr);
  EXPECT_STREQ(stored[0], "first");
  EXPECT_NE(stored[0], names[0]);  // copied at creation
  // Keeps the address for the lookup after the free; it is not dereferenced here.
  VexaMethod* key = d;
  vexa_free_method(d);
  EXPECT_EQ(vexa_marshal_get_param_names(corlib(), key), nullptr);

  // A method that is not freed keeps its names, which shows that the table still works after the
  // removal.
  VexaMethod* kept = make_wrapper(false, void_signature(false, 1), names);
  EXPECT_STREQ(vexa_marshal_get_param_names(corlib(), kept)[0], "first");
}

}  // namespace

namespace {

using namespace marshal_test;

// A wrapper owned by a generic definition (IList`1) is cached once and
// inflated for an instance (IList<string>); the instance entry is the
// inflated method, found again without inflating anew.
TEST(WrapperCaches, InflatesTheDefinitionsWrapperPerInstance) {
  object_class();
  VexaClass* arrays = ts_test::find(fixture("Kinds.dll"), "Kinds.Arrays");
  ASSERT_NE(arrays, nullptr);
  VexaClassField* f = vexa_class_get_field_from_name(arrays, "special_interface");
  ASSERT_NE(f, nullptr);
  // The field is declared as an array, so the interface instance is that array's element class.
  VexaClass* instance = vexa_class_from_vexa_type_internal(f->type.load())->element_class;
  // Fatal, because the next lines read the generic class and the context, which only an instance
  // has.
  ASSERT_EQ(m_class_get_class_kind(instance), VEXA_CLASS_GINST);
  VexaClass* definition = vexa_class_get_generic_class(instance)->container_class;
  VexaGenericContext* context = vexa_class_get_context(instance);

  GHashTable* cache = vexaeg_g_hash_table_new(vexaeg_g_direct_hash, vexaeg_g_direct_equal);
  // With neither an instance entry nor a definition entry there is nothing to inflate, so the
  // answer is null.
  EXPECT_EQ(check_generic_delegate_wrapper_cache(cache, instance, definition, context), nullptr);

  VexaMethodBuilder* mb = vexa_mb_new(definition, "generic_wrapper", VEXA_WRAPPER_OTHER);
  vexa_mb_emit_byte(mb, 0x2A);
  // The definition class itself is the key. The wrapper under it is the one that
  // cache_generic_delegate_wrapper then inflates for the instance.
  VexaMethod* def = vexa_mb_create_and_cache_full(cache, definition, mb, void_signature(true), 8,
                                                  vexa_wrapper_info_create(mb, WRAPPER_SUBTYPE_NONE), nullptr);
  vexa_mb_free(mb);
  VexaMethod* inflated = cache_generic_delegate_wrapper(cache, instance, def, context);
  ASSERT_NE(inflated, nullptr);
  EXPECT_NE(inflated, def);
  EXPECT_TRUE(vexa_method_has_bit(inflated, VEXA_METHOD_IS_INFLATED));
  EXPECT_EQ(inflated->klass, instance);
  // The same query that gave null on the empty cache now finds the instance's entry, and pointer
  // equality shows that no second copy was inflated.
  EXPECT_EQ(check_generic_delegate_wrapper_cache(cache, instance, definition, context), inflated);
  // The inflated wrapper reads its declaring wrapper's body.
  VexaError error;
  VexaMethodHeader* h = vexa_method_get_header_checked(inflated, &error);
  ASSERT_NE(h, nullptr);
  // The one byte is the ret emitted into the definition's wrapper.
  EXPECT_EQ(h->code_size, 1u);
  // The header was handed to the caller, who releases it.
  vexa_metadata_free_mh(h);
  vexaeg_g_hash_table_destroy(cache);
}

}  // namespace

namespace {

using namespace marshal_test;

// Stores the target whatever the subtype, so when a case maps to null the kind and subtype decided
// it, not a missing target.
VexaMethod* wrapper_with_info(int kind, int subtype, VexaMethod* target) {
  VexaMethodBuilder* mb = vexa_mb_new(object_class(), "w", kind);
  vexa_mb_emit_byte(mb, 0x2A);
  VexaWrapperInfo* info = vexa_wrapper_info_create(mb, subtype);
  info->d.method.method = target;
  VexaMethod* m = vexa_mb_create(mb, void_signature(), 8, info);
  vexa_mb_free(mb);
  return m;
}

TEST(WrapperInfo, MapsAWrapperBackToItsMethod) {
  VexaMethod* target = vexa_class_get_method_from_name(object_class(), "ToString", 0);
  ASSERT_NE(target, nullptr);
  // Within one wrapper kind the subtype can decide. The direct and virtual runtime invokes lead
  // back to one method, while the normal one does not, since methods of equal signature share it.
  // Likewise a P/Invoke wrapper maps back but an icall wrapper does not.
  struct Case {
    int kind, subtype;
    bool maps;
  } cases[] = {
      {VEXA_WRAPPER_DELEGATE_INVOKE, WRAPPER_SUBTYPE_NONE, true},
      {VEXA_WRAPPER_RUNTIME_INVOKE, WRAPPER_SUBTYPE_RUNTIME_INVOKE_DIRECT, true},
      {VEXA_WRAPPER_RUNTIME_INVOKE, WRAPPER_SUBTYPE_RUNTIME_INVOKE_VIRTUAL, true},
      {VEXA_WRAPPER_RUNTIME_INVOKE, WRAPPER_SUBTYPE_RUNTIME_INVOKE_NORMAL, false},
      {VEXA_WRAPPER_MANAGED_TO_NATIVE, WRAPPER_SUBTYPE_NONE, true},
      {VEXA_WRAPPER_MANAGED_TO_NATIVE, WRAPPER_SUBTYPE_NATIVE_FUNC_AOT, true},
      {VEXA_WRAPPER_MANAGED_TO_NATIVE, WRAPPER_SUBTYPE_PINVOKE, true},
      {VEXA_WRAPPER_MANAGED_TO_NATIVE, WRAPPER_SUBTYPE_ICALL_WRAPPER, false},
      {VEXA_WRAPPER_SYNCHRONIZED, WRAPPER_SUBTYPE_NONE, true},
      {VEXA_WRAPPER_UNBOX, WRAPPER_SUBTYPE_NONE, true},
      {VEXA_WRAPPER_CASTCLASS, WRAPPER_SUBTYPE_CASTCLASS_WITH_CACHE, false},
  };
  for (const Case& c : cases) {
    VexaMethod* w = wrapper_with_info(c.kind, c.subtype, target);
    EXPECT_EQ(vexa_marshal_method_from_wrapper(w), c.maps ? target : nullptr) << c.kind << "/" << c.subtype;
  }
  // A method that is not a wrapper maps to itself, so callers need not check the kind first.
  EXPECT_EQ(vexa_marshal_method_from_wrapper(target), target);
}

}  // namespace
