// Type builders completed into runtime classes, whose instances are made and
// whose methods the real JIT compiles and runs: fields laid out (references
// kept alive by the collector), constructors and methods, a value type, an
// implementation of a fixture interface and an interface builder's slots,
// nested types, parents that are builders defined later, and builder input
// that cannot make a class rejected with the type-load error.
#include <gtest/gtest.h>

#include <string.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "host-runtime-tests.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/field-access.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/reflection/builder-objects.h"
#include "metadata/reflection/builder-tokens.h"
#include "metadata/reflection/builder-types.h"
#include "metadata/reflection/custom-attr-lists.h"
#include "metadata/reflection/custom-attr-reflection.h"
#include "metadata/reflection/dynamic-image.h"
#include "metadata/reflection/emitted-methods.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/reflection/type-builder-class.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "utils/collector-services.h"

namespace {

using host_runtime::ManagedScope;

// Emits whole types by filling type, method, field and event builder objects by hand, creating the
// class, and then using it like a loaded one. A Module supplies the dynamic image and hands out
// table rows; set_members attaches the members, and create asks the runtime for the class.
// Creation writes the runtime methods and fields back into the builders, so method_of and the
// field handles are read after it. IL that needs tokens is put in by set_il once the members
// exist. The fixture image provides the interfaces, attributes and targets that emitted code works
// with.
VexaImage* fixture_image;

// Opened during static initialization, so the corlib classes and the fixture image are ready
// before any test body asks for them.
const auto* const runtime =
    host_runtime::open_before_tests(VEXA_CORLIB_DIR, EMIT_FIXTURE_DIR "/EmitFixture.dll", &fixture_image);

constexpr uint32_t kPublicClass = 0x100001;   // public, before-field-init
constexpr uint32_t kSequentialStruct = 0x108109;  // public, sequential, sealed, before-field-init
constexpr uint32_t kInterface = 0xA1;         // public, interface, abstract
// Visibility 2 is nested public, where a top-level public type has 1; the rest is
// before-field-init.
constexpr uint32_t kNestedPublic = 0x100002;
constexpr int32_t kCtor = 0x1886;            // public, hide-by-sig, special names
constexpr int32_t kInstance = 0x86;          // public, hide-by-sig
constexpr int32_t kStatic = 0x96;            // public, hide-by-sig, static
constexpr int32_t kImplements = 0x1E6;       // public, final, virtual, hide-by-sig, new slot
// The bit 0x400 in this value is the abstract flag, which Module::method checks to leave the body
// out.
constexpr int32_t kAbstractSlot = 0x5C6;     // public, virtual, hide-by-sig, new slot, abstract

// A lookup that fails is reported without stopping the test, and null is returned.
VexaClass* corlib_class(const char* ns, const char* name) {
  VexaClass* k = vexa_class_load_from_name(vexa_defaults.corlib, ns, name);
  EXPECT_NE(k, nullptr) << name;
  return k;
}

// The object comes without a constructor call; fields that a test does not set keep their initial
// zero or null.
VexaObject* new_object(const char* name) {
  VexaError error;
  VexaObject* obj = vexa_object_new_checked(corlib_class("System.Reflection.Emit", name), &error);
  EXPECT_TRUE(is_ok(&error));
  return obj;
}

// Goes through the write barrier so the collector sees the reference. The cast allows fields
// declared with any pointer type, such as strings and arrays.
template <typename T>
void store(VexaObject* owner, T** field, VexaObject* value) {
  vexa_gc_wbarrier_set_field_internal(owner, reinterpret_cast<VexaObject**>(field), value);
}

// Takes a type rather than a class because generic instances and by-ref types are handed around as
// types.
VexaObject* type_object(VexaType* t) {
  VexaError error;
  VexaObject* obj = vexa_type_get_object_checked(t, &error);
  EXPECT_TRUE(is_ok(&error));
  return obj;
}
VexaObject* type_object(VexaClass* k) { return type_object(&k->byval_arg); }

// The new string is not held by a handle, so callers store it in an object or wrap it straight
// away.
VexaString* str(const char* s) {
  VexaError error;
  return vexa_string_new_checked(s, &error);
}

// Null items are stored as they are: the references of a DynamicMethod need empty slots, and one
// bad-input case needs a hole in the method list.
VexaArray* array_of(VexaClass* eclass, const std::vector<VexaObject*>& items) {
  VexaError error;
  VexaArray* a = vexa_array_new_checked(eclass, items.size(), &error);
  for (size_t i = 0; i < items.size(); i++)
    vexa_gc_wbarrier_set_arrayref_internal(&a->obj, reinterpret_cast<VexaObject**>(a->vector) + i, items[i]);
  return a;
}

// Used both for parameter lists and for lists of implemented interfaces, which the builders keep
// as arrays of type objects.
VexaArray* types(const std::vector<VexaObject*>& items) { return array_of(vexa_defaults.systemtype_class, items); }

// Bodies made here have no locals and no try blocks. Eight stack entries are enough, as the
// deepest IL below has three values on the stack.
VexaObject* il_generator(std::initializer_list<uint8_t> il) {
  VexaObject* gen = new_object("RuntimeILGenerator");
  VexaError error;
  VexaArray* code = vexa_array_new_checked(vexa_defaults.byte_class, il.size(), &error);
  memcpy(code->vector, il.begin(), il.size());
  auto* g = reinterpret_cast<VexaReflectionILGen*>(gen);
  store(gen, &g->code, &code->obj);
  g->code_len = (int32_t)il.size();
  g->max_stack = 8;
  return gen;
}

// Reinterprets the object without a check, so it must be given a type builder.
VexaReflectionTypeBuilder* tb(VexaObject* obj) { return reinterpret_cast<VexaReflectionTypeBuilder*>(obj); }

// Attaches all members at once and replaces what was set before. Call it once the member builders
// exist and before the type is created. Empty lists still give arrays, not null.
void set_members(VexaObject* t, std::vector<VexaObject*> ctors, std::vector<VexaObject*> methods,
                 std::vector<VexaObject*> fields = {}) {
  store(t, &tb(t)->ctors, &array_of(corlib_class("System.Reflection.Emit", "RuntimeConstructorBuilder"), ctors)->obj);
  store(t, &tb(t)->methods, &array_of(corlib_class("System.Reflection.Emit", "RuntimeMethodBuilder"), methods)->obj);
  // Methods and fields carry a count next to their array, and the runtime goes by that count; a
  // count larger than the array is an error that one test provokes on purpose.
  tb(t)->num_methods = (int32_t)methods.size();
  store(t, &tb(t)->fields, &array_of(corlib_class("System.Reflection.Emit", "RuntimeFieldBuilder"), fields)->obj);
  tb(t)->num_fields = (int32_t)fields.size();
}

// A module of a dynamic image of its own with its global type, and builders
// of types in it, each with the next TypeDef and MethodDef row.
class Module {
 public:
  // Leaves the module ready for use: the image exists, the module builder points to it, and the
  // global type has been created.
  Module() {
    image_ = vexa_dynamic_image_create(nullptr, vexaeg_g_strdup("Emitted"), vexaeg_g_strdup("Emitted.dll"));
    VexaObject* mb = new_object("RuntimeModuleBuilder");
    auto* m = reinterpret_cast<VexaReflectionModuleBuilder*>(mb);
    // Both fields lead to the same image: the plain image is embedded in the dynamic one.
    m->dynamic_image = image_;
    m->image = &image_->image;
    // The handle keeps the module builder alive and reachable for every type that is made later.
    module_ = vexa_handle_new(mb, nullptr);
    // The global type takes row 1, so the first type a test makes has row 2 and the token
    // 0x02000002.
    next_type_ = 1;
    VexaObject* global = type("", "<Module>", 0, nullptr);
    set_members(global, {}, {});
    VexaError error;
    ves_icall_TypeBuilder_create_runtime_class(vexa_handle_new(global, nullptr), &error);
    EXPECT_TRUE(is_ok(&error));
  }
  VexaImage* image() const { return &image_->image; }
  VexaDynamicImage* dynamic_image() const { return image_; }

  // The row is taken when the builder is made, so the order of these calls, not the order of
  // creation, decides the TypeDef rows. A null parent is allowed and is used for interfaces and
  // the global type.
  VexaObject* type(const char* ns, const char* name, uint32_t attrs, VexaObject* parent) {
    VexaObject* tb = new_object("RuntimeTypeBuilder");
    auto* t = reinterpret_cast<VexaReflectionTypeBuilder*>(tb);
    store(tb, &t->name, &str(name)->object);
    store(tb, &t->nspace, &str(ns)->object);
    store(tb, &t->parent, parent);
    store(tb, &t->module, *module_);
    t->attrs = attrs;
    t->table_idx = next_type_++;
    return tb;
  }
  // The usual case: a public class in the namespace Emitted that derives from the runtime's
  // Object.
  VexaObject* object_type(const char* name) { return type("Emitted", name, kPublicClass, type_object(vexa_defaults.object_class)); }

