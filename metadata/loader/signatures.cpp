// Parsers of signature blobs (ECMA-335 II.23.2).
//
// A type is read in two passes over its prefix: the first counts the custom
// modifiers (so that the record can be allocated with room for them) and the
// second fills the by-reference and pinned markers and the modifier cells,
// from the last cell backwards so that cell 0 holds the modifier nearest the
// element type. The element type then selects what follows. Method
// signatures read the calling-convention byte, the counts, the return type and
// the parameters, checking the vararg sentinel rules.
//
// All reads are bounded by an end pointer; counts are checked against the
// bytes left and the width of the field they are stored in before any
// allocation, and nesting is limited to VEXA_MAX_TYPE_NESTING. Results that
// are not transient live in the image pool and are left there on failure;
// transient results live on the heap and are freed on failure.
#include "metadata/loader/signatures.h"

#include <string.h>

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/image/image.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/type-system.h"
#include "utils/conc-hash-table.h"
#include "utils/metadata-depth.h"

namespace {

// What every parser here needs besides its position: the image that tokens refer to, the exclusive
// end of the readable bytes, and the error to fill. Nested parses share one Reader, so they all
// stop at the same end and report into the same error.
struct Reader {
  VexaImage* image;
  const char* end;
  VexaError* error;
};

// Returns false every time, so a bool parser can report and leave in one statement. Parsers that
// return pointers call it and then return null themselves.
bool bad(Reader& r, const char* what) {
  vexa_error_set_error(r.error, VEXA_ERROR_BAD_IMAGE, "%s in signature blob of image %s", what,
                       r.image && r.image->name ? r.image->name : "<unknown>");
  return false;
}

// Decodes one compressed unsigned integer and moves the caller's position past it. A value that
// would run over the end sets the error.
bool read_value(Reader& r, const char*& p, uint32_t* v) {
  if (!vexa_metadata_decode_value_bounded(p, r.end, v, &p)) return bad(r, "Truncated value");
  return true;
}

// A compressed TypeDefOrRef coded index turned into a token; tag 3 and rows
// beyond 24 bits are rejected.
bool read_type_def_or_ref(Reader& r, const char*& p, uint32_t* token) {
  // The low two bits pick the table and the rest is the row. A coded 13 has tag 1 and row 3, which
  // is TypeRef token 0x01000003. A row above 24 bits would spill into the table byte of the token.
  uint32_t coded;
  if (!read_value(r, p, &coded)) return false;
  if ((coded & 3) == 3) return bad(r, "Invalid TypeDefOrRef tag 3");
  if ((coded >> 2) > 0xFFFFFF) return bad(r, "TypeDefOrRef row out of range");
  *token = vexa_metadata_token_from_dor(coded);
  return true;
}

// Returns zeroed memory from the heap or the image pool. Failure paths rely on the zeroing, since
// pointers not yet filled are null. Memory from the pool must not be freed individually.
void* alloc0_in(VexaImage* image, bool transient, size_t size) {
  if (transient) return vexaeg_malloc0(size);
  return vexa_image_alloc0(image, (uint32_t)size);
}

VexaType* parse_type(Reader& r, VexaGenericContainer* container, short attrs, bool transient, const char* ptr,
                     const char** rptr, int depth);
VexaMethodSignature* parse_method_signature(Reader& r, VexaGenericContainer* container, int def, const char* ptr,
                                            const char** rptr, int depth);

// Tells whether a decoded value can be an element type. By-reference is refused because it is a
// prefix, and 0x17 and 0x1A are unassigned. Prefixes are matched as raw bytes but the element type
// is decoded, so the two-byte form 80 10 gets past the prefix loop and is stopped here.
bool element_type_valid(uint32_t et) {
  return et != 0 && et < 0x1F && et != VEXA_TYPE_BYREF && et != 0x17 && et != 0x1A;
}

// Fills the data word of `type` for its element type. False with the error set
// on failure.
bool parse_type_data(Reader& r, VexaGenericContainer* container, VexaType* type, bool transient, const char* ptr,
                     const char** rptr, int depth) {
  const char* p = ptr;
  switch (type->type) {
    case VEXA_TYPE_PTR: {
      // The pointee gets the same storage as the pointer. Each nested parse adds one to the depth,
      // which is what limits a long chain of pointers.
      VexaType* pointee = parse_type(r, container, 0, transient, p, &p, depth + 1);
      if (!pointee) return false;
      type->data.type = pointee;
      break;
    }
    case VEXA_TYPE_CLASS:
    case VEXA_TYPE_VALUETYPE: {
      uint32_t token;
      if (!read_type_def_or_ref(r, p, &token)) return false;
      VexaClass* klass = vexa_class_get_checked(r.image, token, r.error);
      if (!klass) {
        // Fills in an error if the class lookup returned null without setting one.
        if (is_ok(r.error)) bad(r, "Could not load class");
        return false;
      }
      // Compares the signature's class or value type marker with what the loaded class really is.
      // A kind of 0 skips the comparison.
      uint8_t kind = m_class_get_byval_arg(klass)->type;
      if (kind && kind != type->type) {
        if (type->type == VEXA_TYPE_CLASS) {
          // System.String and System.Object are reference types with element types of their own,
          // so a class marker in front of either is accepted.
          if (kind != VEXA_TYPE_STRING && kind != VEXA_TYPE_OBJECT) {
            vexa_error_set_error(r.error, VEXA_ERROR_BAD_IMAGE, "Expected reference type but got type kind %d", kind);
            return false;
          }
        } else {
          // Primitives are value types whose kind is their own code, so a value type marker naming
          // System.Int32 finds I4 here and not VALUETYPE.
          bool ok = (kind >= VEXA_TYPE_BOOLEAN && kind <= VEXA_TYPE_R8) || kind == VEXA_TYPE_I ||
                    kind == VEXA_TYPE_U || kind == VEXA_TYPE_CLASS;
          if (!ok) {
            vexa_error_set_error(r.error, VEXA_ERROR_BAD_IMAGE, "Expected value type but got type kind %d", kind);
            return false;
          }
        }
      }
      type->data.klass = klass;
      break;
    }
    case VEXA_TYPE_VAR:
    case VEXA_TYPE_MVAR: {
      bool is_mvar = type->type == VEXA_TYPE_MVAR;
      uint32_t index;
      if (!read_value(r, p, &index)) return false;
      if (container) {
        if (is_mvar && !container->is_method) {
          vexa_error_set_error(r.error, VEXA_ERROR_BAD_IMAGE, "MVAR parsed in a context without a method container");
          return false;
        }
        // A class parameter used inside a generic method belongs to the enclosing class, so the
        // search moves to the parent container. This changes the local variable only and does not
        // affect the caller.
        if (!is_mvar && container->is_method) {
          container = container->parent;
          if (!container) {
            vexa_error_set_error(r.error, VEXA_ERROR_BAD_IMAGE,
                                 "VAR parsed in a context without a class container");
            return false;
          }
        }
        // Parameters count from 0, so with two parameters the indexes 0 and 1 are valid. The check
        // must come before the address is taken from the array below.
        if (index >= container->type_argc) {
          vexa_error_set_error(r.error, VEXA_ERROR_BAD_IMAGE, "Invalid generic %s parameter index %d, max index is %d",
                               is_mvar ? "method" : "type", (int)index, (int)container->type_argc);
          return false;
        }
        type->data.generic_param = &container->type_params[index];
      } else {
        // With no container there is no declared parameter to point to, so a placeholder is made
        // from the number and the kind alone.
        if (index > 0xFFFF) return bad(r, "Generic parameter number out of range");
        type->data.generic_param = vexa_metadata_create_anon_gparam(r.image, (int32_t)index, is_mvar);
      }
      break;
    }
    case VEXA_TYPE_ARRAY: {
      // The element type always goes to the image pool.
      VexaType* etype = parse_type(r, container, 0, false, p, &p, depth + 1);
      if (!etype) return false;
      // The shape follows the element type as rank, size count, sizes, lower-bound count and lower
      // bounds. The bytes 02 01 03 00 describe two dimensions, the first of size 3, with no lower
      // bounds given.
      uint32_t rank, numsizes, numlobounds;
      if (!read_value(r, p, &rank)) return false;
      // The limit of 255 fits the one-byte rank field. As neither count may exceed the rank, it
      // also keeps both counts within their one-byte fields.
      if (rank == 0 || rank > 0xFF) return bad(r, "Invalid array rank");
      if (!read_value(r, p, &numsizes)) return false;
      if (numsizes > rank || numsizes > (uint32_t)(r.end - p)) return bad(r, "Invalid array size count");
      auto* shape = static_cast<VexaArrayType*>(alloc0_in(r.image, transient, sizeof(VexaArrayType)));
      // Releases a heap shape together with whichever arrays it has so far; those not yet
      // allocated are null. A shape in the image pool is left where it is.
      auto fail = [&]() {
        if (transient) {
          vexaeg_g_free(shape->sizes);
          vexaeg_g_free(shape->lobounds);
          vexaeg_g_free(shape);
        }
        return false;
      };
      shape->rank = (uint8_t)rank;
      shape->numsizes = (uint8_t)numsizes;
      if (numsizes) shape->sizes = static_cast<int32_t*>(alloc0_in(r.image, transient, sizeof(int32_t) * numsizes));
      for (uint32_t i = 0; i < numsizes; i++) {
        uint32_t v;
        if (!read_value(r, p, &v)) return fail();
        shape->sizes[i] = (int32_t)v;
      }
      if (!read_value(r, p, &numlobounds)) return fail();
      if (numlobounds > rank || numlobounds > (uint32_t)(r.end - p)) {
        bad(r, "Invalid array lower-bound count");
        return fail();
      }
      shape->numlobounds = (uint8_t)numlobounds;
      if (numlobounds)
        shape->lobounds = static_cast<int32_t*>(alloc0_in(r.image, transient, sizeof(int32_t) * numlobounds));
      for (uint32_t i = 0; i < numlobounds; i++) {
        int32_t v;
        // Lower bounds may be negative, so they use the signed compressed form, unlike the sizes
        // above.
        if (!vexa_metadata_decode_signed_value_bounded(p, r.end, &v, &p)) {
          bad(r, "Truncated value");
          return fail();
        }
        shape->lobounds[i] = v;
      }
      shape->eklass = vexa_class_from_vexa_type_internal(etype);
      if (!shape->eklass) {
        bad(r, "Could not load array element class");
        return fail();
      }
      type->data.array = shape;
      break;
    }
    case VEXA_TYPE_GENERICINST: {
      // Reads the generic definition, which has to be a plain class or value type. It goes to the
      // image pool and so is not freed here.
      VexaType* gtype = parse_type(r, nullptr, 0, false, p, &p, depth + 1);
      if (!gtype) return false;
      // This check must come before data.klass is read, because the data word holds something else
      // for other element types.
      if (gtype->type != VEXA_TYPE_CLASS && gtype->type != VEXA_TYPE_VALUETYPE)
        return bad(r, "Generic instance of a type that is not a class");
      VexaClass* gklass = gtype->data.klass;
      VexaGenericContainer* gc = vexa_class_get_generic_container(gklass);
      if (!gc) {
        vexa_error_set_error(r.error, VEXA_ERROR_BAD_IMAGE, "Generic instance with non-generic definition");
        return false;
      }
      uint32_t argc;
      if (!read_value(r, p, &argc)) return false;
      // Each argument needs at least one byte, so the bytes left cap the count before the array is
      // allocated.
      if (argc == 0 || argc > (uint32_t)(r.end - p) || argc >= (1u << 22)) return bad(r, "Invalid generic argument count");
      // The count must match the definition exactly, or a parameter index valid for the definition
      // could lie beyond the arguments.
      if (argc != gc->type_argc) return bad(r, "Generic argument count differs from the definition's");
      VexaGenericInst* inst = nullptr;
      {
        auto** args = static_cast<VexaType**>(vexaeg_malloc0(sizeof(VexaType*) * argc));
        uint32_t done = 0;
        bool ok = true;
        for (; done < argc; done++) {
          // Arguments are parsed with the caller's container, since they may mention its
          // parameters, and as transient, since they serve only to look up the instance.
          args[done] = parse_type(r, container, 0, true, p, &p, depth + 1);
          if (!args[done]) {
            ok = false;
            break;
          }
        }
        if (ok) inst = vexa_metadata_get_generic_inst((int)argc, args);
        // Runs on success and on failure alike. As done counts the arguments that were parsed, a
        // failed entry is not touched. The instance found above must not depend on these types
        // after this point.
        for (uint32_t i = 0; i < done; i++) vexa_metadata_free_type(args[i]);
        vexaeg_g_free(args);
        if (!ok) return false;
      }
      type->data.generic_class = vexa_metadata_lookup_generic_class(gklass, inst, 0);
      break;
    }
    case VEXA_TYPE_FNPTR: {
      // The 0 says that the signature belongs to no method row, so no parameter attributes are
      // looked up and a vararg sentinel is allowed.
      VexaMethodSignature* sig = parse_method_signature(r, container, 0, p, &p, depth + 1);
      if (!sig) return false;
      type->data.method = sig;
      break;
    }
    case VEXA_TYPE_SZARRAY: {
      VexaType* etype = parse_type(r, container, 0, transient, p, &p, depth + 1);
      if (!etype) return false;
      // A vector stores its element's class, not its type, so a transient element type can be
      // freed as soon as the class is known.
      type->data.klass = vexa_class_from_vexa_type_internal(etype);
      if (transient) vexa_metadata_free_type(etype);
      if (!type->data.klass) return bad(r, "Could not load array element class");
      break;
    }
    // The remaining element types, such as the primitives, have nothing after their code, and
    // their data word stays zero.
    default:
      break;
  }
  *rptr = p;
  return true;
}

VexaType* parse_type(Reader& r, VexaGenericContainer* container, short attrs, bool transient, const char* ptr,
                     const char** rptr, int depth) {
  // Types and signatures call each other recursively, so input with deep nesting would otherwise
  // exhaust the stack. Entry points start at depth 0.
  if (depth > VEXA_MAX_TYPE_NESTING) {
    bad(r, "Type nesting too deep");
    return nullptr;
  }
  // Pass 1: count the modifiers of the prefix.
  const char* p = ptr;
  int count = 0;
  for (;;) {
    // Tested before each prefix byte. Leaving the loop normally therefore proves that at least one
    // byte remains for the element type.
    if (p >= r.end) {
      bad(r, "Truncated type");
      return nullptr;
    }
    uint8_t b = (uint8_t)*p;
    if (b == VEXA_TYPE_BYREF || b == VEXA_TYPE_PINNED) {
      p++;
    } else if (b == VEXA_TYPE_CMOD_REQD || b == VEXA_TYPE_CMOD_OPT) {
      p++;
      uint32_t token;
      if (!read_type_def_or_ref(r, p, &token)) return nullptr;
      // The limit also keeps the count within the one byte it is stored in below.
      if (++count > VEXA_MAX_CUSTOM_MODIFIERS) {
        vexa_error_set_error(r.error, VEXA_ERROR_BAD_IMAGE, "Invalid type with more than 64 modifiers");
        return nullptr;
      }
    } else {
      break;
    }
  }

  // Built on the stack first, because without modifiers the result may turn out to be a type that
  // already exists, and then nothing needs to be allocated.
  VexaType stack_type;
  memset(&stack_type, 0, sizeof(stack_type));
  VexaType* type = &stack_type;
  VexaType* with_mods = nullptr;  // the record itself when it carries modifiers
  if (count) {
    // A type with modifiers is built in its final place, since its size depends on their number.
    with_mods = static_cast<VexaType*>(alloc0_in(r.image, transient, vexa_sizeof_type_with_mods((uint8_t)count, 0)));
    type = with_mods;
    type->has_cmods = 1;
    auto* c = &reinterpret_cast<VexaTypeWithModifiers*>(type)->mods.cmods;
    c->count = (uint8_t)count;
    c->image = r.image;
  }
  // Pass 2: markers and modifier cells (the prefix is known to be well formed).
  p = ptr;
  int cell = count;
  for (;;) {
    // Needs no check against the end: the first pass went over these same bytes and found a byte
    // that stops the loop.
    uint8_t b = (uint8_t)*p;
    if (b == VEXA_TYPE_BYREF) {
      type->byref__ = 1;
      p++;
    } else if (b == VEXA_TYPE_PINNED) {
      type->pinned = 1;
      p++;
    } else if (b == VEXA_TYPE_CMOD_REQD || b == VEXA_TYPE_CMOD_OPT) {
      p++;
      uint32_t token = 0;
      read_type_def_or_ref(r, p, &token);
      VexaSingleCustomMod* cells = vexa_custom_mod_cells(&reinterpret_cast<VexaTypeWithModifiers*>(type)->mods.cmods);
      // Counting down before the store reverses the order. With two modifiers, the first one read
      // goes to cell 1 and the second, next to the element type, to cell 0.
      --cell;
      cells[cell].required = b == VEXA_TYPE_CMOD_REQD;
      cells[cell].token = token;
    } else {
      break;
    }
  }
  type->attrs = (uint16_t)attrs;

  // Only a heap record with modifiers needs freeing. Without modifiers with_mods is null and the
  // type is still on the stack.
  auto fail = [&]() -> VexaType* {
    if (transient) vexaeg_g_free(with_mods);
    return nullptr;
  };

  uint32_t et;
  if (!read_value(r, p, &et)) return fail();
  if (!element_type_valid(et)) {
    vexa_error_set_error(r.error, VEXA_ERROR_BAD_IMAGE, "type 0x%02x not handled in do_vexa_metadata_parse_type on image %s",
                         et, r.image && r.image->name ? r.image->name : "<unknown>");
    return fail();
  }
  // Must be set before the call below, which selects what to read by this field.
  type->type = (uint8_t)et;
  if (!parse_type_data(r, container, type, transient, p, &p, depth)) return fail();
  *rptr = p;

  // A type with modifiers is returned as its own record and skips the sharing below, because a
  // shared type would lose them.
  if (with_mods) return with_mods;
  if (!transient) {
    // A plain class or value type reuses the record kept in its class, by reference or by value.
    // Attributes or a pinned marker rule this out, as they would be lost. Callers must therefore
    // not change or free a type that is not transient.
    if ((type->type == VEXA_TYPE_CLASS || type->type == VEXA_TYPE_VALUETYPE) && !type->attrs && !type->pinned)
      return type->byref__ ? m_class_get_this_arg(type->data.klass) : m_class_get_byval_arg(type->data.klass);
    // Other simple types may match a shared built-in record. A new one is taken from the image
    // pool if there is no match.
    if (VexaType* b = vexa_metadata_lookup_builtin_type(type)) return b;
    auto* copy = static_cast<VexaType*>(vexa_image_alloc(r.image, sizeof(VexaType)));
    *copy = *type;
    return copy;
  }
  // A transient result is a separate copy every time, so its owner can free it without affecting a
  // shared type.
  auto* copy = static_cast<VexaType*>(vexaeg_malloc(sizeof(VexaType)));
  *copy = *type;
  return copy;
}

// The CallConv* optional modifiers of an unmanaged signature's return type.
bool apply_callconv_modifiers(Reader& r, VexaMethodSignature* sig) {
  VexaType* ret = sig->ret;
  uint8_t n = vexa_type_custom_modifier_count(ret);
  VexaImage* corlib = vexa_get_corlib();
  for (uint8_t i = 0; i < n; i++) {
    int required = 0;
    VexaError err;
    VexaType* mt = vexa_type_get_custom_modifier(ret, i, &required, &err);
    if (!mt) {
      vexa_error_move(r.error, &err);
      return false;
    }
    // Calling conventions are given as optional modifiers, so required ones are passed over, as is
    // anything that is not a loaded class.
    if (required || (mt->type != VEXA_TYPE_CLASS && mt->type != VEXA_TYPE_VALUETYPE) || !mt->data.klass) continue;
    VexaClass* k = mt->data.klass;
    // A class with a matching name in another image does not count; it must come from the core
    // library.
    if (!corlib || m_class_get_image(k) != corlib) continue;
    const char* ns = m_class_get_name_space(k);
    const char* name = m_class_get_name(k);
    if (!ns || !name || strcmp(ns, "System.Runtime.CompilerServices") != 0 || strncmp(name, "CallConv", 8) != 0)
      continue;
    // Skips the eight letters of "CallConv", so CallConvCdecl is compared as "Cdecl". Unknown
    // endings are ignored. If several conventions are named, the last cell read decides, while
    // SuppressGCTransition sets a separate flag and can be combined with any of them.
    const char* rest = name + 8;
    if (!strcmp(rest, "Cdecl")) sig->call_convention = VEXA_CALL_C;
    else if (!strcmp(rest, "Stdcall")) sig->call_convention = VEXA_CALL_STDCALL;
    else if (!strcmp(rest, "Thiscall")) sig->call_convention = VEXA_CALL_THISCALL;
    else if (!strcmp(rest, "Fastcall")) sig->call_convention = VEXA_CALL_FASTCALL;
    else if (!strcmp(rest, "SuppressGCTransition")) sig->suppress_gc_transition = 1;
  }
  return true;
}

// Reads a whole method signature, for a Method row if def is not 0. The bytes 20 01 01 08 give an
// instance method with one parameter, returning void and taking an int32. The record lives in the
// image pool, so a failure does not free it.
VexaMethodSignature* parse_method_signature(Reader& r, VexaGenericContainer* container, int def, const char* ptr,
                                            const char** rptr, int depth) {
  if (depth > VEXA_MAX_TYPE_NESTING) {
    bad(r, "Type nesting too deep");
    return nullptr;
  }
  const char* p = ptr;
  if (p >= r.end) {
    bad(r, "Truncated signature");
    return nullptr;
  }
  uint8_t head = (uint8_t)*p++;
  uint32_t call_convention = head & 0x0F;
  // The instantiation blob of a MethodSpec has this marker and no return type:
  // no method, call site or function pointer is described by it, and every
  // user of a method signature reads its return type.
  if (call_convention == VEXA_CALL_GENERICINST) {
    bad(r, "Method signature has the calling convention of a generic instantiation");
    return nullptr;
  }
  // The low four bits of the first byte are the convention and the higher ones are flags: 0x10
  // generic, 0x20 instance, 0x40 explicit this.
  bool hasthis = head & 0x20, explicit_this = head & 0x40;
  uint32_t gen_param_count = 0, param_count;
  if (head & 0x10) {
    if (!read_value(r, p, &gen_param_count)) return nullptr;
    if (gen_param_count > 0xFFFF) {
      bad(r, "Generic parameter count out of range");
      return nullptr;
    }
  }
  if (!read_value(r, p, &param_count)) return nullptr;
  // A vararg signature stores the sentinel position in a signed 16-bit field, and that position
  // can equal the parameter count, so its limit is half that of the others.
  uint32_t limit = call_convention == VEXA_CALL_VARARG ? 0x7FFF : 0xFFFF;
  // Every parameter takes at least one byte, so this bounds the allocation below by the size of
  // the blob.
  if (param_count > limit || param_count > (uint32_t)(r.end - p)) {
    bad(r, "Parameter count out of range");
    return nullptr;
  }

  int* pattrs = nullptr;
  // One more than the parameter count, because entry 0 belongs to the return value and parameter i
  // uses entry i + 1. The result is null if no attributes are set.
  if (def) pattrs = vexa_metadata_get_param_attrs(r.image, def, param_count + 1);

  VexaMethodSignature* sig = vexa_metadata_signature_alloc(r.image, param_count);
  sig->param_count = (uint16_t)param_count;
  sig->hasthis = hasthis;
  sig->explicit_this = explicit_this;
  sig->call_convention = call_convention;
  sig->generic_param_count = gen_param_count;
  switch (call_convention) {
    case VEXA_CALL_C:
    case VEXA_CALL_STDCALL:
    case VEXA_CALL_THISCALL:
    case VEXA_CALL_FASTCALL:
    case VEXA_CALL_UNMANAGED:
      sig->pinvoke = 1;
      break;
    default:
      sig->pinvoke = 0;
      break;
  }

  // The attribute array is the one heap allocation made here, so it is all that has to be
  // released.
  auto fail = [&]() -> VexaMethodSignature* {
    vexaeg_g_free(pattrs);
    return nullptr;
  };

  sig->ret = parse_type(r, container, pattrs ? (short)pattrs[0] : 0, false, p, &p, depth + 1);
  if (!sig->ret) return fail();
  // The modifiers can replace the convention in the record, but the local call_convention keeps
  // the value from the first byte, which the vararg test below uses.
  if (call_convention == VEXA_CALL_UNMANAGED && sig->ret->has_cmods && !apply_callconv_modifiers(r, sig))
    return fail();
  bool is_vararg = call_convention == VEXA_CALL_VARARG;
  for (uint32_t i = 0; i < param_count; i++) {
    // The sentinel stands in front of the first variable argument. After two fixed parameters it
    // is met at i = 2, and sentinelpos becomes 2. It is a marker and not a parameter, so the parse
    // continues with the type behind it.
    if (p < r.end && (uint8_t)*p == VEXA_TYPE_SENTINEL) {
      if (!is_vararg || def) {
        vexa_error_set_error(r.error, VEXA_ERROR_BAD_IMAGE, "Found sentinel for methoddef or no vararg");
        return fail();
      }
      // A negative position means that no sentinel has been seen yet.
      if (sig->sentinelpos >= 0) {
        vexa_error_set_error(r.error, VEXA_ERROR_BAD_IMAGE, "Found sentinel twice in the same signature.");
        return fail();
      }
      sig->sentinelpos = (int16_t)i;
      p++;
    }
    sig->params[i] = parse_type(r, container, pattrs ? (short)pattrs[i + 1] : 0, false, p, &p, depth + 1);
    if (!sig->params[i]) return fail();
  }
  // Records whether the return type or a parameter still mentions a generic parameter. The loop
  // stops at the first one found.
  if (vexa_class_is_open_constructed_type(sig->ret)) sig->has_type_parameters = 1;
  for (uint32_t i = 0; i < param_count && !sig->has_type_parameters; i++)
    if (vexa_class_is_open_constructed_type(sig->params[i])) sig->has_type_parameters = 1;
  // A vararg definition, or a call without extra arguments, has its sentinel placed after the last
  // parameter, so that all parameters count as fixed.
  if (is_vararg && (def || sig->sentinelpos < 0)) sig->sentinelpos = (int16_t)param_count;
  vexaeg_g_free(pattrs);
  *rptr = p;
  return sig;
}

}  // namespace

