// The invoker, the value converters and blocks over the whole runtime with
// the platform binding assembly and the classes of invoker-classes.il.
// Objective-C messages reach managed methods through the real trampolines:
// a native class gets the bridge's entry points as its implementations, and
// the managed callbacks that find the method, make wrappers and create
// exceptions are native fakes of what the binding's managed half does.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "host-runtime-tests.h"
#include "managed-thread.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/field-access.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/string-convert.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "platform/foundation/dispatch-main-queue.h"
#include "platform/foundation/foundation-structs.h"
#include "platform/foundation/foundation.h"
#include "platform/objc/blocks.h"
#include "platform/objc/objc-runtime.h"
#include "runtime/bridge/bridge-blocks.h"
#include "runtime/bridge/callback-wrappers.h"
#include "runtime/bridge/class-helpers.h"
#include "runtime/bridge/exception-marshalling-seam.h"
#include "runtime/bridge/init-record.h"
#include "runtime/bridge/invoker.h"
#include "runtime/bridge/managed-callbacks.h"
#include "runtime/bridge/object-identity.h"
#include "runtime/bridge/value-converters.h"
#include "utils/type-system-names.h"

namespace {

using host_runtime::ManagedScope;

VexaImage* binding;

VexaClass* binding_class(const char* name_space, const char* name) {
  VexaClass* klass = vexa_class_from_name(binding, name_space, name);
  EXPECT_NE(klass, nullptr) << name_space << "." << name;
  return klass;
}

VexaClass* corlib_class(const char* name) {
  VexaClass* klass = vexa_class_from_name(vexa_get_corlib(), "System", name);
  EXPECT_NE(klass, nullptr) << name;
  return klass;
}

VexaClass* target_class() { return binding_class("InvokerTests", "Target"); }

VexaMethod* target_method(const char* name, int parameters) {
  VexaMethod* method = vexa_class_get_method_from_name(target_class(), name, parameters);
  EXPECT_NE(method, nullptr) << name;
  return method;
}

VexaGCHandle as_gchandle(uint32_t handle) { return reinterpret_cast<VexaGCHandle>(static_cast<uintptr_t>(handle)); }

// An object that stays where it is (tests keep its address).
VexaObject* pinned_object(VexaClass* klass) {
  VexaError error;
  ManagedScope scope;
  return vexa_object_new_pinned(klass, &error);
}

VexaObject* type_object(VexaType* type) {
  ManagedScope scope;
  return vexa_type_get_object(vexa_get_root_domain(), type);
}

VexaObject* static_object(VexaClass* klass, const char* field_name) {
  VexaClassField* field = vexa_class_get_field_from_name(klass, field_name);
  VexaObject* value = nullptr;
  VexaError error;
  ManagedScope scope;
  VexaVTable* vtable = vexa_class_vtable_checked(klass, &error);
  EXPECT_TRUE(vtable && vexa_field_static_get_value_checked(vtable, field, &value, &error)) << field_name;
  return value;
}

void set_static_object(VexaClass* klass, const char* field_name, VexaObject* value) {
  VexaClassField* field = vexa_class_get_field_from_name(klass, field_name);
  VexaError error;
  ManagedScope scope;
  VexaVTable* vtable = vexa_class_vtable_checked(klass, &error);
  ASSERT_NE(vtable, nullptr);
  vexa_field_static_set_value_internal(vtable, field, &value);
}

std::string utf8(VexaString* string) {
  if (!string) return "(null)";
  char* text = vexa_string_to_utf8(string);
  std::string result = text ? text : "";
  vexaeg_g_free(text);
  return result;
}

std::string exception_message(VexaObject* exception) {
  return exception ? utf8(vexa_exception_get_message(exception)) : "(none)";
}

template <class R = id, class... A>
R send(id receiver, const char* selector, A... args) {
  return reinterpret_cast<R (*)(id, SEL, A...)>(&objc_msgSend)(receiver, sel_registerName(selector), args...);
}

std::string text_of(id string) {
  const char* text = string ? send<const char*>(string, "UTF8String") : nullptr;
  return text ? text : "(nil)";
}

// ---------------------------------------------------------------------------
// The managed half's callbacks, as native fakes.

// A selector's managed method: its name and parameter count, the semantic
// flags, and the Objective-C-side types of bind-as slots (slot 0: the
// return value).
struct Registration {
  const char* method;
  int parameters;
  int32_t semantic = 0;
  std::map<int32_t, VexaType*> bindas = {};
};

struct ProductException {
  int32_t code;
  std::string message;
  VexaObject* inner;
};

struct Plan {
  std::map<std::string, Registration> methods;
  VexaObject* peer = nullptr;              // the managed receiver
  VexaObject* class_wrapper = nullptr;     // slot 13's answer
  VexaObject* selector_wrapper = nullptr;  // slot 14's answer
  void* wrapper_handle = nullptr;          // slot 17's answer
  VexaObject* wrapper_for_pointer = nullptr;  // slot 24's answer when the queue is empty
  std::vector<VexaObject*> wrappers_for_pointer;
  bool transient = false;
  bool is_out = true;
  bool has_peer = false;
  std::vector<VexaObject*> disposed;
  std::vector<void*> created_for;  // the native objects slot 37 made peers for
  std::vector<VexaObject*> dispose_failures;  // thrown by the next disposes, in order
  std::vector<ProductException> products;
  int creator_requests = 0;
  VexaObject* creator = nullptr;
  std::vector<void*> block_copies;  // the copies slot 10 was handed
  std::map<std::string, VexaObject*> smart_enum;  // slot 35: text to boxed value (missing: it throws)
} plan;

uint32_t new_handle(VexaObject* object) { return tavrine_gchandle_new(object, false); }

void throw_into(void** exception, VexaObject* thrown) {
  *exception = reinterpret_cast<void*>(static_cast<uintptr_t>(new_handle(thrown)));
}

void fill_description(SEL selector, void* record) {
  auto* description = static_cast<MethodDescription*>(record);
  auto found = plan.methods.find(sel_getName(selector));
  if (found == plan.methods.end()) return;
  const Registration& registration = found->second;
  VexaMethod* method = vexa_class_get_method_from_name(target_class(), registration.method, registration.parameters);
  {
    ManagedScope scope;
    description->method = as_gchandle(new_handle(vexa_method_get_object(vexa_get_root_domain(), method, nullptr)));
  }
  description->semantic = registration.semantic;
  for (auto [index, type] : registration.bindas)
    *tavrine_method_description_bindas(description, index) = as_gchandle(new_handle(type_object(type)));
}

void method_for_selector(Class, SEL selector, int32_t, void* record, void**) { fill_description(selector, record); }

void method_and_object_for_selector(Class, SEL selector, int32_t, id, VexaGCHandle* peer, void* record, void**) {
  fill_description(selector, record);
  *peer = as_gchandle(new_handle(plan.peer));
}

uint32_t get_class(Class, void**) { return new_handle(plan.class_wrapper); }
uint32_t get_selector(SEL, void**) { return new_handle(plan.selector_wrapper); }
void* handle_for_inativeobject(uint32_t, void**) { return plan.wrapper_handle; }
bool has_nsobject(id, void**) { return plan.has_peer; }

// A new peer of the class the type object names, for the native object.
uint32_t create_nsobject(uint32_t type, void* native, int32_t flags, void**) {
  EXPECT_EQ(flags, 2);
  VexaClass* klass = vexa_class_from_vexa_type(vexa_reflection_type_get_type(tavrine_gchandle_get_target(type)));
  plan.created_for.push_back(native);
  VexaObject* peer = pinned_object(klass);
  *reinterpret_cast<void**>(reinterpret_cast<char*>(peer) + 16) = native;
  return new_handle(peer);
}

uint32_t nsobject_with_type(void*, uint32_t, int32_t* created, void**) {
  *created = 1;
  if (plan.wrappers_for_pointer.empty()) return new_handle(plan.wrapper_for_pointer);
  VexaObject* next = plan.wrappers_for_pointer.front();
  plan.wrappers_for_pointer.erase(plan.wrappers_for_pointer.begin());
  return new_handle(next);
}

bool is_parameter_transient(uint32_t, uint32_t, void**) { return plan.transient; }
bool is_parameter_out(uint32_t, uint32_t, void**) { return plan.is_out; }

void dispose(uint32_t object, void** exception) {
  plan.disposed.push_back(tavrine_gchandle_get_target(object));
  if (!plan.dispose_failures.empty()) {
    throw_into(exception, plan.dispose_failures.front());
    plan.dispose_failures.erase(plan.dispose_failures.begin());
  }
}

// A System.Exception whose message is the requested one; the code and the
// inner exception are recorded.
uint32_t create_product_exception(int32_t code, uint32_t inner, const char* message, void**) {
  plan.products.push_back({code, message ? message : "", tavrine_gchandle_get_target(inner)});
  ManagedScope scope;
  return new_handle(tavrine_create_exception(message));
}

uint32_t create_runtime_exception(int32_t code, const char* message, void** exception) {
  return create_product_exception(code, 0, message, exception);
}

char* type_full_name(uint32_t type, void**) {
  VexaType* managed = vexa_reflection_type_get_type(tavrine_gchandle_get_target(type));
  char* name = vexa_type_get_name_full(managed, VEXA_TYPE_NAME_FORMAT_FULL_NAME);
  char* copy = strdup(name ? name : "");
  vexaeg_g_free(name);
  return copy;
}

uint32_t block_wrapper_creator(uint32_t, uint32_t, void**) {
  plan.creator_requests++;
  return new_handle(plan.creator);
}

// The delegate for a native block: a BlockProxy's IntOp that calls it.
uint32_t delegate_for_block(uint32_t creator, void* block, void** exception) {
  EXPECT_EQ(tavrine_gchandle_get_target(creator), plan.creator);
  plan.block_copies.push_back(block);
  VexaMethod* create = vexa_class_get_method_from_name(binding_class("InvokerTests", "BlockProxy"), "Create", 1);
  void* args[] = {&block};
  VexaObject* thrown = nullptr;
  VexaObject* delegate = vexa_runtime_invoke(create, nullptr, args, &thrown);
  if (thrown) throw_into(exception, thrown);
  return new_handle(delegate);
}

// The block managed code builds for a delegate: the bridge's layout with a
// descriptor made from the template, whose count holds the builder's
// reference, and an invoke function that runs the delegate.
int32_t run_delegate_block(void* block, int32_t x) {
  auto* literal = static_cast<TavrineBlockLiteral*>(block);
  uintptr_t handle = literal->global_handle ? literal->global_handle : literal->local_handle;
  VexaObject* delegate = tavrine_gchandle_get_target(static_cast<uint32_t>(handle));
  VexaMethod* invoke = vexa_class_get_method_from_name(vexa_object_get_class(delegate), "Invoke", 1);
  void* args[] = {&x};
  VexaObject* thrown = nullptr;
  VexaObject* result = vexa_runtime_invoke(invoke, delegate, args, &thrown);
  EXPECT_EQ(thrown, nullptr);
  return result ? *static_cast<int32_t*>(vexa_object_unbox(result)) : -1;
}

TavrineBlockLiteral* build_block(VexaObject* delegate) {
  auto* descriptor = static_cast<TavrineBlockDescriptor*>(malloc(sizeof(TavrineBlockDescriptor)));
  *descriptor = *tavrine_get_block_descriptor();
  descriptor->ref_count = 1;
  descriptor->signature = "i12@?0i8";
  auto* literal = static_cast<TavrineBlockLiteral*>(calloc(1, sizeof(TavrineBlockLiteral)));
  literal->isa = &_NSConcreteStackBlock;
  literal->flags = BLOCK_HAS_COPY_DISPOSE | BLOCK_HAS_SIGNATURE;
  literal->invoke = reinterpret_cast<void*>(&run_delegate_block);
  literal->descriptor = descriptor;
  literal->local_handle = new_handle(delegate);
  return literal;
}

// What managed code does when the block it built dies: the builder's
// reference to the descriptor and the local handle go.
void drop_built_block(TavrineBlockLiteral* literal) {
  tavrine_gchandle_free(static_cast<uint32_t>(literal->local_handle));
  tavrine_dispose_helper(literal);
  free(literal);
}

std::vector<TavrineBlockLiteral*> built_blocks;

void* block_for_delegate(uint32_t, uint32_t delegate, void* pointer, uint32_t token, void**) {
  EXPECT_EQ(pointer, nullptr);
  EXPECT_EQ(token, kTavrineNoToken);
  TavrineBlockLiteral* literal = build_block(tavrine_gchandle_get_target(delegate));
  built_blocks.push_back(literal);
  return literal;
}

uint32_t nsstring_to_smart_enum(id value, uint32_t, void** exception) {
  auto found = plan.smart_enum.find(text_of(value));
  if (found != plan.smart_enum.end()) return new_handle(found->second);
  ManagedScope scope;
  throw_into(exception, tavrine_create_exception(("no member for " + text_of(value)).c_str()));
  return 0;
}

void fill_slots() {
  auto set = [](TavrineDelegateSlot index, auto* function) {
    bridge::delegates.slots[index] = reinterpret_cast<void*>(function);
  };
  set(kTavrineGetMethodForSelector, &method_for_selector);
  set(kTavrineGetMethodAndObjectForSelector, &method_and_object_for_selector);
  set(kTavrineGetClass, &get_class);
  set(kTavrineGetSelector, &get_selector);
  set(kTavrineGetHandleForINativeObject, &handle_for_inativeobject);
  set(kTavrineHasNSObject, &has_nsobject);
  set(kTavrineCreateNSObject, &create_nsobject);
  set(kTavrineGetNSObjectWithType, &nsobject_with_type);
  set(kTavrineIsParameterTransient, &is_parameter_transient);
  set(kTavrineIsParameterOut, &is_parameter_out);
  set(kTavrineDispose, &dispose);
  set(kTavrineCreateProductException, &create_product_exception);
  set(kTavrineCreateRuntimeException, &create_runtime_exception);
  set(kTavrineTypeGetFullName, &type_full_name);
  set(kTavrineGetBlockWrapperCreator, &block_wrapper_creator);
  set(kTavrineCreateBlockProxy, &delegate_for_block);
  set(kTavrineCreateDelegateProxy, &block_for_delegate);
  set(kTavrineConvertNSStringToSmartEnum, &nsstring_to_smart_enum);
}

// ---------------------------------------------------------------------------
// The bridge as its initialisation leaves it, and the native class whose
// methods are the bridge's trampolines.

struct Bridge : ::testing::Environment {
  void SetUp() override {
    binding = host_runtime::start_and_open(VEXA_CORLIB_DIR, INVOKER_BINDING);
    ASSERT_NE(binding, nullptr);
    TavrineWellKnownClasses classes{binding_class("ObjCRuntime", "Runtime"),
                                    binding_class("ObjCRuntime", "INativeObject"),
                                    binding_class("ObjCRuntime", "NativeHandle"),
                                    binding_class("Foundation", "NSObject"),
                                    binding_class("Foundation", "NSNumber"),
                                    binding_class("Foundation", "NSValue"),
                                    binding_class("Foundation", "NSString")};
    tavrine_set_well_known_classes(&classes);
    tavrine_identity_classes_init();
    tavrine_set_nsobject_class(classes.nsobject);
    tavrine_create_framework_peer_lock();
    vexa_foundation_initialize();
  }
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new Bridge);

struct Method {
  const char* selector;
  void* implementation;
  const char* types;
  bool class_method = false;
};

Class native_class() {
  static Class cls = [] {
    const TavrineTrampolines& t = bridge::trampolines;
    Class c = objc_allocateClassPair(objc_getClass("NSObject"), "InvokerTestObject", 0);
    const Method methods[] = {
        {"add:to:", t.tramp, "i24@0:8i16i20"},
        {"scale:by:", t.fpret_double_tramp, "d28@0:8d16f24"},
        {"swap:", t.tramp, "{Pair=qq}32@0:8{Pair=qq}16"},
        {"grow:by:", t.stret_tramp, "{Quad=dddd}56@0:8{Quad=dddd}16d48"},
        {"echo:", t.tramp, "@24@0:8@16"},
        {"sumTens:and:plus:", t.tramp, "i44@0:8{Ten=CCCCCCCCCC}16{Ten=CCCCCCCCCC}26i36"},
        {"remember:selector:", t.long_tramp, "q32@0:8#16:24"},
        {"same:", t.tramp, "#24@0:8#16"},
        {"peer:", t.tramp, "@24@0:8@16"},
        {"both:and:", t.tramp, "v32@0:8@16@24"},
        {"produce:", t.tramp, "v24@0:8^@16"},
        {"numbers", t.tramp, "@16@0:8"},
        {"bump:", t.tramp, "v24@0:8^i16"},
        {"address:", t.tramp, "^v24@0:8^v16"},
        {"produceNumbers:", t.tramp, "v24@0:8^@16"},
        {"replace:", t.tramp, "v24@0:8^@16"},
        {"fail:", t.tramp, "i20@0:8i16"},
        {"bound:", t.tramp, "i24@0:8@16"},
        {"nullableBound:", t.tramp, "i24@0:8@16"},
        {"callBlock:with:", t.tramp, "i28@0:8@?16i24"},
        {"makeBlock", t.tramp, "^?16@0:8"},
        {"receiver:", t.tramp, "i20@0:8i16"},
        {"init", t.ctor_tramp, "@16@0:8"},
        {"initWithValue:", t.ctor_tramp, "@20@0:8i16"},
        {"tavrineGetGCHandle", t.get_gchandle_tramp, "^v16@0:8"},
        {"triple:", t.static_tramp, "i20@0:8i16", true},
    };
    Class meta = object_getClass(reinterpret_cast<id>(c));
    for (const Method& m : methods)
      class_addMethod(m.class_method ? meta : c, sel_registerName(m.selector), reinterpret_cast<IMP>(m.implementation),
                      m.types);
    objc_registerClassPair(c);
    return c;
  }();
  return cls;
}

// Allocated only: its init is the constructor trampoline.
id new_native() { return objc_autorelease(send(reinterpret_cast<id>(native_class()), "alloc")); }

// Runs `call`, answering the NSException it threw (nil when none) and the
// managed exception it carries.
struct Thrown {
  id nsexception = nullptr;
  VexaObject* managed = nullptr;
};

template <class F>
Thrown thrown_by(F&& call) {
  Thrown thrown;
  try {
    call();
  } catch (ObjcThrownException& caught) {
    thrown.nsexception = caught.object;
    id user_info = send(caught.object, "userInfo");
    id holder = user_info ? send(user_info, "objectForKey:", vexa_ns_string(kTavrineManagedExceptionHandleKey))
                          : nullptr;
    if (holder) thrown.managed = vexa_gchandle_get_target(send<VexaGCHandle>(holder, "getHandle"));
  }
  return thrown;
}

struct Invoker : ::testing::Test {
  TavrineDelegates saved = bridge::delegates;
  void* pool = nullptr;
  id native = nullptr;

