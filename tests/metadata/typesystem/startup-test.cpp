// Runtime start-up over the project's core library: vexa_init and
// vexa_runtime_init_checked run once per process (the first test that needs
// them starts the runtime, the others read what it left), with the engine,
// the collector and the services above metadata as recording fakes.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "fake-engine.h"
#include "fake-sgen-client.h"
#include "fake-startup-services.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/assembly.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/startup/entry-point.h"
#include "metadata/objects/field-access.h"
#include "metadata/image/image.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/diagnostics/runtime-services.h"
#include "metadata/loader/type-system.h"
#include "utils/error.h"
#include "metadata/types/method.h"
#include "metadata/objects/object-layout.h"
#include "metadata/loader/runtime-config.h"
#include "metadata/startup/runtime-init.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/gc-client/sgen-runtime.h"
#include "metadata/objects/string-intern.h"
#include "object-fixture.h"

namespace {

using obj_test::text;

// Reads the class through the object's vtable. Null gives a marker text, so a missing object fails
// a comparison instead of crashing the run.
std::string class_name(VexaObject* obj) {
  if (!obj) return "<null>";
  VexaClass* k = obj->vtable->klass;
  return std::string(k->name_space) + "." + k->name;
}

// What start-up did, recorded once.
struct Started {
  VexaDomain* domain = nullptr;
  std::vector<std::string> calls_after_init;  // start-up services called by vexa_init
  // Starts with the opposite of the expected value, and filler_before_corlib and setup_count also
  // start with values that fail, so a step that never ran cannot pass for a good one.
  bool type_resolve_before = true;
  bool filler_before_corlib = false;
  std::string error;
  // Copied out, because the engine that recorded them lives only while start-up runs.
  std::vector<fake_engine::FakeEngine::Invocation> invocations;
  int32_t setup_count = -1;
  std::vector<std::string> setup_keys;
  int config_cleanups = 0;
};

// The static initializer runs start-up on the first call, and later calls return the same record.
// Its order matters: the thread is attached, the assemblies path set and the fake engine in place
// before vexa_init, and the properties and the configuration are registered before
// vexa_runtime_init_checked, during which Setup receives them. The samples taken between the two
// calls show what the first one did alone.
const Started& started() {
  static Started s = [] {
    Started r;
    fake_sgen::attach_thread();
    vexa_set_assemblies_path(VEXA_CORLIB_DIR);
    fake_engine::FakeEngine engine;
    engine.invoke = [&r](VexaMethod* method, void*, void** params, VexaObject**, VexaError*) -> VexaObject* {
      // Setup gets the keys as an array of zero-terminated UTF-16 strings in params[0] and the
      // address of their count in params[2]. They are copied while the call is live; narrowing
      // each unit to char suits the ASCII keys used here.
      if (!strcmp(method->name, "Setup")) {
        r.setup_count = *static_cast<int32_t*>(params[2]);
        auto** keys = static_cast<uint16_t**>(params[0]);
        for (int32_t i = 0; i < r.setup_count; i++) {
          std::string key;
          for (const uint16_t* c = keys[i]; c && *c; ++c) key += (char)*c;
          r.setup_keys.push_back(key);
        }
      }
      return nullptr;
    };
    r.domain = vexa_init("/a/b/app.exe");
    // Taken now because the log goes on growing in vexa_runtime_init_checked. The type-resolve
    // state is sampled here for the same reason: it is still false now and true after the second
    // call.
    r.calls_after_init = fake_startup_services::calls();
    r.type_resolve_before = vexa_domain_has_type_resolve(r.domain);
    r.filler_before_corlib = sgen_client_get_array_fill_vtable() != nullptr;
    const char* keys[] = {"APP_CONTEXT_BASE_DIRECTORY"};
    const char* values[] = {"/a/b"};
    vexa_runtime_register_appctx_properties(1, keys, values);
    // A configuration blob in memory: one property, abc = x.
    static const char blob[] = {0x01, 0x03, 'a', 'b', 'c', 0x01, 'x'};
    static VexavmRuntimeConfigArguments config = {VEXAVM_RUNTIMECONFIG_MEMORY, {blob}, sizeof blob};
    // The callback gets the address of a counter inside r, so it has to run before r is returned;
    // exactly one run is expected.
    vexa_runtime_register_runtimeconfig_json_properties(
        &config, [](VexavmRuntimeConfigArguments*, void* cleanups) { ++*static_cast<int*>(cleanups); },
        &r.config_cleanups);
    VexaError error;
    vexa_runtime_init_checked(r.domain, nullptr, nullptr, &error);
    r.error = is_ok(&error) ? "" : vexa_error_get_message(&error);
    vexa_error_cleanup(&error);
    r.invocations = engine.invocations;
    return r;
  }();
  return s;
}

TEST(Startup, InitFillsDefaultsAndDomain) {
  const Started& s = started();
  ASSERT_NE(s.domain, nullptr);
  EXPECT_EQ(vexa_get_root_domain(), s.domain);
  EXPECT_EQ(vexa_domain_get(), s.domain);
  EXPECT_STREQ(s.domain->friendly_name, "app.exe");
  ASSERT_NE(vexa_defaults.corlib, nullptr);
  EXPECT_STREQ(vexa_defaults.corlib->assembly->aname.name, "System.Private.CoreLib");
  // Every mandatory slot is filled with the class it names.
  for (size_t i = 0; i < vexa_defaults_class_table_size; i++) {
    const VexaDefaultsClassEntry* entry = &vexa_defaults_class_table[i];
    VexaClass* klass = *vexa_defaults_slot(entry);
    // An entry marked is_try may be absent from the core library and then leaves its slot empty.
    // When it is filled, its names are checked like those of a mandatory entry.
    if (entry->is_try && !klass) continue;
    ASSERT_NE(klass, nullptr) << entry->name;
    EXPECT_STREQ(klass->name, entry->name);
    EXPECT_STREQ(klass->name_space, entry->name_space);
  }
  EXPECT_EQ(vexa_defaults.internal_thread_class, vexa_defaults.thread_class);
  EXPECT_TRUE(vexa_class_test_flag(vexa_defaults.array_class, VEXA_CLASS_INITED));
  EXPECT_TRUE(s.filler_before_corlib);
}

TEST(Startup, ServicesStartInOrder) {
  const Started& s = started();
  EXPECT_TRUE(s.error.empty()) << s.error;
  const std::vector<std::string> at_init = {"w32handle", "w32event", "gc_base", "runtime_tls", "jit_info"};
  EXPECT_EQ(s.calls_after_init, at_init);
  std::vector<std::string> all = at_init;
  // gc_base occurs twice in the full log, once from each half of start-up. The log is compared as
  // a whole, so a missing, extra or reordered service fails the test.
  for (const char* c : {"gc_base", "monitor", "marshal", "gc_icalls", "thread", "thread_attach", "gc"}) all.push_back(c);
  EXPECT_EQ(fake_startup_services::calls(), all);
  EXPECT_EQ(fake_startup_services::attached_domain(), s.domain);
}

TEST(Startup, DomainObjectsExist) {
  const Started& s = started();
  EXPECT_FALSE(s.type_resolve_before);
  EXPECT_TRUE(vexa_domain_has_type_resolve(s.domain));
  EXPECT_EQ(class_name(s.domain->domain), "System.Object");
  EXPECT_EQ(class_name(s.domain->ephemeron_tombstone), "System.Object");

  // String.Empty and the domain's empty string are one zero-length string.
  ASSERT_NE(s.domain->empty_string, nullptr);
  EXPECT_EQ(reinterpret_cast<VexaString*>(s.domain->empty_string)->length, 0);
  VexaError error;
  VexaVTable* vt = vexa_class_vtable_checked(vexa_defaults.string_class, &error);
  ASSERT_NE(vt, nullptr);
  VexaObject* empty = nullptr;
  ASSERT_TRUE(vexa_field_static_get_value_checked(
      vt, vexa_class_get_field_from_name(vexa_defaults.string_class, "Empty"), &empty, &error));
  EXPECT_EQ(empty, s.domain->empty_string);
  // ... and the pooled one: interning another "" gives it back.
  VexaObjectHandle other = vexa_string_new_handle("", &error);
  VexaObjectHandle pooled = vexa_string_is_interned_lookup(other, false, &error);
  ASSERT_NE(pooled, nullptr);
  EXPECT_EQ(*pooled, s.domain->empty_string);

  struct Row {
    VexaObject* exc;
    const char* name;
    const char* message;
  } rows[] = {
      {s.domain->out_of_memory_ex, "System.OutOfMemoryException", "Out of memory"},
      {s.domain->null_reference_ex, "System.NullReferenceException",
       "A null value was found where an object instance was required"},
      {s.domain->stack_overflow_ex, "System.StackOverflowException", "The requested operation caused a stack overflow."},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(class_name(row.exc), row.name);
    // The constructor ran on that object with the message.
    bool constructed = false;
    // obj is compared first, so args[0] is read as a string just for calls on this very exception.
    // In other calls argument 0 can be something else, such as the key array given to Setup.
    for (const auto& call : s.invocations)
      if (call.obj == row.exc && !call.args.empty() && text(static_cast<VexaObject*>(call.args[0])) == row.message)
        constructed = true;
    EXPECT_TRUE(constructed) << row.name;
  }
  EXPECT_NE(vexa_class_create_array(vexa_defaults.int_class, 1), nullptr);
}

TEST(Startup, PropertiesAndCoreLibraryLoad) {
  const Started& s = started();
  // The start-up properties, then the configuration file's.
  EXPECT_EQ(s.setup_count, 2);
  EXPECT_EQ(s.setup_keys, (std::vector<std::string>{"APP_CONTEXT_BASE_DIRECTORY", "abc"}));
  EXPECT_EQ(s.config_cleanups, 1);
  EXPECT_NE(vexa_alc_find_assembly(vexa_alc_get_default(), &vexa_defaults.corlib->assembly->aname), nullptr);
}

// Entry points of entry.il: what each body does is the engine's answer for its class.
struct EntryRun {
  std::vector<std::string> main_received;  // the texts of the array Main got
  std::vector<std::string> calls;          // methods invoked, by name
};

VexaObject* boxed_int(int32_t value) {
  VexaError error;
  return vexa_value_box_checked(vexa_defaults.int32_class, &value, &error);
}

// Makes no constructor call of its own. That suffices because in these tests the fake engine, not
// the object's fields, supplies the exception's texts.
VexaObject* new_exception() {
  VexaError error;
  return vexa_object_new_checked(vexa_defaults.exception_class, &error);
}

// Plays the bodies of the entry points. The class of the invoked Main selects the behaviour, a
// throw is reported through error, and methods other than Main are recorded and return null. run
// is captured by reference, so it must outlive every call into the engine.
void install_entry_engine(fake_engine::FakeEngine& engine, EntryRun& run) {
  engine.invoke = [&run](VexaMethod* method, void*, void** params, VexaObject**, VexaError* error) -> VexaObject* {
    run.calls.push_back(method->name);
    if (strcmp(method->name, "Main")) return nullptr;
    auto* args = static_cast<VexaArray*>(params[0]);
    // args is tested in the loop condition, so a null array leaves main_received empty.
    for (uintptr_t i = 0; args && i < args->max_length; i++)
      run.main_received.push_back(text(reinterpret_cast<VexaObject**>(args->vector)[i]));
    std::string cls = method->klass->name;
    if (cls == "ReturnsThree") return boxed_int(3);
    if (cls == "ReturnsSevenNoArgs") return boxed_int(7);
    if (cls == "IntThrows" || cls == "VoidThrows") vexa_error_set_exception_instance(error, new_exception());
    return nullptr;
  };
}

// Start-up comes first, so that the assembly is opened in a running runtime. The image is opened
// once and shared by later calls. Main is looked up with -1 because the fixtures declare it with
// and without parameters. A failed step gives null, for the caller to assert on.
VexaMethod* entry_main(const char* cls) {
  started();
  static VexaImage* image = [] {
    VexaImageOpenStatus status = VEXA_IMAGE_OK;
    VexaAssembly* assembly = vexa_assembly_open(TYPESYSTEM_FIXTURE_DIR "/Entry.exe", &status);
    return assembly ? assembly->image : nullptr;
  }();
  if (!image) return nullptr;
  VexaError error;
  VexaClass* klass = vexa_class_from_name_checked(image, "Entry", cls, &error);
  vexa_error_cleanup(&error);
  if (!klass) return nullptr;
  VexaMethod* main = vexa_class_get_method_from_name_checked(klass, "Main", -1, 0, &error);
  vexa_error_cleanup(&error);
  return main;
}

// The exit code is set to 42 before each run to show whether the run replaces it. ReturnsThree
// gives 3 both as result and as exit code, while VoidMain gives 0 and leaves 42. A throw gives -1,
// but for a void Main the forms differ: the checked form leaves 42 and the try form records -1.
// argv has three strings, and a Main with a parameter gets the two after the program name.
TEST(EntryPoint, ExitCodes) {
  struct Row {
    const char* cls;
    bool try_form;
    int expected;       // the result
    int32_t exit_code;  // the recorded exit code afterwards (42 before)
    size_t received;    // strings Main receives
    bool threw;
    int apartment;  // the thread's apartment state: 0 single-threaded, 1 multi-threaded
  } rows[] = {
      {"ReturnsThree", false, 3, 3, 2, false, 1},      {"ReturnsThree", true, 3, 3, 2, false, 1},
      {"ReturnsSevenNoArgs", false, 7, 7, 0, false, 1}, {"VoidMain", false, 0, 42, 2, false, 1},
      {"VoidMain", true, 0, 42, 2, false, 1},           {"StaMain", false, 0, 42, 2, false, 0},
      {"StaMain", true, 0, 42, 2, false, 0},            {"IntThrows", false, -1, -1, 2, true, 1},
      {"IntThrows", true, -1, -1, 2, true, 1},          {"VoidThrows", false, -1, 42, 2, true, 1},
      {"VoidThrows", true, -1, -1, 2, true, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.cls) + (row.try_form ? " (try)" : ""));
    VexaMethod* main = entry_main(row.cls);
    ASSERT_NE(main, nullptr);
    fake_engine::FakeEngine engine;
    EntryRun run;
    install_entry_engine(engine, run);
    vexa_environment_exitcode_set(42);
    char arg0[] = "app", arg1[] = "one", arg2[] = "two";
    char* argv[] = {arg0, arg1, arg2};
    int result;
    bool threw;
    if (row.try_form) {
      VexaObject* exc = nullptr;
      result = vexa_runtime_try_run_main(main, 3, argv, &exc);
      threw = exc != nullptr;
    } else {
      VexaError error;
      result = vexa_runtime_run_main_checked(main, 3, argv, &error);
      threw = !is_ok(&error);
      vexa_error_cleanup(&error);
    }
    EXPECT_EQ(result, row.expected);
    EXPECT_EQ(vexa_environment_exitcode_get(), row.exit_code);
    EXPECT_EQ(threw, row.threw);
    EXPECT_EQ(fake_startup_services::apartment_state(), row.apartment);
    ASSERT_EQ(run.main_received.size(), row.received);
    if (row.received) {
      EXPECT_EQ(run.main_received, (std::vector<std::string>{"one", "two"}));
    }
  }
  // The exit code is shared by the whole process, so it is put back for the tests that follow.
  vexa_environment_exitcode_set(0);
}

