// Object identity between native Objective-C objects and managed peers over
// the whole runtime, the real collector and the platform binding assembly:
// the storage rules of the identity selectors, the weak/strong switch of
// retain and release, the toggle-reference answers, peers that survive or
// are collected under forced collections, and the managed callbacks the
// bridge calls (an empty slot reports the "linked away" product exception).
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "host-runtime-tests.h"
#include "metadata/gc-client/sgen-client-threads.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/field-access.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/string-convert.h"
#include "metadata/threads/thread-globals.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "platform/autorelease-pool.h"
#include "platform/objc/objc-runtime.h"
#include "runtime/bridge/identity-internal.h"
#include "runtime/bridge/init-record.h"
#include "runtime/bridge/managed-callbacks.h"
#include "runtime/bridge/object-identity.h"
#include "sgen/sgen-public.h"
#include "utils/thread-info.h"
#include "utils/type-system-names.h"

namespace {

using host_runtime::ManagedScope;

VexaImage* binding;

// Lookups take the loader lock, which a finaliser running on its own thread
// may hold: waiting for it is only allowed from managed state.
VexaClass* binding_class(const char* name_space, const char* name) {
  ManagedScope scope;
  VexaError error;
  VexaClass* klass = vexa_class_from_name_checked(binding, name_space, name, &error);
  EXPECT_NE(klass, nullptr) << name;
  return klass;
}

VexaClass* nsobject() { return binding_class("Foundation", "NSObject"); }

int32_t static_int(const char* name_space, const char* class_name, const char* field_name) {
  ManagedScope scope;
  VexaClass* klass = binding_class(name_space, class_name);
  VexaClassField* field = vexa_class_get_field_from_name(klass, field_name);
  int32_t value = 0;
  VexaError error;
  VexaVTable* vtable = vexa_class_vtable_checked(klass, &error);
  EXPECT_TRUE(vtable && vexa_field_static_get_value_checked(vtable, field, &value, &error)) << field_name;
  return value;
}

// The bridge as its initialisation leaves it: the managed initialiser ran
// with the record, the identity classes exist, toggle references are on.
struct Bridge : ::testing::Environment {
  void SetUp() override {
    binding = host_runtime::start_and_open(VEXA_CORLIB_DIR, IDENTITY_BINDING);
    ASSERT_NE(binding, nullptr);
    bridge::options.size = sizeof bridge::options;
    bridge::options.delegates = &bridge::delegates;
    bridge::options.trampolines = &bridge::trampolines;
    bridge::options.marshal_objectivec_exception_mode = 2;
    bridge::options.marshal_managed_exception_mode = 0;
    VexaMethod* initialize = vexa_class_get_method_from_name(binding_class("ObjCRuntime", "Runtime"), "Initialize", 1);
    ASSERT_NE(initialize, nullptr);
    void* record = &bridge::options;
    void* args[] = {&record};
    VexaObject* exception = nullptr;
    {
      ManagedScope scope;
      vexa_runtime_invoke(initialize, nullptr, args, &exception);
    }
    ASSERT_EQ(exception, nullptr);
    tavrine_identity_classes_init();
    tavrine_set_nsobject_class(nsobject());
    tavrine_register_finalizer_callbacks();
    tavrine_install_profiler();
    tavrine_create_framework_peer_lock();
    tavrine_enable_new_refcount();
  }
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new Bridge);

template <typename R, typename... A>
R send(id receiver, const char* selector, A... args) {
  return reinterpret_cast<R (*)(id, SEL, A...)>(&objc_msgSend)(receiver, sel_registerName(selector), args...);
}

// A class as managed code registers one: retain, release and the identity
// selectors answered by the bridge's trampolines.
Class registered_class() {
  static Class cls = [] {
    Class c = objc_allocateClassPair(objc_getClass("NSObject"), "IdentityTestPeer", 0);
    const TavrineTrampolines& t = bridge::trampolines;
    class_addMethod(c, sel_registerName("retain"), reinterpret_cast<IMP>(t.retain_tramp), "@16@0:8");
    class_addMethod(c, sel_registerName("release"), reinterpret_cast<IMP>(t.release_tramp), "v16@0:8");
    class_addMethod(c, sel_registerName("tavrineGetGCHandle"), reinterpret_cast<IMP>(t.get_gchandle_tramp),
                    "^v16@0:8");
    class_addMethod(c, sel_registerName("tavrineSetGCHandle:flags:"), reinterpret_cast<IMP>(t.set_gchandle_tramp),
                    "c28@0:8^v16I24");
    class_addMethod(c, sel_registerName("tavrineGetFlags"), reinterpret_cast<IMP>(t.get_flags_tramp), "I16@0:8");
    class_addMethod(c, sel_registerName("tavrineSetFlags:"), reinterpret_cast<IMP>(t.set_flags_tramp), "v20@0:8I16");
    objc_registerClassPair(c);
    return c;
  }();
  return cls;
}

id new_native() { return send<id>(send<id>(reinterpret_cast<id>(registered_class()), "alloc"), "init"); }

VexaGCHandle handle_of(id native) { return send<VexaGCHandle>(native, "tavrineGetGCHandle"); }
uint32_t flags_of(id native) { return send<uint32_t>(native, "tavrineGetFlags"); }
uintptr_t retain_count(id native) { return send<uintptr_t>(native, "retainCount"); }

// What the associated object of a native object holds (null when it has none).
struct Associated {
  id object;
  VexaGCHandle handle;
  uint32_t flags;
};
Associated associated(id native) {
  Associated result{objc_getAssociatedObject(native, bridge::kAssociatedKey), nullptr, 0};
  if (!result.object) return result;
  Class cls = objc_getClass("TavrineAssociatedObject");
  auto field = [&](const char* name) {
    return reinterpret_cast<char*>(result.object) + ivar_getOffset(class_getInstanceVariable(cls, name));
  };
  result.handle = *reinterpret_cast<VexaGCHandle*>(field("gc_handle"));
  result.flags = *reinterpret_cast<uint32_t*>(field("flags"));
  return result;
}

// A new peer of the native object (its handle field set), in a strong GC
// handle that the caller owns; the peer itself is never left on this stack.
__attribute__((noinline)) VexaGCHandle new_peer(id native, VexaClass* klass = nullptr) {
  ManagedScope scope;
  VexaError error;
  VexaObject* peer = vexa_object_new_checked(klass ? klass : nsobject(), &error);
  *reinterpret_cast<id*>(reinterpret_cast<char*>(peer) + kTavrinePeerHandleOffset) = native;
  return vexa_gchandle_new(peer, false);
}

// A native object tied to a new peer as managed code ties one: a strong
// handle with "the managed side holds a reference".
id new_tied_native() {
  id native = new_native();
  EXPECT_TRUE(tavrine_set_gchandle_with_flags_safe(native, new_peer(native), kTavrineFlagHasManagedRef));
  return native;
}

// Whether a runtime GC handle (the collector's shifted left by one) is weak.
bool is_weak(VexaGCHandle handle) {
  auto collector_handle = static_cast<SgenGCHandle>(reinterpret_cast<uintptr_t>(handle) >> 1);
  return sgen_gchandle_type_is_weak(static_cast<int>(sgen_gchandle_type(collector_handle)));
}

// The two below are not inlined, so that the peer they read does not stay
// in the caller's frame.
__attribute__((noinline)) uint8_t peer_flags(VexaGCHandle handle) {
  ManagedScope scope;
  VexaObject* peer = vexa_gchandle_get_target(handle);
  return peer ? tavrine_get_nsobject_flags(peer) : 0;
}

__attribute__((noinline)) bool peer_alive(VexaGCHandle handle) {
  ManagedScope scope;
  return vexa_gchandle_get_target(handle) != nullptr;
}

// Drops what the test made: the native object's last reference (its
// dealloc frees its handle through the associated object).
void release_fully(id native) {
  while (retain_count(native) > 1) objc_release(native);
  objc_release(native);
}

TEST(BridgeInitialisation, TheManagedInitialiserSawTheRecordAndFilledTheSlots) {
  EXPECT_EQ(static_int("ObjCRuntime", "Runtime", "RecordSize"), 112);
  EXPECT_EQ(static_int("ObjCRuntime", "Runtime", "ObjectiveCExceptionMode"), 2);
  EXPECT_EQ(static_int("ObjCRuntime", "Runtime", "ManagedExceptionMode"), 0);
  for (TavrineDelegateSlot slot : {kTavrineGcCollect, kTavrineRegisterAssembly, kTavrineRegisterEntryAssembly,
                                   kTavrineUnregisterNSObject, kTavrineCreateProductException})
    EXPECT_NE(bridge::delegates.slots[slot], nullptr) << slot;
}

TEST(BridgeInitialisation, ThePeerLayoutIsTheOneTheBridgeReads) {
  {
    ManagedScope scope;
    VexaClass* klass = nsobject();
    EXPECT_EQ(vexa_class_get_field_from_name(klass, "handle")->offset, kTavrinePeerHandleOffset);
    EXPECT_EQ(vexa_class_get_field_from_name(klass, "flags")->offset, kTavrinePeerFlagsOffset);
  }
  id native = new_native();
  VexaGCHandle handle = new_peer(native);
  {
    ManagedScope scope;
    EXPECT_EQ(tavrine_get_nsobject_handle(vexa_gchandle_get_target(handle)), native);
  }
  vexa_gchandle_free(handle);
  release_fully(native);
}

// Registering an assembly (and the entry assembly) with a slot the managed
// initialiser left empty reports product exception 8028 naming the slot.
TEST(ManagedCallbacks, AnEmptyRegistrationSlotReportsLinkedAway) {
  struct Case {
    TavrineDelegateSlot slot;
    void (*wrapper)(VexaObject*, VexaGCHandle*);
    const char* message;
  };
  const Case cases[] = {
      {kTavrineRegisterAssembly, tavrine_register_assembly,
       "The runtime function register_assembly has been linked away."},
      {kTavrineRegisterEntryAssembly, tavrine_register_entry_assembly,
       "The runtime function register_entry_assembly has been linked away."},
  };
  VexaClass* runtime_exception = binding_class("ObjCRuntime", "RuntimeException");
  for (const Case& c : cases) {
    void* saved = bridge::delegates.slots[c.slot];
    bridge::delegates.slots[c.slot] = nullptr;
    VexaGCHandle exception = nullptr;
    c.wrapper(nullptr, &exception);
    bridge::delegates.slots[c.slot] = saved;
    ASSERT_NE(exception, nullptr) << c.message;
    ManagedScope scope;
    VexaObject* target = vexa_gchandle_get_target(exception);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(vexa_object_get_class(target), runtime_exception);
    VexaClassField* code = vexa_class_get_field_from_name(runtime_exception, "Code");
    EXPECT_EQ(*reinterpret_cast<int32_t*>(reinterpret_cast<char*>(target) + code->offset), 8028);
    VexaClassField* message = vexa_class_get_field_from_name(runtime_exception->parent, "_message");
    char* text = vexa_string_to_utf8(*reinterpret_cast<VexaString**>(reinterpret_cast<char*>(target) + message->offset));
    EXPECT_STREQ(text, c.message);
    vexa_free(text);
    vexa_gchandle_free(exception);
  }
}

TEST(ManagedCallbacks, AFilledRegistrationSlotRunsTheManagedRegistrar) {
  int32_t before = static_int("ObjCRuntime", "Registrar", "Assemblies");
  VexaGCHandle exception = reinterpret_cast<VexaGCHandle>(1);
  tavrine_register_assembly(nullptr, &exception);
  EXPECT_EQ(exception, nullptr);
  EXPECT_EQ(static_int("ObjCRuntime", "Registrar", "Assemblies"), before + 1);
}

// The storage rules of tavrineSetGCHandle:flags:, tavrineGetGCHandle,
// tavrineGetFlags and tavrineSetFlags:.
TEST(Identity, SetAndGetKeepBothCopies) {
  id native = new_native();
  EXPECT_EQ(handle_of(native), nullptr);
  EXPECT_EQ(flags_of(native), 0u);
  // Handle 0 on an object that never had one: no associated object.
  EXPECT_TRUE(send<BOOL>(native, "tavrineSetGCHandle:flags:", static_cast<VexaGCHandle>(nullptr), uint32_t{2}));
  EXPECT_EQ(associated(native).object, nullptr);
  EXPECT_EQ(handle_of(native), nullptr);
  // Set flags without an entry changes nothing.
  send<void>(native, "tavrineSetFlags:", uint32_t{2});
  EXPECT_EQ(flags_of(native), 0u);

  // The request bit on an object without a handle stores, without the bit.
  VexaGCHandle first = new_peer(native);
  EXPECT_TRUE(send<BOOL>(native, "tavrineSetGCHandle:flags:", first, uint32_t{kTavrineFlagOnlyIfNone | 2}));
  EXPECT_EQ(handle_of(native), first);
  EXPECT_EQ(flags_of(native), 2u);
  Associated stored = associated(native);
  ASSERT_NE(stored.object, nullptr);
  EXPECT_EQ(stored.handle, first);
  EXPECT_EQ(stored.flags, 2u);

  // With a handle stored the request bit refuses and changes nothing.
  VexaGCHandle second = new_peer(native);
  EXPECT_FALSE(send<BOOL>(native, "tavrineSetGCHandle:flags:", second, uint32_t{kTavrineFlagOnlyIfNone}));
  EXPECT_EQ(handle_of(native), first);
  EXPECT_EQ(flags_of(native), 2u);
  EXPECT_EQ(associated(native).handle, first);
  vexa_gchandle_free(second);

  // Set flags changes the dictionary's copy only.
  send<void>(native, "tavrineSetFlags:", uint32_t{3});
  EXPECT_EQ(flags_of(native), 3u);
  EXPECT_EQ(associated(native).flags, 2u);

  // Handle 0 removes the entry and clears the associated object's handle.
  vexa_gchandle_free(first);
  EXPECT_TRUE(send<BOOL>(native, "tavrineSetGCHandle:flags:", static_cast<VexaGCHandle>(nullptr), uint32_t{0}));
  EXPECT_EQ(handle_of(native), nullptr);
  EXPECT_EQ(flags_of(native), 0u);
  EXPECT_EQ(associated(native).handle, nullptr);
  release_fully(native);
}

TEST(Identity, ObjectsOfUnregisteredClassesHaveNoHandleOrFlags) {
  id plain = send<id>(send<id>(reinterpret_cast<id>(objc_getClass("NSObject")), "alloc"), "init");
  EXPECT_EQ(handle_of(plain), nullptr);
  EXPECT_EQ(flags_of(plain), 0u);
  EXPECT_FALSE(tavrine_has_managed_ref_safe(plain));
  objc_release(plain);
}

TEST(Identity, SwitchingBetweenWeakAndStrong) {
  id native = new_tied_native();
  VexaGCHandle strong = handle_of(native);
  VexaObject* peer = nullptr;
  {
    ManagedScope scope;
    peer = vexa_gchandle_get_target(strong);
  }
  EXPECT_EQ(peer_flags(strong) & kTavrinePeerHandleSwitched, 0);

  // Strong to strong: nothing to do.
  tavrine_switch_gchandle(native, false);
  EXPECT_EQ(handle_of(native), strong);

  EXPECT_FALSE(is_weak(strong));
  tavrine_switch_gchandle(native, true);
  VexaGCHandle weak = handle_of(native);
  EXPECT_NE(weak, strong);
  EXPECT_TRUE(is_weak(weak));
  EXPECT_EQ(flags_of(native), kTavrineFlagHasManagedRef | kTavrineFlagWeakHandle);
  EXPECT_EQ(associated(native).handle, weak);
  {
    ManagedScope scope;
    EXPECT_EQ(vexa_gchandle_get_target(weak), peer);
  }
  EXPECT_EQ(peer_flags(weak) & kTavrinePeerHandleSwitched, kTavrinePeerHandleSwitched);

  // Weak to weak: nothing to do.
  tavrine_switch_gchandle(native, true);
  EXPECT_EQ(handle_of(native), weak);

  tavrine_switch_gchandle(native, false);
  VexaGCHandle strong_again = handle_of(native);
  EXPECT_NE(strong_again, weak);
  EXPECT_FALSE(is_weak(strong_again));
  EXPECT_EQ(flags_of(native), kTavrineFlagHasManagedRef);
  {
    ManagedScope scope;
    EXPECT_EQ(vexa_gchandle_get_target(strong_again), peer);
  }
  release_fully(native);
}

// Release makes the handle weak when it leaves the native object referenced
// only by the managed side; retain makes it strong again.
TEST(Identity, RetainAndReleaseSwitchTheHandle) {
  id native = new_tied_native();
  objc_retain(native);
  objc_retain(native);
  ASSERT_EQ(retain_count(native), 3u);
  objc_release(native);  // 3 -> 2: still needed natively
  EXPECT_EQ(flags_of(native) & kTavrineFlagWeakHandle, 0u);
  objc_release(native);  // 2 -> 1: only the managed side
  EXPECT_EQ(retain_count(native), 1u);
  EXPECT_EQ(flags_of(native) & kTavrineFlagWeakHandle, kTavrineFlagWeakHandle);
  objc_retain(native);
  EXPECT_EQ(flags_of(native) & kTavrineFlagWeakHandle, 0u);
  objc_release(native);

  // Without the managed side's reference a release at 2 switches nothing.
  send<void>(native, "tavrineSetFlags:", uint32_t{0});
  objc_retain(native);
  objc_release(native);
  EXPECT_EQ(flags_of(native) & kTavrineFlagWeakHandle, 0u);
  release_fully(native);
}

TEST(Identity, ToggleReferenceAnswers) {
  struct Case {
    uint8_t peer_flags;
    uintptr_t retains;  // of the native object; 0: the peer has none
    int answer;
  };
  const Case cases[] = {
      {kTavrinePeerHandleSwitched, 1, 2},
      {kTavrinePeerHandleSwitched, 2, 1},
      {kTavrinePeerHandleSwitched, 3, 1},
      {kTavrinePeerHandleSwitched | kTavrinePeerDisposed, 1, 0},
      {0, 1, 0},
      {kTavrinePeerInFinalizerQueue, 2, 0},
      {kTavrinePeerHandleSwitched, 0, 0},
  };
  for (const Case& c : cases) {
    id native = c.retains ? new_native() : nullptr;
    for (uintptr_t i = 1; i < c.retains; i++) objc_retain(native);
    VexaGCHandle handle = new_peer(native);
    {
      ManagedScope scope;
      VexaObject* peer = vexa_gchandle_get_target(handle);
      EXPECT_EQ(tavrine_gc_toggleref_callback(c.peer_flags, nullptr, [](VexaObject* p) {
                  return tavrine_get_nsobject_handle(p);
                }, peer), c.answer) << int(c.peer_flags) << " " << c.retains;
      // A native object given by the caller is the one asked.
      if (native) {
        EXPECT_EQ(tavrine_gc_toggleref_callback(c.peer_flags, native, nullptr, peer), c.answer);
      }
    }
    vexa_gchandle_free(handle);
    if (native) release_fully(native);
  }
}

// Registers a new peer of the native object as managed code does: a strong
// handle, then Foundation.NSObject::RegisterToggleRef as a custom type
// (which switches the handle to weak). Returns a weak handle of the peer to
// watch it with.
__attribute__((noinline)) VexaGCHandle register_toggle_ref(id native, bool custom = true) {
  VexaGCHandle strong = new_peer(native);
  EXPECT_TRUE(tavrine_set_gchandle_with_flags_safe(native, strong, kTavrineFlagHasManagedRef));
  ManagedScope scope;
  VexaMethod* method = vexa_class_get_method_from_name(nsobject(), "RegisterToggleRef", 3);
  EXPECT_NE(method, nullptr);
  VexaObject* peer = vexa_gchandle_get_target(strong);
  VexaGCHandle watch = vexa_gchandle_new_weakref(peer, false);
  void* args[] = {peer, &native, &custom};
  VexaObject* exception = nullptr;
  vexa_runtime_invoke(method, nullptr, args, &exception);
  EXPECT_EQ(exception, nullptr);
  return watch;
}

// A framework peer (not a custom type) keeps its strong handle.
TEST(Identity, RegisteringAFrameworkPeerKeepsItsHandleStrong) {
  id native = new_native();
  VexaGCHandle watch = register_toggle_ref(native, false);
  EXPECT_EQ(flags_of(native), kTavrineFlagHasManagedRef);
  EXPECT_FALSE(is_weak(handle_of(native)));
  EXPECT_EQ(peer_flags(handle_of(native)) & kTavrinePeerHandleSwitched, 0);
  vexa_gchandle_free(watch);
  release_fully(native);
}

// Dropping the managed side's reference releases the native object once; for
// a user type it first clears the managed-reference flag, so the release
// leaves the handle strong; otherwise that release makes it weak.
TEST(Identity, ReleasingTheManagedReference) {
  struct Case {
    bool user_type;
    uint32_t flags_after;
  };
  const Case cases[] = {
      {true, 0},
      {false, kTavrineFlagHasManagedRef | kTavrineFlagWeakHandle},
  };
  for (const Case& c : cases) {
    id native = new_tied_native();
    objc_retain(native);
    tavrine_release_managed_ref(native, c.user_type);
    EXPECT_EQ(retain_count(native), 1u) << c.user_type;
    EXPECT_EQ(flags_of(native), c.flags_after) << c.user_type;
    EXPECT_EQ(is_weak(handle_of(native)), (c.flags_after & kTavrineFlagWeakHandle) != 0) << c.user_type;
    release_fully(native);
  }
}

using host_runtime::collect_twice;

TEST(Identity, TogglePeersSurviveWhileNativeCodeHoldsTheObject) {
  id native = new_native();
  VexaGCHandle watch = register_toggle_ref(native);
  EXPECT_EQ(flags_of(native) & kTavrineFlagWeakHandle, kTavrineFlagWeakHandle);
  objc_retain(native);  // native code holds it: the peer is kept strongly
  collect_twice();
  EXPECT_TRUE(peer_alive(watch));
  EXPECT_TRUE(peer_alive(handle_of(native)));

  objc_release(native);  // only the peer holds it: the peer may go
  collect_twice();
  EXPECT_FALSE(peer_alive(watch));
  EXPECT_FALSE(peer_alive(handle_of(native)));

  // The native object's end tells managed code and frees its handle.
  int32_t unregistered = static_int("ObjCRuntime", "Runtime", "Unregistered");
  objc_release(native);
  EXPECT_EQ(static_int("ObjCRuntime", "Runtime", "Unregistered"), unregistered + 1);
  vexa_gchandle_free(watch);
}

// A thread that left the runtime once is exiting for the rest of its life
// (as while its thread-local data is torn down); when it is attached again
// and a release makes the handle weak, the release detaches it, since it
// will not return to managed code. A running thread stays attached.
TEST(Identity, AReleaseThatWeakensTheHandleDetachesAnExitingThread) {
  struct Case {
    bool exiting;
    bool attached_after;
  };
  const Case cases[] = {{false, true}, {true, false}};
  for (const Case& c : cases) {
    id native = new_tied_native();
    objc_retain(native);  // native code's reference beside the managed side's
    bool attached_after = true;
    std::thread([&] {
      vexa_jit_thread_attach(nullptr);
      if (c.exiting) {
        vexa_thread_info_detach();
        vexa_jit_thread_attach(nullptr);
      }
      objc_release(native);
      attached_after = vexa_thread_internal_current() != nullptr;
    }).join();
    EXPECT_EQ(attached_after, c.attached_after) << c.exiting;
    EXPECT_TRUE(is_weak(handle_of(native))) << c.exiting;
    release_fully(native);
  }
}

// Retains and releases from several threads at once: however the switches
// interleave, the object ends with its own retain, a handle of its peer
// whose kind the weak flag tells, and the same handle and flags in both
// copies.
TEST(Identity, ConcurrentRetainsAndReleasesKeepTheCopiesConsistent) {
  id native = new_tied_native();
  VexaGCHandle keep;  // the test's own strong hold on the peer
  {
    ManagedScope scope;
    keep = vexa_gchandle_new(vexa_gchandle_get_target(handle_of(native)), false);
  }
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; t++)
    threads.emplace_back([native] {
      for (int i = 0; i < 200; i++) {
        objc_retain(native);
        objc_release(native);
      }
    });
  for (std::thread& thread : threads) thread.join();

