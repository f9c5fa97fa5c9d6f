// Assembly references, friend assemblies, the optimiser switch and the two
// closing phases (see assembly-refs.h).
//
// Reference races: the probe runs without the image's lock, so a second
// thread may find the same (or another) assembly first. The winner stores its
// answer and takes the array's reference; the loser took no reference of its
// own (probing by name returns a borrowed assembly), so it leaves the found
// assembly alone.
#include "metadata/loader/assembly-refs.h"

#include <string.h>

#include <atomic>

#include "metadata/loader/custom-attr-foreach.h"
#include "utils/little-endian.h"
#include "utils/profiler-events.h"

namespace {

// Turns an image's AssemblyRef rows into loaded assemblies and answers questions that
// assembly-level custom attributes hold: friend names, access-check exemptions and the optimiser
// switch. References are cached per image in an array whose slots are null until tried, then hold
// an assembly or the REFERENCE_MISSING sentinel. Attribute answers are computed on first use by a
// callback over the metadata and published on the assembly behind an "inited" byte, so the byte
// must be read before the fields it guards. Closing runs in two phases: the first drops a count
// and tears down what the assembly owns, and the second, run only after the first returned 1,
// releases the image and the record.
const char* ref_table_image_name(VexaImage* image) { return image->name ? image->name : "<unnamed>"; }

// Views a plain flag byte of the assembly record as an atomic, which relies on
// std::atomic<uint8_t> having the size and layout of uint8_t. Each flag accessed this way needs
// its ordering chosen at the call.
std::atomic<uint8_t>* atomic_flag(uint8_t* p) { return reinterpret_cast<std::atomic<uint8_t>*>(p); }

// Writes at most 8 bytes as 16 lower-case digits and a terminator, so out needs 17 characters.
// Longer input is cut off and empty input gives an empty string. Bytes b7 7a, for instance, become
// "b77a", high half first.
void hex_token(const uint8_t* bytes, uint32_t len, char* out) {
  static const char kHex[] = "0123456789abcdef";
  uint32_t n = 0;
  for (uint32_t i = 0; i < len && n + 2 <= 16; i++) {
    out[n++] = kHex[bytes[i] >> 4];
    out[n++] = kHex[bytes[i] & 15];
  }
  out[n] = 0;
}

// Accumulates both kinds of name in one pass over the attributes. The lists own their
// heap-allocated names until load_friends hands them to the assembly or frees them.
struct FriendCollect {
  GSList* friends;
  GSList* ignores;
};

// Sorts one custom attribute into the friend or the ignore list. An attribute of another class, an
// unreadable blob or a text that does not parse is skipped with 0, the same result as success, so
// one bad attribute does not discard the names already gathered.
int collect_friends_cb(VexaImage* image, uint32_t, const char* nspace, const char* name, uint32_t, uint32_t* cols,
                       void* user_data) {
  if (!nspace || !name || strcmp(nspace, "System.Runtime.CompilerServices") != 0)
    return 0;
  bool ivt = !strcmp(name, "InternalsVisibleToAttribute");
  bool iac = !strcmp(name, "IgnoresAccessChecksToAttribute");
  if (!ivt && !iac)
    return 0;
  uint32_t len = 0;
  const char* blob = vexa_metadata_blob_heap_bounded(image, cols[VEXA_CUSTOMATTRIBUTE_VALUE], &len);
  if (!blob)
    return 0;
  char* text = vexa_friend_attribute_blob_string(reinterpret_cast<const uint8_t*>(blob), len);
  if (!text)
    return 0;
  auto* aname = vexaeg_new0(VexaAssemblyName, 1);
  if (vexa_assembly_name_parse_full(text, aname, true, nullptr, nullptr)) {
    auto* c = static_cast<FriendCollect*>(user_data);
    // Prepending takes constant time but leaves the names in the reverse of the order in which the
    // attributes were visited.
    if (ivt)
      c->friends = vexaeg_g_slist_prepend(c->friends, aname);
    else
      c->ignores = vexaeg_g_slist_prepend(c->ignores, aname);
  } else {
    vexaeg_g_free(aname);
  }
  vexaeg_g_free(text);
  return 0;
}

void free_name_list(GSList* list) {
  for (GSList* l = list; l; l = l->next)
    free_assembly_name_item(l->data, nullptr);
  vexaeg_g_slist_free(list);
}

// Names of the class a TypeDefOrRef token designates.
bool dor_names(VexaImage* image, uint32_t token, const char** nspace, const char** name) {
  uint32_t table = token >> 24, row = token & 0xFFFFFF;
  // Metadata rows count from 1 and row 0 means no class, while the column decoder takes an index
  // from 0, hence the row - 1 below.
  if (row == 0 || row > vexa_image_get_table_rows(image, (int)table))
    return false;
  if (table == VEXA_TABLE_TYPEDEF) {
    *name = vexa_metadata_string_heap(image, vexa_metadata_decode_table_row_col(image, VEXA_TABLE_TYPEDEF,
                                                                                (int)row - 1, VEXA_TYPEDEF_NAME));
    *nspace = vexa_metadata_string_heap(
        image, vexa_metadata_decode_table_row_col(image, VEXA_TABLE_TYPEDEF, (int)row - 1, VEXA_TYPEDEF_NAMESPACE));
    return true;
  }
  if (table == VEXA_TABLE_TYPEREF) {
    *name = vexa_metadata_string_heap(image, vexa_metadata_decode_table_row_col(image, VEXA_TABLE_TYPEREF,
                                                                                (int)row - 1, VEXA_TYPEREF_NAME));
    *nspace = vexa_metadata_string_heap(
        image, vexa_metadata_decode_table_row_col(image, VEXA_TABLE_TYPEREF, (int)row - 1, VEXA_TYPEREF_NAMESPACE));
    return true;
  }
  // A TypeSpec has no name of its own, so it is refused along with any other table.
  return false;
}

// The constructor kind of a DebuggableAttribute constructor from its
// signature: 1 for (DebuggingModes), 2 for (bool, bool), 0 otherwise.
int debuggable_ctor_kind(VexaImage* image, uint32_t ctor_token) {
  // The token names either a MethodDef, when the attribute class is defined in this image, or a
  // MemberRef, when it is imported. The signature sits in a different column in each table.
  uint32_t table = ctor_token >> 24, row = ctor_token & 0xFFFFFF;
  if (row == 0 || row > vexa_image_get_table_rows(image, (int)table))
    return 0;
  uint32_t sig_idx = table == VEXA_TABLE_METHOD
                         ? vexa_metadata_decode_table_row_col(image, VEXA_TABLE_METHOD, (int)row - 1,
                                                              VEXA_METHOD_SIGNATURE)
                         : vexa_metadata_decode_table_row_col(image, VEXA_TABLE_MEMBERREF, (int)row - 1, 2);
  uint32_t len = 0;
  const char* sig = vexa_metadata_blob_heap_bounded(image, sig_idx, &len);
  // The shortest signature of use has a calling convention, a parameter count and a return type.
  // The (bool, bool) constructor reads 20 02 01 02 02: instance method, two parameters, void, then
  // two booleans.
  if (!sig || len < 3)
    return 0;
  const char* end = sig + len;
  const char* p = sig + 1;  // calling convention
  uint32_t count;
  if (!vexa_metadata_decode_value_bounded(p, end, &count, &p) || p >= end || *p++ != 0x01 /* void */)
    return 0;
  if (count == 2)
    return (end - p >= 2 && p[0] == 0x02 && p[1] == 0x02) ? 2 : 0;
  if (count != 1 || p >= end || *p++ != 0x11 /* valuetype */)
    return 0;
  // The bytes after 0x11 are a compressed TypeDefOrRef token for the enum. Only the simple name is
  // compared, because DebuggingModes is nested in DebuggableAttribute and a nested type carries no
  // namespace in its row.
  uint32_t coded;
  if (!vexa_metadata_decode_value_bounded(p, end, &coded, &p))
    return 0;
  const char* nspace = nullptr;
  const char* name = nullptr;
  if (!dor_names(image, vexa_metadata_token_from_dor(coded), &nspace, &name) || !name)
    return 0;
  return !strcmp(name, "DebuggingModes") ? 1 : 0;
}

struct DebuggableScan {
  int answer;  // -1: none found yet
};

// Records what a DebuggableAttribute says about optimisation. The constructor has to be identified
// first, because the blob does not describe the types of its own arguments. A blob that gives -1
// leaves an earlier answer standing, while a usable one replaces it.
int debuggable_cb(VexaImage* image, uint32_t, const char* nspace, const char* name, uint32_t ctor_token,
                  uint32_t* cols, void* user_data) {
  if (!nspace || !name || strcmp(nspace, "System.Diagnostics") != 0 || strcmp(name, "DebuggableAttribute") != 0)
    return 0;
  int kind = debuggable_ctor_kind(image, ctor_token);
  if (!kind)
    return 0;
  uint32_t len = 0;
  const char* blob = vexa_metadata_blob_heap_bounded(image, cols[VEXA_CUSTOMATTRIBUTE_VALUE], &len);
  if (!blob)
    return 0;
  int answer = vexa_debuggable_attribute_blob_answer(reinterpret_cast<const uint8_t*>(blob), len, kind);
  if (answer >= 0)
    static_cast<DebuggableScan*>(user_data)->answer = answer;
  return 0;
}

}  // namespace

