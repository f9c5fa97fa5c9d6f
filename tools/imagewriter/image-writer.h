// The image writer: a logical model of one module's metadata (one row struct
// per ECMA-335 table, logical column values) and the code that lays it out as
// a CIL image (PE/COFF file or bare metadata).
//
// Use:
//   imagewriter::ModuleBuilder mb("Test.dll");        // Module row + <Module> TypeDef
//   uint32_t asm_ref = mb.add_assembly_ref({...});
//   uint32_t object  = mb.intern_type_ref({asm_ref, "Object", "System"});  // scope, name, namespace
//   uint32_t t       = mb.add_type_def({flags, "C", "Ns", object});
//   uint32_t m       = mb.add_method(t, {.., "Run", sig, mb.add_method_body(body)});
//   imagewriter::Image img = mb.build({});              // bytes + layout map
//
// Tokens
//   Every add_* returns a token (table << 24 | row). Tokens of the tables whose
//   rows the writer reorders are PROVISIONAL (append order); all others are
//   final at once:
//     - reordered: Field, MethodDef, Param (contiguous per owner, owners in
//       TypeDef order, params by sequence), Property, Event (contiguous per
//       owner), and the sorted tables ClassLayout, Constant, CustomAttribute,
//       DeclSecurity, FieldLayout, FieldMarshal, FieldRVA, GenericParam,
//       GenericParamConstraint, ImplMap, InterfaceImpl, MethodImpl,
//       MethodSemantics, NestedClass (stable sort on the key column, after the
//       columns' own tokens have been remapped);
//     - final: TypeDef (rows are written in append order; a nested type must
//       be appended after its encloser, build() checks this), TypeRef,
//       TypeSpec, MemberRef, ModuleRef, StandAloneSig, MethodSpec, Assembly*,
//       File, ExportedType, ManifestResource, #US tokens (0x70...).
//   Because TypeDef/TypeRef/TypeSpec tokens are final, signature blobs (which
//   can only contain those) never need rewriting. build() rewrites every
//   provisional token in: all table cells, the IL tokens listed in
//   MethodBody::token_offsets, catch-clause class tokens, and the entry point.
//   Image::final_token() maps a provisional token to its final one.
//
// Heaps: #Strings, #Blob, #GUID and #US are de-duplicated. "" and an empty
// blob are index 0. Heap-size flags and every index width follow the actual
// sizes (a heap >= 64 KiB gets 4-byte indexes; a table or coded index gets 4
// bytes once its row counts pass the ECMA-335 thresholds).
//
// Determinism: same model, same bytes. The PE time stamp is 0; the module MVID
// (unless set) is a hash of the image written with a zero MVID.
//
// Symbols: with WriteOptions::pdb the writer also builds a portable PDB from
// the bodies' sequence points: a #Pdb stream (id, entry point, the image's
// row counts), Document rows (names split on "/"; a document's hash when the
// model gives one) and one MethodDebugInformation row per MethodDef. The id
// is the first 20 bytes of the SHA-256 of the PDB written with a zero id. The
// image gets a debug directory: a CodeView "RSDS" entry naming the PDB, the
// PDB checksum entry (SHA-256), and for PdbKind::Embedded an embedded-PDB
// entry ("MPDB", size, raw deflate). Image::pdb holds the PDB's bytes.
//
// Errors (a token of the wrong table, a nested type before its encloser, a
// value out of range) throw imagewriter::Error. This is test tooling.
//
// Every member has a default member initializer, so brace and designated
// initializers may leave members out without -Wmissing-field-initializers.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tools/imagewriter/blob-encoders.h"

