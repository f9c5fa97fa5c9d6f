// Byte-level encoders for CIL metadata (ECMA-335 Partition II, chapter 23):
// compressed integers, signatures, custom-attribute blobs, marshalling
// descriptors, method bodies and the binary runtime configuration file.
//
// Every encoder appends to a plain byte vector. Builders are "prefix style":
// a signature is written in the order its bytes appear (e.g. szarray() then the
// element type; generic_inst(...) then each argument type), so any shape the
// blob grammar allows, including malformed ones for reader tests, can be built.
//
// This is test tooling, not runtime code: invalid requests (a value too large to
// compress, a token of the wrong table for a coded index) throw
// imagewriter::Error.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace imagewriter {

using Bytes = std::vector<uint8_t>;
using Guid = std::array<uint8_t, 16>;

// The order of the writer's blob indexes: by length, then by content. (Any
// strict order serves a find-or-add index; this one also compares no bytes
// of blobs of different lengths.)
struct BytesLess {
  bool operator()(const Bytes& a, const Bytes& b) const {
    if (a.size() != b.size()) return a.size() < b.size();
    for (size_t i = 0; i < a.size(); i++)
      if (a[i] != b[i]) return a[i] < b[i];
    return false;
  }
};

struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// ---------------------------------------------------------------------------
// Tokens and tables

// Table numbers by ECMA-335 name: kModule, kTypeRef, ... kCustomDebugInformation
// (metadata-tables.def). The portable PDB tables are reachable through raw rows.
enum Table : uint8_t {
#define VEXA_TABLE(number, id, ecma_name, runtime_name, columns) k##ecma_name = number,
#include "metadata/image/metadata-tables.def"
};
constexpr uint32_t kUserStringTable = 0x70;  // token type of ldstr operands

constexpr uint32_t make_token(uint32_t table, uint32_t row) { return (table << 24) | row; }
constexpr uint32_t token_table(uint32_t token) { return token >> 24; }
constexpr uint32_t token_row(uint32_t token) { return token & 0x00FFFFFFu; }

// Coded-index kinds (II.24.2.6). encode_coded_index maps a token (0 = null) to
// the coded value; a token whose table is not part of the kind throws.
enum class Coded : uint8_t {
#define VEXA_CODED_INDEX(id, name, number, tag_bits, tables) name,
#include "metadata/image/metadata-tables.def"
};
uint32_t encode_coded_index(Coded kind, uint32_t token);
unsigned coded_tag_bits(Coded kind);
// Tables of a kind, in tag order (kNoTable marks an unused tag value).
constexpr uint8_t kNoTable = 0xFF;
const std::vector<uint8_t>& coded_tables(Coded kind);

// ---------------------------------------------------------------------------
// Compressed integers (II.23.2)

// 1, 2 or 4 bytes; values above 0x1FFFFFFF throw.
void put_compressed(Bytes& out, uint32_t value);
// Signed form: rotated two's complement; range -2^28 .. 2^28-1.
void put_compressed_signed(Bytes& out, int32_t value);
Bytes compressed(uint32_t value);
Bytes compressed_signed(int32_t value);

void put_u8(Bytes& out, uint8_t v);
void put_u16(Bytes& out, uint16_t v);
void put_u32(Bytes& out, uint32_t v);
void put_u64(Bytes& out, uint64_t v);
// Little-endian stores into an existing buffer (for patching images).
void store_u16(Bytes& out, size_t offset, uint16_t v);
void store_u32(Bytes& out, size_t offset, uint32_t v);
void store_u64(Bytes& out, size_t offset, uint64_t v);
uint16_t load_u16(const Bytes& in, size_t offset);
uint32_t load_u32(const Bytes& in, size_t offset);

// ---------------------------------------------------------------------------
// Signatures (II.23.2)

