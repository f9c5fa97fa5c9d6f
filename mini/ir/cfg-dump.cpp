// The IR graph dump: when VEXA_JIT_DUMP_METHOD names the method being
// compiled, its IR after each pass goes as a graph to a graph viewer
// listening on the loopback interface (port VEXA_JIT_DUMP_PORT, default 4445).
//
// The stream is big-endian. Strings, methods, classes, node classes and
// signatures are pooled: the first mention sends the value with a new 16-bit
// id, later ones send only the id. Each call builds its record in memory and
// sends it at once; socket errors after connecting are ignored, since the
// dump must never change what the compile does.
#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "eglib/glib.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method.h"
#include "mini/ir/ir-opcodes.h"
#include "mini/ir/ir-services.h"
#include "utils/assert-text.h"
#include "utils/error.h"

namespace {

constexpr uint16_t kDefaultPort = 4445;
constexpr const char* kLoopback = "127.0.0.1";
// Counts bytes of UTF-8 input, not the UTF-16 units that are sent.
constexpr size_t kMaxStringBytes = 8192;
constexpr size_t kNodeClassTextLength = 40;
// Each instruction record carries exactly this many successor words; the ones without a target are
// filled with UINT32_MAX.
constexpr int kSuccessorSlots = 5;
// The last slot of an instruction's successors is never used: a block's edges
// beyond the fourth are listed with the block only.
constexpr int kMaxInstructionSuccessors = kSuccessorSlots - 1;

// What the two variables say, read on the first compile of the process.
struct Settings {
  bool enabled = false;
  std::string name;               // the method's plain name, when not a description
  VexaMethodDesc* desc = nullptr;  // a method description ("Ns.Class:Method")
  uint16_t port = kDefaultPort;
  ~Settings() {
    if (desc)
      vexa_method_desc_free(desc);
  }
};

std::mutex settings_lock;
// Readers take this pointer without the lock; the object it points to belongs to settings_owner.
std::atomic<Settings*> current_settings{nullptr};
// The owner itself is allocated and never deleted, so no static destructor frees the settings
// while a compile may still be reading them at process exit.
std::unique_ptr<Settings>& settings_owner = *new std::unique_ptr<Settings>;

// An unset or empty value gives the default silently. Trailing characters ("80x"), zero, negatives
// and values above 65535 give the default with a warning, so the cast at the end cannot truncate.
uint16_t parse_port(const char* text) {
  if (!text || !*text)
    return kDefaultPort;
  char* end = nullptr;
  errno = 0;
  long value = strtol(text, &end, 10);
  if (errno || *end || value <= 0 || value > 65535) {
    vexaeg_g_warning("cfg_dump: invalid VEXA_JIT_DUMP_PORT '%s', using %d", text, kDefaultPort);
    return kDefaultPort;
  }
  return (uint16_t)value;
}

// Runs with settings_lock held. Without VEXA_JIT_DUMP_METHOD the settings stay disabled and the
// port is not even parsed.
Settings* read_settings() {
  auto s = std::make_unique<Settings>();
  if (const char* value = getenv("VEXA_JIT_DUMP_METHOD")) {
    std::string_view v(value);
    s->enabled = true;
    // The search for a dot starts at index 1, so ".ctor" is a plain name while "Ns.Class:Method"
    // is a description. A description that yields no desc turns the dump off.
    bool description = (v.size() > 1 && v.find('.', 1) != std::string_view::npos) || v.find(':') != v.npos;
    if (description) {
      s->desc = vexa_method_desc_new(value, 1);
      s->enabled = s->desc != nullptr;
    } else {
      s->name = value;
    }
    s->port = parse_port(getenv("VEXA_JIT_DUMP_PORT"));
  }
  // After a reset this assignment destroys the previous Settings, so references to them end here.
  settings_owner = std::move(s);
  return settings_owner.get();
}

// Double-checked: the acquire load pairs with the release store, so a thread that sees the pointer
// also sees filled-in settings. The second load, under the lock, keeps two first compiles from
// both reading the environment.
const Settings& settings() {
  Settings* s = current_settings.load(std::memory_order_acquire);
  if (s)
    return *s;
  std::lock_guard<std::mutex> guard(settings_lock);
  s = current_settings.load(std::memory_order_relaxed);
  if (!s) {
    s = read_settings();
    current_settings.store(s, std::memory_order_release);
  }
  return *s;
}

bool names_method(const Settings& s, VexaMethod* method) {
  if (!s.enabled)
    return false;
  if (s.desc)
    return vexa_method_desc_full_match(s.desc, method) != 0;
  // A plain name must match exactly, and does so in whatever class the method is declared.
  return method->name && s.name == method->name;
}

// Opens the connection to the viewer; -1 (after the warnings) when there is none.
int connect_viewer(uint16_t port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    vexaeg_g_warning("cfg_dump: could not create socket");
  } else {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    inet_pton(AF_INET, kLoopback, &addr.sin_addr);
    int rc;
    do {
      rc = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    } while (rc < 0 && errno == EINTR);
    if (rc == 0)
      return fd;
    vexaeg_g_warning("cfg_dump: Connect Failed: %s", strerror(errno));
    close(fd);
  }
  vexaeg_g_warning("cfg_dump: couldn't create socket: %s::%d", kLoopback, port);
  return -1;
}