extern "C" {

// Finds the end to use for a pointer that came without a length. The blob heap is tried before the
// whole image because its end is the tighter bound when the heap lies inside the mapped data.
const char* vexa_metadata_blob_end_for(VexaImage* image, const char* ptr) {
  if (image) {
    const char* b = image->heap_blob.data;
    if (b && ptr >= b && ptr < b + image->heap_blob.size) return b + image->heap_blob.size;
    const char* d = image->raw_data;
    if (d && ptr >= d && ptr < d + image->raw_data_len) return d + image->raw_data_len;
  }
  // A caller's own buffer: its extent is not known here.
  return reinterpret_cast<const char*>(UINTPTR_MAX);
}

// Clears the error, then parses one type starting at depth 0. On success rptr, if given, receives
// the position after the type; on failure it is not written. The caller must free a transient
// result with vexa_metadata_free_type.
VexaType* vexa_metadata_parse_type_bounded(VexaImage* image, VexaGenericContainer* container, short opt_attrs,
                                           int transient, const char* ptr, const char* end, const char** rptr,
                                           VexaError* error) {
  error_init(error);
  Reader r{image, end, error};
  const char* p = ptr;
  VexaType* t = parse_type(r, container, opt_attrs, transient != 0, ptr, &p, 0);
  if (t && rptr) *rptr = p;
  return t;
}

VexaType* vexa_metadata_parse_type_checked(VexaImage* image, VexaGenericContainer* container, short opt_attrs,
                                           int transient, const char* ptr, const char** rptr, VexaError* error) {
  return vexa_metadata_parse_type_bounded(image, container, opt_attrs, transient, ptr,
                                          vexa_metadata_blob_end_for(image, ptr), rptr, error);
}

// Works like the bounded type parser: the error is cleared first and rptr is written only on
// success. A def other than 0 is a Method row counted from 1, whose parameter attributes are put
// on the types.
VexaMethodSignature* vexa_metadata_parse_method_signature_bounded(VexaImage* image, VexaGenericContainer* container,
                                                                  int def, const char* ptr, const char* end,
                                                                  const char** rptr, VexaError* error) {
  error_init(error);
  Reader r{image, end, error};
  const char* p = ptr;
  VexaMethodSignature* sig = parse_method_signature(r, container, def, ptr, &p, 0);
  if (sig && rptr) *rptr = p;
  return sig;
}

VexaMethodSignature* vexa_metadata_parse_method_signature_full(VexaImage* image, VexaGenericContainer* container,
                                                               int def, const char* ptr, const char** rptr,
                                                               VexaError* error) {
  return vexa_metadata_parse_method_signature_bounded(image, container, def, ptr,
                                                      vexa_metadata_blob_end_for(image, ptr), rptr, error);
}

VexaMethodSignature* vexa_metadata_parse_signature_checked(VexaImage* image, uint32_t token, VexaError* error) {
  error_init(error);
  uint32_t table = token >> 24, row = token & 0xFFFFFF;
  // Tested first, so that an emitted image is answered as not supported before its tables are
  // consulted.
  if (image->is_dynamic) {
    vexa_error_set_not_supported(error, "Stand-alone signatures of emitted images are not supported");
    return nullptr;
  }
  if (table != VEXA_TABLE_STANDALONESIG || row == 0 || row > vexa_image_get_table_rows(image, VEXA_TABLE_STANDALONESIG)) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Invalid stand-alone signature token 0x%08x", token);
    return nullptr;
  }
  uint32_t blob = vexa_metadata_decode_table_row_col(image, VEXA_TABLE_STANDALONESIG, (int)row - 1,
                                                     VEXA_STANDALONESIG_SIGNATURE);
  uint32_t len;
  const char* ptr = vexa_metadata_blob_heap_bounded(image, blob, &len);
  if (!ptr) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Invalid blob of stand-alone signature 0x%08x", token);
    return nullptr;
  }
  // No container is passed, so generic parameters in the signature become numbered placeholders.
  return vexa_metadata_parse_method_signature_bounded(image, nullptr, 0, ptr, ptr + len, nullptr, error);
}

