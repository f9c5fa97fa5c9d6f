// Generic sharing and runtime generic contexts over the runtime as the test
// host starts it (generic sharing switched on by start-up) and the fixture's
// generic types: which instantiations share, what the shared method and its
// type parameters are, the type questions about shared types, the eager
// filling of a method rgctx, the lazily grown class and method rgctx arrays
// with their templates, and the front end's table of context entries.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <utility>
#include <vector>

#include "gshare-fixture.h"
#include "host-runtime-tests.h"
#include "metadata/image/mempool.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "mini/base/debug-options.h"
#include "mini/base/ee-callbacks.h"
#include "mini/base/jit-info.h"
#include "mini/engine/seams/compile-entry.h"
#include "mini/engine/frames/stack-walk.h"
#include "mini/engine/gshare/generic-sharing.h"
#include "mini/engine/gshare/rgctx.h"
#include "mini/front/generic-context.h"
#include "mini/ir/compile.h"
#include "mini/ir/ir-services.h"
#include "mini/ir/patch-kinds.h"

namespace {

using gshare_fixture::fixture_class;
using gshare_fixture::fixture_image;
using gshare_fixture::inst_of;
using gshare_fixture::instance;

VexaMethod* method_of(VexaClass* klass, const char* name, int params) {
  VexaMethod* m = vexa_class_get_method_from_name(klass, name, params);
  EXPECT_NE(m, nullptr) << name;
  return m;
}

VexaMethod* method_instance(VexaMethod* definition, std::vector<VexaType*> args) {
  VexaGenericContext context{nullptr, inst_of(std::move(args))};
  VexaError error;
  error_init(&error);
  VexaMethod* m = vexa_class_inflate_generic_method_checked(definition, &context, &error);
  EXPECT_TRUE(is_ok(&error));
  return m;
}

VexaMethod* shared_of(VexaMethod* m) {
  VexaError error;
  VexaMethod* shared = mini_get_shared_method_full(m, 0, &error);
  EXPECT_TRUE(is_ok(&error));
  return shared;
}

// Compiles `m` and checks whose body the code is: the shared method's, or
// the instantiation's own.
void expect_compiled_as(VexaMethod* m, bool shared, const std::string& what) {
  VexaError error;
  error_init(&error);
  void* code = vexa_jit_compile_method(m, &error);
  ASSERT_TRUE(is_ok(&error)) << what << ": " << vexa_error_get_message(&error);
  VexaJitInfo* ji = mini_jit_info_table_find_ext(code, true);
  ASSERT_NE(ji, nullptr) << what;
  EXPECT_EQ(vexa_jit_info_get_method(ji), shared ? shared_of(m) : m) << what;
}

VexaType* string_type() { return &vexa_defaults.string_class->byval_arg; }
VexaType* object_type() { return &vexa_defaults.object_class->byval_arg; }
VexaType* int_type() { return &vexa_defaults.int32_class->byval_arg; }

// The first type argument of a class or method instantiation.
VexaType* first_class_arg(VexaMethod* m) { return vexa_method_get_context(m)->class_inst->type_argv[0]; }
VexaType* first_method_arg(VexaMethod* m) { return vexa_method_get_context(m)->method_inst->type_argv[0]; }

// The template type of a definition's first class parameter.
VexaType* own_param(VexaClass* definition) {
  return vexa_class_try_get_generic_container(definition)->context.class_inst->type_argv[0];
}

// A reference type no earlier call answered (string[], string[][], ...): a
// method instantiated over it has a method context nothing has filled yet,
// however often the test runs in the process.
VexaClass* fresh_reference_class() {
  static int depth = 0;
  VexaClass* klass = vexa_defaults.string_class;
  for (int i = 0; i <= depth; ++i)
    klass = vexa_class_create_array(klass, 1);
  ++depth;
  return klass;
}

// Partial sharing on for one scope (the debug option's switch).
struct PartialSharing {
  PartialSharing() { vexa_set_partial_sharing_supported(1); }
  ~PartialSharing() { vexa_set_partial_sharing_supported(0); }
};

TEST(GenericSharing, ReferenceInstantiationsShareAndOthersDoNot) {
  VexaClass* holder = fixture_class("Holder`1");
  VexaMethod* id = method_of(fixture_class("Methods"), "Id", 1);
  struct Row {
    const char* what;
    VexaMethod* method;
    int allow_type_vars;
    bool sharable;
    bool needs_static_rgctx;
  } rows[] = {
      {"Holder<string>.Get", method_of(instance(holder, {string_type()}), "Get", 0), 0, true, true},
      {"Holder<object>.Count (static)", method_of(instance(holder, {object_type()}), "Count", 0), 0, true, true},
      {"Holder<int>.Get", method_of(instance(holder, {int_type()}), "Get", 0), 0, false, false},
      {"Holder<T>.Get (open)", method_of(holder, "Get", 0), 0, false, false},
      {"Holder<T>.Get with type variables", method_of(holder, "Get", 0), 1, true, false},
      {"Id<string>", method_instance(id, {string_type()}), 0, true, true},
      {"Id<int>", method_instance(id, {int_type()}), 0, false, false},
      {"Id (definition, plain class)", id, 1, false, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(vexa_method_is_generic_sharable_full(row.method, row.allow_type_vars, 0, 0) != 0, row.sharable)
        << row.what;
    EXPECT_EQ(vexa_method_needs_static_rgctx_invoke(row.method, row.allow_type_vars) != 0, row.needs_static_rgctx)
        << row.what;
  }
}

TEST(GenericSharing, SharedMethodStandsForEveryReferenceInstantiation) {
  VexaClass* holder = fixture_class("Holder`1");
  VexaMethod* over_string = shared_of(method_of(instance(holder, {string_type()}), "Get", 0));
  VexaMethod* over_object = shared_of(method_of(instance(holder, {object_type()}), "Get", 0));
  ASSERT_NE(over_string, nullptr);
  EXPECT_EQ(over_string, over_object);
  VexaType* param = first_class_arg(over_string);
  ASSERT_EQ(param->type, VEXA_TYPE_VAR);
  EXPECT_STREQ(param->data.generic_param->name, "T_REF");
  EXPECT_EQ(param->data.generic_param->shared_constraint->type, VEXA_TYPE_OBJECT);
  EXPECT_EQ(mini_shared_gparam_parent(param->data.generic_param),
            vexa_class_try_get_generic_container(holder)->context.class_inst->type_argv[0]->data.generic_param);

  VexaMethod* id = method_of(fixture_class("Methods"), "Id", 1);
  VexaMethod* id_shared = shared_of(method_instance(id, {string_type()}));
  EXPECT_EQ(id_shared, shared_of(method_instance(id, {object_type()})));
  VexaType* method_param = first_method_arg(id_shared);
  EXPECT_EQ(method_param->type, VEXA_TYPE_MVAR);
  EXPECT_STREQ(method_param->data.generic_param->name, "T_REF");
  // The shared method is itself sharable code (over its own parameters) and
  // names them: the class of its parameter depends on the method context.
  EXPECT_EQ(vexa_method_check_context_used(id_shared), VEXA_GENERIC_CONTEXT_USED_METHOD);
  EXPECT_EQ(vexa_method_check_context_used(over_string), VEXA_GENERIC_CONTEXT_USED_CLASS);
  EXPECT_EQ(vexa_method_check_context_used(method_instance(id, {string_type()})), 0);
}

TEST(GenericSharing, PartialSharingNamesEachKindOfArgument) {
  PartialSharing partial;
  VexaClass* holder = fixture_class("Holder`1");
  VexaMethod* over_int = method_of(instance(holder, {int_type()}), "Get", 0);
  ASSERT_TRUE(vexa_method_is_generic_sharable_full(over_int, 0, 1, 0));
  const char* int_name = first_class_arg(shared_of(over_int))->data.generic_param->name;
  EXPECT_EQ(strncmp(int_name, "T_", 2), 0) << int_name;
  EXPECT_NE(strstr(int_name, "INT32"), nullptr) << int_name;

  // A generic struct over a reference type: a parameter constrained to the
  // struct over shared parameters.
  VexaClass* pair_of_string = instance(fixture_class("Pair`1"), {string_type()});
  VexaMethod* over_pair = method_of(instance(holder, {&pair_of_string->byval_arg}), "Get", 0);
  ASSERT_TRUE(vexa_method_is_generic_sharable_full(over_pair, 0, 1, 0));
  VexaGenericParam* pair_param = first_class_arg(shared_of(over_pair))->data.generic_param;
  EXPECT_STREQ(pair_param->name, "T_INST");
  ASSERT_EQ(pair_param->shared_constraint->type, VEXA_TYPE_GENERICINST);
  VexaType* inner = pair_param->shared_constraint->data.generic_class->context.class_inst->type_argv[0];
  EXPECT_STREQ(inner->data.generic_param->name, "T_REF");

  // Nullable's methods are never partially shared.
  VexaClass* nullable_int = instance(vexa_defaults.generic_nullable_class, {int_type()});
  vexa_class_setup_methods(nullable_int);
  for (int i = 0; i < vexa_class_num_methods(nullable_int); ++i)
    EXPECT_FALSE(vexa_method_is_generic_sharable_full(nullable_int->methods[i], 0, 1, 0))
        << nullable_int->methods[i]->name;
}

TEST(GenericSharing, UnderlyingTypesOfSharedCode) {
  VexaType* t_ref = first_class_arg(shared_of(method_of(instance(fixture_class("Holder`1"), {string_type()}), "Get", 0)));
  struct Row {
    const char* what;
    VexaType* type;
    VexaType* expected;
  } rows[] = {
      {"bool", &vexa_defaults.boolean_class->byval_arg, &vexa_defaults.byte_class->byval_arg},
      {"char", &vexa_defaults.char_class->byval_arg, &vexa_defaults.uint16_class->byval_arg},
      {"string", string_type(), object_type()},
      {"int[]", &vexa_class_create_array(vexa_defaults.int32_class, 1)->byval_arg, object_type()},
      {"T_REF", t_ref, object_type()},
      {"ref int", &vexa_defaults.int32_class->this_arg, &vexa_defaults.int_class->byval_arg},
      {"int", int_type(), int_type()},
  };
  for (const Row& row : rows) {
    VexaType* got = mini_type_get_underlying_type(row.type);
    EXPECT_TRUE(got->type == row.expected->type && got->byref__ == row.expected->byref__) << row.what;
  }
  EXPECT_TRUE(mini_type_is_reference(t_ref));
  EXPECT_FALSE(mini_type_var_is_vt(t_ref));
  EXPECT_FALSE(mini_is_gsharedvt_type(t_ref));
}

// The stack size of a shared type parameter is that of what it stands for:
// a reference for T_REF, the whole struct for a parameter shared over a
// generic struct (partial sharing).
TEST(GenericSharing, StackSizesOfSharedParameters) {
  PartialSharing partial;
  VexaClass* holder = fixture_class("Holder`1");
  VexaType* t_ref = first_class_arg(shared_of(method_of(instance(holder, {string_type()}), "Get", 0)));
  VexaClass* pair_of_string = instance(fixture_class("Pair`1"), {string_type()});
  VexaType* t_inst = first_class_arg(shared_of(method_of(instance(holder, {&pair_of_string->byval_arg}), "Get", 0)));
  ASSERT_STREQ(t_inst->data.generic_param->name, "T_INST");
  struct Row {
    const char* what;
    VexaType* type;
    int size;
  } rows[] = {{"T_REF", t_ref, 8}, {"T_INST over Pair<string>", t_inst, 16}, {"ref int", &vexa_defaults.int32_class->this_arg, 8}};
  for (const Row& row : rows) {
    int align = 0;
    EXPECT_EQ(mini_type_stack_size(row.type, &align), row.size) << row.what;
    EXPECT_EQ(align, 8) << row.what;
    uint32_t full_align = 0;
    EXPECT_EQ(mini_type_stack_size_full(row.type, &full_align, 0), row.size) << row.what;
    EXPECT_EQ(full_align, 8u) << row.what;
  }
}

// The method of a class that corresponds to another method's definition:
// across instances of a generic class, from a definition to itself, with a
// generic method's own instantiation kept; none for a class without it.
TEST(GenericSharing, ClassMethodOfAnotherInstantiation) {
  host_runtime::ManagedScope managed;
  VexaClass* holder = fixture_class("Holder`1");
  VexaMethod* get = method_of(holder, "Get", 0);
  VexaClass* over_int = instance(holder, {int_type()});
  VexaError error;
  VexaMethod* m = vexa_class_get_method_generic(over_int, method_of(instance(holder, {string_type()}), "Get", 0), &error);
  ASSERT_TRUE(is_ok(&error));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->klass, over_int);
  EXPECT_EQ(reinterpret_cast<VexaMethodInflated*>(m)->declaring, get);
  EXPECT_EQ(vexa_class_get_method_generic(holder, get, &error), get);

  VexaClass* lazy = fixture_class("LazyOwn`1");
  VexaMethod* pick_of_string = method_instance(method_of(instance(lazy, {string_type()}), "Pick", 1), {int_type()});
  VexaClass* lazy_of_object = instance(lazy, {object_type()});
  VexaMethod* pick = vexa_class_get_method_generic(lazy_of_object, pick_of_string, &error);
  ASSERT_TRUE(is_ok(&error));
  ASSERT_NE(pick, nullptr);
  EXPECT_EQ(pick->klass, lazy_of_object);
  VexaGenericContext* context = vexa_method_get_context(pick);
  ASSERT_NE(context->method_inst, nullptr);
  EXPECT_EQ(context->method_inst->type_argv[0]->type, VEXA_TYPE_I4);
  EXPECT_EQ(context->class_inst->type_argv[0]->type, VEXA_TYPE_OBJECT);

  EXPECT_EQ(vexa_class_get_method_generic(fixture_class("Closed"), get, &error), nullptr);
}

// Which callees a call passes a method rgctx to: a sharable static method of
// a generic class, any sharable method with a generic context, and nothing
// that is not sharable (a static method of a plain class, an instantiation
// over a value type without partial sharing).
TEST(GenericSharing, CallsPassAMethodRgctxToSharableCallees) {
  VexaClass* holder = fixture_class("Holder`1");
  VexaMethod* id = method_of(fixture_class("Methods"), "Id", 1);
  VexaCompile cfg{};
  struct Row {
    const char* what;
    VexaMethod* method;
    bool partial;
    bool needed;
  } rows[] = {
      {"Holder<object>.Count (static)", method_of(instance(holder, {object_type()}), "Count", 0), false, true},
      {"Holder<string>.Get", method_of(instance(holder, {string_type()}), "Get", 0), false, true},
      {"Id<string>", method_instance(id, {string_type()}), false, true},
      {"Holder<int>.Get", method_of(instance(holder, {int_type()}), "Get", 0), false, false},
      {"Holder<int>.Count (static)", method_of(instance(holder, {int_type()}), "Count", 0), false, false},
      {"Holder<int>.Count with partial sharing", method_of(instance(holder, {int_type()}), "Count", 0), true, true},
      {"Methods.Eight<T> (a static definition in a plain class)", method_of(fixture_class("Methods"), "Eight", 0), false, false},
  };
  for (const Row& row : rows) {
    if (row.partial)
      vexa_set_partial_sharing_supported(1);
    EXPECT_EQ(need_mrgctx_arg(&cfg, row.method), row.needed) << row.what;
    if (row.partial)
      vexa_set_partial_sharing_supported(0);
  }
}

// The compile driver shares a value-type instantiation only with partial
// sharing on; otherwise the instantiation gets a body of its own.
TEST(GenericSharing, CompileDriverSharesPrimitiveInstantiationsOnlyWithPartialSharing) {
  host_runtime::ManagedScope managed;
  VexaClass* holder = fixture_class("Holder`1");
  auto compiled_as = [&](VexaType* arg) {
    VexaMethod* get = method_of(instance(holder, {arg}), "Get", 0);
    VexaError error;
    error_init(&error);
    void* code = vexa_jit_compile_method(get, &error);
    EXPECT_TRUE(is_ok(&error)) << vexa_error_get_message(&error);
    VexaJitInfo* ji = code ? mini_jit_info_table_find_ext(code, true) : nullptr;
    EXPECT_NE(ji, nullptr);
    return std::make_pair(get, ji);
  };
  auto [alone, alone_ji] = compiled_as(&vexa_defaults.int64_class->byval_arg);
  ASSERT_NE(alone_ji, nullptr);
  EXPECT_EQ(vexa_jit_info_get_method(alone_ji), alone);
  EXPECT_FALSE(alone_ji->has_generic_jit_info);
  {
    PartialSharing on;
    auto [shared, shared_ji] = compiled_as(&vexa_defaults.int16_class->byval_arg);
    ASSERT_NE(shared_ji, nullptr);
    EXPECT_NE(vexa_jit_info_get_method(shared_ji), shared);
    EXPECT_EQ(vexa_jit_info_get_method(shared_ji), shared_of(shared));
    EXPECT_TRUE(shared_ji->has_generic_jit_info);
  }
}

// Box, unbox, unbox.any, element access, loads, initialisation and constrained
// calls of a parameter that stands for a primitive or a generic struct
// compile shared under partial sharing (an enum shares its base type's body,
// a struct over an enum the body of the struct over its base type).
TEST(GenericSharing, ValueOperationsOfPrimitiveParametersCompileShared) {
  host_runtime::ManagedScope managed;
  PartialSharing on;
  VexaClass* ops = fixture_class("ValueOps`1");
  VexaType* pair_of_int = &instance(fixture_class("Pair`1"), {int_type()})->byval_arg;
  struct Row {
    const char* what;
    VexaType* arg;
    bool shared;
  } args[] = {
      {"int16", &vexa_defaults.int16_class->byval_arg, true},
      {"enum over int16", &fixture_class("Shade")->byval_arg, true},
      {"double", &vexa_defaults.double_class->byval_arg, true},
      {"Pair<int>", pair_of_int, true},
      {"Pair<enum over int16>", &instance(fixture_class("Pair`1"), {&fixture_class("Shade")->byval_arg})->byval_arg,
       true},
  };
  const std::pair<const char*, int> methods[] = {{"Box", 1},  {"Unbox", 1}, {"UnboxAddress", 1}, {"At", 2},
                                                 {"Put", 3},  {"Address", 2}, {"Read", 1},       {"Zero", 0},
                                                 {"Hash", 1}, {"Text", 1},    {"Kind", 1}};
  for (const Row& row : args) {
    for (auto [name, params] : methods) {
      VexaMethod* m = method_of(instance(ops, {row.arg}), name, params);
      expect_compiled_as(m, row.shared, std::string(row.what) + " " + name);
    }
  }
  // default(T) (ldloca fused with initobj) of a reference type: null in every instantiation.
  expect_compiled_as(method_of(instance(ops, {string_type()}), "Zero", 0), true, "string Zero");
}

// A struct over T in code shared by reference types is boxed, unboxed and
// called through constrained. with its class from the context (a Nullable
// over it through the Nullable's own methods): every method compiles to the
// shared body, which without the context's class fell back to a body per
// instantiation. Over a value type each instantiation keeps its own body.
TEST(GenericSharing, BoxingOfStructsOverSharedParametersCompilesShared) {
  host_runtime::ManagedScope managed;
  VexaClass* ops = fixture_class("StructOps`1");
  struct Row {
    const char* what;
    VexaType* arg;
    bool shared;
  } args[] = {
      {"string", string_type(), true},
      {"object", object_type(), true},
      {"int", int_type(), false},
  };
  const char* methods[] = {"Box", "Unbox", "Second", "BoxNullable", "UnboxNullable", "Name"};
  for (const Row& row : args) {
    for (const char* name : methods) {
      VexaMethod* m = method_of(instance(ops, {row.arg}), name, 1);
      expect_compiled_as(m, row.shared, std::string(row.what) + " " + name);
    }
  }
}

// A synchronized method of a generic class is wrapped once, for its
// definition: the wrappers of the reference instances are instances of that
// wrapper, share its shared form, and compile to one body that takes its
// generic context from the call (the static one locks its instance's type
// object, named through the context).
TEST(GenericSharing, SynchronizedMethodsOfReferenceInstancesRunOneSharedWrapper) {
  host_runtime::ManagedScope managed;
  VexaClass* locked = fixture_class("Locked`1");
  for (auto [name, params] : {std::pair<const char*, int>{"Swap", 1}, {"Bump", 0}}) {
    VexaMethod* over_string = method_of(instance(locked, {string_type()}), name, params);
    VexaMethod* over_object = method_of(instance(locked, {object_type()}), name, params);
    VexaMethod* wrappers[2] = {vexa_marshal_get_synchronized_wrapper(over_string),
                               vexa_marshal_get_synchronized_wrapper(over_object)};
    void* code[2] = {};
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(vexa_method_wrapper_type(wrappers[i]), VEXA_WRAPPER_SYNCHRONIZED) << name;
      EXPECT_TRUE(vexa_method_needs_static_rgctx_invoke(wrappers[i], 0)) << name;
      VexaError error;
      error_init(&error);
      code[i] = vexa_jit_compile_method(wrappers[i], &error);
      ASSERT_TRUE(is_ok(&error)) << name << ": " << vexa_error_get_message(&error);
    }
    EXPECT_EQ(vexa_marshal_method_from_wrapper(wrappers[0]), over_string) << name;
    VexaMethod* shared = shared_of(wrappers[0]);
    EXPECT_EQ(shared_of(wrappers[1]), shared) << name;
    EXPECT_EQ(vexa_marshal_method_from_wrapper(shared), shared_of(over_string)) << name;
    EXPECT_EQ(code[0], code[1]) << name;
    VexaJitInfo* ji = mini_jit_info_table_find_ext(code[0], true);
    ASSERT_NE(ji, nullptr) << name;
    EXPECT_EQ(vexa_jit_info_get_method(ji), shared) << name;
    EXPECT_TRUE(ji->has_generic_jit_info) << name;
  }
}