// The arguments the runtime keeps include the program name, unlike the array that Main gets. Its
// directory is replaced by that of the main assembly: relative/app becomes the fixture directory
// plus /app, while x stays as given.
TEST(EntryPoint, MainArgumentsKeepTheAssemblyPath) {
  VexaMethod* main = entry_main("VoidMain");
  ASSERT_NE(main, nullptr);
  fake_engine::FakeEngine engine;
  EntryRun run;
  install_entry_engine(engine, run);
  char arg0[] = "relative/app", arg1[] = "x";
  char* argv[] = {arg0, arg1};
  VexaError error;
  vexa_runtime_run_main_checked(main, 2, argv, &error);
  ASSERT_TRUE(is_ok(&error));
  EXPECT_EQ(vexa_assembly_get_main(), vexa_method_get_class(main)->image->assembly);
  VexaHandleFrame frame;
  VexaObjectHandle all = vexa_runtime_get_main_args_handle(&error);
  ASSERT_TRUE(is_ok(&error));
  auto* array = reinterpret_cast<VexaArray*>(*all);
  ASSERT_EQ(array->max_length, 2u);
  auto** elements = reinterpret_cast<VexaObject**>(array->vector);
  EXPECT_EQ(text(elements[0]), std::string(TYPESYSTEM_FIXTURE_DIR) + "/app");
  EXPECT_EQ(text(elements[1]), "x");
}