// Pool kinds and the byte that tags a reference to an entry already sent.
enum PoolKind : uint32_t {
  kPoolString = 0,
  kPoolMethod = 1,
  kPoolClass = 2,
  kPoolNodeClass = 3,
  kPoolSignature = 6,
};
// These values go into the stream, unlike those of PoolKind, which only pick a table. The same tag
// also opens the body of a new entry, after kTagNew and the id.
enum PoolTag : uint8_t {
  kTagNew = 0,
  kTagString = 1,
  kTagClass = 3,
  kTagMethod = 4,
  kTagNull = 5,
  kTagNodeClass = 6,
  kTagSignature = 8,
};

// Instructions that look the same to the viewer share a node class.
struct NodeClassKey {
  uint16_t opcode;
  uint8_t type, flags;
  int32_t dreg, sreg1, sreg2, sreg3;
  const VexaInst* next;
  const VexaInst* prev;
  bool operator==(const NodeClassKey&) const = default;
};
struct NodeClassHash {
  size_t operator()(const NodeClassKey& k) const {
    size_t h = std::hash<uint64_t>()(((uint64_t)k.opcode << 16) | ((uint64_t)k.type << 8) | k.flags);
    auto mix = [&h](uint64_t v) { h = h * 31 + std::hash<uint64_t>()(v); };
    // Going through uint32_t keeps a negative register from being sign-extended to 64 bits; since
    // only key fields are mixed, equal keys hash alike.
    mix((uint32_t)k.dreg), mix((uint32_t)k.sreg1), mix((uint32_t)k.sreg2), mix((uint32_t)k.sreg3);
    mix((uintptr_t)k.next), mix((uintptr_t)k.prev);
    return h;
  }
};

NodeClassKey node_class_key(const VexaInst* ins) {
  return {ins->opcode, ins->type, ins->flags, ins->dreg, ins->sreg1, ins->sreg2, ins->sreg3, ins->next, ins->prev};
}

// Appends `text` as UTF-16 code units: u32 count, then the units. UTF-8 is
// decoded; a byte that starts no valid sequence goes as one unit of its own.
void put_utf16(std::string& out, std::string_view text);

// Takes ownership of an allocated string: copies it, frees it, and turns null into an empty
// string.
std::string take_text(char* text) {
  std::string s = text ? text : "";
  vexaeg_g_free(text);
  return s;
}

}  // namespace

