// The error record: what each setter stores and owns (ASan/LSan catch wrong
// frees and leaks at cleanup), the long message, misuse that stops the
// process, moving, boxing and restoring, and overwriting a record that already
// holds an error.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "eglib/glib.h"
#include "support/fake-collector-services.h"
#include "support/fake-image-services.h"
#include "support/fake-type-system-names.h"
#include "utils/error-internals.h"

namespace {

// These tests drive one error record through its life: error_init, a setter, readers such as
// vexa_error_get_message, and vexa_error_cleanup. They look behind the public VexaError by casting
// it to VexaErrorInternal, so ownership flags, the cached long message and the class or exception
// handle can be checked directly. Fake collector, type-name and image services supply handles,
// classes and pools, and keep counters that show whether a handle was released. After a cleanup
// the record holds a sentinel code, so it needs error_init before its next use; the death tests at
// the end pin that rule.
VexaErrorInternal* in(VexaError* e) { return reinterpret_cast<VexaErrorInternal*>(e); }

// The record is shared by the steps of a test, and TearDown does not clean it up. A test that
// stores an error must therefore call vexa_error_cleanup itself, or the owned texts and handles
// stay behind.
class ErrorRecord : public ::testing::Test {
 protected:
  // The fakes keep their state outside the fixture, so they are reset before each test; otherwise
  // handle counts such as the expected 1 and 0 would depend on which test ran earlier.
  void SetUp() override {
    fake_collector_services::reset_handles();
    fake_type_system_names::reset();
    fake_image_services::reset();
    error_init(&error);
  }
  // The bad-free count is read after the test body, so it also covers the body's own cleanups.
  void TearDown() override {
    EXPECT_EQ(fake_collector_services::bad_frees(), 0u);
    fake_type_system_names::reset();
    fake_image_services::reset();
  }
  VexaError error;
};

TEST_F(ErrorRecord, SettersStoreTheirCodeNamesAndOwnership) {
  // One row per setter. The flags column tells who owns the names: 0 for names the record only
  // borrows, VEXA_ERROR_FREE_STRINGS where the caller hands over heap copies. A formatted message
  // does not set the flag, as "bad 7" with flags 0 shows.
  struct Case {
    const char* what;
    std::function<void(VexaError*)> set;
    // Written as plain numbers in the rows, so that renumbering an error constant fails here.
    // Setters that name an exception class by namespace and name all expect 9.
    int code;
    uint16_t flags;
    const char* name_space;
    const char* name;
    const char* message;
    const char* first_argument;
  } cases[] = {
      {"set_error", [](VexaError* e) { vexa_error_set_error(e, VEXA_ERROR_BAD_IMAGE, "bad %d", 7); }, 5, 0, nullptr,
       nullptr, "bad 7", nullptr},
      {"type_load_name",
       [](VexaError* e) {
         // The two names are heap copies because the record takes them over and cleanup frees
         // them; a literal here would be a wrong free. The last "T" is only a format argument and
         // may stay a literal.
         vexa_error_set_type_load_name(e, vexaeg_g_strdup("T"), vexaeg_g_strdup("A"), "no %s", "T");
       },
       3, VEXA_ERROR_FREE_STRINGS, nullptr, nullptr, "no T", nullptr},
      {"specific", [](VexaError* e) { vexa_error_set_specific(e, VEXA_ERROR_MISSING_FIELD, vexaeg_g_strdup("gone")); },
       2, VEXA_ERROR_FREE_STRINGS, nullptr, nullptr, "gone", nullptr},
      {"generic", [](VexaError* e) { vexa_error_set_generic_error(e, "My.Ns", "MyException", "x"); }, 9, 0, "My.Ns",
       "MyException", "x", nullptr},
      {"not_implemented", [](VexaError* e) { vexa_error_set_not_implemented(e, "m"); }, 9, 0, "System",
       "NotImplementedException", "m", nullptr},
      {"not_built", [](VexaError* e) { vexa_error_set_not_built(e, "the %s wrapper", "unbox"); }, 9, 0, "System",
       "NotImplementedException", "the unbox wrapper is not built yet", nullptr},
      {"execution_engine", [](VexaError* e) { vexa_error_set_execution_engine(e, "m"); }, 9, 0, "System",
       "ExecutionEngineException", "m", nullptr},
      {"not_supported", [](VexaError* e) { vexa_error_set_not_supported(e, "m"); }, 9, 0, "System",
       "NotSupportedException", "m", nullptr},
      {"ambiguous", [](VexaError* e) { vexa_error_set_ambiguous_implementation(e, "m"); }, 9, 0, "System.Runtime",
       "AmbiguousImplementationException", "m", nullptr},
      {"invalid_operation", [](VexaError* e) { vexa_error_set_invalid_operation(e, "m"); }, 9, 0, "System",
       "InvalidOperationException", "m", nullptr},
      {"invalid_cast", [](VexaError* e) { vexa_error_set_invalid_cast(e); }, 9, 0, "System", "InvalidCastException",
       "", nullptr},
      {"invalid_program", [](VexaError* e) { vexa_error_set_invalid_program(e, "m"); }, 12, 0, nullptr, nullptr, "m",
       nullptr},
      {"member_access", [](VexaError* e) { vexa_error_set_member_access(e, "m"); }, 13, 0, nullptr, nullptr, "m",
       nullptr},
      {"out_of_memory", [](VexaError* e) { vexa_error_set_out_of_memory(e, nullptr); }, 6, 0, nullptr, nullptr,
       nullptr, nullptr},
      {"argument_format", [](VexaError* e) { vexa_error_set_argument_format(e, "p", "bad %s", "p"); }, 7, 0, nullptr,
       nullptr, "bad p", "p"},
      {"argument", [](VexaError* e) { vexa_error_set_argument(e, "p", "msg"); }, 7, 0, nullptr, nullptr, "msg", "p"},
      {"argument empty message", [](VexaError* e) { vexa_error_set_argument(e, "p", ""); }, 7, 0, nullptr, nullptr,
       nullptr, "p"},
      {"argument_null", [](VexaError* e) { vexa_error_set_argument_null(e, "p", "null"); }, 11, 0, nullptr, nullptr,
       "null", "p"},
      {"specific + first_argument",
       [](VexaError* e) {
         // Two setters in a row build one error: the second adds the argument name and must keep
         // code 14, the message and the ownership flag set by the first.
         vexa_error_set_specific(e, VEXA_ERROR_ARGUMENT_OUT_OF_RANGE, vexaeg_g_strdup("range"));
         vexa_error_set_first_argument(e, "index");
       },
       14, VEXA_ERROR_FREE_STRINGS, nullptr, nullptr, "range", "index"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous round ended in a cleanup, which leaves the sentinel in the record. Without a
    // new error_init the next setter would stop the process.
    error_init(&error);
    c.set(&error);
    // This is a view of the same storage, not a copy, so it also shows what cleanup does to the
    // record further down.
    VexaErrorInternal* e = in(&error);
    EXPECT_EQ(vexa_error_get_error_code(&error), c.code);
    EXPECT_EQ(e->flags, c.flags);
    EXPECT_STREQ(vexa_error_get_exception_name_space(&error), c.name_space);
    EXPECT_STREQ(vexa_error_get_exception_name(&error), c.name);
    // EXPECT_STREQ tells a null text from an empty one. That matters for two rows: invalid_cast
    // must store "", while set_argument with an empty message must store null.
    EXPECT_STREQ(e->full_message, c.message);
    EXPECT_STREQ(e->first_argument, c.first_argument);
    vexa_error_cleanup(&error);
    EXPECT_EQ(e->error_code, VEXA_ERROR_CLEANUP_CALLED_SENTINEL);
    EXPECT_EQ(e->flags, 0);
  }
}

TEST_F(ErrorRecord, NotVerifiableOwnsTheMethodNameAndKeepsItsClass) {
  VexaClass* klass = fake_type_system_names::new_class("Widget", fake_image_services::new_image("Shop"));
  // The method carries the full text expected after "member:", and its class leads on to the image
  // name: Widget gives the type and Shop the assembly.
  VexaMethod* method = fake_type_system_names::new_method(klass, "Widget:Spin (int)");
  vexa_error_set_not_verifiable(&error, method, "stack %d", 2);
  // The flag covers the strings only; the class stays a plain pointer in the record, and the type
  // and assembly in the message come from it.
  EXPECT_EQ(in(&error)->exn.klass, klass);
  EXPECT_EQ(in(&error)->flags, VEXA_ERROR_FREE_STRINGS);
  EXPECT_STREQ(vexa_error_get_message(&error), "stack 2 assembly:Shop type:Widget member:Widget:Spin (int)");
  vexa_error_cleanup(&error);
}

TEST_F(ErrorRecord, LongMessageFallsBackToClassThenPlaceholdersAndIsCached) {
  VexaClass* klass = fake_type_system_names::new_class("Gadget", fake_image_services::new_image("Tools"));
  // An image without an assembly name: the type can still be named, so only the assembly part
  // falls back to its placeholder.
  VexaClass* orphan = fake_type_system_names::new_class("Orphan", fake_image_services::new_image(nullptr));
  struct Case {
    const char* what;
    std::function<void(VexaError*)> set;
    const char* expected;
  } cases[] = {
      {"no names, no class", [](VexaError* e) { vexa_error_set_type_load_class(e, nullptr, "failed"); },
       "failed assembly:<unknown assembly> type:<unknown type> member:(null)"},
      {"class", [&](VexaError* e) { vexa_error_set_type_load_class(e, klass, "failed"); },
       "failed assembly:Tools type:Gadget member:(null)"},
      {"class of a module without assembly name",
       [&](VexaError* e) { vexa_error_set_type_load_class(e, orphan, "failed"); },
       "failed assembly:<unknown assembly> type:Orphan member:(null)"},
      {"names win over the class",
       [](VexaError* e) { vexa_error_set_type_load_name(e, vexaeg_g_strdup("T"), vexaeg_g_strdup("A"), "f"); },
       "f assembly:A type:T member:(null)"},
      {"no message", [](VexaError* e) { vexa_error_set_out_of_memory(e, nullptr); },
       "(null) assembly:<unknown assembly> type:<unknown type> member:(null)"},
      {"exception instance: class of the object",
       [&](VexaError* e) { vexa_error_set_exception_instance(e, fake_type_system_names::new_object(klass)); },
       "(null) assembly:Tools type:Gadget member:(null)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    error_init(&error);
    c.set(&error);
    // The first call builds the long text and keeps it in the record. The comparison below is of
    // addresses, not characters, so building the text anew on each call would fail even with equal
    // wording.
    const char* first = vexa_error_get_message(&error);
    EXPECT_STREQ(first, c.expected);
    EXPECT_EQ(vexa_error_get_message(&error), first);  // the same text object
    vexa_error_cleanup(&error);
  }
  // One case stored an exception instance and so took a GC handle. Zero here shows that reading
  // the message did not keep the handle alive past cleanup.
  EXPECT_EQ(fake_collector_services::live_handles(), 0u);

  // Codes 1, 2, 4 and 5 return the plain message.
  for (int code : {VEXA_ERROR_MISSING_METHOD, VEXA_ERROR_MISSING_FIELD, VEXA_ERROR_FILE_NOT_FOUND,
                   VEXA_ERROR_BAD_IMAGE}) {
    error_init(&error);
    vexa_error_set_error(&error, code, "plain");
    EXPECT_STREQ(vexa_error_get_message(&error), "plain");
    // Null shows that the long text was not even built for these codes; the caller got the stored
    // message itself.
    EXPECT_EQ(in(&error)->full_message_with_fields, nullptr);
    vexa_error_cleanup(&error);
  }
  // An initialised record without an error has no message, and it owns nothing, so the test may
  // end without a cleanup.
  error_init(&error);
  EXPECT_EQ(vexa_error_get_message(&error), nullptr);
}

TEST_F(ErrorRecord, ExceptionInstanceAndHandleHoldAGCHandleReleasedByCleanup) {
  // The object has no class, since this test follows only the handle's target and count.
  VexaObject* exc = fake_type_system_names::new_object(nullptr);
  vexa_error_set_exception_instance(&error, exc);
  EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_EXCEPTION_INSTANCE);
  EXPECT_EQ(vexa_gchandle_get_target_internal(in(&error)->exn.exception_handle), exc);
  EXPECT_EQ(fake_collector_services::live_handles(), 1u);
  vexa_error_cleanup(&error);
  EXPECT_EQ(fake_collector_services::live_handles(), 0u);

  error_init(&error);
  // This setter takes the address of a variable that holds the object. The target checked below
  // must be exc itself, not the address of slot.
  VexaObject* slot = exc;
  vexa_error_set_exception_handle(&error, &slot);
  EXPECT_EQ(vexa_gchandle_get_target_internal(in(&error)->exn.exception_handle), exc);
  vexa_error_cleanup(&error);
  EXPECT_EQ(fake_collector_services::live_handles(), 0u);
}

TEST_F(ErrorRecord, OverwritingAnErrorReleasesWhatItOwned) {
  // Owned names followed by a borrowing setter: cleanup must not free the
  // borrowed literal (ASan) and the owned names must not leak (LSan).
  vexa_error_set_type_load_name(&error, vexaeg_g_strdup("T"), vexaeg_g_strdup("A"), "first");
  vexa_error_set_argument(&error, "param", "second");
  // The ownership flag must go together with the old names. If it stayed set, cleanup would try to
  // free the literal "param".
  EXPECT_EQ(in(&error)->flags, 0);
  EXPECT_EQ(in(&error)->type_name, nullptr);
  // With T and A gone both parts show placeholders; names left over from the first error would
  // read "assembly:A type:T".
  EXPECT_STREQ(vexa_error_get_message(&error), "second assembly:<unknown assembly> type:<unknown type> member:(null)");
  vexa_error_cleanup(&error);

  // A GC handle followed by a generic error: the handle is released and never
  // read as a class.
  error_init(&error);
  vexa_error_set_exception_instance(&error, fake_type_system_names::new_object(nullptr));
  vexa_error_set_not_supported(&error, "later");
  EXPECT_EQ(fake_collector_services::live_handles(), 0u);
  // The message lookup falls back to this class when there are no names, so a leftover handle
  // value here would be followed as a pointer.
  EXPECT_EQ(in(&error)->exn.klass, nullptr);
  EXPECT_STREQ(vexa_error_get_message(&error),
               "later assembly:<unknown assembly> type:<unknown type> member:(null)");
  vexa_error_cleanup(&error);

  // A cached long message is released too.
  error_init(&error);
  vexa_error_set_invalid_program(&error, "one");
  // Called for its side effect: it fills the cache with the text for "one". Were the cache kept by
  // the next setter, the record would go on reporting "one" after the error had become "two".
  vexa_error_get_message(&error);
  vexa_error_set_invalid_program(&error, "two");
  EXPECT_EQ(in(&error)->full_message_with_fields, nullptr);
  vexa_error_cleanup(&error);
}

// set_generic_error borrows its names and leaves flags at 0, while adding a first argument makes
// the record own its strings. The borrowed names must be copied at that moment, or cleanup would
// free memory that belongs to the caller.
TEST_F(ErrorRecord, FirstArgumentCopiesBorrowedNamesBeforeOwningThem) {
  // Writable arrays instead of literals, because the test overwrites them later. The replacement
  // is as long as the original, 7 characters for "Temp.Ns", so strcpy stays within the array.
  char name_space[] = "Temp.Ns";
  char name[] = "TempException";
  vexa_error_set_generic_error(&error, name_space, name, "m");
  vexa_error_set_first_argument(&error, "arg");
  // The record now owns copies, so the borrowed texts may change or go away.
  strcpy(name_space, "XXXXXXX");
  strcpy(name, "XXXXXXXXXXXXX");
  EXPECT_STREQ(vexa_error_get_exception_name_space(&error), "Temp.Ns");
  EXPECT_STREQ(vexa_error_get_exception_name(&error), "TempException");
  EXPECT_STREQ(in(&error)->first_argument, "arg");
  // A second first argument replaces (and releases) the first.
  vexa_error_set_first_argument(&error, nullptr);
  EXPECT_EQ(in(&error)->first_argument, nullptr);
  vexa_error_cleanup(&error);
}

TEST_F(ErrorRecord, MoveTransfersEverythingAndLeavesTheSourceEmpty) {
  // The target gets no error_init, because the move fills it as a whole.
  VexaError dest;
  // The assembly name may be null; only the type name is handed over here.
  vexa_error_set_type_load_name(&error, vexaeg_g_strdup("T"), nullptr, "moved");
  vexa_error_move(&dest, &error);
  // The source must give up its flags as well as its code, since both records are cleaned up below
  // and the strings may be freed only once.
  EXPECT_TRUE(is_ok(&error));
  EXPECT_EQ(in(&error)->flags, 0);
  EXPECT_STREQ(in(&dest)->type_name, "T");
  EXPECT_STREQ(in(&dest)->full_message, "moved");
  vexa_error_cleanup(&dest);
  vexa_error_cleanup(&error);  // an empty record cleans up to the sentinel
  EXPECT_EQ(in(&error)->error_code, VEXA_ERROR_CLEANUP_CALLED_SENTINEL);
}

TEST_F(ErrorRecord, BoxAndRestore) {
  VexaImage* image = fake_image_services::new_image("Pool");
  VexaClass* klass = fake_type_system_names::new_class("K", image);

  // All texts null: a copy with code and class only, flags exactly "boxed".
  vexa_error_set_type_load_class(&error, klass, nullptr);
  // Boxing copies the error into the image's pool and leaves the source as it was, so the source
  // still needs its own cleanup.
  VexaErrorBoxed* bare = vexa_error_box(&error, image);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->hidden.error_code, VEXA_ERROR_TYPE_LOAD);
  // An exact comparison: texts that were null to begin with must not count as failed copies, so
  // VEXA_ERROR_INCOMPLETE stays clear.
  EXPECT_EQ(bare->hidden.flags, VEXA_ERROR_BOXED);
  EXPECT_EQ(bare->hidden.exn.klass, klass);
  EXPECT_EQ(bare->hidden.full_message, nullptr);
  EXPECT_EQ(bare->image, image);
  vexa_error_cleanup(&error);

  // A full copy, restored into a fresh record that owns its own copies.
  error_init(&error);
  vexa_error_set_type_load_name(&error, vexaeg_g_strdup("T"), vexaeg_g_strdup("A"), "msg");
  vexa_error_set_first_argument(&error, "first");
  VexaErrorBoxed* boxed = vexa_error_box(&error, image);
  // The source is cleaned up before the boxed copy is read, so a copy that merely shared the
  // source's strings would show up under ASan.
  vexa_error_cleanup(&error);
  // VEXA_ERROR_FREE_STRINGS is not carried over: the boxed texts belong to the image's pool, not
  // to the record.
  EXPECT_EQ(boxed->hidden.flags, VEXA_ERROR_BOXED);
  EXPECT_STREQ(boxed->hidden.type_name, "T");

  VexaError restored;
  error_init(&restored);
  // Restoring into a record that already holds an error must release the old one; a lost "to be
  // replaced" text would be reported as a leak.
  vexa_error_set_invalid_program(&restored, "to be replaced");
  EXPECT_TRUE(vexa_error_set_from_boxed(&restored, boxed));
  EXPECT_EQ(in(&restored)->flags, VEXA_ERROR_FREE_STRINGS);
  EXPECT_STREQ(in(&restored)->type_name, "T");
  // Different addresses are required because the restored record frees its strings at cleanup,
  // while the boxed ones stay with the pool.
  EXPECT_NE(in(&restored)->type_name, boxed->hidden.type_name);
  EXPECT_STREQ(vexa_error_get_message(&restored), "msg assembly:A type:T member:(null)");
  vexa_error_cleanup(&restored);

  // A copy into the pool that fails marks the boxed copy incomplete.
  error_init(&error);
  vexa_error_set_type_load_name(&error, vexaeg_g_strdup("T"), vexaeg_g_strdup("A"), "msg");
  // One more pool copy succeeds, then the next fails. The type name is copied first and survives
  // as "T"; the assembly name is the failing copy and stays null, which the flag reports to
  // readers of the box.
  fake_image_services::fail_pool_strdup_after(image, 1);
  VexaErrorBoxed* partial = vexa_error_box(&error, image);
  EXPECT_EQ(partial->hidden.flags, VEXA_ERROR_BOXED | VEXA_ERROR_INCOMPLETE);
  EXPECT_STREQ(partial->hidden.type_name, "T");
  EXPECT_EQ(partial->hidden.assembly_name, nullptr);
  vexa_error_cleanup(&error);
}

using ErrorRecordDeathTest = ErrorRecord;

// EXPECT_DEATH runs its statement in a child process. The record in this process is unchanged by
// it, which is why several checks in a row can use the same one.
TEST_F(ErrorRecordDeathTest, MisuseStopsTheProcess) {
  const char* sentinel = "condition `error_code != VEXA_ERROR_CLEANUP_CALLED_SENTINEL' not met";
  // The first cleanup is legal and leaves the sentinel; each misuse below starts from that state.
  vexa_error_cleanup(&error);
  EXPECT_DEATH(vexa_error_cleanup(&error), sentinel);
  EXPECT_DEATH(vexa_error_get_message(&error), sentinel);
  EXPECT_DEATH(vexa_error_set_not_supported(&error, "x"),
               "condition `error->error_code != VEXA_ERROR_CLEANUP_CALLED_SENTINEL' not met");
#ifdef VEXA_CHECK_ERROR_REUSE
  // Checking builds stop where a cleaned-up record is tested, not at a later setter.
  EXPECT_DEATH((void)is_ok(&error), "used after its cleanup without error_init");
#endif

  VexaImage* image = fake_image_services::new_image("I");
  error_init(&error);
  vexa_error_set_invalid_program(&error, "x");
  VexaErrorBoxed* boxed = vexa_error_box(&error, image);
  vexa_error_cleanup(&error);
  // A boxed record lives in the image's pool and must not be cleaned up like an ordinary one. The
  // parentheses in the expected text are escaped because it is matched as a regular expression.
  EXPECT_DEATH(vexa_error_cleanup(reinterpret_cast<VexaError*>(&boxed->hidden)),
               "condition `!is_boxed_error_flags \\(error_flags\\)' not met");

  error_init(&error);
  vexa_error_set_exception_instance(&error, fake_type_system_names::new_object(nullptr));
  EXPECT_DEATH(vexa_error_box(&error, image), "condition `!is_managed_exception \\(from\\)' not met");
  // Built by hand, since vexa_error_box refuses an exception instance and so cannot produce this
  // input for the restoring side.
  VexaErrorBoxed forged{};
  forged.hidden.error_code = VEXA_ERROR_EXCEPTION_INSTANCE;
  forged.hidden.flags = VEXA_ERROR_BOXED;
  VexaError other;
  error_init(&other);
  EXPECT_DEATH(vexa_error_set_from_boxed(&other, &forged), "condition `!is_managed_exception \\(from\\)' not met");
  // The refused boxing happened in a child, so this process's record still holds its GC handle and
  // has to release it.
  vexa_error_cleanup(&error);
}

}  // namespace
