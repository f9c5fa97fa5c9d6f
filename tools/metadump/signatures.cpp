// metadump's signature report (see signatures.h). The blobs are decoded here,
// with nothing resolved: a class or value type is printed by the name its
// TypeDef or TypeRef row gives, so an image whose references are missing
// (the core library included) prints as fully as any other. Every read is
// bounded by the blob's end and nesting by VEXA_MAX_TYPE_NESTING; a blob that
// breaks either is reported as a failed signature.
#include "tools/metadump/signatures.h"

#include <stdio.h>

#include <vector>

#include "metadata/image/metadata-tables.h"
#include "metadata/loader/method-body.h"
#include "metadata/loader/signatures.h"
#include "metadata/loader/types.h"
#include "tools/metadump/names.h"
#include "utils/little-endian.h"
#include "utils/string-join.h"

namespace metadump {

namespace {

std::string hex(uint32_t v) {
  char buf[16];
  snprintf(buf, sizeof buf, "0x%08x", v);
  return buf;
}

// One blob being decoded; the first failure is kept in `error`.
class BlobReader {
 public:
  // The reader borrows the bytes from p up to, but not including, end, so they must outlive it.
  BlobReader(VexaImage* image, const char* p, const char* end) : image_(image), p_(p), end_(end) {}

  const std::string& error() const { return error_; }
  bool at_end() const { return p_ == end_; }

  bool byte(uint8_t* b) {
    if (p_ >= end_) return fail("Truncated signature");
    *b = (uint8_t)*p_++;
    return true;
  }
  // Reads one compressed unsigned integer. `p_` is both the start and the place where the decoder
  // leaves the position after it.
  bool value(uint32_t* v) {
    if (!vexa_metadata_decode_value_bounded(p_, end_, v, &p_)) return fail("Truncated signature");
    return true;
  }
  bool signed_value(int32_t* v) {
    if (!vexa_metadata_decode_signed_value_bounded(p_, end_, v, &p_)) return fail("Truncated signature");
    return true;
  }
  // Returns false so that a caller can report and leave in one statement. Only the first reason is
  // kept: it is the one closest to the bad byte, and the callers unwinding afterwards cannot
  // replace it.
  bool fail(const std::string& why) {
    if (error_.empty()) error_ = why;
    return false;
  }

  // Param / RetType / local: custom modifiers, BYREF, PINNED (in any order) and a type.
  bool typed_item(std::string* out, int depth) {
    // Modifiers come before the type in the blob but are printed after it, so their text is held
    // back until the type has been decoded.
    std::string mods;
    bool byref = false, pinned = false;
    for (;;) {
      uint8_t b;
      if (p_ >= end_) return fail("Truncated signature");
      // This only peeks. A byte that is no prefix belongs to the type and must still be there when
      // type() reads it.
      b = (uint8_t)*p_;
      if (b == VEXA_TYPE_CMOD_REQD || b == VEXA_TYPE_CMOD_OPT) {
        p_++;
        uint32_t token;
        if (!type_token(&token)) return false;
        mods += std::string(b == VEXA_TYPE_CMOD_REQD ? " modreq(" : " modopt(") + hex(token) + ")";
      } else if (b == VEXA_TYPE_BYREF) {
        p_++;
        // A flag, not a count: a repeated BYREF still prints a single "&".
        byref = true;
      } else if (b == VEXA_TYPE_PINNED) {
        p_++;
        pinned = true;
      } else {
        break;
      }
    }
    if (!type(out, depth)) return false;
    *out += mods;
    // The suffix order is fixed whatever the order in the blob: PINNED, BYREF, int32 and BYREF,
    // PINNED, int32 both print "int32& pinned".
    if (byref) *out += "&";
    if (pinned) *out += " pinned";
    return true;
  }