  // Callers pass a bare return as body, so the constructors made here do not call a base
  // constructor. No name is set, since the runtime derives it from the attributes.
  VexaObject* ctor(VexaObject* owner, std::initializer_list<uint8_t> il) {
    VexaObject* cb = new_object("RuntimeConstructorBuilder");
    auto* c = reinterpret_cast<VexaReflectionCtorBuilder*>(cb);
    c->attrs = kCtor;
    // Constructors and methods draw from the same counter because both are rows of the MethodDef
    // table.
    c->table_idx = next_method_++;
    c->init_locals = 1;
    store(cb, &c->type, owner);
    store(cb, &c->ilgen, il_generator(il));
    return cb;
  }
  // A null return class leaves the return type unset. That stands for void, unless the caller
  // stores a type afterwards, as the generic methods do with their type parameter.
  VexaObject* method(VexaObject* owner, const char* name, int32_t attrs, VexaClass* ret, std::vector<VexaObject*> params,
                     std::initializer_list<uint8_t> il) {
    VexaObject* mb = new_object("RuntimeMethodBuilder");
    auto* m = reinterpret_cast<VexaReflectionMethodBuilder*>(mb);
    store(mb, &m->name, &str(name)->object);
    m->attrs = attrs;
    m->table_idx = next_method_++;
    m->init_locals = 1;
    store(mb, &m->type, owner);
    if (ret) store(mb, &m->rtype, type_object(ret));
    store(mb, &m->parameters, &types(params)->obj);
    // An abstract method gets no IL generator, so the bytes passed for it are ignored.
    if (!(attrs & 0x400)) store(mb, &m->ilgen, il_generator(il));
    return mb;
  }
  // Static because it needs no row from the module: field rows are given out when the type is
  // created. The default attribute 6 is public, and callers pass 0x16 for public static.
  static VexaObject* field(const char* name, VexaObject* type, uint32_t attrs = 6) {
    VexaObject* fb = new_object("RuntimeFieldBuilder");
    auto* f = reinterpret_cast<VexaReflectionFieldBuilder*>(fb);
    store(fb, &f->name, &str(name)->object);
    store(fb, &f->type, type);
    f->attrs = attrs;
    // Means that no explicit offset is given; 0 would place the field at the start of the object's
    // data.
    f->offset = -1;
    return fb;
  }

