// Variable-argument iteration over a hand-built vararg frame (the cookie,
// then one slot per argument), and the environment's plain answers.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <vector>

#include "metadata/loader/domain.h"
#include "metadata/loader/types.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/objects/string-convert.h"
#include "metadata/services/icalls-environment.h"
#include "metadata/services/main-args.h"
#include "eglib/glib.h"
#include "object-fixture.h"
#include "typesystem-fixture.h"

namespace {

// Drives the internal calls directly and reads the results back through raw memory: slot
// addresses, array vectors, field offsets and unboxed payloads. The argument-iterator tests share
// a frame whose first slot points to its own signature; Setup must run before a fetch, and a
// successful fetch moves the argument index and the slot pointer together. The typed-reference
// tests write through a reference to a nested field and turn references back into objects. Classes
// come from the runtime's defaults or the IcallData.dll fixture. The recorded command line
// outlives a test, so the test that sets it clears it at the end.
VexaType* builtin(int code) { return vexa_metadata_get_builtin_type(code, 0); }

// void f(int32, ..., int32, float64, int64): one fixed parameter, three variable.
struct VarargFrame {
  // Released with free because the constructor gets it from calloc. The cookie is a plain pointer
  // to this block, so the frame must outlive an iterator set up over it.
  std::unique_ptr<VexaMethodSignature, decltype(&free)> sig{nullptr, &free};
  // Four 8-byte slots: cookie at 0, int32 at 8, float64 at 16, int64 at 24. Offset 32 is the end,
  // where the iterator stands once all three arguments are taken.
  alignas(8) char slots[8 * 4] = {};  // the cookie, then the three variable arguments

