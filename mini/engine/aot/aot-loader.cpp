// Loading an AOT image: the probe beside each assembly, the checks against
// the running runtime, and the module built from the image's file-info
// record. An image is untrusted: every pointer of its record must lie inside
// the image's loaded segments (or the separate data), and each table keeps
// the end it may be read up to; an image that breaks this is refused like
// any unusable one, and its assembly runs under the JIT.
#include "mini/engine/aot/aot-loader.h"

#include <dlfcn.h>
#include <link.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "eglib/glib.h"
#include "metadata/image/image.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/assembly-name.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/class-queries.h"
#include "mini/engine/aot/aot-dedup.h"
#include "mini/engine/aot/aot-got.h"
#include "mini/engine/aot/aot-methods.h"
#include "mini/base/ee-callbacks.h"
#include "mini/engine/seams/startup.h"
#include "mini/base/jit-info.h"
#include "mini/base/optimization-flags.h"
#include "sgen/sgen-public.h"
#include "utils/assert-text.h"
#include "utils/counters.h"
#include "utils/os-mutex.h"
#include "utils/suspend-policy.h"
#include "utils/valloc.h"

namespace {

// Process modes the checks consult; none is ever on in this system.
constexpr bool kCompileAot = false;
// While this is false, run_checks refuses an image flagged FULL_AOT, and reject only traces and
// returns, leaving the assembly without a module.
constexpr bool kAotOnly = false;
constexpr bool kLlvmOnly = false;
constexpr bool kUseLlvm = false;
constexpr const char* kGcName = "sgen";
// Compared with the image's generic_tramp_num at load; an image that records another number is
// refused.
constexpr uint32_t kTrampolineNum = 7;
constexpr const char* kCoreLibName = "System.Private.CoreLib";

// Recursive lock over aot_modules and the two code address bounds. vexa_aot_init creates it, so
// nothing may take it earlier; vexa_aot_lock hands the same lock to other code.
VexaOSMutex aot_mutex;
std::atomic<bool> aot_inited;
GHashTable* aot_modules;  // assembly -> module
// Image -> module, read without a lock (stack walks and fault handlers ask
// it): nodes are prepended by compare-and-swap and never removed.
struct ImageModule {
  VexaImage* image;
  VexaAotModule* amodule;
  ImageModule* next;
};
std::atomic<ImageModule*> image_modules;
GHashTable* static_aot_modules;  // never filled: no image is linked statically
GHashTable* loaded_static_aot_modules;
// Counts the nodes published in image_modules, so that lookups can return at once while there are
// none.
std::atomic<int> module_count;
// The core library's module; load_aot_module asserts that it is set at most once.
VexaAotModule* vandilet_aot_module;
VexaLoadAotDataFunc aot_data_load_func;
void* aot_data_func_user_data;
int64_t async_jit_info_size;

struct MutexScope {
  MutexScope() { vexa_os_mutex_lock(&aot_mutex); }
  ~MutexScope() { vexa_os_mutex_unlock(&aot_mutex); }
};

// Copying with memcpy allows an offset of any alignment, as does read_ptr below.
uint32_t read_u32(const uint8_t* b, int offset) {
  uint32_t v;
  memcpy(&v, b + offset, 4);
  return v;
}

template <typename T>
T read_ptr(const uint8_t* b, int offset) {
  uintptr_t v;
  memcpy(&v, b + offset, 8);
  return reinterpret_cast<T>(v);
}

// The loaded segments of one library: where its pointers may point.
struct Segments {
  std::vector<VexaAotRegion> regions;

  // The end of the segment holding [p, p + size), or null when none does.
  const uint8_t* end_of(const void* p, size_t size) const {
    auto* q = static_cast<const uint8_t*>(p);
    // The size is compared with the bytes left after q rather than added to q, so a huge size
    // cannot wrap round. With a segment of 0x1000 bytes and q at offset 0xff0, a size of 16 fits
    // and 17 does not.
    for (const VexaAotRegion& r : regions)
      if (q >= r.start && q < r.end && (size_t)(r.end - q) >= size) return r.end;
    return nullptr;
  }
  bool holds(const void* p, size_t size) const { return end_of(p, size) != nullptr; }
  // A NUL-terminated text wholly inside a segment.
  bool holds_text(const char* s) const {
    // The search for the NUL stops at the segment's end, so a text that runs off the segment is
    // turned down without reading past it.
    const uint8_t* end = end_of(s, 1);
    return end && memchr(s, 0, (size_t)(end - reinterpret_cast<const uint8_t*>(s))) != nullptr;
  }
};

struct PhdrSearch {
  const void* addr;
  Segments* segments;
};

// Called by dl_iterate_phdr once per loaded library. It gathers the library's PT_LOAD ranges and
// keeps them only if one contains the searched address. Returning 0 moves on to the next library,
// and 1 ends the walk.
int collect_segments(struct dl_phdr_info* info, size_t, void* data) {
  auto* search = static_cast<PhdrSearch*>(data);
  std::vector<VexaAotRegion> regions;
  bool holds = false;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    auto* start = reinterpret_cast<const uint8_t*>(info->dlpi_addr + ph.p_vaddr);
    // The memory size is used rather than the file size, so the zero-filled tail of a segment
    // counts as part of the image too.
    VexaAotRegion r = {start, start + ph.p_memsz};
    auto* a = static_cast<const uint8_t*>(search->addr);
    if (a >= r.start && a < r.end) holds = true;
    regions.push_back(r);
  }
  if (!holds) return 0;
  search->segments->regions = std::move(regions);
  return 1;
}

// The reasons an image is refused.
struct Verdict {
  bool usable = true;
  std::string msg;
  void refuse(std::string text) {
    usable = false;
    msg = std::move(text);
  }
};

std::string printf_string(const char* format, ...) VEXAEG_PRINTF(1, 2);
std::string printf_string(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char* s = vexaeg_g_strdup_vprintf(format, args);
  va_end(args);
  std::string res(s);
  vexaeg_g_free(s);
  return res;
}

// A range of GOT slots [start, end) that one user of the GOT owns.
struct GotRange {
  uint64_t start, end;
  int pool;  // the trampoline pool, or -1 for the shared slots, -2 for the PLT's
};