TEST(Rgctx, KindNamesArraySizesAndPatchKinds) {
  struct Name {
    int kind;
    const char* name;
  } names[] = {{0, "STATIC_DATA"}, {1, "KLASS"}, {17, "FIELD_OFFSET"}, {23, "METHOD_GSHAREDVT_INFO"},
               {24, "<UNKNOWN RGCTX INFO TYPE>"}, {38, "GSHAREDVT_CONSTRAINED_CALL_INFO"},
               {39, "<UNKNOWN RGCTX INFO TYPE>"}};
  for (const Name& n : names)
    EXPECT_STREQ(vexa_rgctx_info_type_to_str(n.kind), n.name) << n.kind;
  EXPECT_EQ(vexa_class_rgctx_get_array_size(0, 0), 32);
  EXPECT_EQ(vexa_class_rgctx_get_array_size(2, 0), 128);
  EXPECT_EQ(vexa_class_rgctx_get_array_size(0, 1), 6);
  EXPECT_EQ(vexa_class_rgctx_get_array_size(1, 1), 12);
  EXPECT_EQ(mini_rgctx_info_type_to_patch_info_type(VEXA_RGCTX_INFO_VTABLE), VEXA_PATCH_INFO_CLASS);
  EXPECT_EQ(mini_rgctx_info_type_to_patch_info_type(VEXA_RGCTX_INFO_GENERIC_METHOD_CODE), VEXA_PATCH_INFO_METHOD);
  EXPECT_EQ(mini_rgctx_info_type_to_patch_info_type(VEXA_RGCTX_INFO_FIELD_OFFSET), VEXA_PATCH_INFO_FIELD);
  EXPECT_EQ(mini_rgctx_info_type_to_patch_info_type(VEXA_RGCTX_INFO_VIRT_METHOD), VEXA_PATCH_INFO_VIRT_METHOD);
}