extern "C" {

// Decodes the single string argument of an attribute blob: the prolog 01 00, a compressed length,
// then the UTF-8 bytes. For 01 00 03 46 6F 6F 00 00 the length is 3 and the result is "Foo"; the
// trailing named-argument count is not looked at. A null string, encoded as FF, gives null,
// whereas a zero length gives an empty text. The caller frees the result with vexaeg_g_free.
char* vexa_friend_attribute_blob_string(const uint8_t* blob, uint32_t len) {
  if (!blob || len < 4 || blob[0] != 0x01 || blob[1] != 0x00 || blob[2] == 0xFF)
    return nullptr;
  const char* end = reinterpret_cast<const char*>(blob) + len;
  const char* p = reinterpret_cast<const char*>(blob) + 2;
  uint32_t slen;
  if (!vexa_metadata_decode_value_bounded(p, end, &slen, &p))
    return nullptr;
  // Compares against the bytes that remain after the length, so the copy stays inside the blob and
  // slen + 1 cannot wrap.
  if (slen > (uint32_t)(end - p))
    return nullptr;
  char* text = static_cast<char*>(vexaeg_malloc(slen + 1));
  memcpy(text, p, slen);
  text[slen] = 0;
  return text;
}

// Returns 1 when optimisation is disabled, 0 when it is not and -1 when the blob cannot tell. The
// kind must come from the constructor's signature, since the same bytes mean different things for
// each.
int vexa_debuggable_attribute_blob_answer(const uint8_t* blob, uint32_t len, int kind) {
  if (!blob || len < 2 || blob[0] != 0x01 || blob[1] != 0x00)
    return -1;
  if (kind == 1) {
    if (len < 6)
      return -1;
    // The enum is a 32-bit value after the two prolog bytes, and 0x100 is DisableOptimizations. A
    // stored 0x107 therefore gives 1, and 0x002 gives 0.
    return (vexa_read32(blob + 2) & 0x100) ? 1 : 0;
  }
  if (kind == 2) {
    if (len < 4)
      return -1;
    // Byte 2 is the tracking flag and byte 3 the optimiser flag, so 01 00 01 00 answers 0.
    return blob[3] ? 1 : 0;
  }
  return -1;
}

// Fills aname from the row at a zero-based index, and on failure returns false with the reason in
// error. A late failure leaves aname partly filled, so its contents count only after true. The
// public_key field stays null throughout; the key column ends up solely as token text.
bool vexa_assembly_get_assemblyref_checked(VexaImage* image, int index, VexaAssemblyName* aname, VexaError* error) {
  error_init(error);
  uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_ASSEMBLYREF);
  if (index < 0 || (uint32_t)index >= rows) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "AssemblyRef index %d is outside the table (%u rows)", index,
                         rows);
    return false;
  }
  uint32_t cols[VEXA_ASSEMBLYREF_SIZE];
  if (!vexa_metadata_decode_row_checked(image, vexa_image_get_table_info(image, VEXA_TABLE_ASSEMBLYREF), index,
                                        cols, VEXA_ASSEMBLYREF_SIZE, error))
    return false;
  memset(aname, 0, sizeof(*aname));
  aname->name = vexa_metadata_string_heap_checked(image, cols[VEXA_ASSEMBLYREF_NAME], error);
  if (!aname->name)
    return false;
  aname->culture = vexa_metadata_string_heap_checked(image, cols[VEXA_ASSEMBLYREF_CULTURE], error);
  if (!aname->culture)
    return false;
  aname->flags = cols[VEXA_ASSEMBLYREF_FLAGS];
  aname->major = (int32_t)cols[VEXA_ASSEMBLYREF_MAJOR_VERSION];
  aname->minor = (int32_t)cols[VEXA_ASSEMBLYREF_MINOR_VERSION];
  aname->build = (int32_t)cols[VEXA_ASSEMBLYREF_BUILD_NUMBER];
  aname->revision = (int32_t)cols[VEXA_ASSEMBLYREF_REV_NUMBER];
  // Heap index 0 means the row has no hash. An unreadable hash is tolerated and leaves a length of
  // 0, unlike an unreadable key, which fails the whole row.
  if (cols[VEXA_ASSEMBLYREF_HASH_VALUE]) {
    uint32_t hlen = 0;
    aname->hash_value = vexa_metadata_blob_heap_bounded(image, cols[VEXA_ASSEMBLYREF_HASH_VALUE], &hlen);
    aname->hash_len = aname->hash_value ? hlen : 0;
  }
  if (cols[VEXA_ASSEMBLYREF_PUBLIC_KEY]) {
    if (!image->heap_blob.data) {
      vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE,
                           "expected public key token (index = %d) in assembly reference, but the Blob heap is NULL",
                           (int)cols[VEXA_ASSEMBLYREF_PUBLIC_KEY]);
      return false;
    }
    uint32_t klen = 0;
    const char* key = vexa_metadata_blob_heap_bounded(image, cols[VEXA_ASSEMBLYREF_PUBLIC_KEY], &klen);
    if (!key) {
      vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Invalid public key blob (index = %d) in assembly reference",
                           (int)cols[VEXA_ASSEMBLYREF_PUBLIC_KEY]);
      return false;
    }
    // The flag says whether the blob holds a full key, which must be hashed down to its token, or
    // the token itself, which only needs converting to hex. Either way names can be compared by
    // token text.
    if (aname->flags & VEXA_ASSEMBLYREF_FULL_PUBLIC_KEY)
      vexa_assembly_public_key_token(reinterpret_cast<const uint8_t*>(key), klen, aname->public_key_token);
    else
      hex_token(reinterpret_cast<const uint8_t*>(key), klen, aname->public_key_token);
  }
  return true;
}

