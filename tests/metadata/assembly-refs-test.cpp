// Assembly references, the custom-attribute walk, friend assemblies, the
// optimiser switch and closing, on an entry assembly and the libraries of a
// bundle-like directory.
#include <gtest/gtest.h>

#include "assembly-test-support.h"
#include "metadata/loader/custom-attr-foreach.h"

namespace {

using namespace asm_test;

// Failure is reported with EXPECT because gtest's ASSERT macros return without a value and so
// cannot be used in a function that returns a pointer. The caller still receives null, so each
// test asserts on the result before using it.
VexaAssembly* open_app() {
  VexaImageOpenStatus status;
  VexaAssembly* app = vexa_assembly_open(fixture("App.exe").c_str(), &status);
  EXPECT_NE(app, nullptr) << status;
  return app;
}

// A name's position in the result is the zero-based index that the loading calls take. A null name
// becomes "?", since building a std::string from null is undefined.
std::vector<std::string> ref_names(VexaImage* image) {
  std::vector<std::string> names;
  for (uint32_t i = 0; i < vexa_image_get_table_rows(image, VEXA_TABLE_ASSEMBLYREF); i++) {
    VexaAssemblyName n;
    vexa_assembly_get_assemblyref(image, (int)i, &n);
    names.push_back(n.name ? n.name : "?");
  }
  return names;
}

#ifdef VEXA_CORLIB_PATH
TEST(AssemblyRefs, EveryReferenceOfAnEntryAssemblyIsResolvedOrRecordedMissing) {
  // The scope has to outlive the loads below: references are searched for in these directories,
  // and the destructor clears the path again.
  PathScope path({loading_dir(), managed_dir()});
  // Answers are final, so the image must be one whose references nobody asked for yet.
  VexaImageOpenStatus status;
  VexaAssembly* app = open_fresh("App.exe", &status);
  ASSERT_NE(app, nullptr) << status;
  VexaImage* image = app->image;
  std::vector<std::string> names = ref_names(image);
  // The fixed indexes used below depend on this exact order, so a changed fixture stops the test
  // here.
  ASSERT_EQ(names, (std::vector<std::string>{"System.Private.CoreLib", "LibA", "LibB", "Missing"}));
  for (int i = 0; i < (int)names.size(); i++)
    vexa_assembly_load_reference(image, i);
  for (int i = 0; i < 3; i++) {
    VexaAssembly* r = vexa_image_get_reference(image, i);
    ASSERT_NE(r, nullptr) << names[i];
    EXPECT_EQ(std::string(r->aname.name), names[i]);
    EXPECT_GE(r->ref_count, 2);  // its context and this image
  }
  // The array holds a marker for a failed lookup while the getter turns that marker into null, so
  // both views are checked.
  EXPECT_EQ(image->references[3], REFERENCE_MISSING);
  EXPECT_EQ(vexa_image_get_reference(image, 3), nullptr);
  // A stored answer is final: asking again probes nothing.
  RecordingScope rec;
  // One failed and one successful answer are asked for again. The recorder starts only after the
  // first round of loads, so the probes of that round do not count.
  vexa_assembly_load_reference(image, 3);
  vexa_assembly_load_reference(image, 1);
  EXPECT_TRUE(rec.events().empty());
}
#endif

// With the four references of App.exe the indexes tried are 4, 44 and -1.
TEST(AssemblyRefs, IndexesOutsideTheTableAreMissingReferences) {
  VexaAssembly* app = open_app();
  ASSERT_NE(app, nullptr);
  uint32_t rows = vexa_image_get_table_rows(app->image, VEXA_TABLE_ASSEMBLYREF);
  RecordingScope rec;
  vexa_assembly_load_reference(app->image, (int)rows);       // the spare entry
  vexa_assembly_load_reference(app->image, (int)rows + 40);  // past the array
  vexa_assembly_load_reference(app->image, -1);
  // Only the spare entry may be read straight from the array. Index 44 lies beyond it and is asked
  // for through the getter.
  EXPECT_EQ(app->image->references[rows], REFERENCE_MISSING);
  EXPECT_EQ(vexa_image_get_reference(app->image, (int)rows + 40), nullptr);
  EXPECT_TRUE(rec.events().empty());  // nothing was probed
  VexaAssemblyName n;
  VexaError error;
  // The checked call reports a bad row by returning false and filling the error, which the test
  // then has to clean up.
  EXPECT_FALSE(vexa_assembly_get_assemblyref_checked(app->image, (int)rows, &n, &error));
  EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_BAD_IMAGE);
  vexa_error_cleanup(&error);
}