namespace imagewriter {

// ---------------------------------------------------------------------------
// Row structs. Token columns take 0 for "null". Coded-index columns take any
// token of a table the kind allows. Strings are UTF-8, blobs raw bytes.

struct ModuleRow {
  uint16_t generation = 0;
  std::string name{};
  std::optional<Guid> mvid{};  // nullopt: derived from the content
  std::optional<Guid> enc_id{}, enc_base_id{};
};
struct TypeRefRow { uint32_t resolution_scope = 0; std::string name{}, ns{}; };
struct TypeDefRow {
  uint32_t flags = 0;
  std::string name{}, ns{};
  uint32_t extends = 0;  // TypeDefOrRef
  // FieldList / MethodList are computed from add_field/add_method owners.
};
struct FieldRow { uint16_t flags = 0; std::string name{}; Bytes signature{}; };
struct MethodDefRow {
  uint16_t impl_flags = 0;
  uint16_t flags = 0;
  std::string name{};
  Bytes signature{};
  int32_t body = -1;  // index returned by add_method_body; -1: no body (RVA 0 or raw_rva)
  uint32_t raw_rva = 0;  // written as is when body == -1
  // ParamList is computed from add_param owners.
};
struct ParamRow { uint16_t flags = 0; uint16_t sequence = 0; std::string name{}; };
struct InterfaceImplRow { uint32_t class_ = 0; uint32_t interface = 0; };
struct MemberRefRow { uint32_t parent = 0; std::string name{}; Bytes signature{}; };
struct ConstantRow { uint8_t type = 0; uint32_t parent = 0; Bytes value{}; };
struct CustomAttributeRow { uint32_t parent = 0; uint32_t type = 0; Bytes value{}; };
struct FieldMarshalRow { uint32_t parent = 0; Bytes native_type{}; };
struct DeclSecurityRow { uint16_t action = 0; uint32_t parent = 0; Bytes permission_set{}; };
struct ClassLayoutRow { uint16_t packing_size = 0; uint32_t class_size = 0; uint32_t parent = 0; };
struct FieldLayoutRow { uint32_t offset = 0; uint32_t field = 0; };
struct StandAloneSigRow { Bytes signature{}; };
struct EventRow { uint16_t flags = 0; std::string name{}; uint32_t event_type = 0; };
struct PropertyRow { uint16_t flags = 0; std::string name{}; Bytes signature{}; };
struct MethodSemanticsRow { uint16_t semantics = 0; uint32_t method = 0; uint32_t association = 0; };
struct MethodImplRow { uint32_t class_ = 0; uint32_t method_body = 0; uint32_t method_declaration = 0; };
struct ModuleRefRow { std::string name{}; };
struct TypeSpecRow { Bytes signature{}; };
struct ImplMapRow {
  uint16_t mapping_flags = 0;
  uint32_t member_forwarded = 0;
  std::string import_name{};
  uint32_t import_scope = 0;  // ModuleRef token
};
enum class DataSection : uint8_t { Data, Tls, Text };  // `.data`, `.tls`, inside .text
struct FieldRVARow {
  uint32_t field = 0;
  DataSection section = DataSection::Data;
  uint32_t offset = 0;  // offset returned by add_data (or within it)
  std::optional<uint32_t> raw_rva{};  // written as is instead
};
struct AssemblyRow {
  uint32_t hash_alg_id = 0x8004;  // SHA1
  uint16_t major = 0, minor = 0, build = 0, revision = 0;
  uint32_t flags = 0;
  Bytes public_key{};  // non-empty: a strong-name signature slot is reserved
  std::string name{}, culture{};
};
struct AssemblyProcessorRow { uint32_t processor = 0; };
struct AssemblyOSRow { uint32_t platform_id = 0, major = 0, minor = 0; };
struct AssemblyRefRow {
  uint16_t major = 0, minor = 0, build = 0, revision = 0;
  uint32_t flags = 0;
  Bytes public_key_or_token{};
  std::string name{}, culture{};
  Bytes hash_value{};
};
struct AssemblyRefProcessorRow { uint32_t processor = 0; uint32_t assembly_ref = 0; };
struct AssemblyRefOSRow { uint32_t platform_id = 0, major = 0, minor = 0; uint32_t assembly_ref = 0; };
struct FileRow { uint32_t flags = 0; std::string name{}; Bytes hash_value{}; };
struct ExportedTypeRow {
  uint32_t flags = 0;
  uint32_t typedef_id = 0;  // raw 4-byte value (a TypeDef row number in another module)
  std::string name{}, ns{};
  uint32_t implementation = 0;  // File, AssemblyRef or ExportedType token
};
struct ManifestResourceRow {
  uint32_t offset = 0;  // ignored for resources added with add_resource data
  uint32_t flags = 0;
  std::string name{};
  uint32_t implementation = 0;  // 0: embedded in this image
};
struct NestedClassRow { uint32_t nested = 0; uint32_t enclosing = 0; };
struct GenericParamRow { uint16_t number = 0; uint16_t flags = 0; uint32_t owner = 0; std::string name{}; };
struct MethodSpecRow { uint32_t method = 0; Bytes instantiation{}; };
struct GenericParamConstraintRow { uint32_t owner = 0; uint32_t constraint = 0; };

// The logical tables. Rows are indexed by (provisional) row number - 1. The
// owner vectors run parallel to fields/methods/params/properties/events.
// Editing rows in place is allowed until build().
struct Tables {
  ModuleRow module;
  std::vector<TypeRefRow> type_refs;
  std::vector<TypeDefRow> type_defs;
  std::vector<FieldRow> fields;            std::vector<uint32_t> field_owner;     // TypeDef tokens
  std::vector<MethodDefRow> methods;       std::vector<uint32_t> method_owner;    // TypeDef tokens
  std::vector<ParamRow> params;            std::vector<uint32_t> param_owner;     // MethodDef tokens
  std::vector<InterfaceImplRow> interface_impls;
  std::vector<MemberRefRow> member_refs;
  std::vector<ConstantRow> constants;
  std::vector<CustomAttributeRow> custom_attributes;
  std::vector<FieldMarshalRow> field_marshals;
  std::vector<DeclSecurityRow> decl_securities;
  std::vector<ClassLayoutRow> class_layouts;
  std::vector<FieldLayoutRow> field_layouts;
  std::vector<StandAloneSigRow> standalone_sigs;
  std::vector<EventRow> events;            std::vector<uint32_t> event_owner;     // TypeDef tokens
  std::vector<PropertyRow> properties;     std::vector<uint32_t> property_owner;  // TypeDef tokens
  std::vector<MethodSemanticsRow> method_semantics;
  std::vector<MethodImplRow> method_impls;
  std::vector<ModuleRefRow> module_refs;
  std::vector<TypeSpecRow> type_specs;
  std::vector<ImplMapRow> impl_maps;
  std::vector<FieldRVARow> field_rvas;
  std::optional<AssemblyRow> assembly;
  std::vector<AssemblyProcessorRow> assembly_processors;
  std::vector<AssemblyOSRow> assembly_oss;
  std::vector<AssemblyRefRow> assembly_refs;
  std::vector<AssemblyRefProcessorRow> assembly_ref_processors;
  std::vector<AssemblyRefOSRow> assembly_ref_oss;
  std::vector<FileRow> files;
  std::vector<ExportedTypeRow> exported_types;
  std::vector<ManifestResourceRow> manifest_resources;
  std::vector<int32_t> manifest_resource_data;  // index into resource blobs, -1 none
  std::vector<NestedClassRow> nested_classes;
  std::vector<GenericParamRow> generic_params;
  std::vector<MethodSpecRow> method_specs;
  std::vector<GenericParamConstraintRow> generic_param_constraints;
};

// ---------------------------------------------------------------------------
// Options of build()

enum class ImageKind : uint8_t { Dll, Exe };
enum class PdbKind : uint8_t { None, Sibling, Embedded };

// One source document of the PDB. Sequence points name their document; a
// document without an entry here gets no hash.
struct DocumentInfo {
  Guid hash_algorithm{};  // all zero: none
  Bytes hash{};
  Guid language{};
};

struct WriteOptions {
  ImageKind kind = ImageKind::Dll;
  bool pe32plus = false;
  bool metadata_only = false;  // the file is the metadata root alone ("BSJB" at 0)
  uint16_t machine = 0;        // 0: 0x14C for PE32, 0x8664 for PE32+
  uint16_t subsystem = 3;      // console (`.subsystem`)
  uint64_t image_base = 0x400000;  // `.imagebase`
  uint64_t stack_reserve = 0x100000;  // `.stackreserve`; a PE32 image takes 32 bits
  uint32_t file_alignment = 0x200;
  uint32_t section_alignment = 0x2000;
  uint32_t cli_flags = 0x1;    // ILONLY (`.corflags`)
  uint16_t dll_characteristics = 0x8540;
  std::string metadata_version = "v4.0.30319";
  uint16_t metadata_major = 1, metadata_minor = 1;
  // Strong-name slot size; nullopt: from the public key (RSA modulus length,
  // 128 for the 16-byte ECMA key), none without a public key.
  std::optional<uint32_t> strong_name_size{};
  PdbKind pdb = PdbKind::None;
  std::string pdb_path{};  // the path the CodeView entry names
  std::map<std::string, DocumentInfo> documents{};
};

// A cell value of the raw-override API: a plain number written as is, or a
// heap entry interned by the writer (its offset/index is written).
struct RawValue {
  enum Kind : uint8_t { Number, String, Blob, Guid_, UserString } kind = Number;
  uint32_t number = 0;
  std::string string;  // String, UserString (UTF-8)
  Bytes bytes;         // Blob, Guid_ (16 bytes)
  RawValue() = default;
  RawValue(uint32_t n) : number(n) {}  // NOLINT: plain numbers convert
  static RawValue str(std::string s) { RawValue v; v.kind = String; v.string = std::move(s); return v; }
  static RawValue blob(Bytes b) { RawValue v; v.kind = Blob; v.bytes = std::move(b); return v; }
  static RawValue guid(const Guid& g) { RawValue v; v.kind = Guid_; v.bytes.assign(g.begin(), g.end()); return v; }
};

// One PE debug-directory entry with its data. The writer places the data in
// .text behind the directory and fills SizeOfData, AddressOfRawData and
// PointerToRawData unless they are given here.
struct DebugEntry {
  uint32_t characteristics = 0, time_date_stamp = 0;
  uint16_t major_version = 0, minor_version = 0;
  uint32_t type = 0;
  Bytes data{};
  std::optional<uint32_t> size_of_data{}, address_of_raw_data{}, pointer_to_raw_data{};
};
enum : uint32_t { kDebugCodeView = 2, kDebugEmbeddedPdb = 17, kDebugPdbChecksum = 19 };

// Everything a hostile-image test may want to bend. Applied in this order:
// rows appended, cells set, widths computed (forced flags included), tables
// and streams serialized, streams replaced/added, file laid out. Further byte
// patches are made by the test on Image::bytes using Image::layout.
struct RawOverrides {
  struct Cell { uint8_t table; uint32_t row; uint32_t column; RawValue value; };  // row 1-based, column 0-based
  struct Row { uint8_t table; std::vector<RawValue> cells; };  // any table 0x00-0x37
  struct Stream {
    std::string name{};
    Bytes data{};
    size_t position = SIZE_MAX;  // extra streams: index in the stream list (default: at the end)
  };
  std::vector<Row> append_rows{};
  std::vector<Cell> set_cells{};
  bool wide_strings = false, wide_guids = false, wide_blobs = false;  // force 4-byte heap indexes
  std::optional<uint8_t> heap_sizes{};     // written as the heap-size byte (widths still follow the forced flags)
  uint64_t extra_valid_bits = 0;         // or-ed into Valid; each extra bit gets a row count of 0...
  // ... or the count given here, written in the header without rows. For a
  // table that has rows this replaces the written count, and the index widths
  // follow it (as a reader computes them).
  std::map<uint8_t, uint32_t> extra_row_counts{};
  std::optional<uint64_t> sorted_mask{};
  std::string table_stream_name = "#~";  // "#-" for uncompressed-table images
  std::vector<Stream> replace_streams{};   // replace the content of a stream by name
  std::vector<Stream> extra_streams{};     // added in order at `position` (names may repeat)
  std::vector<std::string> omit_streams{}; // standard streams to leave out
  uint32_t strings_trailing_nuls = 0;    // extra NUL bytes appended to #Strings
  std::map<uint8_t, uint32_t> keep_rows{};  // tables cut to this many rows (after raw rows)
  // Sees (and may change) the debug-directory entries before they are laid out.
  std::function<void(std::vector<DebugEntry>&)> debug_entries{};
};

// ---------------------------------------------------------------------------
// Layout map returned with every image. Offsets are file offsets (for a
// metadata-only image: offsets in the file, whose byte 0 is the root).

struct Range { uint32_t offset = 0, size = 0; };
struct SectionLayout { std::string name; uint32_t header_offset = 0, rva = 0, virtual_size = 0, file_offset = 0, raw_size = 0; };
struct StreamLayout { std::string name; uint32_t header_offset = 0; Range data; };
struct TableLayout {
  uint32_t offset = 0;      // first row
  uint32_t row_count = 0, row_size = 0;
  std::vector<uint8_t> column_widths;
  std::vector<uint32_t> column_offsets;  // within a row
  uint32_t row_offset(uint32_t row) const { return offset + (row - 1) * row_size; }  // 1-based
  uint32_t cell_offset(uint32_t row, uint32_t column) const { return row_offset(row) + column_offsets.at(column); }
};
struct Layout {
  Range dos_header, pe_signature, coff_header, optional_header, data_directories, section_headers;
  std::vector<SectionLayout> sections;
  Range cli_header, metadata, strong_name_signature, resources;
  Range data_section, tls_section;        // RVA field data (the part written)
  uint32_t metadata_root = 0;             // == metadata.offset
  Range version_string;                   // within the root header
  std::vector<StreamLayout> streams;      // in file order
  uint32_t table_stream = 0;              // start of the #~ header
  uint32_t heap_sizes_offset = 0, valid_offset = 0, sorted_offset = 0, row_counts_offset = 0;
  std::array<TableLayout, 64> tables{};
  std::vector<Range> method_bodies;       // by final MethodDef row - 1 (size 0: no body)
  std::vector<Range> resource_entries;    // by resource index (length prefix included)
  uint8_t heap_sizes = 0;
  uint32_t mvid_offset = 0;               // the MVID's 16 bytes in #GUID
  Range debug_directory;                  // the entries (28 bytes each)
  std::vector<Range> debug_data;          // each entry's data, by entry
  uint32_t rva_to_offset(uint32_t rva) const;  // 0xFFFFFFFF when no section holds it
  const StreamLayout* stream(const std::string& name) const;
};

struct Image {
  Bytes bytes;
  Layout layout;
  Guid mvid{};
  Bytes pdb;          // the portable PDB (also when embedded); empty without symbols
  Layout pdb_layout;  // streams and tables of `pdb`
  // For each table whose rows move, the final row of each provisional row (by provisional row - 1).
  std::array<std::vector<uint32_t>, 64> final_rows{};
  uint32_t final_token(uint32_t provisional) const;
};

// ---------------------------------------------------------------------------
// The builder

class ModuleBuilder {
 public:
  // Creates Module row 1 (named module_name) and TypeDef row 1 "<Module>".
  explicit ModuleBuilder(std::string module_name);

