// The cast and array-store wrappers: their IL against the golden files, the
// kind each array class gets, their identity and flags, and the structural
// checker on them and on hand-broken methods.
#include "il-golden.h"
#include "il-structure-checker.h"
#include "marshal-fixture.h"
#include "metadata/loader/marshal-wrappers.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"

namespace {

using namespace marshal_test;

// Joins the build's golden directory with the family name: "casts" becomes casts.golden in that
// directory.
std::string golden_path(const char* family) { return std::string(MARSHAL_GOLDEN_DIR) + "/" + family + ".golden"; }

// Reads the array class off the declared type of a field of Kinds.Arrays, so a case is chosen by
// field name. A missing class or field is recorded as a failure and gives null; tests that use the
// result in a loop assert on it before going on.
VexaClass* array_field_class(const char* field) {
  VexaClass* arrays = ts_test::find(fixture("Kinds.dll"), "Kinds.Arrays");
  EXPECT_NE(arrays, nullptr);
  VexaClassField* f = arrays ? vexa_class_get_field_from_name(arrays, field) : nullptr;
  EXPECT_NE(f, nullptr) << field;
  return f ? vexa_class_from_vexa_type_internal(f->type.load()) : nullptr;
}

TEST(TypeCheckWrappers, CastWrappersMatchTheirGolden) {
  object_class();
  // The golden holds both renderings in one text, castclass first and a newline between them, so
  // swapping the calls changes the comparison.
  std::string text = il_golden::render(vexa_marshal_get_castclass_with_cache()) + "\n" +
                     il_golden::render(vexa_marshal_get_isinst_with_cache());
  std::string diff = il_golden::compare_with_file(golden_path("casts"), text);
  EXPECT_EQ(diff, "");
}

TEST(TypeCheckWrappers, StoreWrappersMatchTheirGolden) {
  object_class();
  // The static store wrapper comes first, then the virtual ones in the numeric order of their
  // kinds. Renumbering or adding a kind therefore changes the golden text even when no wrapper's
  // IL has changed.
  std::string text = il_golden::render(vexa_marshal_get_stelemref());
  for (int kind = 0; kind < STELEMREF_KIND_COUNT; kind++)
    text += "\n" + il_golden::render(vexa_marshal_get_virtual_stelemref_wrapper(kind));
  EXPECT_EQ(il_golden::compare_with_file(golden_path("stelemref"), text), "");
}

TEST(TypeCheckWrappers, EveryWrapperPassesTheStructuralCheck) {
  object_class();
  std::vector<VexaMethod*> all = {vexa_marshal_get_castclass_with_cache(), vexa_marshal_get_isinst_with_cache(),
                                  vexa_marshal_get_stelemref()};
  // Looping up to STELEMREF_KIND_COUNT brings a newly added kind under the structural check
  // without an edit here.
  for (int kind = 0; kind < STELEMREF_KIND_COUNT; kind++) all.push_back(vexa_marshal_get_virtual_stelemref_wrapper(kind));
  for (VexaMethod* m : all) EXPECT_EQ(il_check::check_method(m), "") << m->name;
}

TEST(TypeCheckWrappers, AreBuiltOncePerProcess) {
  object_class();
  EXPECT_EQ(vexa_marshal_get_castclass_with_cache(), vexa_marshal_get_castclass_with_cache());
  EXPECT_EQ(vexa_marshal_get_stelemref(), vexa_marshal_get_stelemref());
  // Virtual wrappers are kept per kind, so the kind is the whole key: a second request with the
  // same kind must give the same pointer.
  VexaMethod* sealed = vexa_marshal_get_virtual_stelemref_wrapper(STELEMREF_SEALED_CLASS);
  EXPECT_EQ(vexa_marshal_get_virtual_stelemref_wrapper(STELEMREF_SEALED_CLASS), sealed);
  EXPECT_STREQ(sealed->name, "virt_stelemref_sealed_class");
  // These wrappers are called through an array's vtable, so they are virtual instance methods with
  // the array as receiver. That leaves only the index and the value as named parameters. The plain
  // stelemref wrapper is static instead.
  EXPECT_TRUE(sealed->flags & VEXA_METHOD_ATTR_VIRTUAL);
  EXPECT_FALSE(sealed->flags & VEXA_METHOD_ATTR_STATIC);
  EXPECT_EQ(vexa_marshal_get_wrapper_info(sealed)->d.virtual_stelemref.kind, (uint32_t)STELEMREF_SEALED_CLASS);
  const char** names = vexa_marshal_get_param_names(corlib(), sealed);
  ASSERT_NE(names, nullptr);
  EXPECT_STREQ(names[0], "index");
  EXPECT_STREQ(names[1], "value");
  // One signature for the six.
  EXPECT_EQ(vexa_marshal_get_virtual_stelemref_wrapper(STELEMREF_OBJECT)->signature.load(), sealed->signature.load());
  EXPECT_TRUE(vexa_marshal_get_stelemref()->flags & VEXA_METHOD_ATTR_STATIC);
}

TEST(TypeCheckWrappers, ChoosesTheStoreKindByElementClass) {
  object_class();
  struct Case {
    const char* field;
    int kind;
  } cases[] = {
      {"objects", STELEMREF_OBJECT},
      {"sealed", STELEMREF_SEALED_CLASS},
      {"strings", STELEMREF_SEALED_CLASS},
      {"depth6", STELEMREF_CLASS_SMALL_IDEPTH},
      {"depth7", STELEMREF_CLASS},
      {"plain_interface", STELEMREF_INTERFACE},
      {"variant_interface", STELEMREF_COMPLEX},
      {"special_interface", STELEMREF_COMPLEX},
      {"array_of_sealed", STELEMREF_SEALED_CLASS},
      {"array_of_ints", STELEMREF_SEALED_CLASS},
      {"array_of_unsealed", STELEMREF_COMPLEX},
  };
  // The table covers each side of the choice. Sealed element classes, strings among them, take the
  // sealed kind; other classes are split by depth; a plain interface has its own kind, while
  // variant and special ones fall to the complex kind. When the element is itself an array, its
  // own element decides: sealed classes and ints give the sealed kind, an unsealed class the
  // complex one.
  for (const Case& c : cases) {
    VexaClass* array = array_field_class(c.field);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(vexa_marshal_get_stelemref_kind(array), c.kind) << c.field;
    // The lookup by array class must agree with the lookup by kind, so both paths end at one
    // shared method.
    EXPECT_EQ(vexa_marshal_get_virtual_stelemref(array), vexa_marshal_get_virtual_stelemref_wrapper(c.kind)) << c.field;
  }
  // System.Object has depth 1, so D6 and D7 are six and seven deep.
  EXPECT_EQ(array_field_class("depth6")->element_class->idepth, 6);
  // Depths 6 and 7 sit on either side of the limit between the small-depth kind and the general
  // one. If the fixture's hierarchy gained or lost a level, the two cases above would no longer
  // probe that limit.
  EXPECT_EQ(array_field_class("depth7")->element_class->idepth, 7);
}

// Hand-built methods the checker must reject.
VexaMethod* build(void (*body)(VexaMethodBuilder*), VexaExceptionClause* clauses = nullptr, int nclauses = 0) {
  // The body is a plain function pointer, so the lambdas passed in cannot capture anything.
  // Clauses go in before the method is created, and the method is used after its builder is freed.
  VexaMethodBuilder* mb = vexa_mb_new(object_class(), "unchecked", VEXA_WRAPPER_OTHER);
  body(mb);
  if (clauses) vexa_mb_set_clauses(mb, nclauses, clauses);
  VexaMethod* m = vexa_mb_create_method(mb, void_signature(), 8);
  vexa_mb_free(mb);
  return m;
}

TEST(IlStructureChecker, RejectsBrokenMethods) {
  object_class();
  // A branch into the middle of ldc.i4.
  VexaMethod* wrong_target = build([](VexaMethodBuilder* mb) {
    // The long br fills bytes 0 to 4 and its offset counts from byte 5. Offset 1 therefore lands
    // on byte 6, inside the operand of the ldc.i4 at bytes 5 to 9; 1000 is too large for the short
    // one-byte form.
    vexa_mb_emit_byte(mb, 0x38);
    vexa_mb_emit_i4(mb, 1);
    vexa_mb_emit_icon(mb, 1000);
    vexa_mb_emit_byte(mb, 0x26);
    vexa_mb_emit_byte(mb, 0x2A);
  });
  EXPECT_NE(il_check::check_method(wrong_target).find("not an instruction start"), std::string::npos);

  // One path pushes a value the other does not.
  VexaMethod* unbalanced = build([](VexaMethodBuilder* mb) {
    vexa_mb_emit_byte(mb, 0x02);
    // The brfalse jumps over the constant to the ret. The jump arrives with an empty stack and the
    // fall-through with one value, so the depths disagree where the paths meet.
    uint32_t skip = vexa_mb_emit_branch(mb, 0x39);
    vexa_mb_emit_icon(mb, 1);
    vexa_mb_patch_branch(mb, skip);
    vexa_mb_emit_byte(mb, 0x2A);
  });
  EXPECT_NE(il_check::check_method(unbalanced), "");

  // endfinally in the try block rather than in the finally handler.
  static VexaExceptionClause clause = {VEXA_EXCEPTION_CLAUSE_FINALLY, 0, 1, 1, 1, {0}};
  VexaMethod* stray_endfinally = build(
      [](VexaMethodBuilder* mb) {
        // The clause makes byte 0 the try block and byte 1 the handler. The first endfinally is
        // the misplaced one, the second is where it belongs, and the ret at byte 2 lies outside
        // both.
        vexa_mb_emit_byte(mb, 0xDC);
        vexa_mb_emit_byte(mb, 0xDC);
        vexa_mb_emit_byte(mb, 0x2A);
      },
      &clause, 1);
  EXPECT_NE(il_check::check_method(stray_endfinally).find("endfinally outside"), std::string::npos);

  // A local that was never added, and an opcode the runtime does not have.
  VexaMethod* bad_local = build([](VexaMethodBuilder* mb) {
    // No local was added to the builder, so even index 0 is out of range.
    vexa_mb_emit_ldloc(mb, 0);
    vexa_mb_emit_byte(mb, 0x26);
    vexa_mb_emit_byte(mb, 0x2A);
  });
  EXPECT_NE(il_check::check_method(bad_local).find("local 0 out of range"), std::string::npos);
  VexaMethod* unknown = build([](VexaMethodBuilder* mb) {
    vexa_mb_emit_byte(mb, VEXA_CUSTOM_PREFIX);
    vexa_mb_emit_byte(mb, 0x11);
    vexa_mb_emit_byte(mb, 0x2A);
  });
  EXPECT_NE(il_check::check_method(unknown).find("unknown opcode"), std::string::npos);
}

TEST(IlStructureChecker, AcceptsAWellFormedTryFinally) {
  object_class();
  // The try block covers bytes 0 to 5, a nop and the five-byte leave, and the handler is the
  // endfinally at byte 6. The leave's offset of 1 counts from byte 6, so it reaches the ret at
  // byte 7, past the handler.
  static VexaExceptionClause clause = {VEXA_EXCEPTION_CLAUSE_FINALLY, 0, 6, 6, 1, {0}};
  VexaMethod* m = build(
      [](VexaMethodBuilder* mb) {
        vexa_mb_emit_byte(mb, 0x00);
        vexa_mb_emit_byte(mb, 0xDD);  // leave to the ret
        vexa_mb_emit_i4(mb, 1);
        vexa_mb_emit_byte(mb, 0xDC);
        vexa_mb_emit_byte(mb, 0x2A);
      },
      &clause, 1);
  EXPECT_EQ(il_check::check_method(m), "");
}

}  // namespace