TEST(Rgctx, MethodRgctxIsFilledOnceInlineThenOverflow) {
  host_runtime::ManagedScope managed;
  VexaMethod* eight = method_of(fixture_class("Methods"), "Eight", 0);
  VexaClass* arg = fresh_reference_class();
  VexaMethod* over_arg = method_instance(eight, {&arg->byval_arg});
  VexaType* t = first_method_arg(shared_of(over_arg));
  VexaClass* t_class = vexa_class_from_vexa_type_internal(t);
  VexaType* t_array = &vexa_class_create_array(t_class, 1)->byval_arg;

  auto* mrgctx = static_cast<VexaMrgctx*>(mini_method_get_rgctx(over_arg));
  ASSERT_NE(mrgctx, nullptr);
  EXPECT_EQ(mini_method_get_rgctx(over_arg), mrgctx);  // one per method
  EXPECT_EQ(mrgctx->method, over_arg);
  EXPECT_EQ(mrgctx->entries, nullptr);

  VexaClass* arg_array = vexa_class_create_array(arg, 1);
  VexaRgctxInfoTemplate entries[] = {
      {VEXA_RGCTX_INFO_KLASS, t, nullptr},
      {VEXA_RGCTX_INFO_KLASS, t_array, nullptr},
      {VEXA_RGCTX_INFO_TYPE, t, nullptr},
      {VEXA_RGCTX_INFO_ELEMENT_KLASS, t_array, nullptr},
      {VEXA_RGCTX_INFO_VALUE_SIZE, t, nullptr},
      {VEXA_RGCTX_INFO_CLASS_BOX_TYPE, t, nullptr},
      {VEXA_RGCTX_INFO_CLASS_IS_REF_OR_CONTAINS_REFS, t, nullptr},
      {VEXA_RGCTX_INFO_VTABLE, t_array, nullptr},
  };
  VexaGSharedMethodInfo info{shared_of(over_arg), entries, 8, 8};
  mini_init_method_rgctx(mrgctx, &info);
  ASSERT_NE(mrgctx->entries, nullptr);
  EXPECT_EQ(mrgctx->infos[0], arg);
  EXPECT_EQ(mrgctx->infos[1], arg_array);
  auto* type = static_cast<VexaType*>(mrgctx->infos[2]);
  EXPECT_EQ(vexa_class_from_vexa_type_internal(type), arg);
  EXPECT_EQ(mrgctx->infos[3], arg);
  EXPECT_EQ((intptr_t)mrgctx->infos[4], 8);
  EXPECT_EQ((intptr_t)mrgctx->infos[5], 2);
  EXPECT_EQ((intptr_t)mrgctx->entries[0], 2);
  VexaError error;
  EXPECT_EQ(mrgctx->entries[1], vexa_class_vtable_checked(arg_array, &error));

  // Filled: a second call with other entries changes nothing.
  void** overflow = mrgctx->entries;
  entries[0] = {VEXA_RGCTX_INFO_KLASS, t_array, nullptr};
  mini_init_method_rgctx(mrgctx, &info);
  EXPECT_EQ(mrgctx->entries, overflow);
  EXPECT_EQ(mrgctx->infos[0], arg);
}

