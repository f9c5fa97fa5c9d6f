// The collector's managed allocators and write barriers as wrappers: their IL
// against the golden file, the structural check, their names, kinds and
// caching, the allocator chosen per class, the critical-method question, and
// "no-managed-allocator" leaving only the slow-path variants.
#include "il-golden.h"
#include "marshal-fixture.h"
#include "metadata/gc-client/sgen-client-options.h"
#include "metadata/gc-client/sgen-managed.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"

namespace {

using namespace marshal_test;

std::string golden_path(const char* family) { return std::string(MARSHAL_GOLDEN_DIR) + "/" + family + ".golden"; }

// Restores the managed-allocator switch however the test ends.
struct ManagedAllocatorSwitch {
  // This initializer runs before the constructor's body, so it captures the old setting before the
  // new one is stored.
  bool saved = sgen_get_use_managed_allocator();
  explicit ManagedAllocatorSwitch(bool on) { sgen_set_use_managed_allocator(on); }
  ~ManagedAllocatorSwitch() { sgen_set_use_managed_allocator(saved); }
};

// The switch is on only while the lookup runs and is back at its former value on return. A test of
// the switched-off state must call the getter directly, as this helper would turn it on again.
VexaMethod* allocator(int kind, int variant) {
  ManagedAllocatorSwitch on(true);
  return vexa_gc_get_managed_allocator_by_type(kind, variant);
}

TEST(ManagedAllocatorWrappers, MatchTheirGolden) {
  object_class();
  std::string text;
  // The golden file fixes this order: all kinds of one variant, then the next variant, and last
  // the two write barriers, non-concurrent first. Swapping the loops would change the text even
  // with identical wrappers.
  for (int variant = 0; variant < VEXA_ALLOCATOR_VARIANT_COUNT; variant++)
    for (int kind = 0; kind < VEXA_ALLOCATOR_KIND_COUNT; kind++) text += il_golden::render(allocator(kind, variant)) + "\n";
  text += il_golden::render(vexa_gc_get_specific_write_barrier(false)) + "\n" +
          il_golden::render(vexa_gc_get_specific_write_barrier(true));
  EXPECT_EQ(il_golden::compare_with_file(golden_path("sgen-managed"), text), "");
}

TEST(ManagedAllocatorWrappers, AreWellFormedNamedAndCachedPerKindAndVariant) {
  // Called only for its effect, so that the core library's classes are loaded before vexa_defaults
  // is read below.
  object_class();
  // Rows follow the numeric values of the variants and columns those of the kinds. Reordering
  // either enumeration means reordering this table, and a new kind or variant would leave null
  // names in it.
  const char* names[VEXA_ALLOCATOR_VARIANT_COUNT][VEXA_ALLOCATOR_KIND_COUNT] = {
      {"Alloc", "AllocVector", "AllocSmall", "AllocString"},
      {"SlowAlloc", "SlowAllocVector", "SlowAllocSmall", "SlowAllocString"},
      {"ProfilerAlloc", "ProfilerAllocVector", "ProfilerAllocSmall", "ProfilerAllocString"}};
  for (int variant = 0; variant < VEXA_ALLOCATOR_VARIANT_COUNT; variant++) {
    for (int kind = 0; kind < VEXA_ALLOCATOR_KIND_COUNT; kind++) {
      VexaMethod* m = allocator(kind, variant);
      ASSERT_NE(m, nullptr) << names[variant][kind];
      EXPECT_STREQ(m->name, names[variant][kind]);
      EXPECT_EQ(vexa_method_wrapper_type(m), VEXA_WRAPPER_ALLOC) << m->name;
      EXPECT_EQ(m->klass, vexa_defaults.object_class) << m->name;
      EXPECT_EQ(il_check::check_method(m), "") << m->name;
      VexaWrapperInfo* info = vexa_marshal_get_wrapper_info(m);
      ASSERT_NE(info, nullptr) << m->name;
      EXPECT_EQ(info->subtype, WRAPPER_SUBTYPE_NONE);
      // The generic words of the wrapper info carry the collector's name as a pointer and the kind
      // as an integer. The variant is not compared here; the method's name tells it apart.
      EXPECT_STREQ((const char*)info->d.words[0], "sgen");
      EXPECT_EQ((intptr_t)info->d.words[1], kind);
      // The helper has restored the switch and set it again since the first request, so this also
      // shows that the cached method outlives such changes.
      EXPECT_EQ(allocator(kind, variant), m) << m->name;
      // The string allocator answers a string, the others an object.
      VexaMethodSignature* sig = vexa_method_signature(m);
      EXPECT_EQ(vexa_class_from_vexa_type_internal(sig->ret),
                kind == VEXA_ALLOCATOR_STRING ? vexa_defaults.string_class : vexa_defaults.object_class);
      // Only the plain object kind takes a single parameter; vector, small and string each take
      // two.
      EXPECT_EQ(sig->param_count, kind == VEXA_ALLOCATOR_OBJECT ? 1 : 2) << m->name;
      // The fast path leaves its locals as they are.
      EXPECT_FALSE(header_of(m)->init_locals) << m->name;
    }
  }
  // Each flag value has one barrier of its own: asking again gives the same method, while the two
  // values give different ones.
  for (bool concurrent : {false, true}) {
    VexaMethod* barrier = vexa_gc_get_specific_write_barrier(concurrent);
    EXPECT_STREQ(barrier->name, concurrent ? "wbarrier_conc" : "wbarrier_noconc");
    EXPECT_EQ(vexa_method_wrapper_type(barrier), VEXA_WRAPPER_WRITE_BARRIER);
    EXPECT_EQ(il_check::check_method(barrier), "");
    EXPECT_EQ(vexa_gc_get_specific_write_barrier(concurrent), barrier);
  }
  EXPECT_NE(vexa_gc_get_specific_write_barrier(false), vexa_gc_get_specific_write_barrier(true));
}

TEST(ManagedAllocatorWrappers, OnlyTheAllocatorsAreCriticalMethods) {
  object_class();
  for (int variant = 0; variant < VEXA_ALLOCATOR_VARIANT_COUNT; variant++)
    for (int kind = 0; kind < VEXA_ALLOCATOR_KIND_COUNT; kind++)
      EXPECT_TRUE(vexa_gc_is_critical_method(allocator(kind, variant))) << kind << "/" << variant;
  // Being a generated wrapper is not enough to count as critical: the write barrier and the
  // array-store helper both answer false. A null method is accepted and answers false as well.
  EXPECT_FALSE(vexa_gc_is_critical_method(vexa_gc_get_specific_write_barrier(false)));
  EXPECT_FALSE(vexa_gc_is_critical_method(vexa_marshal_get_stelemref()));
  EXPECT_FALSE(vexa_gc_is_critical_method(nullptr));
}

TEST(ManagedAllocatorWrappers, NoManagedAllocatorLeavesOnlyTheSlowPaths) {
  object_class();
  // Allocators built by earlier tests stay cached, yet the getter must still answer null for the
  // regular and profiler variants, so the switch has to be consulted on each request and not only
  // when a wrapper is first built.
  ManagedAllocatorSwitch off(false);
  for (int kind = 0; kind < VEXA_ALLOCATOR_KIND_COUNT; kind++) {
    EXPECT_EQ(vexa_gc_get_managed_allocator_by_type(kind, VEXA_ALLOCATOR_REGULAR), nullptr) << kind;
    EXPECT_EQ(vexa_gc_get_managed_allocator_by_type(kind, VEXA_ALLOCATOR_PROFILER), nullptr) << kind;
    EXPECT_NE(vexa_gc_get_managed_allocator_by_type(kind, VEXA_ALLOCATOR_SLOW_PATH), nullptr) << kind;
  }
  // Both classes would get an allocator with the switch on, as the test of the choice by class
  // shows, so null here comes from the switch alone.
  EXPECT_EQ(vexa_gc_get_managed_allocator(vexa_defaults.object_class, false, false), nullptr);
  EXPECT_EQ(vexa_gc_get_managed_array_allocator(vexa_class_create_array(vexa_defaults.int32_class, 1)), nullptr);
}

VexaClass* fixture_class(const char* name) {
  VexaClass* k = ts_test::find(fixture("Kinds.dll"), name);
  EXPECT_NE(k, nullptr) << name;
  if (k) {
    VexaError error;
    // Initialization comes before the class is handed out because the callers depend on its
    // instance size. A class that is not found is reported here and returned as null.
    EXPECT_TRUE(vexa_class_init_checked(k, &error)) << name;
  }
  return k;
}

TEST(ManagedAllocatorWrappers, ChoosesTheAllocatorByClass) {
  object_class();
  ManagedAllocatorSwitch on(true);
  VexaMethod* object = allocator(VEXA_ALLOCATOR_OBJECT, VEXA_ALLOCATOR_REGULAR);
  VexaMethod* small = allocator(VEXA_ALLOCATOR_SMALL, VEXA_ALLOCATOR_REGULAR);
  // For the object class, known_size alone moves the choice from the plain allocator to the small
  // one. An instance size of 4096 with known_size still gets the small allocator, whereas 4097
  // without it gets none, and neither does a finalizable class. An array class gets null from this
  // getter even with one dimension, since arrays have their own getter, tested at the end.
  struct Case {
    VexaClass* klass;
    bool known_size;
    VexaMethod* expected;
  } cases[] = {
      {vexa_defaults.object_class, false, object},
      {vexa_defaults.object_class, true, small},
      {vexa_defaults.string_class, false, allocator(VEXA_ALLOCATOR_STRING, VEXA_ALLOCATOR_REGULAR)},
      {fixture_class("Kinds.Sized4096"), true, small},
      {fixture_class("Kinds.Sized4097"), false, nullptr},
      {fixture_class("Kinds.Finalizable"), false, nullptr},
      {vexa_class_create_array(vexa_defaults.int32_class, 1), false, nullptr},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.klass, nullptr);
    EXPECT_EQ(vexa_gc_get_managed_allocator(c.klass, false, c.known_size), c.expected)
        << c.klass->name << " (instance size " << c.klass->instance_size << ")";
  }
  // The two size cases above mean something only while the fixture classes have exactly these
  // sizes, so a change to the fixture's layout shows up here.
  EXPECT_EQ(fixture_class("Kinds.Sized4096")->instance_size, 4096);
  EXPECT_EQ(fixture_class("Kinds.Sized4097")->instance_size, 4097);

  VexaMethod* vector = allocator(VEXA_ALLOCATOR_VECTOR, VEXA_ALLOCATOR_REGULAR);
  // One vector allocator serves one-dimensional arrays of values and of references alike; a rank
  // of 2 gets none.
  EXPECT_EQ(vexa_gc_get_managed_array_allocator(vexa_class_create_array(vexa_defaults.int32_class, 1)), vector);
  EXPECT_EQ(vexa_gc_get_managed_array_allocator(vexa_class_create_array(vexa_defaults.object_class, 1)), vector);
  EXPECT_EQ(vexa_gc_get_managed_array_allocator(vexa_class_create_array(vexa_defaults.int32_class, 2)), nullptr);
}

}  // namespace
