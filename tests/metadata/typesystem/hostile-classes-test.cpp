// Class loading on hostile metadata: each malformed class of the fixture, and
// each damage the patcher makes to it, ends in a type-load failure of the
// classes concerned while the others load and the process goes on.
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "expected-failures.h"
#include "metadata/image/metadata-tables.h"
#include "tests/support/class-walk.h"
#include "metadata/loader/method-body.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "tests/support/image-patcher.h"
#include "typesystem-fixture.h"

namespace {

using namespace ts_test;

// Loads copies of assemblies with chosen bytes changed and checks which classes fail and with what
// text. Rows and blob indexes are looked up in an undamaged image and stay valid in the copy,
// because the patches overwrite bytes in place and move nothing. The patched bytes go through
// open_damaged, and load_every_class then gathers the failures by class name; the display test
// prints methods of the copy instead. The core library tests run a separate tool on the damaged
// file, since a stop at start-up would end the test process. Each test first makes sure that the
// good core library is loaded here.
std::string fixture_path() { return std::string(TYPESYSTEM_FIXTURE_DIR) + "/Hostile.dll"; }

// Writes the damaged bytes under a folder of their own and opens them as a new assembly.
VexaImage* open_damaged(const std::vector<uint8_t>& bytes) {
  // mkdtemp writes the final name over the X's, so this must be a writable array, and dir may take
  // its text only after the call. The separate folder lets every copy keep the file name
  // Hostile.dll.
  char templ[] = "/tmp/vexa-hostile-XXXXXX";
  std::string dir = mkdtemp(templ) ? templ : "/tmp";
  std::string path = dir + "/Hostile.dll";
  image_patcher::write_file(path, bytes);
  VexaAssembly* assembly = fresh_assembly(path);
  // The file can go only after the assembly has been opened from it, and the folder only after the
  // file, because rmdir takes empty folders only.
  unlink(path.c_str());
  rmdir(dir.c_str());
  return assembly ? assembly->image : nullptr;
}

// The TypeDef row of a class of the fixture (0 when absent).
uint32_t typedef_row(VexaImage* image, const std::string& full) {
  // Table rows count from 1, which leaves 0 free to mean absent. The first row with the name wins.
  for (uint32_t row = 1; row <= vexa_image_get_table_rows(image, VEXA_TABLE_TYPEDEF); row++)
    if (class_walk::class_key(image, row) == full) return row;
  return 0;
}

TEST(HostileClasses, MalformedClassesFailAndTheOthersLoad) {
  ASSERT_NE(corlib(), nullptr);
  // The bytes are unchanged here; the fixture is malformed as built, and the copy just gives the
  // walk a new assembly.
  VexaImage* image = open_damaged(image_patcher::read_file(fixture_path()));
  ASSERT_NE(image, nullptr);
  class_walk::Outcome outcome = class_walk::load_every_class(image);
  const ExpectedFailure expected[] = {
      // The cascade names the type that started it.
      {"Unresolvable.D", "Parent class failed to load (caused by Unresolvable.G`1[System.Int32]: VTable setup"},
      {"Bad.ImplementsClass", "not an interface"},
      {"Bad.ExtendsInterface", "Parent type is an interface"},
      {"Bad.SelfWithObject", "contains itself"},
      {"Bad.Self", "contains itself"},
      {"Bad.PingA", "contains itself"},
      {"Bad.PingB", "contains itself"},
      {"Bad.Expand`1", "nest"},
      {"Bad.InlineNoLength", "Invalid InlineArrayAttribute blob"},
      {"Bad.VarField", ""},
      {"Bad.OpenInstanceField", "generic parameter the class does not declare"},
      {"Bad.OwnArray", ""},
      {"Bad.VoidField", "has type System.Void"},
      {"Bad.EnumA", "bad underlying type"},
      {"Bad.EnumB", "bad underlying type"},
      {"Bad.HoldsEnumA", "bad underlying type"},
      {"Bad.ExplicitLoop", "contains an object field at offset"},
      {"Bad.SeqLoop", "Value type Bad.ExplicitLoop contains itself"},
      {"Bad.UnalignedRef", "not pointer-size aligned"},
      {"Bad.HoldsUnaligned", "caused by Bad.UnalignedRef"},
      {"Bad.UnalignedLater", "not pointer-size aligned"},
      {"Bad.RefThenUnaligned", "Bad.UnalignedLater"},
      {"Bad.UnalignedParent", "not pointer-size aligned"},
      {"Bad.ExplicitChild", "Bad.UnalignedParent"},
      {"Bad.RefEnum", "base type is invalid"},
      {"Bad.PackedHoldsBadEnum", "bad underlying type"},
      {"Bad.UsesExpand", "caused by Bad.Expand`1[System.Int32]"},
      {"Bad.GenericEnum`1", "Enum underlying type is a generic parameter"},
      {"Bad.HoldsGenericEnum", ""},
  };
  expect_failures(outcome, expected);
  // The table names classes that must fail; the equal count rules out any further failure. A new
  // malformed class in the fixture therefore needs a row above.
  EXPECT_EQ(outcome.failed.size(), std::size(expected));
}

// The TypeSpec row whose blob starts with `prefix` (0 when none does).
uint32_t typespec_row(VexaImage* image, const std::vector<uint8_t>& prefix, uint32_t* blob_index) {
  for (uint32_t row = 1; row <= vexa_image_get_table_rows(image, VEXA_TABLE_TYPESPEC); row++) {
    // The decoder counts rows from 0, while the loop and the returned row count from 1.
    uint32_t blob = vexa_metadata_decode_table_row_col(image, VEXA_TABLE_TYPESPEC, (int)row - 1, 0);
    uint32_t len = 0;
    const char* data = vexa_metadata_blob_heap_bounded(image, blob, &len);
    // The length is compared before memcmp so that a blob shorter than the prefix is skipped and
    // not read past its end. *blob_index is written only on a match.
    if (!data || len < prefix.size() || memcmp(data, prefix.data(), prefix.size()) != 0) continue;
    *blob_index = blob;
    return row;
  }
  return 0;
}

// Compares the simple name alone, without the namespace, and returns the first match or 0, so the
// name asked for should be unique among the TypeRefs.
uint32_t typeref_row(VexaImage* image, const char* name) {
  for (uint32_t row = 1; row <= vexa_image_get_table_rows(image, VEXA_TABLE_TYPEREF); row++) {
    uint32_t index = vexa_metadata_decode_table_row_col(image, VEXA_TABLE_TYPEREF, (int)row - 1, VEXA_TYPEREF_NAME);
    if (!strcmp(vexa_metadata_string_heap(image, index), name)) return row;
  }
  return 0;
}

// Damage that makes a walk over metadata endless, or writes where nothing
// may be written: only the classes concerned fail.
TEST(HostileClasses, CyclesAndSelfReferencesFailTheirClasses) {
  ASSERT_NE(corlib(), nullptr);
  VexaImage* clean = fixture("Hostile.dll");
  ASSERT_NE(clean, nullptr);
  // These rows are taken from the clean image and used as patch values below; a missing class
  // would give 0, which the assertion stops before it reaches a cell.
  const uint32_t small = typedef_row(clean, "Patched.Small"), box = typedef_row(clean, "Patched.Box`1");
  const uint32_t inner = typedef_row(clean, "Inner"), inner2 = typedef_row(clean, "Inner2");
  ASSERT_TRUE(small && box && inner && inner2);
  struct Case {
    const char* what;
    // Returns void because the ASSERT macros inside need that. They leave only the lambda, which
    // is why the loop below asks for fatal failures after the call.
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* klass;    // the class the damage concerns
    const char* message;  // a part of its failure message
  } cases[] = {
      {"a TypeSpec whose type argument is the TypeSpec itself",
       [&](std::vector<uint8_t>& bytes) {
         // GENERICINST CLASS Box`1 <1> VALUETYPE Small: the argument becomes the TypeSpec (one-byte
         // coded indexes: the fixture declares these classes early).
         uint32_t blob = 0;
         uint32_t row = typespec_row(clean, {0x15, 0x12, (uint8_t)(box << 2), 0x01, 0x11, (uint8_t)(small << 2)}, &blob);
         ASSERT_NE(row, 0u);
         // Byte 5 holds the coded index of Small. In a coded index of this kind the low two bits
         // choose the table (0 TypeDef, 1 TypeRef, 2 TypeSpec) and the rest is the row, so
         // TypeSpec row 3 becomes 14. One byte holds values below 0x80, that is rows up to 31.
         ASSERT_TRUE(image_patcher::patch_blob_byte(bytes, blob, 5, (uint8_t)((row << 2) | 2)));
       },
       "Patched.UsesSpec", "refers to itself or nests too deeply"},
      {"TypeRefs whose resolution scopes name each other",
       [&](std::vector<uint8_t>& bytes) {
         uint32_t outer = typeref_row(clean, "DebuggableAttribute"), modes = typeref_row(clean, "DebuggingModes");
         ASSERT_TRUE(outer && modes);
         // In a resolution scope the low bits 3 mean a TypeRef. DebuggingModes is nested in
         // DebuggableAttribute and already names it as its scope, so pointing the outer one back
         // at the inner one closes the cycle.
         ASSERT_TRUE(image_patcher::patch_cell(bytes, VEXA_TABLE_TYPEREF, outer, VEXA_TYPEREF_SCOPE, (modes << 2) | 3));
       },
       "Patched.UsesNested", "has a cycle of resolution scopes"},
      {"a class nested in itself",
       [&](std::vector<uint8_t>& bytes) {
         // Column 1 is the enclosing class, a plain TypeDef row without tag bits.
         ASSERT_TRUE(image_patcher::patch_cell(bytes, VEXA_TABLE_NESTEDCLASS, 1, 1, inner));
       },
       "Inner", "Cycle found in the enclosing types"},
      {"two classes nested in each other",
       [&](std::vector<uint8_t>& bytes) {
         ASSERT_TRUE(image_patcher::patch_cell(bytes, VEXA_TABLE_NESTEDCLASS, 1, 1, inner2));
         ASSERT_TRUE(image_patcher::patch_cell(bytes, VEXA_TABLE_NESTEDCLASS, 2, 1, inner));
       },
       "Inner", "Cycle found in the enclosing types"},
      {"a function-pointer TypeSpec as an interface",
       [&](std::vector<uint8_t>& bytes) {
         // 0x1b is the element type of a function pointer, so a prefix of one byte is enough to
         // find the TypeSpec.
         uint32_t blob = 0, spec = typespec_row(clean, {0x1b}, &blob);
         uint32_t impl = 0;
         // Column 0 of an InterfaceImpl row is the implementing class and column 1 the interface.
         // The search stops at the first row of the class, because impl is then no longer 0.
         for (uint32_t row = 1; row <= vexa_image_get_table_rows(clean, VEXA_TABLE_INTERFACEIMPL) && !impl; row++)
           if (image_patcher::read_cell(bytes, VEXA_TABLE_INTERFACEIMPL, row, 0) ==
               typedef_row(clean, "Patched.ImplementsPointer"))
             impl = row;
         ASSERT_TRUE(spec && impl);
         ASSERT_TRUE(image_patcher::patch_cell(bytes, VEXA_TABLE_INTERFACEIMPL, impl, 1, (spec << 2) | 2));
       },
       "Patched.ImplementsPointer", "not an interface"},
      {"an instance reference field with the RVA-data flag",
       [&](std::vector<uint8_t>& bytes) {
         const uint32_t klass = typedef_row(clean, "Patched.InstanceRva");
         // The field list cell is the row of the first field, counted from 1, so it can be used as
         // a Field row without adjustment.
         const uint32_t field = image_patcher::read_cell(bytes, VEXA_TABLE_TYPEDEF, klass, VEXA_TYPEDEF_FIELD_LIST);
         const uint32_t flags = image_patcher::read_cell(bytes, VEXA_TABLE_FIELD, field, 0);
         // Only the flag is added, with no row in the FieldRVA table; the field stays an instance
         // field.
         ASSERT_TRUE(image_patcher::patch_cell(bytes, VEXA_TABLE_FIELD, field, 0, flags | 0x0100));
       },
       "Patched.InstanceRva", "has RVA data but is not static"},
      {"layout bits that are both sequential and explicit",
       [&](std::vector<uint8_t>& bytes) {
         const uint32_t klass = typedef_row(clean, "Patched.BothLayouts");
         const uint32_t flags = image_patcher::read_cell(bytes, VEXA_TABLE_TYPEDEF, klass, VEXA_TYPEDEF_FLAGS);
         // Sequential is 0x08 and explicit is 0x10. Setting 0x18 gives both, whichever the class
         // had before.
         ASSERT_TRUE(image_patcher::patch_cell(bytes, VEXA_TABLE_TYPEDEF, klass, VEXA_TYPEDEF_FLAGS, flags | 0x18));
       },
       "Patched.BothLayouts", "invalid layout"},
      {"a class whose parent is <Module>",
       [&](std::vector<uint8_t>& bytes) {
         // Tag 0 is a TypeDef and row 1 of that table is <Module>, so the cell becomes 4.
         ASSERT_TRUE(image_patcher::patch_cell(bytes, VEXA_TABLE_TYPEDEF, typedef_row(clean, "Patched.Child"),
                                               VEXA_TYPEDEF_EXTENDS, (1u << 2) | 0));
       },
       "Patched.Child", "Parent type is the module's global type"},
      {"RVA data on a literal static field",
       [&](std::vector<uint8_t>& bytes) {
         VexaClass* k = find(clean, "Patched.HasRva");
         ASSERT_NE(k, nullptr);
         // The first field index counts from 0 and patch_cell rows from 1, hence the + 1. The
         // value replaces all flags of the field; among its bits are static (0x10), literal (0x40)
         // and RVA data (0x100).
         ASSERT_TRUE(image_patcher::patch_cell(bytes, VEXA_TABLE_FIELD, vexa_class_get_first_field_idx(k) + 1,
                                               VEXA_FIELD_FLAGS, 0x7ff8));
       },
       "Patched.HasRva", "has RVA data but no static storage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the bytes on disk, so the damages do not add up.
    std::vector<uint8_t> bytes = image_patcher::read_file(fixture_path());
    c.damage(bytes);
    // A failed ASSERT in the damage ends only the lambda. Without this check a half-patched copy
    // would be loaded and judged.
    if (HasFatalFailure()) return;
    VexaImage* image = open_damaged(bytes);
    ASSERT_NE(image, nullptr);
    class_walk::Outcome outcome = class_walk::load_every_class(image);
    auto it = outcome.failed.find(c.klass);
    ASSERT_NE(it, outcome.failed.end());
    EXPECT_NE(it->second.find(c.message), std::string::npos) << it->second;
    // Besides the malformed classes of the fixture only the class concerned fails.
    for (auto& [name, message] : outcome.failed)
      EXPECT_TRUE(name.rfind("Bad.", 0) == 0 || name == "Unresolvable.D" || name == c.klass) << name << ": " << message;
  }
}

// The method of a class of an image by name.
VexaMethod* method_named(VexaImage* image, const char* klass, const char* name) {
  // The lookup goes by image because a method found in the clean image belongs to that image; a
  // damaged copy has its own method objects.
  VexaClass* k = find(image, klass);
  if (!k) return nullptr;
  return vexa_class_get_method_from_name(k, name, -1);
}

// Printing what a damaged image holds: a text that shows the damage, never a stop.
TEST(HostileDisplay, DamagedSignaturesAndBranchTargetsPrint) {
  ASSERT_NE(corlib(), nullptr);
  VexaImage* clean = fixture("Hostile.dll");
  ASSERT_NE(clean, nullptr);
  // A custom modifier naming a type that does not resolve.
  VexaMethod* mod = method_named(clean, "Display.Shown", "Mod");
  ASSERT_NE(mod, nullptr);
  EXPECT_EQ(text(vexa_method_get_name_full(mod, 1, 0, VEXA_TYPE_NAME_FORMAT_IL)),
            "Display.Shown:Mod (int modopt(<unresolved>))");

  // A MethodDef signature with the calling convention of a MethodSpec instantiation (0x0A): no return type.
  VexaMethod* plain = method_named(clean, "Display.Shown", "Plain");
  ASSERT_NE(plain, nullptr);
  // The top byte of a token is the table and the low 24 bits are the row: 0x06000005 is row 5 of
  // the method table.
  const uint32_t row = plain->token & 0xFFFFFF;
  const uint32_t sig = vexa_metadata_decode_table_row_col(clean, VEXA_TABLE_METHOD, (int)row - 1, VEXA_METHOD_SIGNATURE);
  std::vector<uint8_t> bytes = image_patcher::read_file(fixture_path());
  // Offset 0 is the first byte of the signature itself, where the calling convention stands.
  ASSERT_TRUE(image_patcher::patch_blob_byte(bytes, sig, 0, 0x0A));
  VexaImage* damaged = open_damaged(bytes);
  ASSERT_NE(damaged, nullptr);
  VexaMethod* bad = method_named(damaged, "Display.Shown", "Plain");
  ASSERT_NE(bad, nullptr);
  VexaError error;
  EXPECT_EQ(vexa_method_signature_checked(bad, &error), nullptr);
  EXPECT_NE(std::string(vexa_error_get_message(&error)).find("calling convention of a generic instantiation"), std::string::npos);
  // The error object is used again for the method header below, so it is cleaned up first.
  vexa_error_cleanup(&error);
  // The signature cannot be read, yet printing must still give the method's name; the rest of the
  // text is left open.
  EXPECT_NE(text(vexa_method_get_name_full(bad, 1, 1, VEXA_TYPE_NAME_FORMAT_IL)).find("Plain"), std::string::npos);

  // A branch whose operand points past the largest offset: the target wraps, as IL offset arithmetic does.
  const std::vector<uint8_t> jump = {0x38, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2a};
  // The body is found by its bytes: a br (0x38) with the four-byte operand 3, three nops and a
  // ret. The branch ends at offset 5, so its target is 5 + 3 = 8, the ret.
  auto at = std::search(bytes.begin(), bytes.end(), jump.begin(), jump.end());
  ASSERT_NE(at, bytes.end());
  // at[0] is the opcode and stays. The operand is little-endian and becomes 0x7fffffff, so the
  // target is 5 + 0x7fffffff = 0x80000004.
  at[1] = 0xff, at[2] = 0xff, at[3] = 0xff, at[4] = 0x7f;
  // This copy carries both damages, as the signature byte patched above is still in bytes.
  damaged = open_damaged(bytes);
  ASSERT_NE(damaged, nullptr);
  VexaMethod* far = method_named(damaged, "Display.Shown", "Jump");
  ASSERT_NE(far, nullptr);
  VexaMethodHeader* header = vexa_method_get_header_checked(far, &error);
  ASSERT_NE(header, nullptr);
  // The end pointer stops after the five bytes of the br, so one line is printed.
  EXPECT_EQ(text(vexa_disasm_code(nullptr, far, header->code, header->code + 5)), "IL_0000: br        IL_80000004\n");
  vexa_metadata_free_mh(header);
}

// The row of the method `name` of class `klass` of the core library (0 when absent).
uint32_t corlib_method_row(const char* klass, const char* name) {
  VexaClass* k = find(corlib(), klass);
  if (!k) return 0;
  // The first index counts from 0 and the returned row from 1: with first 10 and i 2, index 12 is
  // read and row 13 returned. Among overloads the first one is taken.
  const uint32_t first = vexa_class_get_first_method_idx(k);
  for (uint32_t i = 0; i < vexa_class_get_method_count(k); i++) {
    uint32_t index = vexa_metadata_decode_table_row_col(corlib(), VEXA_TABLE_METHOD, (int)(first + i), 3);
    if (!strcmp(vexa_metadata_string_heap(corlib(), index), name)) return first + i + 1;
  }
  return 0;
}

// A damaged core library stops start-up (the tool's class report) with a
// message that names the file, never with an assertion.
TEST(HostileCoreLibrary, StopsNameTheFileOrLoadsOn) {
  ASSERT_NE(corlib(), nullptr);
  const std::string core = std::string(VEXA_CORLIB_DIR) + "/System.Private.CoreLib.dll";
  const uint32_t finalize = corlib_method_row("System.Object", "Finalize");
  const uint32_t to_string = corlib_method_row("System.Object", "ToString");
  const uint32_t int32 = typedef_row(corlib(), "System.Int32");
  const uint32_t array = typedef_row(corlib(), "System.Array"), string = typedef_row(corlib(), "System.String");
  // The order of String and Array matters as well: the field list damage walks the rows from
  // String up to Array and would change nothing if Array came first.
  ASSERT_TRUE(finalize && to_string && int32 && array && string && string < array);
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* message;  // the stop's text; null when the classes load on
  } cases[] = {
      {"System.Object without a Finalize method",
       [&](std::vector<uint8_t>& bytes) {
         // A name cell is an index into the string heap, so a rename can reuse the index of a name
         // that is already there. Finalize becomes a second ToString.
         uint32_t name = image_patcher::read_cell(bytes, VEXA_TABLE_METHOD, to_string, 3);
         ASSERT_TRUE(image_patcher::patch_cell(bytes, VEXA_TABLE_METHOD, finalize, 3, name));
       },
       "Runtime critical type System.Object in "},
      {"System.Int32 renamed",
       [&](std::vector<uint8_t>& bytes) {
         uint32_t name = image_patcher::read_cell(bytes, VEXA_TABLE_METHOD, finalize, 3);
         ASSERT_TRUE(image_patcher::patch_cell(bytes, VEXA_TABLE_TYPEDEF, int32, VEXA_TYPEDEF_NAME, name));
       },
       "Runtime critical type System.Int32 not found in "},
      {"System.Array given the last fields of System.String",
       [&](std::vector<uint8_t>& bytes) {
         // String's fields are _stringLength, _firstChar, Empty: every class
         // from the one after String to Array starts its list at _firstChar.
         const uint32_t first_char =
             image_patcher::read_cell(bytes, VEXA_TABLE_TYPEDEF, string, VEXA_TYPEDEF_FIELD_LIST) + 1;
         // A class's fields run from its own start to the start of the next row. With the same
         // start in all these rows, String keeps one field, the classes between have none, and
         // Array takes everything from _firstChar to the row after it.
         for (uint32_t row = string + 1; row <= array; row++)
           ASSERT_TRUE(image_patcher::patch_cell(bytes, VEXA_TABLE_TYPEDEF, row, VEXA_TYPEDEF_FIELD_LIST, first_char));
       },
       "Runtime critical type System.Array in "},
      // The classes that implement IEnumerable<T> fail; start-up needs none of them.
      {"the first TypeSpec of an invalid element type",
       [&](std::vector<uint8_t>& bytes) {
         uint32_t blob = image_patcher::read_cell(bytes, VEXA_TABLE_TYPESPEC, 1, 0);
         // The first byte of a TypeSpec blob is its outermost element type, so the whole type
         // becomes unreadable.
         ASSERT_TRUE(image_patcher::patch_blob_byte(bytes, blob, 0, 0x30));
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = image_patcher::read_file(core);
    c.damage(bytes);
    if (HasFatalFailure()) return;
    char templ[] = "/tmp/vexa-corlib-XXXXXX";
    // Asserted, since the folder name goes into the shell commands below, down to the rm -rf.
    ASSERT_NE(mkdtemp(templ), nullptr);
    const std::string dir = templ, file = dir + "/System.Private.CoreLib.dll";
    image_patcher::write_file(file, bytes);
    // VEXA_PATH names the folder of the damaged copy, which keeps the library's file name. Both
    // output streams go to one file, so a message is found whichever stream it is written to.
    const std::string cmd = "VEXA_PATH='" + dir + "' '" METADUMP_EXE "' --classes '" + file + "' > '" + dir +
                            "/out' 2>&1";
    const int status = std::system(cmd.c_str());
    std::vector<uint8_t> out = image_patcher::read_file(dir + "/out");
    const std::string text_out(out.begin(), out.end());
    if (c.message) {
      // Any end other than a normal exit with 0 counts here, a signal included, so the text checks
      // below must tell a proper stop from a crash.
      EXPECT_NE(status, 0);
      // The messages in the table end in "in ", so adding the path demands that the stop names
      // this very file.
      EXPECT_NE(text_out.find(std::string(c.message) + file), std::string::npos) << text_out;
    } else {
      EXPECT_EQ(status, 0) << text_out;
    }
    EXPECT_EQ(text_out.find("Assertion"), std::string::npos) << text_out;
    // The checks after the run are EXPECTs, which do not leave the loop, so the folder is removed
    // even when they fail.
    std::system(("rm -rf '" + dir + "'").c_str());
  }
}

}  // namespace