// Stores a delegate of the field's type in AppContext's static field (null
// clears it).
void set_event(const char* field_name, bool listen) {
  VexaError error;
  VexaClassField* field = vexa_class_get_field_from_name(vexa_defaults.appcontext_class, field_name);
  // A fatal failure here leaves this helper only; the calling test goes on.
  ASSERT_NE(field, nullptr);
  VexaObject* delegate = nullptr;
  // The delegate has the field's own type, but no target or code is set here. That is enough,
  // because the fake engine answers its Invoke.
  if (listen) delegate = vexa_object_new_checked(vexa_class_from_vexa_type_internal(vexa_field_get_type_internal(field)), &error);
  VexaVTable* vt = vexa_class_vtable_checked(vexa_defaults.appcontext_class, &error);
  // For this reference field the object pointer itself is passed, not the address of a variable
  // holding it, so a null delegate stores a null reference.
  vexa_field_static_set_value_internal(vt, field, delegate);
}

// With the event field null, the report goes to stderr: a heading, then the text that ToString
// gave, and the exit code becomes 1. The hook answers every call with the same string, whichever
// method is invoked.
TEST(ExceptionEvents, UnhandledWithoutListenerPrints) {
  started();
  fake_engine::FakeEngine engine;
  engine.invoke = [](VexaMethod*, void*, void**, VexaObject**, VexaError*) -> VexaObject* {
    VexaError error;
    return reinterpret_cast<VexaObject*>(vexa_string_new_checked("System.Exception: boom", &error));
  };
  set_event("UnhandledException", false);
  testing::internal::CaptureStderr();
  VexaError error;
  vexa_unhandled_exception_checked(new_exception(), &error);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nUnhandled Exception:\nSystem.Exception: boom\n");
  EXPECT_TRUE(is_ok(&error));
  EXPECT_EQ(vexa_environment_exitcode_get(), 1);
  vexa_environment_exitcode_set(0);
}

