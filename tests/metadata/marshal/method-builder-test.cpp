// The method builder: the bytes of its shortest-form emitters, branch
// patching, buffer growth, data tokens and what method creation makes of a
// builder (header, static flag, max stack, data array, dynamic records).
#include <string.h>

#include "marshal-fixture.h"
#include "metadata/objects/exceptions.h"

namespace {

using namespace marshal_test;
using Bytes = std::vector<uint8_t>;

// Owns mb for one scope, so the builder is freed even when an ASSERT leaves the test early. It
// must not be copied, since both copies would free the same mb.
struct Builder {
  VexaMethodBuilder* mb;
  explicit Builder(bool dynamic = false, const char* name = "test")
      : mb(dynamic ? vexa_mb_new_dynamic(object_class(), name, VEXA_WRAPPER_OTHER)
                   : vexa_mb_new(object_class(), name, VEXA_WRAPPER_OTHER)) {}
  ~Builder() { vexa_mb_free(mb); }
};

// One row of the emitter table: emit is called on an empty builder with value, and bytes is the
// whole buffer expected afterwards.
struct EmitCase {
  const char* what;
  void (*emit)(VexaMethodBuilder* mb, int32_t value);
  int32_t value;
  Bytes bytes;
};

// These adapters give emitters with different parameter types the one signature that
// EmitCase::emit can point to.
void icon(VexaMethodBuilder* mb, int32_t v) { vexa_mb_emit_icon(mb, v); }
void ldarg(VexaMethodBuilder* mb, int32_t v) { vexa_mb_emit_ldarg(mb, (uint32_t)v); }
void ldarga(VexaMethodBuilder* mb, int32_t v) { vexa_mb_emit_ldarg_addr(mb, (uint32_t)v); }
void ldloc(VexaMethodBuilder* mb, int32_t v) { vexa_mb_emit_ldloc(mb, (uint32_t)v); }
void ldloca(VexaMethodBuilder* mb, int32_t v) { vexa_mb_emit_ldloc_addr(mb, (uint32_t)v); }
void stloc(VexaMethodBuilder* mb, int32_t v) { vexa_mb_emit_stloc(mb, (uint32_t)v); }
void ldflda(VexaMethodBuilder* mb, int32_t v) { vexa_mb_emit_ldflda(mb, v); }
void icall(VexaMethodBuilder* mb, int32_t v) { vexa_mb_emit_icall_id(mb, v); }
// This emitter has no operand, so the value of its row is ignored.
void no_nullcheck(VexaMethodBuilder* mb, int32_t) { vexa_mb_emit_no_nullcheck(mb); }
// The local is fixed at 2, which is why its row expects ldloc.2 (0x08) and stloc.2 (0x0C) around
// the constant and the add.
void add_to_local(VexaMethodBuilder* mb, int32_t v) { vexa_mb_emit_add_to_local(mb, 2, v); }

// The rows sit on both sides of each change of encoding. Constants -1 to 7 are the single byte
// 0x16 + value (7 gives 0x1D), -128 to 127 take 0x1F and one byte, and the rest take 0x20 and four
// bytes, low byte first. Arguments and locals 0 to 3 load in one byte, up to 255 with a byte
// index, and from 256 with the 0xFE prefix and a two-byte index. A field offset of 0 adds nothing
// after 0xF0 0x01, while 16 is pushed and added.
TEST(MethodBuilder, EmitsTheShortestForm) {
  const EmitCase cases[] = {
      {"icon -1", icon, -1, {0x15}},
      {"icon 0", icon, 0, {0x16}},
      {"icon 7", icon, 7, {0x1D}},
      {"icon 8 takes the byte form", icon, 8, {0x1F, 0x08}},
      {"icon 127", icon, 127, {0x1F, 0x7F}},
      {"icon -128", icon, -128, {0x1F, 0x80}},
      {"icon 128", icon, 128, {0x20, 0x80, 0x00, 0x00, 0x00}},
      {"icon -129", icon, -129, {0x20, 0x7F, 0xFF, 0xFF, 0xFF}},
      {"ldarg 3", ldarg, 3, {0x05}},
      {"ldarg 4", ldarg, 4, {0x0E, 0x04}},
      {"ldarg 255", ldarg, 255, {0x0E, 0xFF}},
      {"ldarg 256", ldarg, 256, {0xFE, 0x09, 0x00, 0x01}},
      {"ldarga 0", ldarga, 0, {0x0F, 0x00}},
      {"ldarga 256", ldarga, 256, {0xFE, 0x0A, 0x00, 0x01}},
      {"ldloc 3", ldloc, 3, {0x09}},
      {"ldloc 4", ldloc, 4, {0x11, 0x04}},
      {"ldloc 255", ldloc, 255, {0x11, 0xFF}},
      {"ldloc 256", ldloc, 256, {0xFE, 0x0C, 0x00, 0x01}},
      {"ldloca 3", ldloca, 3, {0x12, 0x03}},
      {"ldloca 256", ldloca, 256, {0xFE, 0x0D, 0x00, 0x01}},
      {"stloc 3", stloc, 3, {0x0D}},
      {"stloc 4", stloc, 4, {0x13, 0x04}},
      {"stloc 256", stloc, 256, {0xFE, 0x0E, 0x00, 0x01}},
      {"ldflda 0", ldflda, 0, {0xF0, 0x01}},
      {"ldflda 16", ldflda, 16, {0xF0, 0x01, 0x1F, 0x10, 0x58}},
      {"icall id", icall, 201, {0xF0, 0x00, 0xC9, 0x00, 0x00, 0x00}},
      {"no. nullcheck", no_nullcheck, 0, {0xFE, 0x19, 0x04}},
      {"add to local", add_to_local, 1, {0x08, 0x17, 0x58, 0x0C}},
  };
  for (const EmitCase& c : cases) {
    // A new builder for each row, so that the buffer holds the bytes of this emitter alone.
    Builder b;
    c.emit(b.mb, c.value);
    EXPECT_EQ(bytes_of(b.mb), c.bytes) << c.what;
  }
}

// The emit calls return the offset of the displacement, not of the opcode: the first opcode is at
// 0, so at_once is 1. A displacement counts from the end of its own operand.
TEST(MethodBuilder, PatchesBranchesToTheCurrentOffset) {
  Builder b;
  uint32_t at_once = vexa_mb_emit_branch(b.mb, 0x38);
  vexa_mb_patch_branch(b.mb, at_once);  // falls through: displacement 0
  uint32_t forward = vexa_mb_emit_branch(b.mb, 0x39);
  vexa_mb_emit_byte(b.mb, 0x00);
  vexa_mb_emit_byte(b.mb, 0x00);
  // The operand is at 6 to 9 and the current offset is 12, so the patch writes 12 - 10 = 2, the
  // two nops jumped over.
  vexa_mb_patch_branch(b.mb, forward);
  uint32_t short_site = vexa_mb_emit_short_branch(b.mb, 0x2B);
  vexa_mb_emit_byte(b.mb, 0x00);
  // The short form has a one-byte operand, here at 13; the offset is now 15, so the patch writes
  // 15 - 14 = 1.
  vexa_mb_patch_short_branch(b.mb, short_site);
  // The target is already known, so no patch follows. The operand ends at 20 and the target is 0:
  // the displacement is -20, or 0xFFFFFFEC.
  vexa_mb_emit_branch_label(b.mb, 0x38, 0);  // back to the start
  EXPECT_EQ(bytes_of(b.mb), (Bytes{0x38, 0, 0, 0, 0, 0x39, 2, 0, 0, 0, 0, 0, 0x2B, 1, 0, 0x38, 0xEC, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(at_once, 1u);
  EXPECT_EQ(vexa_mb_get_label(b.mb), 20u);
}

// Each step adds half of the old size, rounded down: 40, 60, 90, 135, then 135 + 67 = 202.
TEST(MethodBuilder, GrowsItsBufferByHalf) {
  Builder b;
  EXPECT_EQ(b.mb->code_size, 40u);
  std::vector<uint32_t> sizes;
  Bytes expected;
  for (int i = 0; i < 131; i++) {
    vexa_mb_emit_byte(b.mb, (uint8_t)i);
    expected.push_back((uint8_t)i);
    // Records a size only when it differs from the last one, so the list holds each capacity once,
    // in order.
    if (sizes.empty() || sizes.back() != b.mb->code_size) sizes.push_back(b.mb->code_size);
  }
  EXPECT_EQ(sizes, (std::vector<uint32_t>{40, 60, 90, 135}));
  // A 4-byte value needs pos + 4 < size: at 131 bytes, 135 is not enough.
  vexa_mb_emit_i4(b.mb, 0x01020304);
  EXPECT_EQ(b.mb->code_size, 202u);
  expected.insert(expected.end(), {4, 3, 2, 1});
  // Compares the full contents, so bytes lost or moved while the buffer grew would show here as
  // well.
  EXPECT_EQ(bytes_of(b.mb), expected);
}

// A pointer operand can't stand in the IL, so the builder stores it in the method's data array and
// emits its index as the token. Only the addresses of the markers matter; nothing reads through
// them.
TEST(MethodBuilder, NumbersDataItemsFromTwo) {
  Builder b(false, "unchecked");  // its call operand is not a method
  int marker1 = 0, marker2 = 0;
  EXPECT_EQ(vexa_mb_add_data(b.mb, &marker1), 2u);
  // Adds marker2 as a data item by itself: the item after marker1 gets index 3, which becomes the
  // four-byte operand of the call.
  vexa_mb_emit_op(b.mb, 0x28, &marker2);
  EXPECT_EQ(bytes_of(b.mb), (Bytes{0x28, 3, 0, 0, 0}));
  vexa_mb_emit_byte(b.mb, 0x2A);
  VexaMethod* m = vexa_mb_create_method(b.mb, void_signature(), 0);
  // The two slots before the items are not free for data: slot 0 holds the highest index in use,
  // here 3, and slot 1 is null.
  EXPECT_EQ(vexa_method_get_wrapper_data(m, 0), reinterpret_cast<void*>(3));
  EXPECT_EQ(vexa_method_get_wrapper_data(m, 1), nullptr);
  EXPECT_EQ(vexa_method_get_wrapper_data(m, 2), &marker1);
  EXPECT_EQ(vexa_method_get_wrapper_data(m, 3), &marker2);
}

TEST(MethodBuilder, NamesEveryRuntimeOpcodeFromTheOpcodeTable) {
  // The 36 runtime opcodes 0xF0 0x00-0x23 sit at 0x125 + byte, two of them unused.
  int named = 0;
  for (int b = 0; b <= 0x23; b++) {
    const uint8_t code[] = {VEXA_CUSTOM_PREFIX, (uint8_t)b, 0, 0, 0, 0};
    // A separate cursor, because the decoder takes its address; code itself stays the start of the
    // buffer.
    const uint8_t* ip = code;
    int op = vexa_opcode_value(&ip, code + sizeof(code));
    ASSERT_EQ(op, 0x125 + b);
    std::string name = vexa_opcode_name(op);
    // rfind with position 0 matches only at the start, so this asks whether the name begins with
    // the prefix.
    if (name.rfind("vexa_", 0) == 0) named++;
    else EXPECT_TRUE(b == 0x11 || b == 0x12) << name;
  }
  EXPECT_EQ(named, 34);
  EXPECT_STREQ(vexa_opcode_name(CEE_VEXA_ICALL), "vexa_icall");
  EXPECT_STREQ(vexa_opcode_name(CEE_VEXA_REMAP_OVF_EXC), "vexa_remap_ovf_exc");
}

// The requested max stack has a floor of 8: 0 and 4 both become 8, while 20 is kept. The static
// flag is the opposite of the signature's hasthis.
TEST(MethodBuilder, CreatesTheMethodRecordAndHeader) {
  struct Case {
    int max_stack;
    bool hasthis;
    uint32_t expected_stack;
    bool expected_static;
  } cases[] = {{0, false, 8, true}, {4, false, 8, true}, {8, true, 8, false}, {20, true, 20, false}};
  for (const Case& c : cases) {
    Builder b;
    int local = vexa_mb_add_local(b.mb, m_class_get_byval_arg(vexa_defaults.int_class));
    EXPECT_EQ(local, 0);
    vexa_mb_emit_byte(b.mb, 0x2A);
    VexaMethodSignature* sig = void_signature(c.hasthis);
    VexaMethod* m = vexa_mb_create_method(b.mb, sig, c.max_stack);
    VexaMethodHeader* h = header_of(m);
    EXPECT_EQ(h->max_stack, c.expected_stack) << c.max_stack;
    EXPECT_EQ((m->flags & VEXA_METHOD_ATTR_STATIC) != 0, c.expected_static);
    // The same pointer, not an equal copy: the method refers to the signature it was given, so
    // that record has to stay valid as long as the method.
    EXPECT_EQ(m->signature.load(), sig);
    EXPECT_EQ(vexa_method_wrapper_type(m), VEXA_WRAPPER_OTHER);
    EXPECT_STREQ(m->name, "test");
    EXPECT_EQ(h->num_locals, 1);
    EXPECT_EQ(h->locals[0]->type, VEXA_TYPE_I);
    EXPECT_TRUE(h->init_locals);
    EXPECT_EQ(code_of(m), Bytes{0x2A});
    // The header is the one readers get.
    VexaError error;
    EXPECT_EQ(vexa_method_get_header_checked(m, &error), h);
    EXPECT_FALSE(vexa_method_has_bit(m, VEXA_METHOD_DYNAMIC));
  }
}

TEST(MethodBuilder, KeepsABorrowedNameAndCopiesOthers) {
  static const char borrowed[] = "borrowed";
  VexaMethodBuilder* mb = vexa_mb_new_no_dup_name(object_class(), borrowed, VEXA_WRAPPER_OTHER);
  vexa_mb_emit_byte(mb, 0x2A);
  VexaMethod* m = vexa_mb_create_method(mb, void_signature(), 8);
  vexa_mb_free(mb);
  // Compares addresses, not text. The array is static because the method goes on pointing at it
  // after the builder is freed.
  EXPECT_EQ(m->name, borrowed);

  char name[] = "copied";
  mb = vexa_mb_new(object_class(), name, VEXA_WRAPPER_OTHER);
  // Overwrites the caller's buffer before the method is made; a builder that had kept the pointer
  // would name the method "Xopied".
  name[0] = 'X';
  vexa_mb_emit_byte(mb, 0x2A);
  m = vexa_mb_create_method(mb, void_signature(), 8);
  vexa_mb_free(mb);
  EXPECT_STREQ(m->name, "copied");
}

TEST(MethodBuilder, DynamicMethodsLiveOnTheHeapAndAreFreed) {
  Builder b(true);
  vexa_mb_add_local(b.mb, m_class_get_byval_arg(vexa_defaults.object_class));
  vexa_mb_emit_byte(b.mb, 0x2A);
  VexaMethod* m = vexa_mb_create_method(b.mb, void_signature(), 8);
  EXPECT_TRUE(vexa_method_has_bit(m, VEXA_METHOD_DYNAMIC));
  EXPECT_EQ(m, b.mb->method);  // the builder's own record is the result
  EXPECT_EQ(code_of(m), Bytes{0x2A});
  // Freed with everything it owns (the sanitizer build checks the heap).
  vexa_free_method(m);
}

// No method is created from either builder, so none takes over the dynamic copy and the test frees
// d itself. The copy from the other builder is not freed here. A null string gives null.
TEST(MethodBuilder, CopiesStringsForTheLifeOfTheMethod) {
  Builder image_owned;
  Builder dynamic(true);
  char* a = vexa_mb_strdup(image_owned.mb, "text");
  char* d = vexa_mb_strdup(dynamic.mb, "text");
  EXPECT_STREQ(a, "text");
  EXPECT_STREQ(d, "text");
  EXPECT_EQ(vexa_mb_strdup(dynamic.mb, nullptr), nullptr);
  vexaeg_g_free(d);
}

}  // namespace

namespace {

using namespace marshal_test;

// The delegate Begin/End helpers: argument addresses saved one pointer
// apart, a boxed result turned back by its type.
TEST(ResultHelpers, SaveTheArgumentAddresses) {
  VexaMethodBuilder* mb = vexa_mb_new(object_class(), "save", VEXA_WRAPPER_OTHER);
  // With this and two parameters there are three addresses to save, in 8 * 2 + 8 = 24 bytes. The
  // return value is the index of the local that holds the buffer, 0; local 1 is the cursor. The
  // cursor moves between stores only, so three stores need two steps.
  int params = vexa_mb_emit_save_args(mb, void_signature(true, 2), 1);
  EXPECT_EQ(params, 0);
  EXPECT_EQ(bytes_of(mb), (Bytes{0x1F, 24, 0xFE, 0x0F, 0x0A, 0x06, 0x0B,        // 8 * 2 + 8, localloc, params, cursor
                                 0x07, 0x0F, 0, 0xDF, 0x07, 0x1F, 8, 0x58, 0x0B,  // this, cursor += 8
                                 0x07, 0x0F, 1, 0xDF, 0x07, 0x1F, 8, 0x58, 0x0B,  // argument 1, cursor += 8
                                 0x07, 0x0F, 2, 0xDF}));                          // argument 2, the last
  vexa_mb_free(mb);
}

// A value type arrives boxed: unbox gives the address of its data, and a load chosen by the type
// reads it. A string is already the reference to return, so only ret is left.
TEST(ResultHelpers, RestoreTheResultByType) {
  object_class();
  struct Case {
    VexaType* type;
    Bytes tail;  // after the token operand of unbox, if any
    bool unbox;
  } cases[] = {
      {m_class_get_byval_arg(vexa_defaults.int32_class), {0x4A, 0x2A}, true},   // ldind.i4, ret
      {m_class_get_byval_arg(vexa_defaults.double_class), {0x4F, 0x2A}, true},  // ldind.r8, ret
      {m_class_get_byval_arg(vexa_defaults.string_class), {0x2A}, false},
      {m_class_get_this_arg(vexa_defaults.int32_class), {0x4D, 0x2A}, true},    // by reference: an address
  };
  for (const Case& c : cases) {
    VexaMethodBuilder* mb = vexa_mb_new(object_class(), "restore", VEXA_WRAPPER_OTHER);
    vexa_mb_emit_restore_result(mb, c.type);
    // The class operand of unbox is the builder's first data item, hence token 2.
    Bytes expected = c.unbox ? Bytes{0x79, 2, 0, 0, 0} : Bytes{};
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(bytes_of(mb), expected) << (int)c.type->type;
    vexa_mb_free(mb);
  }
  VexaMethodBuilder* mb = vexa_mb_new(object_class(), "restore", VEXA_WRAPPER_OTHER);
  vexa_mb_emit_restore_result(mb, m_class_get_byval_arg(vexa_defaults.typehandle_class));
  // A struct has no ldind form and is read with ldobj, whose class operand is added as an item of
  // its own, token 3, after the 2 of unbox.
  EXPECT_EQ(bytes_of(mb), (Bytes{0x79, 2, 0, 0, 0, 0x71, 3, 0, 0, 0, 0x2A}));  // unbox, ldobj, ret
  vexa_mb_free(mb);
}

}  // namespace

namespace {

using namespace marshal_test;

// newobj of the exception's parameterless constructor; with a message, the
// message is stored into the new object's message field before the throw.
TEST(MethodBuilder, EmitsAThrowOfANamedException) {
  object_class();
  VexaMethodBuilder* mb = vexa_mb_new(object_class(), "throws", VEXA_WRAPPER_OTHER);
  vexa_mb_emit_exception(mb, "InvalidOperationException", "no");
  int32_t offset = vexa_exception_message_offset();
  // The bytes expected below fit only such an offset: 0 would emit no constant and no add, and 128
  // or more would need the five-byte constant.
  ASSERT_GT(offset, 0);
  ASSERT_LT(offset, 128);
  // The dup (0x25) keeps a second reference to the new object, since the store (0x51) consumes the
  // field address made from the first and the throw (0x7A) still needs the object. Tokens 2 and 3
  // are the constructor and the message, read back from the method's data below.
  EXPECT_EQ(bytes_of(mb), (Bytes{0x73, 2, 0, 0, 0, 0x25, 0xF0, 0x01, 0x1F, (uint8_t)offset, 0x58, 0x72, 3, 0, 0, 0, 0x51, 0x7A}));
  VexaMethod* m = vexa_mb_create_method(mb, void_signature(), 8);
  vexa_mb_free(mb);
  auto* ctor = static_cast<VexaMethod*>(vexa_method_get_wrapper_data(m, 2));
  EXPECT_STREQ(ctor->name, ".ctor");
  EXPECT_STREQ(ctor->klass->name, "InvalidOperationException");
  EXPECT_STREQ(static_cast<const char*>(vexa_method_get_wrapper_data(m, 3)), "no");

  // From an error record: its exception and a copy of its message.
  VexaError error;
  error_init(&error);
  vexa_error_set_generic_error(&error, "System", "NotSupportedException", "%s", "not here");
  mb = vexa_mb_new(object_class(), "throws", VEXA_WRAPPER_OTHER);
  vexa_mb_emit_exception_for_error(mb, &error);
  // Cleaned up before the method is created and read, so the checks below pass only if the builder
  // no longer depends on the error record.
  vexa_error_cleanup(&error);
  m = vexa_mb_create_method(mb, void_signature(), 8);
  vexa_mb_free(mb);
  EXPECT_STREQ(static_cast<VexaMethod*>(vexa_method_get_wrapper_data(m, 2))->klass->name, "NotSupportedException");
  // Only the start of the message is compared, so text after it is accepted.
  EXPECT_EQ(std::string(static_cast<const char*>(vexa_method_get_wrapper_data(m, 3))).rfind("not here", 0), 0u);
}

}  // namespace
