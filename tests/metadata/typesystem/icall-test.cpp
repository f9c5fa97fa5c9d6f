// The internal-call registry over the static table: names built from real
// methods (overloads, nested in nested, generic), registration precedence,
// the String constructor shortcut, missing calls, the table's own searches and
// order checks, and the core library's internal calls against the table.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/display-names.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/services/icall-internals.h"
#include "metadata/services/icall.h"
#include "metadata/services/icalls-math.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "metadata/loader/type-system.h"
#include "typesystem-fixture.h"

namespace {

using ts_test::find;

// The initializer of the static runs once, on the first call, so the registry is initialized
// before the fixture is loaded and all tests share one image. Tests that need no method of the
// fixture still call this, for the initialization alone.
VexaImage* icalls() {
  static VexaImage* image = [] {
    vexa_icall_init();
    return ts_test::fixture("Icalls.dll");
  }();
  return image;
}

// The method `name` of class `klass` (full name in the fixture) whose
// first parameter prints as `first` (any method of the name when null).
VexaMethod* method(const char* klass, const char* name, const char* first = nullptr) {
  VexaClass* k = find(icalls(), klass);
  if (!k) return nullptr;
  // The method array is filled by this call, so it has to come before the array and its count are
  // read.
  vexa_class_setup_methods(k);
  VexaMethod** methods = vexa_class_get_methods(k);
  for (uint32_t i = 0; i < vexa_class_get_method_count(k); i++) {
    VexaMethod* m = methods[i];
    if (strcmp(m->name, name) != 0) continue;
    if (!first) return m;
    // The description lists the parameters without parentheses, as in "int&,int". Cutting at the
    // first comma leaves "int&"; with a single parameter there is no comma, find gives npos, and
    // substr keeps the whole text.
    std::string desc = ts_test::text(vexa_signature_get_desc(vexa_method_signature(m), 1));
    if (desc.substr(0, desc.find(',')) == first) return m;
  }
  return nullptr;
}

// Distinct addresses for registrations.
void registered_a(void) {}
void registered_b(void) {}
// The tests compare these addresses and do not call through them, so the signature of the
// functions does not matter.
const void* const kA = reinterpret_cast<const void*>(&registered_a);
const void* const kB = reinterpret_cast<const void*>(&registered_b);

// A real, non-null address: a lookup that ends here has found its row, and
// vexa_is_missing_icall_addr answers false for it.
const void* stub() { return reinterpret_cast<const void*>(&vexa_icall_not_implemented); }

// Registrations live as long as the process: every test starts from none.
class InternalCalls : public testing::Test {
 protected:
  // Runs before each test, whereas icalls() initializes once per process. Clearing therefore has
  // to drop the registrations and leave the static table installed, as later tests go on looking
  // rows up in it.
  void SetUp() override { vexa_icall_registry_clear(); }
};

struct Captured {
  std::string log, printed;
};
// The log and print handlers are plain function pointers, so their lambdas cannot capture the
// object they write to; they reach it through this pointer, which is null while no Capture is
// alive.
Captured* capture;

// Records warnings and printed text while alive.
struct Capture : Captured {
  GLogFunc old_log;
  GPrintFunc old_print;
  Capture() {
    // Set before either handler is installed, because both dereference it. One Capture may be
    // alive at a time: the destructor resets the pointer to null, not to an earlier object.
    capture = this;
    old_log = vexaeg_log_set_default_handler(
        [](const char*, GLogLevelFlags, const char* message, void*) { capture->log += message; }, nullptr);
    old_print = vexaeg_set_print_handler([](const char* text) { capture->printed += text; });
  }
  ~Capture() {
    // The old handlers go back first, so that no message can reach the lambdas once the pointer is
    // null.
    vexaeg_log_set_default_handler(old_log, nullptr);
    vexaeg_set_print_handler(old_print);
    capture = nullptr;
  }
};

// Two built rows, to compare lookups with.
extern "C" void ves_icall_System_Threading_Interlocked_Add_Int(void);
// With C linkage the name alone selects the symbol, and just its address is taken, so the
// declaration can leave out the real parameters.
extern "C" void ves_icall_System_Threading_Interlocked_MemoryBarrierProcessWide(void);
extern "C" void ves_icall_System_GC_GetGeneration_raw(void);
const void* built_add_int() { return reinterpret_cast<const void*>(&ves_icall_System_Threading_Interlocked_Add_Int); }

TEST_F(InternalCalls, StaticTableRowsResolveWithTheirFlags) {
  struct Case {
    const char* klass;
    const char* name;
    const char* first;
    uint32_t flags;
    const void* function;  // null: the not-implemented stub
  } cases[] = {
      {"System.Threading.Interlocked", "Add", "int&", 0, built_add_int()},  // found by name with signature
      {"System.Threading.Interlocked", "MemoryBarrierProcessWide", nullptr, 0,
       reinterpret_cast<const void*>(&ves_icall_System_Threading_Interlocked_MemoryBarrierProcessWide)},
      {"System.Math", "ModF", nullptr, VEXA_ICALL_SKIP_EXCEPTION_CHECK, reinterpret_cast<const void*>(&ves_icall_System_Math_ModF)},
      {"System.MathF", "ModF", nullptr, VEXA_ICALL_SKIP_EXCEPTION_CHECK,  // only with its signature
       reinterpret_cast<const void*>(&ves_icall_System_MathF_ModF)},
      {"System.GC", "GetGeneration", nullptr, VEXA_ICALL_HANDLES,  // its handle-convention wrapper
       reinterpret_cast<const void*>(&ves_icall_System_GC_GetGeneration_raw)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.klass) + "::" + c.name);
    VexaMethod* m = method(c.klass, c.name, c.first);
    ASSERT_NE(m, nullptr);
    // A bit set beforehand shows whether the lookup keeps what the caller had in the flags:
    // GetGeneration has to give 0x80 | VEXA_ICALL_HANDLES, and Add has to leave 0x80 as it was.
    uint32_t flags = 0x80;
    EXPECT_EQ(vexa_lookup_internal_call_full_with_flags(m, 0, &flags), c.function ? c.function : stub());
    EXPECT_EQ(flags, 0x80 | c.flags);  // the table's flags are or-ed in
    // Both start at 1, so an output the lookup forgot to write shows up as a wrong value wherever
    // 0 is expected.
    int handles = 1, foreign = 1;
    EXPECT_NE(vexa_lookup_internal_call_full(m, 0, &handles, &foreign), nullptr);
    EXPECT_EQ(handles, (c.flags & VEXA_ICALL_HANDLES) != 0);
    EXPECT_FALSE(foreign);
  }
}

