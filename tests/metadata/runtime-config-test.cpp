// Start-up and runtime-configuration properties: what AppContext.Setup
// receives for start-up properties, in-memory and file blobs written by the
// tools' writer, multi-byte lengths, truncated and lying blobs, invalid UTF-8,
// and the clean-up after installation.
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/runtime-config.h"
#include "metadata/corlib-fixture.h"
#include "recording-type-system.h"
#include "tools/imagewriter/blob-encoders.h"

namespace {

using Prop = std::pair<std::optional<std::string>, std::optional<std::string>>;

// The core library's AppContext.Setup, which installation calls.
VexaMethod* setup_method() {
  // A null result at either step is passed on, and the fixture's SetUp turns it into a test
  // failure. The 3 is the parameter count of Setup: keys, values and their number.
  VexaClass* appcontext = vexa_class_try_load_from_name(metadata_test::corlib(), "System", "AppContext");
  if (!appcontext) return nullptr;
  VexaError error;
  VexaMethod* setup = vexa_class_get_method_from_name_checked(appcontext, "Setup", 3, 0, &error);
  vexa_error_cleanup(&error);
  return setup;
}

// Keeps a null string (nullopt) apart from an empty one. The -1 means the input ends at its zero
// unit. A conversion that fails reads as "".
std::optional<std::string> utf8(const uint16_t* s) {
  if (!s) return std::nullopt;
  char* t = vexaeg_g_utf16_to_utf8(s, -1, nullptr, nullptr, nullptr);
  std::string r = t ? t : "";
  vexaeg_g_free(t);
  return r;
}

// The invoke handler stands in for managed code: each installation that reaches it appends one
// list of properties to calls, which the tests then compare.
class RuntimeConfig : public ::testing::Test {
 protected:
  std::vector<std::vector<Prop>> calls;

  void SetUp() override {
    ASSERT_NE(metadata_test::corlib(), nullptr);
    VexaMethod* setup = setup_method();
    ASSERT_NE(setup, nullptr);
    // The keys and values arrive as the arrays themselves, but the count arrives as a pointer to
    // an int32. The strings are copied during the call, so the tests do not depend on how long the
    // arrays live.
    recording_type_system::set_invoke_handler([this, setup](VexaMethod* m, void* obj, void** params, VexaError*) {
      EXPECT_EQ(m, setup);
      EXPECT_EQ(obj, nullptr);
      uint16_t** keys = static_cast<uint16_t**>(params[0]);
      uint16_t** values = static_cast<uint16_t**>(params[1]);
      int32_t count = *static_cast<int32_t*>(params[2]);
      std::vector<Prop> props;
      for (int32_t i = 0; i < count; i++) props.emplace_back(utf8(keys[i]), utf8(values[i]));
      calls.push_back(props);
      return static_cast<VexaObject*>(nullptr);
    });
  }
  void TearDown() override {
    // The handler captures this fixture object, so it must be removed before the object is
    // destroyed.
    recording_type_system::set_invoke_handler(nullptr);
    recording_type_system::hide_method("");
  }

  // Installs with an in-memory blob of exactly `bytes.size()` heap bytes.
  std::vector<Prop> install_memory(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> exact(bytes);  // ASan sees any read past the end
    VexavmRuntimeConfigArguments args{};
    args.kind = VEXAVM_RUNTIMECONFIG_MEMORY;
    // An empty blob is passed as a null pointer with length 0, so that case is covered as well.
    args.runtimeconfig.data = exact.empty() ? nullptr : reinterpret_cast<const char*>(exact.data());
    args.data_len = (uint32_t)exact.size();
    vexa_runtime_register_runtimeconfig_json_properties(&args, nullptr, nullptr);
    // Installation has to happen in this function, because the registered arguments and the blob
    // are locals that die on return.
    vexa_runtime_install_appctx_properties();
    EXPECT_FALSE(calls.empty());
    // Calls add up over a test, so the result of this installation is the last one.
    return calls.empty() ? std::vector<Prop>{} : calls.back();
  }
};

// A null argument becomes nullopt and "" stays an empty string, so the expected lists can tell the
// two apart.
Prop p(const char* k, const char* v) {
  return {k ? std::optional<std::string>(k) : std::nullopt, v ? std::optional<std::string>(v) : std::nullopt};
}

// Null keys and null values keep their places: the third entry arrives with no key and the value
// "orphan", and the count is still 3.
TEST_F(RuntimeConfig, StartUpPropertiesAloneInTheirOrder) {
  const char* keys[] = {"APP_CONTEXT_BASE_DIRECTORY", "B", nullptr};
  const char* values[] = {"/app/", nullptr, "orphan"};
  vexa_runtime_register_appctx_properties(3, keys, values);
  vexa_runtime_install_appctx_properties();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (std::vector<Prop>{p("APP_CONTEXT_BASE_DIRECTORY", "/app/"), p("B", nullptr),
                                         p(nullptr, "orphan")}));
  // Installation forgets the registration.
  vexa_runtime_install_appctx_properties();
  // Setup is called even when nothing is registered, with a count of 0.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[1].empty());
}