// The first pair of GOT users whose slots overlap: the shared slots, the
// PLT's and each trampoline pool's. Null when none do.
const char* overlapping_got_user(const VexaAotFileInfo& info, const uint32_t* slots_per_entry) {
  std::vector<GotRange> ranges;
  if (info.nshared_got_entries) ranges.push_back({0, info.nshared_got_entries, -1});
  // Entry 0 of the PLT owns no slot here, so the range starts one past the base. A base of 100
  // with a plt_size of 5 gives slots 101 to 104, and a plt_size of 1 gives none.
  if (info.plt_size > 1)
    ranges.push_back({(uint64_t)info.plt_got_offset_base + 1, (uint64_t)info.plt_got_offset_base + info.plt_size, -2});
  for (int k = 0; k < VEXA_AOT_TRAMP_NUM; ++k) {
    // The product is taken in 64 bits, since two 32-bit counts from the image could wrap and make
    // a large pool look small.
    const uint64_t n = (uint64_t)info.num_trampolines[k] * slots_per_entry[k];
    if (n) ranges.push_back({info.trampoline_got_offset_base[k], info.trampoline_got_offset_base[k] + n, k});
  }
  // Half-open ranges overlap when each starts before the other ends, so ranges that merely touch
  // pass. Pools are added last, so asking for a pool at j still covers every pair that involves
  // one. Shared slots [0, 10) clash with a pool based at 9 but not with one based at 10.
  for (size_t i = 0; i < ranges.size(); ++i)
    for (size_t j = i + 1; j < ranges.size(); ++j)
      if (ranges[i].start < ranges[j].end && ranges[j].start < ranges[i].end && ranges[j].pool >= 0)
        return ranges[i].pool == -1   ? "a trampoline pool's GOT slots overlap the shared GOT slots"
               : ranges[i].pool == -2 ? "a trampoline pool's GOT slots overlap the PLT's"
                                      : "the GOT slots of two trampoline pools overlap";
  return nullptr;
}

// Checks every pointer of the record the loader follows against the
// image's memory; returns the first fault found, or an empty text.
std::string check_bounds(const VexaAotFileInfo& info, const Segments& seg, bool separate, const uint8_t* data) {
  if (!separate) {
    // A null table is accepted here, apart from the blob. Only the first byte is tested because
    // the record gives no table sizes; table_region supplies the end that readers must respect.
    for (int i = 0; i < VEXA_AOT_TABLE_NUM; ++i)
      if (i != VEXA_AOT_TABLE_RESERVED && info.tables[i] && !seg.holds(info.tables[i], 1))
        return printf_string("table %d lies outside the image", i);
    if (!info.tables[VEXA_AOT_TABLE_BLOB]) return "the image has no blob";
  } else {
    // With separate data the tables are offsets into it, and an offset must be below datasize.
    // Zero passes as the mark of an absent table.
    for (int i = 0; i < VEXA_AOT_TABLE_NUM; ++i)
      if (i != VEXA_AOT_TABLE_RESERVED && info.table_offsets[i] >= info.datasize && info.table_offsets[i] != 0)
        return printf_string("table %d lies outside the image's data", i);
    if (!data) return "the image has no data";
  }
  if (!seg.holds_text(info.assembly_guid)) return "the assembly GUID lies outside the image";
  if (!seg.holds_text(info.runtime_version)) return "the runtime version lies outside the image";
  // The limit of 16,777,216 methods also bounds the products and allocations made from the count,
  // such as the methods array in fill_methods.
  if (info.nmethods > (1u << 24)) return "the method count is out of range";
  if (info.nmethods && info.method_addresses && !seg.holds(info.method_addresses, (size_t)info.nmethods * 5))
    return "the method table lies outside the image";
  // Both ends null means an image without code. Otherwise start and end must lie in the same
  // segment, and the end, being exclusive, may equal the segment's end.
  if (info.jit_code_start || info.jit_code_end) {
    if (info.jit_code_end < info.jit_code_start) return "the code range is reversed";
    const uint8_t* end = seg.end_of(info.jit_code_start, 1);
    if (!end || info.jit_code_end > end) return "the code range lies outside the image";
  }
  if (info.nshared_got_entries && (!info.jit_got || !seg.holds(info.jit_got, (size_t)info.nshared_got_entries * 8)))
    return "the GOT lies outside the image";
  if (info.plt || info.plt_end) {
    // The order of the two ends is tested first, because a reversed pair would turn the
    // subtraction into a huge size.
    if (info.plt_end < info.plt || !seg.holds(info.plt, (size_t)(info.plt_end - info.plt)))
      return "the PLT lies outside the image";
  }
  if (info.unwind_info && !seg.holds(info.unwind_info, 1)) return "the unwind table lies outside the image";
  if (info.unbox_trampolines &&
      (info.unbox_trampolines_end < info.unbox_trampolines ||
       !seg.holds(info.unbox_trampolines, (size_t)(info.unbox_trampolines_end - info.unbox_trampolines))))
    return "the unbox table lies outside the image";
  if (info.unbox_trampolines) {
    // The unbox table holds 4-byte entries, each paired with one address record of 5 bytes, or 8
    // in an exec-only image. A 40-byte table has 10 entries and so needs 50 bytes of addresses.
    const size_t entries = (size_t)(info.unbox_trampolines_end - info.unbox_trampolines) / 4;
    const size_t stride = (info.flags & VEXA_AOT_FILE_FLAG_CODE_EXEC_ONLY) ? 8 : 5;
    if (entries && (!info.unbox_trampoline_addresses || !seg.holds(info.unbox_trampoline_addresses, entries * stride)))
      return "the unbox trampoline addresses lie outside the image";
  }
  // GOT slots the loader itself writes: the PLT's and the trampoline pools'.
  const uint8_t* got_end = info.jit_got ? seg.end_of(info.jit_got, 8) : nullptr;
  // The slot count is the room from the GOT's start to the end of its segment, an upper limit
  // rather than the real GOT size. With 4096 bytes left it is 512; without a GOT it is 0, so any
  // pool or PLT that needs slots is refused.
  const uint64_t got_slots = got_end ? (uint64_t)(got_end - info.jit_got) / 8 : 0;
  if (info.plt_size > 1 && (uint64_t)info.plt_got_offset_base + info.plt_size > got_slots)
    return "the PLT's GOT slots lie outside the image";
  // GOT slots used by one trampoline of each pool, indexed by pool kind; pool 4 uses none. A pool
  // of kind 0 with 100 trampolines and base 50 covers slots 50 to 249. Code that hands out pool
  // entries must advance by the same numbers.
  static const uint32_t kSlotsPerEntry[VEXA_AOT_TRAMP_NUM] = {2, 2, 1, 2, 0, 1};
  for (int k = 0; k < VEXA_AOT_TRAMP_NUM; ++k) {
    const uint64_t n = info.num_trampolines[k];
    if (n == 0) continue;
    if (!info.trampolines[k] || !seg.holds(info.trampolines[k], (size_t)(n * info.trampoline_size[k])))
      return printf_string("trampoline pool %d lies outside the image", k);
    if ((uint64_t)info.trampoline_got_offset_base[k] + n * kSlotsPerEntry[k] > got_slots)
      return printf_string("the GOT slots of trampoline pool %d lie outside the image", k);
  }
  // The image records no GOT size, so a pool's slots are bounded only by the
  // image's end; they must at least not overlap the slots of the other users.
  if (const char* overlap = overlapping_got_user(info, kSlotsPerEntry)) return overlap;
  // The blob is taken to run to the end of the data, or of its segment, because its own length is
  // not recorded.
  const uint64_t blob_size =
      separate ? (uint64_t)info.datasize - info.table_offsets[VEXA_AOT_TABLE_BLOB]
               : (uint64_t)(seg.end_of(info.tables[VEXA_AOT_TABLE_BLOB], 1) - info.tables[VEXA_AOT_TABLE_BLOB]);
  // Each method to initialise is a 4-byte token: three of them at offset 100 need a blob of at
  // least 112 bytes. The load loop relies on this check and reads the tokens without another.
  if ((uint64_t)info.init_methods_offset + 4ull * info.n_init_methods > blob_size)
    return "the methods to initialise lie outside the blob";
  if (info.flags & VEXA_AOT_FILE_FLAG_WITH_LLVM) return "LLVM code is not supported by this loader";
  return {};
}

