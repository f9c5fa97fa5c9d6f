// Decoders of the AOT blob's encodings: compressed integers, offset tables,
// class references, types, generic instances and contexts, signatures,
// method and field references and patches. Each read is checked against the
// end of the blob; a decoder that would read past it fails with a bad-image
// error naming the module.
#include "mini/engine/aot/aot-decode.h"
#include "mini/engine/aot/aot-wrapper-refs.h"

#include <string.h>

#include <vector>

#include "eglib/glib.h"
#include "metadata/image/image.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/loader/type-system.h"
#include "metadata/loader/types.h"
#include "metadata/marshal/jit-icall-registration.h"
#include "metadata/marshal/marshal.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "mini/engine/seams/patch-targets.h"
#include "mini/engine/seams/trampoline-creation.h"
#include "mini/ir/rgctx-records.h"

namespace {

// The first value of a method reference: below 249 a dependent image index,
// otherwise one of these tags.
constexpr int VEXA_AOT_METHODREF_LARGE_INDEX = 249;
constexpr int VEXA_AOT_METHODREF_ARRAY = 250;
// A prefix rather than a kind of reference: method_ref notes it in `ref->no_aot_trampoline` and
// then reads a second value that holds the real tag or image index.
constexpr int VEXA_AOT_METHODREF_NO_AOT_TRAMPOLINE = 251;
constexpr int VEXA_AOT_METHODREF_WRAPPER = 252;
constexpr int VEXA_AOT_METHODREF_METHODSPEC = 253;
constexpr int VEXA_AOT_METHODREF_TOKEN = 254;
// The operand is a blob offset at which another complete method reference stands, so one encoding
// can serve several places.
constexpr int VEXA_AOT_METHODREF_INDIRECT = 255;
// An exclusive bound: type_ref accepts up to 63 modifiers and refuses a count of 64.
constexpr int kMaxExpectedCmods = 64;
constexpr int kMaxNesting = 64;  // references inside references; deeper is a damaged image

// The limit for every read and offset check below. It comes from the blob's table region, while
// the start is `amodule->blob`.
const uint8_t* blob_end(VexaAotModule* amodule) { return amodule->tables[VEXA_AOT_TABLE_BLOB].end; }

// Keeps the first failure: if a nested decoder or a metadata call has already filled `error`, its
// more exact message stays. Callers can therefore call this on any failing path.
void set_damaged(VexaAotModule* amodule, VexaError* error) {
  if (is_ok(error))
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "AOT image '%s' is damaged: an encoding lies outside its data",
                         amodule->aot_name);
}

// A compressed value at *p; advances *p. False (error set) past the blob.
bool read_value(VexaAotModule* amodule, const uint8_t** p, int32_t* value, VexaError* error) {
  // The position is passed both as input and as output. It moves only when the whole value lies
  // inside the blob, so a failed read leaves *p where it was.
  if (!vexa_aot_decode_value(*p, blob_end(amodule), value, p)) {
    set_damaged(amodule, error);
    return false;
  }
  return true;
}

bool read_byte(VexaAotModule* amodule, const uint8_t** p, uint8_t* value, VexaError* error) {
  // Both ends are checked, because the pointer comes from a caller and the byte is dereferenced
  // directly below.
  if (*p < amodule->blob || *p >= blob_end(amodule)) {
    set_damaged(amodule, error);
    return false;
  }
  *value = *(*p)++;
  return true;
}

// The blob position at `offset`, or null (error set) outside the blob.
const uint8_t* blob_at(VexaAotModule* amodule, int32_t offset, VexaError* error) {
  // The sign is tested before the cast, which would turn -1 into a huge size. An offset equal to
  // the blob's length is refused too, so at least one byte can be read at the returned position.
  if (offset < 0 || (size_t)offset >= (size_t)(blob_end(amodule) - amodule->blob)) {
    set_damaged(amodule, error);
    return nullptr;
  }
  return amodule->blob + offset;
}

// Null while the module has no assembly attached. Callers either report that or fall back to the
// default load context.
VexaImage* module_image(VexaAotModule* amodule) {
  return amodule->assembly ? vexa_assembly_get_image_internal(amodule->assembly) : nullptr;
}

VexaMemoryManager* module_mem_manager(VexaAotModule* amodule) {
  VexaImage* image = module_image(amodule);
  VexaAssemblyLoadContext* alc = image && image->alc ? image->alc : vexa_alc_get_default();
  return alc->memory_manager;
}

// Decoded types and signatures live as long as the module's memory manager,
// as the module itself does.
void* module_alloc0(VexaAotModule* amodule, size_t size) {
  // Nothing taken from here is freed singly, so a decode that fails halfway leaves its partial
  // records in the manager until the manager itself goes.
  return vexa_mem_manager_alloc0(module_mem_manager(amodule), (uint32_t)size);
}

// Nesting depth of the running decode, so that a reference cycle in a
// damaged blob (kind 7 pointing at itself) ends in an error, not a stack overflow.
thread_local int nesting;

// Declared at the top of each recursive decoder. The constructor counts even when it refuses and
// the destructor always takes one off, so the counter balances on every early return. The caller
// must test `ok` and leave at once; depth 64 is still allowed, 65 is not.
struct NestScope {
  bool ok;
  NestScope(VexaAotModule* amodule, VexaError* error) : ok(++nesting <= kMaxNesting) {
    if (!ok) set_damaged(amodule, error);
  }
  ~NestScope() { --nesting; }
};

// klass_ref and type_ref call each other (a class may be given by a type, a type by a class), so
// both are declared before either body.
VexaClass* klass_ref(VexaAotModule* amodule, const uint8_t* buf, const uint8_t** endbuf, VexaError* error);
VexaType* type_ref(VexaAotModule* amodule, const uint8_t* buf, const uint8_t** endbuf, VexaError* error);

