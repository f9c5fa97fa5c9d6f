// Registration of generated code with a native debugger: records built here,
// appended to the descriptor's list under one recursive mutex, each followed
// by a call of the breakpoint function.
#include "mini/engine/native-debugger.h"

#include <pthread.h>
#include <stddef.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "metadata/diagnostics/debug-info.h"
#include "metadata/diagnostics/debug-registry.h"
#include "metadata/diagnostics/sequence-points.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/types/method.h"
#include "mini/base/jit-info.h"
#include "mini/engine/seams/code-memory.h"
#include "mini/engine/seams/jit-memory-manager.h"
#include "mini/ir/compile.h"
#include "mini/unwind/unwind.h"
#include "utils/assert-text.h"
#include "utils/clocks.h"
#include "utils/code-manager.h"
#include "utils/counters.h"
#include "utils/type-system-names.h"

// Describes generated code to a debugger as byte records. A save call finds the code chunk holding
// its code, gets an id for that region (which may emit a region record), builds its own record in
// a Buffer and passes it to add_entry, which copies it to the heap, links it into the list, fills
// the descriptor and calls the breakpoint function. The id counter, the two maps and the list tail
// live in State and are shared under the mutex. vexa_lldb_init must create that mutex before
// anything registers, and the enabled flag enforces this order.
static_assert(sizeof(VexaLldbEntry) == 32 && offsetof(VexaLldbEntry, size) == 16 && offsetof(VexaLldbEntry, addr) == 24);
// version and padding1 fill bytes 0 to 7, so entry starts at 8; type and padding2 fill 24 to 31,
// so size starts at 32. The debugger reads raw memory by offset, so a moved field would be misread
// without any other sign.
static_assert(sizeof(VexaLldbDescriptor) == 48 && offsetof(VexaLldbDescriptor, entry) == 8 &&
              offsetof(VexaLldbDescriptor, all_entries) == 16 && offsetof(VexaLldbDescriptor, type) == 24 &&
              offsetof(VexaLldbDescriptor, size) == 32 && offsetof(VexaLldbDescriptor, addr) == 40);

extern "C" {
VexaLldbDescriptor __vexa_jit_debug_descriptor = {1, 0, nullptr, nullptr, 0, 0, 0, nullptr};

// The debugger's breakpoint: it must exist as a real call, so it is never
// inlined and has a side effect the compiler cannot drop.
__attribute__((noinline, used)) void __vexa_jit_debug_register_code(void) { __asm__ volatile("" ::: "memory"); }
}