  // Decodes one type, calling typed_item(), array(), generic_instance() or method() for the parts
  // nested in it. `out` is written only on success.
  bool type(std::string* out, int depth) {
    // Indexed directly by the element type code, so the order must follow the codes: int32 is
    // entry 8. Entry 0 only fills the place of a code that has no case below.
    static const char* const kNames[] = {"end",    "void",  "bool",   "char",   "int8",    "uint8",   "int16",
                                         "uint16", "int32", "uint32", "int64",  "uint64",  "float32", "float64",
                                         "string"};
    // Every recursive path comes back through here with a larger depth, so this test bounds the
    // stack a hostile or damaged blob can use. A depth equal to the limit is still accepted.
    if (depth > VEXA_MAX_TYPE_NESTING) return fail("Type nesting too deep");
    uint8_t t;
    if (!byte(&t)) return false;
    uint32_t token, n;
    std::string inner;
    switch (t) {
      case VEXA_TYPE_VOID: case VEXA_TYPE_BOOLEAN: case VEXA_TYPE_CHAR: case VEXA_TYPE_I1: case VEXA_TYPE_U1:
      case VEXA_TYPE_I2: case VEXA_TYPE_U2: case VEXA_TYPE_I4: case VEXA_TYPE_U4: case VEXA_TYPE_I8:
      case VEXA_TYPE_U8: case VEXA_TYPE_R4: case VEXA_TYPE_R8: case VEXA_TYPE_STRING:
        *out = kNames[t];
        return true;
      case VEXA_TYPE_TYPEDBYREF: *out = "typedref"; return true;
      case VEXA_TYPE_I: *out = "native int"; return true;
      case VEXA_TYPE_U: *out = "native uint"; return true;
      case VEXA_TYPE_OBJECT: *out = "object"; return true;
      case VEXA_TYPE_CLASS:
      case VEXA_TYPE_VALUETYPE:
        if (!type_token(&token)) return false;
        *out = (t == VEXA_TYPE_CLASS ? "class " : "valuetype ") + type_token_name(image_, token);
        return true;
      case VEXA_TYPE_VAR:
      case VEXA_TYPE_MVAR:
        if (!value(&n)) return false;
        *out = (t == VEXA_TYPE_VAR ? "!" : "!!") + std::to_string(n);
        return true;
      case VEXA_TYPE_PTR:
        // The pointed-to part goes through typed_item() because it may carry custom modifiers of
        // its own.
        if (!typed_item(&inner, depth + 1)) return false;
        *out = inner + "*";
        return true;
      case VEXA_TYPE_SZARRAY:
        if (!typed_item(&inner, depth + 1)) return false;
        *out = inner + "[]";
        return true;
      case VEXA_TYPE_ARRAY:
        // array() and generic_instance() get the current depth and add the one level themselves
        // when they decode their parts.
        return array(out, depth);
      case VEXA_TYPE_GENERICINST:
        return generic_instance(out, depth);
      case VEXA_TYPE_FNPTR:
        // The level is added here because method() hands its depth unchanged to the return type
        // and parameters. Passing false for `definition` lets a function pointer's signature
        // contain a sentinel.
        if (!method(&inner, false, depth + 1)) return false;
        *out = "method " + inner;
        return true;
      default:
        char buf[48];
        snprintf(buf, sizeof buf, "Invalid element type 0x%02x in a signature", t);
        return fail(buf);
    }
  }

