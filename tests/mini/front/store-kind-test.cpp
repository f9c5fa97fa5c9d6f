// The CIL store opcode of a type: every kind of value maps to its indirect
// store, and a type no store exists for fails the compile as invalid IL
// instead of stopping the process.
#include <gtest/gtest.h>

#include <string>

#include "front-fixture.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/class-internals.h"
#include "mini/front/method-to-ir.h"
#include "mini/ir/ir-services.h"
#include "utils/error.h"

namespace {

// A compile record with only what these tests set up: a memory pool and an error. Each table row
// builds its own, so a failure recorded for one row cannot show up in the next.
struct Unit {
  VexaCompile cfg{};
  Unit() {
    cfg.mempool = vexa_mempool_new();
    // The error pointer leads back into this same record, so a Unit must stay where it was built:
    // a copy would still report into the original and would destroy the same pool a second time.
    cfg.error = &cfg.error_value;
    error_init(cfg.error);
  }
  ~Unit() {
    vexa_error_cleanup(cfg.error);
    vexa_mempool_destroy(cfg.mempool);
  }
};

// Returns a copy of the class's type, which lets by_ref change its result without touching the
// type the class itself holds.
VexaType by_value(VexaClass* klass) { return *m_class_get_byval_arg(klass); }

// Keeps the element's type code and sets only the by-reference bit. The int32 row therefore still
// carries the int32 code, yet expects CEE_STIND_I, because the bit must win over the code.
VexaType by_ref(VexaClass* klass) {
  VexaType t = by_value(klass);
  t.byref__ = 1;
  return t;
}

// All fields but the code stay zero, so a value type or generic instance made here has no class or
// definition behind it.
VexaType code(int type_code) {
  VexaType t{};
  t.type = (uint8_t)type_code;
  return t;
}

VexaClass* fixture_class(const char* assembly, const char* ns, const char* name) {
  VexaImage* image = front_test::fixture(assembly);
  return image ? vexa_class_from_name(image, ns, name) : nullptr;
}

TEST(FrontStoreKind, EveryValueKindHasItsStore) {
  front_test::fixture("basics");  // the core library
  VexaClass* pair = fixture_class("basics", "Front", "Pair");
  VexaClass* byte_enum = fixture_class("intrinsics", "Intr", "ByteBits");
  VexaClass* wide_enum = fixture_class("intrinsics", "Intr", "WideBits");
  // Checked before the table is built, because by_value dereferences the class and fixture_class
  // can return null.
  ASSERT_TRUE(pair && byte_enum && wide_enum);
  struct Row {
    const char* what;
    VexaType type;
    int stind;
  };
  const Row rows[] = {
      {"bool", by_value(vexa_defaults.boolean_class), CEE_STIND_I1},
      {"sbyte", by_value(vexa_defaults.sbyte_class), CEE_STIND_I1},
      {"char", by_value(vexa_defaults.char_class), CEE_STIND_I2},
      {"ushort", by_value(vexa_defaults.uint16_class), CEE_STIND_I2},
      {"uint", by_value(vexa_defaults.uint32_class), CEE_STIND_I4},
      {"ulong", by_value(vexa_defaults.uint64_class), CEE_STIND_I8},
      {"float", by_value(vexa_defaults.single_class), CEE_STIND_R4},
      {"double", by_value(vexa_defaults.double_class), CEE_STIND_R8},
      {"native int", by_value(vexa_defaults.int_class), CEE_STIND_I},
      {"string", by_value(vexa_defaults.string_class), CEE_STIND_REF},
      {"object", by_value(vexa_defaults.object_class), CEE_STIND_REF},
      {"struct", by_value(pair), CEE_STOBJ},
      {"typed reference", by_value(vexa_defaults.typed_reference_class), CEE_STOBJ},
      // Enums store as their base type.
      {"byte enum", by_value(byte_enum), CEE_STIND_I1},
      {"long enum", by_value(wide_enum), CEE_STIND_I8},
      // A reference to a reference is a reference store; to anything else a native int store.
      {"ref object", by_ref(vexa_defaults.object_class), CEE_STIND_REF},
      {"ref int", by_ref(vexa_defaults.int32_class), CEE_STIND_I},
  };
  for (const Row& row : rows) {
    Unit u;
    VexaType t = row.type;
    EXPECT_EQ(mini_type_to_stind(&u.cfg, &t), row.stind) << row.what;
    // A right opcode is not enough: the compile must also be left without a recorded failure.
    EXPECT_EQ(u.cfg.exception_type, VEXA_EXCEPTION_NONE) << row.what;
  }
}

TEST(FrontStoreKind, TypeWithoutStoreFailsTheCompileAsInvalidProgram) {
  front_test::fixture("basics");
  struct Row {
    const char* what;
    int type_code;
  };
  const Row rows[] = {
      {"end marker", 0x00},  {"void", VEXA_TYPE_VOID},          {"type variable outside shared code", VEXA_TYPE_VAR},
      {"method type variable", VEXA_TYPE_MVAR},                   {"sentinel", 0x41},
      {"pinned", 0x45},      {"code outside the set", 0x7f},    {"value type without a class", VEXA_TYPE_VALUETYPE},
      {"generic instance without a definition", VEXA_TYPE_GENERICINST},
  };
  for (const Row& row : rows) {
    Unit u;
    VexaType t = code(row.type_code);
    // The failure has to appear twice, as -1 to the caller and as an error record on the compile.
    EXPECT_EQ(mini_type_to_stind(&u.cfg, &t), -1) << row.what;
    EXPECT_EQ(u.cfg.exception_type, VEXA_EXCEPTION_ERROR_RECORD) << row.what;
    const char* name = vexa_error_get_exception_name(u.cfg.error);
    // A std::string must not be built from a null pointer, so a missing name becomes a failed
    // comparison, not a crash.
    EXPECT_EQ(std::string(name ? name : ""), "InvalidProgramException") << row.what;
  }
}

}  // namespace
