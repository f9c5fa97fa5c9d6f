// Random method bodies through translation and emission: every body is
// either transformed or refused with InvalidProgramException or
// NotSupportedException (bodies with tokens also with the loader's errors);
// none crashes (the sanitizer builds watch memory), neither in translation
// nor in the optimisation passes.
#include <gtest/gtest.h>

#include <stdint.h>

#include <random>
#include <vector>

#include "metadata/image/opcodes.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/method.h"
#include "mini/interp/interp-opcodes.h"
#include "mini/interp/transform-cil.h"
#include "mini/interp/interp-internals.h"
#include "mini/interp/transform-emit.h"
#include "mini/interp/transform-opt.h"
#include "support/test-types.h"

namespace {

// Looks the method up once: the static local runs the lambda on the first call, and later calls
// return the same pointer. It is null when the core library or the fixture assembly does not open,
// so each test asserts on it before asking for its signature.
VexaMethod* host_method() {
  static VexaMethod* m = [] {
    if (!test_types::corlib()) return static_cast<VexaMethod*>(nullptr);
    VexaImageOpenStatus status = VEXA_IMAGE_OK;
    VexaAssembly* assembly = vexa_assembly_open(INTERP_TRANSFORM_FIXTURE, &status);
    if (!assembly) return static_cast<VexaMethod*>(nullptr);
    VexaClass* klass = vexa_class_try_load_from_name(assembly->image, "T", "Cases");
    vexa_class_init_internal(klass);
    VexaError error;
    // The lookup asks for Sum with one parameter. The error is cleaned up whether or not a method
    // was found, so a failed lookup shows only as a null result.
    VexaMethod* found = vexa_class_get_method_from_name_checked(klass, "Sum", 1, 0, &error);
    vexa_error_cleanup(&error);
    return found;
  }();
  return m;
}

// Opcodes the bodies are drawn from: the translated families, their operand
// kinds, and a few others.
const uint8_t kOpcodes[] = {0x00, 0x02, 0x03, 0x06, 0x07, 0x0a, 0x0b, 0x0e, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15,
                            0x16, 0x17, 0x1e, 0x1f, 0x20, 0x21, 0x22, 0x23, 0x25, 0x26, 0x28, 0x2a, 0x2b, 0x2c,
                            0x2d, 0x2e, 0x32, 0x38, 0x3a, 0x3f, 0x45, 0x58, 0x5a, 0x5b, 0x5f, 0x62, 0x65, 0x66,
                            0x67, 0x69, 0x6a, 0x6b, 0x6c, 0x6e, 0x76, 0x7a, 0x82, 0xb3, 0xb9, 0xc3, 0xd3, 0xd6,
                            0xdc, 0xde, 0xe0};

// Builds 1 to 12 instructions and a closing 0x2a (ret), so a body has between 2 and 61 bytes. The
// number of operand bytes is drawn without regard to the opcode: an opcode that wants four may get
// none, and the decoder then reads the following opcodes as its operand.
std::vector<uint8_t> random_body(std::mt19937& rng) {
  std::vector<uint8_t> body;
  int instructions = 1 + static_cast<int>(rng() % 12);
  for (int i = 0; i < instructions; i++) {
    body.push_back(kOpcodes[rng() % sizeof kOpcodes]);
    // Operand bytes: small values, so branches and indexes often land.
    int extra = static_cast<int>(rng() % 5);
    // One byte in four is 0xFF and the others are 0 to 5. As a short branch offset 0xFF is -1,
    // which lands on the branch's own operand byte; as an index it is far out of range.
    for (int j = 0; j < extra; j++) body.push_back(static_cast<uint8_t>(rng() % 4 == 0 ? 0xFF : rng() % 6));
  }
  body.push_back(0x2a);
  return body;
}

TEST(TransformRobustness, RandomBodiesAreTransformedOrRefused) {
  VexaMethod* method = host_method();
  ASSERT_NE(method, nullptr);
  VexaMethodSignature* sig = vexa_method_signature(method);
  VexaType* locals[] = {m_class_get_byval_arg(test_types::find("System.Int32", true)),
                        m_class_get_byval_arg(test_types::find("System.Double", true))};
  // The standard fixes the sequence of mt19937 for a given seed, so each run draws the same bodies
  // and a round number in a failure message is enough to find the body again.
  std::mt19937 rng(12345);
  int transformed = 0;
  for (int round = 0; round < 3000; round++) {
    // The header only points into this vector, so the body has to stay alive and unchanged until
    // the round's context is freed.
    std::vector<uint8_t> body = random_body(rng);
    VexaMethodHeader header{};
    header.code = body.data();
    header.code_size = static_cast<uint32_t>(body.size());
    header.num_locals = 2;
    header.max_stack = 8;  // as a tiny header declares
    header.locals = locals;
    // Zeroed in each round, so the frees at the end of the loop get null for buffers that a
    // refused body never reached.
    InterpMethod imethod{};
    imethod.method = method;
    imethod.param_count = sig->param_count;
    imethod.optimized = 1;
    TransformContext td;
    interp_transform_context_init(&td, method, &header, &imethod);
    VexaError error;
    error_init(&error);
    // The stages depend on each other in this order, and the first one to fail ends the chain:
    // code is not generated without offsets, nor emitted from IR that failed to generate.
    bool ok = interp_method_compute_offsets(&td, &imethod, sig, &header, &error) &&
              interp_generate_code(&td, &header, &error) && interp_emit_code(&td, &imethod, &error);
    if (ok) {
      transformed++;
      // The code walks cleanly to its end.
      const uint16_t* ip = td.new_code;
      while (ip < td.new_code_end) ip = vexa_interp_dis_vintop_len(ip);
      // A wrong length makes the walk step over the end instead of meeting it. If the last
      // instruction starts one unit before the end but claims three, ip stops two units past
      // new_code_end and the comparison fails.
      EXPECT_EQ(ip, td.new_code_end);
    } else {
      // A stage that returns false without setting the error fails here too, since only these two
      // codes count as a refusal.
      EXPECT_TRUE(error.error_code == VEXA_ERROR_INVALID_PROGRAM || error.error_code == VEXA_ERROR_GENERIC)
          << "round " << round << " error " << error.error_code;
    }
    vexa_error_cleanup(&error);
    free(imethod.code);
    free(imethod.jinfo);
    free(imethod.local_offsets);
    interp_transform_context_free(&td);
  }
  // Some bodies are valid: the test exercises emission too.
  EXPECT_GT(transformed, 0);
}

// The same bodies through the optimisation passes: those that translate and
// qualify are rewritten, emitted and walk cleanly; the passes never fail.
TEST(TransformRobustness, RandomBodiesSurviveTheOptimisationPasses) {
  VexaMethod* method = host_method();
  ASSERT_NE(method, nullptr);
  VexaMethodSignature* sig = vexa_method_signature(method);
  VexaType* locals[] = {m_class_get_byval_arg(test_types::find("System.Int32", true)),
                        m_class_get_byval_arg(test_types::find("System.Int64", true))};
  // The round number modulo 3 picks the mask, so each one gets 1000 of the 3000 bodies; round 4,
  // for example, runs with INTERP_OPT_CPROP.
  const int masks[] = {INTERP_OPT_BBOPT, INTERP_OPT_CPROP, INTERP_OPT_DEFAULT};
  std::mt19937 rng(97531);
  int optimised = 0;
  for (int round = 0; round < 3000; round++) {
    std::vector<uint8_t> body = random_body(rng);
    VexaMethodHeader header{};
    header.code = body.data();
    header.code_size = static_cast<uint32_t>(body.size());
    header.num_locals = 2;
    header.max_stack = 8;  // as a tiny header declares
    header.locals = locals;
    InterpMethod imethod{};
    imethod.method = method;
    imethod.param_count = sig->param_count;
    imethod.optimized = 1;
    TransformContext td;
    interp_transform_context_init(&td, method, &header, &imethod);
    VexaError error;
    error_init(&error);
    // Emission is left out of this chain because the optimisation passes work on the generated IR
    // and have to run before it is emitted.
    bool ok = interp_method_compute_offsets(&td, &imethod, sig, &header, &error) &&
              interp_generate_code(&td, &header, &error);
    if (ok && interp_optimize_ir(&td, masks[round % 3])) {
      optimised++;
      // Emission is asserted rather than counted as a refusal: a body that came through
      // translation and the passes has to emit.
      ASSERT_TRUE(interp_emit_code(&td, &imethod, &error)) << "round " << round;
      const uint16_t* ip = td.new_code;
      while (ip < td.new_code_end) ip = vexa_interp_dis_vintop_len(ip);
      EXPECT_EQ(ip, td.new_code_end) << "round " << round;
    }
    vexa_error_cleanup(&error);
    free(imethod.code);
    free(imethod.jinfo);
    free(imethod.local_offsets);
    interp_transform_context_free(&td);
  }
  // Without this check the test would also pass if not one body got as far as the passes.
  EXPECT_GT(optimised, 0);
}

// Object, field, array, cast and call opcodes with tokens of the fixture's
// types, fields and methods, of other tables, and out of range (string
// tokens are left out: interning needs a thread of the runtime).
const uint8_t kObjectOpcodes[] = {0x14, 0x16, 0x17, 0x02, 0x03, 0x25, 0x26, 0x6f, 0x28, 0x73, 0x7b, 0x7c, 0x7d,
                                  0x7e, 0x7f, 0x80, 0x8d, 0x8e, 0x8f, 0x90, 0x94, 0x97, 0x9a, 0x9c, 0x9e, 0xa2,
                                  0xa3, 0xa4, 0xa5, 0x8c, 0x79, 0x74, 0x75, 0x72, 0x71, 0x81, 0x4a, 0x50, 0x54,
                                  0x51, 0xd0, 0x0b, 0x0c};
// The top byte of a token names the metadata table and the low three bytes the row: 0x06000002 is
// row 2 of the method table, while 0x04FFFFFF asks for a field row far beyond the fixture's.
const uint32_t kTokens[] = {0x02000002, 0x02000003, 0x02000004, 0x02000005, 0x04000001, 0x04000002, 0x04000003,
                            0x06000001, 0x06000002, 0x06000003, 0x06000005, 0x01000001, 0x01000002,
                            0x04FFFFFF, 0x02FFFFFF, 0x06FFFFFF, 0x00000000, 0x1B000001, 0x0A000001};

// Tells whether a four-byte token follows the opcode, by its operand kind in the opcode table.
// Strings count as well, because their operand has to be filled to keep the next opcode aligned,
// although kTokens holds no token of the string table.
bool takes_token(uint8_t op) {
  int argument = vexa_opcodes[op].argument;
  return argument == VexaInlineTok || argument == VexaInlineType || argument == VexaInlineField ||
         argument == VexaInlineMethod || argument == VexaInlineString;
}

// Installed as the context's imethod_of hook. Each call makes a new record with only the method
// set, even for a method seen before. The vector is never destroyed, so the records stay reachable
// and valid after the round that asked for them.
InterpMethod* stand_in_record(VexaMethod* method) {
  static auto& records = *new std::vector<InterpMethod*>();
  auto* record = new InterpMethod{};
  record->method = method;
  records.push_back(record);
  return record;
}

TEST(TransformRobustness, RandomObjectBodiesAreTransformedOrRefused) {
  VexaMethod* method = host_method();
  ASSERT_NE(method, nullptr);
  VexaMethodSignature* sig = vexa_method_signature(method);
  VexaType* locals[] = {m_class_get_byval_arg(test_types::find("System.Int32", true)),
                        m_class_get_byval_arg(test_types::find("System.Object", true))};
  std::mt19937 rng(2468);
  int transformed = 0;
  for (int round = 0; round < 3000; round++) {
    std::vector<uint8_t> body;
    int instructions = 1 + static_cast<int>(rng() % 8);
    for (int i = 0; i < instructions; i++) {
      uint8_t op = kObjectOpcodes[rng() % sizeof kObjectOpcodes];
      body.push_back(op);
      if (takes_token(op)) {
        uint32_t token = kTokens[rng() % (sizeof kTokens / sizeof kTokens[0])];
        // Tokens are stored little-endian, as CIL requires: 0x02000003 becomes the bytes 03 00 00
        // 02.
        for (int b = 0; b < 4; b++) body.push_back(static_cast<uint8_t>(token >> (8 * b)));
      }
    }
    body.push_back(0x2a);
    VexaMethodHeader header{};
    header.code = body.data();
    header.code_size = static_cast<uint32_t>(body.size());
    header.num_locals = 2;
    header.max_stack = 8;  // as a tiny header declares
    header.locals = locals;
    InterpMethod imethod{};
    imethod.method = method;
    imethod.param_count = sig->param_count;
    imethod.optimized = 1;
    TransformContext td;
    interp_transform_context_init(&td, method, &header, &imethod);
    // Set between initialising the context and generating code, so that records asked for during
    // translation come from the hook above.
    td.imethod_of = stand_in_record;
    VexaError error;
    error_init(&error);
    bool ok = interp_method_compute_offsets(&td, &imethod, sig, &header, &error) &&
              interp_generate_code(&td, &header, &error) && interp_emit_code(&td, &imethod, &error);
    if (ok) {
      transformed++;
      const uint16_t* ip = td.new_code;
      while (ip < td.new_code_end) ip = vexa_interp_dis_vintop_len(ip);
      EXPECT_EQ(ip, td.new_code_end);
    } else {
      // Bad tokens fail with the loader's errors; the rest as above.
      EXPECT_NE(error.error_code, VEXA_ERROR_NONE) << "round " << round;
    }
    vexa_error_cleanup(&error);
    free(imethod.code);
    free(imethod.jinfo);
    free(imethod.local_offsets);
    free(imethod.data_items);
    interp_transform_context_free(&td);
  }
  EXPECT_GT(transformed, 0);
}

}  // namespace
