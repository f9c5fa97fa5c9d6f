// The managed-to-native wrappers of methods without IL: the internal-call
// pass-through (null `this`, handle-convention arguments written back, the
// GC-safe transition of foreign calls, the interruption check), the String
// constructor redirect, and the wrappers that throw instead of calling.
#include "il-golden.h"
#include "marshal-fixture.h"
#include "metadata/services/icall-internals.h"
#include "metadata/services/icall.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"

namespace {

using namespace marshal_test;

int32_t native_handles(void*, void*, void*, void*, int32_t*) { return 0; }
int32_t native_quiet(int32_t x) { return x; }
int32_t native_foreign(int32_t x) { return x; }

// A table of internal calls that answers the fixture's handle-convention
// and exception-free rows and passes every other class to the table
// installed before it.
const VexaIcallTableCallbacks* core_table;

const void* fixture_lookup(VexaMethod* method, const char* class_name, char* method_name, char* sigstart,
                           uint32_t* flags) {
  if (!strcmp(class_name, "Invoke.Natives")) {
    if (!strcmp(method_name, "Handles")) {
      *flags = VEXA_ICALL_HANDLES;
      return reinterpret_cast<const void*>(&native_handles);
    }
    if (!strcmp(method_name, "Quiet")) {
      *flags = VEXA_ICALL_SKIP_EXCEPTION_CHECK;
      return reinterpret_cast<const void*>(&native_quiet);
    }
    return nullptr;
  }
  return core_table ? core_table->lookup(method, class_name, method_name, sigstart, flags) : nullptr;
}

const VexaIcallTableCallbacks fixture_table = {VEXA_ICALL_TABLE_CALLBACKS_VERSION, fixture_lookup, nullptr};

// Installs the fixture's table for the life of a test.
class NativeWrappers : public testing::Test {
 protected:
  void SetUp() override {
    corlib();
    core_table = vexa_icall_swap_table_callbacks(&fixture_table);
    if (core_table == &fixture_table) core_table = nullptr;
    vexa_add_internal_call("Invoke.Natives::Foreign", reinterpret_cast<const void*>(&native_foreign));
  }
  void TearDown() override { vexa_icall_swap_table_callbacks(core_table); }

