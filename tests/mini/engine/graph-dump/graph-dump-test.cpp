// The IR graph dump: a listener on a loopback port reads what the compile of
// a method named in VEXA_JIT_DUMP_METHOD sends, and a small decoder checks it
// record by record: the group, a graph per pass with its instructions,
// categories, successors and blocks, the pool's references (a value sent
// once, then by id), the string cap, the method selection, and a compile that
// still succeeds when no viewer listens.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "metadata/typesystem/typesystem-fixture.h"
#include "metadata/types/method-queries.h"
#include "mini/amd64/arch-services.h"
#include "mini/base/optimization-flags.h"
#include "mini/engine/amd64-backend.h"
#include "mini/engine/engine-fixture.h"
#include "mini/engine/seams/compile-pipeline.h"
#include "mini/ir/ir-services.h"

namespace {

// Accepts one connection on a loopback port and keeps what it receives.
class Listener {
 public:
  Listener() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(listen(fd_, 4), 0);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    reader_ = std::thread([this] { serve(); });
  }
  ~Listener() {
    finish();
    close(fd_);
  }
  uint16_t port() const { return port_; }
  // Waits for the stream's end; the bytes received, empty without a connection.
  const std::string& finish() {
    stop_ = true;
    if (reader_.joinable())
      reader_.join();
    return bytes_;
  }
  bool connected() const { return connected_; }

 private:
  void serve() {
    for (;;) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) {
        int c = accept(fd_, nullptr, nullptr);
        if (c >= 0) {
          read_all(c);
          return;
        }
      }
      if (stop_) {
        pollfd last{fd_, POLLIN, 0};
        if (poll(&last, 1, 0) <= 0)
          return;
      }
    }
  }
  void read_all(int c) {
    connected_ = true;
    timeval timeout{30, 0};  // a stream that never ends fails the test instead of hanging it
    setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    char buf[65536];
    ssize_t n;
    while ((n = read(c, buf, sizeof buf)) > 0)
      bytes_.append(buf, (size_t)n);
    close(c);
  }

  int fd_ = -1;
  uint16_t port_ = 0;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> connected_{false};
  std::string bytes_;
};

// --- The decoder ---------------------------------------------------------------

struct Entry {
  uint8_t tag = 5;        // the kind's tag (string 1, class 3, method 4, node class 6, signature 8); 5: null
  bool fresh = false;     // sent with its value here
  std::u16string units;   // a string's text, a class's or a node class's (opcode) name
  std::string text() const {
    std::string s;
    for (char16_t u : units)
      s += u < 0x80 ? (char)u : '?';
    return s;
  }
};

struct Node {
  uint32_t id;
  Entry node_class;
  uint8_t not_first;
  std::string fullname, category;
  uint32_t succ[5];
};
struct Block {
  uint32_t number;
  std::vector<uint32_t> ids;
  std::vector<uint32_t> succs;
};
struct Graph {
  std::string phase;
  std::vector<Node> nodes;
  std::vector<Block> blocks;
};
struct Group {
  Entry title, name, method;
  Entry method_class, method_name, signature;
  std::vector<std::string> params;
  std::string ret;
};

// Reads the whole stream; `error` says where it went wrong.
class Decoder {
 public:
  explicit Decoder(const std::string& bytes) : b_(bytes) {}

  std::vector<Group> groups;
  std::vector<Graph> graphs;
  int closes = 0;
  std::string error;
  std::map<std::string, int> strings_sent;  // how often each string went with its value
  std::map<std::string, int> short_refs;    // references to a string already sent

  bool run() {
    while (error.empty() && at_ < b_.size()) {
      if (closes)
        fail("bytes after the group's end");
      switch (u8()) {
        case 0: group(); break;
        case 1: graph(); break;
        case 2: ++closes; break;
        default: fail("unknown record");
      }
    }
    return error.empty();
  }

 private:
  void fail(const std::string& what) {
    if (error.empty())
      error = what + " at byte " + std::to_string(at_);
  }
  uint8_t u8() {
    if (at_ >= b_.size()) {
      fail("end of stream");
      return 0;
    }
    return (uint8_t)b_[at_++];
  }
  uint16_t u16() { return (uint16_t)((u8() << 8) | u8()); }
  uint32_t u32() { return ((uint32_t)u16() << 16) | u16(); }
  std::u16string utf16() {
    uint32_t n = u32();
    std::u16string s;
    for (uint32_t i = 0; i < n && error.empty(); ++i)
      s.push_back((char16_t)u16());
    return s;
  }