// One compile's dump: the connection, the pool and the instruction ids.
struct VexaGraphDump {
  int fd = -1;
  // One counter serves all the pools, so an id is unique across kinds and not just within its
  // table.
  uint16_t next_pool_id = 1;
  uint32_t next_instruction_id = 0;
  std::unordered_map<std::string, uint16_t> strings;
  std::unordered_map<const void*, uint16_t> methods, classes, signatures;
  std::unordered_map<NodeClassKey, uint16_t, NodeClassHash> node_classes;
  // Kept for the whole compile: an instruction that survives several passes has the same id in
  // each graph.
  std::unordered_map<const VexaInst*, uint32_t> instruction_ids;
  std::string out;  // the record being built

  void u8(uint8_t v) { out.push_back((char)v); }
  // High byte first whatever the host's order: u32(4445) appends 00 00 11 5D.
  void u16(uint16_t v) {
    u8((uint8_t)(v >> 8));
    u8((uint8_t)v);
  }
  void u32(uint32_t v) {
    u16((uint16_t)(v >> 16));
    u16((uint16_t)v);
  }

  void flush();
  void ref(PoolKind kind, const void* value);
  void ref_string(std::string_view s) { ref(kPoolString, &s); }
  uint32_t id_of(const VexaInst* ins) const;
  void instruction(VexaCompile* cfg, VexaBasicBlock* bb, VexaInst* ins);

 private:
  // The id of `key` in `table`, and whether it is new (then the next pool id).
  template <typename Table, typename Key>
  std::pair<uint16_t, bool> pool_id(Table& table, const Key& key) {
    // The id is stored before the entry's body is written, so entries nested in that body get
    // later ids, and the counter moves only when the key was absent.
    auto [it, added] = table.try_emplace(key, next_pool_id);
    if (added)
      ++next_pool_id;
    return {it->second, added};
  }
  void new_string(std::string_view s);
  void new_method(VexaMethod* method);
  void new_class(VexaClass* klass);
  void new_node_class(VexaInst* ins);
  void new_signature(VexaMethodSignature* sig);
};

namespace {

void put_utf16(std::string& out, std::string_view text) {
  std::u16string units;
  units.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto b = (unsigned char)text[i];
    // The lead byte gives the number of continuation bytes. 0x80 to 0xC1 and 0xF5 upwards can
    // start no valid sequence and count as zero, which sends them as single units.
    int extra = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 ? 1 : 0;
    if (b >= 0xF5)
      extra = 0;
    uint32_t cp = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
    // The last continuation byte must lie inside the text; a sequence cut off at the end is
    // treated as invalid.
    bool valid = i + (size_t)extra < text.size();
    for (int k = 1; valid && k <= extra; ++k) {
      auto c = (unsigned char)text[i + k];
      if ((c & 0xC0) != 0x80)
        valid = false;
      else
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong three-byte forms and surrogates are not valid UTF-8.
    if (valid && extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp < 0xE000)))
      valid = false;
    if (valid && extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))
      valid = false;
    // Only the lead byte is consumed when the sequence is bad, so decoding resumes at the very
    // next byte and no input is dropped.
    if (!valid || extra == 0) {
      units.push_back((char16_t)b);
      ++i;
      continue;
    }
    // Code points above the 16-bit range become a surrogate pair: U+1F600 less 0x10000 is 0xF600,
    // giving 0xD83D and 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      units.push_back((char16_t)(0xD800 + (cp >> 10)));
      units.push_back((char16_t)(0xDC00 + (cp & 0x3FF)));
    } else {
      units.push_back((char16_t)cp);
    }
    i += (size_t)extra + 1;
  }
  // The count is of units, not bytes or characters, so it can only be written once decoding is
  // finished.
  uint32_t n = (uint32_t)units.size();
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back((char)(n >> shift));
  for (char16_t u : units) {
    out.push_back((char)(u >> 8));
    out.push_back((char)u);
  }
}