TEST(AssemblyRefs, PublicKeyTokensOfReferencesAreLowerCaseHex) {
  VexaAssembly* app = open_app();
  ASSERT_NE(app, nullptr);
  VexaAssemblyName n;
  VexaError error;
  ASSERT_TRUE(vexa_assembly_get_assemblyref_checked(app->image, 2, &n, &error));
  EXPECT_STREQ(n.name, "LibB");
  EXPECT_STREQ(n.public_key_token, "0102030405060708");
  EXPECT_EQ(n.major, 2);
  // The name structure is reused on purpose of the call: a token left over from LibB would show up
  // in this comparison.
  ASSERT_TRUE(vexa_assembly_get_assemblyref_checked(app->image, 1, &n, &error));
  EXPECT_STREQ(n.public_key_token, "");
}

TEST(AssemblyRefs, TheAssemblyAttributeWalkNamesEachAttributeClass) {
  VexaAssembly* app = open_app();
  ASSERT_NE(app, nullptr);
  std::vector<std::string> seen;
  // The callback captures nothing, so the list it fills travels through the user data pointer.
  // Returning 0 keeps the walk going.
  vexa_assembly_metadata_foreach_custom_attr(
      app,
      [](VexaImage*, uint32_t scope, const char* ns, const char* name, uint32_t ctor, uint32_t*, void* ud) {
        // The top byte of a metadata token names its table, so 0x0A000002 shifted right by 24
        // gives 0x0A.
        EXPECT_EQ(ctor >> 24, 0x0Au);  // MemberRef constructors
        EXPECT_NE(scope, 0u);          // reached through a TypeRef
        static_cast<std::vector<std::string>*>(ud)->push_back(std::string(ns) + "." + name);
        return 0;
      },
      &seen);
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen.back(), "System.Diagnostics.DebuggableAttribute");
  // A non-zero answer stops the walk.
  int calls = 0;
  vexa_assembly_metadata_foreach_custom_attr(
      app, [](VexaImage*, uint32_t, const char*, const char*, uint32_t, uint32_t*, void* ud) {
        ++*static_cast<int*>(ud);
        return 1;
      },
      &calls);
  EXPECT_EQ(calls, 1);
}

TEST(AssemblyRefs, FriendAttributesAreReadWithinTheirBlobs) {
  VexaAssembly* app = open_app();
  ASSERT_NE(app, nullptr);
  vexa_assembly_load_friends(app);
  // Appending the names again would make both lists two long, and the length checks below would
  // fail.
  vexa_assembly_load_friends(app);  // read once
  ASSERT_EQ(vexaeg_g_slist_length(app->friend_assembly_names), 1u);
  EXPECT_STREQ(static_cast<VexaAssemblyName*>(app->friend_assembly_names->data)->name, "Friend1");
  ASSERT_EQ(vexaeg_g_slist_length(app->ignores_checks_assembly_names), 1u);
  EXPECT_STREQ(static_cast<VexaAssemblyName*>(app->ignores_checks_assembly_names->data)->name, "Other");

  // The last two cases mark the lower size limit: three bytes are rejected, while four bytes with
  // a zero length give an empty string, which is distinct from null.
  struct Case {
    std::vector<uint8_t> blob;
    const char* text;  // null: rejected
  } cases[] = {
      {{0x01, 0x00, 0x03, 'a', 'b', 'c', 0, 0}, "abc"},
      {{0x01, 0x00, 0x03, 'a', 'b'}, nullptr},        // length past the end
      {{0x01, 0x00, 0xC0, 0x00}, nullptr},             // truncated compressed length
      {{0x01, 0x00, 0xFF, 0x00}, nullptr},             // null string
      {{0x02, 0x00, 0x01, 'a'}, nullptr},              // wrong prolog
      {{0x01, 0x00, 0x00}, nullptr},                   // shorter than 4 bytes
      {{0x01, 0x00, 0x00, 0x00}, ""},
  };
  for (auto& c : cases) {
    // The returned text belongs to the caller and is released at the end of each round, where
    // rejected cases pass null.
    char* text = vexa_friend_attribute_blob_string(c.blob.data(), (uint32_t)c.blob.size());
    if (c.text) {
      ASSERT_NE(text, nullptr);
      EXPECT_STREQ(text, c.text);
    } else {
      EXPECT_EQ(text, nullptr);
    }
    vexaeg_g_free(text);
  }
}

