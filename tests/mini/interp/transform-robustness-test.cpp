// Random method bodies through translation and emission: every body is
// either transformed or refused with InvalidProgramException or
// NotSupportedException; none crashes (the sanitizer builds watch memory).
#include <gtest/gtest.h>

#include <stdint.h>

#include <random>
#include <vector>

#include "metadata/loader/assembly.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/method.h"
#include "mini/interp/interp-opcodes.h"
#include "mini/interp/transform-cil.h"
#include "mini/interp/transform-emit.h"
#include "support/test-types.h"

namespace {

VexaMethod* host_method() {
  static VexaMethod* m = [] {
    if (!test_types::corlib()) return static_cast<VexaMethod*>(nullptr);
    VexaImageOpenStatus status = VEXA_IMAGE_OK;
    VexaAssembly* assembly = vexa_assembly_open(INTERP_TRANSFORM_FIXTURE, &status);
    if (!assembly) return static_cast<VexaMethod*>(nullptr);
    VexaClass* klass = vexa_class_try_load_from_name(assembly->image, "T", "Cases");
    vexa_class_init_internal(klass);
    VexaError error;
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

std::vector<uint8_t> random_body(std::mt19937& rng) {
  std::vector<uint8_t> body;
  int instructions = 1 + static_cast<int>(rng() % 12);
  for (int i = 0; i < instructions; i++) {
    body.push_back(kOpcodes[rng() % sizeof kOpcodes]);
    // Operand bytes: small values, so branches and indexes often land.
    int extra = static_cast<int>(rng() % 5);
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
  std::mt19937 rng(12345);
  int transformed = 0;
  for (int round = 0; round < 3000; round++) {
    std::vector<uint8_t> body = random_body(rng);
    VexaMethodHeader header{};
    header.code = body.data();
    header.code_size = static_cast<uint32_t>(body.size());
    header.num_locals = 2;
    header.locals = locals;
    InterpMethod imethod{};
    imethod.method = method;
    imethod.param_count = sig->param_count;
    imethod.optimized = 1;
    TransformContext td;
    interp_transform_context_init(&td, method, &header, &imethod);
    VexaError error;
    error_init(&error);
    bool ok = interp_method_compute_offsets(&td, &imethod, sig, &header, &error) &&
              interp_generate_code(&td, &header, &error) && interp_emit_code(&td, &imethod, &error);
    if (ok) {
      transformed++;
      // The code walks cleanly to its end.
      const uint16_t* ip = td.new_code;
      while (ip < td.new_code_end) ip = vexa_interp_dis_vintop_len(ip);
      EXPECT_EQ(ip, td.new_code_end);
    } else {
      EXPECT_TRUE(error.error_code == VEXA_ERROR_INVALID_PROGRAM || error.error_code == VEXA_ERROR_GENERIC)
          << "round " << round << " error " << error.error_code;
    }
    vexa_error_cleanup(&error);
    free(imethod.code);
    free(imethod.local_offsets);
    interp_transform_context_free(&td);
  }
  // Some bodies are valid: the test exercises emission too.
  EXPECT_GT(transformed, 0);
}

}  // namespace