TEST_F(RuntimeConfig, BlobEntriesFollowTheStartUpProperties) {
  const char* keys[] = {"abc"};
  const char* values[] = {"first"};
  vexa_runtime_register_appctx_properties(1, keys, values);
  // The blob reads as a count of 1, a key length of 3 with "abc", and a value length of 1 with
  // "x".
  EXPECT_EQ(install_memory({0x01, 0x03, 'a', 'b', 'c', 0x01, 'x'}),
            (std::vector<Prop>{p("abc", "first"), p("abc", "x")}));  // not merged: start-up entry first
  // The start-up entry is gone here, since the installation above used it up. A count of zero and
  // a blob without any bytes both give an empty list.
  EXPECT_EQ(install_memory({0x00}), std::vector<Prop>{});
  EXPECT_EQ(install_memory({}), std::vector<Prop>{});
}

// Lengths up to 0x7F take one byte and lengths up to 0x3FFF take two. So 200 (0xC8) needs two
// bytes, the first marked with 0x80, and 20000 is above 16383 and needs four.
TEST_F(RuntimeConfig, WriterBlobsWithMultiByteLengthsRoundTrip) {
  std::string long_key(200, 'k');
  std::string longer_value(20000, 'v');  // a four-byte length
  std::vector<std::pair<std::string, std::string>> props = {
      {long_key, "1"}, {"System.GC.Server", "false"}, {"empty", ""}, {"ü-ключ", longer_value}};
  imagewriter::Bytes blob = imagewriter::write_runtime_config(props);
  // A key of 200 bytes is preceded by the two-byte length 0x80 0xC8.
  ASSERT_GE(blob.size(), 3u);
  // The blob starts with the number of entries, which fits in one byte here; the length of the
  // first key follows directly.
  EXPECT_EQ(blob[0], 4);
  EXPECT_EQ(blob[1], 0x80);
  EXPECT_EQ(blob[2], 0xC8);
  std::vector<Prop> expected;
  for (auto& kv : props) expected.emplace_back(kv.first, kv.second);
  EXPECT_EQ(install_memory(blob), expected);
}

TEST_F(RuntimeConfig, TruncatedBlobsPassOnlyWholeEntries) {
  imagewriter::Bytes blob = imagewriter::write_runtime_config({{"alpha", "one"}, {"beta", "two"}});
  // count(1) + 1+5 + 1+3 = 11 bytes for the first entry.
  const size_t first_end = 11;
  // Tries each possible cut. The full blob has 20 bytes, 11 for the count and the first entry and
  // 1+4+1+3 for the second. Lengths 0 to 10 give nothing, 11 to 19 give the first entry, and 20
  // gives both.
  for (size_t len = 0; len <= blob.size(); len++) {
    SCOPED_TRACE(len);
    std::vector<uint8_t> cut(blob.begin(), blob.begin() + (long)len);
    std::vector<Prop> got = install_memory(cut);
    if (len == blob.size()) EXPECT_EQ(got, (std::vector<Prop>{p("alpha", "one"), p("beta", "two")}));
    else if (len >= first_end) EXPECT_EQ(got, (std::vector<Prop>{p("alpha", "one")}));
    else EXPECT_TRUE(got.empty());
  }
}