enum ElementType : uint8_t {
  ET_END = 0x00, ET_VOID = 0x01, ET_BOOLEAN = 0x02, ET_CHAR = 0x03, ET_I1 = 0x04,
  ET_U1 = 0x05, ET_I2 = 0x06, ET_U2 = 0x07, ET_I4 = 0x08, ET_U4 = 0x09, ET_I8 = 0x0A,
  ET_U8 = 0x0B, ET_R4 = 0x0C, ET_R8 = 0x0D, ET_STRING = 0x0E, ET_PTR = 0x0F,
  ET_BYREF = 0x10, ET_VALUETYPE = 0x11, ET_CLASS = 0x12, ET_VAR = 0x13, ET_ARRAY = 0x14,
  ET_GENERICINST = 0x15, ET_TYPEDBYREF = 0x16, ET_I = 0x18, ET_U = 0x19, ET_FNPTR = 0x1B,
  ET_OBJECT = 0x1C, ET_SZARRAY = 0x1D, ET_MVAR = 0x1E, ET_CMOD_REQD = 0x1F,
  ET_CMOD_OPT = 0x20, ET_INTERNAL = 0x21, ET_MODIFIER = 0x40, ET_SENTINEL = 0x41,
  ET_PINNED = 0x45,
  // Custom-attribute field/property types (II.23.3)
  ET_CA_TYPE = 0x50, ET_CA_BOXED = 0x51, ET_CA_FIELD = 0x53, ET_CA_PROPERTY = 0x54,
  ET_CA_ENUM = 0x55,
};

// Calling-convention byte of a method signature (II.23.2.1 - 23.2.3).
enum CallConv : uint8_t {
  CC_DEFAULT = 0x0, CC_C = 0x1, CC_STDCALL = 0x2, CC_THISCALL = 0x3, CC_FASTCALL = 0x4,
  CC_VARARG = 0x5, CC_FIELD = 0x6, CC_LOCAL_SIG = 0x7, CC_PROPERTY = 0x8, CC_UNMANAGED = 0x9,
  CC_GENERICINST = 0xA, CC_GENERIC = 0x10, CC_HASTHIS = 0x20, CC_EXPLICITTHIS = 0x40,
};

class SigBuilder {
 public:
  Bytes bytes;

  // Signature heads.
  // Method: first byte `callconv` (CC_* flags or-ed; CC_GENERIC is added when
  // generic_params > 0), then the generic parameter count, then param_count.
  // Then the return type and param_count parameter types follow.
  SigBuilder& method(uint8_t callconv, uint32_t param_count, uint32_t generic_params = 0);
  SigBuilder& field();                                   // 0x06, then the type
  SigBuilder& property(bool has_this, uint32_t param_count);  // 0x08|0x20, count, type, params
  SigBuilder& locals(uint32_t count);                    // 0x07, count, then the types
  SigBuilder& method_spec(uint32_t arg_count);           // 0x0A, count, then the types

  // Types.
  SigBuilder& type(ElementType et);  // any single-byte element type (primitives, string, object...)
  SigBuilder& class_(uint32_t typedef_or_ref_token);     // CLASS + TypeDefOrRef
  SigBuilder& value_type(uint32_t typedef_or_ref_token); // VALUETYPE + TypeDefOrRef
  SigBuilder& var(uint32_t number);                      // !N
  SigBuilder& mvar(uint32_t number);                     // !!N
  SigBuilder& ptr();      // PTR, then the pointee type (void for void*)
  SigBuilder& byref();    // BYREF, then the type
  SigBuilder& pinned();   // PINNED, then the type (locals)
  SigBuilder& szarray();  // SZARRAY, then the element type
  SigBuilder& array();    // ARRAY, then the element type, then array_shape()
  SigBuilder& array_shape(uint32_t rank, const std::vector<uint32_t>& sizes,
                          const std::vector<int32_t>& lo_bounds);
  // GENERICINST CLASS|VALUETYPE token argc, then argc argument types.
  SigBuilder& generic_inst(bool is_value_type, uint32_t typedef_or_ref_token, uint32_t arg_count);
  SigBuilder& fnptr();    // FNPTR, then a method() signature
  SigBuilder& modreq(uint32_t typedef_or_ref_token);
  SigBuilder& modopt(uint32_t typedef_or_ref_token);
  SigBuilder& sentinel();  // vararg call sites
  SigBuilder& typedbyref() { return type(ET_TYPEDBYREF); }

  // Raw pieces.
  SigBuilder& u8(uint8_t b);
  SigBuilder& compressed(uint32_t v);
  SigBuilder& typedef_or_ref(uint32_t token);  // compressed coded index only
  SigBuilder& raw(const Bytes& b);
  Bytes take() { return std::move(bytes); }
};

// ---------------------------------------------------------------------------
// Custom-attribute blobs (II.23.3)