// A string's bytes up to the cap, not cutting a UTF-8 sequence in two.
std::string_view capped(std::string_view s) {
  if (s.size() <= kMaxStringBytes)
    return s;
  size_t n = kMaxStringBytes;
  // s[n] is the first byte left out. While it is a continuation byte the cut would split a
  // sequence, so the cut moves back to that sequence's lead byte.
  while (n > 0 && ((unsigned char)s[n] & 0xC0) == 0x80)
    --n;
  return s.substr(0, n);
}

// Position wins over opcode: a block's first instruction is "merge" or "begin" even if it is a phi
// or a branch. The branch tests are range checks and so depend on the order in which the
// compare-and-branch opcodes are declared.
const char* category(VexaBasicBlock* bb, VexaInst* ins) {
  if (ins == bb->code)
    return bb->in_count > 1 ? "merge" : "begin";
  int op = ins->opcode;
  if (op == OP_PHI || op == OP_FPHI || op == OP_VPHI || op == OP_XPHI)
    return "phi";
  if ((op >= OP_LBEQ && op <= OP_LBLT_UN) || (op >= OP_IBEQ && op <= OP_IBLT_UN) || (op >= OP_FBEQ && op <= OP_FBLT_UN))
    return "controlSplit";
  return vexa_ins_no_side_effects(ins) ? "fixed" : "state";
}

}  // namespace

void VexaGraphDump::flush() {
  size_t sent = 0;
  while (fd >= 0 && sent < out.size()) {
    // MSG_NOSIGNAL makes a viewer that has gone away show up as an error return instead of a
    // SIGPIPE that could end the process. A short send continues from the bytes already taken.
    ssize_t n = send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    sent += (size_t)n;
  }
  // The record is dropped even when sending failed, so the buffer does not grow from one pass to
  // the next.
  out.clear();
}

// Writes one reference. A first mention is kTagNew, the id and the full body; with id 5, a later
// mention of the same string is just 01 00 05. Bodies may call back into this method, so a new
// method brings its class, name and signature inline.
void VexaGraphDump::ref(PoolKind kind, const void* value) {
  if (!value) {
    u8(kTagNull);
    return;
  }
  std::pair<uint16_t, bool> entry;
  uint8_t tag;
  switch (kind) {
    case kPoolString:
      // The key is the capped text, the same bytes that new_string sends, so strings differing
      // only past the cap share one entry.
      entry = pool_id(strings, std::string(capped(*static_cast<const std::string_view*>(value))));
      tag = kTagString;
      break;
    case kPoolMethod:
      entry = pool_id(methods, value);
      tag = kTagMethod;
      break;
    case kPoolClass:
      entry = pool_id(classes, value);
      tag = kTagClass;
      break;
    case kPoolNodeClass:
      entry = pool_id(node_classes, node_class_key(static_cast<const VexaInst*>(value)));
      tag = kTagNodeClass;
      break;
    case kPoolSignature:
      entry = pool_id(signatures, value);
      tag = kTagSignature;
      break;
    default:
      vexa_assert_text(false, "FALSE");
      return;
  }
  if (!entry.second) {
    u8(tag);
    u16(entry.first);
    return;
  }
  u8(kTagNew);
  u16(entry.first);
  switch (kind) {
    case kPoolString:
      new_string(*static_cast<const std::string_view*>(value));
      break;
    case kPoolMethod:
      new_method(static_cast<VexaMethod*>(const_cast<void*>(value)));
      break;
    case kPoolClass:
      new_class(static_cast<VexaClass*>(const_cast<void*>(value)));
      break;
    case kPoolNodeClass:
      new_node_class(static_cast<VexaInst*>(const_cast<void*>(value)));
      break;
    default:
      new_signature(static_cast<VexaMethodSignature*>(const_cast<void*>(value)));
      break;
  }
}

void VexaGraphDump::new_string(std::string_view s) {
  u8(kTagString);
  put_utf16(out, capped(s));
}