VexaAotRegion table_region(const VexaAotFileInfo& info, const Segments& seg, bool separate, const uint8_t* data,
                           int i) {
  if (separate) {
    // Offset 0 means absent for every table but table 0, which may really start there.
    if (!data || (i != 0 && info.table_offsets[i] == 0)) return {nullptr, nullptr};
    // The end is that of the whole data, not of the table, so a reader can stray into the next
    // table but not out of the data.
    return {data + info.table_offsets[i], data + info.datasize};
  }
  if (!info.tables[i]) return {nullptr, nullptr};
  return {info.tables[i], seg.end_of(info.tables[i], 1)};
}

// Reads the dependent-image table; false when it does not fit its region.
bool read_image_table(VexaAotModule* amodule) {
  const VexaAotRegion& t = amodule->tables[VEXA_AOT_TABLE_IMAGE_TABLE];
  vexa_assert_text(t.start, "table");
  const uint8_t* p = t.start;
  if (t.end - p < 4) return false;
  uint32_t count = read_u32(p, 0);
  p += 4;
  // Each entry needs at least four NUL bytes and five words.
  if (count > (size_t)(t.end - p) / 24) return false;
  // The extra zeroed element ends the name array with a null. free_unpublished_module depends on
  // it to find how many entries were filled when parsing stops halfway.
  amodule->image_names = static_cast<char**>(vexaeg_malloc0(sizeof(char*) * (count + 1)));
  amodule->image_guids = static_cast<char**>(vexaeg_malloc0(sizeof(char*) * (count + 1)));
  amodule->image_table = static_cast<VexaImage**>(vexaeg_malloc0(sizeof(VexaImage*) * (count + 1)));
  for (uint32_t i = 0; i < count; ++i) {
    // Each entry starts with four NUL-terminated texts. The first two, name and GUID, are kept;
    // the other two are only stepped over, the last after a length check.
    const char* texts[4];
    for (const char*& text : texts) {
      const void* nul = memchr(p, 0, (size_t)(t.end - p));
      if (!nul) return false;
      text = reinterpret_cast<const char*>(p);
      p = static_cast<const uint8_t*>(nul) + 1;
    }
    if (strlen(texts[3]) > 16) return false;  // the public-key token text
    // The numbers start at the next address that is a multiple of 8, so an address ending in 0x3
    // moves to 0x8. Rounding may pass the table's end, hence the test of p against t.end before
    // the subtraction.
    p = reinterpret_cast<const uint8_t*>(((uintptr_t)p + 7) & ~(uintptr_t)7);
    if (p > t.end || t.end - p < 20) return false;
    p += 20;  // flags and the four version numbers
    amodule->image_names[i] = vexaeg_g_strdup(texts[0]);
    amodule->image_guids[i] = vexaeg_g_strdup(texts[1]);
  }
  // The length is set only after every entry has parsed, so a partly read table never appears
  // usable to vexa_aot_load_image.
  amodule->image_table_len = count;
  return true;
}

// The code of each method slot: the target of its 5-byte call, -1 when the
// call targets the table itself (no code). A target outside the code range
// is a damaged image.
bool fill_methods(VexaAotModule* amodule) {
  const VexaAotFileInfo& info = amodule->info;
  amodule->methods = static_cast<intptr_t*>(vexaeg_malloc0(sizeof(intptr_t) * (info.nmethods + 1)));
  for (uint32_t i = 0; i < info.nmethods; ++i) {
    if (!info.method_addresses) {
      amodule->methods[i] = -1;
      continue;
    }
    // The displacement counts from the end of the 5-byte call. Slot 2 sits at table + 10, so a
    // displacement of -15 gives table + 10 + 5 - 15, the table itself, which marks a method
    // without code.
    const uint8_t* call = info.method_addresses + (size_t)i * 5;
    // 0xe8 is the x86 near call with a 32-bit displacement; with any other opcode the next four
    // bytes could not be read as one.
    if (call[0] != 0xe8) return false;
    int32_t disp;
    memcpy(&disp, call + 1, 4);
    const uint8_t* target = call + 5 + disp;
    vexa_assert_text(target, "addr");
    if (target == info.method_addresses) {
      amodule->methods[i] = -1;
      continue;
    }
    // The end is exclusive, so a target equal to jit_code_end is refused. In an image without a
    // code range, each slot must therefore target the table itself.
    if (target < amodule->jit_code_start || target >= amodule->jit_code_end) return false;
    amodule->methods[i] = (intptr_t)target;
  }
  return true;
}

// A module refused before anything saw it.
void free_unpublished_module(VexaAotModule* amodule) {
  // The loop ends at the first null name, which works for a table read completely, partly or not
  // at all. Only heap memory owned by the module is released here; the library and the data belong
  // to the caller's refusal path.
  for (uint32_t i = 0; amodule->image_names && amodule->image_names[i]; ++i) {
    vexaeg_g_free(amodule->image_names[i]);
    vexaeg_g_free(amodule->image_guids[i]);
  }
  vexaeg_g_free(amodule->image_names);
  vexaeg_g_free(amodule->image_guids);
  vexaeg_g_free(amodule->image_table);
  vexaeg_g_free(amodule->methods);
  vexaeg_g_free(amodule->llvm_got);
  vexaeg_g_free(amodule->shared_got);
  vexaeg_g_hash_table_destroy(amodule->method_to_code);
  vexaeg_g_hash_table_destroy(amodule->unbox_cache);
  vexaeg_g_hash_table_destroy(amodule->extra_methods);
  vexaeg_g_hash_table_destroy(amodule->name_cache);
  vexa_os_mutex_destroy(&amodule->mutex);
  vexaeg_g_free(amodule->aot_name);
  delete amodule;
}

