// The IL of an as-any parameter around a native call: the conversion call
// with the argument, the call's string encoding and the parameter's
// attributes before the call, the converted pointer pushed, and the release
// call with the same operands after it.
#include "asany-wrapper.h"
#include "il-golden.h"
#include "marshal-fixture.h"

namespace {

int32_t callee(intptr_t) { return 0; }

TEST(AsAnyParameter, MatchesItsGolden) {
  marshal_test::corlib();
  std::string text;
  for (uint16_t attrs : {0, 3})
    text += il_golden::render(asany_test::wrapper(0x14, attrs, reinterpret_cast<void*>(callee))) + "\n";
  EXPECT_EQ(il_golden::compare_with_file(std::string(MARSHAL_GOLDEN_DIR) + "/asany.golden", text), "");
}

}  // namespace