class CustomAttributeBuilder {
 public:
  Bytes bytes;
  explicit CustomAttributeBuilder(bool with_prolog = true);  // 01 00

  // Fixed and named argument values.
  CustomAttributeBuilder& boolean(bool v);
  CustomAttributeBuilder& u8(uint8_t v);
  CustomAttributeBuilder& u16(uint16_t v);
  CustomAttributeBuilder& u32(uint32_t v);
  CustomAttributeBuilder& u64(uint64_t v);
  CustomAttributeBuilder& r4(float v);
  CustomAttributeBuilder& r8(double v);
  // SerString: nullopt -> 0xFF; otherwise compressed UTF-8 length + bytes.
  // Also used for System.Type arguments (the canonical type name).
  CustomAttributeBuilder& string(std::optional<std::string_view> v);
  // Array argument length: nullopt -> 0xFFFFFFFF (null array).
  CustomAttributeBuilder& array_length(std::optional<uint32_t> n);
  // FieldOrPropType encodings, used before boxed values and in named args.
  CustomAttributeBuilder& elem_type(ElementType et);          // primitive/string/0x50 type/0x51 boxed
  CustomAttributeBuilder& enum_type(std::string_view name);   // 0x55 + SerString
  CustomAttributeBuilder& szarray_type(ElementType et);       // 0x1D + elem
  CustomAttributeBuilder& num_named(uint16_t n);
  // Named argument head: 0x53 (field) or 0x54 (property); the caller then
  // writes the FieldOrPropType, then name(), then the value.
  CustomAttributeBuilder& named(bool is_property);
  CustomAttributeBuilder& name(std::string_view n);  // SerString
  CustomAttributeBuilder& raw(const Bytes& b);
  Bytes take() { return std::move(bytes); }
};

// ---------------------------------------------------------------------------
// Marshalling descriptors (II.23.4): NATIVE_TYPE bytes, compressed ints and
// the CUSTOM marshaller strings are all this needs.

enum NativeType : uint8_t {
  NATIVE_BOOLEAN = 0x02, NATIVE_I1 = 0x03, NATIVE_U1 = 0x04, NATIVE_I2 = 0x05, NATIVE_U2 = 0x06,
  NATIVE_I4 = 0x07, NATIVE_U4 = 0x08, NATIVE_I8 = 0x09, NATIVE_U8 = 0x0A, NATIVE_R4 = 0x0B,
  NATIVE_R8 = 0x0C, NATIVE_CURRENCY = 0x0F, NATIVE_BSTR = 0x13, NATIVE_LPSTR = 0x14,
  NATIVE_LPWSTR = 0x15, NATIVE_LPTSTR = 0x16, NATIVE_FIXEDSYSSTRING = 0x17, NATIVE_IUNKNOWN = 0x19,
  NATIVE_IDISPATCH = 0x1A, NATIVE_STRUCT = 0x1B, NATIVE_INTF = 0x1C, NATIVE_SAFEARRAY = 0x1D,
  NATIVE_FIXEDARRAY = 0x1E, NATIVE_INT = 0x1F, NATIVE_UINT = 0x20, NATIVE_BYVALSTR = 0x22,
  NATIVE_ANSIBSTR = 0x23, NATIVE_TBSTR = 0x24, NATIVE_VARIANTBOOL = 0x25, NATIVE_FUNC = 0x26,
  NATIVE_ASANY = 0x28, NATIVE_ARRAY = 0x2A, NATIVE_LPSTRUCT = 0x2B, NATIVE_CUSTOMMARSHALER = 0x2C,
  NATIVE_ERROR = 0x2D, NATIVE_LPUTF8STR = 0x30, NATIVE_MAX = 0x50,
};

class MarshalBuilder {
 public:
  Bytes bytes;
  MarshalBuilder& native(uint8_t nt);
  MarshalBuilder& compressed(uint32_t v);
  // ARRAY elem [param_num [num_elem [flags]]]: each optional item is written
  // only when given (and all before it are given).
  MarshalBuilder& lparray(uint8_t elem, std::optional<uint32_t> param_num = {},
                          std::optional<uint32_t> num_elem = {}, std::optional<uint32_t> flags = {});
  MarshalBuilder& fixed_array(uint32_t size, std::optional<uint8_t> elem = {});
  MarshalBuilder& fixed_sys_string(uint32_t size);
  MarshalBuilder& safe_array(std::optional<uint32_t> variant_type = {},
                             std::optional<std::string_view> user_type = {});
  // CUSTOMMARSHALER guid native-type-name managed-type-name cookie, each a
  // compressed-length UTF-8 string.
  MarshalBuilder& custom(std::string_view guid, std::string_view native_name,
                         std::string_view managed_type, std::string_view cookie);
  MarshalBuilder& raw(const Bytes& b);
  Bytes take() { return std::move(bytes); }
};