VexaType* vexa_type_create_from_typespec_checked(VexaImage* image, uint32_t type_spec, VexaError* error) {
  error_init(error);
  uint32_t row = type_spec & 0xFFFFFF;
  VexaConcurrentHashTable* cache = vexa_image_typespec_cache(image);
  void* key = reinterpret_cast<void*>(static_cast<uintptr_t>(type_spec));
  // The cache is asked before the token is checked. That works because a type is inserted only
  // after its token has passed the checks below, so a hit needs no validation.
  if (auto* hit = static_cast<VexaType*>(vexa_conc_hashtable_lookup(cache, key))) return hit;
  if ((type_spec >> 24) != VEXA_TABLE_TYPESPEC || row == 0 || row > vexa_image_get_table_rows(image, VEXA_TABLE_TYPESPEC)) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Invalid TypeSpec token 0x%08x", type_spec);
    return nullptr;
  }
  // A TypeSpec that names itself, directly or through a class it names, parses without end.
  vexa::MetadataDepthGuard depth;
  if (depth.too_deep()) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "TypeSpec 0x%08x refers to itself or nests too deeply", type_spec);
    return nullptr;
  }
  uint32_t blob = vexa_metadata_decode_table_row_col(image, VEXA_TABLE_TYPESPEC, (int)row - 1, 0);
  uint32_t len;
  const char* ptr = vexa_metadata_blob_heap_bounded(image, blob, &len);
  if (!ptr) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Invalid blob of TypeSpec 0x%08x", type_spec);
    return nullptr;
  }
  // Parsed on the heap first and copied into the image pool only on success, so a failed parse
  // does not leave its outer record in the pool.
  VexaType* transient = vexa_metadata_parse_type_bounded(image, nullptr, 0, 1, ptr, ptr + len, nullptr, error);
  if (!transient) return nullptr;
  VexaType* type = vexa_metadata_type_dup_with_cmods(image, transient, transient);
  vexa_metadata_free_type(transient);
  vexa_image_lock(image);
  // Another thread may have parsed the same token in the meantime. The insert then returns the
  // earlier type, and returning that one gives all callers the same pointer. The copy that lost
  // stays in the pool.
  auto* other = static_cast<VexaType*>(vexa_conc_hashtable_insert(cache, key, type));
  vexa_image_unlock(image);
  return other ? other : type;
}

