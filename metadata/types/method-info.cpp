// What the runtime asks of a method record after it exists: its signature
// (computed lazily, checked against the generic parameter table, published
// once), the signature seen at a call site, its IL body (inflated for
// generic instances), parameter names and tokens, marshalling descriptions
// and its MethodDef index.
//
// A signature is computed outside any lock and published with first-writer-
// wins; MethodDefs that share a signature blob and have nothing that makes
// their signature differ (no generic container, no parameter attributes,
// not a platform invoke or internal call) share one parsed record through
// the image's signature cache.
#include <string.h>

#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>

#include "eglib/glib.h"
#include "metadata/types/dynamic-image-lookup.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/display-names.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/image-storage.h"
#include "metadata/image/image.h"
#include "metadata/loader/marshal-descriptor.h"
#include "metadata/loader/marshal-wrappers.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/method-body.h"
#include "metadata/loader/signatures.h"
#include "metadata/loader/type-identity.h"
#include "utils/assert-text.h"

namespace {

using SignatureCache = std::unordered_map<const char*, VexaMethodSignature*>;

// Deletes only the map; the signature records it points to are not freed here. Clearing the field
// keeps the image from holding a dangling pointer.
void drop_signature_cache(VexaImage* image, void*) {
  delete static_cast<SignatureCache*>(image->method_signatures);
  image->method_signatures = nullptr;
}

// Callers hold the image lock.
SignatureCache& signature_cache(VexaImage* image) {
  // The hook is registered once for the whole process, not once per image, because it receives the
  // image being unloaded as its argument.
  static std::once_flag once;
  std::call_once(once, [] { vexa_install_image_unload_hook(drop_signature_cache, nullptr); });
  if (!image->method_signatures) image->method_signatures = new SignatureCache();
  return *static_cast<SignatureCache*>(image->method_signatures);
}

bool is_inflated(VexaMethod* m) { return vexa_method_has_bit(m, VEXA_METHOD_IS_INFLATED); }
// Meaningful only for a record that is_inflated accepts, so callers test that first.
VexaMethod* declaring_of(VexaMethod* m) { return reinterpret_cast<VexaMethodInflated*>(m)->declaring; }
bool is_pinvoke(VexaMethod* m) { return (m->flags & VEXA_METHOD_ATTR_PINVOKE_IMPL) != 0; }
bool is_icall(VexaMethod* m) { return (m->iflags & 0x1000) != 0; }

// The low 24 bits are the row, counted from one: 0x06000005 gives 5. The row decoders take a
// zero-based index, which is why callers subtract 1.
uint32_t method_row(VexaMethod* m) { return m->token & 0xFFFFFF; }

// Copies the allocated name into a string and frees it, so callers have nothing to release; a null
// name becomes empty text.
std::string full_class_name(VexaClass* k) {
  char* s = vexa_type_get_full_name(k);
  std::string r = s ? s : "";
  vexaeg_g_free(s);
  return r;
}

// The method's own container wins over that of its class. Null means that neither has one, so no
// type variable can be in scope.
VexaGenericContainer* container_of(VexaMethod* m) {
  VexaGenericContainer* c = vexa_method_get_generic_container(m);
  return c ? c : vexa_class_try_get_generic_container(m->klass);
}

VexaMethodSignature* publish_signature(VexaMethod* method, VexaMethodSignature* sig) {
  VexaImage* image = method->klass->image;
  vexa_image_lock(image);
  std::atomic_thread_fence(std::memory_order_seq_cst);
  VexaMethodSignature* expected = nullptr;
  // When another thread has published first, the exchange fails and puts that thread's record in
  // expected, so every caller returns the same pointer. The losing record is not freed, since it
  // may be the one shared through the image's cache.
  if (!method->signature.compare_exchange_strong(expected, sig, std::memory_order_acq_rel)) sig = expected;
  vexa_image_unlock(image);
  return sig;
}

// Whether the type mentions a type variable (through pointers, arrays and
// generic instances).
bool mentions_type_variable(VexaType* t) {
  // Peels one layer per turn instead of recursing: a pointer to T[] goes from PTR to SZARRAY to
  // VAR and answers true.
  for (;;) {
    switch (t->type) {
      case VEXA_TYPE_VAR:
      case VEXA_TYPE_MVAR: return true;
      case VEXA_TYPE_PTR: t = t->data.type; continue;
      case VEXA_TYPE_SZARRAY: t = &t->data.klass->byval_arg; continue;
      case VEXA_TYPE_ARRAY: t = &t->data.array->eklass->byval_arg; continue;
      // The instance already records whether its class arguments are open, so they are not walked
      // here.
      case VEXA_TYPE_GENERICINST: return t->data.generic_class->context.class_inst->is_open;
      default: return false;
    }
  }
}

// A method with no generic parameters in a class with none: a type variable
// in its signature names nothing.
bool names_missing_type_variable(VexaMethodSignature* sig) {
  if (mentions_type_variable(sig->ret)) return true;
  for (uint16_t i = 0; i < sig->param_count; i++)
    if (mentions_type_variable(sig->params[i])) return true;
  return false;
}

// The signature of a MethodDef: read from its blob (shared through the
// image's cache when the method has no generic container, marshalling
// attributes or native implementation), refused when it is an instantiation
// signature or disagrees with the method's generic parameters.
VexaMethodSignature* methoddef_signature(VexaMethod* method, VexaError* error) {
  vexa_assert_text((method->token >> 24) == VEXA_TABLE_METHOD, "MethodDef token");
  vexa_assert_text(method->klass->class_kind != VEXA_CLASS_GINST, "!mono_class_is_ginst (klass)");
  VexaImage* image = method->klass->image;
  const uint32_t row = method_row(method);
  // The row comes from the token and counts from one, while the decoder's index starts at zero.
  uint32_t blob_idx = vexa_metadata_decode_table_row_col(image, VEXA_TABLE_METHOD, (int)row - 1, VEXA_METHOD_SIGNATURE);
  uint32_t len = 0;
  const char* blob = vexa_metadata_blob_heap_bounded(image, blob_idx, &len);
  if (!blob) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Bad method signature blob of 0x%08x", method->token);
    return nullptr;
  }
  VexaGenericContainer* container = container_of(method);
  // The container may be the class's, so even a plain method of a generic class is parsed on its
  // own. The parser is given the container and the row, so its result can be shared only where
  // neither affects it.
  const bool cacheable = !is_icall(method) && !is_pinvoke(method) && !container &&
                         !vexa_metadata_method_has_param_attrs(image, (int)row);
  VexaMethodSignature* sig = nullptr;
  if (cacheable) {
    // The lock covers only the lookup. Parsing happens unlocked, so two threads may parse the same
    // blob at once.
    vexa_image_lock(image);
    auto& cache = signature_cache(image);
    // Keys are blob addresses, not contents: two methods share a record only when their rows point
    // at the same place in the blob heap.
    auto it = cache.find(blob);
    sig = it == cache.end() ? nullptr : it->second;
    vexa_image_unlock(image);
    // A record enters the cache before the generic parameter checks below, and a hit skips those
    // checks. This test is therefore repeated for hits; a cacheable method has no container, so a
    // non-zero count is a contradiction.
    if (sig && sig->generic_param_count) {
      vexa_error_set_error(error, VEXA_ERROR_MISSING_METHOD,
                           "Signature claims method has generic parameters, but generic_params table says it doesn't "
                           "for method 0x%08x from image %s",
                           row, image->name);
      return nullptr;
    }
  }
  if (!sig) {
    sig = vexa_metadata_parse_method_signature_bounded(image, container, (int)row, blob, blob + len, nullptr, error);
    if (!sig) return nullptr;
    if (cacheable) {
      vexa_image_lock(image);
      // If another thread stored a record for this blob meanwhile, emplace keeps that one and
      // returns it, so both threads go on with the same signature.
      sig = signature_cache(image).emplace(blob, sig).first->second;
      vexa_image_unlock(image);
    }
    // Only the method's own container counts here. The container used for parsing may belong to
    // the class, whose parameters are not the method's.
    VexaGenericContainer* own = vexa_method_get_generic_container(method);
    if (sig->generic_param_count) {
      if (!own || !own->is_method) {
        vexa_error_set_error(error, VEXA_ERROR_MISSING_METHOD,
                             "Signature claims method has generic parameters, but generic_params table says it "
                             "doesn't for method 0x%08x from image %s",
                             row, image->name);
        return nullptr;
      }
      // A signature that says 2 against a table that says 1 is refused, because later substitution
      // needs one argument for each parameter.
      if (own->type_argc != sig->generic_param_count) {
        vexa_error_set_error(error, VEXA_ERROR_MISSING_METHOD,
                             "Inconsistent generic parameter count.  Signature says %d, generic_params table says %d "
                             "for method 0x%08x from image %s",
                             (int)sig->generic_param_count, (int)own->type_argc, row, image->name);
        return nullptr;
      }
    } else if (own && own->is_method && own->type_argc) {
      vexa_error_set_error(error, VEXA_ERROR_MISSING_METHOD,
                           "generic_params table claims method has generic parameters, but signature says it doesn't "
                           "for method 0x%08x from image %s",
                           row, image->name);
      return nullptr;
    }
  }
  // Placed outside the parse block so that it also runs on records taken from the cache.
  if (!container && names_missing_type_variable(sig)) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE,
                         "Signature of method 0x%08x from image %s names a type variable of no generic parameter",
                         method->token, image->name);
    return nullptr;
  }
  // Runs after all the checks, so only an accepted signature is copied. The pinvoke mark is set
  // for internal calls as well, but the calling convention is replaced only for platform invokes.
  if (is_icall(method) || is_pinvoke(method)) {
    // A signature of its own: the shared one is never marked.
    VexaMethodSignature* own = vexa_metadata_signature_deep_dup(image, sig);
    own->pinvoke = 1;
    if (is_pinvoke(method)) {
      const uint16_t piflags = reinterpret_cast<VexaMethodPInvoke*>(method)->piflags;
      static const int8_t conventions[8] = {0, 0, 1, 2, 3, 4, -1, -1};
      // Three bits of piflags pick the entry, and the mask keeps the index within the eight. For
      // example 0x0200 gives index 2 and convention 1, while 0x0600 gives index 6, whose -1 is
      // refused.
      int conv = conventions[(piflags >> 8) & 7];
      if (conv < 0) {
        vexa_error_set_error(error, VEXA_ERROR_MISSING_METHOD,
                             "Unsupported calling convention : 0x%04x for method 0x%08x from image %s", piflags, row,
                             image->name);
        return nullptr;
      }
      own->call_convention = (uint32_t)conv;
    }
    sig = own;
  }
  return sig;
}

}  // namespace

