// A test-only writer of AOT images: lays out the file-info record, the blob
// and the tables field by field as the loader reads them, and links them
// into a small ELF shared object (one read-write-execute segment, a dynamic
// section with a symbol table and relative relocations) that the dynamic
// linker opens like any library. Nothing in the runtime writes images; the
// tests build them at test time, damage them on purpose, and load them.
#pragma once

#include <elf.h>
#include <string.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace aot_test {

// The bytes of one segment and what the linker must fix up in them.
class Segment {
 public:
  // Appends bytes at the next multiple of `align`; returns their offset.
  size_t put(const void* data, size_t size, size_t align = 8) {
    pad(align);
    size_t at = bytes.size();
    bytes.insert(bytes.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    return at;
  }
  size_t put_text(const std::string& s) { return put(s.c_str(), s.size() + 1, 1); }
  size_t reserve(size_t size, size_t align = 8) {
    pad(align);
    size_t at = bytes.size();
    bytes.resize(at + size);
    return at;
  }
  void pad(size_t align) {
    while (bytes.size() % align) bytes.push_back(0);
  }
  // The 8-byte word at `at` holds the run-time address of offset `target`.
  void pointer(size_t at, size_t target) { relocs.push_back({at, target}); }
  void u32(size_t at, uint32_t v) { memcpy(&bytes[at], &v, 4); }
  void symbol(const std::string& name, size_t offset, size_t size, bool func = false) {
    symbols.push_back({name, offset, size, func});
  }

  std::vector<uint8_t> bytes;
  struct Reloc {
    size_t at;
    size_t target;
  };
  std::vector<Reloc> relocs;
  struct Symbol {
    std::string name;
    size_t offset;
    size_t size;
    bool func;
  };
  std::vector<Symbol> symbols;
};

// Links a segment into an ELF shared object.
inline std::vector<uint8_t> link_shared_object(const Segment& seg) {
  constexpr size_t kPayload = 0x1000;
  std::vector<uint8_t> out(kPayload, 0);
  out.insert(out.end(), seg.bytes.begin(), seg.bytes.end());
  auto align = [&](size_t a) {
    while (out.size() % a) out.push_back(0);
  };
  auto append = [&](const void* p, size_t n) {
    size_t at = out.size();
    out.insert(out.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    return at;
  };
  // Names.
  std::string strtab(1, '\0');
  std::vector<uint32_t> name_at;
  for (const auto& s : seg.symbols) {
    name_at.push_back((uint32_t)strtab.size());
    strtab += s.name;
    strtab += '\0';
  }
  align(8);
  const size_t strtab_off = append(strtab.data(), strtab.size());
  align(8);
  std::vector<Elf64_Sym> syms(1 + seg.symbols.size());
  memset(syms.data(), 0, syms.size() * sizeof(Elf64_Sym));
  for (size_t i = 0; i < seg.symbols.size(); ++i) {
    Elf64_Sym& s = syms[i + 1];
    s.st_name = name_at[i];
    s.st_info = ELF64_ST_INFO(STB_GLOBAL, seg.symbols[i].func ? STT_FUNC : STT_OBJECT);
    s.st_other = STV_DEFAULT;
    s.st_shndx = 1;
    s.st_value = kPayload + seg.symbols[i].offset;
    s.st_size = seg.symbols[i].size;
  }
  const size_t symtab_off = append(syms.data(), syms.size() * sizeof(Elf64_Sym));
  // One bucket chaining every symbol.
  std::vector<uint32_t> hash = {1, (uint32_t)syms.size(), (uint32_t)(syms.size() - 1)};
  for (size_t i = 0; i < syms.size(); ++i) hash.push_back(i == 0 ? 0 : (uint32_t)(i - 1));
  align(8);
  const size_t hash_off = append(hash.data(), hash.size() * 4);
  align(8);
  std::vector<Elf64_Rela> relas;
  for (const auto& r : seg.relocs) {
    Elf64_Rela rela;
    rela.r_offset = kPayload + r.at;
    rela.r_info = ELF64_R_INFO(0, R_X86_64_RELATIVE);
    rela.r_addend = (Elf64_Sxword)(kPayload + r.target);
    relas.push_back(rela);
  }
  const size_t rela_off = relas.empty() ? 0 : append(relas.data(), relas.size() * sizeof(Elf64_Rela));
  align(8);
  std::vector<Elf64_Dyn> dyn = {
      {DT_HASH, {hash_off}},       {DT_STRTAB, {strtab_off}},        {DT_SYMTAB, {symtab_off}},
      {DT_STRSZ, {strtab.size()}}, {DT_SYMENT, {sizeof(Elf64_Sym)}},
  };
  if (!relas.empty()) {
    dyn.push_back({DT_RELA, {rela_off}});
    dyn.push_back({DT_RELASZ, {relas.size() * sizeof(Elf64_Rela)}});
    dyn.push_back({DT_RELAENT, {sizeof(Elf64_Rela)}});
  }
  dyn.push_back({DT_NULL, {0}});
  const size_t dyn_off = append(dyn.data(), dyn.size() * sizeof(Elf64_Dyn));
  const size_t total = out.size();

  Elf64_Ehdr eh;
  memset(&eh, 0, sizeof(eh));
  memcpy(eh.e_ident, ELFMAG, SELFMAG);
  eh.e_ident[EI_CLASS] = ELFCLASS64;
  eh.e_ident[EI_DATA] = ELFDATA2LSB;
  eh.e_ident[EI_VERSION] = EV_CURRENT;
  eh.e_type = ET_DYN;
  eh.e_machine = EM_X86_64;
  eh.e_version = EV_CURRENT;
  eh.e_phoff = sizeof(Elf64_Ehdr);
  eh.e_ehsize = sizeof(Elf64_Ehdr);
  eh.e_phentsize = sizeof(Elf64_Phdr);
  eh.e_phnum = 3;
  Elf64_Phdr ph[3];
  memset(ph, 0, sizeof(ph));
  ph[0].p_type = PT_LOAD;
  ph[0].p_flags = PF_R | PF_W | PF_X;
  ph[0].p_filesz = ph[0].p_memsz = total;
  ph[0].p_align = 0x1000;
  ph[1].p_type = PT_DYNAMIC;
  ph[1].p_flags = PF_R | PF_W;
  ph[1].p_offset = ph[1].p_vaddr = ph[1].p_paddr = dyn_off;
  ph[1].p_filesz = ph[1].p_memsz = dyn.size() * sizeof(Elf64_Dyn);
  ph[1].p_align = 8;
  ph[2].p_type = PT_GNU_STACK;
  ph[2].p_flags = PF_R | PF_W;
  memcpy(out.data(), &eh, sizeof(eh));
  memcpy(out.data() + sizeof(eh), ph, sizeof(ph));
  return out;
}

inline bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
  return f.good();
}

// Offset-table encoding: group size g, one absolute value per group, deltas after it.
inline std::vector<uint8_t> encode_value(int32_t v) {
  uint32_t u = (uint32_t)v;
  if (u < 0x80) return {(uint8_t)u};
  if (u < 0x4000) return {(uint8_t)(0x80 | (u >> 8)), (uint8_t)u};
  if (u < 0x20000000) return {(uint8_t)(0xc0 | (u >> 24)), (uint8_t)(u >> 16), (uint8_t)(u >> 8), (uint8_t)u};
  return {0xff, (uint8_t)(u >> 24), (uint8_t)(u >> 16), (uint8_t)(u >> 8), (uint8_t)u};
}

inline std::vector<uint8_t> cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline std::vector<uint8_t> offset_table(const std::vector<uint32_t>& offsets, int32_t group = 4) {
  std::vector<uint8_t> area;
  std::vector<uint32_t> index;
  for (size_t i = 0; i < offsets.size(); ++i) {
    if (i % group == 0) index.push_back((uint32_t)area.size());
    int32_t v = i % group == 0 ? (int32_t)offsets[i] : (int32_t)(offsets[i] - offsets[i - 1]);
    auto e = encode_value(v);
    area.insert(area.end(), e.begin(), e.end());
  }
  int32_t header[4] = {(int32_t)offsets.size(), group, (int32_t)index.size(), 4};
  std::vector<uint8_t> out(reinterpret_cast<uint8_t*>(header), reinterpret_cast<uint8_t*>(header) + 16);
  for (uint32_t w : index) out.insert(out.end(), reinterpret_cast<uint8_t*>(&w), reinterpret_cast<uint8_t*>(&w) + 4);
  out.insert(out.end(), area.begin(), area.end());
  return out;
}

// What a test image holds. Each method slot has native code or none; the
// record of every method is empty (no class to initialise, no patches) and
// its exception record names its unwind bytes.
struct ImageSpec {
  uint32_t version = 185;
  bool version_symbol = false;
  uint32_t version_text = 185;
  std::string guid;
  std::string runtime_version;
  uint32_t flags = 0x20;  // safepoints
  uint32_t cpu_opts = 0;
  std::string gc_name;  // empty: -1 (none)
  uint32_t double_align = 8, long_align = 8, generic_tramp_num = 7;
  uint32_t card_shift = 0, card_mask = 0;
  std::vector<std::vector<uint8_t>> methods;         // per method index: code, or empty for none
  std::vector<uint8_t> unwind = {0x0c, 0x07, 0x08};  // the bytes of each method's unwind entry
  std::string dependency_name = "AotFixture";        // dependent image 0
  std::string dependency_guid;                       // empty: `guid`
  uint32_t nshared_got = 0;
  // Patch records (kind, then payload) of shared GOT slots after the first
  // one; every other shared slot names the module (AOT_MODULE).
  std::vector<std::vector<uint8_t>> shared_patches;
  // Per method index: GOT slots (at or after the shared ones) with their patch records.
  std::vector<std::vector<std::pair<uint32_t, std::vector<uint8_t>>>> method_patches;
  // Methods whose code is "mov rax, [rip + GOT slot]; ret": method index -> slot.
  std::vector<std::pair<uint32_t, uint32_t>> got_loads;
  uint32_t got_slots = 16;
  uint32_t specific_trampolines = 0;                          // entries of trampoline pool 0 (16 bytes, 2 slots each)
  // Entries of trampoline pools 1-5 (16 bytes each), their GOT slots after
  // pool 0's; index 0 is unused.
  uint32_t pools[6] = {};
  std::vector<std::pair<std::string, uint16_t>> class_names;  // "Ns.Name" -> TypeDef row
  bool separate_data = false;                                 // the blob and tables in a data file of their own
  std::vector<uint32_t> init_methods;                         // method tokens to load with the image
  // Methods found by hash (generic instances, wrappers): the last
  // `nextra_methods` slots of `methods`, each with its method reference and hash.
  struct ExtraMethod {
    uint32_t index;
    std::vector<uint8_t> ref;
    uint32_t hash;
  };
  std::vector<ExtraMethod> extra_methods;
  uint32_t nextra_methods = 0;
  // A PLT of `plt_entries` 16-byte entries (each after the first a jump
  // through its GOT slot) whose GOT slots start after slot `plt_got_base`; methods whose code is "call PLT entry; ret": method index -> entry.
  uint32_t plt_entries = 0;
  uint32_t plt_got_base = 8;
  std::vector<std::pair<uint32_t, uint32_t>> plt_calls;
  // Patch records of PLT entries (entry -> kind and payload); an entry
  // without one names blob offset 0.
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> plt_patches;
  std::vector<uint8_t> blob_extra;  // bytes at blob offset 1, for encodings that point at each other
  // Unbox trampolines by method index (ascending): their code, reached by
  // 5-byte calls of the address table; with `unbox_record`, the
  // "unbox_trampoline_p" record {unwind offset 0, code size}.
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> unbox_trampolines;
  bool unbox_record = true;
  // Cached class information by TypeDef row - 1 (the encoded record; empty: none).
  std::vector<std::vector<uint8_t>> class_infos;
  // Functions exported by name; with a record ("<name>_p": the blob offset of
  // the patch list of `patches`' GOT slots, the code size, unwind offset 0).
  struct Function {
    std::string name;
    std::vector<uint8_t> code;
    bool record = true;
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> patches;  // GOT slot -> patch record
  };
  std::vector<Function> functions;
};

// Field offsets of the record the image writer fills (the loader's layout).
struct Layout {
  size_t record, blob, code, method_addresses, got, unwind, image_table, plt;
  size_t tables[12];
  // With separate data: its bytes, which the loader reads from "<assembly>.aotdata".
  std::vector<uint8_t> data;
};

// Lays out an image into `seg`; `layout` tells where each part went, for
// tests that damage them.
inline void build_image(const ImageSpec& spec, Segment& seg, Layout& layout) {
  layout.record = seg.reserve(584);
  seg.symbol("vexa_aot_file_info", layout.record, 584);
  std::vector<uint8_t> rec(584, 0);
  auto w32 = [&](size_t off, uint32_t v) { memcpy(&rec[off], &v, 4); };
  w32(0, spec.version);
  if (spec.version_symbol) {
    size_t text = seg.put_text(std::to_string(spec.version_text));
    seg.symbol("vexa_aot_version", text, 4);
  }

  // Blob: the GC name, then each method's record, its exception record and patch records of the shared GOT.
  std::vector<uint8_t> blob(1, 0);
  blob.insert(blob.end(), spec.blob_extra.begin(), spec.blob_extra.end());
  int32_t gc_index = -1;
  if (!spec.gc_name.empty()) {
    gc_index = (int32_t)blob.size();
    blob.insert(blob.end(), spec.gc_name.begin(), spec.gc_name.end());
    blob.push_back(0);
  }
  const uint32_t n = (uint32_t)spec.methods.size();
  std::vector<uint32_t> method_info, ex_info;
  std::vector<uint8_t> flags_table(n + 1, 0);
  std::vector<uint32_t> got_info(spec.got_slots, 0);
  for (uint32_t i = 0; i < spec.nshared_got; ++i) {
    got_info[i] = (uint32_t)blob.size();
    if (i >= 1 && i - 1 < spec.shared_patches.size())
      blob.insert(blob.end(), spec.shared_patches[i - 1].begin(), spec.shared_patches[i - 1].end());
    else
      blob.push_back(49);  // AOT_MODULE
  }
  for (uint32_t i = 0; i < n; ++i) {
    method_info.push_back((uint32_t)blob.size());
    const uint8_t* idx = reinterpret_cast<const uint8_t*>(&i);
    blob.insert(blob.end(), idx, idx + 4);
    if (i < spec.method_patches.size() && !spec.method_patches[i].empty()) {
      flags_table[i] |= 0x4;  // has patches
      auto count = encode_value((int32_t)spec.method_patches[i].size());
      blob.insert(blob.end(), count.begin(), count.end());
      for (const auto& [slot, patch] : spec.method_patches[i]) {
        auto v = encode_value((int32_t)slot);
        blob.insert(blob.end(), v.begin(), v.end());
      }
    }
    ex_info.push_back((uint32_t)blob.size());
    blob.push_back(0);  // flags
    auto unwind_off = encode_value((int32_t)(i * (spec.unwind.size() + 1)));
    blob.insert(blob.end(), unwind_off.begin(), unwind_off.end());
    blob.push_back(0);  // no debug data
  }
  for (uint32_t i = 0; i < n && i < spec.method_patches.size(); ++i)
    for (const auto& [slot, patch] : spec.method_patches[i]) {
      if (slot < got_info.size()) got_info[slot] = (uint32_t)blob.size();
      blob.insert(blob.end(), patch.begin(), patch.end());
    }
  std::vector<uint32_t> function_patches_at;
  for (const auto& f : spec.functions) {
    function_patches_at.push_back((uint32_t)blob.size());
    auto count = encode_value((int32_t)f.patches.size());
    blob.insert(blob.end(), count.begin(), count.end());
    for (const auto& [slot, patch] : f.patches) {
      auto v = encode_value((int32_t)slot);
      blob.insert(blob.end(), v.begin(), v.end());
    }
    for (const auto& [slot, patch] : f.patches) {
      if (slot < got_info.size()) got_info[slot] = (uint32_t)blob.size();
      blob.insert(blob.end(), patch.begin(), patch.end());
    }
  }
  std::vector<uint32_t> plt_info(spec.plt_entries, 0);
  for (const auto& [entry, patch] : spec.plt_patches) {
    if (entry < plt_info.size()) plt_info[entry] = (uint32_t)blob.size();
    blob.insert(blob.end(), patch.begin(), patch.end());
  }
  std::vector<uint32_t> extra_ref_at;
  for (const auto& e : spec.extra_methods) {
    extra_ref_at.push_back((uint32_t)blob.size());
    blob.insert(blob.end(), e.ref.begin(), e.ref.end());
  }
  std::vector<uint32_t> class_info;
  for (const auto& record : spec.class_infos) {
    class_info.push_back((uint32_t)blob.size());
    blob.insert(blob.end(), record.begin(), record.end());
  }
  const size_t init_methods_at = blob.size();
  for (uint32_t token : spec.init_methods) {
    const uint8_t* t = reinterpret_cast<const uint8_t*>(&token);
    blob.insert(blob.end(), t, t + 4);
  }
  w32(412, (uint32_t)spec.init_methods.size());
  w32(416, (uint32_t)init_methods_at);
  Segment data;  // the separate data, when asked for
  Segment& tables_home = spec.separate_data ? data : seg;
  layout.blob = tables_home.put(blob.data(), blob.size());
  w32(360, (uint32_t)gc_index);

  // Code and the method table of 5-byte calls.
  std::vector<size_t> code_at(n, 0);
  std::vector<std::vector<uint8_t>> code = spec.methods;
  for (const auto& [index, slot] : spec.got_loads) code[index] = {0x48, 0x8b, 0x05, 0, 0, 0, 0, 0xc3};
  for (const auto& [index, entry] : spec.plt_calls) code[index] = {0xe8, 0, 0, 0, 0, 0xc3};
  layout.code = seg.reserve(0, 16);
  for (uint32_t i = 0; i < n; ++i)
    if (!code[i].empty()) code_at[i] = seg.put(code[i].data(), code[i].size(), 16);
  std::vector<size_t> unbox_at;
  for (const auto& [index, bytes] : spec.unbox_trampolines) unbox_at.push_back(seg.put(bytes.data(), bytes.size(), 16));
  for (size_t i = 0; i < spec.functions.size(); ++i) {
    const auto& f = spec.functions[i];
    seg.symbol(f.name, seg.put(f.code.data(), f.code.size(), 16), f.code.size(), true);
    if (!f.record) continue;
    const uint32_t record[3] = {function_patches_at[i], (uint32_t)f.code.size(), 0};
    seg.symbol(f.name + "_p", seg.put(record, sizeof(record), 4), sizeof(record));
  }
  const size_t tramp_area = seg.reserve((size_t)spec.specific_trampolines * 16 + 1, 16);
  size_t pool_area[6] = {tramp_area};
  for (int k = 1; k < 6; ++k)
    if (spec.pools[k]) pool_area[k] = seg.reserve((size_t)spec.pools[k] * 16, 16);
  const size_t plt = seg.reserve((size_t)spec.plt_entries * 16, 16);
  layout.plt = plt;
  for (size_t i = 0; i < (size_t)spec.plt_entries * 16; ++i) seg.bytes[plt + i] = 0xcc;
  for (const auto& [index, entry] : spec.plt_calls) {
    int32_t disp = (int32_t)((int64_t)(plt + 16 * entry) - (int64_t)(code_at[index] + 5));
    memcpy(&seg.bytes[code_at[index] + 1], &disp, 4);
  }
  const size_t code_end = seg.reserve(1, 1) + 1;  // one trailing byte keeps the range non-empty
  layout.method_addresses = seg.reserve((size_t)n * 5 + 1, 8);
  for (uint32_t i = 0; i < n; ++i) {
    size_t call = layout.method_addresses + i * 5;
    size_t target = code[i].empty() ? layout.method_addresses : code_at[i];
    int32_t disp = (int32_t)((int64_t)target - (int64_t)(call + 5));
    seg.bytes[call] = 0xe8;
    memcpy(&seg.bytes[call + 1], &disp, 4);
  }

  if (!spec.unbox_trampolines.empty()) {
    std::vector<uint32_t> indexes;
    for (const auto& [index, bytes] : spec.unbox_trampolines) indexes.push_back(index);
    const size_t table = seg.put(indexes.data(), indexes.size() * 4, 8);
    const size_t calls = seg.reserve(indexes.size() * 5, 8);
    for (size_t i = 0; i < indexes.size(); ++i) {
      const size_t call = calls + 5 * i;
      int32_t disp = (int32_t)((int64_t)unbox_at[i] - (int64_t)(call + 5));
      seg.bytes[call] = 0xe8;
      memcpy(&seg.bytes[call + 1], &disp, 4);
    }
    seg.pointer(layout.record + 296, table);
    seg.pointer(layout.record + 304, table + indexes.size() * 4);
    seg.pointer(layout.record + 312, calls);
    if (spec.unbox_record) {
      const uint32_t record[2] = {0, (uint32_t)spec.unbox_trampolines[0].second.size()};
      seg.symbol("unbox_trampoline_p", seg.put(record, sizeof(record), 4), sizeof(record));
    }
  }

  // The GOT, the unwind table, the tables.
  layout.got = seg.reserve(8 * (size_t)spec.got_slots, 8);
  for (const auto& [index, slot] : spec.got_loads) {
    size_t insn = code_at[index];
    int32_t disp = (int32_t)((int64_t)(layout.got + 8 * slot) - (int64_t)(insn + 7));
    memcpy(&seg.bytes[insn + 3], &disp, 4);
  }
  // PLT entries after the first jump through their GOT slots: jmp [rip+disp32]
  // (FF 25), the blob offset of their patch record, the rest int3.
  for (uint32_t i = 1; i < spec.plt_entries; ++i) {
    const size_t entry = plt + 16 * (size_t)i;
    seg.bytes[entry] = 0xff;
    seg.bytes[entry + 1] = 0x25;
    int32_t disp = (int32_t)((int64_t)(layout.got + 8 * (size_t)(spec.plt_got_base + i)) - (int64_t)(entry + 6));
    memcpy(&seg.bytes[entry + 2], &disp, 4);
    memcpy(&seg.bytes[entry + 6], &plt_info[i], 4);
  }
  std::vector<uint8_t> unwind;
  for (uint32_t i = 0; i < n; ++i) {
    unwind.push_back((uint8_t)spec.unwind.size());
    unwind.insert(unwind.end(), spec.unwind.begin(), spec.unwind.end());
  }
  unwind.push_back(0);
  layout.unwind = seg.put(unwind.data(), unwind.size());

  std::vector<uint8_t> image_table(4, 0);
  image_table[0] = 1;
  auto add_text = [&](const std::string& s) {
    image_table.insert(image_table.end(), s.begin(), s.end());
    image_table.push_back(0);
  };
  add_text(spec.dependency_name);
  add_text(spec.dependency_guid.empty() ? spec.guid : spec.dependency_guid);
  add_text("");
  add_text("");
  // Padding to 8 is relative to the table's start, which put() aligns to 8.
  while (image_table.size() % 8) image_table.push_back(0);
  image_table.resize(image_table.size() + 20, 0);

  std::vector<uint8_t> class_name_table;
  if (!spec.class_names.empty()) {
    const uint16_t nbuckets = 7;
    std::vector<uint16_t> words(1 + 2 * nbuckets, 0);
    words[0] = nbuckets;
    auto str_hash = [](const std::string& s) {
      uint32_t h = (unsigned char)s[0];
      for (size_t i = 1; i < s.size(); ++i) h = h * 31 + (unsigned char)s[i];
      return h;
    };
    for (const auto& [name, row] : spec.class_names) {
      uint32_t bucket = str_hash(name) % nbuckets;
      // Walk to the chain's end and append.
      uint32_t e = bucket;
      if (words[1 + 2 * e] == 0) {
        words[1 + 2 * e] = row;
        continue;
      }
      while (words[2 + 2 * e]) e = words[2 + 2 * e];
      uint32_t fresh = (uint32_t)(words.size() - 1) / 2;
      words.push_back(row);
      words.push_back(0);
      words[2 + 2 * e] = (uint16_t)fresh;
    }
    class_name_table.assign(reinterpret_cast<uint8_t*>(words.data()),
                            reinterpret_cast<uint8_t*>(words.data()) + words.size() * 2);
  }

  std::vector<std::vector<uint8_t>> tables(12);
  tables[1] = class_name_table;
  if (!class_info.empty()) tables[2] = offset_table(class_info);
  if (!spec.extra_methods.empty()) {
    // Sorted {index, reference} pairs.
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (size_t i = 0; i < spec.extra_methods.size(); ++i)
      pairs.push_back({spec.extra_methods[i].index, extra_ref_at[i]});
    std::sort(pairs.begin(), pairs.end());
    std::vector<uint32_t> words = {(uint32_t)pairs.size()};
    for (auto [index, ref] : pairs) {
      words.push_back(index);
      words.push_back(ref);
    }
    tables[5].assign(reinterpret_cast<uint8_t*>(words.data()),
                     reinterpret_cast<uint8_t*>(words.data()) + words.size() * 4);
    // The hash table: bucket count, an unread word, widths 4/4/4, then {key, value, next} entries.
    const uint32_t nbuckets = 3;
    std::vector<uint32_t> entries(3 * nbuckets, 0);
    for (size_t i = 0; i < spec.extra_methods.size(); ++i) {
      uint32_t e = spec.extra_methods[i].hash % nbuckets;
      if (entries[3 * e] != 0) {
        while (entries[3 * e + 2]) e = entries[3 * e + 2];
        uint32_t fresh = (uint32_t)entries.size() / 3;
        entries.insert(entries.end(), {0, 0, 0});
        entries[3 * e + 2] = fresh;
        e = fresh;
      }
      entries[3 * e] = extra_ref_at[i];
      entries[3 * e + 1] = spec.extra_methods[i].index;
    }
    std::vector<uint8_t> t(8, 0);
    memcpy(t.data(), &nbuckets, 4);
    t.insert(t.end(), {4, 4, 4});
    t.insert(t.end(), reinterpret_cast<uint8_t*>(entries.data()),
             reinterpret_cast<uint8_t*>(entries.data()) + entries.size() * 4);
    tables[6] = t;
  }
  tables[3] = offset_table(method_info);
  tables[4] = offset_table(ex_info);
  tables[7] = offset_table(got_info);
  tables[9] = image_table;
  tables[11] = flags_table;
  for (int t = 0; t < 12; ++t) {
    if (t == 0) {
      layout.tables[0] = layout.blob;
      continue;
    }
    if (tables[t].empty()) {
      layout.tables[t] = 0;
      continue;
    }
    layout.tables[t] = tables_home.put(tables[t].data(), tables[t].size());
  }
  size_t guid = seg.put_text(spec.guid);
  size_t runtime_version = seg.put_text(spec.runtime_version);

  w32(340, n);
  w32(344, spec.nextra_methods);
  w32(348, spec.flags);
  w32(352, spec.cpu_opts);
  w32(368, spec.double_align);
  w32(372, spec.long_align);
  w32(376, spec.generic_tramp_num);
  w32(380, spec.card_shift);
  w32(384, spec.card_mask);
  w32(396, spec.nshared_got);
  w32(468, spec.specific_trampolines);
  w32(492, spec.nshared_got);
  w32(516, 16);
  memcpy(&seg.bytes[layout.record], rec.data(), rec.size());
  auto ptr = [&](size_t field, size_t target) { seg.pointer(layout.record + field, target); };
  ptr(8, layout.got);
  ptr(48, layout.code);
  ptr(56, code_end);
  ptr(64, layout.method_addresses);
  for (int t = 0; t < 12; ++t) {
    if (spec.separate_data) {
      seg.u32(layout.record + 420 + 4 * t, (uint32_t)layout.tables[t]);
    } else if (t == 0 || layout.tables[t]) {
      ptr(88 + 8 * t, layout.tables[t]);
    }
  }
  if (spec.separate_data) {
    seg.u32(layout.record + 400, (uint32_t)data.bytes.size());
    seg.u32(layout.record + 348, spec.flags | 0x40);
    layout.data = data.bytes;
  }
  ptr(184, code_end);
  ptr(192, guid);
  ptr(200, runtime_version);
  ptr(288, layout.unwind);
  ptr(208, tramp_area);
  static const uint32_t kSlotsPerEntry[6] = {2, 2, 1, 2, 0, 1};
  uint32_t pool_got = spec.nshared_got + spec.specific_trampolines * kSlotsPerEntry[0];
  for (int k = 1; k < 6; ++k) {
    if (!spec.pools[k]) continue;
    ptr(208 + 8 * (size_t)k, pool_area[k]);
    seg.u32(layout.record + 468 + 4 * (size_t)k, spec.pools[k]);
    seg.u32(layout.record + 492 + 4 * (size_t)k, pool_got);
    seg.u32(layout.record + 516 + 4 * (size_t)k, 16);
    pool_got += spec.pools[k] * kSlotsPerEntry[k];
  }
  if (spec.plt_entries) {
    ptr(272, plt);
    ptr(280, plt + 16 * (size_t)spec.plt_entries);
    seg.u32(layout.record + 320, spec.plt_got_base);
    seg.u32(layout.record + 336, spec.plt_entries);
  }
}

}  // namespace aot_test
