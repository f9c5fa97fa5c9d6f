// Translation time grows linearly with the size of the IL the shapes below
// repeat: the ratio of two sizes' times is compared, never a time itself
// (label `slow`; indicative on a loaded machine, so the bounds are loose).
#include <algorithm>
#include <chrono>

#include "front-fixture.h"

namespace {

double seconds(VexaMethod* host, const jitfront::RawBody& body) {
  jitfront::Options o;
  o.opt = jitfront::default_opt();
  o.verify = false;
  o.dump = false;
  o.seq_points = false;
  double best = 1e9;
  for (int i = 0; i < 5; i++) {
    auto start = std::chrono::steady_clock::now();
    jitfront::Result r = jitfront::translate_raw(host, body, o);
    double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(r.rc, 0) << r.message;
    best = std::min(best, t);
  }
  return best;
}

// ldarg.0; switch (n targets, each its own `ret`); ret (the default); n x ret
jitfront::RawBody wide_switch(uint32_t n) {
  jitfront::RawBody body;
  body.code = {0x02, 0x45};
  for (int k = 0; k < 4; k++)
    body.code.push_back((uint8_t)(n >> (8 * k)));
  for (uint32_t i = 0; i < n; i++) {
    int32_t d = (int32_t)(i + 1);
    for (int k = 0; k < 4; k++)
      body.code.push_back((uint8_t)(d >> (8 * k)));
  }
  body.code.insert(body.code.end(), n + 1, 0x2A);
  return body;
}

// n x (ldnull; throw)
jitfront::RawBody throws(uint32_t n) {
  jitfront::RawBody body;
  for (uint32_t i = 0; i < n; i++)
    body.code.insert(body.code.end(), {0x14, 0x7A});
  return body;
}


TEST(FrontScaling, SwitchTargetsTranslateInLinearTime) {
  VexaMethod* host = front_test::method("odd", "Odd.Valid::BranchToTryStart");  // void (int32)
  ASSERT_NE(host, nullptr);
  double small = seconds(host, wide_switch(10000));
  double large = seconds(host, wide_switch(50000));
  RecordProperty("ratio", std::to_string(large / small));
  // 5x the targets: linear growth gives 5, quadratic 25.
  EXPECT_LT(large / small, 20.0) << small << " s for 10k targets, " << large << " s for 50k";
}

TEST(FrontScaling, ThrowBlocksAreMarkedInLinearTime) {
  VexaMethod* host = front_test::method("odd", "Odd.Valid::BranchToTryStart");
  ASSERT_NE(host, nullptr);
  double small = seconds(host, throws(10000));
  double large = seconds(host, throws(100000));
  RecordProperty("ratio", std::to_string(large / small));
  // 10x the pairs: linear growth gives 10, quadratic 100.
  EXPECT_LT(large / small, 40.0) << small << " s for 10k pairs, " << large << " s for 100k";
}

}  // namespace