  // MethodDefSig, MethodRefSig or StandAloneMethodSig.
  bool method(std::string* out, bool definition, int depth) {
    // Indexed by the low four bits of the first byte. The range check below must stay ahead of the
    // lookup, since those bits can hold values up to 15.
    static const char* const kConv[] = {"default", "unmanaged cdecl", "unmanaged stdcall", "unmanaged thiscall",
                                        "unmanaged fastcall", "vararg", "field", "locals", "property", "unmanaged",
                                        "instantiation"};
    uint8_t flags;
    uint32_t generic_count = 0, param_count;
    if (!byte(&flags)) return false;
    uint32_t conv = flags & 0x0F;
    // Field, locals and property share this numbering but mark other kinds of signature, so they
    // are refused even though they have names in the table.
    if (conv > VEXA_CALL_UNMANAGED || conv == VEXA_CALL_FIELD || conv == VEXA_CALL_LOCAL_SIG ||
        conv == VEXA_CALL_PROPERTY)
      return fail("Invalid method signature calling convention " + std::to_string(conv));
    // The generic parameter count is present only when bit 0x10 is set. Reading it unconditionally
    // would take the parameter count for it and shift everything after.
    if ((flags & 0x10) && !value(&generic_count)) return false;
    if (!value(&param_count)) return false;
    // A parameter takes at least one byte, so a count above the bytes left cannot be met. With 5
    // bytes left a count of 1000 is refused at once, before the loop starts.
    if (param_count > (uint32_t)(end_ - p_)) return fail("Invalid parameter count " + std::to_string(param_count));
    std::string text;
    if (flags & 0x20) text += "instance ";
    if (flags & 0x40) text += "explicit ";
    text += kConv[conv];
    if (generic_count) text += " <" + std::to_string(generic_count) + ">";
    std::string ret;
    if (!typed_item(&ret, depth)) return false;
    text += string_join(" ", ret, " (");
    bool sentinel = false;
    for (uint32_t i = 0; i < param_count; i++) {
      if (i) text += ", ";
      // The sentinel is a marker between parameters and uses up no parameter number, so the
      // parameter after it is read in the same pass. One before the second of two parameters gives
      // "int32, ..., string".
      if (p_ < end_ && (uint8_t)*p_ == VEXA_TYPE_SENTINEL) {
        // A method's own definition has no call-site arguments to separate, and a call signature
        // can be split only once.
        if (definition || sentinel) return fail("Unexpected sentinel in a method signature");
        p_++;
        sentinel = true;
        text += "..., ";
      }
      std::string param;
      if (!typed_item(&param, depth)) return false;
      text += param;
    }
    *out = text + ")";
    return true;
  }

  // LocalVarSig: 0x07, a count and that many locals.
  bool locals(std::string* out) {
    uint8_t kind;
    uint32_t count;
    if (!byte(&kind) || !value(&count)) return false;
    if (kind != 0x07) return fail("Not a local variables signature");
    // The same bound as for parameters: each local needs at least one byte.
    if (count > (uint32_t)(end_ - p_)) return fail("Invalid local variable count " + std::to_string(count));
    for (uint32_t i = 0; i < count; i++) {
      std::string local;
      if (!typed_item(&local, 0)) return false;
      *out += (i ? ", " : "") + local;
    }
    return true;
  }

 private:
  // TypeDefOrRefOrSpecEncoded: a compressed row index with two tag bits.
  bool type_token(uint32_t* token) {
    uint32_t coded;
    if (!value(&coded)) return false;
    // The low two bits choose among three tables, so tag 3 names none and is stopped before the
    // conversion. A coded value of 0x49 has tag 1 and row 0x12, which is TypeRef token 0x01000012.
    if ((coded & 3) == 3) return fail("Invalid type reference " + hex(coded) + " in a signature");
    *token = vexa_metadata_token_from_dor(coded);
    return true;
  }

  // Bounds the loop over dimensions and, through the two shape checks, both vectors: neither can
  // exceed 255 entries.
  static constexpr uint32_t kMaxArrayRank = 0xFF;

