// Interning: one record per distinct instantiation, generic class, modifier
// set and inflated signature; canonical substitution of generic definitions;
// the image set that chooses the owner; anonymous generic parameters; the
// loader lock.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "metadata/loader/generic-instances.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/loader/type-identity.h"
#include "signature-fixture.h"
#include "support/fake-memory-manager.h"

namespace {

using namespace sig_test;

// Callers here neither alter nor free the returned type; where a test needs an equal type at
// another address, it copies the record by value.
VexaType* builtin(int et) { return vexa_metadata_get_builtin_type(et, 0); }

TEST(GenericInstances, InterningReturnsOneRecordAndAllocatesOnce) {
  env();
  VexaType* args[] = {builtin(VEXA_TYPE_I2), builtin(VEXA_TYPE_STRING)};
  VexaGenericInst* a = vexa_metadata_get_generic_inst(2, args);
  // The count is taken after the first lookup, because that one may allocate the record. The
  // second lookup must find it and leave the count unchanged.
  int allocations = fake_memory_manager::allocations();
  VexaType copy = *builtin(VEXA_TYPE_I2);  // an equal argument at another address
  VexaType* args2[] = {&copy, builtin(VEXA_TYPE_STRING)};
  VexaGenericInst* b = vexa_metadata_get_generic_inst(2, args2);
  EXPECT_EQ(a, b);
  EXPECT_EQ(fake_memory_manager::allocations(), allocations);
  EXPECT_GT(a->id, 0);
  EXPECT_EQ(a->type_argc, 2u);
  // Neither argument mentions a generic parameter, so the instance counts as closed. The canonical
  // instance in the next test is the open case.
  EXPECT_FALSE(a->is_open);
  EXPECT_NE(a->type_argv[0], args[0]);  // arguments are the record's own copies
  // The same two types in reverse order: position is part of the key, so this list gets a record
  // and an id of its own.
  VexaType* args3[] = {builtin(VEXA_TYPE_STRING), builtin(VEXA_TYPE_I2)};
  VexaGenericInst* c = vexa_metadata_get_generic_inst(2, args3);
  EXPECT_NE(a, c);
  EXPECT_NE(a->id, c->id);
}

TEST(GenericInstances, GenericDefinitionArgumentsBecomeTheirCanonicalInstance) {
  Env& e = env();
  // The list class is passed once as the bare definition and once as the definition instantiated
  // over its own parameters. Both spellings must reach one record, or two pointers would stand for
  // the same instantiation and comparing by address would fail.
  VexaType* def[] = {m_class_get_byval_arg(e.list)};
  VexaType* canonical[] = {vexa_class_gtd_get_canonical_inst(e.list)};
  VexaGenericInst* a = vexa_metadata_get_generic_inst(1, def);
  VexaGenericInst* b = vexa_metadata_get_generic_inst(1, canonical);
  EXPECT_EQ(a, b);
  // The stored argument has the instantiated form even though this record was first requested with
  // the bare definition, so the replacement happens before the record is made.
  EXPECT_EQ(a->type_argv[0]->type, VEXA_TYPE_GENERICINST);
  EXPECT_TRUE(a->is_open);
}

TEST(GenericInstances, OwnerComesFromTheImagesOfTheArguments) {
  Env& e = env();
  // Both arguments belong to the core library, and the expected set names that image once, not
  // once per argument. The check reads the set left by the latest request, so it has to follow its
  // call directly.
  VexaType* core[] = {builtin(VEXA_TYPE_I4), builtin(VEXA_TYPE_OBJECT)};
  vexa_metadata_get_generic_inst(2, core);
  // Primitive types stand for the core library.
  EXPECT_EQ(fake_memory_manager::last_image_set(), std::vector<VexaImage*>{metadata_test::corlib()});
  VexaType* foo[] = {m_class_get_byval_arg(e.foo)};
  vexa_metadata_get_mem_manager_for_type(m_class_get_byval_arg(e.foo));
  EXPECT_EQ(fake_memory_manager::last_image_set(), std::vector<VexaImage*>{e.image});
  (void)foo;
  // An anonymous container has no class or method behind it, so its owner is the image itself.
  VexaGenericContainer* anon = vexa_get_anonymous_container_for_image(e.image, 0);
  EXPECT_EQ(anon->owner.image, e.image);
}

TEST(GenericInstances, GenericClassesAreInternedPerDefinitionAndInstance) {
  Env& e = env();
  VexaType* args[] = {builtin(VEXA_TYPE_R8)};
  VexaGenericInst* inst = vexa_metadata_get_generic_inst(1, args);
  VexaGenericClass* g1 = vexa_metadata_lookup_generic_class(e.list, inst, 0);
  VexaGenericClass* g2 = vexa_metadata_lookup_generic_class(e.list, inst, 0);
  EXPECT_EQ(g1, g2);
  EXPECT_EQ(g1->container_class, e.list);
  // The lookup makes only the generic class record; no class is built for it yet, so the cached
  // class starts out null.
  EXPECT_EQ(g1->cached_class, nullptr);
  EXPECT_EQ(g1->owner, fake_memory_manager::the_manager());
  // The definition over its own parameters caches the definition itself.
  VexaGenericContainer* c = vexa_class_get_generic_container(e.list);
  VexaGenericClass* own = vexa_metadata_lookup_generic_class(e.list, c->context.class_inst, 0);
  EXPECT_EQ(own->cached_class, e.list);
  EXPECT_NE(vexa_metadata_lookup_generic_class(e.list, inst, 1), g1);  // dynamic flag is part of the key

  // Many threads interning the same and different lists agree.
  std::vector<std::thread> threads;
  // The vector has its full size before any thread starts and each thread writes only its own
  // slot, so the slots need no lock. The main thread reads them after the joins.
  std::vector<VexaGenericInst*> seen(8);
  for (int t = 0; t < 8; t++)
    threads.emplace_back([&, t] {
      register_thread();
      // No other test here uses this argument pair, so the first round can race to create the
      // record, while later rounds mostly find it.
      VexaType* a[] = {builtin(VEXA_TYPE_U8), builtin(VEXA_TYPE_CHAR)};
      for (int i = 0; i < 200; i++) {
        seen[t] = vexa_metadata_get_generic_inst(2, a);
        vexa_metadata_lookup_generic_class(e.dict, seen[t], 0);
      }
    });
  for (auto& th : threads) th.join();
  // Slot 0 is the reference for the other seven: equal addresses show that the racing threads got
  // one record, not equal duplicates.
  for (int t = 1; t < 8; t++) EXPECT_EQ(seen[t], seen[0]);
}

TEST(GenericInstances, AggregateModifierSetsAndInflatedSignatures) {
  // The record ends in a variable number of cells, so its size is computed for two. The zeroed
  // memory leaves the second cell's required flag at 0.
  auto* cand = static_cast<VexaAggregateModContainer*>(calloc(1, vexa_sizeof_aggregate_modifiers(2)));
  cand->count = 2;
  vexa_aggregate_mod_cells(cand)[0].required = 1;
  vexa_aggregate_mod_cells(cand)[0].type = m_class_get_byval_arg(env().foo);
  vexa_aggregate_mod_cells(cand)[1].type = builtin(VEXA_TYPE_I4);
  // The candidate serves only as a lookup key. The result is a separate record, which is why the
  // candidate can be freed below while the interned one stays in use.
  VexaAggregateModContainer* a = vexa_metadata_get_canonical_aggregate_modifiers(cand);
  VexaAggregateModContainer* b = vexa_metadata_get_canonical_aggregate_modifiers(cand);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, cand);
  EXPECT_EQ(vexa_aggregate_mod_cells(a)[0].required, 1u);
  free(cand);