// Widens the process-wide code address range to take in this module, then records it under its
// assembly. The range covers everything between the lowest and highest image, so an address inside
// it need not belong to AOT code.
void register_module(VexaAotModule* amodule, VexaAssembly* assembly) {
  MutexScope lock;
  for (uint8_t* start : {amodule->jit_code_start, amodule->llvm_code_start}) {
    if (!start) continue;
    uint8_t* end = start == amodule->jit_code_start ? amodule->jit_code_end : amodule->llvm_code_end;
    if (start < aot_code_low_addr) aot_code_low_addr = start;
    if (end > aot_code_high_addr) aot_code_high_addr = end;
  }
  vexaeg_g_hash_table_insert(aot_modules, assembly, amodule);
}

// The node is filled in before the release exchange makes it reachable, so a reader that acquires
// the head sees a complete node. A failed exchange puts the current head into node->next, which is
// why the loop body is empty.
void publish_image_module(VexaImage* image, VexaAotModule* amodule) {
  auto* node = new ImageModule{image, amodule, image_modules.load(std::memory_order_relaxed)};
  while (!image_modules.compare_exchange_weak(node->next, node, std::memory_order_release, std::memory_order_relaxed)) {
  }
  // Counted after the node is linked: a reader that sees the new count with acquire order also
  // finds the node.
  module_count.fetch_add(1, std::memory_order_release);
}

// Closes the library, so pointers into the image, including texts from its record, must not be
// used after this call.
void reject(const char* aot_name, VexaDl* sofile, const std::string& msg) {
  if (kAotOnly)
    vexaeg_assertion_message("Failed to load AOT module '%s' while running in aot-only mode: %s.\n", aot_name,
                             msg.c_str());
  vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_AOT, "AOT: module %s is unusable: %s.", aot_name, msg.c_str());
  if (sofile) vexa_dl_close(sofile);
}

// Checks of the image against the running runtime, in order; the message of
// the last failing check is the one reported.
void run_checks(const VexaAotFileInfo& info, VexaImage* image, VexaAssembly* assembly, const uint8_t* blob,
                const uint8_t* blob_end, Verdict* v) {
  // A container assembly is exempt from the GUID comparison. For the others an image without a
  // GUID counts as a mismatch.
  if (!vexa_aot_is_container_assembly(assembly) && (!image->guid || strcmp(image->guid, info.assembly_guid) != 0))
    v->refuse("doesn't match assembly");
  char* build = vexa_get_runtime_build_info();
  // An empty recorded version turns this check off.
  if (info.runtime_version[0] && strcmp(info.runtime_version, build) != 0)
    v->refuse(printf_string("compiled against runtime version '%s' while this runtime has version '%s'",
                            info.runtime_version, build));
  vexaeg_g_free(build);
  const uint32_t flags = info.flags;
  if (kAotOnly && !(flags & (VEXA_AOT_FILE_FLAG_FULL_AOT | VEXA_AOT_FILE_FLAG_INTERP)))
    v->refuse("not compiled with --aot=full");
  if (!kAotOnly && (flags & VEXA_AOT_FILE_FLAG_FULL_AOT)) v->refuse("compiled with --aot=full");
  // Under the interpreter only the core library must have been compiled with interpreter support;
  // other assemblies pass without the flag.
  if (vexa_use_interpreter && !(flags & VEXA_AOT_FILE_FLAG_INTERP) &&
      strcmp(assembly->aname.name ? assembly->aname.name : "", kCoreLibName) == 0)
    v->refuse("not compiled with --aot=interp");
  if (kLlvmOnly && !(flags & VEXA_AOT_FILE_FLAG_LLVM_ONLY)) v->refuse("not compiled with --aot=llvmonly");
  if (kUseLlvm && !(flags & VEXA_AOT_FILE_FLAG_WITH_LLVM)) v->refuse("not compiled with --aot=llvm");
  // No debug option asks for debugger-friendly code in this system, so the
  // "not compiled for debugging" check never fails.
  uint32_t exclude = 0;
  vexa_arch_cpu_optimizations(&exclude);
  // One common bit is enough to refuse: cpu_opts of binary 110 with an exclude mask of 010 leaves
  // 010, an optimization this processor cannot run.
  if (info.cpu_opts & exclude) v->refuse("compiled with unsupported CPU optimizations");
  // An index of -1 means no collector name was recorded. Otherwise the index must fall inside the
  // blob and a NUL must follow before its end, since the name is then read as a C string.
  if (info.gc_name_index != -1) {
    const char* name = nullptr;
    if (info.gc_name_index >= 0 && info.gc_name_index < blob_end - blob &&
        memchr(blob + info.gc_name_index, 0, (size_t)(blob_end - blob - info.gc_name_index)))
      name = reinterpret_cast<const char*>(blob + info.gc_name_index);
    if (!name)
      v->refuse("damaged image: the collector name lies outside its data");
    else if (strcmp(name, kGcName) != 0)
      v->refuse(printf_string("compiled against GC %s, while the current runtime uses GC %s.\n", name, kGcName));
  }
}

}  // namespace