  Entry ref() {
    Entry e;
    uint8_t tag = u8();
    if (tag == 5)
      return e;
    if (tag != 0) {
      auto it = pool_.find(u16());
      if (it == pool_.end() || it->second.tag != tag) {
        fail("reference to an entry not sent, or of another kind");
        return e;
      }
      if (tag == 1)
        ++short_refs[it->second.text()];
      return it->second;
    }
    uint16_t id = u16();
    e.fresh = true;
    e.tag = u8();
    switch (e.tag) {
      case 1:
        e.units = utf16();
        if (e.units.size() > 8192)
          fail("string longer than the cap");
        ++strings_sent[e.text()];
        break;
      case 3:
        e.units = utf16();
        if (u8() != 0)
          fail("class entry end");
        break;
      case 4: {
        Group& g = groups.empty() ? scratch_ : groups.back();
        g.method_class = ref();
        g.method_name = ref();
        g.signature = ref();
        u32();
        if (u32() != UINT32_MAX)
          fail("method entry end");
        break;
      }
      case 6: node_class(e); break;
      case 8: signature(); break;
      default: fail("unknown pool kind");
    }
    if (pool_.count(id))
      fail("pool id sent twice");
    Entry stored = e;
    stored.fresh = false;
    pool_[id] = stored;
    return e;
  }

  void node_class(Entry& e) {
    e.units = utf16();
    if (utf16().size() > 40)
      fail("node class text longer than 40");
    bool ok = u16() == 1 && u8() == 0 && ref().text() == "predecessor" && u8() == 5 && u16() == 5;
    for (int i = 0; i < 5 && ok; ++i)
      ok = u8() == 0 && ref().text() == "successor" + std::to_string(i);
    if (!ok)
      fail("node class ports");
  }

  void signature() {
    Group& g = groups.empty() ? scratch_ : groups.back();
    uint16_t n = u16();
    for (uint16_t i = 0; i < n; ++i)
      g.params.push_back(ref().text());
    g.ret = ref().text();
  }

  void group() {
    groups.emplace_back();
    Group& g = groups.back();
    g.title = ref();
    g.name = ref();
    g.method = ref();
    if (u32() != 0)
      fail("group start end");
  }

  void graph() {
    Graph g;
    g.phase = ref().text();
    uint32_t n = u32();
    for (uint32_t i = 0; i < n && error.empty(); ++i) {
      Node node;
      node.id = u32();
      node.node_class = ref();
      node.not_first = u8();
      if (u16() != 2 || ref().text() != "fullname" || u8() != 0)
        fail("fullname property");
      node.fullname = ref().text();
      if (ref().text() != "category" || u8() != 0)
        fail("category property");
      node.category = ref().text();
      if (u32() != UINT32_MAX)
        fail("node end");
      for (uint32_t& s : node.succ)
        s = u32();
      g.nodes.push_back(node);
    }
    uint32_t blocks = u32();
    for (uint32_t i = 0; i < blocks && error.empty(); ++i) {
      Block bb;
      bb.number = u32();
      for (uint32_t k = u32(); k > 0 && error.empty(); --k)
        bb.ids.push_back(u32());
      for (uint32_t k = u32(); k > 0 && error.empty(); --k)
        bb.succs.push_back(u32());
      g.blocks.push_back(bb);
    }
    graphs.push_back(std::move(g));
  }

  const std::string& b_;
  size_t at_ = 0;
  std::map<uint16_t, Entry> pool_;
  Group scratch_;
};

// The graph's blocks and instructions agree: each instruction's successors
// are the next instruction of its block or the first ones of its block's
// successors. Empty when they do.
std::string check_edges(const Graph& g) {
  std::map<uint32_t, const Block*> by_number;
  std::map<uint32_t, const Node*> by_id;
  for (const Block& bb : g.blocks)
    by_number[bb.number] = &bb;
  for (const Node& n : g.nodes)
    by_id[n.id] = &n;
  size_t listed = 0;
  for (const Block& bb : g.blocks) {
    listed += bb.ids.size();
    for (size_t i = 0; i < bb.ids.size(); ++i) {
      const Node* n = by_id.count(bb.ids[i]) ? by_id[bb.ids[i]] : nullptr;
      if (!n)
        return "block lists an instruction not sent";
      std::vector<uint32_t> want;
      if (i + 1 < bb.ids.size()) {
        want.push_back(bb.ids[i + 1]);
      } else {
        for (size_t k = 0; k < bb.succs.size() && k < 4; ++k) {
          const Block* s = by_number[bb.succs[k]];
          want.push_back(s && !s->ids.empty() ? s->ids[0] : UINT32_MAX);
        }
      }
      want.resize(5, UINT32_MAX);
      if (!std::equal(want.begin(), want.end(), n->succ))
        return "successors of " + n->fullname;
    }
  }
  return listed == g.nodes.size() ? "" : "blocks list another number of instructions";
}