extern "C" {

const char* vexa_method_get_name(VexaMethod* method) { return method->name; }

// Computes and publishes the signature. On failure nothing is stored, so a later call tries again
// from the start.
VexaMethodSignature* vexa_method_signature_checked_slow(VexaMethod* method, VexaError* error) {
  error_init(error);
  // Checked again because another thread may have published since the caller's own test.
  if (VexaMethodSignature* sig = method->signature.load(std::memory_order_acquire)) return sig;
  VexaMethodSignature* sig = nullptr;
  if (is_inflated(method)) {
    auto* inflated = reinterpret_cast<VexaMethodInflated*>(method);
    // Going through the checked getter also publishes the signature of the declaring method, so
    // its other instances can reuse it. The context is then substituted into that signature.
    VexaMethodSignature* declaring = vexa_method_signature_checked(inflated->declaring, error);
    if (!declaring) return nullptr;
    sig = vexa_inflate_generic_signature(declaring, &inflated->context, error);
  } else if (!method->token) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Method %s has no signature", method->name);
  } else {
    sig = methoddef_signature(method, error);
  }
  return sig ? publish_signature(method, sig) : nullptr;
}

VexaMethodSignature* vexa_method_signature_checked(VexaMethod* method, VexaError* error) {
  error_init(error);
  // The acquire load pairs with the exchange in publish_signature, so a thread that sees the
  // pointer also sees the finished record behind it.
  if (VexaMethodSignature* sig = method->signature.load(std::memory_order_acquire)) return sig;
  return vexa_method_signature_checked_slow(method, error);
}