TEST(Rgctx, FieldOffsetsKeepZeroForUnfilled) {
  VexaGenericContext context{inst_of({string_type()}), nullptr};
  struct Row {
    const char* what;
    const char* klass;
    intptr_t expected;
  } rows[] = {{"a struct's first field", "Pair`1", 1}, {"a class's first field", "Cell`1", 17}};
  for (const Row& row : rows) {
    VexaClass* definition = fixture_class(row.klass);
    VexaType* t_ref = mini_get_shared_gparam(own_param(definition), object_type());
    VexaClass* shared_class = instance(definition, {t_ref});
    vexa_class_setup_fields(shared_class);
    VexaRgctxInfoTemplate entry{VEXA_RGCTX_INFO_FIELD_OFFSET, &shared_class->fields[0], nullptr};
    VexaError error;
    void* value = instantiate_info(vexa_class_get_mem_manager(shared_class), &entry, &context, shared_class, &error);
    EXPECT_TRUE(is_ok(&error)) << row.what;
    EXPECT_EQ((intptr_t)value, row.expected) << row.what;
  }
}

// The kinds that compile helpers or describe calls: the copy and zeroing
// helpers follow the value's size and alignment, a constrained. call goes
// straight to the override when the receiver's class fixes it.
TEST(Rgctx, CopyZeroAndConstrainedCallKinds) {
  host_runtime::ManagedScope managed;
  VexaClass* open = fixture_class("Open");
  VexaMemoryManager* mm = vexa_class_get_mem_manager(open);
  VexaGenericContext context{inst_of({string_type()}), nullptr};
  auto value = [&](int kind, void* datum) {
    VexaRgctxInfoTemplate entry{kind, datum, nullptr};
    VexaError error;
    void* v = instantiate_info(mm, &entry, &context, open, &error);
    EXPECT_TRUE(is_ok(&error)) << kind;
    return v;
  };
  VexaType* three = &fixture_class("Three")->byval_arg;
  VexaType* int64 = &vexa_defaults.int64_class->byval_arg;
  void* copy_three = value(VEXA_RGCTX_INFO_MEMCPY, three);
  void* copy_int = value(VEXA_RGCTX_INFO_MEMCPY, int_type());
  ASSERT_NE(copy_three, nullptr);
  ASSERT_NE(copy_int, nullptr);
  EXPECT_NE(copy_three, copy_int);  // unaligned against four-byte copies
  EXPECT_EQ(value(VEXA_RGCTX_INFO_MEMCPY, &vexa_defaults.uint32_class->byval_arg), copy_int);
  EXPECT_EQ(value(VEXA_RGCTX_INFO_MEMCPY, string_type()), value(VEXA_RGCTX_INFO_MEMCPY, int64));
  void* zero_int64 = value(VEXA_RGCTX_INFO_BZERO, int64);
  ASSERT_NE(zero_int64, nullptr);
  EXPECT_NE(zero_int64, value(VEXA_RGCTX_INFO_MEMCPY, int64));

  VexaMethod* to_string = method_of(vexa_defaults.object_class, "ToString", 0);
  VexaMethod* greet = method_of(fixture_class("IGreet"), "Greet", 0);
  struct Row {
    const char* receiver;
    VexaMethod* method;
    int call_type;
    VexaClass* override_class;  // null: no direct target
  } rows[] = {
      {"Tagged", to_string, VEXA_CONSTRAINED_CALL_VTYPE, fixture_class("Tagged")},
      {"Three", to_string, VEXA_CONSTRAINED_CALL_BOXED_VTYPE, vexa_defaults.object_class},
      // An interface's default method takes a box as its `this`.
      {"Greeter", greet, VEXA_CONSTRAINED_CALL_BOXED_VTYPE, fixture_class("IGreet")},
      {"Closed", to_string, VEXA_CONSTRAINED_CALL_REF, fixture_class("Closed")},
      {"Open", to_string, VEXA_CONSTRAINED_CALL_VIRTUAL, nullptr},
  };
  for (const Row& row : rows) {
    VexaVirtMethodSubject subject{fixture_class(row.receiver), row.method};
    auto* info = static_cast<VexaGsharedvtConstrainedCallInfo*>(
        value(VEXA_RGCTX_INFO_GSHAREDVT_CONSTRAINED_CALL_INFO, &subject));
    ASSERT_NE(info, nullptr) << row.receiver;
    EXPECT_EQ(info->call_type, row.call_type) << row.receiver;
    EXPECT_EQ(info->klass, subject.klass) << row.receiver;
    if (row.override_class) {
      ASSERT_NE(info->method, nullptr) << row.receiver;
      EXPECT_EQ(info->method->klass, row.override_class) << row.receiver;
      EXPECT_NE(info->code, nullptr) << row.receiver;
    } else {
      EXPECT_EQ(info->method, nullptr) << row.receiver;
    }
    vexaeg_g_free(info);
  }
}

