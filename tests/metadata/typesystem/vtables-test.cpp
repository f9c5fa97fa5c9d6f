// Vtables over the vtable fixture: which method fills each slot after
// implicit and explicit overrides, interface implementation (by name,
// explicit, re-declared, inherited), default interface methods and their
// conflicts, covariant returns; the failures of bad overrides and missing
// implementations; vectors whose collection-interface slots hold the generic
// array helpers; and a class with more slots than 16-bit slot numbers hold.
#include <string>
#include <vector>

#include "metadata/types/class-queries.h"
#include "tests/support/image-patcher.h"
#include "tools/imagewriter/image-writer.h"
#include "typesystem-fixture.h"
#include "support/temp-dir.h"

namespace {

using namespace ts_test;

VexaImage* vtables() { return fixture("Vtables.dll"); }

// "Class::Method" per slot from slot 4 on (0-3 are System.Object's), "-" for an empty slot.
std::vector<std::string> own_slots(VexaClass* k) {
  std::vector<std::string> out;
  VexaMethod** vtable = vexa_class_get_vtable(k);
  for (int i = 4; vtable && i < k->vtable_size; i++)
    out.push_back(vtable[i] ? std::string(vtable[i]->klass->name) + "::" + vtable[i]->name : "-");
  return out;
}

struct Case {
  const char* klass;
  std::vector<std::string> slots;
  const char* failure;
};

const Case cases[] = {
    // A class's own new virtual methods take new slots in reverse declaration order.
    {"V.Base", {"Base::Hidden", "Base::Name"}, nullptr},
    {"V.Derived", {"Base::Hidden", "Derived::Name", "Derived::Hidden"}, nullptr},
    {"V.Renamed", {"Base::Hidden", "Renamed::OtherName", "Renamed::OtherName"}, nullptr},
    {"V.Square", {"Square::Area"}, nullptr},
    // Only inherited: the parent's implementation stays in the interface slot.
    {"V.Cube", {"Square::Area", "Cube::Area"}, nullptr},
    // Re-declared with a new-slot method of the same name: it takes the interface slot.
    {"V.Cube2", {"Cube2::Area", "Cube2::Area"}, nullptr},
    {"V.Explicit", {"Explicit::V.IShape.Area"}, nullptr},
    {"V.UsesDefault", {"IGreeter::Greet"}, nullptr},
    {"V.MostDerived", {"I1::V.IBase.M", "I3::V.IBase.M", "I3::V.IBase.M"}, nullptr},
    {"V.CovDerived", {"CovDerived::Get", "CovDerived::Get"}, nullptr},
    {"V.CovMore", {"CovMore::Get", "CovMore::Get"}, nullptr},
    {"V.AbsBase", {"-"}, nullptr},
    {"V.Complete", {"Complete::Run"}, nullptr},
    {"V.IntValue", {"IntValue::Value"}, nullptr},
    {"V.Missing", {}, "VTable setup of type V.Missing failed"},
    {"V.Incomplete", {}, "Type V.Incomplete has invalid vtable method slot 4 with method none"},
    {"V.CovBad", {}, "Method 'V.CovBad:Get ()' overrides method 'V.CovBase:Get ()', but with an incompatible signature"},
    {"V.BadBody", {}, "Method must be virtual to override a base type"},
    {"V.BadDecl", {}, "Cannot override a non virtual method in a base type"},
};

TEST(Vtables, TableOfSlots) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.klass);
    VexaClass* k = find(vtables(), c.klass);
    ASSERT_NE(k, nullptr);
    if (vexa_class_init_internal(k)) vexa_class_setup_vtable(k);
    if (c.failure) {
      EXPECT_EQ(failure(k), c.failure);
      EXPECT_EQ(vexa_class_get_vtable(k), nullptr);
      continue;
    }
    ASSERT_EQ(failure(k), "");
    EXPECT_EQ(own_slots(k), c.slots);
    VexaMethod** vtable = vexa_class_get_vtable(k);
    // System.Object declares Finalize, ToString, Equals and GetHashCode, in that order.
    EXPECT_EQ(std::string(vtable[0]->name), "GetHashCode");
    EXPECT_EQ(std::string(vtable[3]->name), "Finalize");
  }
}

TEST(Vtables, FactsOfTheBuild) {
  VexaClass* base = find(vtables(), "V.Base");
  VexaClass* no_new = find(vtables(), "V.NoNew");
  vexa_class_setup_vtable(no_new);
  // Nothing new: the parent's array is shared.
  EXPECT_EQ(vexa_class_get_vtable(no_new), vexa_class_get_vtable(base));
  VexaClass* conflict = find(vtables(), "V.Conflict");
  vexa_class_setup_vtable(conflict);
  EXPECT_EQ(failure(conflict), "");
  EXPECT_TRUE(vexa_class_has_dim_conflicts(conflict));
  EXPECT_FALSE(vexa_class_has_dim_conflicts(find(vtables(), "V.MostDerived")));
  // Covariant implementations are marked, also one whose signature equals the one it overrides.
  VexaClass* more = find(vtables(), "V.CovMore");
  vexa_class_setup_vtable(more);
  EXPECT_TRUE(vexa_method_get_is_covariant_override_impl(vexa_class_get_vtable(more)[4]));
  VexaClass* derived = find(vtables(), "V.Derived");
  vexa_class_setup_vtable(derived);
  EXPECT_FALSE(vexa_method_get_is_covariant_override_impl(vexa_class_get_vtable(derived)[5]));
  // Slots and interface offsets.
  VexaClass* cube2 = find(vtables(), "V.Cube2");
  vexa_class_setup_vtable(cube2);
  EXPECT_EQ(vexa_class_interface_offset(cube2, find(vtables(), "V.IShape")), 4);
  EXPECT_EQ(vexa_class_interface_offset(cube2, find(vtables(), "V.IGreeter")), -1);
  EXPECT_EQ(vexa_method_get_vtable_slot(vexa_class_get_vtable(cube2)[5]), 5);
  EXPECT_EQ(vexa_class_get_object_finalize_slot(), 3);
}