  bool array(std::string* out, int depth) {
    std::string element;
    uint32_t rank, numsizes, numlobounds;
    if (!typed_item(&element, depth + 1) || !value(&rank)) return false;
    // The runtime's reader refuses the same ranks; a rank it accepts keeps the text short.
    if (rank == 0 || rank > kMaxArrayRank) return fail("Invalid array rank");
    if (!value(&numsizes)) return false;
    // Tested before the vector is sized, so a damaged count cannot ask for a huge allocation.
    if (numsizes > rank) return fail("Invalid array shape");
    std::vector<uint32_t> sizes(numsizes);
    for (uint32_t& s : sizes)
      if (!value(&s)) return false;
    if (!value(&numlobounds)) return false;
    if (numlobounds > rank) return fail("Invalid array shape");
    std::vector<int32_t> lobounds(numlobounds);
    for (int32_t& lo : lobounds)
      if (!signed_value(&lo)) return false;
    // Sizes and lower bounds may each cover fewer dimensions than the rank. Rank 2 with sizes 3
    // and 4 and one lower bound of 0 prints "[0...2,4]"; rank 2 with neither prints "[,]".
    std::string text = element + "[";
    for (uint32_t i = 0; i < rank; i++) {
      if (i) text += ",";
      bool lo = i < numlobounds, size = i < numsizes;
      if (lo) text += std::to_string(lobounds[i]) + "...";
      // With a lower bound the upper bound is printed, otherwise the size. The sum is done in 64
      // bits because int32 plus uint32 would be unsigned: bound -5 and size 3 must give -3, not
      // 4294967293.
      if (size) text += lo ? std::to_string((int64_t)lobounds[i] + sizes[i] - 1) : std::to_string(sizes[i]);
    }
    *out = text + "]";
    return true;
  }

  bool generic_instance(std::string* out, int depth) {
    uint8_t kind;
    uint32_t token, argc;
    if (!byte(&kind)) return false;
    // The kind is checked but not printed: an instance reads "Ns.Pair<int32, string>" without
    // "class" or "valuetype".
    if (kind != VEXA_TYPE_CLASS && kind != VEXA_TYPE_VALUETYPE) return fail("Invalid generic instance kind");
    if (!type_token(&token) || !value(&argc)) return false;
    // An instance needs at least one argument, and each takes at least one byte.
    if (argc == 0 || argc > (uint32_t)(end_ - p_))
      return fail("Invalid generic argument count " + std::to_string(argc));
    std::string text = type_token_name(image_, token) + "<";
    for (uint32_t i = 0; i < argc; i++) {
      std::string arg;
      if (!typed_item(&arg, depth + 1)) return false;
      text += (i ? ", " : "") + arg;
    }
    *out = text + ">";
    return true;
  }

