// The error record.
//
// Ownership: full_message and full_message_with_fields always belong to the
// record. The five name texts and first_argument belong to it only while
// VEXA_ERROR_FREE_STRINGS is set; otherwise they are borrowed (literals, or
// texts that outlive the record). Code 10 keeps a strong GC handle in the
// word that otherwise holds the class. A boxed copy lives in an image's pool
// with all its texts and is never freed piece by piece.
//
// Every setter begins with prepare(): an empty record has its fields cleared;
// a cleaned-up record is a caller fault and stops the process; a record that
// already holds an error releases what it owned first, so that no ownership
// flag or GC handle outlives the texts and handle it described.

#include "utils/error-internals.h"

#include <cstring>

#include "eglib/glib.h"
#include "utils/image-services.h"

namespace {

// Reads the caller's opaque storage through the internal layout; nothing is copied, so a write
// through the result changes the caller's record. The static assertions in error-internals.h hold
// the two views to one size and one flags position, and a new field must be added to both.
VexaErrorInternal* internal(VexaError* error) { return reinterpret_cast<VexaErrorInternal*>(error); }
const VexaErrorInternal* internal(const VexaError* error) {
  return reinterpret_cast<const VexaErrorInternal*>(error);
}

inline bool is_managed_exception(const VexaErrorInternal* error) {
  return error->error_code == VEXA_ERROR_EXCEPTION_INSTANCE;
}
// Tests the single bit rather than the whole word, because a boxed copy can also be marked
// incomplete: 0x0004 | 0x0002 gives 0x0006, which still counts as boxed.
inline bool is_boxed_error_flags(uint16_t error_flags) { return (error_flags & VEXA_ERROR_BOXED) != 0; }

// A copy that reports failure instead of stopping the process.
char* try_strdup(const char* text) {
  if (text == nullptr) return nullptr;
  // Counts the terminating zero too, so the memcpy below carries it over: "abc" takes 4 bytes.
  size_t size = strlen(text) + 1;
  char* copy = static_cast<char*>(vexaeg_try_malloc(size));
  if (copy != nullptr) memcpy(copy, text, size);
  return copy;
}

// Clears every field after the flags word.
void clear_fields(VexaErrorInternal* error) {
  // Starts at type_name, so the code and the flags survive and the caller must reset them itself.
  // With 8-byte pointers the two 16-bit words and their padding take 8 bytes of an 80-byte record,
  // and the remaining 72 bytes, nine pointer-sized fields, become zero.
  memset(reinterpret_cast<char*>(error) + offsetof(VexaErrorInternal, type_name), 0,
         sizeof(VexaErrorInternal) - offsetof(VexaErrorInternal, type_name));
}

// Frees what a record holding an error owns (as cleanup does) and clears it.
void release(VexaErrorInternal* error) {
  // Ownership is decided by the boxed bit before anything is freed: pool texts must not reach the
  // heap's free function. The old error code stays in place here, as it does on the heap path, and
  // the setter that called prepare overwrites it.
  if (is_boxed_error_flags(error->flags)) {
    // A boxed copy's texts belong to its image's pool.
    clear_fields(error);
    error->flags = 0;
    return;
  }
  // The code says which member of the union is live. For other codes the same word is a class
  // pointer, which must not be passed to the handle release.
  if (error->error_code == VEXA_ERROR_EXCEPTION_INSTANCE && error->exn.exception_handle != nullptr)
    vexa_gchandle_free_internal(error->exn.exception_handle);
  vexaeg_g_free(error->full_message);
  vexaeg_g_free(error->full_message_with_fields);
  // Without this flag the names may be string literals or the caller's texts, so they are merely
  // forgotten by clear_fields below. The two message texts above are freed regardless of the flag.
  if (error->flags & VEXA_ERROR_FREE_STRINGS) {
    vexaeg_g_free(const_cast<char*>(error->type_name));
    vexaeg_g_free(const_cast<char*>(error->assembly_name));
    vexaeg_g_free(const_cast<char*>(error->member_name));
    vexaeg_g_free(const_cast<char*>(error->exception_name_space));
    vexaeg_g_free(const_cast<char*>(error->exception_name));
    vexaeg_g_free(const_cast<char*>(error->first_argument));
  }
  clear_fields(error);
  error->flags = 0;
}

// Returns the record with fields and flags zeroed, but after releasing an old error the code is
// still the old one, so each setter stores its own code straight away. Texts of the previous error
// are gone on return; a setter's arguments, including those of its format, must therefore not
// point into the record being set.
VexaErrorInternal* prepare(VexaError* oerror) {
  VexaErrorInternal* error = internal(oerror);
  if (error->error_code == VEXA_ERROR_NONE) {
    // error_init writes just the code and the flags, so the fields of a fresh local record are
    // still indeterminate. Clearing them here is what lets later code treat a null field as unset
    // and free or print it by that rule.
    clear_fields(error);
    error->flags = 0;
    return error;
  }
  vexa_assert(error->error_code != VEXA_ERROR_CLEANUP_CALLED_SENTINEL);
  release(error);
  return error;
}

// Formats the message into full_message; a failed allocation marks the record
// incomplete. A null format leaves the message null.
void set_message(VexaErrorInternal* error, const char* msg_format, va_list args) {
  if (msg_format == nullptr) return;
  error->full_message = vexaeg_g_strdup_vprintf(msg_format, args);
  // Adds the bit with |= because a setter may already have marked the names as owned; a plain
  // assignment would lose that and leak them.
  if (error->full_message == nullptr) error->flags |= VEXA_ERROR_INCOMPLETE;
}

// Shared body of the setters that name an exception class. Both names are stored as borrowed
// pointers, and the ownership flag stays clear after prepare, so cleanup leaves the literals
// passed by the macro below alone.
void set_generic_errorv(VexaError* oerror, const char* name_space, const char* name, const char* msg_format,
                        va_list args) {
  VexaErrorInternal* error = prepare(oerror);
  error->error_code = VEXA_ERROR_GENERIC;
  error->exception_name_space = name_space;
  error->exception_name = name;
  set_message(error, msg_format, args);
}

// Shared body for errors identified by their code alone: names, class and argument remain null.
// The code is narrowed to the record's 16-bit field.
void set_code_v(VexaError* oerror, int code, const char* msg_format, va_list args) {
  VexaErrorInternal* error = prepare(oerror);
  error->error_code = (uint16_t)code;
  set_message(error, msg_format, args);
}

// Keeps the argument name as a borrowed pointer, so it must outlive the record unless
// vexa_error_set_first_argument later replaces it with an owned copy.
void set_argument_v(VexaError* oerror, int code, const char* argument, const char* msg_format, va_list args) {
  VexaErrorInternal* error = prepare(oerror);
  error->error_code = (uint16_t)code;
  error->first_argument = argument;
  set_message(error, msg_format, args);
}

// The name in a long message, or the text glibc would print for null, so the
// message reads the same on every C library.
const char* or_null_text(const char* text) { return text != nullptr ? text : "(null)"; }

// Copies the texts and the exception class of `from` into `to`, each text
// with `dup` (null stays null); a text `dup` could not copy marks `to`
// incomplete. Boxing copies into an image, unboxing onto the heap.
template <class Dup>
void copy_texts(VexaErrorInternal* to, const VexaErrorInternal* from, Dup dup) {
  auto copy = [&](const char* text) -> char* {
    if (text == nullptr) return nullptr;
    char* result = dup(text);
    // A text that was present but could not be copied becomes null and sets the flag, while a text
    // that was null from the start does not. The flag is added to those the caller set beforehand,
    // so callers must set theirs before calling copy_texts.
    if (result == nullptr) to->flags |= VEXA_ERROR_INCOMPLETE;
    return result;
  };
  to->type_name = copy(from->type_name);
  to->assembly_name = copy(from->assembly_name);
  to->member_name = copy(from->member_name);
  to->exception_name_space = copy(from->exception_name_space);
  to->exception_name = copy(from->exception_name);
  to->full_message = copy(from->full_message);
  to->full_message_with_fields = copy(from->full_message_with_fields);
  to->first_argument = copy(from->first_argument);
  // Copies the shared word as a class pointer, which needs no ownership. Both callers first assert
  // that the code is not 10; a GC handle copied this way would have two owners and be freed twice.
  to->exn.klass = from->exn.klass;
}

}  // namespace