// Without an interpreter the interpreter kinds are errors of the entry, not a
// stop of the process.
TEST(Rgctx, InterpreterKindsWithoutInterpreterAreErrors) {
  if (vexa_interp_callbacks_pointer && vexa_interp_callbacks_pointer != &vexa_interp_stub_callbacks)
    GTEST_SKIP() << "an interpreter is installed";
  VexaClass* open = fixture_class("Open");
  VexaMethod* ctor = method_of(open, ".ctor", 0);
  for (int kind : {(int)VEXA_RGCTX_INFO_INTERP_METHOD, (int)VEXA_RGCTX_INFO_LLVMONLY_INTERP_ENTRY}) {
    VexaRgctxInfoTemplate entry{kind, ctor, nullptr};
    VexaGenericContext context{inst_of({string_type()}), nullptr};
    VexaError error;
    EXPECT_EQ(instantiate_info(vexa_class_get_mem_manager(open), &entry, &context, open, &error), nullptr);
    EXPECT_FALSE(is_ok(&error)) << kind;
    vexa_error_cleanup(&error);
  }
}

// Sets a template slot once (the templates live as long as the process).
void set_slot_once(VexaClass* definition, int argc, int slot, void* data, VexaRgctxInfoType kind) {
  VexaRgctxTemplate* t = vexa_class_get_runtime_generic_context_template(definition);
  VexaRgctxInfoTemplate* oti = argc == 0 ? t->infos
                                         : (argc <= t->method_template_count ? t->method_templates[argc - 1] : nullptr);
  for (int i = 0; oti && i < slot; ++i)
    oti = oti->next;
  if (!oti || !oti->data)
    rgctx_template_set_slot(definition->image, t, argc, slot, data, kind);
}