// For callers that cannot take an error: a failure becomes a warning and a null result. The
// message must be read before the error is cleaned up.
VexaMethodSignature* vexa_method_signature_internal_slow(VexaMethod* method) {
  VexaError error;
  VexaMethodSignature* sig = vexa_method_signature_checked_slow(method, &error);
  if (!sig) {
    vexaeg_g_warning("Could not load signature of %s:%s due to: %s", full_class_name(method->klass).c_str(),
                     method->name, vexa_error_get_message(&error));
    vexa_error_cleanup(&error);
  }
  return sig;
}

VexaMethodSignature* vexa_method_signature(VexaMethod* method) {
  if (VexaMethodSignature* sig = method->signature.load(std::memory_order_acquire)) return sig;
  return vexa_method_signature_internal_slow(method);
}

// Gives the signature as the token states it. Only a MemberRef can differ from the method's own;
// its blob is parsed on each call and the result is not stored in the method.
VexaMethodSignature* vexa_method_get_signature_checked(VexaMethod* method, VexaImage* image, uint32_t token,
                                                       VexaGenericContext* context, VexaError* error) {
  error_init(error);
  const uint32_t table = token >> 24;
  // Methods of generic instance classes answer with their own signature whatever the token's
  // table.
  if (table == VEXA_TABLE_METHOD || table == 0 || method->klass->class_kind == VEXA_CLASS_GINST)
    return vexa_method_signature_checked(method, error);
  if (table == VEXA_TABLE_METHODSPEC) {
    if (is_pinvoke(method) || !is_inflated(method)) {
      vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Method is a pinvoke or open generic");
      return nullptr;
    }
    return vexa_method_signature_checked(method, error);
  }
  // Dynamic images look the signature up by token, ahead of the row test that guards reads of the
  // MemberRef table.
  if (image->is_dynamic && table == VEXA_TABLE_MEMBERREF) {
    VexaMethodSignature* sig = vexa_lookup_dynamic_signature(image, method, token, error);
    if (!sig || !context) return sig;
    return vexa_inflate_generic_signature(sig, context, error);
  }
  uint32_t row = token & 0xFFFFFF;
  // Row 0 and rows past the end of the table are refused before row - 1 is used as an index.
  if (table != VEXA_TABLE_MEMBERREF || row == 0 || row > vexa_image_get_table_rows(image, VEXA_TABLE_MEMBERREF)) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Bad method token 0x%08x.", token);
    return nullptr;
  }
  uint32_t blob_idx = vexa_metadata_decode_table_row_col(image, VEXA_TABLE_MEMBERREF, (int)row - 1, VEXA_MEMBERREF_SIGNATURE);
  uint32_t len = 0;
  const char* blob = vexa_metadata_blob_heap_bounded(image, blob_idx, &len);
  if (!blob) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Bad method signature of 0x%08x", token);
    return nullptr;
  }
  // Parsed without a container, so type variables stay open. With a null context the caller gets
  // that open form; otherwise the context is substituted.
  VexaMethodSignature* sig = vexa_metadata_parse_method_signature_bounded(image, nullptr, 0, blob, blob + len, nullptr, error);
  if (!sig || !context) return sig;
  VexaMethodSignature* inflated = vexa_inflate_generic_signature(sig, context, error);
  return inflated ? inflated : nullptr;
}