 private:
  VexaDynamicImage* image_;
  // A Module is made inside a ManagedScope and must not outlive it, because this handle belongs to
  // that scope.
  VexaObjectHandle module_;
  int32_t next_type_ = 1;
  // Runs on across all types of the module, so no two methods share a row.
  int32_t next_method_ = 1;
};


// "ok" and the class, or "error: " and the message.
std::string create(VexaObject* t, VexaClass** klass = nullptr) {
  // The builder is wrapped in a handle for the call, and the outcome is folded into a string that
  // tests can compare with a literal.
  VexaError error;
  VexaObjectHandle result = ves_icall_TypeBuilder_create_runtime_class(vexa_handle_new(t, nullptr), &error);
  if (!is_ok(&error)) {
    std::string text = std::string("error: ") + vexa_error_get_plain_message(&error);
    vexa_error_cleanup(&error);
    return text;
  }
  // No error and yet no type is kept apart from success, so it cannot pass for "ok".
  if (VEXA_HANDLE_IS_NULL(result)) return "null";
  // Takes the class from the returned type object, so what a test examines is what a caller of the
  // creation would get.
  if (klass) *klass = vexa_class_from_vexa_type_internal(reinterpret_cast<VexaReflectionType*>(*result)->type);
  return "ok";
}

// The creation of the type records the runtime method in the builder, so this is useful after
// create and not before.
VexaMethod* method_of(VexaObject* builder) {
  return static_cast<VexaMethod*>(reinterpret_cast<VexaReflectionMethodBuilder*>(builder)->mhandle);
}

// The class and message of an exception, for failure messages.
std::string exception_text(VexaObject* exc) {
  // An absent exception gives an empty string, so the result can be added to a failure message
  // without checking first.
  if (!exc) return "";
  std::string out = vexa_object_get_class(exc)->name;
  if (VexaString* msg = vexa_exception_get_message(exc)) {
    out += ": ";
    for (int32_t i = 0; i < msg->length; i++) out += (char)msg->chars[i];
  }
  return out;
}

// Pass null as the object for static methods. The vector is the function's own copy, which keeps
// the argument addresses valid during the call.
int32_t run_int(VexaMethod* m, void* obj, std::vector<int32_t> args) {
  std::vector<void*> params;
  for (int32_t& a : args) params.push_back(&a);
  VexaObject* exc = nullptr;
  VexaObject* result = vexa_runtime_invoke(m, obj, params.data(), &exc);
  EXPECT_EQ(exc, nullptr) << m->name << ": " << exception_text(exc);
  EXPECT_NE(result, nullptr) << m->name;
  // INT32_MIN is a value that no test expects, so a missing result also fails the caller's
  // comparison.
  return result ? *static_cast<int32_t*>(vexa_object_unbox(result)) : INT32_MIN;
}

// Reports a missing field but does not stop, so the null comes back to the caller.
VexaClassField* field_named(VexaClass* k, const char* name) {
  VexaClassField* f = vexa_class_get_field_from_name(k, name);
  EXPECT_NE(f, nullptr) << name;
  return f;
}

// A class with a reference and two scalar fields, a constructor and an
// instance and a static method: its instances are made, the methods run,
// and what the reference field holds survives a collection.
TEST(TypeBuilderExec, AClassWithFieldsAndMethodsRuns) {
  ManagedScope scope;
  Module mod;
  VexaObject* t = mod.object_type("Counter");
  VexaObject* ctor = mod.ctor(t, {0x2A});
  VexaObject* add = mod.method(t, "Add", kInstance, vexa_defaults.int32_class,
                               {type_object(vexa_defaults.int32_class), type_object(vexa_defaults.int32_class)},
                               {0x03, 0x04, 0x58, 0x2A});
  VexaObject* seven = mod.method(t, "Seven", kStatic, vexa_defaults.int32_class, {}, {0x1D, 0x2A});
  // The order of the fields matters below: the builders are registered in this order, under rows 1
  // to 3.
  set_members(t, {ctor}, {add, seven},
              {Module::field("label", type_object(vexa_defaults.string_class)),
               Module::field("small", type_object(vexa_defaults.byte_class)),
               Module::field("big", type_object(vexa_defaults.int64_class))});
  VexaClass* klass = nullptr;
  ASSERT_EQ(create(t, &klass), "ok");
  EXPECT_STREQ(klass->name, "Counter");
  EXPECT_EQ(klass->parent, vexa_defaults.object_class);
  // A lower bound for a 64-bit layout: 16 bytes of header, 8 for the reference, 1 for the byte and
  // 8 for the int64. Padding may add to it.
  EXPECT_GE(klass->instance_size, 16 + 8 + 1 + 8);

  // The field builders hold their runtime fields and are registered under
  // the module's first Field rows; the next type's fields follow.
  VexaObject* more = mod.object_type("More");
  // A second type in the same module, to show that its field continues the numbering at row 4
  // instead of starting again at 1.
  set_members(more, {}, {}, {Module::field("next", type_object(vexa_defaults.int32_class))});
  ASSERT_EQ(create(more), "ok");
  auto* fields = reinterpret_cast<VexaArray*>(tb(t)->fields);
  for (uint32_t i = 0; i < 3; i++) {
    auto* fb = reinterpret_cast<VexaReflectionFieldBuilder*>(reinterpret_cast<VexaObject**>(fields->vector)[i]);
    ASSERT_NE(fb->handle, nullptr);
    EXPECT_EQ(vexa_field_parent(static_cast<VexaClassField*>(fb->handle)), klass);
    EXPECT_GE(static_cast<VexaClassField*>(fb->handle)->offset, 16);
    // The token leads to the builder object itself, compared by identity. Row i + 1 belongs to
    // field i, so the first field is 0x04000001.
    EXPECT_EQ(vexa_dynamic_image_lookup_token_raw(mod.dynamic_image(), 0x04000001u + i), &fb->object) << i;
  }
  VexaObject* next = reinterpret_cast<VexaObject**>(reinterpret_cast<VexaArray*>(tb(more)->fields)->vector)[0];
  EXPECT_EQ(vexa_dynamic_image_lookup_token_raw(mod.dynamic_image(), 0x04000004u), next);

  VexaError error;
  VexaObject* obj = vexa_object_new_checked(klass, &error);
  ASSERT_TRUE(is_ok(&error));
  // Holds the instance across the collection below; the raw pointer is read again from here
  // afterwards.
  VexaObjectHandle obj_h = vexa_handle_new(obj, nullptr);
  VexaObject* exc = nullptr;
  // Making the object does not run its constructor, so it is invoked here as a method of its own.
  vexa_runtime_invoke(method_of(ctor), obj, nullptr, &exc);
  EXPECT_EQ(exc, nullptr);
  EXPECT_EQ(run_int(method_of(add), obj, {20, 22}), 42);
  EXPECT_EQ(run_int(method_of(seven), nullptr, {}), 7);

  // The eight bytes all differ, so a value that is cut short or overlaps a neighbour does not read
  // back equal.
  int64_t big = 0x1122334455667788;
  uint8_t small = 0x5A;
  vexa_field_set_value_internal(obj, field_named(klass, "big"), &big);
  vexa_field_set_value_internal(obj, field_named(klass, "small"), &small);
  VexaString* label = str("kept alive");
  // For a reference field the object itself is passed, while the scalar fields above take the
  // address of the value.
  vexa_field_set_value_internal(obj, field_named(klass, "label"), label);
  // Drops the local reference, so that the instance's field is what must keep the string alive. If
  // the layout did not mark the field as a reference, the collector could miss it.
  label = nullptr;
  vexa_gc_collect(1);
  // Read back from the handle, which stays right even if the collection moved the object.
  obj = *obj_h;
  int64_t big_back = 0;
  uint8_t small_back = 0;
  VexaObject* label_back = nullptr;
  vexa_field_get_value_internal(obj, field_named(klass, "big"), &big_back);
  vexa_field_get_value_internal(obj, field_named(klass, "small"), &small_back);
  vexa_field_get_value_internal(obj, field_named(klass, "label"), &label_back);
  EXPECT_EQ(big_back, big);
  EXPECT_EQ(small_back, small);
  ASSERT_NE(label_back, nullptr);
  auto* s = reinterpret_cast<VexaString*>(label_back);
  // The text "kept alive" has ten characters; a string whose memory had been reused would be
  // unlikely to match both this and the first character.
  EXPECT_EQ(s->length, 10);
  EXPECT_EQ(s->chars[0], 'k');
}

TEST(TypeBuilderExec, CreatingTwiceReturnsTheSameType) {
  ManagedScope scope;
  Module mod;
  VexaObject* t = mod.object_type("Once");
  set_members(t, {}, {});
  // Calls the runtime directly instead of create, because the returned type objects themselves are
  // compared.
  VexaError error;
  VexaObjectHandle h = vexa_handle_new(t, nullptr);
  VexaObjectHandle first = ves_icall_TypeBuilder_create_runtime_class(h, &error);
  ASSERT_TRUE(is_ok(&error));
  VexaObjectHandle second = ves_icall_TypeBuilder_create_runtime_class(h, &error);
  ASSERT_TRUE(is_ok(&error));
  // Compares the objects behind the two handles, as the handles themselves may differ.
  EXPECT_EQ(*first, *second);
}

// A sequential value type lays its fields out after the header, and its
// boxed size is the header plus the fields.
TEST(TypeBuilderExec, AValueTypeIsLaidOutAsAStruct) {
  ManagedScope scope;
  Module mod;
  VexaObject* t = mod.type("Emitted", "Pair", kSequentialStruct, type_object(corlib_class("System", "ValueType")));
  VexaObject* sum = mod.method(t, "Five", kStatic, vexa_defaults.int32_class, {}, {0x1B, 0x2A});
  set_members(t, {}, {sum},
              {Module::field("a", type_object(vexa_defaults.int32_class)),
               Module::field("b", type_object(vexa_defaults.int16_class))});
  VexaClass* klass = nullptr;
  ASSERT_EQ(create(t, &klass), "ok");
  EXPECT_TRUE(vexa_class_is_valuetype(klass));
  EXPECT_EQ(klass->byval_arg.type, VEXA_TYPE_VALUETYPE);
  // Field offsets count the 16-byte object header, as if the value were boxed. The int32 comes
  // first at 16 and the int16 follows at 20.
  EXPECT_EQ(field_named(klass, "a")->offset, 16);
  EXPECT_EQ(field_named(klass, "b")->offset, 20);
  uint32_t align = 0;
  // The size without the header: 4 + 2 = 6 bytes, rounded up to the int32's alignment of 4, gives
  // 8.
  EXPECT_EQ(vexa_class_value_size(klass, &align), 8);
  EXPECT_EQ(run_int(method_of(sum), nullptr, {}), 5);
}

// Explicit offsets of field builders overlap fields; the builder's class
// size and packing bound the value's size and alignment.
TEST(TypeBuilderExec, ExplicitLayoutAndSizesComeFromTheBuilder) {
  ManagedScope scope;
  constexpr uint32_t kExplicitStruct = 0x108111;  // public, explicit layout, sealed, before-field-init
  // Offsets in the builder leave out the header, the expected ones include its 16 bytes. With the
  // int64 at 12 the data ends at 20, and alignment to 8 makes 24. Packing 1 puts it right behind
  // the byte, at 16 + 1 = 17, for a size of 9. A class size of 32 wins over the 16 the fields
  // would need.
  struct Case {
    const char* what;
    uint32_t attrs;
    int32_t class_size, packing;
    int32_t offset_a, offset_b;  // -1: none
    int32_t expected_a, expected_b, expected_size;
  } cases[] = {
      {"overlapping fields", kExplicitStruct, 0, 0, 0, 0, 16, 16, 8},
      {"second field further on", kExplicitStruct, 0, 0, 0, 12, 16, 28, 24},
      {"class size larger than the fields", kExplicitStruct, 32, 0, 0, 4, 16, 20, 32},
      {"sequential, packed to 1", kSequentialStruct, 0, 1, -1, -1, 16, 17, 9},
  };
  for (const Case& c : cases) {
    // A new module for each case, so the types named Shape never meet in one image.
    Module mod;
    VexaObject* t = mod.type("Emitted", "Shape", c.attrs, type_object(corlib_class("System", "ValueType")));
    VexaObject* a = Module::field("a", type_object(vexa_defaults.byte_class));
    VexaObject* b = Module::field("b", type_object(vexa_defaults.int64_class));
    // Set on both fields in every case; for the sequential one the value is -1, the same as no
    // offset.
    reinterpret_cast<VexaReflectionFieldBuilder*>(a)->offset = c.offset_a;
    reinterpret_cast<VexaReflectionFieldBuilder*>(b)->offset = c.offset_b;
    // A class size or packing of 0 leaves the choice to the normal layout rules.
    tb(t)->class_size = c.class_size;
    tb(t)->packing_size = c.packing;
    set_members(t, {}, {}, {a, b});
    VexaClass* klass = nullptr;
    ASSERT_EQ(create(t, &klass), "ok") << c.what;
    EXPECT_EQ(field_named(klass, "a")->offset, c.expected_a) << c.what;
    EXPECT_EQ(field_named(klass, "b")->offset, c.expected_b) << c.what;
    uint32_t align = 0;
    EXPECT_EQ(vexa_class_value_size(klass, &align), c.expected_size) << c.what;
  }
}

// Returns the bare object; callers put it into an array at once, which then keeps it reachable.
VexaObject* method_object(VexaMethod* m) {
  VexaError error;
  VexaObjectHandle h = vexa_method_get_object_handle(m, nullptr, &error);
  EXPECT_TRUE(is_ok(&error));
  return *h;
}

// Classes implement the fixture's interface, by name or by explicit
// overrides of methods with other names: calls through the interface
// methods reach the builder's methods. One that leaves a method out is not
// created.
TEST(TypeBuilderExec, AnInterfaceOfTheFixtureIsImplemented) {
  ManagedScope scope;
  VexaError error;
  VexaClass* ianswer = vexa_class_from_name_checked(fixture_image, "Emit", "IAnswer", &error);
  ASSERT_NE(ianswer, nullptr);
  VexaMethod* answer_decl = vexa_class_get_method_from_name(ianswer, "Answer", 0);
  VexaMethod* twice_decl = vexa_class_get_method_from_name(ianswer, "Twice", 1);
  ASSERT_TRUE(answer_decl && twice_decl);
  constexpr int32_t kPrivateImpl = 0x1E1;  // private, final, virtual, hide-by-sig, new slot
  // The first round relies on public methods with the interface's names. In the second the methods
  // are private and named differently, so the explicit overrides are what connects them.
  for (bool explicit_impl : {false, true}) {
    SCOPED_TRACE(explicit_impl ? "explicit overrides" : "by name");
    Module mod;
    VexaObject* t = mod.object_type("Answerer");
    store(t, &tb(t)->interfaces, &types({type_object(ianswer)})->obj);
    VexaObject* answer = mod.method(t, explicit_impl ? "IAnswer.Answer" : "Answer", explicit_impl ? kPrivateImpl : kImplements,
                                    vexa_defaults.int32_class, {}, {0x1F, 42, 0x2A});
    VexaObject* twice = mod.method(t, explicit_impl ? "IAnswer.Twice" : "Twice", explicit_impl ? kPrivateImpl : kImplements,
                                   vexa_defaults.int32_class, {type_object(vexa_defaults.int32_class)},
                                   {0x03, 0x18, 0x5A, 0x2A});
    // Each builder lists the interface methods it stands for, as method objects of the fixture.
    // Here every list has one entry.
    if (explicit_impl) {
      VexaClass* mi = vexa_defaults.method_info_class;
      store(answer, &reinterpret_cast<VexaReflectionMethodBuilder*>(answer)->override_methods,
            &array_of(mi, {method_object(answer_decl)})->obj);
      store(twice, &reinterpret_cast<VexaReflectionMethodBuilder*>(twice)->override_methods,
            &array_of(mi, {method_object(twice_decl)})->obj);
    }
    set_members(t, {mod.ctor(t, {0x2A})}, {answer, twice});
    VexaClass* klass = nullptr;
    ASSERT_EQ(create(t, &klass), "ok");
    // Checks the direction from class to interface: a variable of the interface type can hold an
    // instance of the new class.
    EXPECT_TRUE(vexa_class_is_assignable_from(ianswer, klass));
    VexaObject* obj = vexa_object_new_checked(klass, &error);
    ASSERT_TRUE(is_ok(&error));
    // Both calls give 42, one as a constant and one as 21 * 2, so the results alone could not tell
    // them apart; the identity check on the implementation does.
    struct Case {
      VexaMethod* decl;
      VexaObject* builder;
      std::vector<int32_t> args;
      int32_t expected;
    } cases[] = {{answer_decl, answer, {}, 42}, {twice_decl, twice, {21}, 42}};
    for (const Case& c : cases) {
      // Resolves the interface method against the object's class, as an interface call would.
      VexaMethod* impl = vexa_object_get_virtual_method_internal(obj, c.decl);
      EXPECT_EQ(impl, method_of(c.builder)) << c.decl->name;
      if (impl) {
        EXPECT_EQ(run_int(impl, obj, c.args), c.expected) << c.decl->name;
      }
    }
  }

  // Declares the interface but provides Answer alone; with Twice left out, its slot has nothing to
  // fill it and the class must be refused.
  Module mod;
  VexaObject* partial = mod.object_type("Partial");
  store(partial, &tb(partial)->interfaces, &types({type_object(ianswer)})->obj);
  set_members(partial, {}, {mod.method(partial, "Answer", kImplements, vexa_defaults.int32_class, {}, {0x16, 0x2A})});
  EXPECT_EQ(create(partial), "error: VTable setup of type Emitted.Partial failed");
}

// An interface builder's instance methods take slots in declaration order;
// a static method takes none.
TEST(TypeBuilderExec, AnInterfaceBuildersMethodsGetSlotsInOrder) {
  ManagedScope scope;
  Module mod;
  // An interface has no parent, hence the null.
  VexaObject* t = mod.type("Emitted", "IShape", kInterface, nullptr);
  std::vector<VexaObject*> methods = {
      mod.method(t, "Area", kAbstractSlot, vexa_defaults.int32_class, {}, {}),
      mod.method(t, "Make", kStatic, vexa_defaults.int32_class, {}, {0x16, 0x2A}),
      mod.method(t, "Sides", kAbstractSlot, vexa_defaults.int32_class, {}, {}),
      mod.method(t, "Name", kAbstractSlot, vexa_defaults.string_class, {}, {}),
  };
  set_members(t, {}, methods);
  VexaClass* klass = nullptr;
  ASSERT_EQ(create(t, &klass), "ok");
  // The interface flag among the attributes is what makes the created class one.
  EXPECT_TRUE(vexa_class_is_interface_like(klass));
  std::vector<int> slots;
  for (VexaObject* m : methods) slots.push_back(method_of(m)->slot);
  // The static Make stands second in the list yet gets -1 and uses up no number, so Sides follows
  // Area directly with slot 1.
  EXPECT_EQ(slots, (std::vector<int>{0, -1, 1, 2}));
}

// A nested type is known to its enclosing type and is not found by name at
// the top level of the image.
TEST(TypeBuilderExec, NestedTypesBelongToTheirEnclosingType) {
  ManagedScope scope;
  Module mod;
  VexaObject* outer = mod.object_type("Outer");
  VexaObject* inner = mod.type("", "Inner", kNestedPublic, type_object(vexa_defaults.object_class));
  // The nesting is recorded on both sides: the inner builder names its enclosing type here, and
  // the outer one lists it among its subtypes further down.
  store(inner, &tb(inner)->nesting_type, outer);
  set_members(inner, {}, {});
  set_members(outer, {}, {});
  store(outer, &tb(outer)->subtypes, &array_of(corlib_class("System.Reflection.Emit", "RuntimeTypeBuilder"), {inner})->obj);
  VexaClass *outer_class = nullptr, *inner_class = nullptr;
  // The enclosing type is created first, then the nested one.
  ASSERT_EQ(create(outer, &outer_class), "ok");
  ASSERT_EQ(create(inner, &inner_class), "ok");
  EXPECT_EQ(inner_class->nested_in, outer_class);
  void* iter = nullptr;
  // The iterator starts as null and carries the position between calls. The second call has to
  // find nothing, so the nested type is listed once.
  EXPECT_EQ(vexa_class_get_nested_types(outer_class, &iter), inner_class);
  EXPECT_EQ(vexa_class_get_nested_types(outer_class, &iter), nullptr);
  EXPECT_EQ(vexa_class_from_name(mod.image(), "Emitted", "Outer"), outer_class);
  EXPECT_EQ(vexa_class_from_name(mod.image(), "", "Inner"), nullptr);
}

// Three builders, each deriving from the one defined after it: setting up the
// first sets up all three and gives each its parent at the end, and the
// fields of every parent are laid out before those of its child.
TEST(TypeBuilderExec, ParentsDefinedLaterAreGivenAtTheEndOfSetUp) {
  ManagedScope scope;
  Module mod;
  // Parents are left null at first and linked once all three builders exist. That gives A the
  // lowest row and C the highest, so every parent lies behind its child in the table.
  VexaObject* a = mod.type("Emitted", "A", kPublicClass, nullptr);
  VexaObject* b = mod.type("Emitted", "B", kPublicClass, nullptr);
  VexaObject* c = mod.object_type("C");
  store(a, &tb(a)->parent, b);
  store(b, &tb(b)->parent, c);
  set_members(a, {}, {}, {Module::field("fa", type_object(vexa_defaults.int32_class))});
  set_members(b, {}, {}, {Module::field("fb", type_object(vexa_defaults.int32_class))});
  set_members(c, {}, {}, {Module::field("fc", type_object(vexa_defaults.int32_class))});
  VexaError error;
  // Asks for the runtime type of A alone; this pulls in B and C through the parent links before
  // any of the three is created.
  ASSERT_NE(vexa_reflection_type_handle_vexa_type(vexa_handle_new(a, nullptr), &error), nullptr);
  VexaClass *ka = nullptr, *kb = nullptr, *kc = nullptr;
  // Created from the base down, so each parent is complete before the class that derives from it.
  ASSERT_EQ(create(c, &kc), "ok");
  ASSERT_EQ(create(b, &kb), "ok");
  ASSERT_EQ(create(a, &ka), "ok");
  EXPECT_EQ(ka->parent, kb);
  EXPECT_EQ(kb->parent, kc);
  EXPECT_EQ(kc->parent, vexa_defaults.object_class);
  EXPECT_TRUE(vexa_class_is_subclass_of(ka, kc, false));
  // The depth grows by one for each level, and B lies between A and C.
  EXPECT_EQ(ka->idepth, kc->idepth + 2);
  // Offsets within an instance of A: inherited fields come first, so fc lies before fb and fb
  // before fa.
  int fc = field_named(kc, "fc")->offset, fb = field_named(kb, "fb")->offset, fa = field_named(ka, "fa")->offset;
  EXPECT_LT(fc, fb);
  EXPECT_LT(fb, fa);
}

// An emitted System.Object (a module that defines the core types) takes the
// runtime's Object as parent and keeps its own name.
TEST(TypeBuilderExec, AnEmittedObjectGetsTheRuntimesObjectAsParent) {
  ManagedScope scope;
  Module mod;
  // The null parent is what a module that defines its own core types would give for Object.
  VexaObject* t = mod.type("System", "Object", kPublicClass, nullptr);
  set_members(t, {}, {});
  VexaClass* klass = nullptr;
  ASSERT_EQ(create(t, &klass), "ok");
  EXPECT_STREQ(klass->name, "Object");
  EXPECT_EQ(klass->parent, vexa_defaults.object_class);
  // No fields are added, so an instance is just the 16-byte header.
  EXPECT_EQ(klass->instance_size, 16);
}

// Builder input that cannot make a class: the creation fails with the
// type-load error, and the class records why.
TEST(TypeBuilderExec, BadBuildersAreTypeLoadErrors) {
  ManagedScope scope;
  // Each case builds its own type in a fresh module, since a failed class stays in the image it
  // was made for.
  struct Case {
    const char* what;
    VexaObject* (*make)(Module&);
    const char* expected;
  } cases[] = {
      {"by-ref field in a class",
       [](Module& mod) {
         // The class is not marked by-ref-like, and only a type with that mark may hold a by-ref
         // field.
         VexaObject* t = mod.object_type("HoldsRef");
         set_members(t, {}, {}, {Module::field("r", type_object(vexa_class_get_byref_type(vexa_defaults.int32_class)))});
         return t;
       },
       "error: Field 'r' is a byref in a non-byref-like type"},
      {"enum without value__",
       [](Module& mod) {
         // An enum takes its underlying type from an instance field, so without any field there is
         // nothing to take it from.
         VexaObject* t = mod.type("Emitted", "Empty", 0x101, type_object(corlib_class("System", "Enum")));
         set_members(t, {}, {});
         return t;
       },
       "error: Not a valid enumeration"},
      {"more fields than the array holds",
       [](Module& mod) {
         VexaObject* t = mod.object_type("Short");
         set_members(t, {}, {});
         // Must come after set_members, which sets the count to the true length of 0.
         tb(t)->num_fields = 3;
         return t;
       },
       "error: 3 fields in an array of 0"},
      {"a class named as an interface",
       [](Module& mod) {
         VexaObject* t = mod.object_type("NotAnInterface");
         // String is a class, so it cannot stand in a list of interfaces.
         store(t, &tb(t)->interfaces, &types({type_object(vexa_defaults.string_class)})->obj);
         set_members(t, {}, {});
         return t;
       },
       "error: String is not an interface"},
      {"a null method builder",
       [](Module& mod) {
         VexaObject* t = mod.object_type("Hole");
         // The list has length 1 with null in it, so the count is right and the element is what
         // fails.
         set_members(t, {}, {nullptr});
         return t;
       },
       "error: Builder 0 is null"},
  };
  for (const Case& c : cases) {
    Module mod;
    VexaObject* t = c.make(mod);
    std::string got = create(t);
    // The message is matched from its start, and the full text is printed when it differs.
    EXPECT_EQ(got.rfind(c.expected, 0), 0u) << c.what << ": " << got;
  }
}

// A builder that cannot even be set up is left as it was: asking again gives
// the same error rather than a half-made class.
TEST(TypeBuilderExec, BuildersThatCannotBeSetUpStayUntouched) {
  ManagedScope scope;
  struct Case {
    const char* what;
    // Each function clears one field that set-up needs. Plain assignments will do, because storing
    // null creates no reference the collector would have to know of.
    void (*spoil)(VexaObject*);
    const char* expected;
  } cases[] = {
      {"no module", [](VexaObject* t) { tb(t)->module = nullptr; }, "error: The type builder has no module"},
      {"no name", [](VexaObject* t) { tb(t)->name = nullptr; }, "error: A type builder needs a name"},
      {"row 0", [](VexaObject* t) { tb(t)->table_idx = 0; }, "error: TypeDef row 0 is out of range"},
  };
  for (const Case& c : cases) {
    Module mod;
    VexaObject* t = mod.object_type("Spoiled");
    set_members(t, {}, {});
    c.spoil(t);
    // Two rounds, because the first failure must not leave something behind that changes the
    // answer of the second.
    for (int attempt = 0; attempt < 2; attempt++) {
      std::string got = create(t);
      EXPECT_EQ(got.rfind(c.expected, 0), 0u) << c.what << ", attempt " << attempt << ": " << got;
    }
    // State 0 and no type are the values of a builder that was never set up.
    EXPECT_EQ(tb(t)->state, 0) << c.what;
    EXPECT_EQ(tb(t)->type, nullptr) << c.what;
  }
}

// The by-ref-like flag of a value-type builder admits a by-ref field; an enum
// with its value__ field takes that field's type as underlying type.
TEST(TypeBuilderExec, ByRefLikeStructsAndEnumsAreMade) {
  ManagedScope scope;
  Module mod;
  VexaObject* span = mod.type("Emitted", "Ref", kSequentialStruct, type_object(corlib_class("System", "ValueType")));
  // Set before creation, because it is what makes the by-ref field below acceptable; the same
  // field in an unmarked class is an error.
  tb(span)->is_byreflike_set = 1;
  set_members(span, {}, {}, {Module::field("r", type_object(vexa_class_get_byref_type(vexa_defaults.int32_class)))});
  VexaClass* span_class = nullptr;
  ASSERT_EQ(create(span, &span_class), "ok");
  EXPECT_TRUE(vexa_class_test_flag(span_class, VEXA_CLASS_IS_BYREFLIKE));

  VexaObject* e = mod.type("Emitted", "Level", 0x101, type_object(corlib_class("System", "Enum")));
  // The attributes 0x606 are public plus the two special-name bits, as usual for an enum's value
  // field.
  set_members(e, {}, {}, {Module::field("value__", type_object(vexa_defaults.int16_class), 0x606)});
  VexaClass* enum_class = nullptr;
  ASSERT_EQ(create(e, &enum_class), "ok");
  EXPECT_TRUE(vexa_class_is_enum(enum_class));
  // The field is an int16, so the enum's underlying type has to be one as well.
  EXPECT_EQ(vexa_class_enum_basetype(enum_class)->type, VEXA_TYPE_I2);
}

// A type parameter passes null as method; a parameter of a method names both the method and its
// type. The index is the position in the parameter list, from 0.
VexaObject* generic_param(VexaObject* owner, VexaObject* method, const char* name, int32_t index) {
  VexaObject* gp = new_object("RuntimeGenericTypeParameterBuilder");
  auto* g = reinterpret_cast<VexaReflectionGenericParamBuilder*>(gp);
  store(gp, &g->tbuilder, owner);
  store(gp, &g->mbuilder, method);
  store(gp, &g->name, &str(name)->object);
  g->index = index;
  return gp;
}

// A generic type builder: its instance over int32 lays the field of type T
// out as an int32 and runs its method over T; a generic method builder of
// another type is instantiated and run.
TEST(TypeBuilderExec, GenericTypesAndMethodsAreInstantiated) {
  ManagedScope scope;
  Module mod;
  // The suffix in the name is the usual mark for the number of type parameters, here one.
  VexaObject* t = mod.object_type("Box`1");
  VexaObject* tparam = generic_param(t, nullptr, "T", 0);
  store(t, &tb(t)->generic_params,
        &array_of(corlib_class("System.Reflection.Emit", "RuntimeGenericTypeParameterBuilder"), {tparam})->obj);
  // Made without a return type, since the helper takes a class there and T is a builder object; T
  // is stored as return type right after.
  VexaObject* get = mod.method(t, "Get", kInstance, nullptr, {tparam}, {0x03, 0x2A});
  store(get, &reinterpret_cast<VexaReflectionMethodBuilder*>(get)->rtype, tparam);
  VexaObject* util = mod.object_type("Util");
  // The method has to exist before its parameter U, which refers back to it. So its parameter list
  // and return type are filled in afterwards.
  VexaObject* id = mod.method(util, "Id", kStatic, nullptr, {}, {0x02, 0x2A});
  VexaObject* u = generic_param(util, id, "U", 0);
  store(id, &reinterpret_cast<VexaReflectionMethodBuilder*>(id)->generic_params,
        &array_of(corlib_class("System.Reflection.Emit", "RuntimeGenericTypeParameterBuilder"), {u})->obj);
  store(id, &reinterpret_cast<VexaReflectionMethodBuilder*>(id)->rtype, u);
  store(id, &reinterpret_cast<VexaReflectionMethodBuilder*>(id)->parameters, &types({u})->obj);
  set_members(util, {}, {id});
  ASSERT_EQ(create(util), "ok");
  // The byte field comes before the one of type T, so the item does not start at the beginning of
  // the data.
  set_members(t, {mod.ctor(t, {0x2A})}, {get},
              {Module::field("pad", type_object(vexa_defaults.byte_class)), Module::field("item", tparam)});
  // The type object of an instance made before the type is created describes
  // the unfinished class: creation drops it.
  VexaError early_error;
  VexaType* i4_arg = &vexa_defaults.int32_class->byval_arg;
  // Binds T to int32 while the type is still only a builder.
  VexaType* early_inst = vexa_reflection_bind_generic_parameters(vexa_handle_new(t, nullptr), 1, &i4_arg, &early_error);
  ASSERT_NE(early_inst, nullptr);
  VexaObjectHandle early = vexa_handle_new(type_object(early_inst), nullptr);
  VexaClass* definition = nullptr;
  ASSERT_EQ(create(t, &definition), "ok");
  // The instance type is the same, but asking for its type object now gives another one than
  // before, so the early object is no longer the one in use.
  EXPECT_NE(type_object(early_inst), *early);
  // The created class has to be known as a generic type definition, with its single parameter in
  // the container.
  ASSERT_EQ(definition->class_kind, VEXA_CLASS_GTD);
  VexaGenericContainer* container = vexa_class_try_get_generic_container(definition);
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->type_argc, 1u);