// --- The tests ---------------------------------------------------------------

struct GraphDumpTest : ::testing::Test {
  void SetUp() override {
    engine_test::runtime_tables();
    vexa_amd64_install_backend();
  }
  void TearDown() override {
    unsetenv("VEXA_JIT_DUMP_METHOD");
    unsetenv("VEXA_JIT_DUMP_PORT");
    vexa_cfg_dump_reset_settings_for_tests();
    vexa_codegen_install_backend(nullptr);
  }

  static void select(const char* value, uint16_t port) {
    setenv("VEXA_JIT_DUMP_METHOD", value, 1);
    setenv("VEXA_JIT_DUMP_PORT", std::to_string(port).c_str(), 1);
    vexa_cfg_dump_reset_settings_for_tests();
  }
  static VexaMethod* method(const char* name) {
    VexaClass* klass = ts_test::find(ts_test::fixture("GraphDump.dll"), "G.Shapes");
    return klass ? vexa_class_get_method_from_name(klass, name, -1) : nullptr;
  }
  // Compiles the method; the unit, which the caller destroys.
  static VexaCompile* compile(const char* name) {
    VexaMethod* m = method(name);
    EXPECT_NE(m, nullptr) << name;
    VexaCompile* cfg = mini_method_compile(m, VEXA_OPT_DEFAULT, VEXA_JIT_FLAG_DISCARD_RESULTS, 0, -1);
    EXPECT_EQ(cfg->exception_type, 0) << (cfg->exception_message ? cfg->exception_message : "");
    EXPECT_NE(cfg->native_code, nullptr);
    return cfg;
  }
};

TEST_F(GraphDumpTest, StreamsTheMethodAfterEachPass) {
  Listener viewer;
  select("Pick", viewer.port());
  VexaCompile* cfg = compile("Pick");
  Decoder d(viewer.finish());
  ASSERT_TRUE(d.run()) << d.error;

  ASSERT_EQ(d.groups.size(), 1u);
  const Group& g = d.groups[0];
  EXPECT_EQ(g.title.text(), "Shapes::Pick");
  EXPECT_EQ(g.name.text(), "Pick");
  EXPECT_TRUE(g.method.fresh);
  EXPECT_EQ(g.method_class.text(), "Shapes");
  // The method's name was sent just before: the method entry refers to it by id.
  EXPECT_FALSE(g.method_name.fresh);
  EXPECT_EQ(g.method_name.text(), "Pick");
  EXPECT_EQ(g.params, (std::vector<std::string>{"int", "int"}));
  EXPECT_EQ(g.ret, "int");
  EXPECT_EQ(d.closes, 1);

  // A graph per dumped pass, in the pipeline's order, the last after code generation.
  std::vector<std::string> phases;
  for (const Graph& graph : d.graphs)
    phases.push_back(graph.phase);
  ASSERT_GE(phases.size(), 3u);
  EXPECT_EQ(phases.front(), "liveness_handle_exception_clauses");
  EXPECT_EQ(phases.back(), "codegen");
  for (const char* pass : {"local_deadce", "if_conversion", "bb_ordering"})
    EXPECT_NE(std::find(phases.begin(), phases.end(), pass), phases.end()) << pass;
  EXPECT_EQ(std::set<std::string>(phases.begin(), phases.end()).size(), phases.size());

  for (const Graph& graph : d.graphs)
    EXPECT_EQ(check_edges(graph), "") << graph.phase;

  // The last graph is the unit's IR as the compile left it.
  size_t instructions = 0, blocks = 0;
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb, ++blocks)
    for (VexaInst* ins = bb->code; ins; ins = ins->next)
      ++instructions;
  EXPECT_EQ(d.graphs.back().nodes.size(), instructions);
  EXPECT_EQ(d.graphs.back().blocks.size(), blocks);

  // Before any pass the diamond is whole: a conditional branch, block starts, a join.
  std::map<std::string, int> categories;
  for (const Node& n : d.graphs.front().nodes)
    ++categories[n.category];
  EXPECT_GE(categories["controlSplit"], 1);
  EXPECT_GE(categories["begin"], 1);
  EXPECT_GE(categories["merge"], 1);

  // Every string goes with its value once; later mentions are by id.
  for (const auto& [text, count] : d.strings_sent)
    EXPECT_EQ(count, 1) << text;
  EXPECT_GE(d.short_refs["fullname"], 2);
  EXPECT_GE(d.short_refs["category"], 2);
  vexa_destroy_compile(cfg);
}