// A ToString that answers null gives an empty report, even when the
// exception has a message.
TEST(ExceptionEvents, UnhandledWithoutToStringTextPrintsNothing) {
  started();
  fake_engine::FakeEngine engine;
  engine.invoke = [](VexaMethod* method, void*, void**, VexaObject**, VexaError*) -> VexaObject* {
    VexaError error;
    // Just get_Message has an answer, so boom in the output would reveal a fallback to the
    // message. The expected report has an empty line where the text would be.
    if (strcmp(method->name, "get_Message")) return nullptr;
    return reinterpret_cast<VexaObject*>(vexa_string_new_checked("boom", &error));
  };
  set_event("UnhandledException", false);
  testing::internal::CaptureStderr();
  VexaError error;
  vexa_unhandled_exception_checked(new_exception(), &error);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nUnhandled Exception:\n\n");
  vexa_environment_exitcode_set(0);
}

// A listener is called with a sender and event arguments: the sender is the domain's object, and
// the class of the arguments depends on the event. An unhandled exception also sets the exit code
// to 1, while a first-chance one leaves the 0 set before the call.
TEST(ExceptionEvents, ListenersGetTheirEventArguments) {
  started();
  struct Row {
    const char* field;
    const char* args_class;
    int32_t exit_code;
  } rows[] = {
      {"UnhandledException", "UnhandledExceptionEventArgs", 1},
      {"FirstChanceException", "FirstChanceExceptionEventArgs", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.field);
    fake_engine::FakeEngine engine;
    std::vector<std::string> calls;
    VexaObject* sender = nullptr;
    std::string args_class;
    engine.invoke = [&](VexaMethod* method, void*, void** params, VexaObject**, VexaError*) -> VexaObject* {
      calls.push_back(std::string(method->klass->name) + "::" + method->name);
      if (!strcmp(method->name, "Invoke")) {
        sender = static_cast<VexaObject*>(params[0]);
        args_class = static_cast<VexaObject*>(params[1])->vtable->klass->name;
      }
      return nullptr;
    };
    set_event(row.field, true);
    vexa_environment_exitcode_set(0);
    VexaError error;
    if (!strcmp(row.field, "UnhandledException"))
      vexa_unhandled_exception_checked(new_exception(), &error);
    else
      vexa_first_chance_exception_checked(new_exception(), &error);
    // Cleared before the checks, so the listener is gone for the next row and for later tests.
    set_event(row.field, false);
    EXPECT_TRUE(is_ok(&error));
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(args_class, row.args_class);
    EXPECT_EQ(sender, started().domain->domain);
    EXPECT_EQ(vexa_environment_exitcode_get(), row.exit_code);
  }
  vexa_environment_exitcode_set(0);
}