  Tables& tables() { return tables_; }
  const Tables& tables() const { return tables_; }

  // Append a row; the token is final or provisional (see "Tokens" above).
  uint32_t add_type_ref(TypeRefRow r);
  uint32_t add_type_def(TypeDefRow r);
  uint32_t add_field(uint32_t owner_typedef, FieldRow r);
  uint32_t add_method(uint32_t owner_typedef, MethodDefRow r);
  uint32_t add_param(uint32_t owner_method, ParamRow r);
  uint32_t add_interface_impl(InterfaceImplRow r);
  uint32_t add_member_ref(MemberRefRow r);
  uint32_t add_constant(ConstantRow r);
  uint32_t add_custom_attribute(CustomAttributeRow r);
  uint32_t add_field_marshal(FieldMarshalRow r);
  uint32_t add_decl_security(DeclSecurityRow r);
  uint32_t add_class_layout(ClassLayoutRow r);
  uint32_t add_field_layout(FieldLayoutRow r);
  uint32_t add_standalone_sig(StandAloneSigRow r);
  uint32_t add_event(uint32_t owner_typedef, EventRow r);
  uint32_t add_property(uint32_t owner_typedef, PropertyRow r);
  uint32_t add_method_semantics(MethodSemanticsRow r);
  uint32_t add_method_impl(MethodImplRow r);
  uint32_t add_module_ref(ModuleRefRow r);
  uint32_t add_type_spec(TypeSpecRow r);
  uint32_t add_impl_map(ImplMapRow r);
  uint32_t add_field_rva(FieldRVARow r);
  uint32_t set_assembly(AssemblyRow r);  // 0x20000001
  uint32_t add_assembly_processor(AssemblyProcessorRow r);
  uint32_t add_assembly_os(AssemblyOSRow r);
  uint32_t add_assembly_ref(AssemblyRefRow r);
  uint32_t add_assembly_ref_processor(AssemblyRefProcessorRow r);
  uint32_t add_assembly_ref_os(AssemblyRefOSRow r);
  uint32_t add_file(FileRow r);
  uint32_t add_exported_type(ExportedTypeRow r);
  uint32_t add_manifest_resource(ManifestResourceRow r);
  uint32_t add_nested_class(NestedClassRow r);
  uint32_t add_generic_param(GenericParamRow r);
  uint32_t add_method_spec(MethodSpecRow r);
  uint32_t add_generic_param_constraint(GenericParamConstraintRow r);