extern "C" {

// Setting this to 0 makes load_aot_module return before it looks for any image.
int vexa_aot_mode = 1;
int vexa_last_aot_method = -1;
GList* vexa_aot_paths;
// Starts at the highest address while the upper bound starts at null, so the first registered
// module sets both and an empty process matches no address.
uint8_t* aot_code_low_addr = reinterpret_cast<uint8_t*>(~(uintptr_t)0);
uint8_t* aot_code_high_addr;

// Copies fields from fixed byte offsets and judges none of them. The caller must first know that
// VEXA_AOT_FILE_INFO_SIZE bytes are readable at b, and the pointers it yields may be followed only
// after check_bounds.
void vexa_aot_file_info_read(const uint8_t* b, VexaAotFileInfo* info) {
  *info = VexaAotFileInfo{};
  info->version = read_u32(b, VEXA_AOT_INFO_VERSION);
  info->jit_got = read_ptr<uint8_t*>(b, VEXA_AOT_INFO_JIT_GOT);
  info->vexa_eh_frame = read_ptr<const uint8_t*>(b, VEXA_AOT_INFO_EH_FRAME);
  info->llvm_get_method = read_ptr<void*>(b, VEXA_AOT_INFO_LLVM_GET_METHOD);
  info->llvm_get_unbox_tramp = read_ptr<void*>(b, VEXA_AOT_INFO_LLVM_GET_UNBOX_TRAMP);
  info->llvm_init_aotconst = read_ptr<void*>(b, VEXA_AOT_INFO_LLVM_INIT_AOTCONST);
  info->jit_code_start = read_ptr<uint8_t*>(b, VEXA_AOT_INFO_JIT_CODE_START);
  info->jit_code_end = read_ptr<uint8_t*>(b, VEXA_AOT_INFO_JIT_CODE_END);
  info->method_addresses = read_ptr<const uint8_t*>(b, VEXA_AOT_INFO_METHOD_ADDRESSES);
  info->llvm_unbox_tramp_indexes = read_ptr<const uint8_t*>(b, VEXA_AOT_INFO_LLVM_UNBOX_TRAMP_INDEXES);
  info->llvm_unbox_trampolines = read_ptr<const uint8_t*>(b, VEXA_AOT_INFO_LLVM_UNBOX_TRAMPOLINES);
  for (int i = 0; i < VEXA_AOT_TABLE_NUM; ++i) {
    // Both forms of each table's position are read: an 8-byte pointer and a 4-byte offset. The
    // SEPARATE_DATA flag later decides which one counts.
    info->tables[i] = read_ptr<const uint8_t*>(b, VEXA_AOT_INFO_TABLES + 8 * i);
    info->table_offsets[i] = read_u32(b, VEXA_AOT_INFO_TABLE_OFFSETS + 4 * i);
  }
  info->mem_end = read_ptr<uint8_t*>(b, VEXA_AOT_INFO_MEM_END);
  info->assembly_guid = read_ptr<const char*>(b, VEXA_AOT_INFO_ASSEMBLY_GUID);
  info->runtime_version = read_ptr<const char*>(b, VEXA_AOT_INFO_RUNTIME_VERSION);
  for (int i = 0; i < VEXA_AOT_TRAMP_NUM; ++i) {
    info->trampolines[i] = read_ptr<uint8_t*>(b, VEXA_AOT_INFO_TRAMPOLINES + 8 * i);
    info->num_trampolines[i] = read_u32(b, VEXA_AOT_INFO_NUM_TRAMPOLINES + 4 * i);
    info->trampoline_got_offset_base[i] = read_u32(b, VEXA_AOT_INFO_TRAMPOLINE_GOT_OFFSET_BASE + 4 * i);
    info->trampoline_size[i] = read_u32(b, VEXA_AOT_INFO_TRAMPOLINE_SIZE + 4 * i);
  }
  info->globals = read_ptr<const uint8_t*>(b, VEXA_AOT_INFO_GLOBALS);
  info->plt = read_ptr<uint8_t*>(b, VEXA_AOT_INFO_PLT);
  info->plt_end = read_ptr<uint8_t*>(b, VEXA_AOT_INFO_PLT_END);
  info->unwind_info = read_ptr<const uint8_t*>(b, VEXA_AOT_INFO_UNWIND_INFO);
  info->unbox_trampolines = read_ptr<const uint8_t*>(b, VEXA_AOT_INFO_UNBOX_TRAMPOLINES);
  info->unbox_trampolines_end = read_ptr<const uint8_t*>(b, VEXA_AOT_INFO_UNBOX_TRAMPOLINES_END);
  info->unbox_trampoline_addresses = read_ptr<const uint8_t*>(b, VEXA_AOT_INFO_UNBOX_TRAMPOLINE_ADDRESSES);
  info->plt_got_offset_base = read_u32(b, VEXA_AOT_INFO_PLT_GOT_OFFSET_BASE);
  info->llvm_got_size = read_u32(b, VEXA_AOT_INFO_LLVM_GOT_SIZE);
  info->plt_size = read_u32(b, VEXA_AOT_INFO_PLT_SIZE);
  info->nmethods = read_u32(b, VEXA_AOT_INFO_NMETHODS);
  info->nextra_methods = read_u32(b, VEXA_AOT_INFO_NEXTRA_METHODS);
  info->flags = read_u32(b, VEXA_AOT_INFO_FLAGS);
  info->cpu_opts = read_u32(b, VEXA_AOT_INFO_CPU_OPTS);
  info->gc_name_index = (int32_t)read_u32(b, VEXA_AOT_INFO_GC_NAME_INDEX);
  info->double_align = read_u32(b, VEXA_AOT_INFO_DOUBLE_ALIGN);
  info->long_align = read_u32(b, VEXA_AOT_INFO_LONG_ALIGN);
  info->generic_tramp_num = read_u32(b, VEXA_AOT_INFO_GENERIC_TRAMP_NUM);
  info->card_table_shift_bits = read_u32(b, VEXA_AOT_INFO_CARD_TABLE_SHIFT_BITS);
  info->card_table_mask = read_u32(b, VEXA_AOT_INFO_CARD_TABLE_MASK);
  info->nshared_got_entries = read_u32(b, VEXA_AOT_INFO_NSHARED_GOT_ENTRIES);
  info->datasize = read_u32(b, VEXA_AOT_INFO_DATASIZE);
  info->llvm_unbox_tramp_num = read_u32(b, VEXA_AOT_INFO_LLVM_UNBOX_TRAMP_NUM);
  info->llvm_unbox_tramp_elemsize = read_u32(b, VEXA_AOT_INFO_LLVM_UNBOX_TRAMP_ELEMSIZE);
  info->n_init_methods = read_u32(b, VEXA_AOT_INFO_N_INIT_METHODS);
  info->init_methods_offset = read_u32(b, VEXA_AOT_INFO_INIT_METHODS_OFFSET);
  memcpy(info->aotid, b + VEXA_AOT_INFO_AOTID, 16);
}

// A symbol that cannot be found gives null and its error text is dropped, so callers test the
// pointer.
void* find_symbol(VexaDl* module, const uint8_t* globals, const char* name) {
  if (!globals) {
    VexaError error;
    error_init(&error);
    void* res = vexa_dl_symbol(module, name, &error);
    vexa_error_cleanup(&error);
    return res;
  }
  // A statically linked image's table; no image is linked statically in
  // this system, so nothing fills `globals`.
  return nullptr;
}

bool vexa_aot_have_modules(void) { return module_count.load(std::memory_order_acquire) > 0; }

// Takes no lock. The list can be walked while another thread adds to it because nodes are only put
// in front and stay linked for good.
VexaAotModule* vexa_aot_module_of_image(VexaImage* image) {
  if (!image || !vexa_aot_have_modules()) return nullptr;
  for (ImageModule* n = image_modules.load(std::memory_order_acquire); n; n = n->next)
    if (n->image == image) return n->amodule;
  return nullptr;
}

// Copies the module pointers under the lock so that the caller can go through them without holding
// it. The caller owns the array, which has a spare null at the end; before vexa_aot_init the
// result is null with a count of 0.
VexaAotModule** vexa_aot_modules_snapshot(int* count) {
  MutexScope lock;
  *count = 0;
  if (!aot_modules) return nullptr;
  auto** res = static_cast<VexaAotModule**>(
      vexaeg_malloc0(sizeof(VexaAotModule*) * (vexaeg_g_hash_table_size(aot_modules) + 1)));
  GHashTableIter iter;
  void* value;
  vexaeg_g_hash_table_iter_init(&iter, aot_modules);
  while (vexaeg_g_hash_table_iter_next(&iter, nullptr, &value)) res[(*count)++] = static_cast<VexaAotModule*>(value);
  return res;
}

void vexa_aot_lock(void) { vexa_os_mutex_lock(&aot_mutex); }
void vexa_aot_unlock(void) { vexa_os_mutex_unlock(&aot_mutex); }

void vexa_install_load_aot_data_hook(VexaLoadAotDataFunc load_func, VexaFreeAotDataFunc, void* user_data) {
  aot_data_load_func = load_func;
  aot_data_func_user_data = user_data;
}

// The hook reports nothing back: a refused image leaves the assembly to load as if there were
// none.
static void load_aot_module_hook(VexaAssemblyLoadContext* alc, VexaAssembly* assembly, void*, VexaError*) {
  load_aot_module(alc, assembly);
}

void vexa_aot_init(void) {
  bool expected = false;
  // Only the first call gets past this exchange; repeated calls return without registering the
  // hook again.
  if (!aot_inited.compare_exchange_strong(expected, true)) return;
  vexa_os_mutex_init_recursive(&aot_mutex);
  aot_modules = vexaeg_g_hash_table_new(nullptr, nullptr);
  // Installed after the mutex and the table exist, since a hooked assembly load uses both.
  vexa_install_assembly_load_hook_v2(load_aot_module_hook, nullptr, true);
  vexa_counters_register("Async JIT info size", VEXA_COUNTER_INT | VEXA_COUNTER_JIT, &async_jit_info_size);
  if (const char* last = getenv("VEXA_LASTAOT")) vexa_last_aot_method = atoi(last);
}

// Finds the image beside the assembly, checks it in stages, builds the module and publishes it.
// Until the module is built, each failure goes through reject or refuse and leaves nothing behind;
// once it is registered, it stays, and problems are recorded in out_of_date.
void load_aot_module(VexaAssemblyLoadContext* alc, VexaAssembly* assembly) {
  if (kCompileAot || vexa_aot_mode == 0 || !aot_inited.load(std::memory_order_acquire)) return;
  VexaImage* image = assembly->image;
  // An image that already has a module is skipped, which keeps a second load from building
  // another. Dynamic images and assemblies of collectible contexts get no AOT code.
  if (!image || vexa_aot_module_of_image(image) || image->is_dynamic || (alc && alc->collectible)) return;
  {
    MutexScope lock;
    if (static_aot_modules && vexaeg_g_hash_table_lookup(static_aot_modules, assembly->aname.name)) {
      // Statically linked images are never registered in this system.
      return;
    }
    (void)loaded_static_aot_modules;
  }
  if (!image->filename) return;

  // The probe: the image file's name with ".dylib" appended, then each extra directory.
  std::string aot_name = printf_string("%s%s", image->filename, ".dylib");
  VexaError error;
  error_init(&error);
  VexaDl* sofile = vexa_dl_open(aot_name.c_str(), VEXA_DL_LAZY | VEXA_DL_LOCAL, &error);
  if (!sofile) {
    const char* why = vexa_error_get_message(&error);
    vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_AOT, "AOT: image '%s' not found: %s", aot_name.c_str(), why ? why : "");
    vexa_error_cleanup(&error);
    char* basename = vexaeg_g_path_get_basename(image->filename);
    for (GList* l = vexa_aot_paths; l && !sofile; l = l->next) {
      // Only the file's base name is used in the extra directories: for "/app/Foo.dll" and the
      // directory "/aot" the probe is "/aot/Foo.dll.dylib". The first directory that opens wins.
      std::string path = printf_string("%s/%s%s", static_cast<const char*>(l->data), basename, ".dylib");
      error_init(&error);
      sofile = vexa_dl_open(path.c_str(), VEXA_DL_LAZY | VEXA_DL_LOCAL, &error);
      if (!sofile) {
        why = vexa_error_get_message(&error);
        vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_AOT, "AOT: image '%s' not found: %s", path.c_str(), why ? why : "");
      } else {
        aot_name = path;
      }
      vexa_error_cleanup(&error);
    }
    vexaeg_g_free(basename);
    if (!sofile) return;
  } else {
    vexa_error_cleanup(&error);
  }

  // The record and its version.
  auto* record = static_cast<const uint8_t*>(find_symbol(sofile, nullptr, "vexa_aot_file_info"));
  auto* version_text = static_cast<const char*>(find_symbol(sofile, nullptr, "vexa_aot_version"));
  Segments seg;
  if (record) {
    // The record's own address identifies the library, so the segments gathered are those of the
    // image just opened. They bound every later pointer check.
    PhdrSearch search = {record, &seg};
    dl_iterate_phdr(collect_segments, &search);
  }
  if (!record || !seg.holds(record, VEXA_AOT_FILE_INFO_SIZE)) {
    // The record is required; an image without it is refused.
    reject(aot_name.c_str(), sofile, "the image has no file-info record");
    return;
  }
  VexaAotFileInfo info;
  vexa_aot_file_info_read(record, &info);
  uint32_t version = info.version;
  // When the library exports a version text, it takes precedence over the record's number. It is
  // parsed only if it ends inside a segment.
  if (version_text && seg.holds_text(version_text)) version = (uint32_t)atoi(version_text);
  memcpy(image->aot_id, info.aotid, 16);
  if (version != VEXA_AOT_FILE_VERSION) {
    reject(aot_name.c_str(), sofile,
           printf_string("wrong file format version (expected %d got %d)", VEXA_AOT_FILE_VERSION, (int)version));
    return;
  }

  // The data: separate, from the host's hook or the ".aotdata" file, or inside the library.
  const bool separate = (info.flags & VEXA_AOT_FILE_FLAG_SEPARATE_DATA) != 0;
  const uint8_t* data = nullptr;
  void* data_handle = nullptr;  // set when the data file was mapped here
  if (separate) {
    // The hook's data keeps data_handle null, so a later refusal does not unmap memory that the
    // host supplied.
    if (aot_data_load_func) {
      void* handle = nullptr;
      data = aot_data_load_func(assembly, (int)info.datasize, aot_data_func_user_data, &handle);
      vexa_assert_text(data, "data");
    } else {
      // The data file is part of the image: one that does not map, or is
      // shorter than the record says, refuses the image.
      std::string data_name = printf_string("%s.aotdata", image->filename);
      VexaFileMap* map = vexa_file_map_open(data_name.c_str());
      if (!map) {
        reject(aot_name.c_str(), sofile, "damaged image: its data file " + data_name + " cannot be opened");
        return;
      }
      // The size is checked before mapping, because touching pages past the end of a shorter file
      // would fault. A recorded size of 0 is refused as well.
      if (vexa_file_map_size(map) < info.datasize || info.datasize == 0) {
        vexa_file_map_close(map);
        reject(aot_name.c_str(), sofile, "damaged image: the data file is shorter than its recorded size");
        return;
      }
      data = static_cast<const uint8_t*>(
          vexa_file_map(info.datasize, VEXA_MMAP_READ | VEXA_MMAP_PRIVATE, vexa_file_map_fd(map), 0, &data_handle));
      vexa_file_map_close(map);
      if (!data) {
        reject(aot_name.c_str(), sofile, "damaged image: its data file cannot be mapped");
        return;
      }
    }
  }
  // A refusal from here on also gives back the mapped data.
  auto refuse = [&](const std::string& msg) {
    // Data goes back before reject closes the library. The message must own its text by then,
    // which it does as a std::string.
    if (data_handle) vexa_file_unmap(const_cast<uint8_t*>(data), data_handle);
    reject(aot_name.c_str(), sofile, msg);
  };
  // Must come before run_checks, which reads the GUID and version texts through pointers that only
  // this call has checked.
  std::string fault = check_bounds(info, seg, separate, data);
  if (!fault.empty()) {
    refuse("damaged image: " + fault);
    return;
  }
  VexaAotRegion blob = table_region(info, seg, separate, data, VEXA_AOT_TABLE_BLOB);
  if (!blob.start || !blob.end) {
    refuse("damaged image: the blob lies outside the image");
    return;
  }

  Verdict verdict;
  // The verdict is held back until the safepoint and exec-only tests below have run, so an image
  // failing both kinds of check is reported with the latter's message.
  run_checks(info, image, assembly, blob.start, blob.end, &verdict);
  const int policy = vexa_threads_suspend_policy();
  // Suspend policies 2 and 3 need code compiled with safepoints; under any other policy this flag
  // is not required.
  if (!(info.flags & VEXA_AOT_FILE_FLAG_SAFEPOINTS) && (policy == 2 || policy == 3)) {
    refuse((info.flags & VEXA_AOT_FILE_FLAG_CODE_EXEC_ONLY)
               ? "compiled targeting a runtime configured as CODE_EXEC_ONLY"
               : "not compiled with safepoints");
    return;
  }
  if (info.flags & VEXA_AOT_FILE_FLAG_CODE_EXEC_ONLY) {
    refuse("compiled targeting a runtime configured as CODE_EXEC_ONLY");
    return;
  }
  if (!verdict.usable) {
    refuse(verdict.msg);
    return;
  }

  // Facts the code was compiled for that this runtime cannot change. An
  // image that disagrees is refused (it is untrusted input), where a
  // consistent installation never sees the refusal.
  int card_shift = 0;
  uintptr_t card_mask = 0;
  // Compiled code has the card table's shift and mask built in, so both must equal those of the
  // running collector or its write barriers would mark the wrong cards.
  vexa_gc_get_card_table(&card_shift, &card_mask);
  const char* inconsistent =
      info.double_align != 8                               ? "info->double_align == align_double"
      : info.long_align != 8                               ? "info->long_align == align_int64"
      : info.generic_tramp_num != kTrampolineNum           ? "info->generic_tramp_num == VEXA_TRAMPOLINE_NUM"
      : info.card_table_shift_bits != (uint32_t)card_shift ? "info->card_table_shift_bits == card_table_shift_bits"
      : info.card_table_mask != (uint32_t)card_mask ? "info->card_table_mask == GPOINTER_TO_UINT (card_table_mask)"
                                                    : nullptr;
  if (inconsistent) {
    refuse(std::string("damaged image: ") + inconsistent + " does not hold");
    return;
  }

  // From here the module owns its tables, strings and mutex, while the pointers copied from the
  // record still point into the library, which sofile keeps open.
  auto* amodule = new VexaAotModule();
  amodule->aot_name = vexaeg_g_strdup(aot_name.c_str());
  amodule->assembly = assembly;
  amodule->info = info;
  amodule->jit_got = info.jit_got;
  if (const uint8_t* got_end = info.jit_got ? seg.end_of(info.jit_got, 8) : nullptr)
    amodule->got_slots = (uint64_t)(got_end - info.jit_got) / 8;
  amodule->llvm_got = static_cast<void**>(vexaeg_malloc0(sizeof(void*) * (info.llvm_got_size + 1)));
  amodule->shared_got = static_cast<void**>(vexaeg_malloc0(sizeof(void*) * (info.nshared_got_entries + 1)));
  amodule->method_to_code = vexaeg_g_hash_table_new(nullptr, nullptr);
  amodule->unbox_cache = vexaeg_g_hash_table_new(nullptr, nullptr);
  amodule->extra_methods = vexaeg_g_hash_table_new(nullptr, nullptr);
  for (int i = 0; i < VEXA_AOT_TABLE_NUM; ++i) amodule->tables[i] = table_region(info, seg, separate, data, i);
  amodule->blob = amodule->tables[VEXA_AOT_TABLE_BLOB].start;
  vexa_os_mutex_init_recursive(&amodule->mutex);
  amodule->jit_code_start = info.jit_code_start;
  amodule->jit_code_end = info.jit_code_end;
  amodule->mem_begin = info.jit_code_start;
  amodule->mem_end = info.mem_end;
  amodule->plt = info.plt;
  amodule->plt_end = info.plt_end;
  amodule->unwind_info = info.unwind_info;
  amodule->unwind_region = {info.unwind_info, info.unwind_info ? seg.end_of(info.unwind_info, 1) : nullptr};
  amodule->unbox_trampolines = info.unbox_trampolines;
  amodule->unbox_trampolines_end = info.unbox_trampolines_end;
  amodule->unbox_trampoline_addresses = info.unbox_trampoline_addresses;
  amodule->vexa_eh_frame = info.vexa_eh_frame;
  for (int i = 0; i < VEXA_AOT_TRAMP_NUM; ++i) amodule->trampolines[i] = info.trampolines[i];
  amodule->sofile = sofile;
  if (!amodule->tables[VEXA_AOT_TABLE_IMAGE_TABLE].start || !read_image_table(amodule) || !fill_methods(amodule)) {
    // The library is closed first, which is fine only because free_unpublished_module releases
    // heap memory and does not read through the record's pointers.
    refuse("damaged image: its dependent-image or method table does not fit the image");
    free_unpublished_module(amodule);
    return;
  }

  // The name test also recognises the core library when vexa_defaults.corlib does not point to
  // this image.
  if (image == vexa_defaults.corlib || strcmp(assembly->aname.name ? assembly->aname.name : "", kCoreLibName) == 0) {
    vexa_assert_text(!vandilet_aot_module, "!vandilet_aot_module");
    vandilet_aot_module = amodule;
  }

  // The order matters: the GOT is prepared and the code range added to the JIT info before
  // publish_image_module lets lock-free lookups find the module by image.
  register_module(amodule, assembly);
  init_amodule_got(amodule, true);
  if (amodule->jit_code_start) vexa_jit_info_add_aot_module(image, amodule->jit_code_start, amodule->jit_code_end);
  publish_image_module(image, amodule);

  // Dependencies are resolved at once so that a mismatch shows up before any method is loaded. The
  // errors are dropped because out_of_date carries the outcome.
  for (uint32_t i = 0; i < amodule->image_table_len; ++i) {
    error_init(&error);
    vexa_aot_load_image(amodule, (int)i, &error);
    vexa_error_cleanup(&error);
  }
  // The module is already visible to other threads, so it is left in place with its flag set
  // instead of being freed.
  if (amodule->out_of_date) {
    vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_AOT, "AOT: Module %s is unusable because a dependency is out-of-date.",
               image->filename);
    return;
  }
  vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_AOT, "AOT: image '%s' found.", aot_name.c_str());

  // Methods the image asks to have ready at load: their classes are
  // initialised and their code loaded; failures leave them to later calls.
  for (uint32_t i = 0; i < info.n_init_methods; ++i) {
    uint32_t token;
    memcpy(&token, amodule->blob + info.init_methods_offset + 4 * i, 4);
    error_init(&error);
    VexaMethod* method = vexa_get_method_checked(image, token, nullptr, nullptr, &error);
    vexa_error_cleanup(&error);
    // A token that does not resolve is passed over, and the remaining methods are still tried.
    if (!method) continue;
    error_init(&error);
    if (vexa_class_init_checked(method->klass, &error)) {
      vexa_error_cleanup(&error);
      error_init(&error);
      vexa_aot_get_method(method, &error);
    }
    vexa_error_cleanup(&error);
  }
}

