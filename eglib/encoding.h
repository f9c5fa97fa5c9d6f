/*
 * Text encoding: native text is UTF-8, managed text UTF-16 (16-bit units in
 * machine byte order).
 *
 * The converter pair (minipal_*) does the work for the whole runtime. Each
 * direction has a length pass and a conversion pass that apply the same rules,
 * so the length pass predicts the conversion exactly. They never allocate and
 * never log: on failure they return 0 and leave MINIPAL_ERROR_* in errno
 * (errno is cleared on entry). These are Windows error numbers, not host
 * errno values, and must never be given to strerror.
 *
 * UTF-8 to UTF-16 replaces each invalid piece of input with one U+FFFD, or in
 * strict mode (MINIPAL_MB_ERR_INVALID_CHARS) fails on it. UTF-16 to UTF-8
 * always replaces unpaired surrogates.
 *
 * The allocating wrappers report failures as a GError of domain
 * "ConvertError". The validator is stricter than the converter: it also
 * rejects Unicode noncharacters.
 *
 * Included by eglib/glib.h.
 */
#ifndef VEXA_EGLIB_ENCODING_H
#define VEXA_EGLIB_ENCODING_H

#include "eglib/glib.h"

/* Converter flag: invalid input is an error instead of being replaced. */
#define MINIPAL_MB_ERR_INVALID_CHARS 8
/* Failure codes left in errno by the converter. */
#define MINIPAL_ERROR_INSUFFICIENT_BUFFER 122
#define MINIPAL_ERROR_NO_UNICODE_TRANSLATION 1113

/* GError codes of the "ConvertError" domain used by the wrappers. */
#define G_CONVERT_ERROR_ILLEGAL_SEQUENCE 1
#define G_CONVERT_ERROR_NO_MEMORY 6

VEXAEG_BEGIN_DECLS

size_t minipal_get_length_utf8_to_utf16(const char* source, size_t source_length, unsigned int flags);
size_t minipal_convert_utf8_to_utf16(const char* source, size_t source_length, uint16_t* destination,
                                     size_t destination_length, unsigned int flags);
/* flags is accepted and ignored. */
size_t minipal_get_length_utf16_to_utf8(const uint16_t* source, size_t source_length, unsigned int flags);
size_t minipal_convert_utf16_to_utf8(const uint16_t* source, size_t source_length, char* destination,
                                     size_t destination_length, unsigned int flags);

/* Strict. A negative length converts up to and including the terminating zero
 * byte (which counts in items_written). items_read is accepted and never
 * written. Null when nothing was converted. */
uint16_t* vexaeg_g_utf8_to_utf16(const char* str, long len, long* items_read, long* items_written, GError** gerror);
/* The same in replacing mode. */
uint16_t* eg_wtf8_to_utf16(const char* str, long len, long* items_read, long* items_written, GError** gerror);
/* Replacing. A negative length means the units before the first zero unit;
 * the result is terminated but the terminator is not counted. */
char* vexaeg_g_utf16_to_utf8(const uint16_t* str, long len, long* items_read, long* items_written, GError** gerror);

/* Sequence length announced by each lead byte. */
extern const unsigned char vexaeg_g_utf8_jump_table[256];

/* A negative max_len walks to the terminating zero; end (when not null)
 * receives where the walk stopped. */
bool vexaeg_g_utf8_validate(const char* str, ssize_t max_len, const char** end);
bool vexaeg_g_utf8_validate_part(const unsigned char* inptr, size_t len);
long vexaeg_g_utf8_strlen(const char* str, ssize_t max);
/* A new copy of text when it is valid UTF-8, else null. */
char* vexa_utf8_from_external(const char* text);

VEXAEG_END_DECLS

#endif /* VEXA_EGLIB_ENCODING_H */