TEST_F(InternalCalls, TableSearchesBareNameThenWithSignature) {
  // Called for its side effect: without the initialization there may be no table to fetch below.
  icalls();
  // Swapping in null hands back the installed callbacks. They are put back at once, since a lookup
  // made in between would run without a table.
  const VexaIcallTableCallbacks* table = vexa_icall_swap_table_callbacks(nullptr);
  vexa_icall_swap_table_callbacks(table);
  ASSERT_NE(table, nullptr);
  struct Case {
    const char* klass;
    const char* name;
    const char* sig;
    bool found;
    const char* buffer_after;  // the method name as the lookup leaves it
  } cases[] = {
      {"System.Threading.Interlocked", "Add", "int&,int)", true, "Add(int&,int)"},
      {"System.Threading.Interlocked", "Add", "long&,long)", true, "Add(long&,long)"},
      {"System.Threading.Interlocked", "Add", "short&,short)", false, "Add(short&,short)"},
      {"System.Threading.Interlocked", "MemoryBarrierProcessWide", ")", true, "MemoryBarrierProcessWide"},
      {"System.MathF", "ModF", "single,single*)", true, "ModF(single,single*)"},
      {"System.MathF", "ModF", "double,double*)", false, "ModF(double,double*)"},
      {"System.Math", "ModF", "double,double*)", true, "ModF"},
      {"System.String", ".ctor", "System.ReadOnlySpan`1<char>)", true, ".ctor(System.ReadOnlySpan`1<char>)"},
      {"System.Nowhere", "Add", "int&,int)", false, "Add"},  // signature start untouched
      {"Vexa.SafeStringMarshal", "GFree", ")", true, "GFree"},  // the last class
      {"System.ArgIterator", "Setup", ")", true, "Setup"},      // the first class
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.klass) + "::" + c.name + "(" + c.sig);
    // The lookup takes name and signature in one buffer, parted by a NUL: "Add", NUL, "int&,int)".
    // To try the name with its signature it turns that NUL into '(', which makes the buffer read
    // "Add(int&,int)".
    std::string buffer = std::string(c.name) + '\0' + c.sig;
    // Points at the NUL between the two parts, not at the first character of the signature,
    // because this is the byte the lookup overwrites.
    char* sigstart = buffer.data() + strlen(c.name);
    uint32_t flags = 0x80;
    const void* result = table->lookup(nullptr, c.klass, buffer.data(), sigstart, &flags);
    EXPECT_EQ(result != nullptr, c.found);
    // The comparison stops at the first NUL, so a buffer whose separator is untouched reads as the
    // bare name. That tells a match by bare name, or an unknown class, from a search that went on
    // to the signature.
    EXPECT_STREQ(buffer.c_str(), c.buffer_after);
    if (!c.found) {
      // The table's own lookup clears the flags when it finds nothing, 0x80 included. The full
      // lookup behaves differently and leaves its caller's flags alone for an unknown call.
      EXPECT_EQ(flags, 0u);
    }
  }
  // Every row of the table, by its own key.
  for (int i = 0; i < vexa_icall_manifest_count; i++) {
    const VexaIcallManifestEntry& row = vexa_icall_manifest[i];
    std::string key = row.key;
    size_t paren = key.find('(');
    bool bare = paren == std::string::npos;
    // Builds the same two-part buffer from the row's key. The bare key "GFree" gets an empty
    // parameter list, "GFree", NUL, ")"; in "Add(int&,int)" the parenthesis is replaced by the
    // NUL.
    std::string buffer = bare ? key + '\0' + ")" : key.substr(0, paren) + '\0' + key.substr(paren + 1);
    uint32_t flags = 0x80;
    EXPECT_NE(table->lookup(nullptr, row.class_name, buffer.data(), buffer.data() + (bare ? key.size() : paren), &flags),
              nullptr)
        << row.class_name << "::" << row.key;
    // Here the flags are assigned, so the 0x80 has to be gone; the or-ing happens in the full
    // lookup above this one.
    EXPECT_EQ(flags, row.flags) << row.class_name << "::" << row.key;
  }
}