TEST_F(RuntimeConfig, LyingCountsAndLengthsStayWithinTheBlob) {
  // The stored count is an upper limit, not a promise. Reading ends at the first entry that does
  // not fit, and the entries before it are kept. In the fourth row the value claims 0x40 (64)
  // bytes with two left, so its key is dropped too.
  struct Case {
    std::vector<uint8_t> bytes;
    std::vector<Prop> expected;
  } cases[] = {
      // A count of 0x1FFFFFFF with one entry behind it.
      {{0xDF, 0xFF, 0xFF, 0xFF, 0x01, 'k', 0x01, 'v'}, {p("k", "v")}},
      // A count larger than the entries held.
      {{0x05, 0x01, 'k', 0x01, 'v'}, {p("k", "v")}},
      // A key length running past the end.
      {{0x01, 0x7F, 'k', 'e', 'y'}, {}},
      // A value length running past the end.
      {{0x01, 0x01, 'k', 0x40, 0x00, 'v'}, {}},
      // A length whose own bytes are cut off.
      {{0x01, 0xC0, 0x00}, {}},
      // The count itself cut off.
      {{0x80}, {}},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(install_memory(cases[i].bytes), cases[i].expected);
  }
}

TEST_F(RuntimeConfig, InMemoryBlobIsReadWithinTheGivenLength) {
  std::vector<uint8_t> bytes = {0x02, 0x01, 'a', 0x01, '1', 0x01, 'b', 0x01, '2'};
  std::vector<uint8_t> heap(bytes);
  VexavmRuntimeConfigArguments args{};
  args.kind = VEXAVM_RUNTIMECONFIG_MEMORY;
  args.runtimeconfig.data = reinterpret_cast<const char*>(heap.data());
  // The heap block really holds nine bytes and a count of 2, so the sanitizer would not notice a
  // read past data_len. The missing second entry is what proves that the limit is kept.
  args.data_len = 5;  // the first entry only
  vexa_runtime_register_runtimeconfig_json_properties(&args, nullptr, nullptr);
  vexa_runtime_install_appctx_properties();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (std::vector<Prop>{p("a", "1")}));
}

TEST_F(RuntimeConfig, InvalidUtf8BecomesNull) {
  // Three entries. The key C3 28 is a lead byte without its continuation byte, E2 82 AC is a valid
  // three-byte sequence, and FF cannot occur in UTF-8. An invalid string becomes null as a whole,
  // while its partner and its place in the list are kept.
  std::vector<uint8_t> blob = {0x03, 0x02, 0xC3, 0x28, 0x02, 'o', 'k', 0x01, 'k', 0x03, 0xE2, 0x82, 0xAC,
                               0x01, 0xFF, 0x00};
  EXPECT_EQ(install_memory(blob), (std::vector<Prop>{p(nullptr, "ok"), p("k", "€"), p(nullptr, "")}));
  // Start-up strings follow the same rule: this one ends in the middle of a sequence, so the
  // entire key is null, not just its last character.
  const char* keys[] = {"bad\xC3"};
  const char* values[] = {"v"};
  vexa_runtime_register_appctx_properties(1, keys, values);
  vexa_runtime_install_appctx_properties();
  EXPECT_EQ(calls.back(), (std::vector<Prop>{p(nullptr, "v")}));
}

// Records how often the cleanup ran and with which arguments, so a test can check both that it ran
// once and that it got back the pointer that was registered.
struct Cleanup {
  int calls = 0;
  VexavmRuntimeConfigArguments* args = nullptr;
};

void count_cleanup(VexavmRuntimeConfigArguments* args, void* user_data) {
  Cleanup* c = static_cast<Cleanup*>(user_data);
  c->calls++;
  c->args = args;
}

// Looks for the path in the process's own list of mappings, which Linux provides under /proc. The
// path may appear anywhere in a line, so it has to be distinctive, as the mkstemp name is.
bool mapped(const std::string& path) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find(path) != std::string::npos) return true;
  return false;
}