  VexaMethod* native(const char* name) {
    VexaClass* k = ts_test::find(ts_test::test_fixture("Invoke.dll"), "Invoke.Natives");
    EXPECT_NE(k, nullptr);
    VexaMethod* m = k ? vexa_class_get_method_from_name(k, name, -1) : nullptr;
    EXPECT_NE(m, nullptr) << name;
    return m;
  }
};

TEST_F(NativeWrappers, MatchTheirGolden) {
  VexaMethod* char_ctor = string_ctor(2, VEXA_TYPE_CHAR);
  ASSERT_NE(char_ctor, nullptr);
  std::string text = il_golden::render(vexa_marshal_get_native_wrapper(native("Handles"), 1, 0)) + "\n" +
                     il_golden::render(vexa_marshal_get_native_wrapper(native("Foreign"), 1, 0)) + "\n" +
                     il_golden::render(vexa_marshal_get_native_wrapper(native("Missing"), 1, 0)) + "\n" +
                     il_golden::render(vexa_marshal_get_native_wrapper(char_ctor, 1, 0));
  EXPECT_EQ(il_golden::compare_with_file(std::string(MARSHAL_GOLDEN_DIR) + "/native.golden", text), "");
}

TEST_F(NativeWrappers, HandleArgumentsAreKeptInMemory) {
  VexaMethod* w = vexa_marshal_get_native_wrapper(native("Handles"), 1, 0);
  VexaMethodHeader* h = header_of(w);
  ASSERT_NE(h->volatile_args, nullptr);
  ASSERT_NE(h->volatile_locals, nullptr);
  // this and o are passed by address, n by its reference; s and result
  // through the locals 0 and 1.
  std::vector<int> args, locals;
  for (uint32_t i = 0; i < 6; i++) {
    if (vexa_bitset_test_safe(h->volatile_args, i)) args.push_back((int)i);
    if (vexa_bitset_test_safe(h->volatile_locals, i)) locals.push_back((int)i);
  }
  EXPECT_EQ(args, (std::vector<int>{0, 1, 4}));
  EXPECT_EQ(locals, (std::vector<int>{0, 1}));
  // The wrapper takes `this` as an explicit first parameter.
  VexaMethodSignature* sig = w->signature.load();
  EXPECT_FALSE(sig->hasthis);
  EXPECT_EQ(sig->param_count, 5);
  EXPECT_FALSE(sig->pinvoke);
  EXPECT_TRUE(vexa_method_has_bit(w, VEXA_METHOD_SAVE_LMF));
  EXPECT_EQ(vexa_marshal_method_from_wrapper(w), native("Handles"));
}

TEST_F(NativeWrappers, ExceptionFreeInternalCallsSkipTheCheckButKeepTheirTable) {
  VexaMethod* m = native("Quiet");
  VexaMethod* w = vexa_marshal_get_native_wrapper(m, 1, 0);
  EXPECT_EQ(il_golden::render(w).find("vexa_ldptr_int_req_flag"), std::string::npos);
  GHashTable* checked = vexa_method_get_wrapper_cache(m)->tables[VEXA_WRAPPER_CACHE_MANAGED_TO_NATIVE + 2];
  ASSERT_NE(checked, nullptr);
  EXPECT_EQ(vexaeg_g_hash_table_lookup(checked, m), w);
  EXPECT_EQ(vexa_marshal_get_native_wrapper(m, 1, 0), w);
  // The other table builds its own.
  EXPECT_NE(vexa_marshal_get_native_wrapper(m, 0, 0), w);
}

TEST_F(NativeWrappers, StringConstructorsRedirectToCtor) {
  VexaMethod* ctor = string_ctor(1, VEXA_TYPE_SZARRAY);
  ASSERT_NE(ctor, nullptr);
  VexaMethod* w = vexa_marshal_get_native_wrapper(ctor, 1, 0);
  EXPECT_EQ(vexa_marshal_get_native_wrapper(ctor, 1, 0), w);
  EXPECT_EQ(vexa_method_wrapper_type(w), VEXA_WRAPPER_MANAGED_TO_MANAGED);
  EXPECT_EQ(vexa_marshal_get_wrapper_info(w)->subtype, WRAPPER_SUBTYPE_STRING_CTOR);
  EXPECT_EQ(w->signature.load()->ret->type, VEXA_TYPE_STRING);
  EXPECT_NE(il_golden::render(w).find("call      method string string:Ctor (char[])"), std::string::npos)
      << il_golden::render(w);
}

// Methods that cannot be called get a wrapper that throws when it runs.
TEST_F(NativeWrappers, UncallableMethodsThrowWhenCalled) {
  struct Case {
    const char* method;
    const char* text;
  } cases[] = {
      {"Missing", "newobj    method void System.MissingMethodException:.ctor ()"},
      {"NativeCode", "\"Method contains unsupported native code\""},
      {"RuntimeCode", "newobj    method void System.MissingMethodException:.ctor ()"},
  };
  for (const Case& c : cases) {
    VexaMethod* w = vexa_marshal_get_native_wrapper(native(c.method), 1, 0);
    std::string text = il_golden::render(w);
    EXPECT_NE(text.find(c.text), std::string::npos) << c.method << "\n" << text;
    EXPECT_NE(text.find("throw"), std::string::npos) << c.method;
    EXPECT_EQ(vexa_marshal_get_wrapper_info(w)->subtype, WRAPPER_SUBTYPE_NONE);
  }
}

class NativeWrappersDeathTest : public testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The core library's internal calls must all be known: a missing one means
// the runtime and the library were built apart.
TEST_F(NativeWrappersDeathTest, AnUnknownCoreLibraryInternalCallStops) {
  corlib();
  VexaClass* math = vexa_class_load_from_name(corlib(), "System", "Math");
  ASSERT_NE(math, nullptr);
  VexaMethod* acos = vexa_class_get_method_from_name(math, "Acos", 1);
  ASSERT_NE(acos, nullptr);
  static const VexaIcallTableCallbacks empty = {VEXA_ICALL_TABLE_CALLBACKS_VERSION,
                                                [](VexaMethod*, const char*, char*, char*, uint32_t*) -> const void* {
                                                  return nullptr;
                                                },
                                                nullptr};
  EXPECT_DEATH(
      {
        vexa_icall_swap_table_callbacks(&empty);
        vexa_marshal_get_native_wrapper(acos, 1, 0);
      },
      "Unregistered icall 'double System.Math:Acos");
}

}  // namespace