  VarargFrame() {
    // The parameter types follow the struct in the same block, hence room for four more pointers;
    // calloc leaves the fields not set below at zero.
    auto* s = static_cast<VexaMethodSignature*>(calloc(1, sizeof(VexaMethodSignature) + 4 * sizeof(VexaType*)));
    s->ret = builtin(VEXA_TYPE_VOID);
    s->param_count = 4;
    // Variable arguments start at parameter index 1, so the iterator must report 4 - 1 = 3 of
    // them. The fixed int32 has no slot in this frame.
    s->sentinelpos = 1;
    s->call_convention = 5;
    s->params[0] = builtin(VEXA_TYPE_I4);
    s->params[1] = builtin(VEXA_TYPE_I4);
    s->params[2] = builtin(VEXA_TYPE_R8);
    s->params[3] = builtin(VEXA_TYPE_I8);
    sig.reset(s);
    // Copies the pointer itself, not the signature it points to.
    memcpy(slots, &s, sizeof(s));
    const int32_t i = 7;
    const double d = 2.5;
    const int64_t l = -9;
    // Fills only 4 of the slot's 8 bytes; the next argument still starts at the next slot, offset
    // 16.
    memcpy(slots + 8, &i, 4);
    memcpy(slots + 16, &d, 8);
    memcpy(slots + 24, &l, 8);
  }
};

using EnvironmentIcalls = obj_test::HandleScopeTest;

TEST_F(EnvironmentIcalls, ArgIteratorWalksTheVariableArgumentsInOrder) {
  VarargFrame frame;
  VexaArgIterator iter{};
  // With a null start the iterator begins right behind the cookie, at offset 8.
  ves_icall_System_ArgIterator_Setup(&iter, frame.slots, nullptr);
  EXPECT_EQ(iter.sig, frame.sig.get());
  EXPECT_EQ(iter.args, frame.slots + 8);
  EXPECT_EQ(iter.num_args, 3);
  // Asking for the next type does not consume the argument: the fetch below still gets the 7.
  EXPECT_EQ(ves_icall_System_ArgIterator_IntGetNextArgType(&iter), builtin(VEXA_TYPE_I4));

  VexaTypedRef ref{};
  ves_icall_System_ArgIterator_IntGetNextArg(&iter, &ref);
  EXPECT_EQ(ref.type, builtin(VEXA_TYPE_I4));
  EXPECT_EQ(*static_cast<int32_t*>(ref.value), 7);
  EXPECT_EQ(ref.klass, vexa_defaults.int32_class);
  ves_icall_System_ArgIterator_IntGetNextArg(&iter, &ref);
  EXPECT_EQ(*static_cast<double*>(ref.value), 2.5);
  // Two fetches moved the pointer from 8 over 16 to 24, leaving only the int64.
  EXPECT_EQ(iter.args, frame.slots + 24);
  EXPECT_EQ(iter.next_arg, 2);
}

// Asking for a type takes the first remaining argument of it, skipping the
// others; a type no remaining argument has ends at once with an empty typed
// reference and leaves the iterator as it was.
TEST_F(EnvironmentIcalls, ArgIteratorByTypeSkipsOrEndsEmpty) {
  VarargFrame frame;
  VexaArgIterator iter{};
  ves_icall_System_ArgIterator_Setup(&iter, frame.slots, nullptr);
  VexaTypedRef ref{};
  ves_icall_System_ArgIterator_IntGetNextArgWithType(&iter, &ref, builtin(VEXA_TYPE_STRING));
  EXPECT_EQ(ref.type, nullptr);
  EXPECT_EQ(ref.value, nullptr);
  EXPECT_EQ(ref.klass, nullptr);
  EXPECT_EQ(iter.next_arg, 0);
  EXPECT_EQ(iter.args, frame.slots + 8);

  // Passes over the int32 at 8 and the float64 at 16, takes the int64 at 24 and stops at 32. The
  // index becomes 3, so the skipped arguments are used up as well.
  ves_icall_System_ArgIterator_IntGetNextArgWithType(&iter, &ref, builtin(VEXA_TYPE_I8));
  EXPECT_EQ(ref.type, builtin(VEXA_TYPE_I8));
  EXPECT_EQ(ref.value, frame.slots + 24);
  EXPECT_EQ(*static_cast<int64_t*>(ref.value), -9);
  EXPECT_EQ(iter.next_arg, 3);
  EXPECT_EQ(iter.args, frame.slots + 32);

  ves_icall_System_ArgIterator_Setup(&iter, frame.slots, frame.slots + 16);  // an explicit start
  EXPECT_EQ(iter.args, frame.slots + 16);
}

TEST_F(EnvironmentIcalls, TicksProcessorsAndDebugger) {
  const int64_t ticks = ves_icall_System_Environment_get_TickCount64();
  EXPECT_GE(ticks, 0);
  // Not strictly greater, as both readings may fall within the same tick.
  EXPECT_GE(ves_icall_System_Environment_get_TickCount64(), ticks);
  EXPECT_GE(ves_icall_System_Environment_get_ProcessorCount(), 1);
  EXPECT_FALSE(ves_icall_System_Diagnostics_Debugger_IsAttached_internal());
}

// The recorded arguments come back as a new array each time, element 0
// included, non-ASCII text intact; replacing them is seen at once.
TEST_F(EnvironmentIcalls, CommandLineArgsAnswerTheRecordedArguments) {
  struct Case {
    std::vector<const char*> args;
  } cases[] = {{{}}, {{"/apps/Prog.exe"}}, {{"/apps/Prog.exe", "-v", "gr\xc3\xbc\xc3\x9f", ""}}};
  for (const Case& c : cases) {
    // One zeroed entry more than there are arguments, so the vector ends in a null pointer and the
    // case without arguments still has a block.
    auto** recorded = static_cast<char**>(vexaeg_malloc0(sizeof(char*) * (c.args.size() + 1)));
    for (size_t i = 0; i < c.args.size(); i++) recorded[i] = vexaeg_g_strdup(c.args[i]);
    vexa_main_args_set(recorded, (int)c.args.size());
    VexaError error;
    VexaObjectHandle first = ves_icall_System_Environment_GetCommandLineArgs(&error);
    ASSERT_TRUE(is_ok(&error));
    auto* array = reinterpret_cast<VexaArray*>(*first);
    ASSERT_EQ(vexa_array_length(array), c.args.size());
    for (size_t i = 0; i < c.args.size(); i++) {
      // The conversion returns a new UTF-8 buffer that the caller must free.
      char* text = vexa_string_to_utf8(reinterpret_cast<VexaString**>(array->vector)[i]);
      EXPECT_STREQ(text, c.args[i]);
      vexaeg_g_free(text);
    }
    VexaObjectHandle second = ves_icall_System_Environment_GetCommandLineArgs(&error);
    // Both arrays are still held by handles here, so different addresses do mean two objects and
    // not one address used again.
    EXPECT_NE(*second, *first);
  }
  // Leaves no arguments recorded, so later tests don't see those of the last case.
  vexa_main_args_set(nullptr, 0);
}

}  // namespace

