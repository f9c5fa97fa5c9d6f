// Attribute lists made from attribute builders: which builders a list keeps
// when visibility counts, the blobs copied with their constructors, and the
// list an assembly builder stores, handed out as a copy by the assembly's
// attribute lookup.
#include <string>

#include "emit-fixture.h"
#include "metadata/reflection/builder-setup.h"
#include "metadata/reflection/custom-attr-builders.h"
#include "metadata/types/method.h"

namespace {

using emit_test::EmitTest;
using emit_test::hex;

// Creates attribute builders and prints lists as text, so that one comparison covers which entries
// were kept, their order and their blob bytes.
class CustomAttrBuilders : public EmitTest {
 protected:
  // A CustomAttributeBuilder of `klass`'s parameterless constructor with the blob bytes.
  VexaObject* builder(const char* klass_name, std::initializer_list<uint8_t> blob) {
    VexaError error;
    VexaObjectHandle cb = emit_object("CustomAttributeBuilder");
    auto* rec = reinterpret_cast<VexaReflectionCattrBuilder*>(*cb);
    // The description wants the class name without its namespace: "Emit.Args" becomes
    // "Args:.ctor()". The name must contain a dot, and the cut is at the first one.
    std::string desc = std::string(strchr(klass_name, '.') + 1) + ":.ctor()";
    VexaMethod* ctor = emit_test::method(klass_name, desc.c_str());
    EXPECT_NE(ctor, nullptr) << klass_name;
    rec->ctor = *vexa_method_get_object_handle(ctor, nullptr, &error);
    rec->data = vexa_array_new_checked(vexa_defaults.byte_class, blob.size(), &error);
    size_t i = 0;
    for (uint8_t b : blob) rec->data->vector[i++] = b;
    return *cb;
  }
  // "Class:blob" per entry.
  std::string entries(VexaCustomAttrInfo* ainfo) {
    // A missing list gives "null" while a list without entries gives an empty string, so the two
    // cannot be confused.
    if (!ainfo) return "null";
    std::string out;
    for (int32_t i = 0; i < ainfo->num_attrs; i++)
      out += std::string(i ? ", " : "") + ainfo->attrs[i].ctor->klass->name + ":" +
             hex(ainfo->attrs[i].data, ainfo->attrs[i].data_size);
    return out;
  }
};

TEST_F(CustomAttrBuilders, VisibilityKeepsPublicClassesAndThoseOfTheSameAssembly) {
  // The null in the middle must be skipped without leaving a gap or ending the list.
  VexaArray* cattrs = array_of(vexa_defaults.object_class,
                               {builder("Emit.Args", {1, 0, 0, 0}), nullptr, builder("Emit.Hidden", {1, 0, 5, 0})});
  struct Case {
    // Hidden is dropped only when visibility counts and the image belongs to another assembly. The
    // fixture's own image keeps it.
    VexaImage* image;
    bool respect;
    const char* expected;
  } cases[] = {
      {&image_->image, false, "Args:01 00 00 00, Hidden:01 00 05 00"},
      {&image_->image, true, "Args:01 00 00 00"},
      {emit_test::fixture(), true, "Args:01 00 00 00, Hidden:01 00 05 00"},
  };
  for (const Case& c : cases) {
    // Without an image to allocate from, the list is on the heap, has cached 0 and must be freed
    // by the caller.
    VexaCustomAttrInfo* heap = vexa_custom_attrs_from_builders(nullptr, c.image, cattrs, c.respect);
    EXPECT_EQ(entries(heap), c.expected);
    EXPECT_EQ(heap->cached, 0);
    EXPECT_EQ(heap->image, c.image);
    vexa_custom_attrs_free(heap);
  }
  EXPECT_EQ(vexa_custom_attrs_from_builders(nullptr, &image_->image, nullptr, false), nullptr);
  // The dynamic image now references the fixture assembly.
  EXPECT_EQ(image_->tables[0x23].rows, 1u);
  VexaCustomAttrInfo* in_image = vexa_custom_attrs_from_builders(&image_->image, &image_->image, cattrs, false);
  EXPECT_EQ(in_image->cached, 1);
  vexa_custom_attrs_free(in_image);  // stays with the image
}

TEST_F(CustomAttrBuilders, AnAssemblyBuilderStoresItsListAndLookupsCopyIt) {
  static int serial = 0;
  // The prefix differs from the one in the builder setup tests, whose counter also starts at one.
  std::string name = "EmitAttrAsm" + std::to_string(++serial);
  VexaObjectHandle ab = emit_object("RuntimeAssemblyBuilder");
  auto* rec = reinterpret_cast<VexaReflectionAssemblyBuilder*>(*ab);
  rec->name = reinterpret_cast<VexaString*>(str(name.c_str()));
  VexaError error;
  ves_icall_AssemblyBuilder_basic_init(ab, &error);
  ASSERT_TRUE(is_ok(&error));
  // Before the first update there is no list, which is a null result without an error.
  EXPECT_EQ(vexa_custom_attrs_from_assembly_checked(rec->assembly, false, &error), nullptr);

  rec->cattrs = array_of(vexa_defaults.object_class, {builder("Emit.Args", {1, 0, 0, 0})});
  ves_icall_AssemblyBuilder_UpdateNativeCustomAttributes(ab, &error);
  // The second update has to replace the first list, not extend it: the blob 01 00 00 00 of the
  // first Args must be gone afterwards.
  rec->cattrs = array_of(vexa_defaults.object_class, {builder("Emit.Args", {1, 0, 1, 0}), builder("Emit.Hidden", {1, 0, 0, 0})});
  ves_icall_AssemblyBuilder_UpdateNativeCustomAttributes(ab, &error);
  VexaCustomAttrInfo* copy = vexa_custom_attrs_from_assembly_checked(rec->assembly, false, &error);
  ASSERT_TRUE(is_ok(&error));
  EXPECT_EQ(entries(copy), "Args:01 00 01 00, Hidden:01 00 00 00");
  // The copy belongs to the caller, so freeing it below leaves the stored list alone.
  EXPECT_EQ(copy->cached, 0);
  EXPECT_TRUE(vexa_custom_attrs_has_attr(copy, emit_test::klass("Emit.Hidden")));
  vexa_custom_attrs_free(copy);
}

}  // namespace
