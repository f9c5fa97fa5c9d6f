// Reflection objects of assemblies and types: one object per item, its first
// field the native record, kept in the tables of the memory manager that owns
// the item (which the collector scans as roots); open generic instances over
// a definition's own parameters share the definition's object.
#include "metadata/objects/reflection-cache.h"

#include <gtest/gtest.h>

#include <string>

#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/assembly.h"
#include "metadata/types/class-internals.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "object-fixture.h"
#include "tests/support/fake-collector-services.h"
#include "typesystem-fixture.h"

namespace {

namespace fcs = fake_collector_services;

using ReflectionCache = obj_test::HandleScopeTest;

void* first_field(VexaObject* obj) {
  return *reinterpret_cast<void**>(reinterpret_cast<uint8_t*>(obj) + sizeof(VexaObject));
}

std::string class_name(VexaObject* obj) { return ts_test::text(vexa_type_get_full_name(vexa_object_get_class(obj))); }

VexaClass* generic_inst(VexaClass* gtd, VexaType* arg) {
  VexaGenericInst* inst = vexa_metadata_get_generic_inst(1, &arg);
  return vexa_class_create_generic_inst(vexa_metadata_lookup_generic_class(gtd, inst, 0));
}

// True when the memory manager's type table holds `obj` for `type` in a
// slot that lies in a live collector root.
bool held_as_root(VexaMemoryManager* mm, VexaType* type, VexaObject* obj) {
  VexaGHashTable* table = mm->type_hash;
  for (int32_t i = 0; i < table->table_size; i++)
    if (table->keys[i] && vexa_metadata_type_equal(static_cast<VexaType*>(table->keys[i]), type))
      return table->values[i] == obj && fcs::is_root(&table->values[i], sizeof(void*));
  return false;
}

TEST_F(ReflectionCache, OneAssemblyObjectPerAssembly) {
  VexaAssembly* fresh = ts_test::fresh_assembly(std::string(TYPESYSTEM_FIXTURE_DIR) + "/Types.dll");
  ASSERT_NE(fresh, nullptr);
  for (VexaAssembly* assembly : {ts_test::corlib()->assembly, fresh}) {
    VexaError error;
    VexaObjectHandle obj = vexa_assembly_get_object_handle(assembly, &error);
    ASSERT_TRUE(is_ok(&error));
    EXPECT_EQ(class_name(*obj), "System.Reflection.RuntimeAssembly");
    EXPECT_EQ(first_field(*obj), assembly);
    EXPECT_EQ(*vexa_assembly_get_object_handle(assembly, &error), *obj);
    EXPECT_EQ(vexa_assembly_get_object(nullptr, assembly), *obj);
  }
  VexaError error;
  EXPECT_NE(*vexa_assembly_get_object_handle(fresh, &error),
            *vexa_assembly_get_object_handle(ts_test::corlib()->assembly, &error));
}

TEST_F(ReflectionCache, OneTypeObjectPerCanonicalType) {
  obj_test::root_domain();
  VexaImage* image = ts_test::test_fixture("Types.dll");
  VexaClass* plain = ts_test::find(image, "Fixtures.Plain");
  VexaClass* point = ts_test::find(image, "Fixtures.Point");
  VexaClass* gtd = ts_test::find(image, "Fixtures.Generic`1");
  ASSERT_TRUE(plain && point && gtd);
  VexaClass* plain_array = vexa_class_create_array(plain, 1);
  VexaClass* of_int = generic_inst(gtd, &vexa_defaults.int32_class->byval_arg);
  VexaClass* of_plain = generic_inst(gtd, &plain->byval_arg);
  // Each type, and the type whose object it must share.
  struct Case {
    VexaType* type;
    VexaType* canonical;
  } cases[] = {
      {&plain->byval_arg, &plain->byval_arg},
      {&plain->this_arg, &plain->this_arg},
      {&point->byval_arg, &point->byval_arg},
      {&vexa_defaults.int32_class->byval_arg, &vexa_defaults.int32_class->byval_arg},
      {&vexa_defaults.void_class->byval_arg, &vexa_defaults.void_class->byval_arg},
      {&plain_array->byval_arg, &plain_array->byval_arg},
      {&of_int->byval_arg, &of_int->byval_arg},
      {&of_plain->this_arg, &of_plain->this_arg},
      {&gtd->byval_arg, &gtd->byval_arg},
      // The definition over its own parameters is the definition.
      {vexa_class_gtd_get_canonical_inst(gtd), &gtd->byval_arg},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ts_test::text(vexa_type_get_name(c.type)));
    VexaError error;
    VexaObject* obj = vexa_type_get_object_checked(c.type, &error);
    ASSERT_TRUE(is_ok(&error));
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(vexa_object_get_class(obj), vexa_defaults.runtimetype_class);
    EXPECT_EQ(vexa_type_get_object_checked(c.canonical, &error), obj);
    EXPECT_EQ(*vexa_type_get_object_handle(c.type, &error), obj);
    EXPECT_EQ(vexa_type_get_object(nullptr, c.type), obj);
    EXPECT_EQ(first_field(obj), c.canonical);
  }
  VexaError error;
  EXPECT_NE(vexa_type_get_object_checked(&plain->this_arg, &error),
            vexa_type_get_object_checked(&plain->byval_arg, &error));
  EXPECT_EQ(vexa_get_root_domain()->typeof_void,
            vexa_type_get_object_checked(&vexa_defaults.void_class->byval_arg, &error));
}