  // Used only to look up type names; the bytes come from `p_`, the next unread byte, which must
  // not pass `end_`. An empty `error_` means that nothing has failed.
  VexaImage* image_;
  const char* p_;
  const char* end_;
  std::string error_;
};

// Each call adds one line and raises exactly one of the two counters, for example "method
// 0x06000001 Main: error: Truncated signature".
void add(SignatureReport& r, const std::string& what, bool ok, const std::string& detail) {
  r.text += what + ": " + (ok ? "" : "error: ") + detail + "\n";
  if (ok) r.decoded++;
  else r.failed++;
}

// Decodes the blob at `index` with `decode` and adds the line for it.
template <typename Decode>
void add_blob(SignatureReport& r, VexaImage* image, const std::string& what, uint32_t index, Decode decode) {
  uint32_t len;
  const char* blob = vexa_metadata_blob_heap_bounded(image, index, &len);
  // The pointer must be tested before `len` is used to form the end of the blob.
  if (!blob) {
    add(r, what, false, "Signature blob lies outside the heap");
    return;
  }
  BlobReader reader(image, blob, blob + len);
  std::string text;
  // `decode` must report through fail() whenever it returns false, or the line would carry an
  // empty reason. Partial text is dropped in that case.
  bool ok = decode(reader, &text);
  add(r, what, ok, ok ? text : reader.error());
}

// The StandAloneSig token of a fat header's locals, or 0.
uint32_t locals_token(VexaImage* image, uint32_t rva) {
  uint32_t available = 0;
  const char* body = vexa_image_rva_map_bounded(image, rva, &available);
  // Low bits 3 mark the fat header, which is 12 bytes long and holds the locals token at offset 8.
  // A tiny header has no locals. A body that cannot be mapped also gives 0, so it adds no locals
  // line.
  if (!body || available < 12 || (body[0] & 3) != 3) return 0;
  return vexa_read32(body + 8);
}

}  // namespace

SignatureReport dump_signatures(VexaImage* image) {
  SignatureReport r;
  uint32_t methods = vexa_image_get_table_rows(image, VEXA_TABLE_METHOD);
  // Tokens number rows from 1 while the row decoder counts from 0, hence `i - 1` here and in the
  // loops below.
  for (uint32_t i = 1; i <= methods; i++) {
    uint32_t cols[VEXA_METHOD_SIZE];
    vexa_metadata_decode_table_row(image, VEXA_TABLE_METHOD, (int)i - 1, cols, VEXA_METHOD_SIZE);
    std::string what = "method " + hex(0x06000000 | i) + " " + vexa_metadata_string_heap(image, cols[VEXA_METHOD_NAME]);
    add_blob(r, image, what, cols[VEXA_METHOD_SIGNATURE], [](BlobReader& b, std::string* out) {
      return b.method(out, true, 0);
    });
    // An RVA of 0 means the method has no body, so there is no header to read.
    uint32_t token = cols[VEXA_METHOD_RVA] ? locals_token(image, cols[VEXA_METHOD_RVA]) : 0;
    if (!token) continue;
    uint32_t row = token & 0xFFFFFF;
    // The token comes from the method body and may be damaged. Table and row are checked before
    // the row is decoded; 0x11000003 passes as row 3 if the table has that many.
    if ((token >> 24) != VEXA_TABLE_STANDALONESIG || row == 0 ||
        row > vexa_image_get_table_rows(image, VEXA_TABLE_STANDALONESIG)) {
      add(r, "  locals", false, "Invalid local variables signature token " + hex(token));
      continue;
    }
    uint32_t blob = vexa_metadata_decode_table_row_col(image, VEXA_TABLE_STANDALONESIG, (int)row - 1,
                                                       VEXA_STANDALONESIG_SIGNATURE);
    add_blob(r, image, "  locals", blob, [](BlobReader& b, std::string* out) { return b.locals(out); });
  }
  uint32_t fields = vexa_image_get_table_rows(image, VEXA_TABLE_FIELD);
  for (uint32_t i = 1; i <= fields; i++) {
    uint32_t cols[VEXA_FIELD_SIZE];
    vexa_metadata_decode_table_row(image, VEXA_TABLE_FIELD, (int)i - 1, cols, VEXA_FIELD_SIZE);
    std::string what = "field " + hex(0x04000000 | i) + " " + vexa_metadata_string_heap(image, cols[VEXA_FIELD_NAME]);
    add_blob(r, image, what, cols[VEXA_FIELD_SIGNATURE], [](BlobReader& b, std::string* out) {
      uint8_t kind;
      if (!b.byte(&kind)) return false;
      // A field signature is this one leading byte followed by a single type with optional
      // modifiers.
      if (kind != 0x06) return b.fail("Not a field signature");
      return b.typed_item(out, 0);
    });
  }
  uint32_t specs = vexa_image_get_table_rows(image, VEXA_TABLE_TYPESPEC);
  for (uint32_t i = 1; i <= specs; i++) {
    uint32_t blob = vexa_metadata_decode_table_row_col(image, VEXA_TABLE_TYPESPEC, (int)i - 1, VEXA_TYPESPEC_SIGNATURE);
    // A TypeSpec blob has no leading kind byte, so decoding starts directly at the type.
    add_blob(r, image, "typespec " + hex(0x1B000000 | i), blob,
             [](BlobReader& b, std::string* out) { return b.typed_item(out, 0); });
  }
  return r;
}

std::string signatures_json_member(const SignatureReport& report) {
  // Only the decoded count goes into the JSON; failures appear in the report's text and its
  // `failed` counter.
  return "\"signatures\": " + std::to_string(report.decoded);
}

}  // namespace metadump