TEST_F(InternalCalls, RegistrationsComeBeforeTheTable) {
  VexaMethod* over_int = method("Ns.Calls", "Over", "int");
  VexaMethod* over_string = method("Ns.Calls", "Over", "string");
  VexaMethod* add_long = method("System.Threading.Interlocked", "Add", "long&");
  VexaMethod* add_int = method("System.Threading.Interlocked", "Add", "int&");
  ASSERT_TRUE(over_int && over_string && add_long && add_int);

  // A name without signature answers every overload, until an exact one exists.
  vexa_add_internal_call("Ns.Calls::Over", kA);
  EXPECT_EQ(vexa_lookup_internal_call(over_int), kA);
  EXPECT_EQ(vexa_lookup_internal_call(over_string), kA);
  // The entry with a signature wins for the int overload, and the string overload keeps falling
  // back to the bare name registered first.
  vexa_add_internal_call("Ns.Calls::Over(int)", kB);
  EXPECT_EQ(vexa_lookup_internal_call(over_int), kB);
  EXPECT_EQ(vexa_lookup_internal_call(over_string), kA);

  // A registration replaces a core-library row of the same name.
  vexa_add_internal_call("System.Threading.Interlocked::Add(long&,long)", kA);
  EXPECT_EQ(vexa_lookup_internal_call(add_long), kA);
  // The registration names the long& overload with its signature, so the int& overload still
  // resolves to its table row.
  EXPECT_EQ(vexa_lookup_internal_call(add_int), built_add_int());
}

TEST_F(InternalCalls, RegisteringAgainReplacesFunctionAndFlags) {
  VexaMethod* twice = method("Ns.Calls", "Twice");
  ASSERT_NE(twice, nullptr);
  vexa_add_internal_call("Ns.Calls::Twice()", kA);
  // Each output starts at the opposite of the value expected, so both have to be written.
  int handles = 1, foreign = 0;
  EXPECT_EQ(vexa_lookup_internal_call_full(twice, 1, &handles, &foreign), kA);
  EXPECT_FALSE(handles);
  EXPECT_TRUE(foreign);

  vexa_dangerous_add_raw_internal_call("Ns.Calls::Twice()", kB);
  uint32_t flags = VEXA_ICALL_HANDLES;
  EXPECT_EQ(vexa_lookup_internal_call_full_with_flags(twice, 1, &flags), kB);
  EXPECT_EQ(flags, static_cast<uint32_t>(VEXA_ICALL_RAW));  // assigned, not or-ed
  vexa_add_internal_call(nullptr, kA);                     // registers nothing
}