TEST(Rgctx, ClassSlotsGrowIntoChainedArraysAndSubclassesInheritThem) {
  host_runtime::ManagedScope managed;
  VexaClass* base = fixture_class("LazyBase`1");
  set_slot_once(base, 0, 30, own_param(base), VEXA_RGCTX_INFO_KLASS);
  set_slot_once(base, 0, 31, own_param(base), VEXA_RGCTX_INFO_TYPE);

  VexaError error;
  VexaVTable* vtable = vexa_class_vtable_checked(instance(base, {string_type()}), &error);
  ASSERT_NE(vtable, nullptr);
  EXPECT_EQ(vexa_class_fill_runtime_generic_context(vtable, 30, &error), vexa_defaults.string_class);
  auto** first = static_cast<void**>(vtable->runtime_generic_context);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first[31], vexa_defaults.string_class);  // slot 30 is the last of array 0
  void* type = vexa_class_fill_runtime_generic_context(vtable, 31, &error);
  auto** second = static_cast<void**>(first[0]);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second[1], type);  // slot 31 is the first of array 1
  EXPECT_EQ(static_cast<VexaType*>(type)->type, VEXA_TYPE_STRING);
  EXPECT_EQ(vexa_class_fill_runtime_generic_context(vtable, 30, &error), vexa_defaults.string_class);

  // LazySub<U> extends LazyBase<U[]>: slot 30 of LazySub<string> is string[].
  VexaClass* sub = fixture_class("LazySub`1");
  VexaRgctxTemplate* sub_template = vexa_class_get_runtime_generic_context_template(sub);
  EXPECT_EQ(vexa_class_first_generic_subclass(base), sub);
  EXPECT_EQ(sub_template->next_subclass, nullptr);
  VexaVTable* sub_vtable = vexa_class_vtable_checked(instance(sub, {string_type()}), &error);
  ASSERT_NE(sub_vtable, nullptr);
  EXPECT_EQ(vexa_class_fill_runtime_generic_context(sub_vtable, 30, &error),
            vexa_class_create_array(vexa_defaults.string_class, 1));
}