void VexaGraphDump::new_method(VexaMethod* method) {
  u8(kTagMethod);
  ref(kPoolClass, method->klass);
  ref_string(method->name ? method->name : "");
  VexaError error;
  error_init(&error);
  // A signature error is discarded, as the dump must not fail the compile; a null signature is
  // sent as kTagNull.
  VexaMethodSignature* sig = vexa_method_signature_checked(method, &error);
  vexa_error_cleanup(&error);
  ref(kPoolSignature, sig);
  u32(method->flags);
  u32(UINT32_MAX);
}

void VexaGraphDump::new_class(VexaClass* klass) {
  u8(kTagClass);
  const char* name = m_class_get_name(klass);
  put_utf16(out, name ? name : "");
  u8(0);
}

void VexaGraphDump::new_node_class(VexaInst* ins) {
  u8(kTagNodeClass);
  const char* name = vexa_inst_name(ins->opcode);
  put_utf16(out, name ? name : "");
  std::string text = take_text(vexa_print_ins_index_strbuf(-1, ins));
  // A text of 50 bytes becomes its first 38 followed by "..", 40 in all.
  if (text.size() > kNodeClassTextLength) {
    text.resize(kNodeClassTextLength);
    text[kNodeClassTextLength - 2] = text[kNodeClassTextLength - 1] = '.';
  }
  put_utf16(out, text);
  u16(1);
  u8(0);
  ref_string("predecessor");
  u8(kTagNull);
  u16(kSuccessorSlots);
  for (int i = 0; i < kSuccessorSlots; ++i) {
    char slot[] = "successor1";
    // sizeof counts the terminating NUL, so this index is the digit; the names run from
    // "successor0" to "successor4".
    slot[sizeof slot - 2] = (char)('0' + i);
    u8(0);
    ref_string(slot);
  }
}

void VexaGraphDump::new_signature(VexaMethodSignature* sig) {
  u8(kTagSignature);
  u16(sig->param_count);
  for (int i = 0; i < sig->param_count; ++i) {
    GString* desc = vexaeg_g_string_new("");
    vexa_type_get_desc(desc, sig->params[i], 1);
    // The text is copied into the pool and the record before the GString is freed on the next
    // line.
    ref_string(desc->str);
    vexaeg_g_string_free(desc, true);
  }
  ref_string(sig->ret ? take_text(vexa_type_full_name(sig->ret)) : std::string());
}

// Requires the instruction to be numbered already, which vexa_cfg_dump_ir does for the whole graph
// before it writes any instruction.
uint32_t VexaGraphDump::id_of(const VexaInst* ins) const {
  auto it = instruction_ids.find(ins);
  vexa_assert_text(it != instruction_ids.end(), "id");
  return it->second;
}

void VexaGraphDump::instruction(VexaCompile* cfg, VexaBasicBlock* bb, VexaInst* ins) {
  u32(id_of(ins));
  ref(kPoolNodeClass, ins);
  // The byte is 0 only for the first instruction of the entry block, which has nothing before it.
  u8(bb == cfg->bb_entry && ins == bb->code ? 0 : 1);
  u16(2);
  ref_string("fullname");
  u8(0);
  ref_string(take_text(vexa_print_ins_index_strbuf(-1, ins)));
  ref_string("category");
  u8(0);
  ref_string(category(bb, ins));
  u32(UINT32_MAX);
  int slot = 0;
  // Inside a block the one successor is the next instruction. The last instruction points to the
  // first instruction of each following block; an empty block still uses up its slot, as
  // UINT32_MAX. With two out edges, two slots are written here and three filled below.
  if (ins->next) {
    u32(id_of(ins->next));
    ++slot;
  } else {
    for (int i = 0; i < bb->out_count && i < kMaxInstructionSuccessors; ++i, ++slot) {
      VexaInst* first = bb->out_bb[i]->code;
      u32(first ? id_of(first) : UINT32_MAX);
    }
  }
  for (; slot < kSuccessorSlots; ++slot)
    u32(UINT32_MAX);
}