TEST_F(ReflectionCache, ObjectsLiveInTheirOwnersTablesAsRoots) {
  obj_test::root_domain();
  VexaImage* image = ts_test::test_fixture("Types.dll");
  VexaClass* plain = ts_test::find(image, "Fixtures.Plain");
  VexaClass* gtd = ts_test::find(image, "Fixtures.Generic`1");
  ASSERT_TRUE(plain && gtd);
  VexaMemoryManager* own = image->alc->memory_manager;
  VexaMemoryManager* shared = vexa_alc_get_default()->memory_manager;
  ASSERT_NE(own, shared);
  // An array belongs with its element class; a generic instance with its
  // generic class's owner, which for arguments of two contexts is the
  // default context's.
  VexaClass* jagged = vexa_class_create_array(vexa_class_create_array(plain, 1), 1);
  struct Case {
    VexaClass* klass;
    VexaMemoryManager* owner;
    VexaMemoryManager* other;
  } cases[] = {
      {plain, own, shared},
      {jagged, own, shared},
      {generic_inst(gtd, &plain->byval_arg), own, shared},
      {generic_inst(gtd, &vexa_defaults.int32_class->byval_arg), shared, own},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ts_test::text(vexa_type_get_name(&c.klass->byval_arg)));
    VexaError error;
    VexaObject* obj = vexa_type_get_object_checked(&c.klass->byval_arg, &error);
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(held_as_root(c.owner, &c.klass->byval_arg, obj));
    EXPECT_EQ(vexa_g_hash_table_lookup(c.other->type_hash, &c.klass->byval_arg), nullptr);
  }
  // The assembly object sits in its context's object table, whose values are roots too.
  VexaError error;
  VexaObject* assembly = *vexa_assembly_get_object_handle(image->assembly, &error);
  VexaReflectedEntry key{image->assembly, nullptr, 0};
  EXPECT_EQ(vexa_conc_g_hash_table_lookup(own->refobject_hash, &key), assembly);
  VexaConcGHashSlots* slots = own->refobject_hash->table;
  bool rooted = false;
  for (int32_t i = 0; i < slots->size; i++)
    if (slots->values[i] == assembly) rooted = fcs::is_root(&slots->values[i], sizeof(void*));
  EXPECT_TRUE(rooted);
}

TEST(ReflectedEntry, HashAndEqualityIgnoreTheGeneration) {
  // The hash drops an address's low three bits: two 8-byte objects are distinct keys to it.
  uint64_t a, b;
  VexaReflectedEntry key{&a, &b, 0}, later{&a, &b, 7}, other_class{&a, nullptr, 0}, swapped{&b, &a, 0};
  EXPECT_TRUE(vexa_reflected_equal(&key, &later));
  EXPECT_EQ(vexa_reflected_hash(&key), vexa_reflected_hash(&later));
  EXPECT_FALSE(vexa_reflected_equal(&key, &other_class));
  EXPECT_FALSE(vexa_reflected_equal(&key, &swapped));
  EXPECT_NE(vexa_reflected_hash(&key), vexa_reflected_hash(&swapped));
  // s = A(item) + 0x9E3779B9; hash = s ^ (A(refclass) + (s << 6) + (s >> 2) + 0x9E3779B9).
  auto* item = reinterpret_cast<void*>(uintptr_t{0x1000});
  auto* klass = reinterpret_cast<void*>(uintptr_t{0x2008});
  VexaReflectedEntry fixed{item, klass, 0};
  uint32_t s = (0x1000u >> 3) * 0x9E3779B1u + 0x9E3779B9u;
  EXPECT_EQ(vexa_reflected_hash(&fixed), s ^ ((0x2008u >> 3) * 0x9E3779B1u + (s << 6) + (s >> 2) + 0x9E3779B9u));
}

}  // namespace