  VexaError error;
  VexaType* i4 = &vexa_defaults.int32_class->byval_arg;
  // Bound again after creation, so that the instance rests on the finished definition.
  VexaType* inst = vexa_reflection_bind_generic_parameters(vexa_handle_new(t, nullptr), 1, &i4, &error);
  ASSERT_NE(inst, nullptr) << vexa_error_get_message(&error);
  VexaClass* box_int = vexa_class_from_vexa_type_internal(inst);
  VexaClassField* item = field_named(box_int, "item");
  ASSERT_NE(item, nullptr);
  // The field was declared with T; in the instance that has become int32.
  EXPECT_EQ(vexa_field_get_type_internal(item)->type, VEXA_TYPE_I4);
  VexaObject* obj = vexa_object_new_checked(box_int, &error);
  ASSERT_TRUE(is_ok(&error)) << vexa_error_get_message(&error);
  int32_t five = 5, back = 0;
  vexa_field_set_value_internal(obj, item, &five);
  vexa_field_get_value_internal(obj, item, &back);
  EXPECT_EQ(back, 5);
  // Looked up in the instance, because method_of(get) would give the method of the open
  // definition, which cannot run.
  VexaMethod* inst_get = vexa_class_get_method_from_name(box_int, "Get", 1);
  ASSERT_NE(inst_get, nullptr);
  EXPECT_EQ(run_int(inst_get, obj, {17}), 17);

