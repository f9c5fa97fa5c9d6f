// Methods translated and emitted as unoptimised code, shown as the final-code
// listing: each golden shows one translation rule (objects, arrays and calls
// with stand-in records of the called methods). Invalid IL gives
// InvalidProgramException; instructions of later families NotSupported; a
// frame beyond 16-bit offsets is refused.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "metadata/loader/assembly.h"
#include "metadata/loader/method-body.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/method.h"
#include "mini/interp/interp-dump.h"
#include "mini/interp/interp-opcodes.h"
#include "mini/interp/transform-cil.h"
#include "mini/interp/transform-emit.h"
#include "support/test-types.h"

namespace {

// Opens the fixture assembly once and keeps the result for the whole run, including a null one. It
// is null when corlib does not load or the assembly does not open, so callers have to test it
// before using it.
VexaImage* fixture() {
  static VexaImage* image = [] {
    if (!test_types::corlib()) return static_cast<VexaImage*>(nullptr);
    VexaImageOpenStatus status = VEXA_IMAGE_OK;
    VexaAssembly* assembly = vexa_assembly_open(INTERP_TRANSFORM_FIXTURE, &status);
    return assembly ? assembly->image : nullptr;
  }();
  return image;
}

// Finds a method of T.Cases by name alone: -1 stands in for the parameter count, so each name in
// the tables below should belong to one method. Returns null when the image, the class or the
// method is not found, which transform() turns into a failed Result.
VexaMethod* method(const char* name) {
  VexaImage* image = fixture();
  if (!image) return nullptr;
  VexaClass* klass = vexa_class_try_load_from_name(image, "T", "Cases");
  if (!klass) return nullptr;
  vexa_class_init_internal(klass);
  VexaError error;
  VexaMethod* m = vexa_class_get_method_from_name_checked(klass, name, -1, 0, &error);
  vexa_error_cleanup(&error);
  return m;
}

// What one run of transform() leaves behind, copied out so that it outlives the freed transform.
// On success listing and clauses are filled; on failure message is. An error_code of -1 means the
// method or its header was not found, which keeps a broken fixture apart from a body the transform
// refused.
struct Result {
  bool ok;
  std::string listing;
  int error_code;
  std::string message;
  std::vector<VexaExceptionClause> clauses;
};

// The interpreter records of called methods: plain records naming them.
InterpMethod* record_of(VexaMethod* method) {
  static std::mutex lock;
  // The map is allocated and never deleted, so no destructor runs at process exit and the records
  // stay valid for as long as a transform may point to them.
  static auto& records = *new std::map<VexaMethod*, InterpMethod*>();
  std::lock_guard<std::mutex> hold(lock);
  // Taking the entry by reference inserts a null one for a method seen for the first time. The
  // same method therefore gets the same record on later calls.
  InterpMethod*& record = records[method];
  if (!record) {
    record = new InterpMethod{};
    record->method = method;
  }
  return record;
}

// Translates and emits as an unoptimised method of a runtime without tiering;
// calls are translated only `with_calls`.
Result transform(const char* name, bool with_calls = false) {
  VexaMethod* m = method(name);
  if (!m) return {false, "no method", -1, "", {}};
  VexaError error;
  error_init(&error);
  VexaMethodHeader* header = vexa_method_get_header_checked(m, &error);
  if (!header) return {false, "no header", -1, "", {}};
  VexaMethodSignature* sig = vexa_method_signature(m);
  // Starting from zero matters for the cleanup: pointers that a failed step never set are still
  // null when they reach free.
  InterpMethod imethod{};
  imethod.method = m;
  imethod.param_count = sig->param_count;
  imethod.hasthis = sig->hasthis;
  imethod.optimized = 1;
  TransformContext td;
  interp_transform_context_init(&td, m, header, &imethod);
  // Set after the context's init, so that init cannot overwrite it. Without this hook a body with
  // a call is refused, as the last test shows for "Calls".
  if (with_calls) td.imethod_of = record_of;
  // The order is fixed: offsets for arguments and locals first, then IR from the IL, then final
  // code from the IR. The && stops at the first step that fails, so error describes that step.
  bool ok = interp_method_compute_offsets(&td, &imethod, sig, header, &error) &&
            interp_generate_code(&td, header, &error) && interp_emit_code(&td, &imethod, &error);
  // The code is copied here because error is cleaned up before the function returns.
  Result result{ok, "", error.error_code, "", {}};
  if (ok) {
    // The listing is built while new_code and the data items are still alive. The items are needed
    // because a call in the code holds only an index, and the dump prints the called method's name
    // through it.
    result.listing = vint::dump_code_text(td.new_code, td.new_code_end, imethod.data_items);
    // Copied by value, since the clause array is freed just below. With num_clauses at 0 the range
    // is empty and so is the vector.
    result.clauses.assign(static_cast<VexaExceptionClause*>(imethod.clauses),
                          static_cast<VexaExceptionClause*>(imethod.clauses) + imethod.num_clauses);
    free(imethod.code);
    free(imethod.clauses);
    free(imethod.data_items);
    free(imethod.jinfo);
  } else {
    // The text is copied into a string before the error is cleaned up, and a null message becomes
    // an empty string.
    const char* message = vexa_error_get_message(&error);
    result.message = message ? message : "";
  }
  vexa_error_cleanup(&error);
  // These two belong to the offsets step, so they are released whether or not the later steps
  // succeeded.
  free(imethod.local_offsets);
  free(imethod.clause_data_offsets);
  // The context was given the header at init, so it goes first and the header after it.
  interp_transform_context_free(&td);
  vexa_metadata_free_mh(header);
  return result;
}

// A method of T.Cases and the exact text of its final code; spacing and trailing commas count in
// the comparison.
struct Golden {
  const char* method;
  const char* listing;
};

// Labels count 16-bit code units in hex: ldc.i8 takes six (opcode, destination, four for the
// constant), so the next label is 0006. Brackets hold byte offsets in the frame, destination
// first. In Sum the arguments start at 0, the two locals are at 16 and 24, and the evaluation
// stack begins at 32. ByteLocal stores 300 whole and narrows it on the load, giving 44.
// NestedFinally runs its handlers inner first: 1 + 2 = 3, then 3 * 3 = 9.
const Golden kGoldens[] = {
    {"ConvU8OfMinusOne",
     "IR_0000: ldc.i8         [0 <- nil], 4294967295\n"
     "IR_0006: ret            [nil <- 0],\n"},
    {"NullIsTrue",
     "IR_0000: ldc.i8.0       [0 <- nil],\n"
     "IR_0002: brtrue.i8.s    [nil <- 0], IR_0009\n"
     "IR_0005: ldc.i4.0       [0 <- nil],\n"
     "IR_0007: ret            [nil <- 0],\n"
     "IR_0009: ldc.i4.1       [0 <- nil],\n"
     "IR_000b: ret            [nil <- 0],\n"},
    {"ByteLocal",
     "IR_0000: initlocals     [nil <- nil], 0,16\n"
     "IR_0003: ldc.i4         [16 <- nil], 300\n"
     "IR_0007: mov.4          [0 <- 16],\n"
     "IR_000a: mov.i4.u1      [16 <- 0],\n"
     "IR_000d: ret            [nil <- 16],\n"},
    {"Sum",
     "IR_0000: initlocals     [nil <- nil], 16,16\n"
     "IR_0003: br.s           [nil <- nil], IR_001e\n"
     "IR_0005: mov.4          [32 <- 24],\n"
     "IR_0008: mov.4          [40 <- 16],\n"
     "IR_000b: add.i4         [32 <- 32 40],\n"
     "IR_000f: mov.4          [24 <- 32],\n"
     "IR_0012: mov.4          [32 <- 16],\n"
     "IR_0015: ldc.i4.1       [40 <- nil],\n"
     "IR_0017: add.i4         [32 <- 32 40],\n"
     "IR_001b: mov.4          [16 <- 32],\n"
     "IR_001e: mov.4          [32 <- 16],\n"
     "IR_0021: mov.4          [40 <- 0],\n"
     "IR_0024: safepoint      [nil <- nil],\n"
     "IR_0025: blt.i4.s       [nil <- 32 40], IR_0005\n"
     "IR_0029: mov.4          [32 <- 24],\n"
     "IR_002c: ret            [nil <- 32],\n"},
    {"Pick",
     "IR_0000: mov.4          [16 <- 0],\n"
     "IR_0003: switch         [nil <- 16],(IR_000f, IR_0014)\n"
     "IR_000b: ldc.i4.m1      [16 <- nil],\n"
     "IR_000d: ret            [nil <- 16],\n"
     "IR_000f: ldc.i4.s       [16 <- nil], 10\n"
     "IR_0012: ret            [nil <- 16],\n"
     "IR_0014: ldc.i4.s       [16 <- nil], 20\n"
     "IR_0017: ret            [nil <- 16],\n"},
    {"NestedFinally",
     "IR_0000: initlocals     [nil <- nil], 0,16\n"
     "IR_0003: ldc.i4.1       [32 <- nil],\n"
     "IR_0005: mov.4          [0 <- 32],\n"
     "IR_0008: call_handler.s [nil <- nil], IR_0010\n"
     "IR_000b: call_handler.s [nil <- nil], IR_001e\n"
     "IR_000e: br.s           [nil <- nil], IR_002c\n"
     "IR_0010: mov.4          [32 <- 0],\n"
     "IR_0013: ldc.i4.2       [40 <- nil],\n"
     "IR_0015: add.i4         [32 <- 32 40],\n"
     "IR_0019: mov.4          [0 <- 32],\n"
     "IR_001c: endfinally     [nil <- nil], 0\n"
     "IR_001e: mov.4          [32 <- 0],\n"
     "IR_0021: ldc.i4.3       [40 <- nil],\n"
     "IR_0023: mul.i4         [32 <- 32 40],\n"
     "IR_0027: mov.4          [0 <- 32],\n"
     "IR_002a: endfinally     [nil <- nil], 1\n"
     "IR_002c: mov.4          [32 <- 0],\n"
     "IR_002f: ret            [nil <- 32],\n"},
    {"CatchAndRethrow",
     "IR_0000: mov.8          [32 <- 0],\n"
     "IR_0003: throw          [nil <- 32],\n"
     "IR_0005: mov.8          [32 <- 16],\n"
     "IR_0008: rethrow        [nil <- nil], 16\n"},
    {"SizeOfPair",
     "IR_0000: ldc.i4         [0 <- nil], 16\n"
     "IR_0004: ret            [nil <- 0],\n"},
    {"Mixed",
     "IR_0000: mov.4          [32 <- 0],\n"
     "IR_0003: mov.8          [40 <- 8],\n"
     "IR_0006: conv.i8.i4     [32 <- 32],\n"
     "IR_0009: add.i8         [32 <- 32 40],\n"
     "IR_000d: conv.r8.i8     [32 <- 32],\n"
     "IR_0010: mov.4          [40 <- 16],\n"
     "IR_0013: conv.r8.r4     [40 <- 40],\n"
     "IR_0016: add.r8         [32 <- 32 40],\n"
     "IR_001a: ret            [nil <- 32],\n"},
};

// A body that does not translate ends the test at once, as there is no listing to compare. A
// listing that differs is reported and the loop goes on to the next golden.
TEST(TransformGolden, ValuesAndControlFlow) {
  for (const Golden& g : kGoldens) {
    SCOPED_TRACE(g.method);
    Result r = transform(g.method);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.listing, g.listing);
  }
}