// Builds a type-definition token from a bare row: row 5 gives 0x02000005. The mask keeps an
// oversized row from altering the table number in the top byte.
VexaClass* typedef_of(VexaAotModule* amodule, int image_index, int32_t row, VexaError* error) {
  VexaImage* image = vexa_aot_load_image(amodule, image_index, error);
  if (!image) return nullptr;
  return vexa_class_get_checked(image, 0x02000000u | ((uint32_t)row & 0xffffff), error);
}

// Reads a kind number and then the operands of that kind. `endbuf` may be null when the caller
// does not continue after the reference, as with references reached through an offset. Early
// returns leave *endbuf alone, but a class that fails to load still advances it, so callers must
// test the returned class and not the position.
VexaClass* klass_ref(VexaAotModule* amodule, const uint8_t* buf, const uint8_t** endbuf, VexaError* error) {
  NestScope nest(amodule, error);
  if (!nest.ok) return nullptr;
  const uint8_t* p = buf;
  int32_t kind, a, b;
  VexaClass* klass = nullptr;
  if (!read_value(amodule, &p, &kind, error)) return nullptr;
  switch (kind) {
    case 0:
      vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Decoding a null class ref: %s", amodule->aot_name);
      return nullptr;
    // A type definition in image index 0, the short form of kind 2.
    case 1:
      if (!read_value(amodule, &p, &a, error)) return nullptr;
      klass = typedef_of(amodule, 0, a, error);
      break;
    // The row comes first and the image index second, the reverse of the order in a methodspec
    // reference; hence the swapped arguments to typedef_of.
    case 2:
      if (!read_value(amodule, &p, &a, error) || !read_value(amodule, &p, &b, error)) return nullptr;
      klass = typedef_of(amodule, b, a, error);
      break;
    // Here the operand is a whole metadata token, table number included, looked up in the module's
    // own image. That needs an assembly, so a module without one fails with its own message.
    case 3: {
      if (!read_value(amodule, &p, &a, error)) return nullptr;
      VexaImage* image = module_image(amodule);
      if (!image) {
        vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "No image associated with the aot module: %s",
                             amodule->aot_name);
        return nullptr;
      }
      klass = vexa_class_get_checked(image, (uint32_t)a, error);
      break;
    }
    // A generic instance: the definition follows inline, but its arguments lie elsewhere at a blob
    // offset. They are decoded with a null end pointer, so `p` stays just behind the offset, where
    // the next item of the caller's stream begins.
    case 4: {
      VexaClass* gclass = klass_ref(amodule, p, &p, error);
      if (!gclass || !read_value(amodule, &p, &a, error)) return nullptr;
      const uint8_t* at = blob_at(amodule, a, error);
      if (!at) return nullptr;
      // Only a generic type definition can be inflated with arguments. Anything else here means
      // the encoding does not fit the metadata.
      if (gclass->class_kind != VEXA_CLASS_GTD) {
        set_damaged(amodule, error);
        return nullptr;
      }
      VexaGenericInst* inst = decode_generic_inst(amodule, at, nullptr, error);
      if (!inst) return nullptr;
      VexaGenericContext ctx = {inst, nullptr};
      VexaType* type = vexa_class_inflate_generic_type_checked(&gclass->byval_arg, &ctx, error);
      if (!type) return nullptr;
      klass = vexa_class_from_vexa_type_internal(type);
      break;
    }
    // An array class: the rank is stored before the element class. The element may itself be any
    // reference, which is how arrays of arrays nest.
    case 6: {
      if (!read_value(amodule, &p, &a, error)) return nullptr;
      VexaClass* eklass = klass_ref(amodule, p, &p, error);
      if (!eklass) return nullptr;
      // The rank is checked while still signed, so a negative value cannot reach the unsigned cast
      // below.
      if (a < 1 || a > 32) {
        set_damaged(amodule, error);
        return nullptr;
      }
      klass = vexa_class_create_array(eklass, (uint32_t)a);
      break;
    }
    // A shared reference stored at another blob offset. Only the offset is consumed from this
    // stream; the nesting count ends a chain that loops.
    case 7: {
      if (!read_value(amodule, &p, &a, error)) return nullptr;
      const uint8_t* at = blob_at(amodule, a, error);
      if (!at) return nullptr;
      klass = klass_ref(amodule, at, nullptr, error);
      break;
    }
    // The class of a full type encoding, for types that the other kinds cannot express.
    case 8: {
      VexaType* type = type_ref(amodule, p, &p, error);
      if (!type) return nullptr;
      klass = vexa_class_from_vexa_type_internal(type);
      break;
    }
    default:
      // Kind 5 (generic parameters) is among them: this reader builds no
      // anonymous or shared generic parameters.
      vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Invalid klass reftype %d: %s", kind, amodule->aot_name);
      return nullptr;
  }
  // Catches a call that returned null without setting an error, so that a null class always comes
  // with one.
  if (!klass && is_ok(error))
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Decoding a null class ref: %s", amodule->aot_name);
  if (endbuf) *endbuf = p;
  return klass;
}

// Element types a type may not start with: 0, BYREF (a flag byte here),
// 0x17, 0x1A and anything from 31 on.
bool valid_element_type(int t) { return t > 0 && t < 31 && t != 0x10 && t != 0x17 && t != 0x1a; }