  VexaMethod* id_def = method_of(id);
  ASSERT_TRUE(vexa_method_has_bit(id_def, VEXA_METHOD_IS_GENERIC));
  // The first part is for the type's arguments and is null because Util is not generic; the second
  // binds U to int32.
  VexaGenericContext ctx{nullptr, vexa_metadata_get_generic_inst(1, &i4)};
  VexaMethod* id_int = vexa_class_inflate_generic_method_checked(id_def, &ctx, &error);
  ASSERT_NE(id_int, nullptr) << vexa_error_get_message(&error);
  // The returned 99 shows that the argument passed through a body compiled for int32.
  EXPECT_EQ(run_int(id_int, nullptr, {99}), 99);
}

// A CustomAttributeBuilder of the fixture attribute class `klass` with the
// constructor taking `ctor_params` parameters and the encoded blob.
VexaObject* attribute(const char* klass, int ctor_params, std::initializer_list<uint8_t> blob) {
  // The constructor is picked by its number of parameters, so the blob has to match that
  // constructor's arguments.
  VexaError error;
  VexaClass* k = vexa_class_from_name_checked(fixture_image, "Emit", klass, &error);
  VexaMethod* ctor = vexa_class_get_method_from_name(k, ".ctor", ctor_params);
  EXPECT_NE(ctor, nullptr) << klass;
  VexaObject* cab = new_object("CustomAttributeBuilder");
  auto* c = reinterpret_cast<VexaReflectionCattrBuilder*>(cab);
  store(cab, &c->ctor, *vexa_method_get_object_handle(ctor, nullptr, &error));
  VexaArray* data = vexa_array_new_checked(vexa_defaults.byte_class, blob.size(), &error);
  // The blob is copied as it stands; nothing here checks or builds the encoding.
  memcpy(data->vector, blob.begin(), blob.size());
  store(cab, &c->data, &data->obj);
  return cab;
}