// Clause ranges become code positions: the inner try is the entry block up to
// 0010 (the try starts at IL offset 0), its handler [0010, 001e); the outer
// try also covers the inner handler.
TEST(TransformGolden, ClausesInCodePositions) {
  Result r = transform("NestedFinally");
  ASSERT_TRUE(r.ok) << r.message;
  // The inner clause comes first, the order the metadata format requires, so index 0 is the inner
  // finally and index 1 the outer one. The same numbers appear as operands of endfinally in the
  // listing.
  ASSERT_EQ(r.clauses.size(), 2u);
  // Offsets and lengths are in 16-bit code units, so they can be checked directly against the IR_
  // labels of the NestedFinally golden.
  EXPECT_EQ(r.clauses[0].try_offset, 0x0u);
  EXPECT_EQ(r.clauses[0].try_offset + r.clauses[0].try_len, 0x10u);
  EXPECT_EQ(r.clauses[0].handler_offset, 0x10u);
  EXPECT_EQ(r.clauses[0].handler_offset + r.clauses[0].handler_len, 0x1eu);
  EXPECT_EQ(r.clauses[1].try_offset + r.clauses[1].try_len, 0x1eu);
  EXPECT_EQ(r.clauses[1].handler_offset, 0x1eu);
  EXPECT_EQ(r.clauses[1].flags, static_cast<uint32_t>(VEXA_EXCEPTION_CLAUSE_FINALLY));
}

