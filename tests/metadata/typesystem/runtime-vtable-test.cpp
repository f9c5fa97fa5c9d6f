// Runtime vtables over the statics fixture with the fake engine: the block's
// size (0, 19 or 38 IMT words, header, method slots, static slot), the
// header's facts, trampolines in method and IMT slots, static storage with RVA
// data and thread statics, the state byte's atomic updates, a vtable for
// every class of the core library, and the malformed static that fails its
// class instead of stopping the process.
#include <stdlib.h>
#include <string.h>

#include <string>
#include <thread>

#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/types/class-internals.h"
#include "metadata/objects/runtime-vtable.h"
#include "tests/support/fake-engine.h"
#include "tests/support/fake-sgen-client.h"
#include "tests/support/managed-thread.h"
#include "tests/support/image-patcher.h"
#include "typesystem-fixture.h"

namespace {

using namespace ts_test;
using fake_engine::FakeEngine;

VexaImage* statics() { return test_fixture("Statics.dll"); }

VexaVTable* vtable_of(VexaClass* k) {
  VexaError error;
  VexaVTable* vt = vexa_class_vtable_checked(k, &error);
  EXPECT_TRUE(is_ok(&error)) << vexa_error_get_message(&error);
  vexa_error_cleanup(&error);
  return vt;
}

VexaClassField* field_named(VexaClass* k, const char* name) { return vexa_class_get_field_from_name(k, name); }

TEST(RuntimeVtables, BlockLayout) {
  FakeEngine engine;
  ASSERT_NE(statics(), nullptr);
  ASSERT_NE(vtable_of(vexa_defaults.object_class), nullptr);
  struct Case {
    const char* klass;
    int imt_words;
    bool static_slot;
  } cases[] = {
      {"S.Plain", 0, false},
      {"S.Thing", 19, false},
      {"S.Sized", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.klass);
    VexaClass* k = find(statics(), c.klass);
    ASSERT_NE(k, nullptr);
    VexaVTableCounters before, after;
    vexa_vtable_get_counters(&before);
    VexaVTable* vt = vtable_of(k);
    ASSERT_NE(vt, nullptr);
    vexa_vtable_get_counters(&after);
    const int64_t words = c.imt_words + 10 + k->vtable_size + (c.static_slot ? 1 : 0);
    EXPECT_EQ(after.vtable_bytes - before.vtable_bytes, words * 8);
    EXPECT_EQ(after.imt_bytes - before.imt_bytes, c.imt_words * 8);
    EXPECT_EQ(vexa_vtable_get_static_field_data(vt) != nullptr, c.static_slot);
    EXPECT_EQ(vexa_class_try_get_vtable(k), vt);
    EXPECT_EQ(vtable_of(k), vt);
    EXPECT_EQ(vt->klass, k);
    EXPECT_EQ(vt->domain, vexa_get_root_domain());
    EXPECT_EQ(vt->gc_descr, k->gc_descr);
    for (int i = 0; i < k->vtable_size; i++)
      EXPECT_EQ(vt->vtable[i], fake_engine::tagged(fake_engine::kVtableTrampoline, (uintptr_t)i));
    for (int i = 0; c.imt_words && i < VEXA_IMT_SIZE; i++)
      EXPECT_EQ(*vexa_vtable_imt_slot(vt, i), fake_engine::tagged(fake_engine::kImtTrampoline, (uintptr_t)i));
  }
}

// A vtable made on a thread of the runtime holds its class's type object
// from the start (a class no other test makes a vtable for: a rank-3 array).
// On a thread the runtime does not know the word starts empty and the first
// request for the type object fills it.
TEST(RuntimeVtables, HeaderHoldsTheTypeObject) {
  FakeEngine engine;
  ASSERT_NE(statics(), nullptr);
  std::thread([] {
    fake_sgen::attach_thread();
    {
      test_threads::ManagedThread me;
      VexaClass* fresh = vexa_class_create_array(find(statics(), "S.Thing"), 3);
      VexaVTable* vt = vtable_of(fresh);
      ASSERT_NE(vt, nullptr);
      VexaObject* held = vt->type;
      ASSERT_NE(held, nullptr);
      EXPECT_EQ(held, vexa_type_get_object(nullptr, &fresh->byval_arg));
      EXPECT_EQ(held->vtable->klass, vexa_defaults.runtimetype_class);
      // The runtime-type class's own object: its vtable may be older than this thread.
      VexaObject* own = vexa_type_get_object(nullptr, &vexa_defaults.runtimetype_class->byval_arg);
      EXPECT_EQ(vtable_of(vexa_defaults.runtimetype_class)->type, own);
    }
    fake_sgen::detach_thread();
  }).join();
  std::thread([] {
    VexaClass* unattached = vexa_class_create_array(find(statics(), "S.Plain"), 3);
    VexaVTable* vt = vtable_of(unattached);
    ASSERT_NE(vt, nullptr);
    EXPECT_EQ(vt->type, nullptr);
    fake_sgen::attach_thread();
    {
      test_threads::ManagedThread me;
      VexaObject* made = vexa_type_get_object(nullptr, &unattached->byval_arg);
      EXPECT_EQ(vt->type, made);
    }
    fake_sgen::detach_thread();
  }).join();
}

TEST(RuntimeVtables, InterpreterDoublesTheImt) {
  FakeEngine engine;
  engine.interpreter_enabled = true;
  ASSERT_NE(statics(), nullptr);
  // A class of its own, made after the switch: a vector of an implementer of an interface.
  VexaClass* vector = vexa_class_create_array(find(statics(), "S.Thing2"), 1);
  ASSERT_NE(vtable_of(vexa_defaults.array_class), nullptr);
  vtable_of(find(statics(), "S.Thing2"));
  VexaVTableCounters before, after;
  vexa_vtable_get_counters(&before);
  VexaVTable* vt = vtable_of(vector);
  ASSERT_NE(vt, nullptr);
  vexa_vtable_get_counters(&after);
  EXPECT_EQ(after.imt_bytes - before.imt_bytes, 38 * 8);
  EXPECT_EQ(vt->rank, 1);
  EXPECT_EQ(vt->flags & VEXA_VTABLE_FLAG_ARRAY_OR_STRING, VEXA_VTABLE_FLAG_ARRAY_OR_STRING);
  EXPECT_EQ(vt->flags & VEXA_VTABLE_FLAG_PRIMITIVE_ARRAY, 0);
  VexaVTable* ints = vtable_of(vexa_class_create_array(vexa_defaults.int32_class, 1));
  EXPECT_EQ(ints->flags & VEXA_VTABLE_FLAG_PRIMITIVE_ARRAY, VEXA_VTABLE_FLAG_PRIMITIVE_ARRAY);
  EXPECT_EQ(vtable_of(vexa_defaults.string_class)->flags & VEXA_VTABLE_FLAG_ARRAY_OR_STRING,
            VEXA_VTABLE_FLAG_ARRAY_OR_STRING);
}

TEST(RuntimeVtables, StaticStorage) {
  FakeEngine engine;
  VexaClass* holder = find(statics(), "S.Holder");
  VexaVTable* vt = vtable_of(holder);
  ASSERT_NE(vt, nullptr);
  EXPECT_EQ(vt->flags & VEXA_VTABLE_FLAG_HAS_REFERENCES, VEXA_VTABLE_FLAG_HAS_REFERENCES);
  EXPECT_EQ(*static_cast<int32_t*>(vexa_static_field_get_addr(vt, field_named(holder, "rva"))), 42);
  EXPECT_EQ(*static_cast<int32_t*>(vexa_static_field_get_addr(vt, field_named(holder, "plain"))), 0);
  char* data = static_cast<char*>(vexa_vtable_get_static_field_data(vt));
  EXPECT_EQ(vexa_static_field_get_addr(vt, field_named(holder, "plain")), data + field_named(holder, "plain")->offset);

  VexaClassField* tls = field_named(holder, "tls");
  EXPECT_EQ(tls->offset, VEXA_FIELD_OFFSET_THREAD_STATIC);
  EXPECT_TRUE(vexa_class_field_is_special_static(tls));
  EXPECT_FALSE(vexa_class_field_is_special_static(field_named(holder, "lit")));
  EXPECT_FALSE(vexa_class_field_is_special_static(field_named(holder, "plain")));
  EXPECT_NE(vexa_special_static_field_get_offset(tls), 0u);
  EXPECT_EQ(vexa_special_static_field_get_offset(field_named(holder, "plain")), 0u);
  // Each managed thread has its own storage for the field.
  fake_sgen::attach_thread();
  test_threads::ManagedThread me;
  ASSERT_TRUE(me.attached);
  auto* mine = static_cast<int64_t*>(vexa_static_field_get_addr(vt, tls));
  *mine = 7;
  int64_t* theirs = nullptr;
  int64_t their_value = -1;
  std::thread([&] {
    fake_sgen::attach_thread();
    {
      test_threads::ManagedThread them;
      ASSERT_TRUE(them.attached);
      theirs = static_cast<int64_t*>(vexa_static_field_get_addr(vt, tls));
      their_value = *theirs;
    }
    fake_sgen::detach_thread();
  }).join();
  EXPECT_NE(theirs, mine);
  EXPECT_EQ(their_value, 0);

  // Only thread statics: still a normal static area of the class's static data size.
  VexaClass* only = find(statics(), "S.OnlyThreadStatic");
  VexaVTable* only_vt = vtable_of(only);
  EXPECT_EQ(field_named(only, "tls")->offset, VEXA_FIELD_OFFSET_THREAD_STATIC);
  EXPECT_EQ(vexa_vtable_get_static_field_data(only_vt) != nullptr, only->sizes.class_size != 0);
}

TEST(RuntimeVtables, StateBitsAreAtomic) {
  FakeEngine engine;
  VexaVTable* vt = vtable_of(find(statics(), "S.Flags"));
  const uint8_t before = vexa_vtable_get_state(vt);
  // One thread flips the failed bit while another flips a collector bit: neither update is lost.
  constexpr uint8_t kGcBit = 1u << (VEXA_VTABLE_STATE_GC_BITS_SHIFT + 3);
  auto flip = [vt](uint8_t bit) {
    for (int i = 0; i < 20000; i++) {
      vexa_vtable_set_state(vt, bit);
      vexa_vtable_clear_state(vt, bit);
    }
    vexa_vtable_set_state(vt, bit);
  };
  std::thread a(flip, (uint8_t)VEXA_VTABLE_STATE_INIT_FAILED), b(flip, kGcBit);
  a.join();
  b.join();
  EXPECT_EQ(vexa_vtable_get_state(vt), before | VEXA_VTABLE_STATE_INIT_FAILED | kGcBit);
  vexa_vtable_clear_state(vt, (uint8_t)(VEXA_VTABLE_STATE_INIT_FAILED | kGcBit));
  EXPECT_EQ(vexa_vtable_get_state(vt), before);
}

TEST(RuntimeVtables, RvaWithDefaultValueFailsTheClass) {
  FakeEngine engine;
  std::vector<uint8_t> bytes = image_patcher::read_file(std::string(TYPESYSTEM_FIXTURE_DIR) + "/Statics.dll");
  VexaClass* holder = find(statics(), "S.Holder");
  const uint32_t field_row = vexa_class_get_field_token(field_named(holder, "rva")) & 0xFFFFFF;
  const uint32_t flags = image_patcher::read_cell(bytes, VEXA_TABLE_FIELD, field_row, VEXA_FIELD_FLAGS);
  ASSERT_TRUE(image_patcher::patch_cell(bytes, VEXA_TABLE_FIELD, field_row, VEXA_FIELD_FLAGS, flags | 0x8000));
  // A name of its own ("Holder", from the string heap), so that it loads beside the fixture.
  const uint32_t holder_row = holder->type_token & 0xFFFFFF;
  ASSERT_TRUE(image_patcher::patch_cell(bytes, VEXA_TABLE_ASSEMBLY, 1, VEXA_ASSEMBLY_NAME,
                                        image_patcher::read_cell(bytes, VEXA_TABLE_TYPEDEF, holder_row, VEXA_TYPEDEF_NAME)));
  char dir[] = "/tmp/vexa-statics-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string path = std::string(dir) + "/Statics.dll";
  image_patcher::write_file(path, bytes);
  VexaImageOpenStatus status;
  VexaAssembly* assembly = vexa_assembly_open(path.c_str(), &status);
  ASSERT_NE(assembly, nullptr);
  VexaClass* patched = find(assembly->image, "S.Holder");
  ASSERT_NE(patched, nullptr);
  VexaError error;
  EXPECT_EQ(vexa_class_vtable_checked(patched, &error), nullptr);
  EXPECT_FALSE(is_ok(&error));
  vexa_error_cleanup(&error);
  EXPECT_EQ(failure(patched), "Field 'rva' has both RVA data and a default value");
  EXPECT_EQ(vexa_class_try_get_vtable(patched), nullptr);
  unlink(path.c_str());
  rmdir(dir);
}

TEST(RuntimeVtables, AThreadStaticWithoutRoomFailsItsClass) {
  FakeEngine engine;
  VexaClass* k = find(statics(), "S.HugeThreadStatic");
  ASSERT_NE(k, nullptr);
  VexaError error;
  EXPECT_EQ(vexa_class_vtable_checked(k, &error), nullptr);
  EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_TYPE_LOAD);
  vexa_error_cleanup(&error);
  EXPECT_EQ(failure(k), "Thread-static field 'tls' does not fit the thread-static area");
}

TEST(RuntimeVtables, EveryCoreLibraryClass) {
  FakeEngine engine;
  ASSERT_NE(corlib(), nullptr);
  const uint32_t rows = vexa_image_get_table_rows(corlib(), VEXA_TABLE_TYPEDEF);
  for (uint32_t row = 1; row <= rows; row++) {
    VexaError error;
    VexaClass* k = vexa_class_get_checked(corlib(), 0x02000000u | row, &error);
    ASSERT_NE(k, nullptr) << row;
    EXPECT_NE(vexa_class_vtable_checked(k, &error), nullptr) << k->name << ": " << vexa_error_get_message(&error);
    vexa_error_cleanup(&error);
  }
}

}  // namespace