// ---------------------------------------------------------------------------
// Method bodies (II.25.4)

enum ClauseKind : uint32_t { CLAUSE_CATCH = 0, CLAUSE_FILTER = 1, CLAUSE_FINALLY = 2, CLAUSE_FAULT = 4 };

struct ExceptionClause {
  uint32_t flags = CLAUSE_CATCH;
  uint32_t try_offset = 0, try_length = 0;
  uint32_t handler_offset = 0, handler_length = 0;
  // Catch: TypeDef/TypeRef/TypeSpec token (remapped by the writer like IL
  // tokens). Filter: the filter's IL offset. Otherwise 0.
  uint32_t class_token_or_filter = 0;
};

// One `.line` directive; start line 0xFEEFEE marks a hidden point.
struct SequencePoint {
  uint32_t il_offset = 0;
  uint32_t start_line = 0, start_column = 0, end_line = 0, end_column = 0;
  std::string document{};
};

struct MethodBody {
  Bytes il{};
  // Offsets in `il` of every 4-byte metadata token operand. The writer
  // rewrites those tokens when rows move (see image-writer.h, "Tokens").
  std::vector<uint32_t> token_offsets{};
  uint16_t max_stack = 8;
  bool init_locals = false;
  // The local variables: a complete LocalVarSig blob (0x07, count, types),
  // de-duplicated into StandAloneSig by the writer; empty = no locals.
  Bytes locals_signature{};
  // Used instead of locals_signature when non-zero (a StandAloneSig token).
  uint32_t locals_token = 0;
  std::vector<ExceptionClause> clauses{};
  std::vector<SequencePoint> lines{};
  std::vector<std::string> local_names{};  // `.locals` names, kept for a PDB writer
  // Test overrides.
  bool force_fat = false;               // never use the tiny header
  bool force_fat_sections = false;      // fat EH section even when small fits
  std::optional<uint8_t> fat_header_size{};  // size nibble (in dwords) instead of 3
  std::optional<Bytes> raw{};             // emit these bytes verbatim as the whole body
};

// Encodes header + code + sections. `locals_token` is the final StandAloneSig
// token (0 for none). Tiny header when the code is under 64 bytes, with no
// locals, no clauses and max_stack <= 8 (and not forced fat); otherwise fat.
// EH clauses go into one section: small when every clause fits the small
// layout (offsets < 65536, lengths < 256) and the section is under 256 bytes,
// fat otherwise. The section is 4-byte aligned after the code.
Bytes encode_method_body(const MethodBody& body, uint32_t locals_token);

// Small helper for writing IL by hand (tests, generated inputs).
class ILBuilder {
 public:
  MethodBody body;
  ILBuilder& op(uint16_t opcode);  // 1 byte, or 0xFE xx for two-byte opcodes (0xFExx)
  ILBuilder& u8(uint8_t v);
  ILBuilder& i32(int32_t v);
  ILBuilder& i64(int64_t v);
  ILBuilder& token(uint32_t tok);  // records the offset in token_offsets
  uint32_t offset() const { return static_cast<uint32_t>(body.il.size()); }
};

// ---------------------------------------------------------------------------
// The binary runtime configuration file "runtimeconfig.bin": compressed count,
// then per property compressed key length, key UTF-8, compressed value length,
// value UTF-8.
Bytes write_runtime_config(const std::vector<std::pair<std::string, std::string>>& properties);

// One #US heap entry: compressed length (2 * chars + 1), UTF-16LE, and the
// final byte that is 1 when a char has a non-zero high byte or a low byte in
// 0x01-0x08, 0x0E-0x1F, 0x27, 0x2D or 0x7F (II.24.2.4).
void put_us_entry(Bytes& out, const std::u16string& s);

// UTF-8 -> UTF-16 (for #US strings). Invalid UTF-8 throws.
std::u16string utf8_to_utf16(std::string_view s);

}  // namespace imagewriter