// NewNode shows how room is made for the new object: the arguments at 24 and 32 move up one slot,
// the upper one first, because moving 24 to 32 first would overwrite the second argument. Slot 24
// is then free for the object, and the result lands there too. In Dispatch the call to Leaf:Get is
// direct, so the null test that callvirt demands becomes a cknull of its own before it.
const Golden kObjectGoldens[] = {
    {"NewNode",
     "IR_0000: ldc.i4.7       [16 <- nil],\n"
     "IR_0002: mov.4          [24 <- 0],\n"
     "IR_0005: ldc.i4.2       [32 <- nil],\n"
     "IR_0007: mov.8          [40 <- 32],\n"
     "IR_000a: mov.8          [32 <- 24],\n"
     "IR_000d: newobj         [24 <- 24], void T.Node:.ctor (int,int)\n"
     "IR_0012: ldfld.i4       [24 <- 24], 16\n"
     "IR_0016: add.i4         [16 <- 16 24],\n"
     "IR_001a: ret            [nil <- 16],\n"},
    {"Dispatch",
     "IR_0000: mov.8          [16 <- 0],\n"
     "IR_0003: callvirt.fast  [16 <- 16], int T.Node:Get ()\n"
     "IR_0008: mov.8          [24 <- 8],\n"
     "IR_000b: cknull         [24 <- 24],\n"
     "IR_000e: call           [24 <- 24], int T.Leaf:Get ()\n"
     "IR_0012: add.i4         [16 <- 16 24],\n"
     "IR_0016: ret            [nil <- 16],\n"},
    {"Elements",
     "IR_0000: mov.8          [32 <- 16],\n"
     "IR_0003: ldc.i4.0       [40 <- nil],\n"
     "IR_0005: ldc.i4.m1      [48 <- nil],\n"
     "IR_0007: conv.i8.i4     [48 <- 48],\n"
     "IR_000a: stelem.i8      [nil <- 32 40 48],\n"
     "IR_000e: mov.8          [32 <- 0],\n"
     "IR_0011: mov.8          [40 <- 8],\n"
     "IR_0014: ldelem.i4      [32 <- 32 40],\n"
     "IR_0018: ret            [nil <- 32],\n"},
    {"ElementAddresses",
     "IR_0000: mov.8          [16 <- 0],\n"
     "IR_0003: ldc.i4.1       [24 <- nil],\n"
     "IR_0005: ldelema1       [16 <- 16 24], 16\n"
     "IR_000a: mov.8          [16 <- 8],\n"
     "IR_000d: ldc.i4.1       [24 <- nil],\n"
     "IR_000f: ldelema.tc     [16 <- 16],\n"
     "IR_0013: ret.void       [nil <- nil],\n"},
    {"ArrayAccessors",
     "IR_0000: mov.8          [16 <- 0],\n"
     "IR_0003: ldc.i4.1       [24 <- nil],\n"
     "IR_0005: ldelema1       [16 <- 16 24], 4\n"
     "IR_000a: mov.8          [16 <- 8],\n"
     "IR_000d: ldc.i4.1       [24 <- nil],\n"
     "IR_000f: ldelema        [16 <- 16], 1,4\n"
     "IR_0014: ret.void       [nil <- nil],\n"},
    // The box is dropped: the value stays where it was.
    {"BoxUnbox",
     "IR_0000: mov.4          [16 <- 0],\n"
     "IR_0003: ret            [nil <- 16],\n"},
};