// Builders keep their attributes as an array of this exact builder class, whether they belong to a
// type, method, field or event.
VexaArray* attributes(std::vector<VexaObject*> builders) {
  return array_of(corlib_class("System.Reflection.Emit", "CustomAttributeBuilder"), builders);
}

// The attribute builders of a type and its members become the lists of the
// created class, method and field; GetCustomAttributes constructs them; a
// non-public attribute class of another assembly is left out when visibility
// is respected.
TEST(TypeBuilderExec, AttributeBuildersBecomeTheMembersAttributes) {
  ManagedScope scope;
  Module mod;
  VexaObject* t = mod.object_type("Marked");
  VexaObject* m = mod.method(t, "Run", kStatic, vexa_defaults.int32_class, {}, {0x16, 0x2A});
  VexaObject* f = Module::field("value", type_object(vexa_defaults.int32_class));
  // The type carries two attributes, of which Hidden is the non-public one; the method and the
  // field carry one each.
  store(t, &tb(t)->cattrs,
        &attributes({attribute("Args", 1, {0x01, 0x00, 0x2A, 0, 0, 0, 0, 0}), attribute("Hidden", 0, {0x01, 0x00, 0, 0})})
             ->obj);
  store(m, &reinterpret_cast<VexaReflectionMethodBuilder*>(m)->cattrs,
        &attributes({attribute("Args", 1, {0x01, 0x00, 0x07, 0, 0, 0, 0, 0})})->obj);
  store(f, &reinterpret_cast<VexaReflectionFieldBuilder*>(f)->cattrs,
        &attributes({attribute("Args", 1, {0x01, 0x00, 0x08, 0, 0, 0, 0, 0})})->obj);
  set_members(t, {}, {m}, {f});
  VexaClass* klass = nullptr;
  ASSERT_EQ(create(t, &klass), "ok");

  VexaError error;
  VexaClass* args = vexa_class_from_name_checked(fixture_image, "Emit", "Args", &error);
  // Gives -1 when there is no list at all, so that differs from an empty list. It also checks that
  // each entry has its constructor and frees the list, so a list must not be used after this.
  auto count_of = [&](VexaCustomAttrInfo* list) {
    int32_t n = list ? list->num_attrs : -1;
    for (int32_t i = 0; list && i < list->num_attrs; i++) EXPECT_NE(list->attrs[i].ctor, nullptr);
    vexa_custom_attrs_free(list);
    return n;
  };
  // The class's own list holds both attributes, the hidden one included.
  EXPECT_EQ(count_of(vexa_custom_attrs_from_class_checked(klass, &error)), 2);
  EXPECT_EQ(count_of(vexa_custom_attrs_from_method_checked(method_of(m), &error)), 1);
  EXPECT_EQ(count_of(vexa_custom_attrs_from_field_checked(klass, field_named(klass, "value"), &error)), 1);
  // The last argument says whether visibility is respected: with true Hidden drops out and one
  // remains, with false both are counted.
  EXPECT_EQ(count_of(vexa_reflection_get_custom_attrs_info_checked(vexa_handle_new(t, nullptr), &error, true)), 1);
  EXPECT_EQ(count_of(vexa_reflection_get_custom_attrs_info_checked(vexa_handle_new(t, nullptr), &error, false)), 2);

  // Filtered by the class Args, so of the two attributes one object is constructed.
  VexaObjectHandle made =
      vexa_reflection_get_custom_attrs_by_type_handle(vexa_handle_new(type_object(klass), nullptr), args, &error);
  ASSERT_TRUE(is_ok(&error)) << vexa_error_get_message(&error);
  auto* array = reinterpret_cast<VexaArray*>(*made);
  ASSERT_EQ(array->max_length, 1u);
  VexaObject* attr = reinterpret_cast<VexaObject**>(array->vector)[0];
  ASSERT_NE(attr, nullptr);
  EXPECT_EQ(vexa_object_get_class(attr), args);
}

// The four little-endian bytes of a token, for IL operands.
std::vector<uint8_t> operand(uint32_t token) {
  // The token 0x0A0000F0, for example, becomes the bytes F0 00 00 0A.
  return {(uint8_t)token, (uint8_t)(token >> 8), (uint8_t)(token >> 16), (uint8_t)(token >> 24)};
}