namespace {

// Private extension op of the runtime's unwind lists (the epilog marker):
// the debugger's decoder knows only standard DWARF ops, so a list stops there.
constexpr uint8_t kPrivateUnwindOp = 28;
// Marks a sequence point without native code. It is 16777215 as a positive int32_t, so an
// ascending sort puts such points behind real offsets.
constexpr uint32_t kNoNativeOffset = 0xffffff;
constexpr char kRegionMagic[] = "VEXA_JIT_OBJECT_FILE";

// Tested without the mutex, because before the first vexa_lldb_init there is no initialised mutex
// to take.
std::atomic<bool> enabled{false};
pthread_mutex_t mutex;
// Ticks of 100 ns spent in the breakpoint call; the counter registered in vexa_lldb_init reads it
// through its address.
int64_t time_in_lldb;

struct State {
  int next_id = 1;  // regions and records share the ids
  // Holds shared regions only; a dynamic method's region never enters this map.
  std::unordered_map<uintptr_t, int> regions;          // start address -> region id
  std::unordered_map<VexaMethod*, int> dynamic_methods;  // -> id of the private region
  // Tail of the list, so an append needs no walk; null exactly while the list is empty.
  VexaLldbEntry* last_entry = nullptr;
  int64_t entry_count = 0;
};
State& state() {
  static State* s = new State;  // never destroyed: a debugger may read entries until exit
  return *s;
}

// Unlocks on scope exit, which the early returns inside locked sections rely on.
struct Locked {
  Locked() { pthread_mutex_lock(&mutex); }
  ~Locked() { pthread_mutex_unlock(&mutex); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
};

// The mutex must be recursive: register_codegen_region holds it while add_entry locks it again,
// and a plain mutex would deadlock there.
void create_mutex() {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  // Priority inheritance is wanted where the platform offers it.
  (void)pthread_mutexattr_setprotocol(&attr, PTHREAD_PRIO_INHERIT);
  // Initialisation can fail when priority inheritance is set but not supported, so it is tried
  // again without a protocol.
  if (pthread_mutex_init(&mutex, &attr) != 0) {
    (void)pthread_mutexattr_setprotocol(&attr, PTHREAD_PRIO_NONE);
    pthread_mutex_init(&mutex, &attr);
  }
  pthread_mutexattr_destroy(&attr);
}

// A record under construction.
class Buffer {
 public:
  explicit Buffer(size_t initial) { bytes_.reserve(initial); }
  void native32(uint32_t v) { raw(&v, 4); }
  void native64(uint64_t v) { raw(&v, 8); }
  void byte(uint8_t v) { bytes_.push_back(v); }
  // Shifting makes the result independent of the host's byte order: 258 is written as 00 00 01 02.
  void be32(uint32_t v) {
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    raw(b, 4);
  }
  // No terminating zero is written: "abc" gives 00 00 00 03 and three bytes. A null string gives a
  // zero length alone, since raw ignores its pointer when n is 0.
  void string(const char* s) {
    size_t len = s ? strlen(s) : 0;
    be32((uint32_t)len);
    raw(s, len);
  }
  void raw(const void* p, size_t n) {
    if (n)
      bytes_.insert(bytes_.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Copies the buffer, so the caller may drop it on return. Allocation happens outside the lock;
// linking, descriptor update and breakpoint call form one locked section, so no other thread
// changes the descriptor while the debugger reads it.
void add_entry(uint32_t type, const Buffer& buf) {
  size_t size = buf.bytes().size();
  auto* record = static_cast<uint8_t*>(calloc(1, size ? size : 1));
  memcpy(record, buf.bytes().data(), size);
  auto* entry = static_cast<VexaLldbEntry*>(calloc(1, sizeof(VexaLldbEntry)));
  entry->type = type;
  entry->size = size;
  entry->addr = record;

  Locked lock;
  State& s = state();
  // Appending at the tail keeps registration order, so a walk from all_entries meets a region
  // before the methods and stubs that carry its id.
  if (s.last_entry)
    s.last_entry->next = entry;
  else
    __vexa_jit_debug_descriptor.all_entries = entry;
  s.last_entry = entry;
  __vexa_jit_debug_descriptor.entry = entry;
  __vexa_jit_debug_descriptor.type = type;
  __vexa_jit_debug_descriptor.size = size;
  __vexa_jit_debug_descriptor.addr = record;
  // Keeps the writes to the entry and descriptor ahead of the call in which the debugger stops and
  // reads them.
  std::atomic_thread_fence(std::memory_order_seq_cst);
  int64_t start = vexa_100ns_ticks();
  __vexa_jit_debug_register_code();
  time_in_lldb += vexa_100ns_ticks() - start;  // under the mutex
  s.entry_count++;
}

// The id of the region [start, start + size); a shared region already known
// keeps its id and gets no new record.
int register_codegen_region(uint8_t* start, int size, bool dynamic) {
  Locked lock;
  State& s = state();
  int id;
  // A dynamic method's code can be freed and its address used again. A lookup by start address
  // could then return the id of a region that is gone, so such a region gets a new id each time
  // and stays out of the map.
  if (dynamic) {
    id = s.next_id++;
  } else {
    auto found = s.regions.find(reinterpret_cast<uintptr_t>(start));
    if (found != s.regions.end())
      return found->second;
    id = s.next_id++;
    s.regions.emplace(reinterpret_cast<uintptr_t>(start), id);
  }
  Buffer buf(128);
  // The zeroed array and the copy without its terminator give 20 characters followed by 12 zero
  // bytes. With the address, size and id the record comes to 48 bytes.
  char magic[32] = {};
  memcpy(magic, kRegionMagic, sizeof(kRegionMagic) - 1);
  buf.raw(magic, sizeof(magic));
  buf.native64(reinterpret_cast<uintptr_t>(start));
  buf.native32((uint32_t)size);
  buf.native32((uint32_t)id);
  // Still under the lock: a thread that finds this id in the map must also find the region's
  // record already in the list.
  add_entry(VEXA_LLDB_ENTRY_CODE_REGION, buf);
  return id;
}

// The chunk holding `code`, found by visiting a code manager's chunks.
struct ChunkSearch {
  uint8_t* code;
  uint8_t* start = nullptr;
  int size = 0;
  bool found = false;
};
bool find_chunk(void* data, int csize, int, void* user_data) {
  auto* search = static_cast<ChunkSearch*>(user_data);
  auto* start = static_cast<uint8_t*>(data);
  // The range is half open: a chunk at 0x1000 of size 0x100 holds 0x10ff but not 0x1100. Once a
  // chunk has matched, later visits leave the result alone.
  if (search->found || !(start <= search->code && search->code < start + csize))
    return false;
  search->start = start;
  search->size = csize;
  search->found = true;
  return true;
}

// The fixed header of method and stub records.
void add_header(Buffer& buf, uint8_t* code, int id, int region_id, uint32_t code_size) {
  buf.native64(reinterpret_cast<uintptr_t>(code));
  buf.native32((uint32_t)id);
  buf.native32((uint32_t)region_id);
  buf.native32(code_size);
  // Fills the last 4 bytes, so the header is 24 bytes long, a multiple of 8.
  buf.native32(0);
}

// Writes the return address register in one byte, a count, then four integers per op. The count
// comes first in the record, so the list is walked twice; three ops take 1 + 4 + 48 = 53 bytes.
void add_unwind_block(Buffer& buf, GSList* unwind_ops) {
  int ret_reg = vexa_unwind_get_dwarf_pc_reg();
  vexa_assert_text(ret_reg < 256, "ret_reg < 256");
  buf.byte((uint8_t)ret_reg);
  uint32_t count = 0;
  for (GSList* l = unwind_ops; l && static_cast<VexaUnwindOp*>(l->data)->op != kPrivateUnwindOp; l = l->next)
    count++;
  buf.be32(count);
  GSList* l = unwind_ops;
  for (uint32_t i = 0; i < count; i++, l = l->next) {
    auto* op = static_cast<VexaUnwindOp*>(l->data);
    buf.be32(op->op);
    buf.be32(op->when);
    // Hardware register numbers differ from DWARF's on amd64, so they are translated for the
    // debugger.
    buf.be32((uint32_t)vexa_hw_reg_to_dwarf_reg(op->reg));
    // A negative value keeps its two's complement bits: -16 becomes ff ff ff f0.
    buf.be32((uint32_t)op->val);
  }
}

// The 16 bytes of a document's hash (zero-filled when shorter or missing);
// the debug information keeps the blob with its length prefix.
void add_source_hash(Buffer& buf, const char* blob) {
  uint8_t hash[16] = {};
  if (blob) {
    const char* bytes = nullptr;
    uint32_t len = vexa_metadata_decode_blob_size(blob, &bytes);
    // A longer hash is cut: of 20 bytes the first 16 are kept.
    memcpy(hash, bytes, std::min<uint32_t>(len, sizeof(hash)));
  }
  buf.raw(hash, sizeof(hash));
}

// Sorting moves these pairs only; the index leads back to the matching elements of points and
// file_indexes, which stay in place.
struct LinePoint {
  int32_t native_offset;
  int index;  // in the symbol file's points
};

// Joins two maps on the IL offset: the symbol file gives source positions, the compiled method's
// table gives native offsets. The result is a list of files followed by lines in native order.
void add_line_block(Buffer& buf, VexaCompile* cfg) {
  VexaDebugMethodInfo* minfo = vexa_debug_lookup_method(cfg->method);
  VexaSeqPointInfo* table = cfg->jit_info ? cfg->jit_info->seq_points : nullptr;
  GPtrArray* files = nullptr;
  int* file_indexes = nullptr;
  VexaSymSeqPoint* points = nullptr;
  int n_points = 0;
  // With either map missing, two zero counts are still written, so a reader finds the file count
  // and the line count in every record.
  if (!minfo || !table) {
    buf.be32(0);
    buf.be32(0);
    return;
  }
  vexa_debug_get_seq_points(minfo, nullptr, &files, &file_indexes, &points, &n_points);
  buf.be32(files ? files->len : 0);
  for (uint32_t i = 0; files && i < files->len; i++) {
    auto* info = static_cast<VexaDebugSourceInfo*>(files->pdata[i]);
    buf.string(info->source_file);
    add_source_hash(buf, info->hash);
  }
  std::vector<LinePoint> lines;
  for (int i = 0; i < n_points; i++) {
    VexaSeqPoint sp;
    bool found = vexa_seq_point_find_by_il_offset(table, points[i].il_offset, &sp);
    lines.push_back({found ? sp.native_offset : (int32_t)kNoNativeOffset, i});
  }
  // Stable, so points sharing a native offset keep the symbol file's order.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const LinePoint& a, const LinePoint& b) { return a.native_offset < b.native_offset; });
  // Unplaced points are now last, so everything from the first marker on is cut: offsets 12, none,
  // 4 end up as 4, 12.
  auto placed = std::find_if(lines.begin(), lines.end(),
                             [](const LinePoint& p) { return p.native_offset == (int32_t)kNoNativeOffset; });
  lines.erase(placed, lines.end());
  buf.be32((uint32_t)lines.size());
  for (const LinePoint& p : lines) {
    const VexaSymSeqPoint& sp = points[p.index];
    buf.be32((uint32_t)p.native_offset);
    buf.be32((uint32_t)sp.il_offset);
    buf.be32((uint32_t)sp.line);
    // Index into the files written above; without an index array each line refers to file 0.
    buf.be32(file_indexes ? (uint32_t)file_indexes[p.index] : 0);
    buf.be32((uint32_t)sp.column);
    buf.be32((uint32_t)sp.end_line);
    buf.be32((uint32_t)sp.end_column);
  }
  if (files)
    vexaeg_g_ptr_array_free(files, true);
  vexaeg_g_free(file_indexes);
  vexaeg_g_free(points);
}

}  // namespace

extern "C" {

// May be called again after vexa_lldb_cleanup: the mutex and counter are set up once, the flag is
// raised each time. Raising it last means a thread that reads true finds the mutex ready.
void vexa_lldb_init(const char*) {
  static std::once_flag once;
  std::call_once(once, [] {
    create_mutex();
    vexa_counters_register("Time spent in LLDB", VEXA_COUNTER_JIT | VEXA_COUNTER_TIME_INTERVAL, &time_in_lldb);
  });
  enabled.store(true);
}

// Only the flag drops; the mutex and State remain, so a call already past its check can finish.
void vexa_lldb_cleanup(void) { enabled.store(false); }

void vexa_lldb_save_method_info(VexaCompile* cfg) {
  if (!enabled.load())
    return;
  VexaMethod* method = cfg->method;
  bool dynamic = method->bits & VEXA_METHOD_DYNAMIC;
  ChunkSearch search{cfg->native_code};
  auto* dynamic_info = static_cast<VexaJitDynamicMethodInfo*>(cfg->dynamic_method_info);
  // A dynamic method with its own code manager is searched there; other code lies in the compile's
  // memory manager.
  if (dynamic && dynamic_info)
    vexa_code_manager_foreach(dynamic_info->code_mp, find_chunk, &search);
  else
    vexa_mem_manager_code_foreach(cfg->mem_manager, find_chunk, &search);
  vexa_assert_text(search.found, "udata.found");

  int region_id = register_codegen_region(search.start, search.size, dynamic);
  // Kept for vexa_lldb_remove_method, which gets just the method and needs its region's id.
  if (dynamic) {
    Locked lock;
    state().dynamic_methods[method] = region_id;
  }
  int id;
  {
    // The lock covers only the id, not the building of the record. Ids are unique, but with
    // several threads compiling, records may enter the list out of id order.
    Locked lock;
    id = state().next_id++;
  }
  Buffer buf(256);
  add_header(buf, cfg->native_code, id, region_id, (uint32_t)cfg->code_size);
  add_unwind_block(buf, cfg->unwind_ops);
  char* name = vexa_method_full_name(method, true);
  buf.string(name);
  vexaeg_g_free(name);
  add_line_block(buf, cfg);
  add_entry(VEXA_LLDB_ENTRY_METHOD, buf);
}

// Looks in the global code manager first, then in the default load context's. Code found in
// neither is left out quietly, whereas a compiled method without a chunk trips an assertion.
void vexa_lldb_save_trampoline_info(VexaTrampInfo* info) {
  if (!enabled.load())
    return;
  ChunkSearch search{info->code};
  vexa_global_codeman_foreach(find_chunk, &search);
  if (!search.found) {
    VexaAssemblyLoadContext* alc = vexa_alc_get_default();
    if (alc && alc->memory_manager)
      vexa_mem_manager_code_foreach(alc->memory_manager, find_chunk, &search);
  }
  if (!search.found)
    return;
  int region_id = register_codegen_region(search.start, search.size, false);
  int id;
  {
    Locked lock;
    id = state().next_id++;
  }
  Buffer buf(1024);
  add_header(buf, info->code, id, region_id, info->code_size);
  add_unwind_block(buf, info->unwind_ops);
  buf.string(info->name);
  add_entry(VEXA_LLDB_ENTRY_TRAMPOLINE, buf);
}

void vexa_lldb_remove_method(VexaMethod* method) {
  if (!enabled.load())
    return;
  vexa_assert_text(method->bits & VEXA_METHOD_DYNAMIC, "method->dynamic");
  int id;
  {
    // Lookup and erase share one lock, so a second removal of the same method finds nothing and
    // adds no record.
    Locked lock;
    auto found = state().dynamic_methods.find(method);
    // Compiled while registration was off: the debugger never saw its region.
    if (found == state().dynamic_methods.end())
      return;
    id = found->second;
    state().dynamic_methods.erase(found);
  }
  Buffer buf(4);
  // This is the region's id, not the one in the method's own record.
  buf.native32((uint32_t)id);
  add_entry(VEXA_LLDB_ENTRY_METHOD_REMOVED, buf);
}

void vexa_lldb_save_specific_trampoline_info(void*, int, void*, uint8_t*, uint32_t) {}
}