TEST_F(InternalCalls, NamesOfNestedAndGenericClasses) {
  // Only the directly enclosing class takes part in the name.
  VexaMethod* run = method("Ns.Outer/Middle/Inner", "Run");
  ASSERT_NE(run, nullptr);
  // The full path of the nested class is registered to show that it does not match: Run is looked
  // up as "Middle/Inner::Run", without the namespace and without Outer.
  vexa_add_internal_call("Ns.Outer/Middle/Inner::Run", kB);
  EXPECT_EQ(vexa_lookup_internal_call_full_with_flags(run, 0, nullptr), nullptr);
  vexa_add_internal_call("Middle/Inner::Run(int)", kA);
  EXPECT_EQ(vexa_lookup_internal_call(run), kA);

  // Every instantiation resolves by its generic definition's name.
  VexaClass* gen = find(icalls(), "Ns.Gen`1");
  VexaMethod* g = method("Ns.Gen`1", "G");
  ASSERT_TRUE(gen && g);
  vexa_add_internal_call("Ns.Gen`1::G", kB);
  VexaType* int32 = m_class_get_byval_arg(vexa_defaults.int32_class);
  // The type argument belongs to the class Gen`1, so it goes in the class slot of the context and
  // the method slot stays null.
  VexaGenericContext context{vexa_metadata_get_generic_inst(1, &int32), nullptr};
  VexaError error;
  VexaMethod* inflated = vexa_class_inflate_generic_method_checked(g, &context, &error);
  ASSERT_NE(inflated, nullptr);
  // Guards the checks below: if inflating gave back the definition itself, they would look up the
  // same method twice.
  ASSERT_NE(inflated, g);
  EXPECT_EQ(vexa_lookup_internal_call(g), kB);
  EXPECT_EQ(vexa_lookup_internal_call(inflated), kB);
}

TEST_F(InternalCalls, CoreStringConstructorsRedirectBeforeAnyRegistration) {
  // This is the fixture's own System.String, not the core library's, so its constructor is an
  // ordinary method for which registrations count.
  VexaMethod* user_ctor = method("System.String", ".ctor");
  ASSERT_NE(user_ctor, nullptr);
  vexa_add_internal_call("System.String::.ctor", kA);
  EXPECT_EQ(vexa_lookup_internal_call(user_ctor), kA);

  // The same constructor on the core library's String.
  VexaMethod core_ctor;
  // A shallow copy on the stack that differs from the user's constructor in its class alone. The
  // registration made above still matches it by name, so getting the redirect shows that the core
  // String class is checked first.
  memcpy(static_cast<void*>(&core_ctor), user_ctor, sizeof core_ctor);
  core_ctor.klass = vexa_defaults.string_class;
  uint32_t flags = 0x80;
  EXPECT_EQ(vexa_lookup_internal_call_full_with_flags(&core_ctor, 1, &flags),
            reinterpret_cast<const void*>(&ves_icall_System_String_ctor_RedirectToCreateString));
  EXPECT_EQ(flags, 0x80u);
}

TEST_F(InternalCalls, UnknownCallOfUserAssemblyGivesNullAndWarns) {
  VexaMethod* missing = method("Ns.Calls", "Missing");
  ASSERT_NE(missing, nullptr);
  {
    // Sits in a block of its own so that its handlers are restored before the second Capture below
    // installs its own.
    Capture quiet;
    uint32_t flags = 0x80;
    // The 0 asks for no warning, so a missing call has to stay silent and leave the flags as they
    // were; the short form of the lookup further down does warn.
    EXPECT_EQ(vexa_lookup_internal_call_full_with_flags(missing, 0, &flags), nullptr);
    EXPECT_EQ(flags, 0x80u);
    EXPECT_EQ(quiet.log + quiet.printed, "");
  }
  Capture loud;
  EXPECT_EQ(vexa_lookup_internal_call(missing), nullptr);
  EXPECT_NE(loud.log.find("cant resolve internal call to \"Ns.Calls::Missing\" (tested without signature also)"),
            std::string::npos)
      << loud.log;
  EXPECT_NE(loud.printed.find("The out of sync library is: "), std::string::npos);
  EXPECT_NE(loud.printed.find("and you need to fix your vexa install first.\n"), std::string::npos);
}