// Gives the Param rows of a method as a range from the result up to but not including end_idx, all
// counted from 1. A method with no parameter rows, or an index outside the table, gives 0 for
// both.
uint32_t vexa_metadata_get_method_params(VexaImage* m, uint32_t index, uint32_t* end_idx) {
  uint32_t methods = vexa_image_get_table_rows(m, VEXA_TABLE_METHOD);
  uint32_t params = vexa_image_get_table_rows(m, VEXA_TABLE_PARAM);
  if (end_idx) *end_idx = 0;
  if (index == 0 || index > methods) return 0;
  uint32_t start = vexa_metadata_decode_table_row_col(m, VEXA_TABLE_METHOD, (int)index - 1, VEXA_METHOD_PARAMLIST);
  // A method's rows end where those of the next method begin, and the last method takes the rest.
  // With 5 Param rows and starts 1, 3, 3, the first method has rows 1 and 2, the second none, and
  // the third 3 to 5.
  uint32_t end = index < methods
                     ? vexa_metadata_decode_table_row_col(m, VEXA_TABLE_METHOD, (int)index, VEXA_METHOD_PARAMLIST)
                     : params + 1;
  // Keeps a damaged start in the next row from leading past the Param table.
  if (end > params + 1) end = params + 1;
  if (start == 0 || start >= end) return 0;
  if (end_idx) *end_idx = end;
  return start;
}