// Maps an index of the image table to a loaded image, trying the cache, the module's own assembly,
// the core library and finally a bind by name. The result must carry the GUID the image was
// compiled against; failure gives null with the error set.
VexaImage* vexa_aot_load_image(VexaAotModule* amodule, int index, VexaError* error) {
  if (index < 0 || (uint32_t)index >= amodule->image_table_len) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "AOT image '%s' is damaged: image index %d out of range",
                         amodule->aot_name, index);
    return nullptr;
  }
  // This comes before the out_of_date test, so images resolved earlier are still returned after
  // another dependency has failed.
  if (VexaImage* cached = amodule->image_table[index]) return cached;
  vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_AOT, "AOT: module %s wants to load image %d: %s", amodule->aot_name, index,
             amodule->image_names[index]);
  if (amodule->out_of_date) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Image out of date: %s", amodule->aot_name);
    return nullptr;
  }
  VexaImage* own = amodule->assembly ? amodule->assembly->image : nullptr;
  VexaAssembly* assembly = nullptr;
  // Matching by GUID settles the two commonest cases without a bind by name, and ensures that the
  // module's own index yields its own assembly.
  if (own && own->guid && strcmp(own->guid, amodule->image_guids[index]) == 0) {
    assembly = amodule->assembly;
  } else {
    VexaImage* corlib = vexa_defaults.corlib;
    if (corlib && corlib->guid && strcmp(corlib->guid, amodule->image_guids[index]) == 0) {
      assembly = corlib->assembly;
    } else {
      VexaAssemblyByNameRequest req;
      vexa_assembly_request_prepare_byname(&req, vexa_alc_get_default());
      req.requesting_assembly = amodule->assembly;
      VexaAssemblyName aname = {};
      VexaImageOpenStatus status = VEXA_IMAGE_OK;
      if (vexa_assembly_name_parse(amodule->image_names[index], &aname)) {
        // An assembly already loaded in the module's own load context comes
        // first: the container image serves the assemblies of the context it
        // was loaded into.
        if (own && own->alc) assembly = vexa_alc_find_assembly(own->alc, &aname);
        if (!assembly) assembly = vexa_assembly_request_byname(&aname, &req, &status);
        vexa_assembly_name_free_internal(&aname);
      }
      if (!assembly) {
        vexa_trace(G_LOG_LEVEL_INFO, VEXA_TRACE_AOT, "AOT: module %s is unusable because dependency %s is not found.",
                   amodule->aot_name, amodule->image_names[index]);
        vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE,
                             "module '%s' is unusable because dependency %s is not found (error %d).\n",
                             amodule->aot_name, amodule->image_names[index], (int)status);
        // The flag is never cleared here, so one failed dependency makes later requests for
        // uncached images fail straight away.
        amodule->out_of_date = 1;
        return nullptr;
      }
    }
  }
  VexaImage* found = assembly->image;
  // This matters for an assembly found by name: one with the right name but another build has a
  // different GUID, and code compiled against the old layout must not run with it.
  if (!found->guid || strcmp(found->guid, amodule->image_guids[index]) != 0) {
    const char* got = found->guid ? found->guid : "";
    vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_AOT,
               "AOT: module %s is unusable (GUID of dependent assembly %s doesn't match (expected '%s', got '%s')).",
               amodule->aot_name, amodule->image_names[index], amodule->image_guids[index], got);
    vexa_error_set_error(
        error, VEXA_ERROR_BAD_IMAGE,
        "module '%s' is unusable (GUID of dependent assembly %s doesn't match (expected '%s', got '%s')).",
        amodule->aot_name, amodule->image_names[index], amodule->image_guids[index], got);
    amodule->out_of_date = 1;
    return nullptr;
  }
  // Cached only after the GUID has matched, so a non-null entry can be returned later without
  // repeating the check.
  amodule->image_table[index] = found;
  return found;
}
}