  EXPECT_EQ(retain_count(native), 1u);
  VexaGCHandle handle = handle_of(native);
  uint32_t flags = flags_of(native);
  EXPECT_EQ(associated(native).handle, handle);
  EXPECT_EQ(associated(native).flags, flags);
  EXPECT_EQ(is_weak(handle), (flags & kTavrineFlagWeakHandle) != 0);
  {
    ManagedScope scope;
    EXPECT_EQ(vexa_gchandle_get_target(handle), vexa_gchandle_get_target(keep));
  }
  vexa_gchandle_free(keep);
  release_fully(native);
}

// A collection takes the framework-peer lock when it stops the world and
// releases it when it restarts it: afterwards another thread passes the
// waypoint.
TEST(Identity, TheFrameworkPeerLockIsFreeAfterACollection) {
  collect_twice();
  std::thread([] { tavrine_framework_peer_waypoint(); }).join();
  tavrine_gc_event_callback(nullptr, 6, 0, 1);
  tavrine_framework_peer_waypoint();  // recursive: the holder passes
  tavrine_gc_event_callback(nullptr, 9, 0, 1);
  std::thread([] { tavrine_framework_peer_waypoint(); }).join();
}

// Classes that are or derive from Foundation.NSObject are the ones whose
// queueing for finalisation the bridge hears of.
TEST(Identity, FinalisationAwareClassesArePeerClasses) {
  struct Case {
    VexaClass* klass;
    bool aware;
  };
  const Case cases[] = {
      {nsobject(), true},
      {binding_class("Foundation", "NSNumber"), true},
      {binding_class("IdentityTests", "FinalizablePeer"), true},
      {binding_class("IdentityTests", "Plain"), false},
      {nsobject()->parent, false},
      {binding_class("ObjCRuntime", "RuntimeException"), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sgen_client_class_is_finalization_aware(c.klass), c.aware) << c.klass->name;
}

// Made and dropped on a thread of its own, which then ends: no register or
// stack slot of the collecting thread can keep a stale copy of the peer
// (the preemptive suspend policy scans the collector's own registers).
void drop_finalizable_peer() {
  std::thread([] {
    vexa_jit_thread_attach(nullptr);
    vexa_gchandle_free(new_peer(nullptr, binding_class("IdentityTests", "FinalizablePeer")));
    vexa_thread_info_detach();
  }).join();
}

TEST(Identity, APeerQueuedForFinalisationIsMarked) {
  {
    VexaClass* klass = binding_class("IdentityTests", "FinalizablePeer");
    VexaError error;
    int32_t zero = 0;
    ManagedScope scope;
    vexa_field_static_set_value_internal(vexa_class_vtable_checked(klass, &error),
                                         vexa_class_get_field_from_name(klass, "FinalizedFlags"), &zero);
  }
  drop_finalizable_peer();
  collect_twice();
  {
    ManagedScope scope;
    VexaError error;
    VexaClass* gc = vexa_class_from_name_checked(vexa_get_corlib(), "System", "GC", &error);
    ASSERT_NE(gc, nullptr);
    VexaObject* exception = nullptr;
    vexa_runtime_invoke(vexa_class_get_method_from_name(gc, "WaitForPendingFinalizers", 0), nullptr, nullptr,
                        &exception);
    EXPECT_EQ(exception, nullptr);
  }
  int32_t flags = static_int("IdentityTests", "FinalizablePeer", "FinalizedFlags");
  EXPECT_EQ(flags & 0x100, 0x100) << "the finaliser did not run";
  EXPECT_EQ(flags & kTavrinePeerInFinalizerQueue, kTavrinePeerInFinalizerQueue) << flags;
}

// A weak handle of a handle's target, made without leaving the target on
// the caller's stack.
__attribute__((noinline)) VexaGCHandle weak_watch(VexaGCHandle handle) {
  ManagedScope scope;
  return vexa_gchandle_new_weakref(vexa_gchandle_get_target(handle), false);
}

// A TavrineGCHandle owns its handle: it gives it back and frees it when it
// goes.
TEST(Identity, TheGCHandleObjectFreesItsHandle) {
  id native = new_native();
  VexaGCHandle strong = new_peer(native);
  VexaGCHandle watch = weak_watch(strong);
  VexaAutoreleasePool* pool = vexa_autorelease_pool_push();
  id holder = send<id>(reinterpret_cast<id>(objc_getClass("TavrineGCHandle")), "createWithHandle:", strong);
  EXPECT_EQ(send<VexaGCHandle>(holder, "getHandle"), strong);
  collect_twice();
  EXPECT_TRUE(peer_alive(watch));
  vexa_autorelease_pool_drain(pool);
  collect_twice();
  EXPECT_FALSE(peer_alive(watch));
  vexa_gchandle_free(watch);
  release_fully(native);
}

}  // namespace