TEST_F(GraphDumpTest, SelectsTheMethodByNameOrDescription) {
  struct Case {
    const char* value;
    const char* compiled;
    bool dumped;
  } cases[] = {
      {"Pick", "Pick", true},           {"G.Shapes:Pick", "Pick", true},   {"G.Shapes::Pick", "Pick", true},
      {"Pick", "Other", false},         {"G.Shapes:Other", "Pick", false}, {"Pic", "Pick", false},
      {"H.Shapes:Pick", "Pick", false},
  };
  for (const Case& c : cases) {
    Listener viewer;
    select(c.value, viewer.port());
    vexa_destroy_compile(compile(c.compiled));
    Decoder d(viewer.finish());
    EXPECT_EQ(viewer.connected(), c.dumped) << c.value << " / " << c.compiled;
    EXPECT_TRUE(d.run()) << d.error;
    EXPECT_EQ(d.groups.size(), c.dumped ? 1u : 0u) << c.value << " / " << c.compiled;
  }
}

// A block with more than four successors (a switch) is dumped whole: its
// last instruction names the first four, the block lists them all.
TEST_F(GraphDumpTest, DumpsABlockWithManySuccessors) {
  Listener viewer;
  select("Route", viewer.port());
  vexa_destroy_compile(compile("Route"));
  Decoder d(viewer.finish());
  ASSERT_TRUE(d.run()) << d.error;
  ASSERT_FALSE(d.graphs.empty());
  size_t widest = 0;
  for (const Block& bb : d.graphs.front().blocks)
    widest = std::max(widest, bb.succs.size());
  EXPECT_GE(widest, 5u);
  for (const Graph& graph : d.graphs)
    EXPECT_EQ(check_edges(graph), "") << graph.phase;
}

// Phase names stand for any string: a long one is cut at 8192 bytes, and
// UTF-8 goes as UTF-16.
TEST_F(GraphDumpTest, CapsLongStringsAndSendsUtf16) {
  Listener viewer;
  select("Other", viewer.port());
  VexaCompile* cfg = compile("Other");
  Decoder before(viewer.finish());
  ASSERT_TRUE(before.run()) << before.error;

  Listener second;
  select("Other", second.port());
  vexa_cfg_dump_create_context(cfg);
  ASSERT_NE(cfg->graph_dump, nullptr);
  std::string long_phase(9000, 'p');
  vexa_cfg_dump_ir(cfg, long_phase.c_str());
  vexa_cfg_dump_ir(cfg, "d\xC3\xA9j\xC3\xA0 \xF0\x9F\x98\x80 \xFF");
  vexa_cfg_dump_close_group(cfg);
  EXPECT_EQ(cfg->graph_dump, nullptr);

  std::string bytes = second.finish();
  Decoder d(bytes);
  ASSERT_TRUE(d.run()) << d.error;
  ASSERT_EQ(d.graphs.size(), 2u);
  EXPECT_EQ(d.graphs[0].phase, std::string(8192, 'p'));
  // é, à, a surrogate pair, and a byte that starts no sequence as itself.
  std::u16string want = u"d\u00e9j\u00e0 \U0001F600 \u00ff";
  std::string raw;
  for (char16_t u : want)
    raw += {(char)(u >> 8), (char)u};
  EXPECT_NE(bytes.find(std::string{0, 0, 0, (char)want.size()} + raw), std::string::npos);
  vexa_destroy_compile(cfg);
}

std::vector<std::string>* captured_logs;
void capture_log(const char*, GLogLevelFlags, const char* message, void*) { captured_logs->push_back(message); }

TEST_F(GraphDumpTest, CompileSucceedsWithoutAViewer) {
  uint16_t port;
  {
    Listener gone;  // a port no one listens on any more
    port = gone.port();
  }
  select("Pick", port);
  std::vector<std::string> logs;
  captured_logs = &logs;
  GLogFunc previous = vexaeg_log_set_default_handler(capture_log, nullptr);
  VexaCompile* cfg = compile("Pick");
  vexaeg_log_set_default_handler(previous, nullptr);
  captured_logs = nullptr;
  EXPECT_EQ(cfg->graph_dump, nullptr);
  vexa_destroy_compile(cfg);

  std::vector<std::string> want = {"cfg_dump: create context for \"Shapes::Pick\"",
                                   "cfg_dump: Connect Failed: Connection refused",
                                   "cfg_dump: couldn't create socket: 127.0.0.1::" + std::to_string(port)};
  EXPECT_EQ(logs, want);
}

}  // namespace