// Collects parameter flags by sequence number, where 0 is the return value, so param_count must
// include it. The result is null if no row has flags; otherwise the caller frees it.
int* vexa_metadata_get_param_attrs(VexaImage* m, int def, uint32_t param_count) {
  uint32_t end;
  uint32_t i = vexa_metadata_get_method_params(m, (uint32_t)def, &end);
  int* result = nullptr;
  for (; i && i < end; i++) {
    uint32_t cols[3];
    vexa_metadata_decode_table_row(m, VEXA_TABLE_PARAM, (int)i - 1, cols, 3);
    uint32_t flags = cols[0], seq = cols[1];
    // The sequence number comes from the image and is used as an index, so one outside the array
    // is skipped. The array is allocated when the first flags are found.
    if (flags && seq < param_count) {
      if (!result) result = static_cast<int*>(vexaeg_malloc0(sizeof(int) * param_count));
      result[seq] = (int)flags;
    }
  }
  return result;
}

// Answers whether any Param row of the method has flags, without allocating. It stops at the first
// such row and does not look at sequence numbers.
int vexa_metadata_method_has_param_attrs(VexaImage* m, int def) {
  uint32_t end;
  uint32_t i = vexa_metadata_get_method_params(m, (uint32_t)def, &end);
  for (; i && i < end; i++)
    if (vexa_metadata_decode_table_row_col(m, VEXA_TABLE_PARAM, (int)i - 1, 0) != 0) return 1;
  return 0;
}
}