TEST_F(RuntimeConfig, FileIsMappedReadAndReleased) {
  // mkstemp replaces the X characters in place, so this must be a writable array and not a string
  // literal.
  char path[] = "/tmp/runtimeconfig-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  imagewriter::Bytes blob = imagewriter::write_runtime_config({{"System.Globalization.Invariant", "true"}});
  ASSERT_EQ(write(fd, blob.data(), blob.size()), (ssize_t)blob.size());
  // The descriptor can be closed before registration because the configuration is given the path,
  // not the descriptor.
  close(fd);

  VexavmRuntimeConfigArguments args{};
  args.kind = VEXAVM_RUNTIMECONFIG_FILE;
  args.runtimeconfig.path = path;
  Cleanup cleanup;
  vexa_runtime_register_runtimeconfig_json_properties(&args, count_cleanup, &cleanup);
  // Takes the place of the fixture's handler, so calls stays empty in this test and the checks run
  // inside the handler, while the file is still mapped.
  recording_type_system::set_invoke_handler([&](VexaMethod*, void*, void** params, VexaError*) {
    EXPECT_TRUE(mapped(path));  // mapped while Setup runs
    uint16_t** keys = static_cast<uint16_t**>(params[0]);
    EXPECT_EQ(*static_cast<int32_t*>(params[2]), 1);
    EXPECT_EQ(utf8(keys[0]), "System.Globalization.Invariant");
    return static_cast<VexaObject*>(nullptr);
  });
  vexa_runtime_install_appctx_properties();
  EXPECT_EQ(cleanup.calls, 1);
  EXPECT_EQ(cleanup.args, &args);
  // The mapping has to be gone once installation returns, not at some later point.
  EXPECT_FALSE(mapped(path));
  // The handler above expects a mapped file and one property, which no longer holds after the
  // first installation, so a plain one is set before installing again.
  recording_type_system::set_invoke_handler([](VexaMethod*, void*, void**, VexaError*) {
    return static_cast<VexaObject*>(nullptr);
  });
  vexa_runtime_install_appctx_properties();  // forgotten: no second cleanup
  EXPECT_EQ(cleanup.calls, 1);
  unlink(path);

  // A missing or empty file supplies nothing but still gets its cleanup.
  for (const char* bad : {"/nonexistent/runtimeconfig.bin", "/dev/null"}) {
    Cleanup c;
    VexavmRuntimeConfigArguments a{};
    a.kind = VEXAVM_RUNTIMECONFIG_FILE;
    a.runtimeconfig.path = bad;
    vexa_runtime_register_runtimeconfig_json_properties(&a, count_cleanup, &c);
    // Setup still runs for a file that supplies nothing, and it sees a count of 0.
    recording_type_system::set_invoke_handler([](VexaMethod*, void*, void** params, VexaError*) {
      EXPECT_EQ(*static_cast<int32_t*>(params[2]), 0);
      return static_cast<VexaObject*>(nullptr);
    });
    vexa_runtime_install_appctx_properties();
    EXPECT_EQ(c.calls, 1) << bad;
  }
}

using RuntimeConfigDeathTest = RuntimeConfig;

// Each EXPECT_DEATH statement runs in a child process, so the hidden method and the failing
// handler do not carry over to the next check or to the tests that follow. GoogleTest also runs
// suites whose names end in DeathTest before the others.
TEST_F(RuntimeConfigDeathTest, MissingSetupAndFailingSetupStopTheProcess) {
  EXPECT_DEATH(
      {
        recording_type_system::hide_method("Setup");
        vexa_runtime_install_appctx_properties();
      },
      "condition `setup' not met");
  EXPECT_DEATH(
      {
        recording_type_system::set_invoke_handler([](VexaMethod*, void*, void**, VexaError* error) {
          // Setting the error is what stops the process. The expected output contains this text,
          // so the managed failure's message must reach the final report.
          vexa_error_set_execution_engine(error, "managed Setup threw");
          return static_cast<VexaObject*>(nullptr);
        });
        vexa_runtime_install_appctx_properties();
      },
      "condition `is_ok \\(error\\)' not met, function:vexa_runtime_install_appctx_properties, managed Setup threw");
}

}  // namespace