TEST(Vtables, VectorsImplementTheCollectionInterfacesWithArrayHelpers) {
  VexaClass* vec = vexa_class_create_array(find(corlib(), "System.Int32"), 1);
  ASSERT_TRUE(vexa_class_init_internal(vec)) << failure(vec) << failure(vec->element_class);
  vexa_class_setup_vtable(vec);
  ASSERT_NE(vexa_class_get_vtable(vec), nullptr) << failure(vec);
  VexaClass* ilist = nullptr;
  for (uint16_t i = 0; i < vec->interface_count; i++)
    if (!strcmp(vec->interfaces[i]->name, "IList`1")) ilist = vec->interfaces[i];
  ASSERT_NE(ilist, nullptr);
  int offset = vexa_class_interface_offset(vec, ilist);
  ASSERT_GE(offset, 4);
  vexa_class_setup_methods(ilist);
  VexaMethod** methods = vexa_class_get_methods(ilist);
  for (uint32_t i = 0; i < vexa_class_get_method_count(ilist); i++) {
    VexaMethod* impl = vexa_class_get_vtable(vec)[offset + methods[i]->slot];
    ASSERT_NE(impl, nullptr) << methods[i]->name;
    EXPECT_EQ(std::string(impl->name), std::string("System.Collections.Generic.IList`1.") + methods[i]->name);
    EXPECT_EQ(impl->klass, vec);
  }
  // IList<int> of an int[], and ICollection<int> through it, with the helpers' names.
  int non_exact = 0;
  EXPECT_EQ(vexa_class_interface_offset_with_variance(vec, ilist, &non_exact), offset);
  EXPECT_FALSE(non_exact);
  // A reference-element vector has the stelemref slot right after System.Array's,
  // and every reference-element vector has the same vtable size.
  VexaClass* strings = vexa_class_create_array(find(corlib(), "System.String"), 1);
  VexaClass* objects = vexa_class_create_array(find(corlib(), "System.Object"), 1);
  ASSERT_TRUE(vexa_class_init_internal(strings));
  ASSERT_TRUE(vexa_class_init_internal(objects));
  vexa_class_setup_vtable(strings);
  ASSERT_NE(vexa_class_get_vtable(strings), nullptr) << failure(strings);
  EXPECT_EQ(std::string(vexa_class_get_vtable(strings)[vexa_defaults.array_class->vtable_size]->name), "stelemref");
  EXPECT_EQ(strings->vtable_size, objects->vtable_size);
}

TEST(Vtables, MoreThan32767SlotsFailTheClass) {
  using namespace imagewriter;
  ASSERT_NE(corlib(), nullptr);
  ModuleBuilder mb("WideVtable.dll");
  AssemblyRow a;
  a.name = "WideVtable";
  a.major = 1;
  mb.set_assembly(a);
  AssemblyRefRow corlib_ref;
  corlib_ref.name = "System.Private.CoreLib";
  corlib_ref.major = 1;
  uint32_t object = mb.intern_type_ref({mb.add_assembly_ref(corlib_ref), "Object", "System"});
  // Abstract classes of abstract new-slot methods: 4 + 32763 slots fit, 4 + 32764 do not.
  for (int width : {32763, 32764}) {
    uint32_t t = mb.add_type_def({0x100081, "W" + std::to_string(width), "Wide", object});
    for (int i = 0; i < width; i++)
      mb.add_method(t, {0, 0x05C6, "M" + std::to_string(i), {0x20, 0x00, 0x01}});
  }
  std::string dir = process_temp_dir() / "vtables-XXXXXX";  // removed when the process exits
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  std::string path = dir + "/WideVtable.dll";
  image_patcher::write_file(path, mb.build().bytes);
  VexaImageOpenStatus status;
  VexaAssembly* assembly = vexa_assembly_open(path.c_str(), &status);
  ASSERT_NE(assembly, nullptr);
  VexaClass* fits = find(assembly->image, "Wide.W32763");
  VexaClass* wide = find(assembly->image, "Wide.W32764");
  ASSERT_NE(fits, nullptr);
  ASSERT_NE(wide, nullptr);
  vexa_class_setup_vtable(fits);
  EXPECT_EQ(failure(fits), "");
  EXPECT_EQ(fits->vtable_size, 32767);
  vexa_class_setup_vtable(wide);
  EXPECT_EQ(failure(wide), "VTable of type Wide.W32764 has 32768 slots, more than 32767");
  EXPECT_EQ(vexa_class_get_vtable(wide), nullptr);
}

}  // namespace