TEST(Rgctx, MethodSlotsStartInTheRecordThenChain) {
  host_runtime::ManagedScope managed;
  VexaClass* own = fixture_class("LazyOwn`1");
  VexaMethod* pick = method_of(own, "Pick", 1);
  VexaType* m = vexa_method_get_generic_container(pick)->context.method_inst->type_argv[0];
  set_slot_once(own, 1, 0, m, VEXA_RGCTX_INFO_KLASS);
  set_slot_once(own, 1, 1, m, VEXA_RGCTX_INFO_TYPE);

  VexaClass* arg = fresh_reference_class();
  VexaMethod* picked = method_instance(method_of(instance(own, {string_type()}), "Pick", 1), {&arg->byval_arg});
  auto* mrgctx = static_cast<VexaMrgctx*>(mini_method_get_rgctx(picked));
  ASSERT_NE(mrgctx, nullptr);
  VexaError error;
  EXPECT_EQ(vexa_method_fill_runtime_generic_context(mrgctx, 0, &error), arg);
  auto** words = reinterpret_cast<void**>(mrgctx);
  EXPECT_EQ(words[5], arg);  // slot 0 sits in the record
  EXPECT_EQ(words[4], nullptr);
  void* type = vexa_method_fill_runtime_generic_context(mrgctx, 1, &error);
  auto** next = static_cast<void**>(words[4]);
  ASSERT_NE(next, nullptr);  // slot 1 needs the first extra array
  EXPECT_EQ(next[1], type);
}