  // Find-or-add for the rows that are naturally shared.
  uint32_t intern_type_ref(const TypeRefRow& r);
  uint32_t intern_member_ref(const MemberRefRow& r);
  uint32_t intern_type_spec(const Bytes& signature);
  uint32_t intern_method_spec(const MethodSpecRow& r);
  uint32_t intern_standalone_sig(const Bytes& signature);
  uint32_t intern_module_ref(const std::string& name);

  // #US entry (de-duplicated); returns the 0x70 token for ldstr.
  uint32_t user_string(const std::u16string& s);
  uint32_t user_string_utf8(std::string_view s) { return user_string(utf8_to_utf16(s)); }

  // Method bodies: the index to put in MethodDefRow::body. Room for `count` bodies may be made beforehand.
  int32_t add_method_body(MethodBody body);
  void reserve_method_bodies(size_t count) { bodies_.reserve(count); }
  MethodBody& method_body(int32_t index) { return bodies_.at(static_cast<size_t>(index)); }

  // Embedded managed resource: adds the ManifestResource row (implementation
  // 0) with the data placed in the resources block; returns its token.
  uint32_t add_resource(std::string name, uint32_t flags, Bytes data);

  // RVA field data: appends bytes (after aligning the section to `alignment`)
  // and returns their offset in the section, for FieldRVARow::offset.
  uint32_t add_data(DataSection section, const Bytes& bytes, uint32_t alignment = 1);
  uint32_t data_size(DataSection section) const;

