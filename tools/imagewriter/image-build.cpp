// ModuleBuilder::build: turns the logical tables into an image.
//
// Steps, in order:
//  1. Row order. Members are grouped by owner (fields, methods, properties and
//     events by TypeDef row, params by final method row and sequence); the
//     sorted tables are stable-sorted on their key column after the tokens in
//     that column were remapped. Tables are handled in dependency order
//     (GenericParam before GenericParamConstraint, both before
//     CustomAttribute), so every key is final when it is compared. Each moved
//     table gets a permutation old row -> new row; remap() applies them.
//  2. Method bodies are encoded with remapped IL tokens; their locals
//     signatures are interned into a local copy of StandAloneSig.
//  3. Physical rows: every cell becomes a number (heap offsets interned in
//     row order, coded indexes encoded); raw rows are appended and raw cells
//     set.
//  4. Widths follow the row counts written in the header and the heap sizes;
//     the metadata is serialized, the .text/.sdata/.tls layout is computed,
//     FieldRVA cells receive their RVAs and the metadata is serialized again
//     (its size cannot change: every RVA column is 4 bytes).
//  5. With symbols, the portable PDB is built by a second Builder in PDB mode
//     (Document and MethodDebugInformation rows from the bodies' sequence
//     points, a #Pdb stream with the image's row counts, its id patched in
//     last); the debug directory and its entry data follow the metadata in
//     .text.
//  6. The PE/COFF file is assembled and, unless the module row names one, the
//     MVID is set to a hash of the finished image (written with a zero MVID).
#include <algorithm>
#include <cstring>
#include <numeric>

#include "metadata/image/metadata-schema.h"
#include "tools/imagewriter/image-writer.h"
#include "tools/imagewriter/pdb-encoders.h"

namespace imagewriter {

namespace {

// ---------------------------------------------------------------------------
// Physical schema of tables 0x00-0x37, from the one schema definition.

enum ColKind : uint8_t { U8 = 1, U16, U32, STR, GUI, BLB, IDX, COD };
// One column as it is stored: its width class plus, for two of the kinds, a parameter. For IDX,
// arg is the target table number, whose row count decides the width; for COD it is a Coded value,
// whose tables and tag bits decide it. The other kinds leave arg at 0.
struct Col {
  ColKind kind;
  uint8_t arg = 0;  // table for IDX, Coded kind for COD
};

// Reduces a schema column to what width calculation and writing need. List, pointer and plain
// index columns all become IDX because each stores a bare row number of one table.
Col physical_column(const vexa::schema::Column& c) {
  namespace vs = vexa::schema;
  switch (c.kind) {
    case vs::U8: return {U8};
    case vs::U16: return {U16};
    case vs::U32:
    // A TypeDefId is stored as a fixed 4-byte number, not as an index whose width follows a row
    // count. That is why build_rows copies it from the ExportedType row without remapping or
    // checking it.
    case vs::TYPEDEF_ID: return {U32};
    case vs::STRING: return {STR};
    case vs::GUID: return {GUI};
    case vs::BLOB: return {BLB};
    case vs::INDEX:
    case vs::LIST:
    case vs::POINTER: return {IDX, static_cast<uint8_t>(c.target)};
    // Schema ids of coded kinds start at VEXA_CODED_HAS_CONSTANT while Coded starts at 0, so the
    // subtraction turns one numbering into the other. It depends on both lists keeping the same
    // order; compute_widths casts the result straight back to Coded.
    case vs::CODED: return {COD, static_cast<uint8_t>(c.target - VEXA_CODED_HAS_CONSTANT)};
  }
  throw Error("unknown column kind in the schema");
}

// The table is built on the first call and shared by the image Builder and the PDB Builder. It
// covers tables 0x00 to 0x37, so both modes use the same column definitions and differ just in
// which tables have rows.
const std::array<std::vector<Col>, 0x38>& schemas() {
  static const std::array<std::vector<Col>, 0x38> s = [] {
    std::array<std::vector<Col>, 0x38> t;
    for (uint32_t i = 0; i < 0x38; ++i)
      for (int c = 0; c < vexa::schema::kTables[i].column_count; ++c)
        t[i].push_back(physical_column(vexa::schema::kTables[i].columns[c]));
    return t;
  }();
  return s;
}

// These tables get their bit in the Sorted mask, and order_tables sorts each of them by its key
// column. Field, MethodDef, Param, Event and Property are also reordered there, to make member
// runs contiguous, but they are not part of this mask. A table added here needs a matching sort in
// order_tables.
constexpr uint8_t kSortedTables[] = {kInterfaceImpl, kConstant, kCustomAttribute, kFieldMarshal,
                                     kDeclSecurity, kClassLayout, kFieldLayout, kMethodSemantics,
                                     kMethodImpl, kImplMap, kFieldRVA, kNestedClass, kGenericParam,
                                     kGenericParamConstraint};

uint64_t default_sorted_mask() {
  uint64_t m = 0;
  for (uint8_t t : kSortedTables) m |= uint64_t{1} << t;
  return m;
}

// Rounds up by division, so the alignment need not be a power of two but must not be zero. For
// example align_up(73, 8) is 80 / 8 * 8 = 80, and an already aligned 72 stays 72.
uint32_t align_up(uint32_t v, uint32_t a) { return (v + a - 1) / a * a; }
void pad_to(Bytes& b, size_t a) {
  while (b.size() % a) b.push_back(0);
}

// ---------------------------------------------------------------------------
// Heaps

struct Heaps {
  // The heap starts with one zero byte, so offset 0 is the empty string and can double as "no
  // name". The blob heap below starts the same way: its first byte is a zero length, which makes
  // offset 0 the empty blob.
  Bytes strings{0};
  std::map<std::string, uint32_t, std::less<>> string_index;
  Bytes blobs{0};
  std::map<Bytes, uint32_t, BytesLess> blob_index;
  std::vector<Guid> guids;
  std::map<Guid, uint32_t> guid_index;
  Bytes us;