uint32_t vexa_method_get_flags(VexaMethod* method, uint32_t* iflags) {
  if (iflags) *iflags = method->iflags;
  return method->flags;
}

int vexa_method_has_no_body(VexaMethod* method) {
  return (method->flags & VEXA_METHOD_ATTR_ABSTRACT) || (method->iflags & 0x1003) || is_pinvoke(method);
}

// The order of the cases matters: a wrapper's body is found in its record before the flags are
// asked whether a body exists. The error must already be initialised, as
// vexa_method_get_header_checked does.
VexaMethodHeader* vexa_method_get_header_internal(VexaMethod* method, VexaError* error) {
  // A wrapper's generated body is kept with its record.
  if (vexa_method_wrapper_type(method) != VEXA_WRAPPER_NONE && !is_inflated(method)) {
    VexaMethodHeader* header = reinterpret_cast<VexaMethodWrapper*>(method)->header;
    if (!header) vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Method has no body");
    return header;
  }
  if (vexa_method_has_no_body(method)) {
    // A reabstracted method reports a managed exception carrying its name, where other methods
    // without a body report a bad image.
    if (vexa_method_get_is_reabstracted(method))
      vexa_error_set_generic_error(error, "System", "EntryPointNotFoundException", "%s", method->name);
    else
      vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Method has no body");
    return nullptr;
  }
  // A method made from an emit builder keeps its header with its record.
  if (vexa_method_has_bit(method, VEXA_METHOD_SRE_METHOD) && !is_inflated(method)) {
    VexaMethodHeader* header = reinterpret_cast<VexaMethodWrapper*>(method)->header;
    if (!header) vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Method has no body");
    return header;
  }
  if (is_inflated(method)) {
    auto* inflated = reinterpret_cast<VexaMethodInflated*>(method);
    // Starts from the declaring method's header and replaces only the types. This call owns decl
    // from here on and must release it on every path.
    VexaMethodHeader* decl = vexa_method_get_header_internal(inflated->declaring, error);
    if (!decl) return nullptr;
    size_t locals_bytes = sizeof(VexaType*) * decl->num_locals;
    // One block holds the header, then the local pointers, then the clauses. With 3 locals and
    // 8-byte pointers the clauses start 24 bytes after the header.
    size_t total = sizeof(VexaMethodHeader) + locals_bytes + sizeof(VexaExceptionClause) * decl->num_clauses;
    auto* mh = static_cast<VexaMethodHeader*>(vexaeg_malloc0(total));
    char* tail = reinterpret_cast<char*>(mh + 1);
    // Only the pointer is copied, so the IL bytes must outlive the declaring header freed below.
    mh->code = decl->code;
    mh->code_size = decl->code_size;
    mh->max_stack = decl->max_stack;
    mh->num_clauses = decl->num_clauses;
    mh->init_locals = decl->init_locals;
    mh->is_transient = 1;
    mh->locals = reinterpret_cast<VexaType**>(tail);
    mh->clauses = decl->num_clauses ? reinterpret_cast<VexaExceptionClause*>(tail + locals_bytes) : nullptr;
    // Clauses are copied whole, offsets included; the loop below changes only their catch classes.
    if (decl->num_clauses) memcpy(mh->clauses, decl->clauses, sizeof(VexaExceptionClause) * decl->num_clauses);
    bool ok = true;
    for (uint16_t i = 0; i < decl->num_locals && ok; i++) {
      mh->locals[i] = vexa_class_inflate_generic_type_checked(decl->locals[i], &inflated->context, error);
      ok = mh->locals[i] != nullptr;
      // Raised one at a time so that the count covers only filled entries: if the third of five
      // locals fails, the header handed to vexa_metadata_free_mh claims 2.
      if (ok) mh->num_locals = (uint16_t)(i + 1);
    }
    for (uint32_t i = 0; i < mh->num_clauses && ok; i++) {
      VexaExceptionClause& c = mh->clauses[i];
      // Only a typed catch has a class to substitute; other kinds of clause, and a catch with no
      // class, keep the copied data.
      if (c.flags != VEXA_EXCEPTION_CLAUSE_NONE || !c.data.catch_class) continue;
      c.data.catch_class = vexa_class_inflate_generic_class_checked(c.data.catch_class, &inflated->context, error);
      ok = c.data.catch_class != nullptr;
    }
    // Released whether or not the substitution worked. Nothing may be read through decl after this
    // point.
    vexa_metadata_free_mh(decl);
    if (!ok) {
      vexa_metadata_free_mh(mh);
      return nullptr;
    }
    return mh;
  }
  vexa_assert_text(method->token && (method->token >> 24) == VEXA_TABLE_METHOD, "MethodDef token");
  VexaImage* image = method->klass->image;
  uint32_t rva = vexa_metadata_decode_table_row_col(image, VEXA_TABLE_METHOD, (int)method_row(method) - 1, VEXA_METHOD_RVA);
  uint32_t available = 0;
  // An RVA of zero and one that cannot be mapped both end as a null pointer and the same error.
  // The available size then bounds the parser.
  const char* ptr = rva ? vexa_image_rva_map_bounded(image, rva, &available) : nullptr;
  if (!ptr) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Method has zero rva");
    return nullptr;
  }
  // The container lets the body's local types refer to the type variables of the method or its
  // class.
  return vexa_metadata_parse_mh_bounded(image, container_of(method), ptr, available, error);
}

