// Translation time grows linearly with the size of the IL the shapes below
// repeat: the ratio of two sizes' times is compared, never a time itself
// (label `slow`; indicative on a loaded machine, so the bounds are loose).
#include <algorithm>
#include <chrono>

#include "front-fixture.h"

namespace {

double once(VexaMethod* host, const jitfront::RawBody& body) {
  jitfront::Options o;
  o.opt = jitfront::default_opt();
  o.verify = false;
  o.dump = false;
  o.seq_points = false;
  auto start = std::chrono::steady_clock::now();
  jitfront::Result r = jitfront::translate_raw(host, body, o);
  double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(r.rc, 0) << r.message;
  return t;
}

// The ratio of the best times of two bodies, measured alternately so that a
// burst of load on the machine slows both alike.
double ratio(VexaMethod* host, const jitfront::RawBody& small, const jitfront::RawBody& large) {
  double best_small = 1e9, best_large = 1e9;
  for (int i = 0; i < 7; i++) {
    best_small = std::min(best_small, once(host, small));
    best_large = std::min(best_large, once(host, large));
  }
  return best_large / best_small;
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
  double r = ratio(host, wide_switch(5000), wide_switch(50000));
  RecordProperty("ratio", std::to_string(r));
  // 10x the targets: linear growth gives 10, quadratic 100.
  EXPECT_LT(r, 40.0) << "50k targets against 5k";
}

TEST(FrontScaling, ThrowBlocksAreMarkedInLinearTime) {
  VexaMethod* host = front_test::method("odd", "Odd.Valid::BranchToTryStart");
  ASSERT_NE(host, nullptr);
  double r = ratio(host, throws(10000), throws(100000));
  RecordProperty("ratio", std::to_string(r));
  // 10x the pairs: linear growth gives 10, quadratic 100.
  EXPECT_LT(r, 40.0) << "100k pairs against 10k";
}

}  // namespace
