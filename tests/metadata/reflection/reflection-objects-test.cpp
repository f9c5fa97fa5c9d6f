// Reflection objects of modules, methods, fields, properties and events: one
// per (item, reflected class), laid out as the core library declares them;
// parameter arrays with their defaults and method bodies, built through the
// managed constructors (which the fake engine records); the tokens of every
// kind of object; generic types and methods made from type objects, with
// their error texts.
#include "metadata/reflection/reflection-objects.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "metadata/image/image.h"
#include "metadata/loader/assembly.h"
#include "metadata/objects/field-access.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "metadata/typesystem/object-fixture.h"
#include "tests/support/fake-engine.h"

namespace {

// Opened anew for each test: the reflection objects of an item are made once
// per image, and the tests watch them being made.
VexaImage* objects() { return ts_test::test_fixture("ReflectionObjects.dll"); }
// Within one test, repeated calls have to lead to the same class, since objects made through one
// call are compared with objects made through another.
VexaClass* members() { return ts_test::find(objects(), "Refl.Members"); }
VexaClass* derived() { return ts_test::find(objects(), "Refl.Derived"); }

// The lookup's error is discarded, so a failed lookup shows just as a null result.
VexaMethod* method(VexaClass* klass, const char* name) {
  VexaError error;
  // A count of -1 accepts any number of parameters, which lets one helper find both Defaults with
  // six and NoParams with none. With overloads the name alone would not say which one is meant.
  VexaMethod* m = vexa_class_get_method_from_name_checked(klass, name, -1, 0, &error);
  vexa_error_cleanup(&error);
  return m;
}

// A null object gives a readable text, so a failed expectation prints it instead of crashing the
// test.
std::string class_name(VexaObject* obj) { return obj ? obj->vtable->klass->name : "<null>"; }

// Callers compare the result by pointer, which relies on a type having a single type object.
VexaObject* type_object(VexaClass* klass) {
  VexaError error;
  VexaObject* obj = vexa_type_get_object_checked(&klass->byval_arg, &error);
  EXPECT_TRUE(is_ok(&error));
  return obj;
}

// Reads the static Value of a sentinel class. The object in it is made by the .cctor branch of the
// invoke handler in SetUp, so this works only in tests of that fixture.
VexaObject* corlib_static(const char* name_space, const char* name) {
  VexaClass* klass = vexa_class_load_from_name(vexa_defaults.corlib, name_space, name);
  VexaError error;
  VexaVTable* vt = vexa_class_vtable_checked(klass, &error);
  VexaObject* value = nullptr;
  // A null vtable ends the condition before the field is read. A failure of either step is
  // reported here, and the caller then gets null.
  EXPECT_TRUE(vt && vexa_field_static_get_value_checked(vt, vexa_class_get_field_from_name(klass, "Value"), &value,
                                                         &error));
  vexa_error_cleanup(&error);
  return value;
}

// The error's code and message, then cleaned up; "ok" for none.
std::string error_text(VexaError* error) {
  if (is_ok(error)) return "ok";
  // The numeric code comes first, then a blank. Tests of a message therefore search for it inside
  // the text instead of comparing the whole.
  std::string r = std::to_string(vexa_error_get_error_code(error)) + " " + vexa_error_get_message(error);
  vexa_error_cleanup(error);
  return r;
}

// What the managed constructors were given, copied while the call lasts.
struct ParamArgs {
  // The members follow the order of the constructor's arguments, args[0] to args[6]. push_back
  // fills them by position, so a change of order here has to be made there too.
  std::string name;
  VexaObject* type;
  int32_t position, attrs;
  VexaObject* value;
  VexaObject* member;
  VexaObject* marshal_as;
};
// Filled by position as well, from args[0] to args[5] of the method body's constructor.
struct BodyArgs {
  VexaObject *clauses, *locals, *il;
  bool init_locals;
  int32_t sig_token, max_stack;
};

// The fake engine with the sentinel classes' initialisers (each makes its
// Value) and recording constructors; a parameter object also gets the
// member and position the token lookup reads.
class ReflectionObjects : public obj_test::HandleScopeTest {
 protected:
  void SetUp() override {
    // The base class and the root domain are set up before the handler is installed, so
    // constructors invoked during those two steps are not recorded.
    obj_test::HandleScopeTest::SetUp();
    obj_test::root_domain();
    // Stands in for running managed code: what would be executed arrives here with its method,
    // target and arguments. The method's name and class choose the branch.
    engine_.invoke = [this](VexaMethod* m, void* obj, void** args, VexaObject**, VexaError* error) -> VexaObject* {
      std::string klass = m->klass->name;
      if (strcmp(m->name, ".cctor") == 0) {
        // Comes before the class tests and covers the initialiser of any class: an instance of
        // that class becomes its own Value. DBNull and Missing thus each get a distinct object.
        VexaObject* value = vexa_object_new_checked(m->klass, error);
        VexaVTable* vt = vexa_class_vtable_checked(m->klass, error);
        vexa_field_static_set_value_internal(vt, vexa_class_get_field_from_name(m->klass, "Value"), &value);
      } else if (klass == "RuntimeParameterInfo") {
        // References are passed as the object pointer itself, values as a pointer to the value.
        // That is why position and attributes, args[2] and args[3], are read through int32_t
        // pointers and the rest are just cast.
        params_.push_back({obj_test::text(static_cast<VexaObject*>(args[0])), static_cast<VexaObject*>(args[1]),
                           *static_cast<int32_t*>(args[2]), *static_cast<int32_t*>(args[3]),
                           static_cast<VexaObject*>(args[4]), static_cast<VexaObject*>(args[5]),
                           static_cast<VexaObject*>(args[6])});
        // No managed constructor body runs, so the object would keep empty fields. The two that
        // the token lookup needs are written straight into it, at offsets found by name in the
        // object's own class.
        auto* o = static_cast<char*>(obj);
        VexaClass* pclass = static_cast<VexaObject*>(obj)->vtable->klass;
        *reinterpret_cast<void**>(o + vexa_class_get_field_from_name_full(pclass, "MemberImpl", nullptr)->offset) =
            args[5];
        *reinterpret_cast<int32_t*>(o + vexa_class_get_field_from_name_full(pclass, "PositionImpl", nullptr)->offset) =
            *static_cast<int32_t*>(args[2]);
      } else if (klass == "RuntimeMethodBody") {
        // The boolean arrives as one byte; anything but zero counts as true.
        bodies_.push_back({static_cast<VexaObject*>(args[0]), static_cast<VexaObject*>(args[1]),
                           static_cast<VexaObject*>(args[2]), *static_cast<uint8_t*>(args[3]) != 0,
                           *static_cast<int32_t*>(args[4]), *static_cast<int32_t*>(args[5])});
      }
      // Constructors return nothing. A method that matches no branch is accepted silently too,
      // with no record and no error.
      return nullptr;
    };
  }