VexaMethodHeader* vexa_method_get_header_checked(VexaMethod* method, VexaError* error) {
  error_init(error);
  return vexa_method_get_header_internal(method, error);
}

// Answers without parsing the body: it is enough that the definition's RVA is non-zero and maps
// into the image. An instance is answered through its definition.
int vexa_method_metadata_has_header(VexaMethod* method) {
  if (vexa_method_has_no_body(method)) return 0;
  while (is_inflated(method)) method = declaring_of(method);
  if (!method->token || (method->token >> 24) != VEXA_TABLE_METHOD) return 0;
  VexaImage* image = method->klass->image;
  // Methods made at run time (from method builders) carry a bare MethodDef
  // token naming no row of their class's image.
  const uint32_t row = method_row(method);
  if (row == 0 || row > vexa_image_get_table_rows(image, VEXA_TABLE_METHOD)) return 0;
  uint32_t rva = vexa_metadata_decode_table_row_col(image, VEXA_TABLE_METHOD, (int)row - 1, VEXA_METHOD_RVA);
  uint32_t available = 0;
  return rva && vexa_image_rva_map_bounded(image, rva, &available) != nullptr;
}

void vexa_method_get_param_names_internal(VexaMethod* method, const char** names) {
  while (is_inflated(method)) method = declaring_of(method);
  // Substitution does not change the number of parameters, so the definition's signature is
  // enough. If it cannot be loaded, names is left untouched.
  VexaMethodSignature* sig = vexa_method_signature_internal_slow(method);
  if (!sig) return;
  // The caller provides param_count slots. They are filled before the early return, so methods of
  // array classes, methods without a token and parameters without a row all give empty text.
  for (uint16_t i = 0; i < sig->param_count; i++) names[i] = "";
  VexaClass* klass = method->klass;
  if (klass->rank || !method->token) return;
  vexa_class_init_internal(klass);
  VexaImage* image = klass->image;
  uint32_t end = 0;
  uint32_t first = vexa_metadata_get_method_params(image, method_row(method), &end);
  // A first row of 0 means there are no parameter rows; end is exclusive.
  for (uint32_t i = first; first && i < end; i++) {
    uint32_t cols[VEXA_PARAM_SIZE];
    vexa_metadata_decode_table_row(image, VEXA_TABLE_PARAM, (int)i - 1, cols, VEXA_PARAM_SIZE);
    uint32_t seq = cols[VEXA_PARAM_SEQUENCE];
    // Sequence 0 is the return value and parameters start at 1, so sequence 2 fills names[1].
    // Numbers beyond the signature are ignored, which keeps the write inside the caller's array.
    if (seq >= 1 && seq <= sig->param_count) names[seq - 1] = vexa_metadata_string_heap(image, cols[VEXA_PARAM_NAME]);
  }
}