// Variant for callers without an error to fill: failure shows as an all-zero record, recognisable
// by its null name.
void vexa_assembly_get_assemblyref(VexaImage* image, int index, VexaAssemblyName* aname) {
  VexaError error;
  if (!vexa_assembly_get_assemblyref_checked(image, index, aname, &error)) {
    memset(aname, 0, sizeof(*aname));
    vexa_error_cleanup(&error);
  }
}

// Null covers three cases: an index out of range, a reference not yet tried and one that failed to
// load. Call vexa_assembly_load_reference first to rule out the second. No reference is added for
// the caller.
VexaAssembly* vexa_image_get_reference(VexaImage* image, int index) {
  vexa_image_lock(image);
  VexaAssembly* res = nullptr;
  if (image->references && index >= 0 && index < image->nreferences)
    res = image->references[index];
  vexa_image_unlock(image);
  return res == REFERENCE_MISSING ? nullptr : res;
}

// Resolves one reference and caches the outcome, failure included. The image lock is held to
// inspect the slot and again to store into it, but not during the load between, so the slot must
// be checked a second time.
void vexa_assembly_load_reference(VexaImage* image, int index) {
  uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_ASSEMBLYREF);
  vexa_image_lock(image);
  if (!image->references) {
    // The array has one slot more than the table. For a table of 3 rows, index 3 passes the range
    // check below, is refused by the row decoder and is then cached as missing.
    image->references = vexaeg_new0(VexaAssembly*, rows + 1);
    image->nreferences = (int32_t)rows + 1;
  }
  if (index < 0 || index >= image->nreferences) {
    // No entry can hold the answer: the reference is missing.
    vexa_image_unlock(image);
    vexaeg_g_warning("Decoding assembly reference %d (of %u) of %s failed due to: %s", index, rows,
                     ref_table_image_name(image), "index outside the AssemblyRef table");
    return;
  }
  VexaAssembly* entry = image->references[index];
  vexa_image_unlock(image);
  // REFERENCE_MISSING is non-null too, so a failed load is not tried again and its warning is not
  // repeated.
  if (entry)
    return;

  vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_ASSEMBLY, "Requesting loading reference %d (of %u) of %s", index, rows,
             ref_table_image_name(image));
  VexaAssemblyName aname;
  VexaError error;
  VexaAssembly* reference = nullptr;
  if (!vexa_assembly_get_assemblyref_checked(image, index, &aname, &error)) {
    vexaeg_g_warning("Decoding assembly reference %d (of %u) of %s failed due to: %s", index, rows,
                     ref_table_image_name(image), vexa_error_get_message(&error) ? vexa_error_get_message(&error) : "");
    vexa_error_cleanup(&error);
    reference = REFERENCE_MISSING;
  } else {
    if (!image->assembly && !image->not_executable)
      vexaeg_assertion_message("* Assertion at %s:%d, condition `%s' not met, function:%s, "
                               "While loading reference %d, executable VexaImage %s doesn't have a VexaAssembly\n",
                               __FILE__, __LINE__, "image->assembly || image->not_executable", __func__, index,
                               ref_table_image_name(image));
    VexaAssemblyLoadContext* alc = image->alc ? image->alc : vexa_alc_get_default();
    // Building the display text allocates, so it is done only when this trace level is on.
    if (vexa_trace_is_traced(G_LOG_LEVEL_INFO, VEXA_TRACE_ASSEMBLY)) {
      char* wanted = vexa_stringify_assembly_name(&aname);
      vexa_trace(G_LOG_LEVEL_INFO, VEXA_TRACE_ASSEMBLY, "Loading reference %d of %s (%s), looking for %s", index,
                 ref_table_image_name(image), vexa_alc_is_default(alc) ? "default ALC" : "custom ALC", wanted);
      vexaeg_g_free(wanted);
    }
    VexaAssemblyByNameRequest req;
    vexa_assembly_request_prepare_byname(&req, alc);
    req.requesting_assembly = image->assembly;
    reference = vexa_assembly_request_byname(&aname, &req, nullptr);
    if (!reference) {
      char* wanted = vexa_stringify_assembly_name(&aname);
      vexaeg_g_warning(
          "The following assembly referenced from %s could not be loaded:\n     Assembly:   %s    "
          "(assemblyref_index=%d)\n     Version:    %d.%d.%d.%d\n     Public Key: %s\n%s",
          ref_table_image_name(image), wanted, index, aname.major, aname.minor, aname.build, aname.revision,
          aname.public_key_token[0] ? aname.public_key_token : "(none)", "");
      vexaeg_g_free(wanted);
      reference = REFERENCE_MISSING;
    }
  }

  vexa_image_lock(image);
  // Another thread may have filled the slot during the load. Its answer then stands, even if this
  // thread reached a different one.
  if (!image->references[index]) {
    if (reference != REFERENCE_MISSING) {
      // The count is raised before the pointer is published, so nobody can see a slot whose
      // reference is not yet held. The sentinel is no real record and must not reach addref.
      int32_t count = vexa_assembly_addref(reference);
      vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_ASSEMBLY, "Assembly Ref addref %s[%p] -> %s[%p]: %d",
                 image->assembly ? image->assembly->aname.name : "", (void*)image->assembly, reference->aname.name,
                 (void*)reference, count);
    } else if (image->assembly) {
      vexa_trace(G_LOG_LEVEL_INFO, VEXA_TRACE_ASSEMBLY, "Failed to load assembly %s[%p].",
                 image->assembly->aname.name, (void*)image->assembly);
    }
    // Release ordering lets a reader that takes the slot with an acquire load, without the lock,
    // see a fully written assembly.
    __atomic_store_n(&image->references[index], reference, __ATOMIC_RELEASE);
  }
  vexa_image_unlock(image);
}