// Decodes into a local record and copies it to module memory only at the end, so a failing decode
// never hands out a half-filled type. The order in the stream is: optional custom modifiers,
// pinned and byref flag bytes, the element type, then the operands of that element type.
VexaType* type_ref(VexaAotModule* amodule, const uint8_t* buf, const uint8_t** endbuf, VexaError* error) {
  NestScope nest(amodule, error);
  if (!nest.ok) return nullptr;
  const uint8_t* p = buf;
  uint8_t byte;
  if (!read_byte(amodule, &p, &byte, error)) return nullptr;
  if (byte == VEXA_TYPE_CMOD_REQD) {
    // Custom modifiers are read and dropped: the type identity the
    // decoded code needs does not depend on them.
    int32_t count;
    if (!read_value(amodule, &p, &count, error)) return nullptr;
    if (count < 0 || count >= kMaxExpectedCmods) {
      set_damaged(amodule, error);
      return nullptr;
    }
    for (int32_t i = 0; i < count; ++i) {
      int32_t required;
      if (!read_value(amodule, &p, &required, error)) return nullptr;
      // Decoded only to move `p` past the modifier's type, whose length cannot be known without
      // reading it.
      if (!type_ref(amodule, p, &p, error)) return nullptr;
    }
    if (!read_byte(amodule, &p, &byte, error)) return nullptr;
  }
  VexaType t = {};
  // The flag bytes may come in either order, and repeating one has no further effect. The loop
  // ends at the first byte that is neither, which must be the element type.
  while (byte == VEXA_TYPE_PINNED || byte == VEXA_TYPE_BYREF) {
    if (byte == VEXA_TYPE_PINNED)
      t.pinned = 1;
    else
      t.byref__ = 1;
    if (!read_byte(amodule, &p, &byte, error)) return nullptr;
  }
  // Checked before the switch, since its default case accepts every remaining value as a type
  // without operands.
  if (!valid_element_type(byte)) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Invalid encoded type %d: %s", byte, amodule->aot_name);
    return nullptr;
  }
  t.type = byte;
  switch (byte) {
    case VEXA_TYPE_PTR:
      if (!(t.data.type = type_ref(amodule, p, &p, error))) return nullptr;
      break;
    // For a single-dimension array the class read here is the element class, not the array's own.
    case VEXA_TYPE_VALUETYPE:
    case VEXA_TYPE_CLASS:
    case VEXA_TYPE_SZARRAY: {
      VexaClass* klass = klass_ref(amodule, p, &p, error);
      if (!klass) return nullptr;
      t.data.klass = klass;
      break;
    }
    case VEXA_TYPE_VAR:
    case VEXA_TYPE_MVAR: {
      VexaClass* klass = klass_ref(amodule, p, &p, error);
      if (!klass) return nullptr;
      // The parameter record is taken out of the class's own type, whose `data` is meaningful as a
      // generic parameter only if that type is of the same kind, VAR or MVAR.
      if (klass->byval_arg.type != byte) {
        set_damaged(amodule, error);
        return nullptr;
      }
      t.data.generic_param = klass->byval_arg.data.generic_param;
      break;
    }
    case VEXA_TYPE_ARRAY: {
      VexaClass* eklass = klass_ref(amodule, p, &p, error);
      if (!eklass) return nullptr;
      int32_t rank, n;
      if (!read_value(amodule, &p, &rank, error)) return nullptr;
      // The rank bounds both counts below and is stored in a byte, so it is checked before the
      // record is filled.
      if (rank < 1 || rank > 32) {
        set_damaged(amodule, error);
        return nullptr;
      }
      auto* array = static_cast<VexaArrayType*>(module_alloc0(amodule, sizeof(VexaArrayType)));
      array->eklass = eklass;
      array->rank = (uint8_t)rank;
      // Two lists of the same form follow: first the sizes, then the lower bounds, each with its
      // own count. A rank 3 array may give two sizes and no lower bounds, encoded as 2, s0, s1, 0.
      for (int pass = 0; pass < 2; ++pass) {
        if (!read_value(amodule, &p, &n, error)) return nullptr;
        if (n < 0 || n > rank) {
          set_damaged(amodule, error);
          return nullptr;
        }
        // An empty list still asks for one element, so the request is never for zero bytes.
        auto* values = static_cast<int32_t*>(module_alloc0(amodule, sizeof(int32_t) * (n ? n : 1)));
        for (int32_t i = 0; i < n; ++i)
          if (!read_value(amodule, &p, &values[i], error)) return nullptr;
        if (pass == 0) {
          array->numsizes = (uint8_t)n;
          array->sizes = values;
        } else {
          array->numlobounds = (uint8_t)n;
          array->lobounds = values;
        }
      }
      t.data.array = array;
      break;
    }
    // Unlike class reference kind 4, the arguments follow inline here, so `p` is carried through
    // them.
    case VEXA_TYPE_GENERICINST: {
      VexaClass* gclass = klass_ref(amodule, p, &p, error);
      if (!gclass) return nullptr;
      if (gclass->class_kind != VEXA_CLASS_GTD) {
        set_damaged(amodule, error);
        return nullptr;
      }
      VexaGenericInst* inst = decode_generic_inst(amodule, p, &p, error);
      if (!inst) return nullptr;
      VexaGenericContext ctx = {inst, nullptr};
      VexaType* inflated = vexa_class_inflate_generic_type_checked(&gclass->byval_arg, &ctx, error);
      if (!inflated) return nullptr;
      // Only the generic class record is taken from the inflated type. The byref and pinned flags
      // read above stay in `t` and do not touch the inflated type.
      t.data.generic_class = inflated->data.generic_class;
      break;
    }
    // A function pointer carries a whole signature. No target is passed, so any parameter count is
    // accepted. The signature's own types come back through type_ref and count towards the nesting
    // limit.
    case VEXA_TYPE_FNPTR:
      if (!(t.data.method = decode_signature_with_target(amodule, nullptr, p, &p, error))) return nullptr;
      break;
    default:
      break;
  }
  if (endbuf) *endbuf = p;
  VexaType* res = static_cast<VexaType*>(module_alloc0(amodule, sizeof(VexaType)));
  *res = t;
  return res;
}

VexaMethod* load_method_token(VexaImage* image, uint32_t token, VexaError* error) {
  return vexa_get_method_checked(image, token, nullptr, nullptr, error);
}