// Gives the MethodDef row counted from one; 0 means none, as for methods of array classes.
uint32_t vexa_method_get_index(VexaMethod* method) {
  VexaClass* klass = method->klass;
  if (klass->rank) return 0;
  if (method->token) return method_row(method);
  // A method without a token is found by its position in the class's method array, so that array
  // must be set up first.
  vexa_class_setup_methods(klass);
  VexaMethod** methods = vexa_class_get_methods(klass);
  if (!methods || vexa_class_has_failure(klass)) return 0;
  for (uint32_t i = 0; i < vexa_class_get_method_count(klass); i++) {
    if (methods[i] != method) continue;
    // With a first index of 10 and the method at position 3, row 14 is passed on for translation.
    return vexa_metadata_translate_token_index(klass->image, VEXA_TABLE_METHOD,
                                               vexa_class_get_first_method_idx(klass) + i + 1);
  }
  return 0;
}

uint32_t vexa_method_get_param_token(VexaMethod* method, int index) {
  VexaImage* image = method->klass->image;
  vexa_assert_text(!image->is_dynamic, "!image_is_dynamic (image)");
  uint32_t row = vexa_method_get_index(method);
  if (!row) return 0;
  // Index -1 asks for the return value and gets a token with row 0. Other indexes count from zero:
  // with first 7, index 2 gives 0x08000009.
  if (index == -1) return 0x08000000u;
  uint32_t end = 0;
  uint32_t first = vexa_metadata_get_method_params(image, row, &end);
  return 0x08000000u | (first + (uint32_t)index);
}

