// Delegates built in line after `ldftn` and `dup; ldvirtftn` with the
// engine's records installed: goldens of the static, closed and virtual
// forms; without the records, without `dup`, across a block boundary, or
// when the engine has no virtual-invoke code, the runtime constructor runs.
#include <optional>
#include <string>

#include "eglib/glib.h"

#include "front-fixture.h"
#include "golden.h"
#include "mini/front/delegate-ctor.h"

namespace {

// What the fake engine answers, and what it was asked.
struct FakeEngine {
  void* record = reinterpret_cast<void*>(0x1000);
  void* virtual_code = reinterpret_cast<void*>(0x2000);
  int asked_virtual = -1;
};
FakeEngine engine;

void* fake_record(VexaClass*, VexaMethod*, int is_virtual) {
  engine.asked_virtual = is_virtual;
  return engine.record;
}
void* fake_virtual_code(VexaMethodSignature*, VexaMethod*) { return engine.virtual_code; }

// Installs the fake engine's records for one test.
struct Installed {
  explicit Installed(void* virtual_code) {
    engine = FakeEngine{};
    engine.virtual_code = virtual_code;
    VexaFrontDelegateHooks hooks = {fake_record, fake_virtual_code};
    vexa_front_install_delegate_hooks(&hooks);
  }
  ~Installed() { vexa_front_install_delegate_hooks(nullptr); }
};

TEST(FrontDelegateGoldens, StaticClosedAndVirtual) {
  Installed installed(engine.virtual_code);
  for (const char* m : {"Static", "Closed", "Virtual"}) {
    SCOPED_TRACE(m);
    front_test::expect_golden("tokens", std::string("Front.Delegates::") + m, std::string("Delegate") + m);
  }
}

struct Row {
  const char* method;
  bool installed;
  bool virtual_code;  // the engine has the virtual-invoke code
  bool in_line;       // built without the runtime constructor
  int asked_virtual;  // the record asked for (-1: none)
};

TEST(FrontDelegates, InLineOnlyWithTheRecordsInOneBlock) {
  const Row kRows[] = {
      {"Static", true, true, true, 0},
      {"Closed", true, true, true, 0},
      {"Virtual", true, true, true, 1},
      {"Virtual", true, false, false, -1},
      {"Virtual", false, true, false, -1},
      {"Closed", false, true, false, -1},
      {"VirtualNoDup", true, true, false, -1},
      {"NewobjStartsABlock", true, true, false, -1},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(std::string(row.method) + (row.installed ? "" : " without records") +
                 (row.virtual_code ? "" : " without virtual code"));
    std::optional<Installed> installed;
    if (row.installed)
      installed.emplace(row.virtual_code ? reinterpret_cast<void*>(0x2000) : nullptr);
    engine.asked_virtual = -1;
    jitfront::Result r = front_test::translate("tokens", std::string("Front.Delegates::") + row.method);
    ASSERT_GE(r.rc, 0) << r.message;
    EXPECT_EQ(r.verify, "");
    EXPECT_EQ(front_test::count(r.dump, "IntFn:.ctor"), row.in_line ? 0 : 1) << r.dump;
    EXPECT_EQ(front_test::count(r.dump, "DELEGATE_INFO"), row.in_line ? 1 : 0) << r.dump;
    EXPECT_EQ(engine.asked_virtual, row.asked_virtual);
  }
}

// At verbosity 4 a delegate built in line names the block, the stack depth
// and the `newobj` it replaces.
std::string printed;
void keep_printed(const char* text) { printed += text; }

TEST(FrontDelegates, InLineConstructionIsTraced) {
  Installed installed(engine.virtual_code);
  jitfront::Options options;
  options.verbosity = 4;
  printed.clear();
  GPrintFunc saved = vexaeg_set_print_handler(keep_printed);
  jitfront::Result r = front_test::translate("tokens", "Front.Delegates::Closed", options);
  vexaeg_set_print_handler(saved);
  ASSERT_GE(r.rc, 0) << r.message;
  const size_t at = printed.find("converting (in B");
  ASSERT_NE(at, std::string::npos) << printed;
  const std::string line = printed.substr(at, printed.find('\n', at) - at);
  EXPECT_NE(line.find(": stack: 1) IL_"), std::string::npos) << line;
  EXPECT_NE(line.find("newobj"), std::string::npos) << line;
}

// A closed instance delegate refuses a null target (ArgumentException, then
// the null check of the instance method); a static one over no target
// stores none; only a virtual one is marked virtual (the byte store).
TEST(FrontDelegates, TargetChecksByMethodKind) {
  Installed installed(engine.virtual_code);
  const front_test::DumpRule kRules[] = {
      {"Static", "ArgumentException", 0},      {"Static", "NullReferenceException", 0},
      {"Static", "card_table_wbarrier", 0},    {"Closed", "ArgumentException", 1},
      {"Closed", "NullReferenceException", 1}, {"Closed", "card_table_wbarrier", 1},
      {"Virtual", "ArgumentException", 0},     {"Virtual", "NullReferenceException", 1},
      {"Virtual", "storei1_membase_reg", 1},   {"Closed", "storei1_membase_reg", 0},
  };
  front_test::expect_rules("tokens", "Front.Delegates::", kRules);
}

}  // namespace