TEST(AssemblyRefs, DebuggableAttributeSwitchesTheOptimiserOnlyWhenItsBlobAnswers) {
  VexaAssembly* app = open_app();
  ASSERT_NE(app, nullptr);
  EXPECT_TRUE(vexa_assembly_is_jit_optimizer_disabled(app));
  // Asking a second time must give the same answer as the first.
  EXPECT_TRUE(vexa_assembly_is_jit_optimizer_disabled(app));
  VexaImageOpenStatus status;
  const char* others[] = {"LibA.dll", "LibB/LibB.dll", "fr/LibA.resources.dll"};
  // The answer belongs to one assembly, so the true result for App.exe must not carry over to
  // these.
  for (const char* f : others) {
    VexaAssembly* a = vexa_assembly_open(fixture(f).c_str(), &status);
    ASSERT_NE(a, nullptr) << f;
    EXPECT_FALSE(vexa_assembly_is_jit_optimizer_disabled(a)) << f;
  }
  // An answer of -1 means the blob decides nothing, which is kept apart from 0. In both kinds the
  // fourth byte settles the result: changing it from 1 to 0 turns the answer from 1 to 0. Kind 1
  // answers from six bytes but not from five, kind 2 from four but not from three.
  struct Case {
    std::vector<uint8_t> blob;
    int kind;
    int answer;
  } cases[] = {
      {{0x01, 0x00, 0x07, 0x01, 0x00, 0x00, 0x00, 0x00}, 1, 1},
      {{0x01, 0x00, 0x07, 0x00, 0x00, 0x00}, 1, 0},
      {{0x01, 0x00, 0x07, 0x01, 0x00}, 1, -1},  // too short
      {{0x00, 0x01, 0x07, 0x01, 0x00, 0x00}, 1, -1},  // wrong prolog
      {{0x01, 0x00, 0x01, 0x01}, 2, 1},
      {{0x01, 0x00, 0x01, 0x00}, 2, 0},
      {{0x01, 0x00, 0x01}, 2, -1},
      {{0x01}, 2, -1},
  };
  for (auto& c : cases)
    EXPECT_EQ(vexa_debuggable_attribute_blob_answer(c.blob.data(), (uint32_t)c.blob.size(), c.kind), c.answer);
}

TEST(AssemblyRefs, ClosingOnlyDecrementsWhileReferencesRemain) {
  // The marker stored for a missing reference can be passed to the close call, which answers 0 for
  // it.
  EXPECT_EQ(vexa_assembly_close_except_image_pools(REFERENCE_MISSING), 0);
  VexaImageOpenStatus status;
  VexaAssembly* a = vexa_assembly_open(fixture("LibA.dll").c_str(), &status);
  ASSERT_NE(a, nullptr);
  // The count is read rather than assumed, because other holders may already have references to
  // LibA. The added reference and the close cancel out, so the count goes from n to n + 1 and back
  // to n.
  int32_t refs = a->ref_count;
  vexa_assembly_addref(a);
  EXPECT_EQ(vexa_assembly_close_except_image_pools(a), 0);
  EXPECT_EQ(a->ref_count, refs);
  // The image still points back to its assembly, which shows that the close did not start taking
  // it apart.
  EXPECT_EQ(a->image->assembly, a);
}

}  // namespace