// Joins opcodes and operands in the given order, so that tokens known only at run time can stand
// in the middle of the IL.
std::vector<uint8_t> il_of(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Replaces a builder's IL with `il`.
void set_il(VexaObject* builder, const std::vector<uint8_t>& il) {
  // The generator that the builder already has is reused, so abstract methods, which have none,
  // cannot be given here. Call this before the method is compiled.
  VexaObject* gen = reinterpret_cast<VexaReflectionMethodBuilder*>(builder)->ilgen;
  VexaError error;
  VexaArray* code = vexa_array_new_checked(vexa_defaults.byte_class, il.size(), &error);
  memcpy(code->vector, il.data(), il.size());
  auto* g = reinterpret_cast<VexaReflectionILGen*>(gen);
  store(gen, &g->code, &code->obj);
  // The length has to change along with the array, or the runtime would read the new code with the
  // old length.
  g->code_len = (int32_t)il.size();
}

// All fixture types used here lie in the namespace Emit.
VexaClass* fixture_class(const char* name) {
  VexaError error;
  VexaClass* k = vexa_class_from_name_checked(fixture_image, "Emit", name, &error);
  EXPECT_NE(k, nullptr) << name;
  return k;
}

// The token the module hands out for a fixture method or field, registered
// as emitting a call or field access to it registers it.
uint32_t fixture_method_token(Module& mod, const char* klass, const char* name, int params) {
  VexaError error;
  VexaMethod* m = vexa_class_get_method_from_name(fixture_class(klass), name, params);
  EXPECT_NE(m, nullptr) << name;
  VexaObjectHandle obj = vexa_method_get_object_handle(m, nullptr, &error);
  uint32_t token = vexa_image_create_token(mod.dynamic_image(), obj, false, true, &error);
  EXPECT_TRUE(is_ok(&error)) << vexa_error_get_message(&error);
  return token;
}
// The field counterpart of fixture_method_token: the token is made for the field's reflection
// object, and the lookup goes through its declaring class.
uint32_t fixture_field_token(Module& mod, const char* klass, const char* name) {
  VexaError error;
  VexaClass* k = fixture_class(klass);
  VexaObjectHandle obj = vexa_field_get_object_handle(k, field_named(k, name), &error);
  uint32_t token = vexa_image_create_token(mod.dynamic_image(), obj, false, true, &error);
  EXPECT_TRUE(is_ok(&error)) << vexa_error_get_message(&error);
  return token;
}

// A builder's method whose IL calls another method of its type and a fixture
// method, writes and reads a static field of its own type and of the fixture,
// and an instance field of each, all by the tokens the module registered.
TEST(TypeBuilderExec, EmittedMethodsCallMethodsAndTouchFieldsByToken) {
  ManagedScope scope;
  Module mod;
  VexaObject* t = mod.object_type("Calls");
  VexaObject* i4 = type_object(vexa_defaults.int32_class);
  VexaObject* helper = mod.method(t, "Helper", kStatic, vexa_defaults.int32_class, {i4}, {0x02, 0x17, 0x58, 0x2A});
  // The bodies of Run and Poke are placeholders for now. The real IL contains tokens that are not
  // known until the members and references are set up.
  VexaObject* run = mod.method(t, "Run", kStatic, vexa_defaults.int32_class, {i4}, {0x2A});
  VexaObject* poke =
      mod.method(t, "Poke", kInstance, vexa_defaults.int32_class, {type_object(fixture_class("Target")), i4}, {0x2A});
  set_members(t, {}, {helper, run, poke},
              {Module::field("total", i4, 0x16), Module::field("count", i4)});
  // The module's first fields: the type's builders go under rows 1 and 2
  // when the type is created.
  const uint32_t total = 0x04000001u, count = 0x04000002u;
  // Built from the row the module gave out; Helper is the first method made, so this is
  // 0x06000001.
  const uint32_t helper_token = 0x06000000u | (uint32_t)reinterpret_cast<VexaReflectionMethodBuilder*>(helper)->table_idx;
  // The method builder is registered by hand, whereas the field builders are registered by the
  // creation of the type.
  vexa_dynamic_image_register_token(mod.dynamic_image(), helper_token, vexa_handle_new(helper, nullptr),
                                    VEXA_DYN_IMAGE_TOK_SAME_OBJECT);
  const uint32_t triple = fixture_method_token(mod, "Target", "Triple", 1);
  const uint32_t seed = fixture_field_token(mod, "Target", "seed");
  const uint32_t target_count = fixture_field_token(mod, "Target", "count");
  // Members of another assembly are named through the MemberRef table, 0x0A, unlike the type's own
  // members in tables 4 and 6.
  EXPECT_EQ(triple >> 24, 0x0Au);
  EXPECT_EQ(seed >> 24, 0x0Au);

  // Run(x): total = Triple(Helper(x)); Target.seed = x; return total + Target.seed.
  set_il(run, il_of({{0x02, 0x28}, operand(helper_token), {0x28}, operand(triple), {0x80}, operand(total), {0x02, 0x80},
                     operand(seed), {0x7E}, operand(total), {0x7E}, operand(seed), {0x58, 0x2A}}));
  // Poke(target, x): this.count = x; target.count = x * 2; return this.count + target.count.
  set_il(poke, il_of({{0x02, 0x04, 0x7D}, operand(count), {0x03, 0x04, 0x18, 0x5A, 0x7D}, operand(target_count),
                      {0x02, 0x7B}, operand(count), {0x03, 0x7B}, operand(target_count), {0x58, 0x2A}}));
  // By now both real bodies are in place, so creation never sees the placeholders.
  ASSERT_EQ(create(t), "ok");
  // With x = 4: Helper gives 5, Triple makes 15 of it, which goes to total; seed becomes 4, and 15
  // + 4 = 19.
  EXPECT_EQ(run_int(method_of(run), nullptr, {4}), 19);
  // Static values live with the class's vtable, so that is fetched first. A failed read is
  // reported and gives INT32_MIN.
  auto static_int = [](VexaClassField* f) {
    VexaError e;
    int32_t value = INT32_MIN;
    VexaVTable* vt = vexa_class_vtable_checked(vexa_field_parent(f), &e);
    EXPECT_TRUE(vt && vexa_field_static_get_value_checked(vt, f, &value, &e)) << f->name;
    return value;
  };
  EXPECT_EQ(static_int(field_named(fixture_class("Target"), "seed")), 4);
  // Taken from the builder's handle, so this also shows that the handle is the field that the IL
  // wrote to. The field total is the first in the array.
  VexaClassField* total_field = static_cast<VexaClassField*>(
      reinterpret_cast<VexaReflectionFieldBuilder*>(
          reinterpret_cast<VexaObject**>(reinterpret_cast<VexaArray*>(tb(t)->fields)->vector)[0])
          ->handle);
  EXPECT_EQ(static_int(total_field), 15);

  VexaError error;
  // The class was not kept from create, so it is reached through the parent of its field.
  VexaObject* self = vexa_object_new_checked(vexa_field_parent(total_field), &error);
  ASSERT_TRUE(is_ok(&error));
  VexaObjectHandle self_h = vexa_handle_new(self, nullptr);
  VexaObject* target = vexa_object_new_checked(fixture_class("Target"), &error);
  ASSERT_TRUE(is_ok(&error));
  VexaObjectHandle target_h = vexa_handle_new(target, nullptr);
  int32_t x = 5;
  // A reference argument is passed as the object itself, an int32 as the address of its value.
  void* args[] = {target, &x};
  VexaObject* exc = nullptr;
  VexaObject* result = vexa_runtime_invoke(method_of(poke), *self_h, args, &exc);
  ASSERT_EQ(exc, nullptr) << exception_text(exc);
  // With x = 5: this.count becomes 5 and target.count 10, and their sum is 15.
  EXPECT_EQ(*static_cast<int32_t*>(vexa_object_unbox(result)), 15);
  int32_t target_count_value = 0;
  // Reads the fixture object directly, to show that the second store went to the target and not to
  // the emitted instance.
  vexa_field_get_value_internal(*target_h, field_named(fixture_class("Target"), "count"), &target_count_value);
  EXPECT_EQ(target_count_value, 10);
}

// Emitted IL may carry any token: one with nothing registered behind it, or
// one naming an item of the wrong kind, fails the compile, which the caller
// sees as an exception, and the process goes on.
TEST(TypeBuilderExec, TokensNamingNothingOrTheWrongKindFailTheCompile) {
  ManagedScope scope;
  Module mod;
  VexaObject* t = mod.object_type("BadTokens");
  VexaObject* i4 = type_object(vexa_defaults.int32_class);
  VexaObject* other = mod.method(t, "Other", kStatic, vexa_defaults.int32_class, {}, {0x16, 0x2A});
  // The first three tokens have nothing behind them. The others name a field where a method is
  // wanted, a method where a field is wanted, and a type where a method is wanted.
  struct Case {
    const char* what;
    std::vector<uint8_t> il;
  } cases[] = {
      {"call of an unregistered MethodDef", il_of({{0x28}, operand(0x06000063u), {0x2A}})},
      {"call of an unregistered MemberRef", il_of({{0x28}, operand(0x0A0000F0u), {0x2A}})},
      {"ldsfld of an unregistered Field", il_of({{0x7E}, operand(0x04000077u), {0x2A}})},
      {"call of a field's token", il_of({{0x28}, operand(0x04000001u), {0x2A}})},
      {"ldsfld of a method's token", il_of({{0x7E}, operand(0x06000000u | 1), {0x2A}})},
      {"call of a type's token", il_of({{0x28}, operand(0x02000002u), {0x2A}})},
  };
  // Other comes first, so it has method row 1, and the method of case i stands at index i + 1 in
  // this list.
  std::vector<VexaObject*> methods = {other};
  // Made with a bare return first, as the helper takes an initializer list while the cases hold
  // vectors; the loop below puts in the real IL.
  for (const Case& c : cases) methods.push_back(mod.method(t, c.what, kStatic, vexa_defaults.int32_class, {}, {0x2A}));
  set_members(t, {}, methods, {Module::field("value", i4, 0x16)});
  for (size_t i = 0; i < std::size(cases); i++) set_il(methods[i + 1], cases[i].il);
  // The bad tokens do not disturb the creation, because the bodies are not compiled yet.
  ASSERT_EQ(create(t), "ok");
  // Gives row 1 a real method, so that the case that loads a field by this token meets an item of
  // the wrong kind and not an empty row.
  vexa_dynamic_image_register_token(mod.dynamic_image(), 0x06000000u | 1, vexa_handle_new(other, nullptr),
                                    VEXA_DYN_IMAGE_TOK_SAME_OBJECT);
  for (size_t i = 0; i < std::size(cases); i++) {
    VexaObject* exc = nullptr;
    // Each method is compiled by its own first call, so one failure does not keep the next case
    // from running.
    vexa_runtime_invoke(method_of(methods[i + 1]), nullptr, nullptr, &exc);
    EXPECT_NE(exc, nullptr) << cases[i].what;
    if (exc) {
      // Checks the kind of exception too, since some other failure would also leave one behind.
      EXPECT_STREQ(vexa_object_get_class(exc)->name, "BadImageFormatException")
          << cases[i].what << ": " << exception_text(exc);
    }
  }
}

// Add and remove may be null. A null name or an empty list of other methods leaves its field
// unset, which the tests use for a nameless event and for one without other methods.
VexaObject* event_builder(const char* name, uint32_t attrs, VexaObject* add, VexaObject* remove,
                          std::vector<VexaObject*> others = {}) {
  VexaObject* eb = new_object("RuntimeEventBuilder");
  auto* e = reinterpret_cast<VexaReflectionEventBuilder*>(eb);
  if (name) store(eb, &e->name, &str(name)->object);
  store(eb, &e->add_method, add);
  store(eb, &e->remove_method, remove);
  if (!others.empty())
    store(eb, &e->other_methods,
          &array_of(corlib_class("System.Reflection.Emit", "RuntimeMethodBuilder"), others)->obj);
  e->attrs = attrs;
  return eb;
}

// Event builders become the created class's events: name, attributes, the
// runtime methods of their add, remove and other method builders, and their
// custom attributes; an event builder without a name fails the creation.
TEST(TypeBuilderExec, EventBuildersBecomeTheClassesEvents) {
  ManagedScope scope;
  Module mod;
  VexaObject* t = mod.object_type("Source");
  VexaObject* handler = type_object(vexa_defaults.object_class);
  // The added 0x800 is the special-name bit that event accessors carry. A null return class means
  // that they return nothing.
  VexaObject* add = mod.method(t, "add_Changed", kInstance | 0x800, nullptr, {handler}, {0x2A});
  VexaObject* remove = mod.method(t, "remove_Changed", kInstance | 0x800, nullptr, {handler}, {0x2A});
  VexaObject* other = mod.method(t, "reset_Changed", kInstance, nullptr, {}, {0x2A});
  VexaObject* changed = event_builder("Changed", 0x200, add, remove, {other});
  store(changed, &reinterpret_cast<VexaReflectionEventBuilder*>(changed)->cattrs,
        &attributes({attribute("Args", 1, {0x01, 0x00, 0x0B, 0, 0, 0, 0, 0})})->obj);
  VexaObject* bare = event_builder("Bare", 0, nullptr, nullptr);
  set_members(t, {}, {add, remove, other});
  // The events are attached on their own, as set_members does not deal with them.
  store(t, &tb(t)->events, &array_of(vexa_defaults.object_class, {changed, bare})->obj);
  VexaClass* klass = nullptr;
  ASSERT_EQ(create(t, &klass), "ok");

  // The iterator gives the events in the order of the builders: Changed, then Bare, then null at
  // the end.
  void* iter = nullptr;
  VexaEvent* e = vexa_class_get_events(klass, &iter);
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->name, "Changed");
  EXPECT_EQ(e->parent, klass);
  EXPECT_EQ(e->attrs, 0x200u);
  EXPECT_EQ(e->add, method_of(add));
  EXPECT_EQ(e->remove, method_of(remove));
  // The builder was given no raise method, so there is none here.
  EXPECT_EQ(e->raise, nullptr);
  ASSERT_NE(e->other, nullptr);
  EXPECT_EQ(e->other[0], method_of(other));
  // The list of other methods ends with a null entry; code that walks it stops there.
  EXPECT_EQ(e->other[1], nullptr);
  VexaError error;
  // An event's attributes are looked up by class and event, and the caller frees the list.
  VexaCustomAttrInfo* list = vexa_custom_attrs_from_event_checked(klass, e, &error);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->num_attrs, 1);
  vexa_custom_attrs_free(list);
  VexaEvent* second = vexa_class_get_events(klass, &iter);
  ASSERT_NE(second, nullptr);
  EXPECT_STREQ(second->name, "Bare");
  EXPECT_EQ(second->add, nullptr);
  // Without other methods there is no list at all, rather than an empty one, so this pointer has
  // to be checked before it is walked.
  EXPECT_EQ(second->other, nullptr);
  EXPECT_EQ(vexa_class_get_events(klass, &iter), nullptr);

  VexaObject* nameless = mod.object_type("Nameless");
  set_members(nameless, {}, {});
  // The first event has index 0, which is what the error message names.
  store(nameless, &tb(nameless)->events, &array_of(vexa_defaults.object_class, {event_builder(nullptr, 0, nullptr, nullptr)})->obj);
  std::string got = create(nameless);
  EXPECT_EQ(got.rfind("error: Event 0 has no name", 0), 0u) << got;
}