// Leaves the answer in one of two forms: `ref->method` already resolved, or `ref->image` with
// `ref->token` for the caller to load. A false result with no error set means the reference is
// well formed but cannot be the wrapper `target`; with an error set, the decode failed.
bool method_ref(VexaAotModule* amodule, VexaAotMethodRef* ref, VexaMethod* target, const uint8_t* buf,
                const uint8_t** endbuf, VexaError* error) {
  NestScope nest(amodule, error);
  if (!nest.ok) return false;
  const uint8_t* p = buf;
  int32_t value;
  if (!read_value(amodule, &p, &value, error)) return false;
  // The top byte is the tag or image index and the low 24 bits are the method row. 0x02000005
  // means image 2, row 5. Tags set the sign bit, so the shift must be done unsigned: 0xFE000000
  // then gives 254 and not a negative number.
  int image_index = (uint32_t)value >> 24;
  int32_t low = value & 0xffffff;
  // The second value replaces both halves, so the switch below sees the reference as if the prefix
  // were absent.
  if (image_index == VEXA_AOT_METHODREF_NO_AOT_TRAMPOLINE) {
    ref->no_aot_trampoline = 1;
    if (!read_value(amodule, &p, &value, error)) return false;
    image_index = (uint32_t)value >> 24;
    low = value & 0xffffff;
  }
  // Plain, token and methodspec references never name a wrapper. With a wrapper as target they
  // return false without an error, which tells the caller "no match" rather than "damaged".
  const bool target_is_wrapper = target && vexa_method_wrapper_type(target) != VEXA_WRAPPER_NONE;
  switch (image_index) {
    case VEXA_AOT_METHODREF_WRAPPER:
      if (!vexa_aot_decode_wrapper_ref(amodule, ref, target, p, &p, error)) return false;
      break;
    // Array methods have no metadata row, so they are named by the array class and a small number,
    // then looked up by name.
    case VEXA_AOT_METHODREF_ARRAY: {
      VexaClass* klass = klass_ref(amodule, p, &p, error);
      if (!klass) return false;
      int32_t kind;
      if (!read_value(amodule, &p, &kind, error)) return false;
      const char* name;
      int nparams = -1;
      switch (kind) {
        case 0:
          name = ".ctor";
          // Both constructors are called .ctor and differ only in parameter count: one length per
          // dimension here, a lower bound and a length per dimension in the next case. For rank 2
          // that is 2 against 4 parameters.
          nparams = klass->rank;
          break;
        case 1:
          name = ".ctor";
          nparams = 2 * klass->rank;
          break;
        case 2:
          name = "Get";
          break;
        case 3:
          name = "Address";
          break;
        case 4:
          name = "Set";
          break;
        default:
          vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Invalid METHODREF_ARRAY method type %d: %s", kind,
                               amodule->aot_name);
          return false;
      }
      // The class reference may have named something that is not an array; such a class has rank 0
      // and none of these methods.
      if (klass->rank == 0) {
        set_damaged(amodule, error);
        return false;
      }
      ref->method = vexa_class_get_method_from_name(klass, name, nparams);
      if (!ref->method) {
        set_damaged(amodule, error);
        return false;
      }
      break;
    }
    // A method of a generic class or a generic method: the owning class, the image index and row
    // of the definition, then the context to inflate it with.
    case VEXA_AOT_METHODREF_METHODSPEC: {
      VexaClass* klass = klass_ref(amodule, p, &p, error);
      if (!klass) return false;
      int32_t index, row;
      if (!read_value(amodule, &p, &index, error) || !read_value(amodule, &p, &row, error)) return false;
      VexaImage* image = vexa_aot_load_image(amodule, index, error);
      if (!image) return false;
      VexaMethod* declaring = load_method_token(image, 0x06000000u | ((uint32_t)row & 0xffffff), error);
      if (!declaring) return false;
      VexaGenericContext ctx = {};
      if (!decode_generic_context(amodule, &ctx, p, &p, error)) return false;
      // When the class is itself an instance, its own arguments win over those in the decoded
      // context, so the method and its class agree on them.
      if (VexaGenericClass* gc = vexa_class_try_get_generic_class(klass)) ctx.class_inst = gc->context.class_inst;
      ref->method = vexa_class_inflate_generic_method_full_checked(declaring, klass, &ctx, error);
      if (!ref->method) return false;
      if (target_is_wrapper) return false;
      break;
    }
    case VEXA_AOT_METHODREF_TOKEN:
    case VEXA_AOT_METHODREF_LARGE_INDEX: {
      int32_t index, tok;
      if (!read_value(amodule, &p, &index, error) || !read_value(amodule, &p, &tok, error)) return false;
      ref->image = vexa_aot_load_image(amodule, index, error);
      if (!ref->image) return false;
      // The token form carries a complete token, so it can name other tables too. The large-index
      // form carries only a row and serves image indexes of 249 and above, which would collide
      // with the tags in the top byte.
      ref->token = image_index == VEXA_AOT_METHODREF_TOKEN ? (uint32_t)tok : 0x06000000u | ((uint32_t)tok & 0xffffff);
      if (target_is_wrapper) return false;
      break;
    }
    // The nested reference fills the same `ref`, which is not cleared in between, so a
    // no-trampoline prefix read before the offset still holds. `p` resumes after the offset.
    case VEXA_AOT_METHODREF_INDIRECT: {
      int32_t offset;
      if (!read_value(amodule, &p, &offset, error)) return false;
      const uint8_t* at = blob_at(amodule, offset, error);
      if (!at || !method_ref(amodule, ref, target, at, nullptr, error)) return false;
      break;
    }
    default:
      // The tags above have their own cases, so the one value caught here is a second
      // no-trampoline prefix straight after the first.
      if (image_index > 248) {
        set_damaged(amodule, error);
        return false;
      }
      ref->image = vexa_aot_load_image(amodule, image_index, error);
      if (!ref->image) return false;
      ref->token = 0x06000000u | (uint32_t)low;
      if (target_is_wrapper) return false;
      break;
  }
  if (endbuf) *endbuf = p;
  return true;
}

}  // namespace

