// Byte-level encoders: compressed integers, coded indexes, signature, custom
// attribute and marshalling blobs, method bodies, the runtime configuration
// file. Every function appends little-endian data except the compressed
// integers, which are big-endian as ECMA-335 II.23.2 defines them.
#include "tools/imagewriter/blob-encoders.h"

#include <cstdio>
#include <cstring>

#include "metadata/image/metadata-schema.h"

namespace imagewriter {

namespace {

// One kind of coded index: how many low bits hold the tag, and which table each tag selects. The
// position in `tables` is the tag value, so entries must not be removed or reordered.
struct CodedInfo {
  unsigned bits;
  std::vector<uint8_t> tables;
};

// coded_info uses the enumerator's value as an index into the schema's list, so the two orders
// must agree; a shift between them would silently select another kind's tags.
static_assert(static_cast<int>(Coded::TypeOrMethodDef) == VEXA_CODED_TYPE_OR_METHOD_DEF - VEXA_CODED_HAS_CONSTANT,
              "Coded follows the schema's kind order");

// The kinds in Coded order, from the schema (an unused tag is kNoTable).
const CodedInfo& coded_info(Coded kind) {
  // Built on the first call and kept for the program's life, so the references handed out below
  // stay valid.
  static const std::vector<CodedInfo> infos = [] {
    std::vector<CodedInfo> v;
    for (const vexa::schema::CodedKind& k : vexa::schema::kCodedKinds) {
      CodedInfo info{k.tag_bits, {}};
      // An unused tag still takes a slot; dropping it would renumber all tags after it.
      for (int i = 0; i < k.count; i++) info.tables.push_back(k.tables[i] < 0 ? kNoTable : (uint8_t)k.tables[i]);
      v.push_back(std::move(info));
    }
    return v;
  }();
  return infos[static_cast<unsigned>(kind)];
}

}  // namespace

// The tag is found by searching the kind's tables for the token's table, and the row is shifted
// above it. For TypeDefOrRef (2 tag bits, TypeRef is tag 1) the token 0x01000005 becomes (5 << 2)
// | 1 = 0x15. A table the kind does not list ends in an Error that names the token.
uint32_t encode_coded_index(Coded kind, uint32_t token) {
  // The null token is 0 in every kind, so it needs no table lookup.
  if (token == 0) return 0;
  const CodedInfo& info = coded_info(kind);
  uint32_t table = token_table(token);
  for (size_t tag = 0; tag < info.tables.size(); ++tag) {
    if (info.tables[tag] == table) {
      uint32_t row = token_row(token);
      // The row must survive the shift: with 2 tag bits, a row of 1 << 30 or more would lose its
      // high bits.
      if (row >= (1u << (32 - info.bits))) throw Error("coded index row out of range");
      return (row << info.bits) | static_cast<uint32_t>(tag);
    }
  }
  char msg[96];
  snprintf(msg, sizeof msg, "token 0x%08x not allowed in coded index kind %u", token,
           static_cast<unsigned>(kind));
  throw Error(msg);
}

unsigned coded_tag_bits(Coded kind) { return coded_info(kind).bits; }
const std::vector<uint8_t>& coded_tables(Coded kind) { return coded_info(kind).tables; }

// ---------------------------------------------------------------------------

void put_compressed(Bytes& out, uint32_t v) {
  // The leading bits of the first byte tell a reader the width: 0 for one byte, 10 for two, 110
  // for four. The shortest form that fits is used, so 0x7F is the single byte 7F and 0x12C is 81
  // 2C.
  if (v <= 0x7F) {
    out.push_back(static_cast<uint8_t>(v));
  } else if (v <= 0x3FFF) {
    out.push_back(static_cast<uint8_t>(0x80 | (v >> 8)));
    out.push_back(static_cast<uint8_t>(v));
  } else if (v <= 0x1FFFFFFF) {
    // The value has at most 29 bits here, so its top byte cannot disturb the 110 marker: 0x4000
    // becomes C0 00 40 00.
    out.push_back(static_cast<uint8_t>(0xC0 | (v >> 24)));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
  } else {
    throw Error("value too large for a compressed integer");
  }
}

// The value's low bits move up by one and the sign goes into bit 0, within the width chosen. In
// one byte, 3 becomes 06 and -3 becomes ((0x3D) << 1) | 1 = 7B.
void put_compressed_signed(Bytes& out, int32_t v) {
  uint32_t sign = v < 0 ? 1 : 0;
  uint32_t u = static_cast<uint32_t>(v);
  if (v >= -64 && v < 64) {
    put_compressed(out, ((u & 0x3F) << 1) | sign);
  } else if (v >= -8192 && v < 8192) {
    // The bytes are written here and not through put_compressed because the width follows from the
    // range of `v`, not from the size of `e`. For -8192, `e` is 1; put_compressed would shorten
    // that to the byte 01, which means -64, while the right form is 80 01.
    uint32_t e = ((u & 0x1FFF) << 1) | sign;
    out.push_back(static_cast<uint8_t>(0x80 | (e >> 8)));
    out.push_back(static_cast<uint8_t>(e));
  } else if (v >= -(1 << 28) && v < (1 << 28)) {
    // Same rule with 28 value bits: 8192 gives e = 0x4000 and the bytes C0 00 40 00.
    uint32_t e = ((u & 0x0FFFFFFF) << 1) | sign;
    out.push_back(static_cast<uint8_t>(0xC0 | (e >> 24)));
    out.push_back(static_cast<uint8_t>(e >> 16));
    out.push_back(static_cast<uint8_t>(e >> 8));
    out.push_back(static_cast<uint8_t>(e));
  } else {
    throw Error("value out of range for a signed compressed integer");
  }
}

Bytes compressed(uint32_t value) { Bytes b; put_compressed(b, value); return b; }
Bytes compressed_signed(int32_t value) { Bytes b; put_compressed_signed(b, value); return b; }

void put_u8(Bytes& out, uint8_t v) { out.push_back(v); }
void put_u16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void put_u32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put_u64(Bytes& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// The store functions overwrite bytes that are already in the buffer and never grow it, unlike the
// put functions. The whole value has to fit, or an Error is thrown before any byte changes.
void store_u16(Bytes& out, size_t off, uint16_t v) {
  if (off + 2 > out.size()) throw Error("store outside buffer");
  out[off] = static_cast<uint8_t>(v);
  out[off + 1] = static_cast<uint8_t>(v >> 8);
}
void store_u32(Bytes& out, size_t off, uint32_t v) {
  if (off + 4 > out.size()) throw Error("store outside buffer");
  for (int i = 0; i < 4; ++i) out[off + i] = static_cast<uint8_t>(v >> (8 * i));
}
void store_u64(Bytes& out, size_t off, uint64_t v) {
  if (off + 8 > out.size()) throw Error("store outside buffer");
  for (int i = 0; i < 8; ++i) out[off + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint16_t load_u16(const Bytes& in, size_t off) {
  if (off + 2 > in.size()) throw Error("load outside buffer");
  return static_cast<uint16_t>(in[off] | (in[off + 1] << 8));
}
uint32_t load_u32(const Bytes& in, size_t off) {
  if (off + 4 > in.size()) throw Error("load outside buffer");
  // Each byte is widened to unsigned before the shift; a byte of 0x80 or more shifted by 24 as a
  // plain int would reach the sign bit.
  return static_cast<uint32_t>(in[off]) | (static_cast<uint32_t>(in[off + 1]) << 8) |
         (static_cast<uint32_t>(in[off + 2]) << 16) | (static_cast<uint32_t>(in[off + 3]) << 24);
}

// ---------------------------------------------------------------------------
// Signatures

SigBuilder& SigBuilder::method(uint8_t callconv, uint32_t param_count, uint32_t generic_params) {
  // The generic count is written exactly when the flag is in the byte, whether set here or by the
  // caller, since a reader decides by the flag. Convention 0x20 with one generic and two ordinary
  // parameters gives 30 01 02. The caller then appends the return type and the parameter types.
  if (generic_params > 0) callconv |= CC_GENERIC;
  bytes.push_back(callconv);
  if (callconv & CC_GENERIC) put_compressed(bytes, generic_params);
  put_compressed(bytes, param_count);
  return *this;
}
SigBuilder& SigBuilder::field() { return u8(CC_FIELD); }
SigBuilder& SigBuilder::property(bool has_this, uint32_t param_count) {
  u8(static_cast<uint8_t>(CC_PROPERTY | (has_this ? CC_HASTHIS : 0)));
  return compressed(param_count);
}
// Only the number is written; the caller must append exactly that many local types.
SigBuilder& SigBuilder::locals(uint32_t count) { return u8(CC_LOCAL_SIG).compressed(count); }
SigBuilder& SigBuilder::method_spec(uint32_t n) { return u8(CC_GENERICINST).compressed(n); }
SigBuilder& SigBuilder::type(ElementType et) { return u8(et); }
SigBuilder& SigBuilder::class_(uint32_t tok) { return u8(ET_CLASS).typedef_or_ref(tok); }
SigBuilder& SigBuilder::value_type(uint32_t tok) { return u8(ET_VALUETYPE).typedef_or_ref(tok); }
SigBuilder& SigBuilder::var(uint32_t n) { return u8(ET_VAR).compressed(n); }
SigBuilder& SigBuilder::mvar(uint32_t n) { return u8(ET_MVAR).compressed(n); }
SigBuilder& SigBuilder::ptr() { return u8(ET_PTR); }
SigBuilder& SigBuilder::byref() { return u8(ET_BYREF); }
SigBuilder& SigBuilder::pinned() { return u8(ET_PINNED); }
SigBuilder& SigBuilder::szarray() { return u8(ET_SZARRAY); }
SigBuilder& SigBuilder::array() { return u8(ET_ARRAY); }
// Comes after array() and the element type. Fewer sizes or bounds than `rank` may be given, as
// each list carries its own count: rank 2, sizes {3} and bounds {0} give 02 01 03 01 00.
SigBuilder& SigBuilder::array_shape(uint32_t rank, const std::vector<uint32_t>& sizes,
                                    const std::vector<int32_t>& lo_bounds) {
  compressed(rank);
  compressed(static_cast<uint32_t>(sizes.size()));
  for (uint32_t s : sizes) compressed(s);
  compressed(static_cast<uint32_t>(lo_bounds.size()));
  // Lower bounds may be negative, so they take the signed form: -1 is 7F, whereas the unsigned
  // encoder would throw for 0xFFFFFFFF.
  for (int32_t b : lo_bounds) put_compressed_signed(bytes, b);
  return *this;
}
// The class or value type marker stands before the generic type's token, and the caller appends
// the `n` type arguments afterwards.
SigBuilder& SigBuilder::generic_inst(bool vt, uint32_t tok, uint32_t n) {
  u8(ET_GENERICINST).u8(vt ? ET_VALUETYPE : ET_CLASS).typedef_or_ref(tok);
  return compressed(n);
}
SigBuilder& SigBuilder::fnptr() { return u8(ET_FNPTR); }
SigBuilder& SigBuilder::modreq(uint32_t tok) { return u8(ET_CMOD_REQD).typedef_or_ref(tok); }
SigBuilder& SigBuilder::modopt(uint32_t tok) { return u8(ET_CMOD_OPT).typedef_or_ref(tok); }
SigBuilder& SigBuilder::sentinel() { return u8(ET_SENTINEL); }
SigBuilder& SigBuilder::u8(uint8_t b) { bytes.push_back(b); return *this; }
SigBuilder& SigBuilder::compressed(uint32_t v) { put_compressed(bytes, v); return *this; }
SigBuilder& SigBuilder::typedef_or_ref(uint32_t tok) {
  // encode_coded_index would turn the null token into 0, a reference to row 0 of the first table,
  // which no signature may hold.
  if (tok == 0) throw Error("null type token in a signature");
  return compressed(encode_coded_index(Coded::TypeDefOrRef, tok));
}
SigBuilder& SigBuilder::raw(const Bytes& b) { bytes.insert(bytes.end(), b.begin(), b.end()); return *this; }

// ---------------------------------------------------------------------------
// Custom attributes

CustomAttributeBuilder::CustomAttributeBuilder(bool with_prolog) {
  if (with_prolog) put_u16(bytes, 0x0001);
}
CustomAttributeBuilder& CustomAttributeBuilder::boolean(bool v) { return u8(v ? 1 : 0); }
CustomAttributeBuilder& CustomAttributeBuilder::u8(uint8_t v) { put_u8(bytes, v); return *this; }
CustomAttributeBuilder& CustomAttributeBuilder::u16(uint16_t v) { put_u16(bytes, v); return *this; }
CustomAttributeBuilder& CustomAttributeBuilder::u32(uint32_t v) { put_u32(bytes, v); return *this; }
CustomAttributeBuilder& CustomAttributeBuilder::u64(uint64_t v) { put_u64(bytes, v); return *this; }
// The bit pattern is copied unchanged, so NaN payloads and negative zero survive; 1.0f is written
// as 00 00 80 3F.
CustomAttributeBuilder& CustomAttributeBuilder::r4(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  return u32(bits);
}
CustomAttributeBuilder& CustomAttributeBuilder::r8(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  return u64(bits);
}
CustomAttributeBuilder& CustomAttributeBuilder::string(std::optional<std::string_view> v) {
  // A null string is the single byte FF, which no compressed length can start with; an empty
  // string is 00, so the two stay distinct.
  if (!v) return u8(0xFF);
  put_compressed(bytes, static_cast<uint32_t>(v->size()));
  bytes.insert(bytes.end(), v->begin(), v->end());
  return *this;
}
// The length is a fixed four bytes, not compressed. All bits set means a null array, while 0 means
// an empty one.
CustomAttributeBuilder& CustomAttributeBuilder::array_length(std::optional<uint32_t> n) {
  return u32(n ? *n : 0xFFFFFFFFu);
}
CustomAttributeBuilder& CustomAttributeBuilder::elem_type(ElementType et) { return u8(et); }
CustomAttributeBuilder& CustomAttributeBuilder::enum_type(std::string_view name) {
  return u8(ET_CA_ENUM).string(name);
}
CustomAttributeBuilder& CustomAttributeBuilder::szarray_type(ElementType et) {
  return u8(ET_SZARRAY).u8(et);
}
// Follows the fixed arguments and is needed even when there are no named ones, as 00 00.
CustomAttributeBuilder& CustomAttributeBuilder::num_named(uint16_t n) { return u16(n); }
// Starts one named argument; its type, name and value must follow in that order.
CustomAttributeBuilder& CustomAttributeBuilder::named(bool is_property) {
  return u8(is_property ? ET_CA_PROPERTY : ET_CA_FIELD);
}
CustomAttributeBuilder& CustomAttributeBuilder::name(std::string_view n) { return string(n); }
CustomAttributeBuilder& CustomAttributeBuilder::raw(const Bytes& b) {
  bytes.insert(bytes.end(), b.begin(), b.end());
  return *this;
}

// ---------------------------------------------------------------------------
// Marshalling descriptors

namespace {
// The count is in bytes, not characters, and there is no terminator; an empty string is the single
// byte 00.
void put_counted_utf8(Bytes& out, std::string_view s) {
  put_compressed(out, static_cast<uint32_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}
}  // namespace

MarshalBuilder& MarshalBuilder::native(uint8_t nt) { bytes.push_back(nt); return *this; }
MarshalBuilder& MarshalBuilder::compressed(uint32_t v) { put_compressed(bytes, v); return *this; }
// The trailing fields are known only by their position, so the first absent one ends the
// descriptor. A `num_elem` given without `param_num` is therefore not written.
MarshalBuilder& MarshalBuilder::lparray(uint8_t elem, std::optional<uint32_t> param_num,
                                        std::optional<uint32_t> num_elem,
                                        std::optional<uint32_t> flags) {
  native(NATIVE_ARRAY).native(elem);
  if (!param_num) return *this;
  compressed(*param_num);
  if (!num_elem) return *this;
  compressed(*num_elem);
  if (!flags) return *this;
  return compressed(*flags);
}
MarshalBuilder& MarshalBuilder::fixed_array(uint32_t size, std::optional<uint8_t> elem) {
  native(NATIVE_FIXEDARRAY).compressed(size);
  if (elem) native(*elem);
  return *this;
}
MarshalBuilder& MarshalBuilder::fixed_sys_string(uint32_t size) {
  return native(NATIVE_FIXEDSYSSTRING).compressed(size);
}
// `user_type` is written only after a `vt`, because a reader could not tell which field it has
// otherwise.
MarshalBuilder& MarshalBuilder::safe_array(std::optional<uint32_t> vt,
                                           std::optional<std::string_view> user_type) {
  native(NATIVE_SAFEARRAY);
  if (!vt) return *this;
  compressed(*vt);
  if (user_type) put_counted_utf8(bytes, *user_type);
  return *this;
}
// All four strings are written even when empty, so each keeps its place.
MarshalBuilder& MarshalBuilder::custom(std::string_view guid, std::string_view native_name,
                                       std::string_view managed_type, std::string_view cookie) {
  native(NATIVE_CUSTOMMARSHALER);
  put_counted_utf8(bytes, guid);
  put_counted_utf8(bytes, native_name);
  put_counted_utf8(bytes, managed_type);
  put_counted_utf8(bytes, cookie);
  return *this;
}
MarshalBuilder& MarshalBuilder::raw(const Bytes& b) {
  bytes.insert(bytes.end(), b.begin(), b.end());
  return *this;
}

// ---------------------------------------------------------------------------
// Method bodies

namespace {
// Small clauses have 16-bit offsets and 8-bit lengths. A section has one format for all its
// clauses, so a single try block of 256 bytes moves every clause to the fat format.
bool clause_fits_small(const ExceptionClause& c) {
  return c.try_offset <= 0xFFFF && c.try_length <= 0xFF && c.handler_offset <= 0xFFFF &&
         c.handler_length <= 0xFF && c.flags <= 0xFFFF;
}
}  // namespace

Bytes encode_method_body(const MethodBody& body, uint32_t locals_token) {
  // A raw body goes out as it is; `locals_token` and the other fields of `body` have no effect
  // then.
  if (body.raw) return *body.raw;
  Bytes out;
  const uint32_t code_size = static_cast<uint32_t>(body.il.size());
  // Upper bound: fat header, code, padding, section header and fat clauses.
  out.reserve(12 + code_size + 3 + 4 + 24 * body.clauses.size());
  // A tiny header holds nothing but a 6-bit code size, and readers assume a stack of 8 with no
  // locals or clauses. Whatever departs from that needs the fat header.
  const bool tiny = !body.force_fat && code_size < 64 && locals_token == 0 && body.clauses.empty() &&
                    body.max_stack <= 8 && !body.init_locals && !body.fat_header_size;
  if (tiny) {
    // Ten bytes of code give (10 << 2) | 2 = 0x2A.
    out.push_back(static_cast<uint8_t>((code_size << 2) | 0x2));
    out.insert(out.end(), body.il.begin(), body.il.end());
    return out;
  }
  // 0x3 marks the fat format, 0x8 says that sections follow the code, and 0x10 asks for zeroed
  // locals.
  uint16_t flags = 0x3;
  if (!body.clauses.empty()) flags |= 0x8;
  if (body.init_locals) flags |= 0x10;
  // The header size is counted in 4-byte units, so 3 stands for 12 bytes. An override changes only
  // this nibble; the same 12 bytes are written.
  const uint16_t size_nibble = body.fat_header_size ? (*body.fat_header_size & 0xF) : 3;
  put_u16(out, static_cast<uint16_t>(flags | (size_nibble << 12)));
  put_u16(out, body.max_stack);
  put_u32(out, code_size);
  put_u32(out, locals_token);
  out.insert(out.end(), body.il.begin(), body.il.end());
  // Padding is added only when a section follows. It is counted from the start of the body, so the
  // body itself must be placed on a 4-byte boundary for the section to be aligned.
  if (body.clauses.empty()) return out;

  while (out.size() % 4) out.push_back(0);
  // The small section's size is one byte: 20 clauses make 4 + 12 * 20 = 244, but 21 would make
  // 256.
  bool small = !body.force_fat_sections && body.clauses.size() <= 20;
  for (const ExceptionClause& c : body.clauses) small = small && clause_fits_small(c);
  const size_t n = body.clauses.size();
  if (small) {
    out.push_back(0x01);
    out.push_back(static_cast<uint8_t>(4 + 12 * n));
    put_u16(out, 0);
    for (const ExceptionClause& c : body.clauses) {
      put_u16(out, static_cast<uint16_t>(c.flags));
      put_u16(out, static_cast<uint16_t>(c.try_offset));
      put_u8(out, static_cast<uint8_t>(c.try_length));
      put_u16(out, static_cast<uint16_t>(c.handler_offset));
      put_u8(out, static_cast<uint8_t>(c.handler_length));
      put_u32(out, c.class_token_or_filter);
    }
  } else {
    const size_t data_size = 4 + 24 * n;
    // The fat section's size has 24 bits, enough for 699050 clauses.
    if (data_size > 0xFFFFFF) throw Error("too many exception clauses");
    out.push_back(0x41);
    out.push_back(static_cast<uint8_t>(data_size));
    out.push_back(static_cast<uint8_t>(data_size >> 8));
    out.push_back(static_cast<uint8_t>(data_size >> 16));
    for (const ExceptionClause& c : body.clauses) {
      put_u32(out, c.flags);
      put_u32(out, c.try_offset);
      put_u32(out, c.try_length);
      put_u32(out, c.handler_offset);
      put_u32(out, c.handler_length);
      put_u32(out, c.class_token_or_filter);
    }
  }
  return out;
}

// The prefix byte of a two-byte opcode goes first, so 0xFE01 is written as FE 01, unlike the
// little-endian operands.
ILBuilder& ILBuilder::op(uint16_t opcode) {
  if (opcode > 0xFF) body.il.push_back(static_cast<uint8_t>(opcode >> 8));
  body.il.push_back(static_cast<uint8_t>(opcode));
  return *this;
}
ILBuilder& ILBuilder::u8(uint8_t v) { body.il.push_back(v); return *this; }
ILBuilder& ILBuilder::i32(int32_t v) { put_u32(body.il, static_cast<uint32_t>(v)); return *this; }
ILBuilder& ILBuilder::i64(int64_t v) { put_u64(body.il, static_cast<uint64_t>(v)); return *this; }
ILBuilder& ILBuilder::token(uint32_t tok) {
  // Noted before the operand is appended, so the entry points at the token's first byte and not
  // past it.
  body.token_offsets.push_back(offset());
  put_u32(body.il, tok);
  return *this;
}

// ---------------------------------------------------------------------------

Bytes write_runtime_config(const std::vector<std::pair<std::string, std::string>>& properties) {
  // The pair count comes first, then each key and value in the given order, duplicates included:
  // one pair "a", "b" gives 01 01 61 01 62.
  Bytes out;
  put_compressed(out, static_cast<uint32_t>(properties.size()));
  for (const auto& [key, value] : properties) {
    put_counted_utf8(out, key);
    put_counted_utf8(out, value);
  }
  return out;
}

void put_us_entry(Bytes& out, const std::u16string& s) {
  // The length counts bytes and includes the final flag byte: "Hi" is 05 48 00 69 00 00, and an
  // empty string is 01 00.
  put_compressed(out, static_cast<uint32_t>(2 * s.size() + 1));
  uint8_t special = 0;
  for (char16_t c : s) {
    put_u16(out, static_cast<uint16_t>(c));
    const unsigned lo = c & 0xFF;
    // One such character sets the flag for the whole string: anything above 0xFF, most control
    // characters, the apostrophe, the hyphen and DEL. Tab and line breaks do not set it.
    if ((c >> 8) != 0 || (lo >= 0x01 && lo <= 0x08) || (lo >= 0x0E && lo <= 0x1F) || lo == 0x27 ||
        lo == 0x2D || lo == 0x7F)
      special = 1;
  }
  out.push_back(special);
}

std::u16string utf8_to_utf16(std::string_view s) {
  std::u16string out;
  size_t i = 0;
  // Always throws, so the code after a call to it runs only for input that passed the check.
  auto bad = [] { throw Error("invalid UTF-8 text"); };
  while (i < s.size()) {
    uint32_t c = static_cast<uint8_t>(s[i]);
    size_t extra;
    // The smallest code point that needs this many bytes; a lower result is an overlong form, such
    // as C0 80 for 0, and is refused below.
    uint32_t min;
    if (c < 0x80) { extra = 0; min = 0; }
    else if ((c & 0xE0) == 0xC0) { extra = 1; c &= 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; c &= 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; c &= 0x07; min = 0x10000; }
    else { bad(); extra = 0; min = 0; }
    // The last continuation byte is at i + extra, so a sequence cut off by the end of the text
    // stops here before it is read.
    if (i + extra >= s.size()) bad();
    for (size_t k = 1; k <= extra; ++k) {
      uint8_t b = static_cast<uint8_t>(s[i + k]);
      if ((b & 0xC0) != 0x80) bad();
      c = (c << 6) | (b & 0x3F);
    }
    // Surrogate code points are refused too, as UTF-8 may not carry them; they arise only from the
    // split below.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) bad();
    if (c >= 0x10000) {
      // The 20 bits left after the subtraction are split in two halves of 10: U+1F600 leaves
      // 0xF600, which gives D83D and DE00.
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
    i += extra + 1;
  }
  return out;
}

}  // namespace imagewriter