// Fills both name lists once. The scan runs before the assemblies lock is taken, so two threads
// may both scan, but only the first to take the lock publishes. Dynamic or image-less assemblies
// get empty lists and are marked done as well.
void vexa_assembly_load_friends(VexaAssembly* ass) {
  if (atomic_flag(&ass->friend_assembly_names_inited)->load(std::memory_order_acquire))
    return;
  FriendCollect c{nullptr, nullptr};
  if (!ass->dynamic && ass->image)
    vexa_assembly_metadata_foreach_custom_attr(ass, collect_friends_cb, &c);
  vexa_assemblies_lock();
  // Relaxed order is enough here because the lock already orders this read after the winner's
  // store. The lists gathered by the losing thread were never shared, so it can free them.
  if (atomic_flag(&ass->friend_assembly_names_inited)->load(std::memory_order_relaxed)) {
    vexa_assemblies_unlock();
    free_name_list(c.friends);
    free_name_list(c.ignores);
    return;
  }
  ass->friend_assembly_names = c.friends;
  ass->ignores_checks_assembly_names = c.ignores;
  // Must come after both list stores: a thread that sees 1 at the top of this function reads the
  // lists without a lock.
  atomic_flag(&ass->friend_assembly_names_inited)->store(1, std::memory_order_release);
  vexa_assemblies_unlock();
}