extern "C" {

// The length is set by the first byte: top bit clear, one byte; 10 in the top bits, two; 0xff,
// five; otherwise four. Thus 0x05 is 5 and 0x81 0x02 is 258. Nothing is written to the outputs on
// failure, which read_value relies on.
bool vexa_aot_decode_value(const uint8_t* p, const uint8_t* end, int32_t* value, const uint8_t** endbuf) {
  if (!p || p >= end) return false;
  uint8_t b = p[0];
  size_t len = (b & 0x80) == 0 ? 1 : (b & 0x40) == 0 ? 2 : b == 0xff ? 5 : 4;
  // Checked once for the whole length, before any byte after the first is touched.
  if ((size_t)(end - p) < len) return false;
  uint32_t v;
  switch (len) {
    case 1:
      v = b;
      break;
    case 2:
      v = ((uint32_t)(b & 0x3f) << 8) | p[1];
      break;
    // The only form that holds all 32 bits, so negative values and method reference tags need it:
    // four 0xff bytes after the prefix give -1.
    case 5:
      v = ((uint32_t)p[1] << 24) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 8) | p[4];
      break;
    default:
      // Keeps 29 bits, big-endian: 0xC0 0x01 0x00 0x00 is 65536. The largest value of this form is
      // 0x1fffffff.
      v = ((uint32_t)(b & 0x1f) << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
      break;
  }
  *value = (int32_t)v;
  if (endbuf) *endbuf = p + len;
  return true;
}

// Finds entry `index` in a grouped table: a 16-byte header, one offset per group, then the
// compressed values. Each group starts with a full value and continues with differences, so a
// lookup decodes at most one group. With groups of 10, index 23 starts at the value for 20 and
// adds three differences. It takes no error record; false covers a missing table, a bad header and
// an index out of range.
bool vexa_aot_offset_table_lookup(const VexaAotRegion* table, uint32_t index, uint32_t* offset) {
  const uint8_t* start = table->start;
  if (!start || table->end < start || (size_t)(table->end - start) < 16) return false;
  int32_t header[4];
  // Copied out rather than read through a cast pointer, so the table needs no particular
  // alignment. The same holds for the group offsets below.
  memcpy(header, start, sizeof(header));
  const int32_t group_size = header[1], ngroups = header[2], width = header[3] == 2 ? 2 : 4;
  if (group_size <= 0 || ngroups <= 0) return false;
  const uint32_t group = index / (uint32_t)group_size;
  if (group >= (uint32_t)ngroups) return false;
  const uint8_t* index_area = start + 16;
  // Once the whole offset area is known to fit, the read for any group below `ngroups` stays
  // inside the table.
  if ((size_t)(table->end - index_area) < (size_t)ngroups * width) return false;
  const uint8_t* data_area = index_area + (size_t)ngroups * width;
  uint32_t group_offset;
  if (width == 2) {
    uint16_t v;
    memcpy(&v, index_area + group * 2, 2);
    group_offset = v;
  } else {
    memcpy(&group_offset, index_area + group * 4, 4);
  }
  // Group offsets count from the start of the value area, not from the start of the table.
  if (group_offset >= (size_t)(table->end - data_area)) return false;
  const uint8_t* p = data_area + group_offset;
  int32_t value;
  if (!vexa_aot_decode_value(p, table->end, &value, &p)) return false;
  uint32_t result = (uint32_t)value;
  for (uint32_t i = group * (uint32_t)group_size + 1; i <= index; ++i) {
    if (!vexa_aot_decode_value(p, table->end, &value, &p)) return false;
    // Unsigned addition wraps, so a negative difference such as -4 correctly lowers the sum.
    result += (uint32_t)value;
  }
  *offset = result;
  return true;
}

VexaClass* decode_klass_ref(VexaAotModule* amodule, const uint8_t* buf, const uint8_t** endbuf, VexaError* error) {
  return klass_ref(amodule, buf, endbuf, error);
}

VexaType* decode_type(VexaAotModule* amodule, const uint8_t* buf, const uint8_t** endbuf, VexaError* error) {
  return type_ref(amodule, buf, endbuf, error);
}

// Reads a count and then that many class references. Arguments are given as classes, so each one
// is the plain by-value type of its class.
VexaGenericInst* decode_generic_inst(VexaAotModule* amodule, const uint8_t* buf, const uint8_t** endbuf,
                                     VexaError* error) {
  NestScope nest(amodule, error);
  if (!nest.ok) return nullptr;
  const uint8_t* p = buf;
  int32_t argc;
  if (!read_value(amodule, &p, &argc, error)) return nullptr;
  // Each argument takes at least one byte, so a count above the bytes left cannot be genuine.
  // Refusing it here also keeps the vector below from being sized by a damaged number.
  if (argc <= 0 || argc > 0xffff || argc > blob_end(amodule) - p) {
    set_damaged(amodule, error);
    return nullptr;
  }
  std::vector<VexaType*> argv((size_t)argc);
  for (int32_t i = 0; i < argc; ++i) {
    VexaClass* klass = klass_ref(amodule, p, &p, error);
    if (!klass) return nullptr;
    argv[i] = &klass->byval_arg;
  }
  if (endbuf) *endbuf = p;
  return vexa_metadata_get_generic_inst(argc, argv.data());
}

// Bit 1 of the flags announces class arguments and bit 2 method arguments, each as a blob offset;
// flags 3 means two offsets, class first. A part that is not announced is left as it was in `ctx`,
// so the caller must pass a cleared context.
bool decode_generic_context(VexaAotModule* amodule, VexaGenericContext* ctx, const uint8_t* buf, const uint8_t** endbuf,
                            VexaError* error) {
  const uint8_t* p = buf;
  int32_t flags, offset;
  if (!read_value(amodule, &p, &flags, error)) return false;
  for (int bit = 1; bit <= 2; ++bit) {
    if (!(flags & bit)) continue;
    if (!read_value(amodule, &p, &offset, error)) return false;
    const uint8_t* at = blob_at(amodule, offset, error);
    if (!at) return false;
    VexaGenericInst* inst = decode_generic_inst(amodule, at, nullptr, error);
    if (!inst) return false;
    (bit == 1 ? ctx->class_inst : ctx->method_inst) = inst;
  }
  if (endbuf) *endbuf = p;
  return true;
}

// The flag byte holds the calling convention in its low four bits, 0x10 for a generic parameter
// count that follows, 0x20 for an instance method and 0x40 for an explicit `this`. 0x30 is thus an
// instance signature with a generic count. The parameter count, return type and parameters come
// next.
VexaMethodSignature* decode_signature_with_target(VexaAotModule* amodule, VexaMethodSignature* target,
                                                  const uint8_t* buf, const uint8_t** endbuf, VexaError* error) {
  const uint8_t* p = buf;
  uint8_t flags;
  int32_t gen_count = 0, param_count;
  if (!read_byte(amodule, &p, &flags, error)) return nullptr;
  if ((flags & 0x10) && !read_value(amodule, &p, &gen_count, error)) return nullptr;
  if (!read_value(amodule, &p, &param_count, error)) return nullptr;
  // Bounded before the allocation, whose size depends on it: each parameter needs at least one
  // byte of the blob, and the stored count has 16 bits.
  if (param_count < 0 || param_count > 0xfffe || param_count > blob_end(amodule) - p || gen_count < 0 ||
      gen_count > 0xffff) {
    set_damaged(amodule, error);
    return nullptr;
  }
  // A different parameter count is a mismatch, not damage, so null is returned with no error set.
  // Only the count is compared with the target.
  if (target && param_count != target->param_count) return nullptr;
  auto* sig = static_cast<VexaMethodSignature*>(
      module_alloc0(amodule, sizeof(VexaMethodSignature) + sizeof(VexaType*) * (size_t)param_count));
  sig->param_count = (uint16_t)param_count;
  sig->sentinelpos = -1;
  sig->call_convention = flags & 0x0f;
  sig->hasthis = (flags & 0x20) != 0;
  sig->explicit_this = (flags & 0x40) != 0;
  sig->generic_param_count = (uint16_t)gen_count;
  if (!(sig->ret = type_ref(amodule, p, &p, error))) return nullptr;
  for (int32_t i = 0; i < param_count; ++i) {
    // The marker is a byte of its own before the first variable argument and not a type, so it is
    // peeked at and skipped before type_ref sees it.
    if (p < blob_end(amodule) && *p == VEXA_TYPE_SENTINEL) {
      if (sig->call_convention != VEXA_CALL_VARARG) {
        set_damaged(amodule, error);
        return nullptr;
      }
      sig->sentinelpos = (int16_t)i;
      ++p;
    }
    if (!(sig->params[i] = type_ref(amodule, p, &p, error))) return nullptr;
  }
  // A vararg signature without a marker has only fixed parameters, so the sentinel goes behind the
  // last one: 3 parameters give 3, while a marker before the third gives 2.
  if (sig->call_convention == VEXA_CALL_VARARG && sig->sentinelpos < 0) sig->sentinelpos = (int16_t)param_count;
  if (endbuf) *endbuf = p;
  return sig;
}

// Clears `ref` first, so that afterwards a null `ref->method` reliably means that the image and
// token hold the answer.
bool decode_method_ref_with_target(VexaAotModule* amodule, VexaAotMethodRef* ref, VexaMethod* target,
                                   const uint8_t* buf, const uint8_t** endbuf, VexaError* error) {
  *ref = VexaAotMethodRef{};
  return method_ref(amodule, ref, target, buf, endbuf, error);
}

VexaMethod* decode_resolve_method_ref(VexaAotModule* amodule, const uint8_t* buf, const uint8_t** endbuf,
                                      VexaError* error) {
  VexaAotMethodRef ref;
  if (!decode_method_ref_with_target(amodule, &ref, nullptr, buf, endbuf, error)) return nullptr;
  // Array methods and generic instances arrive already resolved; a reference by token still has to
  // be loaded from its image.
  if (ref.method) return ref.method;
  return load_method_token(ref.image, ref.token, error);
}

// Reads a class and a field row. The class supplies the image, and the row is made into a field
// token there, so row 7 becomes 0x04000007.
VexaClassField* decode_field_info(VexaAotModule* amodule, const uint8_t* buf, const uint8_t** endbuf,
                                  VexaError* error) {
  const uint8_t* p = buf;
  VexaClass* klass = klass_ref(amodule, p, &p, error);
  int32_t row;
  if (!klass || !read_value(amodule, &p, &row, error)) return nullptr;
  VexaClass* owner = nullptr;
  VexaClassField* field =
      vexa_field_from_token_checked(klass->image, 0x04000000u | ((uint32_t)row & 0xffffff), &owner, nullptr, error);
  if (!field) {
    // Has an effect only if the lookup returned null without giving a reason.
    set_damaged(amodule, error);
    return nullptr;
  }
  if (endbuf) *endbuf = p;
  return field;
}

// The caller sets `ji->type`, which selects the encoding; the decoded operand goes into
// `ji->data`. Token records, delegate pairs and literal text come from `mp` and live as long as
// that pool, while tables, constants and signatures live with the module. On false, `ji->data`
// must not be used.
bool decode_patch(VexaAotModule* amodule, VexaMemPool* mp, VexaJumpInfo* ji, const uint8_t* buf, const uint8_t** endbuf,
                  VexaError* error) {
  const uint8_t* p = buf;
  int32_t v;
  switch (ji->type) {
    case VEXA_PATCH_INFO_METHOD: {
      // A call to a method an image names by its definition token goes
      // through an AOT trampoline, which loads the method on its first call.
      VexaAotMethodRef ref;
      if (!decode_method_ref_with_target(amodule, &ref, nullptr, p, &p, error)) return false;
      // Resolved methods, references with the no-trampoline prefix and tokens of other tables skip
      // this and are loaded at once below.
      if (!ref.method && !ref.no_aot_trampoline && (ref.token >> 24) == 0x06) {
        const uint32_t row = ref.token & 0xffffff;
        // The trampoline loads the method only on its first call, so a bad row is caught here,
        // while the module's name can still be reported. Rows count from 1, which makes 0 invalid.
        if (row == 0 || row > vexa_image_get_table_rows(ref.image, VEXA_TABLE_METHOD)) {
          vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "AOT image '%s' is damaged: method token 0x%08x",
                               amodule->aot_name, ref.token);
          return false;
        }
        // The kind changes from a method to a plain address, because `target` now holds code and
        // no longer a method record.
        ji->type = VEXA_PATCH_INFO_ABS;
        ji->data.target = vexa_create_jit_trampoline_from_token(ref.image, ref.token);
        break;
      }
      VexaMethod* method = ref.method ? ref.method : load_method_token(ref.image, ref.token, error);
      if (!method) return false;
      ji->data.target = method;
      break;
    }
    // These kinds need the method record itself, so it is resolved now and no trampoline is put in
    // its place.
    case VEXA_PATCH_INFO_METHOD_JUMP:
    case VEXA_PATCH_INFO_METHODCONST:
    case VEXA_PATCH_INFO_ICALL_ADDR:
    case VEXA_PATCH_INFO_ICALL_ADDR_CALL:
    case VEXA_PATCH_INFO_METHOD_RGCTX:
    case VEXA_PATCH_INFO_METHOD_FTNDESC:
    case VEXA_PATCH_INFO_METHOD_PINVOKE_ADDR_CACHE:
    case VEXA_PATCH_INFO_LLVMONLY_INTERP_ENTRY: {
      VexaMethod* method = decode_resolve_method_ref(amodule, p, &p, error);
      if (!method) return false;
      ji->data.target = method;
      break;
    }
    case VEXA_PATCH_INFO_JIT_ICALL_ID:
    case VEXA_PATCH_INFO_JIT_ICALL_ADDR:
    case VEXA_PATCH_INFO_JIT_ICALL_ADDR_NOCALL:
      // An internal-call id indexes the runtime's table of them.
      if (!read_value(amodule, &p, &v, error)) return false;
      if (v < 0 || v >= VEXA_JIT_ICALL_count) {
        vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "AOT image '%s' is damaged: internal call %d does not exist",
                             amodule->aot_name, v);
        return false;
      }
      ji->data.index = v;
      break;
    case VEXA_PATCH_INFO_CASTCLASS_CACHE:
    case VEXA_PATCH_INFO_AOT_JIT_INFO:
    case VEXA_PATCH_INFO_SPECIFIC_TRAMPOLINE_LAZY_FETCH_ADDR:
      if (!read_value(amodule, &p, &v, error)) return false;
      ji->data.index = v;
      break;
    case VEXA_PATCH_INFO_SWITCH: {
      int32_t n;
      if (!read_value(amodule, &p, &n, error)) return false;
      // Every entry takes at least one byte, which bounds the table before it is allocated.
      if (n < 0 || n > blob_end(amodule) - p) {
        set_damaged(amodule, error);
        return false;
      }
      auto* table = static_cast<void**>(module_alloc0(amodule, sizeof(void*) * (n ? n : 1)));
      for (int32_t i = 0; i < n; ++i) {
        if (!read_value(amodule, &p, &v, error)) return false;
        // The slots hold the decoded numbers widened to pointer size; no address is formed here.
        table[i] = (void*)(intptr_t)v;
      }
      ji->data.target = table;
      break;
    }
    case VEXA_PATCH_INFO_EXC_NAME: {
      VexaClass* klass = klass_ref(amodule, p, &p, error);
      if (!klass) return false;
      // Points at the class's own name string, so it is valid only as long as the class.
      ji->data.name = klass->name;
      break;
    }
    // The class is stored for all four kinds; no vtable or interface number is worked out at this
    // point.
    case VEXA_PATCH_INFO_CLASS:
    case VEXA_PATCH_INFO_VTABLE:
    case VEXA_PATCH_INFO_IID:
    case VEXA_PATCH_INFO_ADJUSTED_IID: {
      VexaClass* klass = klass_ref(amodule, p, &p, error);
      if (!klass) return false;
      ji->data.target = klass;
      break;
    }
    case VEXA_PATCH_INFO_IMAGE: {
      if (!read_value(amodule, &p, &v, error)) return false;
      VexaImage* image = vexa_aot_load_image(amodule, v, error);
      if (!image) return false;
      ji->data.target = image;
      break;
    }
    case VEXA_PATCH_INFO_FIELD:
    case VEXA_PATCH_INFO_SFLDA: {
      VexaClassField* field = decode_field_info(amodule, p, &p, error);
      if (!field) return false;
      ji->data.target = field;
      break;
    }
    case VEXA_PATCH_INFO_LDSTR: {
      int32_t index, row;
      if (!read_value(amodule, &p, &index, error) || !read_value(amodule, &p, &row, error)) return false;
      VexaImage* image = vexa_aot_load_image(amodule, index, error);
      if (!image) return false;
      // The row is turned into a user-string token, so 0x1A becomes 0x7000001A. The string itself
      // is not loaded here.
      ji->data.target = vexa_jump_info_token_new(mp, image, 0x70000000u | ((uint32_t)row & 0xffffff));
      break;
    }
    // The token is stored whole because these kinds can refer to several tables. The generic
    // context follows only when its flag is nonzero, so it must not be read otherwise.
    case VEXA_PATCH_INFO_LDTOKEN:
    case VEXA_PATCH_INFO_TYPE_FROM_HANDLE:
    case VEXA_PATCH_INFO_DECLSEC:
    case VEXA_PATCH_INFO_RVA: {
      int32_t index, token, has_context;
      if (!read_value(amodule, &p, &index, error) || !read_value(amodule, &p, &token, error) ||
          !read_value(amodule, &p, &has_context, error))
        return false;
      VexaImage* image = vexa_aot_load_image(amodule, index, error);
      if (!image) return false;
      VexaJumpInfoToken* tok = vexa_jump_info_token_new(mp, image, (uint32_t)token);
      tok->has_context = has_context != 0;
      if (has_context && !decode_generic_context(amodule, &tok->context, p, &p, error)) return false;
      ji->data.target = tok;
      break;
    }
    case VEXA_PATCH_INFO_R4:
    case VEXA_PATCH_INFO_R4_GOT: {
      // The constant travels as its raw 32 bits and is stored unconverted; `target` is the address
      // of those bits.
      if (!read_value(amodule, &p, &v, error)) return false;
      auto* bytes = static_cast<int32_t*>(module_alloc0(amodule, sizeof(int32_t)));
      *bytes = v;
      ji->data.target = bytes;
      break;
    }
    case VEXA_PATCH_INFO_R8:
    case VEXA_PATCH_INFO_R8_GOT: {
      // The low half comes first. Both halves go through uint32_t, since a low half with its top
      // bit set would otherwise be sign-extended over the high one. For 1.0 the words are 0 and
      // 0x3FF00000, which give 0x3FF0000000000000.
      int32_t low, high;
      if (!read_value(amodule, &p, &low, error) || !read_value(amodule, &p, &high, error)) return false;
      auto* bytes = static_cast<uint64_t*>(module_alloc0(amodule, sizeof(uint64_t)));
      *bytes = ((uint64_t)(uint32_t)high << 32) | (uint32_t)low;
      ji->data.target = bytes;
      break;
    }
    case VEXA_PATCH_INFO_X128:
    case VEXA_PATCH_INFO_X128_GOT: {
      // Four words, lowest first, paired into two 64-bit halves in the same way as the double
      // above.
      int32_t w[4];
      for (int32_t& word : w)
        if (!read_value(amodule, &p, &word, error)) return false;
      auto* bytes = static_cast<uint64_t*>(module_alloc0(amodule, 16));
      bytes[0] = ((uint64_t)(uint32_t)w[1] << 32) | (uint32_t)w[0];
      bytes[1] = ((uint64_t)(uint32_t)w[3] << 32) | (uint32_t)w[2];
      ji->data.target = bytes;
      break;
    }
    // The stream holds the delegate class, a flag, the method only if that flag is nonzero, and
    // last the virtual flag. Skipping an absent method without reading keeps the last value in
    // step.
    case VEXA_PATCH_INFO_DELEGATE_INFO: {
      VexaClass* klass = klass_ref(amodule, p, &p, error);
      int32_t has_method, is_virtual;
      if (!klass || !read_value(amodule, &p, &has_method, error)) return false;
      VexaMethod* method = nullptr;
      if (has_method && !(method = decode_resolve_method_ref(amodule, p, &p, error))) return false;
      if (!read_value(amodule, &p, &is_virtual, error)) return false;
      auto* pair = static_cast<VexaDelegateClassMethodPair*>(vexa_mempool_alloc0(mp, sizeof(VexaDelegateClassMethodPair)));
      pair->klass = klass;
      pair->method = method;
      pair->is_virtual = is_virtual != 0;
      ji->data.target = pair;
      break;
    }
    case VEXA_PATCH_INFO_SIGNATURE:
    case VEXA_PATCH_INFO_GSHAREDVT_IN_WRAPPER: {
      VexaMethodSignature* sig = decode_signature_with_target(amodule, nullptr, p, &p, error);
      if (!sig) return false;
      ji->data.target = sig;
      break;
    }
    case VEXA_PATCH_INFO_LDSTR_LIT: {
      int32_t len;
      if (!read_value(amodule, &p, &len, error)) return false;
      // The length leaves out the byte that follows the text. An equal length is refused as well,
      // because that byte must also lie inside the blob.
      if (len < 0 || len >= blob_end(amodule) - p) {
        set_damaged(amodule, error);
        return false;
      }
      auto* text = static_cast<char*>(vexa_mempool_alloc0(mp, (uint32_t)len + 1));
      memcpy(text, p, (size_t)len);
      // Steps over the text and the byte after it: a length of 5 advances by 6. The terminating
      // zero of the copy comes from the zeroed allocation, not from the blob.
      p += len + 1;
      ji->data.target = text;
      break;
    }
    // These kinds are complete by their type alone. No operand is read, so the stream position
    // stays where it was.
    case VEXA_PATCH_INFO_INTERRUPTION_REQUEST_FLAG:
    case VEXA_PATCH_INFO_VANDILET_GOT_ADDR:
    case VEXA_PATCH_INFO_SEQ_POINT_INFO:
    case VEXA_PATCH_INFO_GC_CARD_TABLE_ADDR:
    case VEXA_PATCH_INFO_GC_NURSERY_START:
    case VEXA_PATCH_INFO_GC_SAFE_POINT_FLAG:
    case VEXA_PATCH_INFO_AOT_MODULE:
    case VEXA_PATCH_INFO_GC_NURSERY_BITS:
    case VEXA_PATCH_INFO_PROFILER_ALLOCATION_COUNT:
    case VEXA_PATCH_INFO_PROFILER_CLAUSE_COUNT:
    case VEXA_PATCH_INFO_SPECIFIC_TRAMPOLINES:
    case VEXA_PATCH_INFO_SPECIFIC_TRAMPOLINES_GOT_SLOTS_BASE:
      break;
    default:
      // The generic-sharing kinds (rgctx fetches, gsharedvt calls and method
      // information) belong to shared code an AOT compiler emits, which this
      // reader does not serve; every other kind is no patch of an image.
      vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "unhandled type %d", ji->type);
      return false;
  }
  // Reached only on success, so a caller walking a list of patches can pass the same pointer in
  // and out and trust it only after a true result.
  if (endbuf) *endbuf = p;
  return true;
}
}