// Comparing with a one-element list checks two things: the method ran exactly once, and its
// argument is the domain's own empty string object, not null or another string of the same text.
TEST(StartupHooks, RunWithTheEmptyString) {
  started();
  fake_engine::FakeEngine engine;
  std::vector<VexaObject*> args;
  engine.invoke = [&](VexaMethod* method, void*, void** params, VexaObject**, VexaError*) -> VexaObject* {
    EXPECT_STREQ(method->name, "ProcessStartupHooks");
    args.push_back(static_cast<VexaObject*>(params[0]));
    return nullptr;
  };
  vexa_runtime_run_startup_hooks();
  EXPECT_EQ(args, std::vector<VexaObject*>{started().domain->empty_string});
}

// The handler returns its first argument, so the result shows which assembly object it was given:
// the core library's object in the first case, null when no assembly is requesting. When the
// handler throws, the result is null and the error is set.
TEST(TypeResolve, OnTypeResolveGetsTheAssemblyObjectAndTheName) {
  started();
  VexaHandleFrame frame;
  VexaError error;
  VexaObjectHandle name = vexa_string_new_handle("Some.Type", &error);
  VexaAssembly* corlib = vexa_defaults.corlib->assembly;
  VexaObject* corlib_object = *vexa_assembly_get_object_handle(corlib, &error);
  VexaObject* thrown = started().domain->domain;
  // The requesting assembly (or none), whether the handler throws, and what comes back.
  struct Case {
    VexaAssembly* requesting;
    bool throws;
    VexaObject* expected;
  } cases[] = {{corlib, false, corlib_object}, {nullptr, false, nullptr}, {corlib, true, nullptr}};
  for (const Case& c : cases) {
    fake_engine::FakeEngine engine;
    std::vector<void*> args;
    engine.invoke = [&](VexaMethod* method, void*, void** params, VexaObject** exc, VexaError*) -> VexaObject* {
      EXPECT_STREQ(method->name, "OnTypeResolve");
      args = {params[0], params[1]};
      if (c.throws) *exc = thrown;
      return c.throws ? nullptr : static_cast<VexaObject*>(params[0]);
    };
    VexaObjectHandle res = vexa_domain_try_type_resolve_name(c.requesting, name, &error);
    EXPECT_EQ(vexa_handle_get(res), c.expected);
    EXPECT_EQ(args, (std::vector<void*>{c.requesting ? corlib_object : nullptr, *name}));
    EXPECT_EQ(is_ok(&error), !c.throws);
    vexa_error_cleanup(&error);
  }
}

// started() makes sure the runtime is up whatever the test order; googletest runs suites whose
// names end in DeathTest first. The second vexa_init runs in a child process, so its abort leaves
// this process and its runtime intact.
TEST(StartupDeathTest, SecondInitStops) {
  started();
  EXPECT_DEATH(vexa_init("again"), "should not be reached");
}

}  // namespace