// Unlike the name lookup, this asserts that the signature loads. Both specs and the signature are
// taken from the method as passed, before the walk to its definition.
void vexa_method_get_marshal_info(VexaMethod* method, VexaMarshalSpec** specs) {
  VexaMethodSignature* sig = vexa_method_signature_internal_slow(method);
  vexa_assert_text(sig != nullptr, "signature");
  // The array needs param_count + 1 slots: slot 0 is the return value and slot n is parameter n.
  // All are cleared first, so the early return leaves only nulls.
  for (uint16_t i = 0; i <= sig->param_count; i++) specs[i] = nullptr;
  while (is_inflated(method)) method = declaring_of(method);
  if (vexa_method_has_bit(method, VEXA_METHOD_DYNAMIC) || !method->token) return;
  VexaImage* image = method->klass->image;
  uint32_t end = 0;
  uint32_t first = vexa_metadata_get_method_params(image, method_row(method), &end);
  for (uint32_t i = first; first && i < end; i++) {
    uint32_t cols[VEXA_PARAM_SIZE];
    vexa_metadata_decode_table_row(image, VEXA_TABLE_PARAM, (int)i - 1, cols, VEXA_PARAM_SIZE);
    uint32_t seq = cols[VEXA_PARAM_SEQUENCE];
    // Sequence 0 passes this test, so the return value's description lands in slot 0.
    if (!(cols[VEXA_PARAM_FLAGS] & 0x2000) || seq > sig->param_count) continue;
    // A HasFieldMarshal parameter without its row has no description.
    const char* blob = vexa_metadata_get_marshal_info(image, i - 1, 0);
    if (blob) specs[seq] = vexa_metadata_parse_marshal_spec_full(nullptr, image, blob);
  }
}