namespace {

VexaClass* data_class(const char* name) { return ts_test::find(ts_test::fixture("IcallData.dll"), name); }

TEST_F(EnvironmentIcalls, TypedReferenceToANestedFieldAndValueCopies) {
  VexaClass* holder = data_class("IcallData.Holder");
  VexaClass* point = data_class("IcallData.Point");
  VexaError error;
  VexaObjectHandle obj = vexa_object_new_handle(holder, &error);
  ASSERT_TRUE(is_ok(&error));
  VexaClassField* p = vexa_class_get_field_from_name(holder, "p");
  VexaClassField* y = vexa_class_get_field_from_name(point, "y");
  // The path to the field is an array of native integers, each holding a field pointer, ordered
  // from the outermost field inwards: first Holder.p, then Point.y.
  VexaArray* list = vexa_array_new_checked(vexa_defaults.int_class, 2, &error);
  ASSERT_TRUE(is_ok(&error));
  reinterpret_cast<VexaClassField**>(list->vector)[0] = p;
  reinterpret_cast<VexaClassField**>(list->vector)[1] = y;
  VexaObjectHandle fields = vexa_handle_new(&list->obj, nullptr);
  VexaTypedRef ref{};
  ves_icall_System_TypedReference_InternalMakeTypedReference(&ref, obj, fields, nullptr, &error);
  ASSERT_TRUE(is_ok(&error));
  // The reference takes the type of the last field in the path, not that of Holder or Point.
  EXPECT_EQ(ref.type->type, VEXA_TYPE_I4);
  EXPECT_EQ(ref.klass, vexa_defaults.int32_class);
  *static_cast<int32_t*>(ref.value) = 77;  // Holder.p.y
  const char* payload = reinterpret_cast<char*>(*obj);
  int32_t read = 0;
  // A field's offset counts the object header, but a Point embedded in Holder has none, so the
  // header size comes off y's offset. With a 16-byte header, p at 16 and y at 20, the value lies
  // at 16 + (20 - 16) = 20.
  memcpy(&read, payload + p->offset + (y->offset - (int32_t)sizeof(VexaObject)), 4);
  EXPECT_EQ(read, 77);

  VexaObjectHandle boxed = vexa_object_new_handle(point, &error);
  static_cast<int32_t*>(vexa_object_unbox(*boxed))[1] = 9;
  // Given a box, the call makes a second box with the same contents.
  VexaObjectHandle copy = ves_icall_RuntimeType_AllocateValueType(&point->byval_arg, boxed, &error);
  ASSERT_TRUE(is_ok(&error));
  EXPECT_NE(*copy, *boxed);
  EXPECT_EQ(static_cast<int32_t*>(vexa_object_unbox(*copy))[1], 9);
  // Without a source value the new box is zeroed.
  VexaObjectHandle zero = ves_icall_RuntimeType_AllocateValueType(&point->byval_arg, nullptr, &error);
  EXPECT_EQ(static_cast<int32_t*>(vexa_object_unbox(*zero))[1], 0);
}

// The object behind a typed reference: the stored reference itself, a box
// of a value with the reference's class, a pointer boxed as UIntPtr.
TEST_F(EnvironmentIcalls, TypedReferenceToObject) {
  VexaError error;
  VexaObjectHandle text = vexa_string_new_handle("referenced", &error);
  // A typed reference holds the address of a variable, so for a string it points to this slot and
  // not to the string object.
  VexaObject* slot = *text;
  int32_t number = 41;
  void* pointer = &number;
  VexaClass* int_pointer = vexa_class_create_ptr(&vexa_defaults.int32_class->byval_arg);
  VexaTypedRef to_reference{&vexa_defaults.string_class->byval_arg, &slot, vexa_defaults.string_class};
  VexaTypedRef to_value{&vexa_defaults.int32_class->byval_arg, &number, vexa_defaults.int32_class};
  VexaTypedRef to_pointer{&int_pointer->byval_arg, &pointer, int_pointer};

  // The very same object must come back, with no box around it.
  EXPECT_EQ(*vexa_typed_reference_to_object(&to_reference, &error), slot);
  VexaObjectHandle boxed = vexa_typed_reference_to_object(&to_value, &error);
  ASSERT_TRUE(is_ok(&error));
  EXPECT_EQ(vexa_object_get_class(*boxed), vexa_defaults.int32_class);
  EXPECT_EQ(*static_cast<int32_t*>(vexa_object_unbox(*boxed)), 41);
  number = 42;  // a copy, not a view
  EXPECT_EQ(*static_cast<int32_t*>(vexa_object_unbox(*boxed)), 41);
  VexaObjectHandle address = vexa_typed_reference_to_object(&to_pointer, &error);
  ASSERT_TRUE(is_ok(&error));
  // The box has the class UIntPtr although the reference's own class is int32*; its payload is the
  // address itself.
  EXPECT_EQ(vexa_object_get_class(*address), vexa_get_uintptr_class());
  EXPECT_EQ(*static_cast<void**>(vexa_object_unbox(*address)), pointer);
}

// Whether a stream's class overrides Stream's asynchronous begin or end
// methods, for reading and for writing.
TEST_F(EnvironmentIcalls, StreamOverridesOfBeginAndEnd) {
  // The two directions are answered separately: each of the last two rows expects true for one and
  // false for the other, so mixing up read and write fails a row.
  struct Case {
    const char* klass;
    bool read, write;
  } cases[] = {
      {"IcallData.PlainStream", false, false},
      {"IcallData.BeginReadStream", true, false},
      {"IcallData.EndWriteStream", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.klass);
    VexaError error;
    VexaObjectHandle stream = vexa_object_new_handle(data_class(c.klass), &error);
    ASSERT_TRUE(is_ok(&error));
    EXPECT_EQ(ves_icall_System_IO_Stream_HasOverriddenBeginEndRead(stream, &error), c.read);
    EXPECT_EQ(ves_icall_System_IO_Stream_HasOverriddenBeginEndWrite(stream, &error), c.write);
    EXPECT_TRUE(is_ok(&error));
  }
}

}  // namespace