  void set_entry_point(uint32_t method_or_file_token) { entry_point_ = method_or_file_token; }
  uint32_t entry_point() const { return entry_point_; }

  // Lays out and writes the image. The builder is not changed and may be
  // built again (e.g. with other options). `pdb_raw` bends the PDB's
  // metadata as `raw` bends the image's (its #Pdb stream may be replaced).
  Image build(const WriteOptions& options = {}, const RawOverrides& raw = {},
              const RawOverrides& pdb_raw = {}) const;

 private:
  Tables tables_;
  std::vector<MethodBody> bodies_;
  std::vector<Bytes> resources_;
  std::array<Bytes, 3> data_;
  uint32_t entry_point_ = 0;
  Bytes us_heap_{0};
  std::map<std::u16string, uint32_t> us_index_;
  std::map<std::tuple<uint32_t, std::string, std::string>, uint32_t> type_ref_index_;
  std::map<std::tuple<uint32_t, std::string, Bytes>, uint32_t> member_ref_index_;
  std::map<Bytes, uint32_t, BytesLess> type_spec_index_, standalone_sig_index_;
  std::map<std::pair<uint32_t, Bytes>, uint32_t> method_spec_index_;
  std::map<std::string, uint32_t> module_ref_index_;
};

}  // namespace imagewriter