  VexaMethodSignature* sig = vexa_metadata_signature_alloc(nullptr, 0);
  sig->ret = builtin(VEXA_TYPE_VOID);
  // This signature has the same shape as the first, void with no parameters, yet it must come back
  // as itself. Inflated signatures are therefore told apart by address and not by shape.
  VexaMethodSignature* other = vexa_metadata_signature_alloc(env().image, 0);
  other->ret = builtin(VEXA_TYPE_VOID);
  VexaGenericContext ctx = {vexa_class_get_generic_container(env().list)->context.class_inst, nullptr};
  EXPECT_EQ(vexa_metadata_get_inflated_signature(sig, &ctx), sig);
  EXPECT_EQ(vexa_metadata_get_inflated_signature(sig, &ctx), sig);
  EXPECT_EQ(vexa_metadata_get_inflated_signature(other, &ctx), other);
}

TEST(GenericInstances, TypesCombiningModifiersFromTwoSources) {
  VexaError error;
  error_init(&error);
  VexaType* own = parse_type(imagewriter::SigBuilder().modopt(kModA).type(imagewriter::ET_I4).take(), &error, true);
  // The two types differ in element type as well as in modifiers, so the result shows which of
  // them supplied the base type.
  VexaType* src = parse_type(imagewriter::SigBuilder().modreq(kModB).type(imagewriter::ET_I8).take(), &error, true);
  ASSERT_TRUE(own && src);
  // Same image, plain modifiers: one plain container, the type's own first.
  VexaType* both = vexa_metadata_type_dup_with_cmods(nullptr, own, src);
  VexaCustomModContainer* c = vexa_type_get_cmods(both);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->count, 2);
  EXPECT_EQ(vexa_custom_mod_cells(c)[0].token, kModA);
  EXPECT_EQ(vexa_custom_mod_cells(c)[1].token, kModB);
  // The source gives only its modifiers; its int64 element type must not replace the int32 of the
  // type being copied.
  EXPECT_EQ(both->type, VEXA_TYPE_I4);
  // Only the source has modifiers: the copy carries the source's.
  VexaType* plain = vexa_metadata_get_builtin_type(VEXA_TYPE_I4, 0);
  VexaType* from_src = vexa_metadata_type_dup_with_cmods(nullptr, plain, src);
  EXPECT_EQ(vexa_type_custom_modifier_count(from_src), 1);
  // The plain type is left out of these calls because it came from the builtin lookup, not from a
  // parse or a duplication.
  vexa_metadata_free_type(both);
  vexa_metadata_free_type(from_src);
  vexa_metadata_free_type(own);
  vexa_metadata_free_type(src);
}