// Walks the same rows as vexa_method_get_marshal_info but stops at the first description found,
// without loading the signature or parsing the blob.
int vexa_method_has_marshal_info(VexaMethod* method) {
  while (is_inflated(method)) method = declaring_of(method);
  if (vexa_method_has_bit(method, VEXA_METHOD_DYNAMIC) || !method->token) return 0;
  VexaImage* image = method->klass->image;
  uint32_t end = 0;
  uint32_t first = vexa_metadata_get_method_params(image, method_row(method), &end);
  for (uint32_t i = first; first && i < end; i++) {
    uint32_t flags = vexa_metadata_decode_table_row_col(image, VEXA_TABLE_PARAM, (int)i - 1, VEXA_PARAM_FLAGS);
    if ((flags & 0x2000) && vexa_metadata_get_marshal_info(image, i - 1, 0)) return 1;
  }
  return 0;
}

void* vexa_method_get_wrapper_data(VexaMethod* method, uint32_t id) {
  vexa_assert_text(method != nullptr, "method != NULL");
  vexa_assert_text(vexa_method_wrapper_type(method) != VEXA_WRAPPER_NONE, "method->wrapper_type != VEXA_WRAPPER_NONE");
  // An instance of a generic wrapper (a generic delegate's Invoke) has the
  // data of the wrapper built for the definition; its reader inflates them.
  while (is_inflated(method)) method = declaring_of(method);
  void** data = reinterpret_cast<VexaMethodWrapper*>(method)->method_data;
  vexa_assert_text(data != nullptr, "data != NULL");
  // The tokens of a method made by reflection emit come from emitted IL: one
  // that names no datum answers null, which its reader reports as a failed
  // compile, instead of stopping the process.
  uint32_t count = (uint32_t)(uintptr_t)data[0];
  // Slot 0 holds the count, so data ids start at 1. With a count of 3, id 4 gives null for an
  // emitted method and fails the assertion below for others.
  if (vexa_method_has_bit(method, VEXA_METHOD_SRE_METHOD) && (id == 0 || id > count)) return nullptr;
  vexa_assert_text(id <= count, "id <= GPOINTER_TO_UINT (*data)");
  return data[id];
}

// Records of metadata methods live as long as their image; only methods made
// at run time (`dynamic`, all on the heap) are freed: first the wrappers and
// parameter names cached for them, then what the record owns. Exception
// clauses are the caller's (image memory) and stay.
void vexa_free_method(VexaMethod* method) {
  // Null and methods that are not dynamic are ignored, so callers need not test for either.
  if (!method || !vexa_method_has_bit(method, VEXA_METHOD_DYNAMIC)) return;
  // Both caches are looked up by the method's address, so they are emptied while the record still
  // exists; otherwise a later record at the same address could find stale entries.
  vexa_marshal_free_dynamic_wrappers(method);
  vexa_image_property_remove(method->klass->image, method);
  // A second view of the same memory, not another object: it is released once, through method, at
  // the end.
  auto* wrapper = reinterpret_cast<VexaMethodWrapper*>(method);
  vexaeg_g_free(const_cast<char*>(method->name));
  if (VexaMethodHeader* header = wrapper->header) {
    vexaeg_g_free(const_cast<unsigned char*>(header->code));
    // The local types are reached through the header, so they go before it.
    for (uint16_t i = 0; i < header->num_locals; i++) vexa_metadata_free_type(header->locals[i]);
    vexaeg_g_free(header);
  }
  vexaeg_g_free(wrapper->method_data);
  // A relaxed load is enough, because no other thread may still be using a record that is being
  // freed.
  vexa_metadata_free_method_signature(method->signature.load(std::memory_order_relaxed));
  vexaeg_g_free(method);
}

}  // extern "C"