  // Finds or adds a string and returns its byte offset in the heap. Equal strings share an offset,
  // but a string that is merely the tail of another gets its own copy. With an empty heap, "Foo"
  // gets offset 1 and the next new string offset 5, after three characters and the terminator.
  uint32_t str(const std::string& s) {
    if (s.empty()) return 0;
    // Entries end at the first NUL, so a reader would see such a name cut short and the index
    // would no longer describe what is stored.
    if (s.find('\0') != std::string::npos) throw Error("string with an embedded NUL: " + s);
    auto it = string_index.find(s);
    if (it != string_index.end()) return it->second;
    const uint32_t off = static_cast<uint32_t>(strings.size());
    strings.insert(strings.end(), s.begin(), s.end());
    strings.push_back(0);
    string_index.emplace(s, off);
    return off;
  }
  // Finds or adds a blob and returns the offset of its length prefix, not of its content. A first
  // blob of 3 bytes is placed at offset 1 and takes 4 bytes, so the next one starts at 5. The
  // index is keyed by content without the prefix.
  uint32_t blob(const Bytes& b) {
    if (b.empty()) return 0;
    auto it = blob_index.find(b);
    if (it != blob_index.end()) return it->second;
    const uint32_t off = static_cast<uint32_t>(blobs.size());
    put_compressed(blobs, static_cast<uint32_t>(b.size()));
    blobs.insert(blobs.end(), b.begin(), b.end());
    blob_index.emplace(b, off);
    return off;
  }
  // GUID columns hold a 1-based entry number, not a byte offset, with 0 meaning none. The size is
  // therefore read after the push: the first GUID gets index 1.
  uint32_t guid(const Guid& g) {
    auto it = guid_index.find(g);
    if (it != guid_index.end()) return it->second;
    guids.push_back(g);
    const uint32_t idx = static_cast<uint32_t>(guids.size());
    guid_index.emplace(g, idx);
    return idx;
  }
  uint32_t opt_guid(const std::optional<Guid>& g) { return g ? guid(*g) : 0; }
};

// Rows of one table as finished numbers, stored row after row in one flat vector. Column c of
// 1-based row r is cells[(r - 1) * ncols + c]. Without ncols set, rows() reports 0, so both run
// modes fill it in before they add cells.
struct PhysTable {
  uint32_t ncols = 0;
  std::vector<uint32_t> cells;
  uint32_t rows() const { return ncols ? static_cast<uint32_t>(cells.size() / ncols) : 0; }
};

// 128-bit content hash for the MVID: two FNV-1a lanes with different bases,
// each finished with a 64-bit mixer.
Guid content_hash(const Bytes& data) {
  uint64_t a = 0xcbf29ce484222325ull, b = 0x84222325cbf29ce4ull;
  for (uint8_t c : data) {
    a = (a ^ c) * 0x100000001b3ull;
    // The added constant keeps the second lane from being the same recurrence as the first with
    // another start value. After the loop this lane is also mixed with the finished first one, so
    // both halves of the result depend on both lanes.
    b = (b ^ c) * 0x100000001b3ull + 0x9e3779b97f4a7c15ull;
  }
  auto mix = [](uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  };
  a = mix(a);
  b = mix(b ^ a);
  Guid g;
  for (int i = 0; i < 8; ++i) {
    g[i] = static_cast<uint8_t>(a >> (8 * i));
    g[8 + i] = static_cast<uint8_t>(b >> (8 * i));
  }
  // The halves are stored low byte first and GUID field three is little-endian, so its top nibble,
  // the version, sits in byte 7. A byte 0xA7 becomes 0x47 here, and a byte 8 of 0xFF becomes 0xBF
  // on the next line.
  g[7] = static_cast<uint8_t>((g[7] & 0x0F) | 0x40);  // version 4 layout
  g[8] = static_cast<uint8_t>((g[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return g;
}

// Returns the number of bytes to reserve for the signature of an assembly with this public key. An
// RSA signature is as long as the modulus, so the key's bit length decides it: 2048 bits give 256
// bytes. A blob that does not look like an RSA key, or has an implausible length, falls back to
// 128.
uint32_t strong_name_size_of(const Bytes& key) {
  if (key.size() == 16) return 128;  // the ECMA standard key
  // PublicKey blob: SigAlgID, HashAlgID, cbPublicKey, then PUBLICKEYBLOB:
  // BLOBHEADER (8) and RSAPUBKEY "RSA1", bitlen, pubexp.
  if (key.size() >= 32 && key[20] == 'R' && key[21] == 'S' && key[22] == 'A' && key[23] == '1') {
    // The 12-byte prefix and the 8-byte BLOBHEADER put the magic at offset 20 and the bit length
    // at 24. The size test of 32 above keeps both reads inside the key.
    const uint32_t bits = load_u32(key, 24);
    if (bits >= 384 && bits <= 16384 && bits % 8 == 0) return bits / 8;
  }
  return 128;
}

// What the PDB-mode Builder writes: documents in row order and, per MethodDef
// row, the Document column and the SequencePoints blob.
struct PdbInput {
  // Position i in this list is Document row i + 1; build_pdb hands out the row numbers in the same
  // order in which it appends the names.
  std::vector<std::string> documents;
  // One pair per final MethodDef row: the Document column value and the encoded sequence points.
  // Methods without points have a {0, empty} pair, because a MethodDebugInformation row belongs to
  // the method with the same row number.
  std::vector<std::pair<uint32_t, Bytes>> methods;
  // Row counts of the image's tables, valid where the matching bit of referenced_tables is set.
  // They go into the #Pdb stream and also set the width of PDB columns that point into the image.
  std::array<uint32_t, 64> referenced_rows{};
  uint64_t referenced_tables = 0;
  uint32_t entry_point = 0;
};

// ---------------------------------------------------------------------------

class Builder {
 public:
  // Keeps references to everything but the user-string heap, so the arguments must outlive the
  // Builder. The #US bytes are copied because raw user-string cells append to them, and the
  // caller's heap must not change between builds.
  Builder(const Tables& t, const std::vector<MethodBody>& bodies, const std::vector<Bytes>& resources,
          const std::array<Bytes, 3>& data, uint32_t entry_point, const Bytes& us,
          const WriteOptions& o, const RawOverrides& r, const RawOverrides& pdb_raw)
      : t_(t), bodies_(bodies), resources_(resources), data_(data), entry_point_(entry_point),
        opt_(o), raw_(r), pdb_raw_(pdb_raw) {
    heaps_.us = us;
  }
  Image run();
  // PDB mode: the metadata of a portable PDB instead of an image.
  Image run_pdb(const PdbInput& in);

 private:
  const Tables& t_;
  const std::vector<MethodBody>& bodies_;
  const std::vector<Bytes>& resources_;
  const std::array<Bytes, 3>& data_;
  // A provisional token. It is remapped both where the CLI header is written and where the PDB's
  // entry point is set.
  uint32_t entry_point_;
  const WriteOptions& opt_;
  const RawOverrides& raw_;
  const RawOverrides& pdb_raw_;

  Heaps heaps_;
  // Rows per table that tokens may refer to, which is what ref() checks against. Raw rows appended
  // later are not counted, so a normal token cannot name one.
  std::array<uint32_t, 64> logical_count_{};
  std::array<std::vector<uint32_t>, 64> perm_;   // old index -> new row
  std::array<std::vector<uint32_t>, 64> order_;  // new index -> old index
  std::array<PhysTable, 0x38> phys_;
  // Starts as a copy of the logical StandAloneSig rows and grows by the locals signatures of the
  // bodies. Existing rows keep their numbers because new ones go to the end, so tokens into this
  // table need no remapping.
  std::vector<StandAloneSigRow> sigs_;
  std::map<Bytes, uint32_t, BytesLess> sig_index_;
  std::vector<Bytes> encoded_bodies_;      // by body index
  // A negative entry means the method has no body. Several methods may hold the same index; the
  // body is then encoded and placed once.
  std::vector<int32_t> method_body_;       // by final method row - 1
  // Row counts as the metadata header states them and as index widths are derived from them. With
  // raw overrides they can differ from the rows really present in phys_, so code that walks cells
  // must use phys_ instead.
  std::array<uint32_t, 64> header_count_{};
  uint64_t valid_ = 0;
  uint8_t heap_sizes_ = 0;
  bool wide_str_ = false, wide_guid_ = false, wide_blob_ = false;
  std::array<std::vector<uint8_t>, 0x38> widths_;
  // The StandAloneSig row of each encoded body's locals, or 0. encode_bodies records it for
  // build_pdb, which passes it on to the sequence-points blob.
  std::vector<uint32_t> body_locals_row_;  // by body index
  // Null while an image is built. When set, it adds the #Pdb stream and makes the widths use the
  // image's row counts, so run_pdb sets it before anything else. The pointed-to input has to live
  // until run_pdb returns.
  const PdbInput* pdb_in_ = nullptr;
  Image img_;

  uint32_t remap(uint32_t tok) const;
  uint32_t ref(uint32_t tok) const;  // remap + range check
  uint32_t coded(Coded k, uint32_t tok) const { return encode_coded_index(k, ref(tok)); }
  uint32_t index(uint8_t table, uint32_t tok) const;
  void compute_order(uint8_t table, const std::vector<uint64_t>& keys);
  void order_tables();
  void encode_bodies();
  void build_rows();
  void apply_raw();
  uint32_t raw_value(const RawValue& v);
  void compute_widths();
  Bytes serialize_tables(std::array<uint32_t, 0x38>& table_offsets, std::array<std::vector<uint32_t>, 0x38>& col_offsets);
  void build_debug_rows(const PdbInput& in);
  Image build_pdb();
  std::vector<DebugEntry> debug_entries(const Image& pdb) const;
  void fill_metadata_layout(Layout& L, uint32_t md_file, uint32_t md_size, uint32_t tables_rel, const Range& version,
                            const std::array<uint32_t, 0x38>& table_offsets,
                            const std::array<std::vector<uint32_t>, 0x38>& col_offsets);
  Bytes serialize_metadata(uint32_t& mvid_rel, std::vector<StreamLayout>& streams, uint32_t& tables_rel,
                           std::array<uint32_t, 0x38>& table_offsets,
                           std::array<std::vector<uint32_t>, 0x38>& col_offsets, Range& version);
};

// Translates a provisional token to its final row. Null rows, rows past the end, token types such
// as 0x70 and tables that were not reordered come back unchanged. IL operands go through this
// function directly, so a deliberately bad token in a body is written as given.
uint32_t Builder::remap(uint32_t tok) const {
  const uint32_t table = token_table(tok), row = token_row(tok);
  if (table >= 64 || row == 0) return tok;
  const auto& p = perm_[table];
  if (p.empty() || row > p.size()) return tok;
  return make_token(table, p[row - 1]);
}

// The strict variant used for table cells: null stays null, while a token naming a missing row
// throws. It has to see logical_count_ filled in, which is the first thing order_tables does.
uint32_t Builder::ref(uint32_t tok) const {
  if (tok == 0) return 0;
  const uint32_t table = token_table(tok), row = token_row(tok);
  if (table >= 64 || row == 0 || row > logical_count_[table]) {
    char msg[64];
    snprintf(msg, sizeof msg, "token 0x%08x refers to no row", tok);
    throw Error(msg);
  }
  return remap(tok);
}

// For columns that point into one fixed table: checks the token's table and returns the bare final
// row number, as no tag is stored in such a cell. A null token gives 0.
uint32_t Builder::index(uint8_t table, uint32_t tok) const {
  if (tok == 0) return 0;
  if (token_table(tok) != table) {
    char msg[80];
    snprintf(msg, sizeof msg, "token 0x%08x where table 0x%02x is expected", tok, table);
    throw Error(msg);
  }
  return token_row(ref(tok));
}

// Sorts a table's rows by key and records the result both ways. With keys 3, 1, 3, 2 the order
// becomes old indexes 1, 3, 0, 2 and perm becomes 3, 1, 4, 2: old row 1 is now row 3. The sort is
// stable, so rows with equal keys keep the order in which they were added.
void Builder::compute_order(uint8_t table, const std::vector<uint64_t>& keys) {
  std::vector<uint32_t> order(keys.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
  std::vector<uint32_t> perm(keys.size());
  for (uint32_t i = 0; i < order.size(); ++i) perm[order[i]] = i + 1;
  perm_[table] = std::move(perm);
  order_[table] = std::move(order);
}

// Fixes the final row numbers before any cell is written. Counts come first since the key
// functions check tokens against them; then members are grouped under their owners, then the keyed
// tables are sorted.
void Builder::order_tables() {
  const Tables& t = t_;
  auto n = [](const auto& v) { return static_cast<uint32_t>(v.size()); };
  logical_count_[kModule] = 1;
  logical_count_[kTypeRef] = n(t.type_refs);
  logical_count_[kTypeDef] = n(t.type_defs);
  logical_count_[kField] = n(t.fields);
  logical_count_[kMethodDef] = n(t.methods);
  logical_count_[kParam] = n(t.params);
  logical_count_[kInterfaceImpl] = n(t.interface_impls);
  logical_count_[kMemberRef] = n(t.member_refs);
  logical_count_[kConstant] = n(t.constants);
  logical_count_[kCustomAttribute] = n(t.custom_attributes);
  logical_count_[kFieldMarshal] = n(t.field_marshals);
  logical_count_[kDeclSecurity] = n(t.decl_securities);
  logical_count_[kClassLayout] = n(t.class_layouts);
  logical_count_[kFieldLayout] = n(t.field_layouts);
  logical_count_[kStandAloneSig] = n(t.standalone_sigs);
  logical_count_[kEvent] = n(t.events);
  logical_count_[kProperty] = n(t.properties);
  logical_count_[kMethodSemantics] = n(t.method_semantics);
  logical_count_[kMethodImpl] = n(t.method_impls);
  logical_count_[kModuleRef] = n(t.module_refs);
  logical_count_[kTypeSpec] = n(t.type_specs);
  logical_count_[kImplMap] = n(t.impl_maps);
  logical_count_[kFieldRVA] = n(t.field_rvas);
  logical_count_[kAssembly] = t.assembly ? 1 : 0;
  logical_count_[kAssemblyProcessor] = n(t.assembly_processors);
  logical_count_[kAssemblyOS] = n(t.assembly_oss);
  logical_count_[kAssemblyRef] = n(t.assembly_refs);
  logical_count_[kAssemblyRefProcessor] = n(t.assembly_ref_processors);
  logical_count_[kAssemblyRefOS] = n(t.assembly_ref_oss);
  logical_count_[kFile] = n(t.files);
  logical_count_[kExportedType] = n(t.exported_types);
  logical_count_[kManifestResource] = n(t.manifest_resources);
  logical_count_[kNestedClass] = n(t.nested_classes);
  logical_count_[kGenericParam] = n(t.generic_params);
  logical_count_[kMethodSpec] = n(t.method_specs);
  logical_count_[kGenericParamConstraint] = n(t.generic_param_constraints);

  // Owners live in lists parallel to the row vectors, and the sorting and counting below walk them
  // by the same index. A row added without its owner would shift the owner of each later row.
  if (t.field_owner.size() != t.fields.size() || t.method_owner.size() != t.methods.size() ||
      t.param_owner.size() != t.params.size() || t.event_owner.size() != t.events.size() ||
      t.property_owner.size() != t.properties.size() ||
      t.manifest_resource_data.size() != t.manifest_resources.size())
    throw Error("a member table and its owner list differ in length (rows must be added with add_*)");

  // Nested types must follow their enclosers (TypeDef rows never move).
  for (const NestedClassRow& nc : t.nested_classes) {
    const uint32_t nested = index(kTypeDef, nc.nested), enclosing = index(kTypeDef, nc.enclosing);
    if (nested <= enclosing) throw Error("nested type '" + t.type_defs[nested - 1].name +
                                         "' is defined before its enclosing type");
  }

  // The raw owner row can serve as key because TypeDef rows keep their position. After the sort
  // the members of one type are contiguous and follow type order, which the start-row columns of
  // TypeDef, EventMap and PropertyMap depend on.
  auto by_owner = [&](uint8_t table, const std::vector<uint32_t>& owners) {
    std::vector<uint64_t> keys(owners.size());
    for (size_t i = 0; i < owners.size(); ++i) keys[i] = token_row(owners[i]);
    compute_order(table, keys);
  };
  by_owner(kField, t.field_owner);
  by_owner(kMethodDef, t.method_owner);
  by_owner(kProperty, t.property_owner);
  by_owner(kEvent, t.event_owner);
  {
    // Methods have just been reordered, so the owner must be remapped first; sorting by
    // provisional rows would tie parameters to the wrong methods. The key holds the method in the
    // high half and the sequence in the low half: sequence 1 of final method 2 is
    // 0x0000000200000001.
    std::vector<uint64_t> keys(t.params.size());
    for (size_t i = 0; i < keys.size(); ++i)
      keys[i] = (uint64_t{token_row(remap(t.param_owner[i]))} << 32) | t.params[i].sequence;
    compute_order(kParam, keys);
  }
  // The key functions see the permutations computed so far. If a key points into a table that is
  // sorted further down, remap() silently returns the provisional row and the table ends up in the
  // wrong order, so the sequence of these calls matters.
  auto sort_table = [&](uint8_t table, const auto& rows, auto key_of) {
    std::vector<uint64_t> keys(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) keys[i] = key_of(rows[i]);
    compute_order(table, keys);
  };
  // The owner is compared in its encoded form, tag included, and not as a plain row, since that is
  // the value a reader searches for. The number in the low half keeps the parameters of one owner
  // in positional order.
  sort_table(kGenericParam, t.generic_params, [&](const GenericParamRow& r) {
    return (uint64_t{coded(Coded::TypeOrMethodDef, r.owner)} << 32) | r.number;
  });
  sort_table(kGenericParamConstraint, t.generic_param_constraints,
             [&](const GenericParamConstraintRow& r) { return uint64_t{index(kGenericParam, r.owner)}; });
  sort_table(kInterfaceImpl, t.interface_impls,
             [&](const InterfaceImplRow& r) { return uint64_t{index(kTypeDef, r.class_)}; });
  sort_table(kDeclSecurity, t.decl_securities,
             [&](const DeclSecurityRow& r) { return uint64_t{coded(Coded::HasDeclSecurity, r.parent)}; });
  // An attribute can sit on a generic parameter, a constraint, an interface implementation or a
  // security declaration, so this call must follow the sorts of those four tables. Several
  // attributes on one parent keep the order in which they were added.
  sort_table(kCustomAttribute, t.custom_attributes,
             [&](const CustomAttributeRow& r) { return uint64_t{coded(Coded::HasCustomAttribute, r.parent)}; });
  sort_table(kConstant, t.constants,
             [&](const ConstantRow& r) { return uint64_t{coded(Coded::HasConstant, r.parent)}; });
  sort_table(kFieldMarshal, t.field_marshals,
             [&](const FieldMarshalRow& r) { return uint64_t{coded(Coded::HasFieldMarshal, r.parent)}; });
  sort_table(kClassLayout, t.class_layouts,
             [&](const ClassLayoutRow& r) { return uint64_t{index(kTypeDef, r.parent)}; });
  sort_table(kFieldLayout, t.field_layouts,
             [&](const FieldLayoutRow& r) { return uint64_t{index(kField, r.field)}; });
  sort_table(kFieldRVA, t.field_rvas, [&](const FieldRVARow& r) { return uint64_t{index(kField, r.field)}; });
  sort_table(kImplMap, t.impl_maps,
             [&](const ImplMapRow& r) { return uint64_t{coded(Coded::MemberForwarded, r.member_forwarded)}; });
  sort_table(kMethodImpl, t.method_impls,
             [&](const MethodImplRow& r) { return uint64_t{index(kTypeDef, r.class_)}; });
  sort_table(kMethodSemantics, t.method_semantics,
             [&](const MethodSemanticsRow& r) { return uint64_t{coded(Coded::HasSemantics, r.association)}; });
  sort_table(kNestedClass, t.nested_classes,
             [&](const NestedClassRow& r) { return uint64_t{index(kTypeDef, r.nested)}; });

  // Published for Image::final_token, which lets callers translate the tokens they got while
  // building. The permutations do not change after this point.
  img_.final_rows = perm_;
}

// Encodes each body that a method uses and gathers the locals signatures. It needs the final
// method order, and it must run before build_rows, which writes the StandAloneSig table from the
// extended list made here. Bodies are visited in final method order, so new signature rows follow
// that order too.
void Builder::encode_bodies() {
  sigs_ = t_.standalone_sigs;
  // If the caller added the same signature twice, emplace keeps the first row, and locals with
  // that signature refer to it.
  for (uint32_t i = 0; i < sigs_.size(); ++i) sig_index_.emplace(sigs_[i].signature, i + 1);
  encoded_bodies_.resize(bodies_.size());
  body_locals_row_.assign(bodies_.size(), 0);
  std::vector<bool> done(bodies_.size());
  method_body_.resize(t_.methods.size());
  for (uint32_t k = 0; k < t_.methods.size(); ++k) {
    const uint32_t old = order_[kMethodDef][k];
    const int32_t bi = t_.methods[old].body;
    method_body_[k] = bi;
    if (bi < 0) continue;
    if (static_cast<size_t>(bi) >= bodies_.size()) throw Error("method body index out of range");
    // Methods sharing a body index get one encoding. Going on would only repeat the same work, as
    // the result depends on the body and not on the method.
    if (done[bi]) continue;
    done[bi] = true;
    const MethodBody& src = bodies_[bi];
    for (uint32_t off : src.token_offsets)
      if (off + 4 > src.il.size()) throw Error("token offset outside the IL");
    // Catch clauses name classes whose rows may move: those bodies are encoded from a copy with the final
    // tokens. IL tokens are rewritten in the encoded bytes.
    std::optional<MethodBody> remapped;
    for (const ExceptionClause& c : src.clauses) {
      if (c.flags != CLAUSE_CATCH) continue;
      // The copy is made at the first catch clause, so bodies without one are encoded straight
      // from the source. The loop keeps walking the source clauses, which is what makes the
      // pointer difference below a valid index into the copy. Filter clauses are skipped because
      // the same field holds an IL offset there.
      if (!remapped) remapped = src;
      remapped->clauses[&c - src.clauses.data()].class_token_or_filter = remap(c.class_token_or_filter);
    }
    const MethodBody& b = remapped ? *remapped : src;
    // An explicit token wins over a signature. It is used as it stands because StandAloneSig rows
    // do not move.
    uint32_t locals = b.locals_token;
    if (locals == 0 && !b.locals_signature.empty()) {
      auto it = sig_index_.find(b.locals_signature);
      if (it != sig_index_.end()) {
        locals = make_token(kStandAloneSig, it->second);
      } else {
        sigs_.push_back({b.locals_signature});
        const uint32_t row = static_cast<uint32_t>(sigs_.size());
        sig_index_.emplace(b.locals_signature, row);
        locals = make_token(kStandAloneSig, row);
      }
    }
    Bytes encoded = encode_method_body(b, locals);
    if (!b.raw) {
      // Token offsets count from the start of the IL, so the header length must be added. The low
      // two bits of the first byte tell the formats apart: a tiny header for 10 bytes of code is
      // 10 << 2 | 2 = 0x2A, and its low bits are 2. Bodies given as raw bytes skip this step and
      // keep their tokens untouched.
      const size_t code = (encoded[0] & 3) == 2 ? 1 : 12;  // tiny or fat header
      for (uint32_t off : b.token_offsets) store_u32(encoded, code + off, remap(load_u32(encoded, code + off)));
    }
    encoded_bodies_[bi] = std::move(encoded);
    body_locals_row_[bi] = token_row(locals);
  }
  // Raises the count to include the interned signatures, so that it matches the table build_rows
  // is about to write.
  logical_count_[kStandAloneSig] = static_cast<uint32_t>(sigs_.size());
}

// Turns each logical row into numbers: names, blobs and GUIDs become heap indexes and tokens
// become final or coded indexes. Heap entries are added in the order in which rows are written
// here, so moving a block changes heap offsets and thus the bytes of the image. RVAs are not known
// yet and are filled in by run().
void Builder::build_rows() {
  const Tables& t = t_;
  const auto& sch = schemas();
  for (uint32_t i = 0; i < 0x38; ++i) phys_[i].ncols = static_cast<uint32_t>(sch[i].size());
  // Appends cells in schema column order. The number of cells is not compared with ncols here, so
  // a block that passes one too few or too many would shift the following rows.
  auto row = [&](uint8_t table, std::initializer_list<uint32_t> cells) {
    phys_[table].cells.insert(phys_[table].cells.end(), cells.begin(), cells.end());
  };
  auto S = [&](const std::string& s) { return heaps_.str(s); };
  auto B = [&](const Bytes& b) { return heaps_.blob(b); };
  // Iterates rows of a table in final order.
  auto each = [&](uint8_t table, const auto& rows, auto fn) {
    if (order_[table].empty()) {
      for (const auto& r : rows) fn(r, &r - rows.data());
    } else {
      for (uint32_t old : order_[table]) fn(rows[old], old);
    }
  };

  // Module: the MVID is always GUID index 1 (patched with the content hash).
  const uint32_t mvid_index = heaps_.guid(t.module.mvid ? *t.module.mvid : Guid{});
  if (!t.module.mvid) heaps_.guid_index.clear();  // the zero placeholder is not shared
  row(kModule, {t.module.generation, S(t.module.name), mvid_index, heaps_.opt_guid(t.module.enc_id),
                heaps_.opt_guid(t.module.enc_base_id)});

  for (const TypeRefRow& r : t.type_refs)
    row(kTypeRef, {coded(Coded::ResolutionScope, r.resolution_scope), S(r.name), S(r.ns)});

  // Member list starts: per TypeDef row, the first field / method row.
  const uint32_t ntypes = static_cast<uint32_t>(t.type_defs.size());
  // Indexed by 1-based type row, so entry 0 is not a type. First the entries count members, then
  // the loop below turns them into start rows in place. Counts 2, 0, 3 become starts 1, 3, 3: a
  // type without members has the same start as its successor, which is how a reader recognizes an
  // empty run.
  std::vector<uint32_t> field_start(ntypes + 1, 0), method_start(ntypes + 1, 0);
  for (uint32_t o : t.field_owner) field_start[token_row(o)]++;
  for (uint32_t o : t.method_owner) method_start[token_row(o)]++;
  // Exclusive prefix sums shifted so that entry r (1-based type) is its first row.
  {
    uint32_t f = 1, m = 1;
    for (uint32_t r = 1; r <= ntypes; ++r) {
      const uint32_t fc = field_start[r], mc = method_start[r];
      field_start[r] = f;
      method_start[r] = m;
      f += fc;
      m += mc;
    }
  }
  for (uint32_t r = 1; r <= ntypes; ++r) {
    const TypeDefRow& td = t.type_defs[r - 1];
    row(kTypeDef, {td.flags, S(td.name), S(td.ns), coded(Coded::TypeDefOrRef, td.extends), field_start[r],
                   method_start[r]});
  }
  each(kField, t.fields, [&](const FieldRow& r, size_t) { row(kField, {r.flags, S(r.name), B(r.signature)}); });

  // Params per final method row.
  const uint32_t nmethods = static_cast<uint32_t>(t.methods.size());
  // The same count-then-accumulate scheme as for fields and methods, but the owner is remapped
  // because MethodDef rows may have moved. Entry r is the first Param row of final method r.
  std::vector<uint32_t> param_start(nmethods + 2, 0);
  for (uint32_t o : t.param_owner) param_start[token_row(remap(o))]++;
  {
    uint32_t p = 1;
    for (uint32_t r = 1; r <= nmethods; ++r) {
      const uint32_t c = param_start[r];
      param_start[r] = p;
      p += c;
    }
  }
  // Method RVAs are filled after layout; 0 for now (raw_rva when there is no body).
  for (uint32_t k = 0; k < nmethods; ++k) {
    // Methods are walked through the permutation so that row k + 1 meets param_start[k + 1] and,
    // later in run(), method_body_[k].
    const MethodDefRow& r = t.methods[order_[kMethodDef][k]];
    row(kMethodDef, {r.body < 0 ? r.raw_rva : 0, r.impl_flags, r.flags, S(r.name), B(r.signature),
                     param_start[k + 1]});
  }
  each(kParam, t.params, [&](const ParamRow& r, size_t) { row(kParam, {r.flags, r.sequence, S(r.name)}); });
  each(kInterfaceImpl, t.interface_impls, [&](const InterfaceImplRow& r, size_t) {
    row(kInterfaceImpl, {index(kTypeDef, r.class_), coded(Coded::TypeDefOrRef, r.interface)});
  });
  for (const MemberRefRow& r : t.member_refs)
    row(kMemberRef, {coded(Coded::MemberRefParent, r.parent), S(r.name), B(r.signature)});
  each(kConstant, t.constants, [&](const ConstantRow& r, size_t) {
    // The literal 0 is the padding byte that the format puts after the one-byte type.
    row(kConstant, {r.type, 0, coded(Coded::HasConstant, r.parent), B(r.value)});
  });
  each(kCustomAttribute, t.custom_attributes, [&](const CustomAttributeRow& r, size_t) {
    row(kCustomAttribute, {coded(Coded::HasCustomAttribute, r.parent), coded(Coded::CustomAttributeType, r.type),
                           B(r.value)});
  });
  each(kFieldMarshal, t.field_marshals, [&](const FieldMarshalRow& r, size_t) {
    row(kFieldMarshal, {coded(Coded::HasFieldMarshal, r.parent), B(r.native_type)});
  });
  each(kDeclSecurity, t.decl_securities, [&](const DeclSecurityRow& r, size_t) {
    row(kDeclSecurity, {r.action, coded(Coded::HasDeclSecurity, r.parent), B(r.permission_set)});
  });
  each(kClassLayout, t.class_layouts, [&](const ClassLayoutRow& r, size_t) {
    row(kClassLayout, {r.packing_size, r.class_size, index(kTypeDef, r.parent)});
  });
  each(kFieldLayout, t.field_layouts,
       [&](const FieldLayoutRow& r, size_t) { row(kFieldLayout, {r.offset, index(kField, r.field)}); });
  // Iterates the extended copy, not the caller's table; the locals tokens written into the bodies
  // refer to rows that exist just here.
  for (const StandAloneSigRow& r : sigs_) row(kStandAloneSig, {B(r.signature)});

  // EventMap / PropertyMap: one row per TypeDef that owns events / properties.
  auto maps = [&](uint8_t map_table, const std::vector<uint32_t>& owners) {
    std::vector<uint32_t> count(ntypes + 1, 0);
    for (uint32_t o : owners) count[token_row(o)]++;
    uint32_t next = 1;
    for (uint32_t r = 1; r <= ntypes; ++r) {
      if (count[r] == 0) continue;
      row(map_table, {r, next});
      next += count[r];
    }
  };
  maps(kEventMap, t.event_owner);
  each(kEvent, t.events, [&](const EventRow& r, size_t) {
    row(kEvent, {r.flags, S(r.name), coded(Coded::TypeDefOrRef, r.event_type)});
  });
  maps(kPropertyMap, t.property_owner);
  each(kProperty, t.properties,
       [&](const PropertyRow& r, size_t) { row(kProperty, {r.flags, S(r.name), B(r.signature)}); });
  each(kMethodSemantics, t.method_semantics, [&](const MethodSemanticsRow& r, size_t) {
    row(kMethodSemantics, {r.semantics, index(kMethodDef, r.method), coded(Coded::HasSemantics, r.association)});
  });
  each(kMethodImpl, t.method_impls, [&](const MethodImplRow& r, size_t) {
    row(kMethodImpl, {index(kTypeDef, r.class_), coded(Coded::MethodDefOrRef, r.method_body),
                      coded(Coded::MethodDefOrRef, r.method_declaration)});
  });
  for (const ModuleRefRow& r : t.module_refs) row(kModuleRef, {S(r.name)});
  for (const TypeSpecRow& r : t.type_specs) row(kTypeSpec, {B(r.signature)});
  each(kImplMap, t.impl_maps, [&](const ImplMapRow& r, size_t) {
    row(kImplMap, {r.mapping_flags, coded(Coded::MemberForwarded, r.member_forwarded), S(r.import_name),
                   index(kModuleRef, r.import_scope)});
  });
  // A row with a raw RVA is complete here. The others get 0 as a placeholder until the sections
  // have been laid out.
  each(kFieldRVA, t.field_rvas,
       [&](const FieldRVARow& r, size_t) { row(kFieldRVA, {r.raw_rva.value_or(0), index(kField, r.field)}); });
  if (t.assembly) {
    const AssemblyRow& a = *t.assembly;
    row(kAssembly, {a.hash_alg_id, a.major, a.minor, a.build, a.revision, a.flags, B(a.public_key), S(a.name),
                    S(a.culture)});
  }
  for (const auto& r : t.assembly_processors) row(kAssemblyProcessor, {r.processor});
  for (const auto& r : t.assembly_oss) row(kAssemblyOS, {r.platform_id, r.major, r.minor});
  for (const auto& r : t.assembly_refs)
    row(kAssemblyRef, {r.major, r.minor, r.build, r.revision, r.flags, B(r.public_key_or_token), S(r.name),
                       S(r.culture), B(r.hash_value)});
  for (const auto& r : t.assembly_ref_processors)
    row(kAssemblyRefProcessor, {r.processor, index(kAssemblyRef, r.assembly_ref)});
  for (const auto& r : t.assembly_ref_oss)
    row(kAssemblyRefOS, {r.platform_id, r.major, r.minor, index(kAssemblyRef, r.assembly_ref)});
  for (const auto& r : t.files) row(kFile, {r.flags, S(r.name), B(r.hash_value)});
  for (const auto& r : t.exported_types)
    row(kExportedType, {r.flags, r.typedef_id, S(r.name), S(r.ns), coded(Coded::Implementation, r.implementation)});
  for (const auto& r : t.manifest_resources)
    row(kManifestResource, {r.offset, r.flags, S(r.name), coded(Coded::Implementation, r.implementation)});
  each(kNestedClass, t.nested_classes, [&](const NestedClassRow& r, size_t) {
    row(kNestedClass, {index(kTypeDef, r.nested), index(kTypeDef, r.enclosing)});
  });
  each(kGenericParam, t.generic_params, [&](const GenericParamRow& r, size_t) {
    row(kGenericParam, {r.number, r.flags, coded(Coded::TypeOrMethodDef, r.owner), S(r.name)});
  });
  for (const auto& r : t.method_specs)
    row(kMethodSpec, {coded(Coded::MethodDefOrRef, r.method), B(r.instantiation)});
  each(kGenericParamConstraint, t.generic_param_constraints, [&](const GenericParamConstraintRow& r, size_t) {
    row(kGenericParamConstraint, {index(kGenericParam, r.owner), coded(Coded::TypeDefOrRef, r.constraint)});
  });
}

// Turns a raw value into a cell. Plain numbers are taken as they are, without remapping or range
// checks, so indexes must already be final and coded ones already encoded. Strings, blobs and
// GUIDs share entries with the normal rows. A user string is appended anew and yields its offset
// in #US.
uint32_t Builder::raw_value(const RawValue& v) {
  switch (v.kind) {
    case RawValue::Number: return v.number;
    case RawValue::String: return heaps_.str(v.string);
    case RawValue::Blob: return heaps_.blob(v.bytes);
    case RawValue::Guid_: {
      if (v.bytes.size() != 16) throw Error("a GUID is 16 bytes");
      Guid g;
      std::copy(v.bytes.begin(), v.bytes.end(), g.begin());
      return heaps_.guid(g);
    }
    case RawValue::UserString: {
      const uint32_t off = static_cast<uint32_t>(heaps_.us.size());
      put_us_entry(heaps_.us, utf8_to_utf16(v.string));
      return off;
    }
  }
  return 0;
}

// Applies the raw changes in a fixed order: append, overwrite, cut. An overwrite can therefore
// reach a row appended just before it, and a cut can remove either. It runs after sorting, so
// appended rows stay at the end whatever their key, and before compute_widths, which needs the
// final heaps and row counts.
void Builder::apply_raw() {
  for (const RawOverrides::Row& r : raw_.append_rows) {
    if (r.table >= 0x38) throw Error("raw row for a table above 0x37");
    PhysTable& pt = phys_[r.table];
    if (r.cells.size() != pt.ncols) throw Error("raw row with the wrong number of cells");
    for (const RawValue& v : r.cells) pt.cells.push_back(raw_value(v));
  }
  for (const RawOverrides::Cell& c : raw_.set_cells) {
    if (c.table >= 0x38) throw Error("raw cell for a table above 0x37");
    PhysTable& pt = phys_[c.table];
    if (c.row == 0 || c.row > pt.rows() || c.column >= pt.ncols) throw Error("raw cell outside its table");
    // Rows are 1-based and final. In a table with 6 columns, row 3 and column 1 is cell (3 - 1) *
    // 6 + 1 = 13.
    pt.cells[(c.row - 1) * pt.ncols + c.column] = raw_value(c.value);
  }
  for (const auto& [t, n] : raw_.keep_rows) {
    if (t >= 0x38) throw Error("row cut for a table above 0x37");
    // A count that is not below the current one leaves the table as it is; this override can
    // shorten a table but not extend it.
    if (n < phys_[t].rows()) phys_[t].cells.resize(size_t{n} * phys_[t].ncols);
  }
}

// Decides the header counts, the valid mask and the width of each column. Everything that
// influences them, meaning the heaps and the physical rows, has to be complete, since
// serialize_tables writes with these widths and does not recompute them.
void Builder::compute_widths() {
  for (uint32_t t = 0; t < 0x38; ++t) header_count_[t] = phys_[t].rows();
  valid_ = raw_.extra_valid_bits;
  for (const auto& [t, n] : raw_.extra_row_counts) {
    if (t >= 64) throw Error("row count for a table above 63");
    // The override changes the stated count and the index widths but adds no rows. Its valid bit
    // is set even for a count of 0, which makes the header list an empty table.
    header_count_[t] = n;
    valid_ |= uint64_t{1} << t;
  }
  for (uint32_t t = 0; t < 0x38; ++t)
    if (header_count_[t]) valid_ |= uint64_t{1} << t;
  // A PDB's indexes into the image's tables are as wide as the image's row
  // counts (given in its #Pdb stream) make them.
  if (pdb_in_)
    for (uint32_t t = 0; t < 64; ++t)
      if (pdb_in_->referenced_tables & (uint64_t{1} << t)) header_count_[t] = pdb_in_->referenced_rows[t];

  // The stream is written padded to 4 bytes, so the padded size is what is compared. A heap of
  // 65533 bytes rounds up to 65536 and already gets 4-byte indexes.
  const size_t strings_size = align_up(static_cast<uint32_t>(heaps_.strings.size() + raw_.strings_trailing_nuls), 4);
  wide_str_ = raw_.wide_strings || strings_size >= 0x10000;
  wide_blob_ = raw_.wide_blobs || align_up(static_cast<uint32_t>(heaps_.blobs.size()), 4) >= 0x10000;
  // GUID columns hold entry numbers, so the limit is an entry count and not a byte size: 65535
  // entries still fit into 2 bytes.
  wide_guid_ = raw_.wide_guids || heaps_.guids.size() > 0xFFFF;
  // An explicit value replaces just the flag byte in the header. The column widths keep following
  // the wide_ flags, so the two can be made to disagree.
  heap_sizes_ = raw_.heap_sizes.value_or(static_cast<uint8_t>((wide_str_ ? 1 : 0) | (wide_guid_ ? 2 : 0) |
                                                              (wide_blob_ ? 4 : 0)));
  const auto& sch = schemas();
  for (uint32_t t = 0; t < 0x38; ++t) {
    widths_[t].clear();
    for (const Col& c : sch[t]) {
      uint8_t w = 0;
      switch (c.kind) {
        case U8: w = 1; break;
        case U16: w = 2; break;
        case U32: w = 4; break;
        case STR: w = wide_str_ ? 4 : 2; break;
        case GUI: w = wide_guid_ ? 4 : 2; break;
        case BLB: w = wide_blob_ ? 4 : 2; break;
        case IDX: w = header_count_[c.arg] < 0x10000 ? 2 : 4; break;
        case COD: {
          const Coded k = static_cast<Coded>(c.arg);
          uint32_t max = 0;
          for (uint8_t tt : coded_tables(k))
            if (tt != kNoTable) max = std::max(max, header_count_[tt]);
          // The tag takes bits from the 16, so the limit falls with the tag size. A kind with 2
          // tag bits stays at 2 bytes up to 16383 rows, since 16383 << 2 | 3 is 65535; with 5 tag
          // bits the limit is 2047. The largest table of the kind decides for all of them.
          w = max < (1u << (16 - coded_tag_bits(k))) ? 2 : 4;
          break;
        }
      }
      widths_[t].push_back(w);
    }
  }
}

// Writes the table stream: a 24-byte fixed header, one row count per valid bit in ascending table
// order, then the rows. It also reports where each table and column starts, relative to the
// stream, which fill_metadata_layout turns into file offsets.
Bytes Builder::serialize_tables(std::array<uint32_t, 0x38>& table_offsets,
                                std::array<std::vector<uint32_t>, 0x38>& col_offsets) {
  Bytes out;
  put_u32(out, 0);
  put_u8(out, 2);
  put_u8(out, 0);
  put_u8(out, heap_sizes_);
  put_u8(out, 1);
  put_u64(out, valid_);
  put_u64(out, raw_.sorted_mask.value_or(default_sorted_mask()));
  for (uint32_t t = 0; t < 64; ++t)
    if (valid_ & (uint64_t{1} << t)) put_u32(out, header_count_[t]);
  for (uint32_t t = 0; t < 0x38; ++t) {
    // Recorded for empty tables too; such a table has the offset at which the next one begins.
    table_offsets[t] = static_cast<uint32_t>(out.size());
    col_offsets[t].clear();
    uint32_t o = 0;
    for (uint8_t w : widths_[t]) {
      col_offsets[t].push_back(o);
      o += w;
    }
    const PhysTable& pt = phys_[t];
    for (size_t i = 0; i < pt.cells.size(); ++i) {
      // Cells are stored row by row, so the remainder gives the column. Narrow columns keep the
      // low bytes of the value: a raw number, or an index whose stated row count was set too low,
      // is cut without an error.
      const uint8_t w = widths_[t][i % pt.ncols];
      const uint32_t v = pt.cells[i];
      if (w == 1) put_u8(out, static_cast<uint8_t>(v));
      else if (w == 2) put_u16(out, static_cast<uint16_t>(v));
      else put_u32(out, v);
    }
  }
  pad_to(out, 4);
  return out;
}

// Builds the whole metadata block with offsets relative to its own start, and leaves the heaps
// unchanged by padding copies. That allows run() to call it twice, once to learn the size and
// again after the RVAs are known. The output lists are cleared and refilled by each call.
Bytes Builder::serialize_metadata(uint32_t& mvid_rel, std::vector<StreamLayout>& streams, uint32_t& tables_rel,
                                  std::array<uint32_t, 0x38>& table_offsets,
                                  std::array<std::vector<uint32_t>, 0x38>& col_offsets, Range& version) {
  struct S {
    std::string name;
    Bytes data;
  };
  std::vector<S> list;
  Bytes strings = heaps_.strings;
  strings.insert(strings.end(), raw_.strings_trailing_nuls, 0);
  pad_to(strings, 4);
  Bytes us = heaps_.us;
  pad_to(us, 4);
  Bytes guids;
  for (const Guid& g : heaps_.guids) guids.insert(guids.end(), g.begin(), g.end());
  Bytes blobs = heaps_.blobs;
  pad_to(blobs, 4);
  list.push_back({raw_.table_stream_name, serialize_tables(table_offsets, col_offsets)});
  list.push_back({"#Strings", std::move(strings)});
  list.push_back({"#US", std::move(us)});
  list.push_back({"#GUID", std::move(guids)});
  list.push_back({"#Blob", std::move(blobs)});
  if (pdb_in_)
    list.insert(list.begin(), S{"#Pdb", pdb_stream(pdb_in_->entry_point, pdb_in_->referenced_tables,
                                                   pdb_in_->referenced_rows)});
  bool guid_replaced = false;
  for (const auto& rs : raw_.replace_streams) {
    bool found = false;
    for (S& s : list)
      if (s.name == rs.name) {
        s.data = rs.data;
        found = true;
      }
    if (!found) throw Error("no stream named " + rs.name + " to replace");
    if (rs.name == "#GUID") guid_replaced = true;
  }
  // Replacing comes first, then omitting, then inserting. An extra stream may therefore reuse the
  // name of an omitted one, and its position counts the streams left after the omissions.
  // Positions past the end are clamped to the end.
  for (const std::string& name : raw_.omit_streams)
    list.erase(std::remove_if(list.begin(), list.end(), [&](const S& s) { return s.name == name; }), list.end());
  for (const auto& es : raw_.extra_streams)
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(es.position, list.size())), S{es.name, es.data});

  Bytes out;
  put_u32(out, 0x424A5342);
  put_u16(out, opt_.metadata_major);
  put_u16(out, opt_.metadata_minor);
  put_u32(out, 0);
  Bytes ver(opt_.metadata_version.begin(), opt_.metadata_version.end());
  // The stated length includes the terminator and the padding. "PDB v1.0" has 8 characters, 9 with
  // the terminator, and is stored as 12 bytes.
  ver.push_back(0);
  pad_to(ver, 4);
  put_u32(out, static_cast<uint32_t>(ver.size()));
  version = {static_cast<uint32_t>(out.size()), static_cast<uint32_t>(ver.size())};
  out.insert(out.end(), ver.begin(), ver.end());
  put_u16(out, 0);
  put_u16(out, static_cast<uint16_t>(list.size()));
  // Stream headers come before the data, so their offset fields are written as 0 first and patched
  // once each stream has been placed.
  std::vector<uint32_t> header_at;
  for (const S& s : list) {
    header_at.push_back(static_cast<uint32_t>(out.size()));
    put_u32(out, 0);
    // This is the size of the data as given. A replaced or extra stream of odd length is followed
    // by padding that its header does not count.
    put_u32(out, static_cast<uint32_t>(s.data.size()));
    out.insert(out.end(), s.name.begin(), s.name.end());
    out.push_back(0);
    pad_to(out, 4);
  }
  streams.clear();
  // Offset 0 is the metadata signature and cannot be a stream, so 0 serves as "no MVID to patch".
  // It stays 0 when #GUID was replaced, omitted or has no entries, and run() then leaves the
  // stream bytes alone.
  mvid_rel = 0;
  tables_rel = 0;
  bool tables_seen = false, guid_seen = false;
  for (size_t i = 0; i < list.size(); ++i) {
    pad_to(out, 4);
    const uint32_t off = static_cast<uint32_t>(out.size());
    store_u32(out, header_at[i], off);
    out.insert(out.end(), list[i].data.begin(), list[i].data.end());
    streams.push_back({list[i].name, header_at[i], {off, static_cast<uint32_t>(list[i].data.size())}});
    // With duplicate names the first stream counts, both for the tables and for #GUID below.
    if (!tables_seen && list[i].name == raw_.table_stream_name) {
      tables_rel = off;
      tables_seen = true;
    }
    if (!guid_seen && list[i].name == "#GUID" && !guid_replaced && !heaps_.guids.empty()) {
      mvid_rel = off;
      guid_seen = true;
    }
  }
  pad_to(out, 4);
  return out;
}

// Converts offsets within the metadata to file offsets. The stream entries are shifted in place,
// so it must be called once after the last serialize_metadata; a second call would add md_file
// twice.
void Builder::fill_metadata_layout(Layout& L, uint32_t md_file, uint32_t md_size, uint32_t tables_rel,
                                   const Range& version, const std::array<uint32_t, 0x38>& table_offsets,
                                   const std::array<std::vector<uint32_t>, 0x38>& col_offsets) {
  L.metadata = {md_file, md_size};
  L.metadata_root = md_file;
  L.version_string = {md_file + version.offset, version.size};
  for (StreamLayout& s : L.streams) {
    s.header_offset += md_file;
    s.data.offset += md_file;
  }
  L.table_stream = md_file + tables_rel;
  L.heap_sizes_offset = L.table_stream + 6;
  L.valid_offset = L.table_stream + 8;
  L.sorted_offset = L.table_stream + 16;
  L.row_counts_offset = L.table_stream + 24;
  L.heap_sizes = heap_sizes_;
  for (uint32_t t = 0; t < 0x38; ++t) {
    TableLayout& tl = L.tables[t];
    tl.offset = L.table_stream + table_offsets[t];
    // This is the number of rows present, which can differ from the count in the header when raw
    // overrides are used.
    tl.row_count = phys_[t].rows();
    tl.column_widths = widths_[t];
    tl.column_offsets = col_offsets[t];
    tl.row_size = 0;
    for (uint8_t w : widths_[t]) tl.row_size += w;
  }

}

// ---------------------------------------------------------------------------
// Symbols

void Builder::build_debug_rows(const PdbInput& in) {
  auto row = [&](uint8_t table, std::initializer_list<uint32_t> cells) {
    phys_[table].cells.insert(phys_[table].cells.end(), cells.begin(), cells.end());
  };
  auto opt_guid = [&](const Guid& g) { return g == Guid{} ? 0 : heaps_.guid(g); };
  for (const std::string& name : in.documents) {
    // A document name is stored as a separator byte followed by the compressed #Blob offset of
    // each part. The parts go through the shared blob index, so a directory common to many files
    // is stored once.
    Bytes blob{'/'};
    for (const std::string& part : document_name_parts(name)) put_compressed(blob, heaps_.blob(Bytes(part.begin(), part.end())));
    auto it = opt_.documents.find(name);
    // A document without an entry in the options still gets its row, with null GUIDs and an empty
    // hash.
    const DocumentInfo info = it == opt_.documents.end() ? DocumentInfo{} : it->second;
    row(kDocument, {heaps_.blob(blob), opt_guid(info.hash_algorithm), heaps_.blob(info.hash), opt_guid(info.language)});
  }
  for (const auto& [document, points] : in.methods) row(kMethodDebugInformation, {document, heaps_.blob(points)});
}

// A shortened run(): no sorting, no bodies and no sections, just rows, raw overrides, widths and
// one serialization. The result starts directly with the metadata root, hence the file offset 0
// passed on to the layout.
Image Builder::run_pdb(const PdbInput& in) {
  pdb_in_ = &in;
  const auto& sch = schemas();
  for (uint32_t i = 0; i < 0x38; ++i) phys_[i].ncols = static_cast<uint32_t>(sch[i].size());
  build_debug_rows(in);
  apply_raw();
  compute_widths();
  uint32_t mvid_rel = 0, tables_rel = 0;
  std::array<uint32_t, 0x38> table_offsets{};
  std::array<std::vector<uint32_t>, 0x38> col_offsets;
  Range version;
  img_.bytes = serialize_metadata(mvid_rel, img_.layout.streams, tables_rel, table_offsets, col_offsets, version);
  fill_metadata_layout(img_.layout, 0, static_cast<uint32_t>(img_.bytes.size()), tables_rel, version, table_offsets,
                       col_offsets);
  const StreamLayout* id = img_.layout.stream("#Pdb");
  const bool replaced = std::any_of(raw_.replace_streams.begin(), raw_.replace_streams.end(),
                                    [](const RawOverrides::Stream& r) { return r.name == "#Pdb"; });
  // The id is the first 20 bytes of a SHA-256 over the PDB as serialized, so it must be the last
  // change to the bytes. A stream supplied by the caller is kept as given, and one that is missing
  // or shorter than 20 bytes is skipped.
  if (id && !replaced && id->data.size >= 20) {
    const Sha256 h = sha256(img_.bytes);
    std::memcpy(&img_.bytes[id->data.offset], h.data(), 20);
  }
  return std::move(img_);
}

// Gathers what the PDB needs from the finished image tables and runs a second Builder. It depends
// on method_body_ and body_locals_row_ from encode_bodies and on header_count_ from
// compute_widths.
Image Builder::build_pdb() {
  PdbInput in;
  std::map<std::string, uint32_t> rows;
  auto document_row = [&](const std::string& name) {
    // The row number is computed before the insertion, so the first document gets 1. For a known
    // name emplace changes nothing and returns the earlier number.
    auto [it, added] = rows.emplace(name, static_cast<uint32_t>(rows.size() + 1));
    if (added) in.documents.push_back(name);
    return it->second;
  };
  for (int32_t bi : method_body_) {
    if (bi < 0 || bodies_[bi].lines.empty()) {
      // The empty pair keeps the rows aligned with MethodDef; leaving it out would attach the
      // debug data of each later method to its predecessor.
      in.methods.push_back({0, {}});
      continue;
    }
    uint32_t column = 0;
    Bytes blob = sequence_points_blob(bodies_[bi].lines, body_locals_row_[bi], document_row, &column);
    in.methods.push_back({column, std::move(blob)});
  }
  // Stops at 0x30, where the PDB's own tables begin. The counts are those written in the image
  // header, overrides included, because a reader sizes the PDB's cross-file indexes from them.
  for (uint32_t t = 0; t < 0x30; ++t)
    if (header_count_[t]) {
      in.referenced_tables |= uint64_t{1} << t;
      in.referenced_rows[t] = header_count_[t];
    }
  const uint32_t entry = remap(entry_point_);
  // An entry point in another table, for example a File token for a different module, is written
  // as 0.
  in.entry_point = token_table(entry) == kMethodDef ? entry : 0;

  static const Tables kNoTables;
  static const std::vector<MethodBody> kNoBodies;
  static const std::vector<Bytes> kNoResources;
  static const std::array<Bytes, 3> kNoData;
  WriteOptions o;
  o.metadata_only = true;
  o.metadata_version = "PDB v1.0";
  o.documents = opt_.documents;
  static const RawOverrides kNone;
  // The PDB overrides become the normal overrides of the inner Builder. Its #US heap starts as a
  // single zero byte, which is the empty entry at offset 0.
  Builder pdb(kNoTables, kNoBodies, kNoResources, kNoData, 0, Bytes{0}, o, pdb_raw_, kNone);
  return pdb.run_pdb(in);
}

// Describes the PDB in debug directory form. The id is recomputed from the PDB bytes rather than
// read back, so the entries carry the content-derived id even if an override changed the stream.
std::vector<DebugEntry> Builder::debug_entries(const Image& pdb) const {
  // The id the PDB should carry (its #Pdb stream may have been replaced).
  Bytes zeroed = pdb.bytes;
  // Zeroing the same 20 bytes that run_pdb patched restores the state in which the id was
  // computed. For an unmodified PDB both hashes are therefore equal, and the directory matches the
  // file.
  if (const StreamLayout* s = pdb.layout.stream("#Pdb"); s && s->data.size >= 20)
    std::fill_n(zeroed.begin() + s->data.offset, 20, 0);
  const Sha256 hash = sha256(zeroed);
  const uint8_t* id = hash.data();
  std::vector<DebugEntry> entries;
  DebugEntry cv;
  cv.major_version = 0x0100;
  cv.minor_version = 0x504D;
  cv.type = kDebugCodeView;
  // A 20-byte PDB id consists of a 16-byte GUID and a 4-byte stamp. The stamp goes into the
  // directory entry, while the CodeView data is built from the id itself; a debugger needs both to
  // match the PDB.
  cv.time_date_stamp = load_u32(Bytes(id + 16, id + 20), 0);
  cv.data = codeview_data(id, 1, opt_.pdb_path);
  entries.push_back(std::move(cv));
  DebugEntry sum;
  sum.major_version = 1;
  sum.type = kDebugPdbChecksum;
  sum.data = pdb_checksum_data(hash);
  entries.push_back(std::move(sum));
  if (opt_.pdb == PdbKind::Embedded) {
    DebugEntry e;
    e.major_version = 0x0100;
    e.minor_version = 0x0100;
    e.type = kDebugEmbeddedPdb;
    e.data = embedded_pdb_data(pdb.bytes);
    entries.push_back(std::move(e));
  }
  return entries;
}

// ---------------------------------------------------------------------------

Image Builder::run() {
  order_tables();
  encode_bodies();
  build_rows();
  apply_raw();
  compute_widths();

  Layout& L = img_.layout;
  const bool md_only = opt_.metadata_only;
  uint32_t mvid_rel = 0, tables_rel = 0;
  std::array<uint32_t, 0x38> table_offsets{};
  std::array<std::vector<uint32_t>, 0x38> col_offsets;
  Range version;
  Bytes md = serialize_metadata(mvid_rel, L.streams, tables_rel, table_offsets, col_offsets, version);

  // --- .text layout (offsets within the section) ---
  const uint32_t kCliHeaderSize = 72;
  uint32_t text_size = kCliHeaderSize;
  std::vector<uint32_t> body_offset(bodies_.size(), 0);
  std::vector<bool> placed(bodies_.size(), false);
  if (!md_only) {
    for (int32_t bi : method_body_) {
      // A shared body is placed at the first method that uses it; later methods find its offset in
      // body_offset. The starting size of 72 leaves room for the CLI header at the very beginning
      // of .text.
      if (bi < 0 || placed[bi]) continue;
      placed[bi] = true;
      text_size = align_up(text_size, 4);
      body_offset[bi] = text_size;
      text_size += static_cast<uint32_t>(encoded_bodies_[bi].size());
    }
  }
  const Bytes& text_data = data_[static_cast<size_t>(DataSection::Text)];
  text_size = align_up(text_size, 8);
  const uint32_t text_data_off = text_size;
  text_size += static_cast<uint32_t>(text_data.size());
  text_size = align_up(text_size, 8);
  const uint32_t resources_off = text_size;
  std::vector<uint32_t> resource_off;
  for (const Bytes& r : resources_) {
    text_size = align_up(text_size, 8);
    // Offsets are relative to the start of the resource area, as the ManifestResource column
    // expects. A length field of 4 bytes precedes each entry, so after a first resource of 5
    // bytes, ending at 9, the second starts at 16.
    resource_off.push_back(text_size - resources_off);
    text_size += 4 + static_cast<uint32_t>(r.size());
  }
  const uint32_t resources_size = text_size - resources_off;
  uint32_t sn_size = 0;
  // An explicit size wins, and an explicit 0 reserves nothing even when there is a public key. The
  // reserved bytes are left as zeros for a later signing step.
  if (opt_.strong_name_size) sn_size = *opt_.strong_name_size;
  else if (t_.assembly && !t_.assembly->public_key.empty()) sn_size = strong_name_size_of(t_.assembly->public_key);
  text_size = align_up(text_size, 8);
  const uint32_t sn_off = text_size;
  text_size += sn_size;
  text_size = align_up(text_size, 4);
  const uint32_t md_off = text_size;
  text_size += static_cast<uint32_t>(md.size());

  // --- symbols: the PDB and the debug directory behind the metadata ---
  std::vector<DebugEntry> debug;
  if (opt_.pdb != PdbKind::None) {
    if (md_only) throw Error("symbols need a PE image");
    img_.pdb_layout = Layout{};
    Image pdb = build_pdb();
    debug = debug_entries(pdb);
    img_.pdb = std::move(pdb.bytes);
    img_.pdb_layout = std::move(pdb.layout);
  }
  // The hook runs before the directory is measured and also when no PDB was requested, so whatever
  // the list holds afterwards is what gets laid out.
  if (raw_.debug_entries) raw_.debug_entries(debug);
  text_size = align_up(text_size, 4);
  const uint32_t debug_dir_off = text_size;
  text_size += 28 * static_cast<uint32_t>(debug.size());
  std::vector<uint32_t> debug_data_off;
  for (const DebugEntry& e : debug) {
    text_size = align_up(text_size, 4);
    debug_data_off.push_back(text_size);
    text_size += static_cast<uint32_t>(e.data.size());
  }

  // --- sections ---
  struct Sec {
    const char* name;
    uint32_t characteristics;
    uint32_t vsize;
    uint32_t rva = 0, file_off = 0, raw = 0;
  };
  std::vector<Sec> secs;
  secs.push_back({".text", 0x60000020, text_size});
  const Bytes& sdata = data_[static_cast<size_t>(DataSection::Data)];
  const Bytes& tls = data_[static_cast<size_t>(DataSection::Tls)];
  int sdata_i = -1, tls_i = -1;
  if (!sdata.empty()) {
    sdata_i = static_cast<int>(secs.size());
    secs.push_back({".sdata", 0xC0000040, static_cast<uint32_t>(sdata.size())});
  }
  if (!tls.empty()) {
    tls_i = static_cast<int>(secs.size());
    secs.push_back({".tls", 0xC0000040, static_cast<uint32_t>(tls.size())});
  }
  const uint32_t opt_size = opt_.pe32plus ? 240 : 224;
  const uint32_t pe_off = 0x80;
  const uint32_t sec_headers_off = pe_off + 4 + 20 + opt_size;
  const uint32_t fa = opt_.file_alignment, sa = opt_.section_alignment;
  if (fa == 0 || sa == 0) throw Error("zero alignment");
  const uint32_t headers_size = align_up(sec_headers_off + 40 * static_cast<uint32_t>(secs.size()), fa);
  // Addresses grow by the section alignment and file offsets by the file alignment. With 0x2000
  // and 0x200, PE32 headers for one section take 416 bytes, rounded to 0x200, so .text sits at
  // address 0x2000 and file offset 0x200. If it is 0x523 bytes long it fills 0x600 in the file,
  // and the next section gets 0x4000 and 0x800.
  uint32_t rva = align_up(headers_size, sa), foff = headers_size;
  for (Sec& s : secs) {
    s.rva = rva;
    s.file_off = foff;
    s.raw = align_up(s.vsize, fa);
    rva = align_up(rva + s.vsize, sa);
    foff += s.raw;
  }
  const uint32_t text_rva = md_only ? 0 : secs[0].rva;

  // --- RVAs into the tables, then the final metadata ---
  if (!md_only) {
    PhysTable& methods = phys_[kMethodDef];
    // The table may have been cut by a raw override, or may have raw rows at the end, so the loop
    // is bounded by both counts. Rows without a body keep the value from build_rows.
    for (uint32_t k = 0; k < method_body_.size() && k < methods.rows(); ++k)
      if (method_body_[k] >= 0) methods.cells[k * methods.ncols] = text_rva + body_offset[method_body_[k]];
    PhysTable& frva = phys_[kFieldRVA];
    for (uint32_t k = 0; k < t_.field_rvas.size() && k < frva.rows(); ++k) {
      // The physical row is reached by its final position, but the section and offset are in the
      // caller's row, so the permutation leads back to it.
      const FieldRVARow& r = t_.field_rvas[order_[kFieldRVA][k]];
      if (r.raw_rva) continue;
      uint32_t base = 0;
      switch (r.section) {
        case DataSection::Text: base = text_rva + text_data_off; break;
        case DataSection::Data:
          if (sdata_i < 0) throw Error("FieldRVA into an empty .data section");
          base = secs[sdata_i].rva;
          break;
        case DataSection::Tls:
          if (tls_i < 0) throw Error("FieldRVA into an empty .tls section");
          base = secs[tls_i].rva;
          break;
      }
      frva.cells[k * frva.ncols] = base + r.offset;
    }
    // Raw cells win over computed RVAs.
    for (const RawOverrides::Cell& c : raw_.set_cells)
      if ((c.table == kMethodDef || c.table == kFieldRVA) && c.column == 0)
        phys_[c.table].cells[(c.row - 1) * phys_[c.table].ncols] = raw_value(c.value);
    PhysTable& mr = phys_[kManifestResource];
    for (uint32_t k = 0; k < t_.manifest_resources.size(); ++k) {
      const int32_t di = t_.manifest_resource_data[k];
      // The offset is replaced just for resources whose data is in this image. Others, such as
      // those in a separate file, keep the offset the caller gave.
      if (di >= 0) mr.cells[k * mr.ncols] = resource_off[di];
    }
    const size_t old_size = md.size();
    md = serialize_metadata(mvid_rel, L.streams, tables_rel, table_offsets, col_offsets, version);
    // The layout used the size from the first pass, and the debug data and sections behind the
    // metadata were placed accordingly. A different size would make those offsets wrong, so it is
    // treated as an internal error.
    if (md.size() != old_size) throw Error("internal: metadata size changed between passes");
  }

  // --- assemble the file ---
  Bytes& out = img_.bytes;
  uint32_t md_file = 0;
  if (md_only) {
    out = md;
    // The padding belongs to the file and not to the metadata: the layout filled in below still
    // uses the size of md.
    if (out.size() < 136) out.resize(136, 0);
    md_file = 0;
  } else {
    // The buffer is zeroed at full size, so alignment gaps, reserved header fields and the
    // signature area need no separate writes.
    out.assign(foff, 0);
    // DOS header and stub.
    static const uint8_t kStub[] = {0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09, 0xCD, 0x21, 0xB8, 0x01, 0x4C,
                                    0xCD, 0x21};
    static const char kStubText[] = "This program cannot be run in DOS mode.\r\r\n$";
    out[0] = 'M';
    out[1] = 'Z';
    store_u16(out, 0x02, 0x90);
    store_u16(out, 0x04, 3);
    store_u16(out, 0x08, 4);
    store_u16(out, 0x0C, 0xFFFF);
    store_u16(out, 0x10, 0xB8);
    store_u16(out, 0x18, 0x40);
    store_u32(out, 0x3C, pe_off);
    std::memcpy(&out[0x40], kStub, sizeof kStub);
    std::memcpy(&out[0x40 + sizeof kStub], kStubText, sizeof kStubText - 1);
    L.dos_header = {0, 0x80};
    // PE signature and COFF header.
    out[pe_off] = 'P';
    out[pe_off + 1] = 'E';
    L.pe_signature = {pe_off, 4};
    const uint32_t coff = pe_off + 4;
    L.coff_header = {coff, 20};
    // An explicit machine wins; otherwise the header format decides between x64 and x86.
    const uint16_t machine = opt_.machine ? opt_.machine : (opt_.pe32plus ? 0x8664 : 0x14C);
    store_u16(out, coff, machine);
    store_u16(out, coff + 2, static_cast<uint16_t>(secs.size()));
    store_u16(out, coff + 16, static_cast<uint16_t>(opt_size));
    uint16_t ch = 0x0002 | (opt_.pe32plus ? 0x0020 : 0x0100);
    if (opt_.kind == ImageKind::Dll) ch |= 0x2000;
    store_u16(out, coff + 18, ch);
    // Optional header.
    const uint32_t oh = coff + 20;
    L.optional_header = {oh, opt_size};
    uint32_t init_data = 0;
    for (size_t i = 1; i < secs.size(); ++i) init_data += secs[i].raw;
    store_u16(out, oh, opt_.pe32plus ? 0x20B : 0x10B);
    out[oh + 2] = 8;
    store_u32(out, oh + 4, secs[0].raw);
    store_u32(out, oh + 8, init_data);
    store_u32(out, oh + 16, 0);  // no native entry stub
    store_u32(out, oh + 20, secs[0].rva);
    if (opt_.pe32plus) {
      store_u64(out, oh + 24, opt_.image_base);
    } else {
      // BaseOfData exists in PE32 alone. In PE32+ those 4 bytes are the lower half of the 8-byte
      // image base, which is why the two formats part here and meet again at offset 32.
      store_u32(out, oh + 24, secs.size() > 1 ? secs[1].rva : 0);
      store_u32(out, oh + 28, static_cast<uint32_t>(opt_.image_base));
    }
    store_u32(out, oh + 32, sa);
    store_u32(out, oh + 36, fa);
    store_u16(out, oh + 40, 4);
    store_u16(out, oh + 48, 4);
    // After the layout loop, rva is the end of the last section rounded up to the section
    // alignment, which is the value this field requires.
    store_u32(out, oh + 56, rva);  // SizeOfImage
    store_u32(out, oh + 60, headers_size);
    store_u16(out, oh + 68, opt_.subsystem);
    store_u16(out, oh + 70, opt_.dll_characteristics);
    uint32_t dirs;
    if (opt_.pe32plus) {
      store_u64(out, oh + 72, opt_.stack_reserve);
      store_u64(out, oh + 80, 0x1000);
      store_u64(out, oh + 88, 0x100000);
      store_u64(out, oh + 96, 0x1000);
      store_u32(out, oh + 108, 16);
      // The four stack and heap sizes are 8 bytes wide in PE32+ and 4 in PE32. That is the 16-byte
      // difference between 112 and 96, and the reason the directories are addressed relative to
      // dirs from here on.
      dirs = oh + 112;
    } else {
      if (opt_.stack_reserve > 0xFFFFFFFFu) throw Error("stack reserve too large for a PE32 image");
      store_u32(out, oh + 72, static_cast<uint32_t>(opt_.stack_reserve));
      store_u32(out, oh + 76, 0x1000);
      store_u32(out, oh + 80, 0x100000);
      store_u32(out, oh + 84, 0x1000);
      store_u32(out, oh + 92, 16);
      dirs = oh + 96;
    }
    L.data_directories = {dirs, 128};
    // Directory 14 is the CLI header, which a loader uses to recognize a managed image, and
    // directory 6 below is the debug directory. An entry is 8 bytes: address, then size.
    store_u32(out, dirs + 14 * 8, text_rva);
    store_u32(out, dirs + 14 * 8 + 4, kCliHeaderSize);
    if (!debug.empty()) {
      store_u32(out, dirs + 6 * 8, text_rva + debug_dir_off);
      store_u32(out, dirs + 6 * 8 + 4, 28 * static_cast<uint32_t>(debug.size()));
    }
    // Section headers and contents.
    L.section_headers = {sec_headers_off, 40 * static_cast<uint32_t>(secs.size())};
    for (size_t i = 0; i < secs.size(); ++i) {
      const uint32_t h = sec_headers_off + 40 * static_cast<uint32_t>(i);
      // The name field is 8 bytes and zero-filled beforehand, so the terminator need not be
      // copied. The names used here are shorter than that.
      std::memcpy(&out[h], secs[i].name, std::strlen(secs[i].name));
      store_u32(out, h + 8, secs[i].vsize);
      store_u32(out, h + 12, secs[i].rva);
      store_u32(out, h + 16, secs[i].raw);
      store_u32(out, h + 20, secs[i].file_off);
      store_u32(out, h + 36, secs[i].characteristics);
      L.sections.push_back({secs[i].name, h, secs[i].rva, secs[i].vsize, secs[i].file_off, secs[i].raw});
    }
    const uint32_t tf = secs[0].file_off;
    // CLI header.
    L.cli_header = {tf, kCliHeaderSize};
    store_u32(out, tf, kCliHeaderSize);
    store_u16(out, tf + 4, 2);
    store_u16(out, tf + 6, 5);
    store_u32(out, tf + 8, text_rva + md_off);
    store_u32(out, tf + 12, static_cast<uint32_t>(md.size()));
    store_u32(out, tf + 16, opt_.cli_flags);
    store_u32(out, tf + 20, remap(entry_point_));
    if (resources_size) {
      store_u32(out, tf + 24, text_rva + resources_off);
      store_u32(out, tf + 28, resources_size);
    }
    if (sn_size) {
      store_u32(out, tf + 32, text_rva + sn_off);
      store_u32(out, tf + 36, sn_size);
    }
    L.strong_name_signature = {sn_size ? tf + sn_off : 0, sn_size};
    L.resources = {resources_size ? tf + resources_off : 0, resources_size};
    // Bodies.
    L.method_bodies.assign(method_body_.size(), Range{});
    // Indexed by final method row. Methods that share a body write the same bytes to the same
    // place again and report the same range; those without a body keep an empty range.
    for (size_t k = 0; k < method_body_.size(); ++k) {
      const int32_t bi = method_body_[k];
      if (bi < 0) continue;
      const Bytes& b = encoded_bodies_[bi];
      const uint32_t at = tf + body_offset[bi];
      if (!b.empty()) std::memcpy(&out[at], b.data(), b.size());
      L.method_bodies[k] = {at, static_cast<uint32_t>(b.size())};
    }
    if (!text_data.empty()) std::memcpy(&out[tf + text_data_off], text_data.data(), text_data.size());
    for (size_t i = 0; i < resources_.size(); ++i) {
      const uint32_t at = tf + resources_off + resource_off[i];
      store_u32(out, at, static_cast<uint32_t>(resources_[i].size()));
      if (!resources_[i].empty()) std::memcpy(&out[at + 4], resources_[i].data(), resources_[i].size());
      L.resource_entries.push_back({at, 4 + static_cast<uint32_t>(resources_[i].size())});
    }
    md_file = tf + md_off;
    std::memcpy(&out[md_file], md.data(), md.size());
    L.debug_directory = {debug.empty() ? 0 : tf + debug_dir_off, 28 * static_cast<uint32_t>(debug.size())};
    for (size_t i = 0; i < debug.size(); ++i) {
      const DebugEntry& e = debug[i];
      const uint32_t at = tf + debug_dir_off + 28 * static_cast<uint32_t>(i), data_at = tf + debug_data_off[i];
      store_u32(out, at, e.characteristics);
      store_u32(out, at + 4, e.time_date_stamp);
      store_u16(out, at + 8, e.major_version);
      store_u16(out, at + 10, e.minor_version);
      store_u32(out, at + 12, e.type);
      // The optional fields replace what the directory entry says, not where the data goes, so an
      // entry can point elsewhere while its data still lies at data_at.
      store_u32(out, at + 16, e.size_of_data.value_or(static_cast<uint32_t>(e.data.size())));
      store_u32(out, at + 20, e.address_of_raw_data.value_or(text_rva + debug_data_off[i]));
      store_u32(out, at + 24, e.pointer_to_raw_data.value_or(data_at));
      if (!e.data.empty()) std::memcpy(&out[data_at], e.data.data(), e.data.size());
      L.debug_data.push_back({data_at, static_cast<uint32_t>(e.data.size())});
    }
    if (sdata_i >= 0) {
      std::memcpy(&out[secs[sdata_i].file_off], sdata.data(), sdata.size());
      L.data_section = {secs[sdata_i].file_off, static_cast<uint32_t>(sdata.size())};
    }
    if (tls_i >= 0) {
      std::memcpy(&out[secs[tls_i].file_off], tls.data(), tls.size());
      L.tls_section = {secs[tls_i].file_off, static_cast<uint32_t>(tls.size())};
    }
  }

  fill_metadata_layout(L, md_file, static_cast<uint32_t>(md.size()), tables_rel, version, table_offsets,
                       col_offsets);

  // --- MVID ---
  if (mvid_rel) L.mvid_offset = md_file + mvid_rel;
  if (t_.module.mvid) {
    img_.mvid = *t_.module.mvid;
  } else if (mvid_rel) {
    // This must remain the last step, because the hash covers the complete file, debug directory
    // included, while the MVID bytes are still zero. Equal input thus gives an equal MVID, and a
    // write to the file after this point would no longer be reflected in it.
    img_.mvid = content_hash(out);
    std::memcpy(&out[L.mvid_offset], img_.mvid.data(), 16);
  }
  return std::move(img_);
}

}  // namespace

// ---------------------------------------------------------------------------

uint32_t Layout::rva_to_offset(uint32_t rva) const {
  // Compares against the raw size, so an address in a section's file padding is still mapped,
  // while one beyond the stored bytes is not. Addresses in the headers belong to no section and
  // also give 0xFFFFFFFF. The subtraction after the lower bound test avoids an overflow of rva +
  // size.
  for (const SectionLayout& s : sections)
    if (rva >= s.rva && rva - s.rva < s.raw_size) return rva - s.rva + s.file_offset;
  return 0xFFFFFFFFu;
}

const StreamLayout* Layout::stream(const std::string& name) const {
  for (const StreamLayout& s : streams)
    if (s.name == name) return &s;
  return nullptr;
}

// Gives callers the row a token ended up at. Tokens of tables that did not move, null rows and
// rows outside the permutation are returned unchanged, so it can be applied without knowing which
// tables were sorted.
uint32_t Image::final_token(uint32_t provisional) const {
  const uint32_t table = token_table(provisional), row = token_row(provisional);
  if (table >= final_rows.size() || row == 0 || row > final_rows[table].size()) return provisional;
  return make_token(table, final_rows[table][row - 1]);
}

// Works on references to the module's tables and changes none of them, since heaps, permutations
// and added signatures live in the temporary Builder. The same module can be built repeatedly with
// different options.
Image ModuleBuilder::build(const WriteOptions& options, const RawOverrides& raw, const RawOverrides& pdb_raw) const {
  Builder b(tables_, bodies_, resources_, data_, entry_point_, us_heap_, options, raw, pdb_raw);
  return b.run();
}

}  // namespace imagewriter