// Names longer than the lookup's 2048-byte buffer, in the method's name and
// in the class's, find nothing and write nothing out of bounds, even when a
// registration of that very name exists.
TEST_F(InternalCalls, NamesLongerThanTheBufferFindNothing) {
  VexaMethod* over = method("Ns.Calls", "Over", "int");
  ASSERT_NE(over, nullptr);
  ASSERT_NE(vexa_method_signature(over), nullptr);
  // At 2100 characters the name alone exceeds the 2048 bytes, before any class, separator or
  // signature is added.
  const std::string long_name(2100, 'x');
  alignas(VexaClass) unsigned char class_copy[sizeof(VexaClass)];
  memcpy(class_copy, over->klass, sizeof(VexaClass));
  // The copied class borrows the characters of long_name, which therefore has to outlive it. The
  // copy is raw aligned storage, so no constructor or destructor of VexaClass runs on it.
  reinterpret_cast<VexaClass*>(class_copy)->name = long_name.c_str();
  struct Case {
    const char* what;
    const char* method_name;
    VexaClass* klass;
    std::string registered;
  } cases[] = {
      {"method name", long_name.c_str(), over->klass, "Ns.Calls::" + long_name},
      {"class name", "Over", reinterpret_cast<VexaClass*>(class_copy), "Ns." + long_name + "::Over"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With this very name registered, a null result comes from the length of the name and not from
    // a missing entry.
    vexa_add_internal_call(c.registered.c_str(), kA);
    VexaMethod copy;
    memcpy(static_cast<void*>(&copy), over, sizeof copy);
    copy.name = c.method_name;
    copy.klass = c.klass;
    // Keeps whatever the lookup logs about the huge name out of the test's output.
    Capture out;
    EXPECT_EQ(vexa_lookup_internal_call(&copy), nullptr);
  }
}

TEST_F(InternalCalls, WithoutTableTheSentinelReportsMissing) {
  VexaMethod* missing = method("Ns.Calls", "Missing");
  ASSERT_NE(missing, nullptr);
  const VexaIcallTableCallbacks* table = vexa_icall_swap_table_callbacks(nullptr);
  const void* result = vexa_lookup_internal_call_full_with_flags(missing, 1, nullptr);
  // Put back before anything is checked, since the tests that follow need the table.
  vexa_icall_swap_table_callbacks(table);
  EXPECT_NE(result, nullptr);
  // The address is not null and still counts as missing, so comparing a result with null is not
  // enough to detect a missing call. Null counts as missing too, while the not-implemented stub
  // does not.
  EXPECT_TRUE(vexa_is_missing_icall_addr(result));
  EXPECT_TRUE(vexa_is_missing_icall_addr(nullptr));
  EXPECT_FALSE(vexa_is_missing_icall_addr(stub()));
}

TEST(InternalCallsDeathTest, WrongCallbacksVersionStops) {
  // The callbacks are null because the version has to be checked before any of them is used. The
  // death test runs the call in a child process, so the table installed in this one stays.
  static const VexaIcallTableCallbacks old_version = {2, nullptr, nullptr};
  EXPECT_DEATH(vexa_install_icall_table_callbacks(&old_version), "cb->version == VEXA_ICALL_TABLE_CALLBACKS_VERSION");
  EXPECT_DEATH(vexa_lookup_internal_call(nullptr), "method != NULL");
}

// The compile-time order rule, on small tables.
constexpr const char* kSorted[] = {"System.Array", "System.Buffer", "System.String"};
constexpr const char* kSwapped[] = {"System.Buffer", "System.Array"};
constexpr const char* kRepeated[] = {"Add", "Add"};
static_assert(vexa_icall::names_ascending(kSorted, 3));
static_assert(!vexa_icall::names_ascending(kSwapped, 2));
// The order is strict: equal neighbours are refused as well, so a list that passes holds no name
// twice.
static_assert(!vexa_icall::names_ascending(kRepeated, 2));

TEST_F(InternalCalls, OrderCheckPrintsEachMisplacedName) {
  // Byte offsets of the class names: in "Ab\0Bc" the second name starts at 3.
  const uint16_t two_classes[] = {0, 3};
  // The first row of each class, closed by the total: class 0 owns rows 0 and 1, class 1 owns row
  // 2, and 3 marks the end.
  const uint16_t descs[] = {0, 2, 3};
  // Byte offsets of the one-letter method names, each followed by its NUL.
  const uint16_t three_rows[] = {0, 2, 4};
  struct Case {
    const char* classes;  // two NUL-separated names
    const char* methods;  // three
    const char* printed;
  } cases[] = {
      {"Ab\0Bc", "a\0b\0c", ""},
      {"Bc\0Ab", "a\0b\0c", "class Ab should come before class Bc\n"},
      {"Ab\0Bc", "b\0a\0c", "method a should come before method b\n"},
      {"Ab\0Ab", "a\0a\0c", "method a should come before method a\nclass Ab should come before class Ab\n"},
  };
  for (const Case& c : cases) {
    VexaIcallTableView view = {c.classes, two_classes, 2, descs, c.methods, three_rows};
    Capture out;
    vexa_icall_table_check_order(&view);
    // Equal names count as misplaced, and the last case fixes the order of the report: the methods
    // inside a class come before the class itself.
    EXPECT_EQ(out.printed, c.printed);
  }
  Capture real;
  vexa_icall_table_check_order(vexa_icall_table_view());
  EXPECT_EQ(real.printed, "");
}

// Every internal call of the core library resolves through the table with its
// row's flags, and declares the managed signature the manifest names.
TEST_F(InternalCalls, CoreLibraryInternalCallsMatchTheTable) {
  VexaImage* core = ts_test::corlib();
  icalls();
  ASSERT_NE(core, nullptr);
  uint32_t types = vexa_table_info_get_rows(&core->tables[VEXA_TABLE_TYPEDEF]);
  for (uint32_t row = 1; row <= types; row++) {
    VexaError error;
    // Table rows count from 1, and 0x02000000 marks the token as a TypeDef, so row 5 becomes
    // 0x02000005.
    VexaClass* klass = vexa_class_get_checked(core, 0x02000000u | row, &error);
    vexa_error_cleanup(&error);
    if (!klass) continue;
    vexa_class_setup_methods(klass);
    VexaMethod** methods = vexa_class_get_methods(klass);
    for (uint32_t i = 0; methods && i < vexa_class_get_method_count(klass); i++) {
      VexaMethod* m = methods[i];
      if (!(m->iflags & 0x1000)) continue;  // internalcall
      SCOPED_TRACE(ts_test::text(vexa_method_full_name(m, true)));
      uint32_t flags = 0;
      const void* function = vexa_lookup_internal_call_full_with_flags(m, 0, &flags);
      // A row that leads to the not-implemented stub passes here; what fails is a call the lookup
      // cannot place.
      EXPECT_FALSE(vexa_is_missing_icall_addr(function));
      bool listed = false;
      std::string klass_name = std::string(m_class_get_name_space(klass)) + "." + m_class_get_name(klass);
      std::string desc = ts_test::text(vexa_signature_get_desc(vexa_method_signature(m), 1));
      for (int e = 0; e < vexa_icall_manifest_count; e++) {
        const VexaIcallManifestEntry& entry = vexa_icall_manifest[e];
        std::string key = entry.key;
        // A row fits by its bare name, which then covers every overload, or by name and
        // parameters: Add with the description "long&,long" fits the key "Add(long&,long)".
        if (klass_name != entry.class_name || (key != m->name && key != std::string(m->name) + "(" + desc + ")"))
          continue;
        listed = true;
        EXPECT_EQ(flags, entry.flags);
        std::string sig = entry.signature;
        if (!sig.empty()) {
          // Whatever precedes the first parenthesis in the manifest's signature is ignored and the
          // parameter lists are compared. An empty signature declares nothing to compare.
          EXPECT_EQ(sig.substr(sig.find('(')), "(" + desc + ")");
        }
      }
      // Constructors may go without a row, because those of the core String are redirected before
      // the table is searched.
      EXPECT_TRUE(listed || strcmp(m->name, ".ctor") == 0);
    }
  }
}

}  // namespace