namespace {

using namespace marshal_test;

// Class completion puts the wrapper of the element class's kind into the
// vtables of reference-element vectors, all at one slot.
TEST(TypeCheckWrappers, ArrayVtablesHoldTheStoreWrapperOfTheirKind) {
  object_class();
  struct Case {
    const char* field;
    int kind;
  } cases[] = {{"sealed", STELEMREF_SEALED_CLASS}, {"depth7", STELEMREF_CLASS}, {"plain_interface", STELEMREF_INTERFACE}};
  // Stays negative until the first case supplies the slot; later cases must then match it. A
  // shared slot lets one virtual call serve arrays of different store kinds.
  int slot = -1;
  for (const Case& c : cases) {
    VexaClass* array = array_field_class(c.field);
    ASSERT_NE(array, nullptr);
    ASSERT_TRUE(vexa_class_setup_need_stelemref_method(array));
    VexaError error;
    // The class is initialised before its vtable is built, and both steps are checked for failure
    // before the table is read.
    ASSERT_TRUE(vexa_class_init_checked(array, &error)) << c.field;
    vexa_class_setup_vtable(array);
    ASSERT_FALSE(vexa_class_has_failure(array)) << c.field;
    VexaMethod** vtable = vexa_class_get_vtable(array);
    ASSERT_NE(vtable, nullptr) << c.field;
    VexaMethod* wrapper = vexa_marshal_get_virtual_stelemref_wrapper(c.kind);
    // A slot below zero means none was assigned, and it would index before the start of the
    // vtable.
    ASSERT_GE(wrapper->slot, 0);
    if (slot < 0) slot = wrapper->slot;
    EXPECT_EQ(wrapper->slot, slot);
    EXPECT_EQ(vtable[wrapper->slot], wrapper) << c.field;
  }
}

}  // namespace
