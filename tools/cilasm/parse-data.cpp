// Values: constants of fields, parameters and properties, custom-attribute blobs (as bytes or typed values with
// named arguments), marshalling descriptors, .permissionset, and .data / .tls declarations.
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "tools/cilasm/parser-internal.h"

namespace cilasm {

// Every path either returns a constant or ends in fail, so the optional returned from here is
// never empty.
std::optional<Constant> Parser::constant_init() {
  Constant c;
  Pos p = cur_.pos;
  if (cur_.kind == Tok::String) {
    c.elem = iw::ET_STRING;
    c.bytes = utf16(qstring());
    return c;
  }
  if (accept_id("nullref")) {
    // A null reference is stored as a class-typed constant whose value is four zero bytes.
    c.elem = iw::ET_CLASS;
    iw::put_u32(c.bytes, 0);
    return c;
  }
  if (accept_id("bytearray")) {
    // The bytes become a string constant as they stand, without the UTF-16 conversion that a
    // quoted string goes through.
    c.elem = iw::ET_STRING;
    c.bytes = bytes();
    return c;
  }
  if (!constant_value(c)) fail(p, "expected a constant");
  return c;
}

// int8(1) ... float64(1.5), bool(true), char(65); nothing consumed when the current token is not one of them.
bool Parser::constant_value(Constant& c) {
  if (cur_.kind != Tok::Id) return false;
  std::string w = cur_.text;
  // "unsigned int32" is two tokens but the same type as "uint32". The second is checked with
  // peek() before the first is consumed, because callers rely on nothing being read when the
  // function returns false.
  if (w == "unsigned" && (peek().id("int8") || peek().id("int16") || peek().id("int32") || peek().id("int64"))) {
    adv();
    w = "u" + cur_.text;
  }
  uint8_t elem = primitive_type(w);
  if (!is_scalar_type(elem)) return false;
  adv();
  c.elem = elem;
  expect("(");
  c.bytes.clear();
  switch (c.elem) {
    case iw::ET_BOOLEAN: {
      uint8_t v;
      if (accept_id("true")) v = 1;
      else if (accept_id("false")) v = 0;
      else v = integer() != 0;
      c.bytes.push_back(v);
      break;
    }
    case iw::ET_CHAR: case iw::ET_I2: case iw::ET_U2:
      // The range covers the signed and the unsigned reading of the width, whichever type was
      // named, since only the bits are stored: -1 and 65535 both give 0xFFFF. The 8- and 32-bit
      // cases do the same.
      iw::put_u16(c.bytes, (uint16_t)int_in(-0x8000, 0xFFFF, "value"));
      break;
    case iw::ET_I1: case iw::ET_U1: c.bytes.push_back((uint8_t)int_in(-0x80, 0xFF, "value")); break;
    case iw::ET_I4: case iw::ET_U4: iw::put_u32(c.bytes, (uint32_t)int_in(INT32_MIN, UINT32_MAX, "value")); break;
    case iw::ET_I8: case iw::ET_U8: iw::put_u64(c.bytes, (uint64_t)integer()); break;
    case iw::ET_R4: {
      // A hexadecimal integer is the bit pattern of the float, not its numeric value:
      // float32(0x3F800000) is 1.0, while float32(1) goes through floating() and is also 1.0. This
      // form can express exact bits such as a particular NaN.
      if (cur_.kind == Tok::Int && cur_.text.size() > 2 && cur_.text[1] == 'x') {
        iw::put_u32(c.bytes, (uint32_t)int_in(0, UINT32_MAX, "value"));
      } else {
        float f = (float)floating();
        uint32_t u;
        // memcpy takes the bits of the float unchanged; a cast to an integer would convert the
        // value, and a pointer cast would break the aliasing rules.
        std::memcpy(&u, &f, 4);
        iw::put_u32(c.bytes, u);
      }
      break;
    }
    case iw::ET_R8: {
      // As for float32: a hexadecimal integer gives the 64 bits of the double directly.
      if (cur_.kind == Tok::Int && cur_.text.size() > 2 && cur_.text[1] == 'x') {
        iw::put_u64(c.bytes, (uint64_t)integer());
      } else {
        double f = floating();
        uint64_t u;
        std::memcpy(&u, &f, 8);
        iw::put_u64(c.bytes, u);
      }
      break;
    }
  }
  expect(")");
  return true;
}

// marshal ( native type )
std::vector<uint8_t> Parser::marshal() {
  expect("(");
  std::vector<uint8_t> b;
  // "marshal()" is allowed and gives an empty descriptor.
  if (!cur_.punct(")")) native_type(b);
  expect(")");
  return b;
}

// Appends one native type to `b`. Simple types only set `code`, which is written at the end, after
// a check for an array suffix. Types with operands of their own (fixed, safearray, custom) write
// everything themselves and return early, so no suffix is read after them.
void Parser::native_type(std::vector<uint8_t>& b) {
  Pos p = cur_.pos;
  // A fixed array calls this function again for its element type, so the depth of the input
  // becomes the depth of the recursion.
  Nesting level(*this, p);
  std::string w = cur_.kind == Tok::Id ? cur_.text : "";
  static const std::unordered_map<std::string, uint8_t> simple = {
      {"bool", 0x02},    {"int8", 0x03},        {"uint8", 0x04},    {"int16", 0x05},     {"uint16", 0x06},
      {"int32", 0x07},   {"uint32", 0x08},      {"int64", 0x09},    {"uint64", 0x0a},    {"float32", 0x0b},
      {"float64", 0x0c}, {"currency", 0x0f},    {"bstr", 0x13},     {"lpstr", 0x14},     {"lpwstr", 0x15},
      {"lptstr", 0x16},  {"iunknown", 0x19},    {"idispatch", 0x1a}, {"struct", 0x1b},   {"interface", 0x1c},
      {"int", 0x1f},     {"byvalstr", 0x22},    {"tbstr", 0x24},    {"method", 0x26},    {"lpstruct", 0x2b},
      {"error", 0x2d},   {"asany", 0x28},       {"void", 0x01},     {"lpvoid", 0x2b},    {"syschar", 0x0b}};
  uint8_t code = 0;
  if (w == "unsigned") {
    adv();
    w = cur_.text;
    code = w == "int8" ? 0x04 : w == "int16" ? 0x06 : w == "int32" ? 0x08 : w == "int64" ? 0x0a : w == "int" ? 0x20 : 0;
    if (!code) fail(p, "bad native type");
    adv();
  } else if (w == "ansi") {
    adv();
    expect_id("bstr");
    code = 0x23;
  } else if (w == "variant") {
    adv();
    expect_id("bool");
    code = 0x25;
  } else if (w == "fixed") {
    adv();
    if (accept_id("sysstring")) {
      expect("[");
      b.push_back(0x17);
      // 0x1FFFFFFF is the largest number that a compressed metadata integer can hold.
      iw::put_compressed(b, (uint32_t)int_in(0, 0x1FFFFFFF, "size"));
      expect("]");
    } else {
      expect_id("array");
      expect("[");
      b.push_back(0x1e);
      iw::put_compressed(b, (uint32_t)int_in(0, 0x1FFFFFFF, "size"));
      expect("]");
      // The element type of a fixed array is optional; when the ')' of "marshal(" follows
      // directly, only the count is written.
      if (!cur_.punct(")")) native_type(b);
    }
    return;
  } else if (w == "safearray") {
    adv();
    b.push_back(0x1d);
    // The element type is optional here too: without a word after "safearray" only the tag byte is
    // written.
    if (cur_.kind == Tok::Id) {
      static const std::unordered_map<std::string, uint8_t> vt = {
          {"int16", 2}, {"int32", 3}, {"float32", 4}, {"float64", 5}, {"bstr", 8}, {"error", 10}, {"bool", 11},
          {"variant", 12}, {"int8", 16}, {"uint8", 17}, {"int64", 20}, {"int", 22}};
      auto it = vt.find(cur_.text);
      if (it == vt.end()) fail(cur_.pos, "bad variant type");
      iw::put_compressed(b, it->second);
      adv();
    }
    return;
  } else if (w == "custom") {
    adv();
    expect("(");
    std::vector<std::string> parts;
    do parts.push_back(qstring());
    while (accept(","));
    expect(")");
    if (parts.size() != 2 && parts.size() != 4) fail(p, "custom marshaller needs 2 or 4 strings");
    b.push_back(0x2c);
    // The descriptor has four strings in any case. The short form gives the last two, so
    // custom("A", "B") is written as "", "", "A", "B".
    if (parts.size() == 2) parts = {"", "", parts[0], parts[1]};
    for (auto& s : parts) put_ser_string(b, s);
    return;
  } else if (w == "native") {
    adv();
    if (accept_id("unsigned")) {
      expect_id("int");
      code = 0x20;
    } else {
      expect_id("int");
      code = 0x1f;
    }
  } else if (w.empty() && cur_.punct("[")) {
    code = 0x50;  // array of unspecified element type
  } else {
    auto it = simple.find(w);
    if (it == simple.end()) fail(p, "bad native type '" + cur_.text + "'");
    code = it->second;
    adv();
  }
  // The array tag goes before the element code, which is why `code` has not been written yet. For
  // int32 (0x07): "[]" gives 2a 07, "[5]" gives 2a 07 00 05, "[+1]" gives 2a 07 01 and "[5+1]"
  // gives 2a 07 01 05.
  if (cur_.punct("[")) {
    // element[] / element[N] / element[+P] / element[N+P]: an array with optional parameter index and count
    adv();
    b.push_back(0x2a);
    b.push_back(code);
    std::optional<int64_t> count, param;
    if (cur_.kind == Tok::Int) count = integer();
    if (accept("+")) param = integer();
    expect("]");
    // The parameter index precedes the count in the descriptor although the source has them the
    // other way round. A count alone needs an index of 0 before it, or it would be read as the
    // index.
    if (param || count) iw::put_compressed(b, (uint32_t)param.value_or(0));
    if (count) iw::put_compressed(b, (uint32_t)*count);
    return;
  }
  b.push_back(code);
}

SecurityDecl Parser::permissionset() {
  SecurityDecl s;
  s.pos = cur_.pos;
  adv();
  static const std::unordered_map<std::string, uint16_t> actions = {
      {"request", 1},       {"demand", 2},        {"assert", 3},         {"deny", 4},
      {"permitonly", 5},    {"linkcheck", 6},     {"inheritcheck", 7},   {"reqmin", 8},
      {"reqopt", 9},        {"reqrefuse", 10},    {"prejitgrant", 11},   {"prejitdeny", 12},
      {"noncasdemand", 13}, {"noncaslinkdemand", 14}, {"noncasinheritance", 15}};
  auto it = actions.find(cur_.text);
  if (cur_.kind != Tok::Id || it == actions.end()) fail_here("a security action");
  s.action = it->second;
  adv();
  expect("=");
  // The word "bytearray" is optional; the bytes after it are read in the same way.
  if (accept_id("bytearray")) s.blob = bytes();
  else s.blob = bytes();
  return s;
}

// .data [tls] [L =] items
void Parser::data_decl() {
  DataDecl dd;
  dd.pos = cur_.pos;
  dd.tls = cur_.text == ".tls";
  adv();
  // Thread-local data can be written as ".tls" or ".data tls". The word "cil" is accepted and has
  // no effect.
  if (accept_id("tls")) dd.tls = true;
  else accept_id("cil");
  // An item also starts with a word, as in "int32(5)", so a name counts as a label only when "="
  // follows it.
  if (is_name() && peek().punct("=")) {
    dd.label = dotted();
    expect("=");
  }
  if (accept("{")) {
    // The items of a braced list are appended to one buffer without padding, so they lie next to
    // each other under a single label.
    do data_item(dd.bytes);
    while (accept(","));
    expect("}");
  } else {
    data_item(dd.bytes);
  }
  m_.data.push_back(std::move(dd));
}

void Parser::data_item(std::vector<uint8_t>& out) {
  Pos p = cur_.pos;
  if (accept_id("bytearray")) {
    auto b = bytes();
    out.insert(out.end(), b.begin(), b.end());
    return;
  }
  if (accept_id("char")) {
    expect("*");
    expect("(");
    auto b = utf16(qstring());
    expect(")");
    out.insert(out.end(), b.begin(), b.end());
    // The string is written as UTF-16 with a two-byte zero after it; the terminator is not part of
    // the source text.
    iw::put_u16(out, 0);
    return;
  }
  std::string w = cur_.kind == Tok::Id ? cur_.text : "";
  // The sign marks the kind and the magnitude the size: -4 and -8 are the floats, positive widths
  // are integers, and 0 means the word is no data type.
  int width = w == "int8" ? 1 : w == "int16" ? 2 : w == "int32" ? 4 : w == "int64" ? 8 : w == "float32" ? -4
            : w == "float64" ? -8 : 0;
  if (!width) fail(p, "expected a data item");
  adv();
  std::vector<uint8_t> one;
  if (accept("(")) {
    if (width == -4) {
      float f = (float)floating();
      uint32_t u;
      std::memcpy(&u, &f, 4);
      iw::put_u32(one, u);
    } else if (width == -8) {
      double f = floating();
      uint64_t u;
      std::memcpy(&u, &f, 8);
      iw::put_u64(one, u);
    } else {
      uint64_t v = (uint64_t)integer();
      // Integers go out low byte first: int32(258) gives 02 01 00 00.
      for (int i = 0; i < width; i++) one.push_back((uint8_t)(v >> (8 * i)));
    }
    expect(")");
  } else {
    // An item without a value reserves zeroed space of its size, so "int32[4]" is 16 zero bytes.
    one.assign((size_t)std::abs(width), 0);
  }
  int64_t count = 1;
  if (accept("[")) {
    // The count repeats the finished element: int16(7)[3] writes 07 00 three times, six bytes. A
    // count of 0 writes nothing, and the upper limit of 2^28 bounds the loop below.
    count = int_in(0, 1 << 28, "repeat count");
    expect("]");
  }
  for (int64_t i = 0; i < count; i++) out.insert(out.end(), one.begin(), one.end());
}

// .custom [(owner)] ctor [= (bytes) | = { typed } | = "string"]: into `target`, or with an owner (a type, or after
// "method" or "field" a member reference) into the module's attributes of named owners.
void Parser::custom_into(std::vector<CustomAttr>& target) {
  Pos p = cur_.pos;
  adv();
  // A "(" right after .custom is what marks an owner. Without it the attribute goes to the target
  // the caller chose; with it `target` is left untouched.
  if (!accept("(")) return target.push_back(custom_attr(p));
  OwnedCustomAttr o;
  if (accept_id("method")) o.method = std::make_unique<MethodRef>(method_ref(true));
  else if (accept_id("field")) o.field = std::make_unique<FieldRef>(field_ref());
  else o.type = std::make_unique<TypeNode>(type_spec());
  expect(")");
  // Records the class whose body is being read, since the attribute is stored in a list of the
  // module, away from that class.
  o.scope = class_;
  o.attr = custom_attr(p);
  m_.owned_customs.push_back(std::move(o));
}

// The constructor and value of a custom attribute written at `p`.
CustomAttr Parser::custom_attr(Pos p) {
  CustomAttr c;
  c.pos = p;
  c.ctor = method_ref(false);
  if (accept("=")) {
    // Set only when "=" is present, so an attribute with an empty value can be told from one with
    // no value.
    c.has_blob = true;
    if (cur_.punct("(")) {
      c.blob = bytes();
    } else if (accept("{")) {
      typed_blob(c.blob);
    } else if (cur_.kind == Tok::String) {
      std::string s = qstring();
      // The characters of the string are the blob itself; no prolog or length is added, unlike in
      // the typed form.
      c.blob.assign(s.begin(), s.end());
    } else {
      fail_here("'(' or '{'");
    }
  }
  return c;
}

// Name of a type for custom-attribute blobs: "Ns.Outer+Inner[, Assembly]".
std::string Parser::reflection_name(const ClassName& cn) {
  std::string s;
  for (size_t i = 0; i < cn.path.size(); i++) s += (i ? "+" : "") + cn.path[i];
  // A type of the core library gets no assembly part. For the other assembly scopes the name is
  // appended, after an alias has been replaced by the real name: an alias exists only in the
  // source, and this string ends up in the image.
  if (cn.scope == ClassName::Assembly && cn.scope_name[0] != '\x01') {
    std::string asmname = cn.scope_name;
    for (auto& r : m_.asm_refs)
      if (r.alias == cn.scope_name) asmname = r.name;
    s += ", " + asmname;
  }
  return s;
}

// Writes the type in front of a value: the array tag, the element code and, for an enum, its name.
// It is used for named arguments and boxed values; positional ones need no type, as the
// constructor's signature gives it.
void Parser::ca_type_bytes(const CaType& t, std::vector<uint8_t>& out) {
  if (t.array) out.push_back(iw::ET_SZARRAY);
  out.push_back(t.elem);
  if (t.elem == iw::ET_CA_ENUM) put_ser_string(out, t.enum_name);
}

// Returns false with nothing consumed when the current token starts no attribute type, which lets
// each caller give its own message. A bad enum type fails inside instead.
bool Parser::ca_type(CaType& t) {
  if (cur_.kind != Tok::Id) return false;
  if (cur_.text == "enum") {
    adv();
    t.elem = iw::ET_CA_ENUM;
    TypeNode tn = type_spec();
    if (!tn.cls) fail(tn.pos, "enum type must be a class name");
    t.enum_name = reflection_name(*tn.cls);
  } else {
    // Scalars and strings as in signatures; "type" and "object" (a boxed value) have their own codes.
    uint8_t elem = cur_.text == "type"     ? (uint8_t)iw::ET_CA_TYPE
                   : cur_.text == "object" ? (uint8_t)iw::ET_CA_BOXED
                                           : primitive_type(cur_.text);
    bool value_type = is_scalar_type(elem) || elem == iw::ET_STRING || elem == iw::ET_CA_TYPE || elem == iw::ET_CA_BOXED;
    if (!value_type) return false;
    t.elem = elem;
    adv();
  }
  if (cur_.punct("[") && peek().punct("]")) {
    adv();
    adv();
    t.array = true;
  }
  return true;
}

void Parser::ca_scalar(const CaType& t, std::vector<uint8_t>& out) {
  switch (t.elem) {
    case iw::ET_STRING:
      // A null string is the single byte 0xFF, which differs from an empty string, written as a
      // length of 0.
      if (accept_id("nullref")) out.push_back(0xFF);
      else put_ser_string(out, cur_.kind == Tok::SqString ? name() : qstring());
      return;
    case iw::ET_CA_TYPE:
      if (accept_id("nullref")) {
        out.push_back(0xFF);
      } else if (cur_.kind == Tok::String) {
        put_ser_string(out, qstring());
      } else {
        TypeNode tn = type_spec();
        if (!tn.cls) fail(tn.pos, "type() needs a class name");
        put_ser_string(out, reflection_name(*tn.cls));
      }
      return;
    case iw::ET_CA_BOXED: {
      // A boxed value may itself be "object(...)", so this case can recurse through ca_values.
      Nesting level(*this, cur_.pos);
      CaType inner;
      if (!ca_type(inner)) fail_here("a typed value");
      // A reader knows only that an object is expected, so the actual type has to precede the
      // value.
      ca_type_bytes(inner, out);
      expect("(");
      ca_values(inner, out);
      expect(")");
      return;
    }
    case iw::ET_CA_ENUM: {
      // The size of the enum's underlying type is not known here. A plain number is written as
      // four bytes; an enum of another size needs a typed value, so that uint8(3) writes one byte.
      Constant c;
      if (cur_.kind == Tok::Id && constant_value(c)) {
        out.insert(out.end(), c.bytes.begin(), c.bytes.end());
      } else {
        iw::put_u32(out, (uint32_t)int_in(INT32_MIN, UINT32_MAX, "enum value"));
      }
      return;
    }
    case iw::ET_BOOLEAN:
      out.push_back(accept_id("true") ? 1 : accept_id("false") ? 0 : integer() != 0);
      return;
    case iw::ET_R4: {
      float f = (float)floating();
      uint32_t u;
      std::memcpy(&u, &f, 4);
      iw::put_u32(out, u);
      return;
    }
    case iw::ET_R8: {
      double f = floating();
      uint64_t u;
      std::memcpy(&u, &f, 8);
      iw::put_u64(out, u);
      return;
    }
    default: {
      // Relies on the numeric order of the element codes: the 1-byte integers come first, then
      // those of 2, 4 and 8 bytes. Char sorts below them and would get width 1, so the next line
      // corrects it to 2.
      int width = t.elem <= iw::ET_U1 ? 1 : t.elem <= iw::ET_U2 ? 2 : t.elem <= iw::ET_U4 ? 4 : 8;
      if (t.elem == iw::ET_CHAR) width = 2;
      uint64_t v = (uint64_t)integer();
      for (int i = 0; i < width; i++) out.push_back((uint8_t)(v >> (8 * i)));
    }
  }
}

// Values inside "T(...)": one scalar, or for arrays a count then the elements.
void Parser::ca_values(const CaType& t, std::vector<uint8_t>& out) {
  if (!t.array) return ca_scalar(t, out);
  if (accept_id("nullref")) {
    // A null array has the count 0xFFFFFFFF and no elements; an empty one has the count 0.
    iw::put_u32(out, 0xFFFFFFFF);
    return;
  }
  CaType e = t;
  e.array = false;
  // The count must precede the elements but is known only after reading them, so they are gathered
  // separately. Three int32 values give a count of 3 and 12 bytes, 16 in all. Commas between
  // elements are optional.
  std::vector<uint8_t> items;
  uint32_t n = 0;
  while (!cur_.punct(")")) {
    ca_scalar(e, items);
    n++;
    accept(",");
  }
  iw::put_u32(out, n);
  out.insert(out.end(), items.begin(), items.end());
}

void Parser::typed_blob(std::vector<uint8_t>& out) {
  // The blob starts with the fixed prolog 01 00, and whatever `out` held is replaced.
  out = {0x01, 0x00};
  // Positional values go straight into `out`, while named arguments wait here, because their
  // number has to be written between the two groups.
  std::vector<uint8_t> named;
  uint16_t nnamed = 0;
  while (!accept("}")) {
    if (cur_.id("field") || cur_.id("property")) {
      named.push_back(cur_.text == "field" ? iw::ET_CA_FIELD : iw::ET_CA_PROPERTY);
      adv();
      CaType t;
      if (!ca_type(t)) fail_here("a custom-attribute value type");
      // A named argument is written as its field or property tag, its type, its name and then its
      // value, so this order of calls must stay.
      ca_type_bytes(t, named);
      put_ser_string(named, name_or_string());
      expect("=");
      CaType vt;
      if (!ca_type(vt)) fail_here("a typed value");
      expect("(");
      ca_values(vt, named);
      expect(")");
      nnamed++;
      continue;
    }
    CaType t;
    if (!ca_type(t)) fail_here("a typed custom-attribute value");
    if (t.array && !cur_.punct("(")) {
      // "int32[3](1 2 3)": the count is written as well; the values define it
    }
    expect("(");
    ca_values(t, out);
    expect(")");
  }
  // The number of named arguments is written even when it is 0, so "{ }" gives a blob of four
  // bytes: the prolog and a zero count.
  iw::put_u16(out, nnamed);
  out.insert(out.end(), named.begin(), named.end());
}

}  // namespace cilasm