  fake_engine::FakeEngine engine_;
  // Entries are in call order. The size also tells whether something was built: if a repeated
  // request leaves it unchanged, the answer came from a cache.
  std::vector<ParamArgs> params_;
  std::vector<BodyArgs> bodies_;
};

// For arrays of references only: the slot width is that of a pointer, so an array of bytes or
// integers would be read wrongly.
VexaObject* element(VexaObject* array, uintptr_t i) {
  return *reinterpret_cast<VexaObject**>(
      vexa_array_addr_with_size(reinterpret_cast<VexaArray*>(array), sizeof(VexaObject*), i));
}

TEST_F(ReflectionObjects, OneObjectPerItemAndReflectedClass) {
  VexaMethod* get_count = method(members(), "get_Count");
  VexaMethod* ctor = method(members(), ".ctor");
  VexaClassField* count = vexa_class_get_field_from_name(members(), "count");
  VexaProperty* prop = vexa_class_get_property_from_name_internal(members(), "Count");
  // The iterator has to start as null; the first call then gives the first event.
  void* iter = nullptr;
  VexaEvent* event = vexa_class_get_events(members(), &iter);
  ASSERT_TRUE(get_count && ctor && count && prop && event);
  VexaError error;
  // Both helpers dereference the handle at once, so the expectations compare the objects and not
  // the handles that hold them.
  auto m = [&](VexaMethod* meth, VexaClass* refclass) { return *vexa_method_get_object_handle(meth, refclass, &error); };
  auto f = [&](VexaClass* refclass) { return *vexa_field_get_object_handle(refclass, count, &error); };
  // A null reflected class means the method's own class, but is kept as it is for a field.
  EXPECT_EQ(m(get_count, nullptr), m(get_count, members()));
  // The reflected class is part of the key: one method seen through two classes has two objects,
  // and each of them is stable.
  EXPECT_NE(m(get_count, members()), m(get_count, derived()));
  EXPECT_EQ(m(get_count, derived()), m(get_count, derived()));
  // Null and the declaring class are two different keys for a field, unlike for a method, so the
  // same field has two objects here.
  EXPECT_NE(f(nullptr), f(members()));
  EXPECT_EQ(f(members()), f(members()));
  EXPECT_EQ(*vexa_property_get_object_handle(members(), prop, &error),
            *vexa_property_get_object_handle(members(), prop, &error));
  EXPECT_EQ(*vexa_event_get_object_handle(members(), event, &error),
            *vexa_event_get_object_handle(members(), event, &error));
  // The variant that returns a plain pointer shares the objects of the handle variant.
  EXPECT_EQ(vexa_method_get_object(nullptr, get_count, nullptr), m(get_count, members()));
  ASSERT_TRUE(is_ok(&error));

  // What each constructor filled in.
  EXPECT_EQ(class_name(m(ctor, nullptr)), "RuntimeConstructorInfo");
  auto* info = reinterpret_cast<VexaReflectionMethod*>(m(get_count, derived()));
  EXPECT_EQ(class_name(&info->object), "RuntimeMethodInfo");
  EXPECT_EQ(info->method, get_count);
  // The name is left null at creation, while a field object gets its name at once, as checked
  // below.
  EXPECT_EQ(info->name, nullptr);
  EXPECT_EQ(info->reftype, type_object(derived()));
  auto* field = reinterpret_cast<VexaReflectionField*>(f(nullptr));
  EXPECT_EQ(field->klass, nullptr);
  EXPECT_EQ(field->field, count);
  EXPECT_EQ(obj_test::text(reinterpret_cast<VexaObject*>(field->name)), "count");
  EXPECT_EQ(field->type, type_object(vexa_defaults.int32_class));
  EXPECT_EQ(field->attrs, 0x0006);  // public
  // The property is declared by Members but asked for through Derived, and the object keeps the
  // class it was asked through.
  auto* pinfo = reinterpret_cast<VexaReflectionProperty*>(*vexa_property_get_object_handle(derived(), prop, &error));
  EXPECT_EQ(pinfo->klass, derived());
  EXPECT_EQ(pinfo->property, prop);
}

// Each record the runtime writes agrees with the core library's layout.
TEST_F(ReflectionObjects, RecordsMatchTheCoreLibraryLayouts) {
  // Each row pairs a managed field, found by name, with the offset of the native member that
  // stands for it. If the two drift apart, native code writes into the wrong managed field, so a
  // change to a record needs its row to hold again.
  struct Row {
    const char* name_space;
    const char* klass;
    const char* field;
    size_t offset;
  } rows[] = {
      {"System.Reflection", "RuntimeModule", "_impl", offsetof(VexaReflectionModule, image)},
      {"System.Reflection", "RuntimeModule", "assembly", offsetof(VexaReflectionModule, assembly)},
      {"System.Reflection", "RuntimeModule", "scopename", offsetof(VexaReflectionModule, scopename)},
      {"System.Reflection", "RuntimeModule", "is_resource", offsetof(VexaReflectionModule, is_resource)},
      {"System.Reflection", "RuntimeModule", "token", offsetof(VexaReflectionModule, token)},
      {"System.Reflection", "RuntimeMethodInfo", "mhandle", offsetof(VexaReflectionMethod, method)},
      {"System.Reflection", "RuntimeMethodInfo", "reftype", offsetof(VexaReflectionMethod, reftype)},
      {"System.Reflection", "RuntimeConstructorInfo", "name", offsetof(VexaReflectionMethod, name)},
      {"System.Reflection", "RuntimeConstructorInfo", "reftype", offsetof(VexaReflectionMethod, reftype)},
      {"System.Reflection", "RuntimeFieldInfo", "fhandle", offsetof(VexaReflectionField, field)},
      {"System.Reflection", "RuntimeFieldInfo", "type", offsetof(VexaReflectionField, type)},
      {"System.Reflection", "RuntimeFieldInfo", "attrs", offsetof(VexaReflectionField, attrs)},
      {"System.Reflection", "RuntimePropertyInfo", "prop", offsetof(VexaReflectionProperty, property)},
      {"System.Reflection", "RuntimeEventInfo", "handle", offsetof(VexaReflectionEvent, event)},
      {"System.Reflection", "RuntimeLocalVariableInfo", "is_pinned", offsetof(VexaReflectionLocal, is_pinned)},
      {"System.Reflection", "RuntimeLocalVariableInfo", "position", offsetof(VexaReflectionLocal, position)},
      {"System.Reflection", "RuntimeExceptionHandlingClause", "catch_type", offsetof(VexaReflectionClause, catch_type)},
      {"System.Reflection", "RuntimeExceptionHandlingClause", "flags", offsetof(VexaReflectionClause, flags)},
      {"System.Reflection", "RuntimeExceptionHandlingClause", "handler_length",
       offsetof(VexaReflectionClause, handler_length)},
      {"System", "RuntimeType", "_impl", offsetof(VexaReflectionType, type)},
  };
  for (const Row& row : rows) {
    VexaClass* klass = vexa_class_load_from_name(vexa_defaults.corlib, row.name_space, row.klass);
    // A missing class or field ends the test, since nothing could be read from it. A wrong offset
    // is reported and the remaining rows are still checked.
    ASSERT_NE(klass, nullptr) << row.klass;
    VexaClassField* field = vexa_class_get_field_from_name_full(klass, row.field, nullptr);
    ASSERT_NE(field, nullptr) << row.klass << "." << row.field;
    // Both offsets count from the start of the object, header included. The cast gives the two
    // sides the same unsigned type.
    EXPECT_EQ((size_t)field->offset, row.offset) << row.klass << "." << row.field;
  }
}

TEST_F(ReflectionObjects, ModulesAndTheirTokens) {
  VexaError error;
  VexaObjectHandle module = vexa_module_get_object_handle(objects(), &error);
  ASSERT_TRUE(is_ok(&error));
  EXPECT_EQ(*vexa_module_get_object_handle(objects(), &error), *module);
  auto* rec = reinterpret_cast<VexaReflectionModule*>(*module);
  EXPECT_EQ(rec->image, objects());
  EXPECT_EQ(rec->assembly, vexa_assembly_get_object(nullptr, objects()->assembly));
  EXPECT_EQ(obj_test::text(reinterpret_cast<VexaObject*>(rec->name)), "ReflectionObjects.dll");
  EXPECT_EQ(obj_test::text(reinterpret_cast<VexaObject*>(rec->scopename)), "ReflectionObjects.dll");
  EXPECT_EQ(rec->is_resource, 0);
  // A metadata token holds the table in its top byte and the row below. Module is table 0, so its
  // first row is plain 1; Assembly is table 0x20, which gives 0x20000001.
  EXPECT_EQ(vexa_reflection_get_token_checked(module, &error), 1u);
  VexaObjectHandle assembly = vexa_assembly_get_object_handle(objects()->assembly, &error);
  EXPECT_EQ(vexa_reflection_get_token_checked(assembly, &error), 0x20000001u);
  EXPECT_EQ(error_text(&error), "ok");

  // Module objects of File rows: named by the row, no image unless a module
  // of that name is loaded, not cached.
  struct Row {
    // Counts the rows of the File table from zero, whereas rows in a token count from one.
    int index;
    const char* name;
    uint8_t is_resource;
  } rows[] = {{0, "notes.txt", 1}, {1, "Part.netmodule", 0}};
  for (const Row& row : rows) {
    VexaObjectHandle file = vexa_module_file_get_object_handle(objects(), row.index, &error);
    ASSERT_EQ(error_text(&error), "ok");
    auto* f = reinterpret_cast<VexaReflectionModule*>(*file);
    EXPECT_EQ(f->image, nullptr);
    // The module of a file still belongs to the assembly of the image whose table lists it.
    EXPECT_EQ(f->assembly, rec->assembly);
    EXPECT_EQ(obj_test::text(reinterpret_cast<VexaObject*>(f->fqname)), row.name);
    EXPECT_EQ(obj_test::text(reinterpret_cast<VexaObject*>(f->scopename)), row.name);
    EXPECT_EQ(f->is_resource, row.is_resource);
    // Table 0x26 with a row one above the index: index 0 gives 0x26000001 and index 1 gives
    // 0x26000002. A token that forgot the step would name row 0, which means no row at all.
    EXPECT_EQ(vexa_reflection_get_token_checked(file, &error), 0x26000000u | (uint32_t)(row.index + 1));
    // A second request makes another object, unlike the module of the image itself.
    EXPECT_NE(*vexa_module_file_get_object_handle(objects(), row.index, &error), *file);
  }
}

TEST_F(ReflectionObjects, ParametersWithAndWithoutDefaults) {
  VexaMethod* defaults = method(members(), "Defaults");
  ASSERT_NE(defaults, nullptr);
  VexaError error;
  VexaObjectHandle array = vexa_param_get_objects_internal(defaults, nullptr, &error);
  ASSERT_EQ(error_text(&error), "ok");
  // One constructor call per parameter. The count has to be right before params_ is indexed below.
  ASSERT_EQ(params_.size(), 6u);
  EXPECT_EQ(vexa_array_length(reinterpret_cast<VexaArray*>(*array)), 6u);
  // The two sentinels are told apart by identity, so they must exist and differ; otherwise the
  // checks for them further down would prove nothing.
  VexaObject* dbnull = corlib_static("System", "DBNull");
  VexaObject* missing = corlib_static("System.Reflection", "Missing");
  ASSERT_TRUE(dbnull && missing && dbnull != missing);
  // This comes from the same cache as the parameters' member, so the pointers can be compared.
  VexaObject* member = *vexa_method_get_object_handle(defaults, nullptr, &error);
  for (int32_t i = 0; i < 6; i++) {
    EXPECT_EQ(params_[i].position, i);
    EXPECT_EQ(params_[i].member, member);
    EXPECT_EQ(params_[i].marshal_as, nullptr);
    EXPECT_EQ(class_name(element(*array, i)), "RuntimeParameterInfo");
  }
  EXPECT_EQ(params_[0].name, "n");
  EXPECT_EQ(params_[0].type, type_object(vexa_defaults.int32_class));
  // 0x1000 is the attribute bit for a parameter that has a default value in the metadata.
  EXPECT_EQ(params_[0].attrs, 0x1000);
  EXPECT_EQ(class_name(params_[0].value), "Int32");
  // A boxed value lies directly behind the object header, so the read starts sizeof(VexaObject)
  // bytes in.
  EXPECT_EQ(*reinterpret_cast<int32_t*>(reinterpret_cast<char*>(params_[0].value) + sizeof(VexaObject)), 5);
  EXPECT_EQ(obj_test::text(params_[1].value), "hi");
  // A null-reference constant is null, not DBNull.
  EXPECT_EQ(params_[2].value, nullptr);
  // An enumeration's default is boxed as the enumeration.
  EXPECT_EQ(class_name(params_[3].value), "Color");
  EXPECT_EQ(*reinterpret_cast<int32_t*>(reinterpret_cast<char*>(params_[3].value) + sizeof(VexaObject)), 4);
  // Exactly 0x0010: marked optional, with the default bit 0x1000 clear. Such a parameter gets
  // Missing as its value, not DBNull.
  EXPECT_EQ(params_[4].attrs, 0x0010);
  EXPECT_EQ(params_[4].value, missing);
  EXPECT_EQ(params_[5].value, dbnull);

  // Cached per method and reflected class; nothing is built again.
  EXPECT_EQ(*vexa_param_get_objects_internal(defaults, nullptr, &error), *array);
  // Still six, so the second request ran no constructor; equal arrays alone would not show that.
  EXPECT_EQ(params_.size(), 6u);
  // The position and member of a parameter object give its Param token.
  EXPECT_EQ(vexa_reflection_get_token_checked(vexa_handle_new(element(*array, 1), nullptr), &error),
            vexa_method_get_param_token(defaults, 1));

  // A method without parameters gets a fresh empty array each time.
  VexaMethod* none = method(members(), "NoParams");
  VexaObject* first = *vexa_param_get_objects_internal(none, nullptr, &error);
  VexaObject* second = *vexa_param_get_objects_internal(none, nullptr, &error);
  EXPECT_EQ(vexa_array_length(reinterpret_cast<VexaArray*>(first)), 0u);
  EXPECT_NE(first, second);
  EXPECT_EQ(error_text(&error), "ok");
}

TEST_F(ReflectionObjects, MethodBodies) {
  VexaError error;
  // A tiny header: its IL, no locals or clauses, no local signature token.
  VexaObjectHandle tiny = vexa_method_body_get_object_handle(method(members(), "Tiny"), &error);
  ASSERT_EQ(error_text(&error), "ok");
  ASSERT_EQ(bodies_.size(), 1u);
  EXPECT_EQ(class_name(*tiny), "RuntimeMethodBody");
  // Served from the cache. The proof comes later: bodies_ holds two entries after Fat, not three.
  EXPECT_EQ(*vexa_method_body_get_object_handle(method(members(), "Tiny"), &error), *tiny);
  // A reference into the vector, which may move its entries when the next body is recorded.
  // Everything about Tiny is therefore checked before Fat is asked for.
  const BodyArgs& t = bodies_[0];
  auto* il = reinterpret_cast<VexaArray*>(t.il);
  // The array holds the code alone: two bytes for two one-byte instructions, without the header
  // byte in front of them.
  ASSERT_EQ(vexa_array_length(il), 2u);
  EXPECT_EQ((uint8_t)*vexa_array_addr_with_size(il, 1, 0), 0x1D);  // ldc.i4.7
  EXPECT_EQ((uint8_t)*vexa_array_addr_with_size(il, 1, 1), 0x2A);  // ret
  EXPECT_EQ(t.sig_token, 0);
  EXPECT_FALSE(t.init_locals);
  // A tiny header has no room for a stack depth; the format fixes it at 8. Fat states its own, 3.
  EXPECT_EQ(t.max_stack, 8);
  // Without locals or clauses the constructor gets empty arrays, not null.
  EXPECT_EQ(vexa_array_length(reinterpret_cast<VexaArray*>(t.locals)), 0u);
  EXPECT_EQ(vexa_array_length(reinterpret_cast<VexaArray*>(t.clauses)), 0u);

  // A fat header: the LocalVarSig token, locals with their pinned bits, a catch and a filter clause.
  vexa_method_body_get_object_handle(method(members(), "Fat"), &error);
  ASSERT_EQ(error_text(&error), "ok");
  ASSERT_EQ(bodies_.size(), 2u);
  const BodyArgs& fat = bodies_[1];
  // The top byte is the table: 0x11 is StandAloneSig, where signatures of locals are kept.
  EXPECT_EQ((uint32_t)fat.sig_token >> 24, 0x11u);
  EXPECT_TRUE(fat.init_locals);
  EXPECT_EQ(fat.max_stack, 3);
  ASSERT_EQ(vexa_array_length(reinterpret_cast<VexaArray*>(fat.locals)), 2u);
  for (uint16_t i = 0; i < 2; i++) {
    auto* local = reinterpret_cast<VexaReflectionLocal*>(element(fat.locals, i));
    EXPECT_EQ(local->position, i);
    // The second local alone is pinned, so the comparison is false for 0 and true for 1. A bit
    // that was stuck, or taken from the neighbour, would fail one of the two rounds.
    EXPECT_EQ(local->is_pinned, i == 1);
  }
  EXPECT_EQ(reinterpret_cast<VexaReflectionLocal*>(element(fat.locals, 0))->type,
            type_object(vexa_defaults.int32_class));
  ASSERT_EQ(vexa_array_length(reinterpret_cast<VexaArray*>(fat.clauses)), 2u);
  auto* caught = reinterpret_cast<VexaReflectionClause*>(element(fat.clauses, 0));
  auto* filtered = reinterpret_cast<VexaReflectionClause*>(element(fat.clauses, 1));
  // The flags give the kind of clause: 0 is a catch by type, 1 a filter.
  EXPECT_EQ(caught->flags, 0);
  EXPECT_EQ(caught->catch_type, type_object(vexa_defaults.exception_class));
  EXPECT_EQ(caught->try_offset, 0);
  // The protected block starts the method and its handler follows, so an offset left at zero would
  // be noticed.
  EXPECT_GT(caught->handler_offset, caught->try_offset);
  EXPECT_EQ(filtered->flags, 1);
  // A filter decides by running code, so there is no type to report; the place of that code is in
  // filter_offset instead.
  EXPECT_EQ(filtered->catch_type, nullptr);
  EXPECT_GT(filtered->filter_offset, filtered->try_offset);

  // A platform invoke has no body: a null handle and no error.
  EXPECT_TRUE(VEXA_HANDLE_IS_NULL(vexa_method_body_get_object_handle(method(members(), "getpid"), &error)));
  EXPECT_EQ(error_text(&error), "ok");
}

TEST_F(ReflectionObjects, TokensOfMembersAndTypes) {
  VexaError error;
  VexaMethod* get_count = method(members(), "get_Count");
  VexaClassField* count = vexa_class_get_field_from_name(members(), "count");
  VexaProperty* prop = vexa_class_get_property_from_name_internal(members(), "Count");
  void* iter = nullptr;
  VexaEvent* event = vexa_class_get_events(members(), &iter);
  // Objects and expected tokens are made together in the table, all with one error, which is
  // checked once before the loop.
  struct Row {
    VexaObjectHandle obj;
    uint32_t token;
  } rows[] = {
      {vexa_method_get_object_handle(get_count, derived(), &error), get_count->token},
      {vexa_field_get_object_handle(nullptr, count, &error), vexa_class_get_field_token(count)},
      {vexa_property_get_object_handle(members(), prop, &error), vexa_class_get_property_token(prop)},
      {vexa_event_get_object_handle(members(), event, &error), vexa_class_get_event_token(event)},
      {vexa_type_get_object_handle(&members()->byval_arg, &error), members()->type_token},
  };
  ASSERT_TRUE(is_ok(&error));
  for (const Row& row : rows) EXPECT_EQ(vexa_reflection_get_token_checked(row.obj, &error), row.token);
  // The rows above compare with the runtime's own answers, so two tables are also checked against
  // fixed numbers: 0x06 for methods and 0x17 for properties. The indexes depend on the order of
  // the rows.
  EXPECT_EQ(rows[0].token >> 24, 0x06u);
  EXPECT_EQ(rows[2].token >> 24, 0x17u);
  EXPECT_EQ(error_text(&error), "ok");

  // Any other object has no token.
  VexaObjectHandle str = vexa_string_new_handle("x", &error);
  // Zero alone is not the signal: the call also sets an error, which has to be read and cleaned
  // up.
  EXPECT_EQ(vexa_reflection_get_token_checked(str, &error), 0u);
  EXPECT_NE(error_text(&error).find("MetadataToken of a 'System.String' is not built yet"), std::string::npos);
}

TEST_F(ReflectionObjects, GenericTypesFromTypeObjects) {
  VexaError error;
  VexaClass* box = ts_test::find(objects(), "Refl.Box`1");
  VexaType* int32 = &vexa_defaults.int32_class->byval_arg;
  // Long enough for the largest count passed below. The count decides how many entries are used,
  // so the first call takes just one.
  VexaType* two[] = {int32, int32};
  VexaObjectHandle box_obj = vexa_type_get_object_handle(&box->byval_arg, &error);
  VexaType* inst = vexa_reflection_bind_generic_parameters(box_obj, 1, two, &error);
  ASSERT_EQ(error_text(&error), "ok");
  ASSERT_NE(inst, nullptr);
  EXPECT_EQ(ts_test::text(vexa_type_get_full_name(vexa_class_from_vexa_type_internal(inst))),
            "Refl.Box`1[System.Int32]");
  // Going to a type object and back leads to the same class, so no second instantiation is made on
  // the way.
  EXPECT_EQ(vexa_class_from_vexa_type_handle(vexa_type_get_object_handle(inst, &error)),
            vexa_class_from_vexa_type_internal(inst));

  struct Row {
    VexaClass* definition;
    int argc;
    const char* error;
  } rows[] = {
      {members(), 1, "Cannot bind generic parameters of a non-generic type"},
      // The message ends with a blank.
      {box, 2, "The generic type definition needs 1 type arguments, but was instantiated with 2 "},
  };
  for (const Row& row : rows) {
    VexaObjectHandle obj = vexa_type_get_object_handle(&row.definition->byval_arg, &error);
    // Both refusals return null and set the error; error_text then clears it for the next row.
    EXPECT_EQ(vexa_reflection_bind_generic_parameters(obj, row.argc, two, &error), nullptr);
    EXPECT_NE(error_text(&error).find(row.error), std::string::npos) << row.error;
  }
}

TEST_F(ReflectionObjects, GenericMethodsFromTypeObjects) {
  VexaError error;
  VexaMethod* pick = method(members(), "Pick");
  ASSERT_NE(pick, nullptr);
  VexaObjectHandle pick_obj = vexa_method_get_object_handle(pick, nullptr, &error);
  // Builds the argument array as managed code would pass it: type objects in an array of object
  // references. It reports through the test's error, so a failure here would show in the check
  // that follows the call.
  auto types_of = [&](std::vector<VexaClass*> classes) {
    VexaObjectHandle array = vexa_array_new_handle(vexa_defaults.object_class, classes.size(), &error);
    for (size_t i = 0; i < classes.size(); i++)
      *reinterpret_cast<VexaObject**>(vexa_array_addr_with_size(reinterpret_cast<VexaArray*>(*array),
                                                                sizeof(VexaObject*), i)) = type_object(classes[i]);
    return array;
  };
  struct Row {
    std::vector<VexaClass*> args;
    const char* error;
  } rows[] = {
      {{vexa_defaults.int32_class, vexa_defaults.int32_class}, "Incorrect number of generic arguments"},
      // The argument must be a value type.
      {{vexa_defaults.string_class}, "Invalid generic arguments"},
  };
  for (const Row& row : rows) {
    EXPECT_TRUE(VEXA_HANDLE_IS_NULL(ves_icall_RuntimeMethodInfo_MakeGenericMethod_impl(pick_obj, types_of(row.args),
                                                                                       &error)));
    EXPECT_NE(error_text(&error).find(row.error), std::string::npos) << row.error;
  }
  // Uses the same method object as the failed attempts, which shows that they left it usable.
  VexaObjectHandle made =
      ves_icall_RuntimeMethodInfo_MakeGenericMethod_impl(pick_obj, types_of({vexa_defaults.int32_class}), &error);
  ASSERT_EQ(error_text(&error), "ok");
  // The new object points to an instantiated method, not to the definition Pick.
  VexaMethod* inflated = reinterpret_cast<VexaReflectionMethod*>(*made)->method;
  EXPECT_TRUE(vexa_method_has_bit(inflated, VEXA_METHOD_IS_INFLATED));
  // Asking for the instantiated method through Members gives the very object that the call
  // returned, so both paths share one cache.
  EXPECT_EQ(*vexa_method_get_object_handle(inflated, members(), &error), *made);
  // The token of an instantiated method is that of its definition.
  EXPECT_EQ(vexa_reflection_get_token_checked(made, &error), pick->token);
  EXPECT_EQ(error_text(&error), "ok");
}

// Type objects of the runtime are not user types; one of a class of user
// code is, and cannot be bound to arguments here.
TEST_F(ReflectionObjects, UserTypes) {
  VexaError error;
  VexaObjectHandle runtime = vexa_type_get_object_handle(&members()->byval_arg, &error);
  EXPECT_FALSE(vexa_reflection_is_usertype(runtime));
  // The type object leads back to the same type structure by address, not to an equal copy.
  EXPECT_EQ(vexa_reflection_type_get_type(*runtime), &members()->byval_arg);
  // Creating the object is enough: the answer depends on its class, and no type has to stand
  // behind it.
  VexaObjectHandle user = vexa_object_new_handle(ts_test::find(objects(), "Refl.UserType"), &error);
  ASSERT_EQ(error_text(&error), "ok");
  EXPECT_TRUE(vexa_reflection_is_usertype(user));
  VexaType* arg = &vexa_defaults.int32_class->byval_arg;
  // The same count and argument work for a runtime type object of a generic definition. Here the
  // result is null with an error, whatever its text.
  EXPECT_EQ(vexa_reflection_bind_generic_parameters(user, 1, &arg, &error), nullptr);
  EXPECT_NE(error_text(&error), "ok");
}

// A class's builder link keeps the first builder object set; a class without
// one answers null.
TEST_F(ReflectionObjects, BuilderLinkKeepsTheFirstObject) {
  // The link is set for good in this test, so the class has to come from an image without earlier
  // builder objects; the next checks confirm that.
  VexaClass* klass = ts_test::find(ts_test::test_fixture("ReflectionObjects.dll"), "Refl.Derived");
  ASSERT_NE(klass, nullptr);
  // The query, the handle form and the raw form have to agree that nothing is set, and none of
  // them takes an error to report it.
  EXPECT_FALSE(vexa_class_has_ref_info(klass));
  EXPECT_TRUE(VEXA_HANDLE_IS_NULL(vexa_class_get_ref_info(klass)));
  EXPECT_EQ(vexa_class_get_ref_info_raw(klass), nullptr);
  VexaError error;
  VexaObjectHandle first = vexa_object_new_handle(vexa_defaults.object_class, &error);
  VexaObjectHandle second = vexa_object_new_handle(vexa_defaults.object_class, &error);
  ASSERT_TRUE(is_ok(&error));
  vexa_class_set_ref_info(klass, first);
  // The second call neither replaces the link nor reports anything. A caller that needs to know
  // which object won has to read the link back, as done below.
  vexa_class_set_ref_info(klass, second);
  EXPECT_TRUE(vexa_class_has_ref_info(klass));
  EXPECT_EQ(*vexa_class_get_ref_info(klass), *first);
  // The raw form gives the object itself, so it is compared with what the handle holds.
  EXPECT_EQ(vexa_class_get_ref_info_raw(klass), *first);
}

}  // namespace