extern "C" {

// Has to come before the other dump calls for a compile. They do nothing while graph_dump is null,
// so a method that is not selected, or has no viewer, costs them one test.
void vexa_cfg_dump_create_context(VexaCompile* cfg) {
  const Settings& s = settings();
  if (!s.enabled || !names_method(s, cfg->method))
    return;
  const char* klass = m_class_get_name(cfg->method->klass);
  vexaeg_g_debug("cfg_dump: create context for \"%s::%s\"", klass, cfg->method->name);
  int fd = connect_viewer(s.port);
  if (fd < 0)
    return;
  cfg->graph_dump = new VexaGraphDump;
  cfg->graph_dump->fd = fd;
}

void vexa_cfg_dump_begin_group(VexaCompile* cfg) {
  VexaGraphDump* dump = cfg->graph_dump;
  if (!dump)
    return;
  VexaMethod* method = cfg->method;
  std::string title = std::string(m_class_get_name(method->klass)) + "::" + method->name;
  // The leading byte gives the record's kind: 0 opens a group, 1 is a graph, 2 closes the group.
  dump->u8(0);
  dump->ref_string(title);
  dump->ref_string(method->name);
  dump->ref(kPoolMethod, method);
  dump->u32(0);
  dump->flush();
}

// May be called after each pass between opening and closing the group. The phase name must not be
// null, since it is read as a C string.
void vexa_cfg_dump_ir(VexaCompile* cfg, const char* phase) {
  VexaGraphDump* dump = cfg->graph_dump;
  if (!dump)
    return;
  dump->u8(1);
  dump->ref_string(phase);
  uint32_t count = 0;
  // Ids are given out in a pass of their own because records refer forward, to the next
  // instruction and to the heads of later blocks. Only unseen instructions take a new id, but
  // count covers them all, since each graph is sent whole.
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
    for (VexaInst* ins = bb->code; ins; ins = ins->next, ++count)
      if (dump->instruction_ids.try_emplace(ins, dump->next_instruction_id).second)
        ++dump->next_instruction_id;
  dump->u32(count);
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
    for (VexaInst* ins = bb->code; ins; ins = ins->next)
      dump->instruction(cfg, bb, ins);
  uint32_t blocks = 0;
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
    ++blocks;
  dump->u32(blocks);
  // The block list repeats the layout by instruction id. All out edges appear here, including
  // those that did not fit into an instruction's slots.
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb) {
    dump->u32((uint32_t)bb->block_number);
    uint32_t n = 0;
    for (VexaInst* ins = bb->code; ins; ins = ins->next)
      ++n;
    dump->u32(n);
    for (VexaInst* ins = bb->code; ins; ins = ins->next)
      dump->u32(dump->id_of(ins));
    dump->u32((uint32_t)bb->out_count);
    for (int i = 0; i < bb->out_count; ++i)
      dump->u32((uint32_t)bb->out_bb[i]->block_number);
  }
  dump->flush();
}

void vexa_cfg_dump_close_group(VexaCompile* cfg) {
  VexaGraphDump* dump = cfg->graph_dump;
  if (!dump)
    return;
  dump->u8(2);
  dump->flush();
  // VexaGraphDump has no destructor that closes the socket, so this must happen before the delete.
  // Clearing the pointer afterwards turns later dump calls into no-ops.
  close(dump->fd);
  delete dump;
  cfg->graph_dump = nullptr;
}

void vexa_cfg_dump_reset_settings_for_tests(void) {
  std::lock_guard<std::mutex> guard(settings_lock);
  // Makes the next settings() call read the environment again. The old object stays with
  // settings_owner until that read replaces it, so no compile may still hold a reference then.
  current_settings.store(nullptr, std::memory_order_release);
}

}  // extern "C"