// The front end's table of a shared compile: one index per distinct
// (kind, subject), fixed once given.
struct TableUnit {
  VexaCompile cfg{};
  VexaGSharedMethodInfo info{};
  TableUnit() {
    cfg.mempool = vexa_mempool_new();
    info.count_entries = 16;
    info.entries = static_cast<VexaRgctxInfoTemplate*>(vexa_mempool_alloc0(cfg.mempool, 16 * sizeof(VexaRgctxInfoTemplate)));
    cfg.rgctx_template = &info;
  }
  ~TableUnit() { vexa_mempool_destroy(cfg.mempool); }
};

TEST(ContextTable, DistinctRequestsGetFixedSlots) {
  TableUnit unit;
  int datum[20];
  EXPECT_EQ(mini_rgctx_table_slot(&unit.cfg, VEXA_RGCTX_INFO_KLASS, &datum[0]), 0);
  EXPECT_EQ(mini_rgctx_table_slot(&unit.cfg, VEXA_RGCTX_INFO_VTABLE, &datum[0]), 1);
  EXPECT_EQ(mini_rgctx_table_slot(&unit.cfg, VEXA_RGCTX_INFO_KLASS, &datum[0]), 0);
  // Local offsets are never shared, even for the same type.
  EXPECT_EQ(mini_rgctx_table_slot(&unit.cfg, VEXA_RGCTX_INFO_LOCAL_OFFSET, &datum[1]), 2);
  EXPECT_EQ(mini_rgctx_table_slot(&unit.cfg, VEXA_RGCTX_INFO_LOCAL_OFFSET, &datum[1]), 3);
  for (int i = 2; i < 15; ++i)
    EXPECT_EQ(mini_rgctx_table_slot(&unit.cfg, VEXA_RGCTX_INFO_KLASS, &datum[i]), i + 2);
  EXPECT_EQ(unit.info.count_entries, 32);  // the seventeenth entry grew the table
  EXPECT_EQ(unit.info.num_entries, 17);
  EXPECT_EQ(mini_rgctx_table_slot(&unit.cfg, VEXA_RGCTX_INFO_VTABLE, &datum[0]), 1);
  EXPECT_EQ(mini_rgctx_table_slot(&unit.cfg, VEXA_RGCTX_INFO_KLASS, &datum[14]), 16);
}

// A kind the table does not define fails the compile with a message; the
// translation goes on with a null value and the driver reports the failure.
TEST(ContextTable, UndefinedKindsFailTheCompile) {
  TableUnit unit;
  VexaError error;
  error_init(&error);
  unit.cfg.error = &error;
  unit.cfg.method = method_of(fixture_class("Open"), ".ctor", 0);
  unit.cfg.cbb = static_cast<VexaBasicBlock*>(vexa_mempool_alloc0(unit.cfg.mempool, sizeof(VexaBasicBlock)));
  VexaInst* value = mini_emit_get_rgctx_klass(&unit.cfg, 0, vexa_defaults.string_class, VEXA_RGCTX_INFO_CAST_CACHE);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->opcode, OP_I8CONST);
  EXPECT_EQ(unit.cfg.exception_type, VEXA_EXCEPTION_ERROR_RECORD);
  ASSERT_FALSE(is_ok(&error));
  EXPECT_NE(std::string(vexa_error_get_message(&error)).find("kind 14"), std::string::npos)
      << vexa_error_get_message(&error);
  vexa_error_cleanup(&error);

  for (int kind : {-1, (int)VEXA_RGCTX_INFO_REMOTING_INVOKE_WITH_CHECK, (int)VEXA_RGCTX_INFO_LOCAL_OFFSET, 39}) {
    unit.cfg.exception_type = VEXA_EXCEPTION_NONE;
    error_init(&error);
    VexaRgctxEntry entry{};
    entry.kind = kind;
    EXPECT_NE(emit_rgctx_fetch(&unit.cfg, 1, &entry), nullptr) << kind;
    EXPECT_EQ(unit.cfg.exception_type, VEXA_EXCEPTION_ERROR_RECORD) << kind;
    EXPECT_FALSE(is_ok(&error)) << kind;
    vexa_error_cleanup(&error);
  }
  EXPECT_EQ(unit.info.num_entries, 0);  // nothing entered the table
}

}  // namespace