TEST(GenericInstances, AnonymousParametersFromArrayAndTable) {
  VexaImage* image = env().image;
  // Numbers 15 and 16 lie on either side of the limit between the array and the table.
  VexaGenericParam* p15 = vexa_metadata_create_anon_gparam(image, 15, 0);
  VexaGenericParam* p16 = vexa_metadata_create_anon_gparam(image, 16, 0);
  // If p15 is slot 15, then p15 + 1 - 16 is slot 0. Parameter 0 is requested only after 15 and
  // must still sit at that address, so the array is laid out as a whole.
  EXPECT_EQ(p15 + 1 - 16, vexa_metadata_create_anon_gparam(image, 0, 0));  // 0-15 are one array
  EXPECT_EQ(p15->num, 15);
  EXPECT_EQ(p16->num, 16);
  EXPECT_EQ(vexa_metadata_create_anon_gparam(image, 16, 0), p16);
  EXPECT_NE(vexa_metadata_create_anon_gparam(image, 16, 1), p16);  // method kind is separate
  EXPECT_TRUE(p16->owner->is_anonymous);
  EXPECT_FALSE(p16->owner->is_method);

  // Number 1000 is far beyond the array, so all eight threads compete to enter the same table key.
  // Those that lose must return the winner's parameter and not their own.
  std::atomic<VexaGenericParam*> results[8];
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; t++)
    threads.emplace_back([&, t] {
      register_thread();
      results[t] = vexa_metadata_create_anon_gparam(image, 1000, 1);
    });
  for (auto& th : threads) th.join();
  for (int t = 1; t < 8; t++) EXPECT_EQ(results[t].load(), results[0].load());
}

TEST(LoaderLock, RecursiveAndExclusive) {
  env();
  // A repeated initialization must leave the lock usable.
  vexa_loader_init();
  vexa_loader_init();
  // The main thread takes the lock twice, so it has to release it twice before another thread can
  // enter.
  vexa_loader_lock();
  vexa_loader_lock();
  std::atomic<bool> entered{false};
  std::thread other([&] {
    vexa_loader_lock();
    entered = true;
    vexa_loader_unlock();
  });
  // The pause gives the other thread time to reach the lock. If it is too short, the check can
  // miss a broken lock, but it can't fail a working one.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(entered.load());
  // This brings the hold count from 2 to 1, so the other thread must still be waiting.
  vexa_loader_unlock();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(entered.load());
  vexa_loader_unlock();
  // Joining first guarantees that the flag has been written before the last check.
  other.join();
  EXPECT_TRUE(entered.load());
  // Taking this lock twice on one thread would hang if it weren't recursive, so getting past these
  // calls is the test.
  vexa_global_loader_data_lock();
  vexa_global_loader_data_lock();
  vexa_global_loader_data_unlock();
  vexa_global_loader_data_unlock();
}

}  // namespace