// Takes no lock, because racing threads scan the same metadata and store the same value. An
// assembly without a usable DebuggableAttribute counts as having the optimiser enabled.
bool vexa_assembly_is_jit_optimizer_disabled(VexaAssembly* ass) {
  vexa_assert(ass);
  if (atomic_flag(&ass->jit_optimizer_disabled_inited)->load(std::memory_order_acquire))
    return ass->jit_optimizer_disabled != 0;
  DebuggableScan scan{-1};
  if (!ass->dynamic && ass->image)
    vexa_assembly_metadata_foreach_custom_attr(ass, debuggable_cb, &scan);
  // The value goes in before the flag. In the opposite order another thread could see the flag set
  // and return the old value.
  atomic_flag(&ass->jit_optimizer_disabled)->store(scan.answer == 1 ? 1 : 0, std::memory_order_relaxed);
  atomic_flag(&ass->jit_optimizer_disabled_inited)->store(1, std::memory_order_release);
  return scan.answer == 1;
}

// Drops one reference and returns 1 only when it was the last, in which case the caller must go on
// to vexa_assembly_close_finish. With a count of 2 it returns 0 and changes nothing else. The
// sentinel is accepted, so slots of a references array can be passed without a check.
int vexa_assembly_close_except_image_pools(VexaAssembly* assembly) {
  if (assembly == REFERENCE_MISSING)
    return 0;
  vexaeg_g_return_val_if_fail(assembly != NULL, 0);
  if (__atomic_sub_fetch(&assembly->ref_count, 1, __ATOMIC_SEQ_CST) > 0)
    return 0;
  vexa_profiler_raise_assembly_unloading(assembly);
  vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_ASSEMBLY, "Unloading assembly %s [%p].", assembly->aname.name,
             (void*)assembly);
  vexa_assembly_remove_from_loaded(assembly);
  VexaImage* image = assembly->image;
  if (image) {
    // The image can outlive this assembly, so its back pointer is cleared, but only if it points
    // to this record and not to another assembly.
    if (image->assembly == assembly)
      __atomic_store_n(&image->assembly, (VexaAssembly*)nullptr, __ATOMIC_RELEASE);
    // A false result means the image needs no second phase from here. Clearing the pointer is what
    // makes vexa_assembly_close_finish skip it.
    if (!vexa_image_close_except_pools(image))
      assembly->image = nullptr;
  }
  free_name_list(assembly->friend_assembly_names);
  assembly->friend_assembly_names = nullptr;
  free_name_list(assembly->ignores_checks_assembly_names);
  assembly->ignores_checks_assembly_names = nullptr;
  vexaeg_g_free(assembly->basedir);
  assembly->basedir = nullptr;
  vexa_profiler_raise_assembly_unloaded(assembly);
  return 1;
}

// Runs after the first phase returned 1. The image goes first because its pointer is read from the
// record, which is freed last.
void vexa_assembly_close_finish(VexaAssembly* assembly) {
  vexa_assert(assembly && assembly != REFERENCE_MISSING);
  if (assembly->image)
    vexa_image_close_finish(assembly->image);
  if (assembly->dynamic) {
    // The record belongs to reflection emit.
    return;
  }
  vexaeg_g_free(assembly);
}

}  // extern "C"