// These bodies are run with record_of in place, as NewNode and Dispatch contain calls. The method
// names in the listings come from those records.
TEST(TransformGolden, ObjectsArraysAndCalls) {
  for (const Golden& g : kObjectGoldens) {
    SCOPED_TRACE(g.method);
    Result r = transform(g.method, true);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.listing, g.listing);
  }
}

// Both kinds of refusal are told apart by error code. Checking ok alone would not do: a fixture
// that failed to load also gives ok == false, but with -1 as its code.
TEST(TransformGolden, InvalidAndUntranslatedBodies) {
  for (const char* name : {"Underflow", "ExtraOnStack", "FloatCondition", "StoreOfWrongSize", "UnboxOfClass"}) {
    SCOPED_TRACE(name);
    Result invalid = transform(name);
    EXPECT_FALSE(invalid.ok);
    EXPECT_EQ(invalid.error_code, VEXA_ERROR_INVALID_PROGRAM);
  }
  // with_calls keeps its default of false here, so valid IL is refused for its call instruction
  // and reports a generic error, not an invalid program.
  Result calls = transform("Calls");
  EXPECT_FALSE(calls.ok);
  EXPECT_EQ(calls.error_code, VEXA_ERROR_GENERIC);
  // The message has to name the instruction that was refused, so that a failure for another reason
  // does not pass.
  EXPECT_NE(calls.message.find("call"), std::string::npos) << calls.message;
}

}  // namespace
