// Invalid IL ends in a recorded failure naming the instruction, never in a
// crash, an abort or IR the verifier rejects; valid IL that looks odd still
// translates.
#include "front-fixture.h"

namespace {

struct Row {
  const char* method;
  const char* fragment;  // the instruction the message names
};

// Grouped by the check that catches them: the stream, the stack, the typing
// of operations, merges, regions and edges, prefixes.
const Row kInvalid[] = {
    // The stream pre-pass.
    {"TargetInsideInstruction", "br.s"},
    {"TargetPastEnd", "br.s"},
    {"SwitchLast", "switch"},
    {"SwitchCountPastEnd", "0x45"},
    {"OperandPastEnd", "0x20"},
    {"PrivateOpcode", "0xf0"},
    {"ClauseInsideInstruction", "ldc.i4"},
    {"HandlerAtZero", "nop"},
    {"ClausesOverlap", "nop"},
    // The stack: depth and types.
    {"Overflow", "ldc.i4.2"},
    {"Underflow", "add"},
    {"PopEmpty", "pop"},
    {"BrtrueR8", "brtrue.s"},
    {"BrtrueR4", "brtrue.s"},
    {"SwitchOnR8", "switch"},
    {"CkfiniteOfInt", "ckfinite"},
    {"StoreObjectInInt", "stloc.0"},
    {"ReturnObjectAsInt", "ret"},
    {"LeftOnStack", "ret"},
    {"LocalOutOfRange", "ldloc.1"},
    {"ArgOutOfRange", "ldarg.1"},
    // The typing of operations.
    {"AddObjectDouble", "add"},
    {"ConvI4OfObject", "conv.i4"},
    {"ShlI8ByI8", "shl"},
    {"CgtUnObjectPtr", "cgt.un"},
    {"AddOvfR8", "add.ovf"},
    // Merges at block starts.
    {"MergeDepths", "ret"},
    {"MergeIntObject", "ret"},
    {"ValuesIntoTranslatedBlock", "br.s"},
    // Regions and edges.
    {"RetInTry", "ret"},
    {"BranchIntoHandler", "brtrue.s"},
    {"BranchIntoTryMiddle", "brtrue.s"},
    {"BranchOutOfTry", "brtrue.s"},
    {"FallIntoHandler", "nop"},
    {"EndfinallyOutsideHandler", "endfinally"},
    // Stores and arguments: converted and checked like every store.
    {"StsfldIntIntoObject", "stsfld"},
    {"StsfldDoubleIntoInt", "stsfld"},
    {"StindI4OfDouble", "stind.i4"},
    {"StindRefOfInt", "stind.ref"},
    {"StobjOtherStruct", "stobj"},
    {"StfldOtherStruct", "stfld"},
    {"CallWithOtherStruct", "call"},
    {"CallTooFewArgs", "call"},
    // Operand kinds: receivers, addresses, call targets.
    {"LdfldOfFloat", "ldfld"},
    {"LdfldOtherStruct", "ldfld"},
    {"LdindOfDouble", "ldind.i4"},
    {"LdindOfObject", "ldind.i4"},
    {"CalliOfDouble", "calli"},
    {"CalliOfObject", "calli"},
    // Calls the runtime never makes from user code.
    {"CallStringCtor", "call"},
    {"CallArrayCtor", "call"},
    {"CallOpenInstantiation", "call"},
    {"CallvirtStatic", "callvirt"},
    // Prefixes, the end of the body, reserved opcodes.
    {"UnconsumedPrefix", "ldc.i4.0"},
    {"FallsOffTheEnd", "add"},
    {"ReservedOpcode", "unused"},
    // Objects and arrays: arrays and lengths are objects, indexes int32 or
    // native int, stored values fit the element.
    {"LdlenOfInt", "ldlen"},
    {"NewarrOfR8", "newarr"},
    {"NewarrOfVoid", "newarr"},
    {"IndexOfObject", "ldelem.i4"},
    {"IndexOfI8", "ldelem.i4"},
    {"LdelemOfInt", "ldelem.i4"},
    {"StelemRefOfInt", "stelem.ref"},
    {"StelemRefIntoInt", "stelem.ref"},
    {"StelemI4OfObject", "stelem.i4"},
    {"StelemR8OfI4", "stelem.r8"},
    // Objects: unboxed and thrown values are objects, boxed values fit the
    // type, newobj names an instance constructor with fitting arguments.
    {"UnboxAnyOfInt", "unbox.any"},
    {"UnboxOfInt", "unbox"},
    {"ThrowOfInt", "throw"},
    {"BoxObjectAsInt", "box"},
    {"NewobjOfStatic", "newobj"},
    {"NewobjOfMethod", "newobj"},
    {"NewobjArgumentMismatch", "newobj"},
    // Function pointers.
    {"LdvirtftnOfInt", "ldvirtftn"},
    {"LdvirtftnOfStatic", "ldvirtftn"},
    // Typed references.
    {"RefanyvalOfInt", "refanyval"},
    {"RefanytypeOfOtherStruct", "refanytype"},
    {"MkrefanyOfDouble", "mkrefany"},
    {"ArglistNotVararg", "arglist"},
    // Constrained calls.
    {"ConstrainedOnObject", "callvirt"},
    // Fusions.
    {"LdobjStlocOtherStruct", "ldobj"},
    // jmp.
    {"JmpWithStack", "jmp"},
    {"JmpOtherSignature", "jmp"},
    // Exception flow.
    {"RethrowInFinally", "rethrow"},
    {"RethrowInFault", "rethrow"},
    {"RethrowOutside", "rethrow"},
    // Stack allocation and array accessors.
    {"LocallocDeepStack", "localloc"},
    {"LocallocOfObject", "localloc"},
    {"ReadonlyBeforeGet", "call"},
    {"ReadonlyBeforeCall", "call"},
    {"EndfilterOutsideFilter", "endfilter"},
};

TEST(FrontInvalidIl, EachMethodFailsAsInvalidProgramNamingTheInstruction) {
  for (const Row& row : kInvalid) {
    std::string name = std::string("Inv.Bad::") + row.method;
    jitfront::Result r = front_test::translate("invalid_il", name);
    EXPECT_EQ(r.rc, -1) << name;
    EXPECT_EQ(r.exception_type, VEXA_EXCEPTION_ERROR_RECORD) << name;
    std::string expected = "Invalid IL code in Inv.Bad:" + std::string(row.method);
    EXPECT_NE(r.message.find(expected), std::string::npos) << name << ": " << r.message;
    EXPECT_NE(r.message.find(row.fragment), std::string::npos) << name << ": " << r.message;
  }
}

TEST(FrontInvalidIl, EveryMethodOfTheTableIsARow) {
  VexaImage* image = front_test::fixture("invalid_il");
  ASSERT_NE(image, nullptr);
  for (VexaMethod* m : jitfront::all_methods(image)) {
    std::string name = jitfront::method_name(m);
    bool listed = false;
    for (const Row& row : kInvalid)
      listed |= name == std::string("Inv.Bad::") + row.method;
    listed |= name.rfind("Inv.Bad::", 0) != 0 || name == "Inv.Bad::TakeBig" || name == "Inv.Bad::Two" ||
              name == "Inv.Bad::JmpTarget" || name == "Inv.Bad::Gen";
    EXPECT_TRUE(listed) << name << " has no row";
  }
}

const char* const kOdd[] = {
    "LeaveOutsideTry", "ConvIOfObject", "ConvUOfObject", "ConvI8OfObject", "AddI4Ptr",
    "AddPtrI4",        "BeqI4Ptr",      "BranchToTryStart", "TryAtStart",     "PointerArithmetic",
};

TEST(FrontInvalidIl, ValidButOddIlTranslates) {
  for (const char* method : kOdd) {
    std::string name = std::string("Odd.Valid::") + method;
    jitfront::Result r = front_test::translate("odd", name);
    EXPECT_GE(r.rc, 0) << name << ": " << r.message;
    EXPECT_EQ(r.verify, "") << name;
  }
}

// Every opcode number, alone or after two int32 values, in a body of its
// own: the translation succeeds or records a failure, whatever the opcode.
TEST(FrontInvalidIl, EveryOpcodeHasADispatchEntry) {
  VexaMethod* host = front_test::method("odd", "Odd.Valid::AddI4Ptr");
  ASSERT_NE(host, nullptr);
  for (int op = 0; op < CEE_LAST; op++) {
    for (bool with_operands : {false, true}) {
      jitfront::RawBody body;
      if (with_operands)
        body.code = {0x17, 0x18};  // ldc.i4.1 ldc.i4.2
      if (op >= 0x125)
        body.code.insert(body.code.end(), {0xF0, (uint8_t)(op - 0x125)});
      else if (op >= 0x100)
        body.code.insert(body.code.end(), {0xFE, (uint8_t)op});
      else
        body.code.push_back((uint8_t)op);
      body.code.insert(body.code.end(), {0, 0, 0, 0, 0, 0, 0, 0, 0x2A});
      jitfront::Options o;
      o.opt = jitfront::default_opt();
      jitfront::Result r = jitfront::translate_raw(host, body, o);
      if (r.rc < 0)
        EXPECT_NE(r.exception_type, VEXA_EXCEPTION_NONE) << op;
      else
        EXPECT_EQ(r.verify, "") << op;
    }
  }
}

TEST(FrontInvalidIl, AMethodPastTheSizeLimitIsTooComplex) {
  VexaMethod* host = front_test::method("odd", "Odd.Valid::AddI4Ptr");
  ASSERT_NE(host, nullptr);
  jitfront::RawBody body;
  body.code.assign(VEXA_JIT_MAX_IL_SIZE + 1, 0x00);
  jitfront::Result r = jitfront::translate_raw(host, body);
  EXPECT_EQ(r.rc, -1);
  EXPECT_NE(r.message.find("is too complex."), std::string::npos) << r.message;
}

TEST(FrontInvalidIl, AnEmptyBodyIsInvalid) {
  VexaMethod* host = front_test::method("odd", "Odd.Valid::AddI4Ptr");
  ASSERT_NE(host, nullptr);
  jitfront::Result r = jitfront::translate_raw(host, jitfront::RawBody{});
  EXPECT_EQ(r.rc, -1);
  EXPECT_NE(r.message.find("method body is empty."), std::string::npos) << r.message;
}

}  // namespace