// A DynamicMethod whose references are a created type's method builder and
// static field builder: they stand for the runtime method and field, so its
// IL calls the one and writes and reads the other.
TEST(TypeBuilderExec, DynamicMethodsReachBuilderMethodsAndFields) {
  ManagedScope scope;
  Module mod;
  VexaObject* t = mod.object_type("Shared");
  VexaObject* i4 = type_object(vexa_defaults.int32_class);
  VexaObject* helper = mod.method(t, "Helper", kStatic, vexa_defaults.int32_class, {i4}, {0x02, 0x17, 0x58, 0x2A});
  VexaObject* level = Module::field("level", i4, 0x16);
  set_members(t, {}, {helper}, {level});
  VexaClass* klass = nullptr;
  // The type is created before the DynamicMethod, because the builders can stand for a runtime
  // method and field only once they have them.
  ASSERT_EQ(create(t, &klass), "ok");

  // level = Helper(x); return level * 2, with Helper as token 1 and level as token 3.
  VexaObject* dm = new_object("DynamicMethod");
  auto* d = reinterpret_cast<VexaReflectionDynamicMethod*>(dm);
  store(dm, &d->rtype, i4);
  store(dm, &d->parameters, &types({i4})->obj);
  store(dm, &d->ilgen, il_generator({0x02, 0x28, 1, 0, 0, 0, 0x80, 3, 0, 0, 0, 0x7E, 3, 0, 0, 0, 0x18, 0x5A, 0x2A}));
  // Laid out by hand in pairs of reference and empty slot: the method in slot 0 is token 1 and the
  // field in slot 2 is token 3.
  store(dm, &d->refs, &array_of(vexa_defaults.object_class, {helper, nullptr, level, nullptr})->obj);
  // Counts all four slots, the two empty ones included.
  d->nrefs = 4;
  d->init_locals = 1;
  VexaError error;
  VexaObjectHandle dm_h = vexa_handle_new(dm, nullptr);
  ves_icall_DynamicMethod_create_dynamic_method(dm_h, vexa_handle_new(&str("shared_user")->object, nullptr), 0x16, 1,
                                               &error);
  ASSERT_TRUE(is_ok(&error)) << vexa_error_get_message(&error);
  // Read through the handle, so it is right even if the creation caused a collection that moved
  // the object.
  auto* m = static_cast<VexaMethod*>(reinterpret_cast<VexaReflectionDynamicMethod*>(*dm_h)->mhandle);
  ASSERT_NE(m, nullptr);
  // With x = 20: Helper gives 21, which is stored in level, and 21 * 2 = 42 is returned.
  EXPECT_EQ(run_int(m, nullptr, {20}), 42);
  VexaClassField* field = field_named(klass, "level");
  int32_t value = 0;
  VexaVTable* vt = vexa_class_vtable_checked(klass, &error);
  ASSERT_NE(vt, nullptr);
  ASSERT_TRUE(vexa_field_static_get_value_checked(vt, field, &value, &error));
  // The static of the created class holds the 21, so the IL wrote to the real field and not to a
  // copy.
  EXPECT_EQ(value, 21);
}

}  // namespace
