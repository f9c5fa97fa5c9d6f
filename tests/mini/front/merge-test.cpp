// Values that meet at a block start: two paths push one value each and join.
// The pairs the CLI allows merge (an int32 with a native int gives a native
// int, a float32 into a float64 widens); the others are invalid IL.
#include <string.h>

#include "front-fixture.h"

namespace {

std::vector<uint8_t> value(int kind) {
  switch (kind) {
    case STACK_I4: return {0x17};                                  // ldc.i4.1
    case STACK_I8: return {0x21, 1, 0, 0, 0, 0, 0, 0, 0};          // ldc.i8 1
    case STACK_PTR: return {0x17, 0xD3};                           // ldc.i4.1 conv.i
    case STACK_R8: return {0x23, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};    // ldc.r8 1.0
    case STACK_OBJ: return {0x14};                                 // ldnull
    case STACK_R4: return {0x22, 0, 0, 0x80, 0x3F};                // ldc.r4 1.0
    default: return {};
  }
}

// ldarg.0; brtrue.s B; <a>; br.s JOIN; B: <b>; JOIN: pop; ret
jitfront::RawBody join(int a, int b) {
  std::vector<uint8_t> va = value(a), vb = value(b);
  jitfront::RawBody body;
  body.code = {0x02, 0x2D, (uint8_t)(va.size() + 2)};
  body.code.insert(body.code.end(), va.begin(), va.end());
  body.code.insert(body.code.end(), {0x2B, (uint8_t)vb.size()});
  body.code.insert(body.code.end(), vb.begin(), vb.end());
  body.code.insert(body.code.end(), {0x26, 0x2A});
  return body;
}

struct Row {
  int first, second;  // the value stored first (falling through), then the branch's
  bool valid;
};

constexpr int I4 = STACK_I4, I8 = STACK_I8, PT = STACK_PTR, R8 = STACK_R8, OB = STACK_OBJ, R4 = STACK_R4;

const Row kRows[] = {
    {I4, I4, true},  {I8, I8, true},  {PT, PT, true},  {R8, R8, true},   {R4, R4, true},  {OB, OB, true},
    {I4, PT, true},  {PT, I4, true},  {R8, R4, true},  {I4, I8, false},  {I8, I4, false}, {I4, OB, false},
    {OB, PT, false}, {R8, I8, false}, {I4, R8, false}, {OB, R8, false},
    // A float32 reaching a float64 variable widens; the other order would
    // have to change a variable already written as float32: refused.
    {R4, R8, false},
};

TEST(FrontMerge, PairsOfStackTypes) {
  VexaMethod* host = front_test::method("odd", "Odd.Valid::BranchToTryStart");  // void (int32)
  ASSERT_NE(host, nullptr);
  for (const Row& r : kRows) {
    jitfront::Options o;
    o.opt = jitfront::default_opt();
    jitfront::Result res = jitfront::translate_raw(host, join(r.first, r.second), o);
    EXPECT_EQ(res.rc >= 0, r.valid) << r.first << " " << r.second << ": " << res.message;
    if (res.rc >= 0) {
      EXPECT_EQ(res.verify, "") << r.first << " " << r.second;
    } else {
      EXPECT_NE(res.message.find("Invalid IL code"), std::string::npos) << res.message;
    }
  }
}

TEST(FrontMerge, AnInt32MeetingANativeIntIsSignExtended) {
  VexaMethod* host = front_test::method("odd", "Odd.Valid::BranchToTryStart");
  ASSERT_NE(host, nullptr);
  for (auto [a, b] : {std::pair{I4, PT}, std::pair{PT, I4}}) {
    jitfront::Result res = jitfront::translate_raw(host, join(a, b));
    ASSERT_GE(res.rc, 0) << res.message;
    EXPECT_GE(front_test::count(res.dump, "sext_i4"), 1) << res.dump;
  }
}

}  // namespace