  void SetUp() override {
    plan = Plan{};
    fill_slots();
    pool = objc_autoreleasePoolPush();
    native = new_native();
    plan.peer = pinned_object(target_class());
    *reinterpret_cast<id*>(reinterpret_cast<char*>(plan.peer) + 16) = native;
  }
  void TearDown() override {
    for (void* copy : plan.block_copies) _Block_release(copy);
    objc_autoreleasePoolPop(pool);
    bridge::delegates = saved;
    plan = Plan{};
  }
};

// ---------------------------------------------------------------------------
// The invoker.

struct Pair {
  int64_t a, b;
};
struct Quad {
  double x, y, w, h;
};

// Numbers and structures in registers and in memory, through each
// trampoline kind, in both directions.
TEST_F(Invoker, ScalarsAndStructuresReachTheManagedMethodAndComeBack) {
  plan.methods = {{"add:to:", {"Add", 2}},
                  {"scale:by:", {"Scale", 2}},
                  {"swap:", {"Swap", 1}},
                  {"grow:by:", {"Grow", 2}}};
  EXPECT_EQ(send<int32_t>(native, "add:to:", -7, 3), -4);
  EXPECT_DOUBLE_EQ(send<double>(native, "scale:by:", 2.5, 4.0f), 10.0);
  Pair swapped = send<Pair>(native, "swap:", Pair{1, -2});
  EXPECT_EQ(swapped.a, -2);
  EXPECT_EQ(swapped.b, 1);
  Quad grown = reinterpret_cast<Quad (*)(id, SEL, Quad, double)>(&objc_msgSend_stret)(
      native, sel_registerName("grow:by:"), Quad{1, 2, 3, 4}, 0.5);
  EXPECT_DOUBLE_EQ(grown.x, 0.5);
  EXPECT_DOUBLE_EQ(grown.y, 1.0);
  EXPECT_DOUBLE_EQ(grown.w, 1.5);
  EXPECT_DOUBLE_EQ(grown.h, 2.0);
}

// Pointer arguments: a by-reference parameter works on the caller's
// variable itself, a raw pointer travels as its value.
TEST_F(Invoker, PointerArgumentsReachByReferenceAndRawPointerParameters) {
  plan.methods = {{"bump:", {"Bump", 1}}, {"address:", {"Address", 1}}};
  int32_t counter = 41;
  send<void>(native, "bump:", &counter);
  EXPECT_EQ(counter, 42);
  EXPECT_EQ(send<void*>(native, "address:", static_cast<void*>(&counter)), &counter);
}

struct Ten {
  uint8_t f[10];
};

// Structures whose encodings count more 8-byte units than the platform's
// frame length: the argument area holds every unit the arguments take.
TEST_F(Invoker, ArgumentsLargerByEncodingThanByFrameFitTheArgumentArea) {
  plan.methods = {{"sumTens:and:plus:", {"SumTens", 3}}};
  Ten a{{1, 0, 0, 0, 0, 0, 0, 0, 0, 2}};
  Ten b{{10, 0, 0, 0, 0, 0, 0, 0, 0, 20}};
  EXPECT_EQ(send<int32_t>(native, "sumTens:and:plus:", a, b, 100), 133);
}

TEST_F(Invoker, ObjectSelectorAndClassArgumentsBecomeTheirManagedForms) {
  plan.methods = {{"echo:", {"Echo", 1}}, {"remember:selector:", {"Remember", 2}}, {"same:", {"Same", 1}}};
  plan.class_wrapper = pinned_object(target_class());
  plan.selector_wrapper = pinned_object(target_class());

  id echoed = send(native, "echo:", vexa_ns_string("héllo"));
  EXPECT_EQ(text_of(echoed), "héllo");
  // A string result is handed over retained when the method says so.
  plan.methods["echo:"].semantic = kTavrineRetainReturnValue;
  void* inner_pool = objc_autoreleasePoolPush();
  id retained = send(native, "echo:", vexa_ns_string("kept"));
  objc_autoreleasePoolPop(inner_pool);
  EXPECT_EQ(send<uintptr_t>(retained, "retainCount"), 1u);
  EXPECT_EQ(text_of(retained), "kept");
  objc_release(retained);
  EXPECT_EQ(send(native, "echo:", static_cast<id>(nullptr)), nullptr);

  EXPECT_EQ(send<int64_t>(native, "remember:selector:", native_class(), sel_registerName("echo:")), 77);
  EXPECT_EQ(static_object(target_class(), "LastClass"), plan.class_wrapper);
  EXPECT_EQ(static_object(target_class(), "LastSelector"), plan.selector_wrapper);
  send<int64_t>(native, "remember:selector:", static_cast<Class>(nullptr), static_cast<SEL>(nullptr));
  EXPECT_EQ(static_object(target_class(), "LastClass"), nullptr);
  EXPECT_EQ(static_object(target_class(), "LastSelector"), nullptr);

  // A class result is the handle of its wrapper.
  plan.wrapper_handle = reinterpret_cast<void*>(native_class());
  EXPECT_EQ(send<Class>(native, "same:", native_class()), native_class());
}

TEST_F(Invoker, APeerArgumentIsFoundForTheNativeObjectAndAPeerResultGivesItBackRetained) {
  plan.methods = {{"peer:", {"Peer", 1}}};
  id other = new_native();
  plan.wrapper_for_pointer = pinned_object(target_class());
  *reinterpret_cast<id*>(reinterpret_cast<char*>(plan.wrapper_for_pointer) + 16) = other;
  uintptr_t before = send<uintptr_t>(other, "retainCount");
  id result;
  {
    void* inner_pool = objc_autoreleasePoolPush();
    result = send(native, "peer:", other);
    EXPECT_EQ(send<uintptr_t>(other, "retainCount"), before + 1);  // retained, then autoreleased
    objc_autoreleasePoolPop(inner_pool);
  }
  EXPECT_EQ(result, other);
  EXPECT_EQ(send<uintptr_t>(other, "retainCount"), before);
  EXPECT_EQ(static_object(target_class(), "LastPeer"), plan.wrapper_for_pointer);
  EXPECT_TRUE(plan.disposed.empty());
}

TEST_F(Invoker, TransientWrappersAreDisposedAfterTheCallEvenWhenTheMethodThrows) {
  plan.methods = {{"peer:", {"Peer", 1}}};
  plan.transient = true;
  plan.wrapper_for_pointer = pinned_object(target_class());
  *reinterpret_cast<id*>(reinterpret_cast<char*>(plan.wrapper_for_pointer) + 16) = new_native();
  send(native, "peer:", new_native());
  EXPECT_EQ(plan.disposed, std::vector<VexaObject*>{plan.wrapper_for_pointer});

  // Two dispose failures: the first becomes the call's exception, the
  // second is only logged.
  VexaObject* first = pinned_object(corlib_class("Exception"));
  VexaObject* second = pinned_object(corlib_class("Exception"));
  plan.dispose_failures = {first, second};
  plan.disposed.clear();
  plan.methods = {{"both:and:", {"Both", 2}}};
  VexaObject* wrappers[] = {pinned_object(target_class()), pinned_object(target_class())};
  plan.wrappers_for_pointer = {wrappers[0], wrappers[1]};
  Thrown thrown = thrown_by([&] { send<void>(native, "both:and:", new_native(), new_native()); });
  EXPECT_EQ(thrown.managed, first);
  EXPECT_EQ(plan.disposed.size(), 2u);  // the second is disposed after the first failed
}

TEST_F(Invoker, AStaticMethodRunsWithoutReceiverAndACategoryMethodGetsTheReceiverFirst) {
  plan.methods = {{"triple:", {"Triple", 1}}, {"receiver:", {"Receiver", 2, kTavrineCategoryInstanceMethod}}};
  EXPECT_EQ(send<int32_t>(reinterpret_cast<id>(native_class()), "triple:", 14), 42);
  plan.wrapper_for_pointer = plan.peer;
  set_static_object(target_class(), "LastPeer", nullptr);
  EXPECT_EQ(send<int32_t>(native, "receiver:", 9), 9);
  EXPECT_EQ(static_object(target_class(), "LastPeer"), plan.peer);
}

// Out and ref object parameters: the location is cleared on entry for an
// out parameter and written only when the method changed the value.
TEST_F(Invoker, OutAndRefObjectParametersAreWrittenBackWhenChanged) {
  plan.methods = {{"produce:", {"Produce", 1}}, {"replace:", {"Replace", 1}}};
  struct Case {
    const char* selector;
    bool is_out;
    const char* initial;  // null: nil
    const char* expected;
  };
  const Case cases[] = {
      {"produce:", true, "old", "made"},
      {"produce:", true, nullptr, "made"},
      {"replace:", false, "was", "replaced"},
      {"replace:", false, "keep", "keep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.selector) + " " + (c.initial ? c.initial : "nil"));
    plan.is_out = c.is_out;
    id initial = c.initial ? vexa_ns_string(c.initial) : nullptr;
    id location = initial;
    send<void>(native, c.selector, &location);
    EXPECT_EQ(text_of(location), c.expected);
    if (c.initial && strcmp(c.initial, c.expected) == 0) {
      EXPECT_EQ(location, initial);  // not written
    }
  }
  // A null location is not written, for out and ref alike.
  for (bool is_out : {true, false}) {
    plan.is_out = is_out;
    send<void>(native, "produce:", static_cast<id*>(nullptr));
  }
}

TEST_F(Invoker, AManagedExceptionReachesTheSenderAsAnNSExceptionCarryingIt) {
  plan.methods = {{"fail:", {"Fail", 1}}};
  Thrown thrown = thrown_by([&] { send<int32_t>(native, "fail:", 1); });
  ASSERT_NE(thrown.nsexception, nullptr);
  EXPECT_EQ(exception_message(thrown.managed), "managed failure");
}

// Failures of the invoker's own steps, with the product exceptions they
// raise.
TEST_F(Invoker, LookupAndParameterFailuresRaiseTheirProductExceptions) {
  // No method registered: the lookup leaves the description empty.
  Thrown lookup = thrown_by([&] { send<int32_t>(native, "add:to:", 1, 2); });
  ASSERT_EQ(plan.products.size(), 1u);
  EXPECT_EQ(plan.products[0].code, 8034);
  EXPECT_EQ(plan.products[0].message,
            "Failed to lookup the required marshalling information.\nAdditional information:\n\tSelector: "
            "add:to:\n\tType: InvokerTestObject\n");
  EXPECT_EQ(exception_message(lookup.managed), plan.products[0].message);

  // An out/ref object encoding for a parameter that is not by reference.
  plan.products.clear();
  plan.methods = {{"produce:", {"Echo", 1}}};
  id location = nullptr;
  Thrown encoding = thrown_by([&] { send<void>(native, "produce:", &location); });
  ASSERT_EQ(plan.products.size(), 1u);
  EXPECT_EQ(plan.products[0].code, 8040);
  EXPECT_EQ(plan.products[0].message, "Invalid type encoding for parameter");
  EXPECT_NE(encoding.nsexception, nullptr);

  // An initialiser with arguments on an object that already has a peer.
  plan.products.clear();
  plan.has_peer = true;
  id allocated = send(reinterpret_cast<id>(native_class()), "alloc");
  Thrown constructor = thrown_by([&] { send<id>(allocated, "initWithValue:", 3); });
  EXPECT_NE(constructor.nsexception, nullptr);
  objc_release(allocated);
  ASSERT_EQ(plan.products.size(), 1u);
  EXPECT_EQ(plan.products[0].code, 8058);
  EXPECT_EQ(plan.products[0].message,
            "The dynamic registrar does not support calling base Objective-C constructors with arguments (type: "
            "InvokerTestObject, selector: initWithValue:). Please use any of the static registrars.");
}

int32_t static_int(VexaClass* klass, const char* field_name) {
  VexaClassField* field = vexa_class_get_field_from_name(klass, field_name);
  int32_t value = 0;
  VexaError error;
  ManagedScope scope;
  VexaVTable* vtable = vexa_class_vtable_checked(klass, &error);
  EXPECT_TRUE(vtable && vexa_field_static_get_value_checked(vtable, field, &value, &error)) << field_name;
  return value;
}

// An initialiser on an object without a peer makes the peer and runs the
// managed constructor on it; the sender gets its own receiver back.
// A result or an out value that has no Objective-C form: the converter's
// failure is the inner exception of the product exception of the step.
TEST_F(Invoker, ResultsAndOutValuesWithoutAnObjectiveCFormRaiseTheirProductExceptions) {
  plan.methods = {{"numbers", {"Numbers", 0}}, {"produceNumbers:", {"ProduceNumbers", 1}}};
  auto full_name = [](const char* method, int parameters) {
    char* name = vexa_method_full_name(target_method(method, parameters), true);
    std::string text = name;
    vexaeg_g_free(name);
    return text;
  };
  const char* no_array = "Unable to convert from a managed array of System.Int32 to an NSArray.";
  Thrown result = thrown_by([&] { send(native, "numbers"); });
  ASSERT_EQ(plan.products.size(), 2u);
  EXPECT_EQ(plan.products[0].code, 8032);
  EXPECT_EQ(plan.products[0].message, no_array);
  EXPECT_EQ(plan.products[1].code, 8033);
  EXPECT_EQ(plan.products[1].message, "Unable to marshal the return value of type 'System.Int32[]' to Objective-C.\n"
                                      "Additional information:\n\tSelector: numbers\n\tMethod: " +
                                          full_name("Numbers", 0) + "\n");
  EXPECT_EQ(exception_message(plan.products[1].inner), no_array);
  EXPECT_EQ(exception_message(result.managed), plan.products[1].message);

  plan.products.clear();
  id location = vexa_ns_string("before");
  Thrown out = thrown_by([&] { send<void>(native, "produceNumbers:", &location); });
  ASSERT_EQ(plan.products.size(), 2u);
  EXPECT_EQ(plan.products[1].code, 8030);
  EXPECT_EQ(plan.products[1].message, "Unable to marshal the out/ref parameter #1 whose managed type is "
                                      "'System.Object&' to Objective-C.\nAdditional information:\n\tSelector: "
                                      "produceNumbers:\n\tMethod: " +
                                          full_name("ProduceNumbers", 1) + "\n");
  EXPECT_EQ(exception_message(plan.products[1].inner), no_array);
  EXPECT_EQ(location, nullptr);  // cleared on entry, not written after the failure
  EXPECT_NE(out.nsexception, nullptr);
}

TEST_F(Invoker, AnInitialiserWithoutAPeerRunsTheManagedConstructorOnANewPeer) {
  plan.methods = {{"init", {".ctor", 0}}};
  int32_t constructed = static_int(target_class(), "Constructed");
  id created = send(reinterpret_cast<id>(native_class()), "alloc");
  EXPECT_EQ(send(created, "init"), created);
  EXPECT_EQ(plan.created_for, std::vector<void*>{created});
  EXPECT_EQ(static_int(target_class(), "Constructed"), constructed + 1);
  objc_release(created);
}

TEST_F(Invoker, AnInitialiserWithoutArgumentsOnAnObjectWithAPeerRunsTheInheritedImplementation) {
  plan.has_peer = true;
  id created = send(reinterpret_cast<id>(native_class()), "alloc");
  EXPECT_EQ(send(created, "init"), created);
  EXPECT_TRUE(plan.products.empty());
  objc_release(created);
}

TEST_F(Invoker, BindAsParametersConvertFromNSNumber) {
  VexaType* nsnumber = vexa_class_get_type(binding_class("Foundation", "NSNumber"));
  plan.methods = {{"bound:", {"Bound", 1, 0, {{1, nsnumber}}}},
                  {"nullableBound:", {"NullableBound", 1, 0, {{1, nsnumber}}}}};
  id number = send(reinterpret_cast<id>(objc_getClass("NSNumber")), "numberWithInt:", 41);
  EXPECT_EQ(send<int32_t>(native, "bound:", number), 42);
  EXPECT_EQ(send<int32_t>(native, "nullableBound:", number), 41);
  EXPECT_EQ(send<int32_t>(native, "nullableBound:", static_cast<id>(nullptr)), -1);
  // A nil NSNumber has no value for a plain int: the call fails instead of
  // reading through a null argument.
  Thrown thrown = thrown_by([&] { send<int32_t>(native, "bound:", static_cast<id>(nullptr)); });
  EXPECT_NE(thrown.managed, nullptr);
}

// ---------------------------------------------------------------------------
// Blocks.

int32_t twice_plus_one(void*, int32_t x) { return 2 * x + 1; }

// The creator slot 9 answers: one for the whole process, since the bridge
// caches creators for as long as it runs.
VexaObject* shared_creator() {
  static VexaObject* creator = pinned_object(target_class());
  return creator;
}

// A native block (a global one: copying it keeps it where it is) reaches the
// managed method as a delegate that calls it.
TEST_F(Invoker, ANativeBlockArgumentBecomesADelegateThatCallsIt) {
  static Block_descriptor descriptor{0, sizeof(Block_layout), nullptr, nullptr};
  Block_layout block{&_NSConcreteGlobalBlock, BLOCK_IS_GLOBAL, 0, reinterpret_cast<void (*)(void*, ...)>(reinterpret_cast<void (*)()>(&twice_plus_one)),
                     &descriptor};
  plan.methods = {{"callBlock:with:", {"CallBlock", 2}}};
  plan.creator = shared_creator();
  EXPECT_EQ(send<int32_t>(native, "callBlock:with:", &block, 20), 41);
  EXPECT_EQ(plan.block_copies, std::vector<void*>{&block});
  // A nil block is a null delegate, made without asking managed code.
  plan.block_copies.clear();
  Thrown thrown = thrown_by([&] { send<int32_t>(native, "callBlock:with:", static_cast<void*>(nullptr), 1); });
  EXPECT_NE(thrown.managed, nullptr);  // the method calls the null delegate
  EXPECT_TRUE(plan.block_copies.empty());
}

TEST_F(Invoker, TheCreatorIsCachedPerMethodAndParameter) {
  static int32_t next_parameter = 100;  // a key no earlier run cached
  int32_t parameter = next_parameter++;
  static Block_descriptor descriptor{0, sizeof(Block_layout), nullptr, nullptr};
  Block_layout block{&_NSConcreteGlobalBlock, BLOCK_IS_GLOBAL, 0, reinterpret_cast<void (*)(void*, ...)>(reinterpret_cast<void (*)()>(&twice_plus_one)),
                     &descriptor};
  plan.creator = shared_creator();
  VexaMethod* method = target_method("CallBlock", 2);
  for (int i = 0; i < 2; ++i) {
    VexaGCHandle failure = nullptr;
    EXPECT_NE(tavrine_get_delegate_for_block_parameter(method, kTavrineNoToken, parameter, &block, &failure), nullptr);
    EXPECT_EQ(failure, nullptr);
  }
  EXPECT_EQ(plan.creator_requests, 1);
  EXPECT_EQ(tavrine_get_delegate_for_block_parameter(method, kTavrineNoToken, parameter, nullptr, nullptr), nullptr);
  EXPECT_EQ(plan.creator_requests, 1);
}

// A delegate result with a pointer encoding becomes the block managed code
// builds; native code calls it.
TEST_F(Invoker, ADelegateResultBecomesABlockNativeCodeCalls) {
  plan.methods = {{"makeBlock", {"MakeBlock", 0}}};
  built_blocks.clear();
  auto* block = static_cast<TavrineBlockLiteral*>(send<void*>(native, "makeBlock"));
  ASSERT_EQ(built_blocks.size(), 1u);
  EXPECT_EQ(block, built_blocks[0]);
  EXPECT_EQ(reinterpret_cast<int32_t (*)(void*, int32_t)>(block->invoke)(block, 5), 15);
  // A heap copy outlives the block managed code built and still runs the
  // delegate.
  auto* copy = static_cast<TavrineBlockLiteral*>(_Block_copy(block));
  drop_built_block(block);
  EXPECT_EQ(reinterpret_cast<int32_t (*)(void*, int32_t)>(copy->invoke)(copy, 7), 21);
  _Block_release(copy);
}

using host_runtime::collect_twice;

// Builds a block around a new object as managed code builds one around a
// delegate, copies it twice to the heap and drops the built block, as
// managed code does once native code holds copies. A frame of its own, so
// that no stale copy of the object stays where the test's collections look.
__attribute__((noinline)) void two_copies_of_a_built_block(void* copies[2], TavrineBlockDescriptor** descriptor,
                                                           VexaGCHandle* watch) {
  TavrineBlockLiteral* literal;
  {
    ManagedScope scope;
    VexaError error;
    VexaObject* object = vexa_object_new_checked(target_class(), &error);
    ASSERT_NE(object, nullptr);
    *watch = vexa_gchandle_new_weakref(object, false);
    literal = build_block(object);
  }
  *descriptor = literal->descriptor;
  copies[0] = _Block_copy(literal);
  copies[1] = _Block_copy(literal);
  EXPECT_EQ((*descriptor)->ref_count, 3);
  for (int i = 0; i < 2; ++i) {
    auto handle = static_cast<uint32_t>(static_cast<TavrineBlockLiteral*>(copies[i])->global_handle);
    EXPECT_EQ(tavrine_gchandle_get_target(handle), vexa_gchandle_get_target(*watch));
  }
  drop_built_block(literal);
}

// Whether the weak handle's target lives; the target's address stays in this
// frame, below the ones the collections look at.
__attribute__((noinline)) bool alive(VexaGCHandle watch) { return vexa_gchandle_get_target(watch) != nullptr; }

// Heap copies of a managed-built block hold the descriptor and the object
// the block stands for: each copy counts once, and the object lives as long
// as a copy does.
TEST(Blocks, HeapCopiesKeepTheDelegateAliveAndLetItGo) {
  void* copies[2] = {};
  TavrineBlockDescriptor* descriptor = nullptr;
  VexaGCHandle watch = nullptr;
  two_copies_of_a_built_block(copies, &descriptor, &watch);
  ASSERT_NE(descriptor, nullptr);
  EXPECT_EQ(descriptor->ref_count, 2);

  collect_twice();
  EXPECT_TRUE(alive(watch));
  _Block_release(copies[0]);
  EXPECT_EQ(descriptor->ref_count, 1);
  collect_twice();
  EXPECT_TRUE(alive(watch));
  _Block_release(copies[1]);  // the last holder: the descriptor goes too
  collect_twice();
  EXPECT_FALSE(alive(watch));
  vexa_gchandle_free(watch);
}

// Threads that ask for delegates of the same block parameter at once share
// the cache: each gets its delegate, a creator is asked for at least once,
// and copies of one built block count their descriptor references exactly.
TEST(Blocks, ConcurrentRequestsShareTheCreatorCacheAndCountDescriptorsExactly) {
  TavrineDelegates saved = bridge::delegates;
  fill_slots();
  static std::atomic<int> creator_requests;
  static VexaObject* delegate_stand_in;
  creator_requests = 0;
  delegate_stand_in = pinned_object(target_class());
  shared_creator();  // made here: the threads below are not managed threads
  bridge::delegates.slots[kTavrineGetBlockWrapperCreator] = reinterpret_cast<void*>(
      +[](uint32_t, uint32_t, void**) -> uint32_t {
        creator_requests++;
        return new_handle(shared_creator());
      });
  bridge::delegates.slots[kTavrineCreateBlockProxy] = reinterpret_cast<void*>(
      +[](uint32_t, void*, void**) -> uint32_t { return new_handle(delegate_stand_in); });
  static int32_t next_parameter = 1000;  // a key no earlier run cached
  int32_t parameter = next_parameter++;
  static Block_descriptor global_descriptor{0, sizeof(Block_layout), nullptr, nullptr};
  Block_layout global{&_NSConcreteGlobalBlock, BLOCK_IS_GLOBAL, 0, nullptr, &global_descriptor};

  TavrineBlockLiteral* literal;
  {
    ManagedScope scope;
    literal = build_block(delegate_stand_in);
  }
  std::atomic<int> delegates_made{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i) {
        if (tavrine_get_delegate_for_block_parameter(nullptr, kTavrineNoToken, parameter, &global, nullptr))
          delegates_made++;
        _Block_release(_Block_copy(literal));
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(delegates_made, 200);
  EXPECT_GE(creator_requests, 1);
  EXPECT_LE(creator_requests, 4);
  EXPECT_EQ(literal->descriptor->ref_count, 1);
  drop_built_block(literal);
  bridge::delegates = saved;
}

TEST(Blocks, ReleaseOnTheMainThreadIsQueuedFromOtherThreads) {
  static int disposed = 0;
  struct Descriptor {
    unsigned long reserved, size;
    void (*copy)(void*, const void*);
    void (*dispose)(const void*);
  };
  static Descriptor descriptor{0, sizeof(Block_layout), [](void*, const void*) {}, [](const void*) { disposed++; }};
  Block_layout stack{&_NSConcreteStackBlock, BLOCK_HAS_COPY_DISPOSE, 0, nullptr,
                     reinterpret_cast<Block_descriptor*>(&descriptor)};
  disposed = 0;
  void* copy = _Block_copy(&stack);
  std::thread([copy] { tavrine_release_block_on_main_thread(copy); }).join();
  EXPECT_EQ(disposed, 0);
  EXPECT_EQ(vexa_dispatch_main_queue_drain(), 1u);
  EXPECT_EQ(disposed, 1);

  copy = _Block_copy(&stack);
  tavrine_release_block_on_main_thread(copy);  // on the main thread: at once
  EXPECT_EQ(disposed, 2);
}

}  // namespace