extern "C" {

void vexa_error_set_error(VexaError* oerror, int error_code, const char* msg_format, ...) {
  va_list args;
  va_start(args, msg_format);
  set_code_v(oerror, error_code, msg_format, args);
  va_end(args);
}

// Stores the class pointer without building any names; vexa_error_get_message derives the type and
// assembly names from it when the long message is first requested.
void vexa_error_vset_type_load_class(VexaError* oerror, VexaClass* klass, const char* msg_format, va_list args) {
  VexaErrorInternal* error = prepare(oerror);
  error->error_code = VEXA_ERROR_TYPE_LOAD;
  error->exn.klass = klass;
  set_message(error, msg_format, args);
}

void vexa_error_set_type_load_class(VexaError* oerror, VexaClass* klass, const char* msg_format, ...) {
  va_list args;
  va_start(args, msg_format);
  vexa_error_vset_type_load_class(oerror, klass, msg_format, args);
  va_end(args);
}

void vexa_error_set_type_load_name(VexaError* oerror, char* type_name, char* assembly_name, const char* msg_format,
                                   ...) {
  VexaErrorInternal* error = prepare(oerror);
  error->error_code = VEXA_ERROR_TYPE_LOAD;
  error->type_name = type_name;
  error->assembly_name = assembly_name;
  // Ownership passes to the record here, so cleanup or the next setter frees both texts. The flag
  // covers all five names and the first argument, but the others are null after prepare. A literal
  // must not be passed for either name.
  error->flags |= VEXA_ERROR_FREE_STRINGS;
  va_list args;
  va_start(args, msg_format);
  set_message(error, msg_format, args);
  va_end(args);
}

void vexa_error_set_specific(VexaError* oerror, int error_code, char* message) {
  VexaErrorInternal* error = prepare(oerror);
  error->error_code = (uint16_t)error_code;
  // The record frees full_message whatever its flags say, so the caller must hand over a heap text
  // and not free it afterwards. A null message is stored as it is and does not mark the record
  // incomplete.
  error->full_message = message;
  error->flags |= VEXA_ERROR_FREE_STRINGS;
}

void vexa_error_set_generic_error(VexaError* oerror, const char* name_space, const char* name, const char* msg_format,
                                  ...) {
  va_list args;
  va_start(args, msg_format);
  set_generic_errorv(oerror, name_space, name, msg_format, args);
  va_end(args);
}

// Generates one variadic setter per exception class. A variadic function cannot pass its "..." on,
// so each one opens its own va_list and hands that to the shared body.
#define VEXA_GENERIC_SETTER(function, name_space, name)           \
  void function(VexaError* oerror, const char* msg_format, ...) { \
    va_list args;                                                 \
    va_start(args, msg_format);                                   \
    set_generic_errorv(oerror, name_space, name, msg_format, args); \
    va_end(args);                                                 \
  }

VEXA_GENERIC_SETTER(vexa_error_set_not_implemented, "System", "NotImplementedException")
VEXA_GENERIC_SETTER(vexa_error_set_execution_engine, "System", "ExecutionEngineException")
VEXA_GENERIC_SETTER(vexa_error_set_not_supported, "System", "NotSupportedException")
VEXA_GENERIC_SETTER(vexa_error_set_ambiguous_implementation, "System.Runtime", "AmbiguousImplementationException")
VEXA_GENERIC_SETTER(vexa_error_set_invalid_operation, "System", "InvalidOperationException")
#undef VEXA_GENERIC_SETTER

namespace {

// Formats in two steps, the feature first and then the sentence around it: the format "opcode %d"
// with 7 gives "opcode 7", then "opcode 7 is not built yet". The intermediate text is freed here
// and the caller owns the result.
char* not_built_messagev(const char* feature_format, va_list args) {
  char* feature = vexaeg_g_strdup_vprintf(feature_format, args);
  char* message = vexaeg_g_strdup_printf("%s is not built yet", feature);
  vexaeg_g_free(feature);
  return message;
}

}  // namespace

char* vexa_not_built_message(const char* feature_format, ...) {
  va_list args;
  va_start(args, feature_format);
  char* message = not_built_messagev(feature_format, args);
  va_end(args);
  return message;
}

void vexa_error_set_not_built(VexaError* oerror, const char* feature_format, ...) {
  va_list args;
  va_start(args, feature_format);
  char* message = not_built_messagev(feature_format, args);
  va_end(args);
  // The finished text goes through "%s" so that a percent sign in the feature name is not read as
  // a conversion. The setter formats its own copy, which is why the message can be freed on the
  // next line.
  vexa_error_set_not_implemented(oerror, "%s", message);
  vexaeg_g_free(message);
}

void vexa_error_set_not_built_unsupported(VexaError* oerror, const char* feature_format, ...) {
  va_list args;
  va_start(args, feature_format);
  char* message = not_built_messagev(feature_format, args);
  va_end(args);
  vexa_error_set_not_supported(oerror, "%s", message);
  vexaeg_g_free(message);
}

void vexa_error_set_invalid_cast(VexaError* oerror) {
  vexa_error_set_generic_error(oerror, "System", "InvalidCastException", "%s", "");
}

// Same shape as the generic setters above, but the failure is identified by its code, and the
// exception name fields stay null.
#define VEXA_CODE_SETTER(function, code)                          \
  void function(VexaError* oerror, const char* msg_format, ...) { \
    va_list args;                                                 \
    va_start(args, msg_format);                                   \
    set_code_v(oerror, code, msg_format, args);                   \
    va_end(args);                                                 \
  }

VEXA_CODE_SETTER(vexa_error_set_invalid_program, VEXA_ERROR_INVALID_PROGRAM)
VEXA_CODE_SETTER(vexa_error_set_member_access, VEXA_ERROR_MEMBER_ACCESS)
VEXA_CODE_SETTER(vexa_error_set_out_of_memory, VEXA_ERROR_OUT_OF_MEMORY)
#undef VEXA_CODE_SETTER

void vexa_error_set_argument_format(VexaError* oerror, const char* argument, const char* msg_format, ...) {
  va_list args;
  va_start(args, msg_format);
  set_argument_v(oerror, VEXA_ERROR_ARGUMENT, argument, msg_format, args);
  va_end(args);
}

void vexa_error_set_argument(VexaError* oerror, const char* argument, const char* msg) {
  VexaErrorInternal* error = prepare(oerror);
  error->error_code = VEXA_ERROR_ARGUMENT;
  error->first_argument = argument;
  // msg is plain text, not a format, so it is copied byte for byte and a percent sign in it is
  // harmless. A null or empty msg leaves full_message null without marking the record incomplete.
  if (msg != nullptr && msg[0] != '\0') {
    error->full_message = try_strdup(msg);
    if (error->full_message == nullptr) error->flags |= VEXA_ERROR_INCOMPLETE;
  }
}

void vexa_error_set_argument_null(VexaError* oerror, const char* argument, const char* msg_format, ...) {
  va_list args;
  va_start(args, msg_format);
  set_argument_v(oerror, VEXA_ERROR_ARGUMENT_NULL, argument, msg_format, args);
  va_end(args);
}

void vexa_error_set_not_verifiable(VexaError* oerror, VexaMethod* method, const char* msg_format, ...) {
  VexaErrorInternal* error = prepare(oerror);
  error->error_code = VEXA_ERROR_NOT_VERIFIABLE;
  if (method != nullptr) {
    error->exn.klass = vexa_method_get_class(method);
    // The display name is newly allocated and becomes the record's property, hence the ownership
    // flag on the next line. With a null method the class and the member name stay null, the flag
    // stays clear, and the long message falls back to its placeholders.
    error->member_name = vexa_method_full_name(method, true);
    error->flags |= VEXA_ERROR_FREE_STRINGS;
  }
  va_list args;
  va_start(args, msg_format);
  set_message(error, msg_format, args);
  va_end(args);
}

void vexa_error_set_exception_instance(VexaError* oerror, VexaObject* exc) {
  VexaErrorInternal* error = prepare(oerror);
  error->error_code = VEXA_ERROR_EXCEPTION_INSTANCE;
  // The handle is strong but not pinned: the collector keeps the exception alive and may still
  // move it. The record therefore stores the handle, not the object's address, and must be cleaned
  // up to let the exception go.
  error->exn.exception_handle = vexa_gchandle_new_internal(exc, false);
}

void vexa_error_set_exception_handle(VexaError* oerror, VexaObject** exc) {
  VexaErrorInternal* error = prepare(oerror);
  error->error_code = VEXA_ERROR_EXCEPTION_INSTANCE;
  // Takes the address of a slot instead of the object itself, and creates a new handle for what
  // the slot holds. The record's handle is separate from the slot and is released with the record.
  error->exn.exception_handle = vexa_gchandle_from_handle(exc, false);
}

void vexa_error_set_first_argument(VexaError* oerror, const char* first_argument) {
  VexaErrorInternal* error = internal(oerror);
  // Only a record that holds an error has meaningful names.
  const bool holds_error =
      error->error_code != VEXA_ERROR_NONE && error->error_code != VEXA_ERROR_CLEANUP_CALLED_SENTINEL;
  if (!holds_error) {
    // Nothing to keep or release.
  } else if (error->flags & VEXA_ERROR_FREE_STRINGS) {
    // The names are already owned, so just the text being replaced is freed. The new argument must
    // not be that same text, since it is copied further down, after this free.
    vexaeg_g_free(const_cast<char*>(error->first_argument));
  } else {
    // The record is about to own all its names: copy the borrowed ones first.
    const char** names[] = {&error->type_name, &error->assembly_name, &error->member_name,
                            &error->exception_name_space, &error->exception_name};
    // One flag governs the ownership of all these texts. Setting it while a name still pointed at
    // a literal such as "System" would make cleanup free that literal. The old first argument is
    // left out because it is borrowed in this branch and about to be replaced.
    for (const char** name : names) {
      if (*name == nullptr) continue;
      *name = try_strdup(*name);
      if (*name == nullptr) error->flags |= VEXA_ERROR_INCOMPLETE;
    }
  }
  error->first_argument = try_strdup(first_argument);
  // A null argument is a valid request for no argument; only a null copy of a real text counts as
  // a failed allocation.
  if (first_argument != nullptr && error->first_argument == nullptr) error->flags |= VEXA_ERROR_INCOMPLETE;
  error->flags |= VEXA_ERROR_FREE_STRINGS;
}

void vexa_error_reused_after_cleanup(const VexaError* error) {
  // Returns quietly when the record is not in the cleaned-up state, so the check in is_ok and the
  // assertion here test the same condition.
  vexa_assertf(internal(error)->error_code != VEXA_ERROR_CLEANUP_CALLED_SENTINEL,
               "error record %p used after its cleanup without error_init", static_cast<const void*>(error));
}

// Gives the raw code: 0 for an empty record and 0xFFFF for one that has been cleaned up.
int vexa_error_get_error_code(VexaError* error) { return internal(error)->error_code; }

const char* vexa_error_get_exception_name(VexaError* oerror) {
  VexaErrorInternal* error = internal(oerror);
  // Tests the code first because the fields of an empty record may never have been written. An
  // error whose setter stores no exception name, such as invalid program, also gives null.
  return error->error_code == VEXA_ERROR_NONE ? nullptr : error->exception_name;
}

const char* vexa_error_get_exception_name_space(VexaError* oerror) {
  VexaErrorInternal* error = internal(oerror);
  return error->error_code == VEXA_ERROR_NONE ? nullptr : error->exception_name_space;
}

// The returned text belongs to the record and lasts until cleanup or the next setter, so a caller
// that needs it longer must copy it. The call can write to the record, since the long form is
// stored there on first use.
const char* vexa_error_get_message(VexaError* oerror) {
  VexaErrorInternal* error = internal(oerror);
  const uint16_t error_code = error->error_code;
  vexa_assert(error_code != VEXA_ERROR_CLEANUP_CALLED_SENTINEL);
  if (error_code == VEXA_ERROR_NONE) return nullptr;
  // These four codes skip the long form and return the plain message, which is null when none was
  // set.
  if (error_code == VEXA_ERROR_MISSING_METHOD || error_code == VEXA_ERROR_MISSING_FIELD ||
      error_code == VEXA_ERROR_FILE_NOT_FOUND || error_code == VEXA_ERROR_BAD_IMAGE)
    return error->full_message;
  if (error->full_message_with_fields != nullptr) return error->full_message_with_fields;

  VexaClass* klass = nullptr;
  if (error_code == VEXA_ERROR_EXCEPTION_INSTANCE) {
    VexaGCHandle handle = error->exn.exception_handle;
    // Code 10 has no class of its own in the record, so the class is taken from the exception
    // object. A null handle or a null target leaves klass null and leads to the placeholders
    // below.
    VexaObject* exc = handle != nullptr ? vexa_gchandle_get_target_internal(handle) : nullptr;
    if (exc != nullptr) klass = vexa_object_get_class(exc);
  } else {
    klass = error->exn.klass;
  }
  const char* assembly = error->assembly_name;
  // Names stored in the record win over those derived from the class. The image's name can itself
  // be null, for a module without an Assembly row, so the placeholder test comes after this
  // lookup.
  if (assembly == nullptr && klass != nullptr) {
    VexaImage* image = vexa_class_get_image(klass);
    if (image != nullptr) assembly = vexa_image_get_name(image);
  }
  if (assembly == nullptr) assembly = "<unknown assembly>";
  const char* type = error->type_name;
  if (type == nullptr && klass != nullptr) type = vexa_class_get_name(klass);
  if (type == nullptr) type = "<unknown type>";

  // With message "not found", assembly "Lib" and type "Widget" the result is "not found
  // assembly:Lib type:Widget member:(null)".
  error->full_message_with_fields = vexaeg_g_strdup_printf("%s assembly:%s type:%s member:%s",
                                                           or_null_text(error->full_message), assembly, type,
                                                           or_null_text(error->member_name));
  // If the long text could not be allocated, the short message is returned and nothing is cached,
  // so the next call tries again.
  return error->full_message_with_fields != nullptr ? error->full_message_with_fields : error->full_message;
}

void vexa_error_cleanup(VexaError* oerror) {
  VexaErrorInternal* error = internal(oerror);
  const uint16_t error_code = error->error_code;
  // Code and flags are saved first because the record is marked as cleaned before anything is
  // freed, and the saved values still have to decide what it owned.
  const uint16_t error_flags = error->flags;
  vexa_assert(error_code != VEXA_ERROR_CLEANUP_CALLED_SENTINEL);
  // A boxed copy lives as long as its image's pool and must not be passed here; its texts were not
  // allocated on the heap.
  vexa_assert(!is_boxed_error_flags (error_flags));
  // Marks the record cleaned (code and flags together, one 32-bit store).
  error->error_code = VEXA_ERROR_CLEANUP_CALLED_SENTINEL;
  error->flags = 0;
  // An empty record owns nothing, and its fields may be uninitialised, so they are not touched. It
  // still ends up marked as cleaned and needs error_init before reuse.
  if (error_code == VEXA_ERROR_NONE) return;
  if (error_code == VEXA_ERROR_EXCEPTION_INSTANCE && error->exn.exception_handle != nullptr)
    vexa_gchandle_free_internal(error->exn.exception_handle);
  vexaeg_g_free(error->full_message);
  vexaeg_g_free(error->full_message_with_fields);
  error->full_message = nullptr;
  error->full_message_with_fields = nullptr;
  if (error_flags & VEXA_ERROR_FREE_STRINGS) {
    vexaeg_g_free(const_cast<char*>(error->type_name));
    vexaeg_g_free(const_cast<char*>(error->assembly_name));
    vexaeg_g_free(const_cast<char*>(error->member_name));
    vexaeg_g_free(const_cast<char*>(error->exception_name_space));
    vexaeg_g_free(const_cast<char*>(error->exception_name));
    vexaeg_g_free(const_cast<char*>(error->first_argument));
    error->type_name = nullptr;
    error->assembly_name = nullptr;
    error->member_name = nullptr;
    error->exception_name_space = nullptr;
    error->exception_name = nullptr;
    error->first_argument = nullptr;
    error->exn.klass = nullptr;
  }
}

void vexa_error_move(VexaError* dest, VexaError* src) {
  // Handles and texts change owner with the bytes, so src is reset, not cleaned up; cleaning it
  // would free what dest now holds. Whatever dest held is overwritten without being released, so
  // it must own nothing on entry.
  memcpy(dest, src, sizeof(VexaError));
  error_init(src);
}

VexaErrorBoxed* vexa_error_box(const VexaError* ierror, VexaImage* image) {
  const VexaErrorInternal* from = internal(ierror);
  // An exception instance cannot be boxed: its GC handle would need releasing, and pool memory is
  // not released piece by piece.
  vexa_assert(!is_managed_exception (from));
  auto* box = static_cast<VexaErrorBoxed*>(vexa_image_alloc(image, (uint32_t)sizeof(VexaErrorBoxed)));
  // A failed allocation of the box returns null, whereas a text that fails to copy still yields a
  // box, marked incomplete.
  if (box == nullptr) return nullptr;
  VexaErrorInternal* to = &box->hidden;
  memset(box, 0, sizeof(*box));
  to->error_code = from->error_code;
  // Set before copy_texts, which may add the incomplete bit. The source's flags are not carried
  // over, because its heap ownership does not apply to texts in the pool.
  to->flags = VEXA_ERROR_BOXED;

  copy_texts(to, from, [image](const char* text) { return vexa_image_strdup(image, text); });
  box->image = image;
  return box;
}

bool vexa_error_set_from_boxed(VexaError* oerror, const VexaErrorBoxed* box) {
  const VexaErrorInternal* from = &box->hidden;
  vexa_assert(!is_managed_exception (from));
  VexaErrorInternal* to = prepare(oerror);
  // The copies made below are on the heap, so the record must own them, unlike the box it is
  // filled from. The box is left unchanged and can be used again.
  to->flags |= VEXA_ERROR_FREE_STRINGS;
  to->error_code = from->error_code;

  copy_texts(to, from, try_strdup);
  // False means that some text could not be copied; the record still holds the error code and the
  // texts that were copied, and needs cleanup as usual.
  return (to->flags & VEXA_ERROR_INCOMPLETE) == 0;
}

}  // extern "C"
