/*
 * The container library: the one header every layer of the runtime includes.
 *
 * It declares the allocation wrappers (which never hand back null for a
 * non-zero request: exhaustion stops the process), the error record `GError`,
 * string, path, file and environment helpers, the sequence containers
 * (`GArray`, `GByteArray`, `GPtrArray`, `GSList`, `GList`, `GQueue`,
 * `GString`), and the print/log layer with the assertion reporters.
 *
 * Argument checks come in two strengths:
 *   - vexaeg_g_return_if_fail / vexaeg_g_return_val_if_fail log the critical
 *     message "%s:%d: assertion '%s' failed\n" and return a neutral value;
 *     the process goes on;
 *   - vexa_assert / vexa_assert_not_reached / vexa_assertf report through the
 *     assertion reporters and stop the process.
 *
 * Everything here is C-compatible and `extern "C"`: generated code, managed
 * code and the other libraries call these entry points by name.
 */
#ifndef VEXA_EGLIB_GLIB_H
#define VEXA_EGLIB_GLIB_H

#include <stdarg.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/types.h>

#ifdef __cplusplus
#define VEXAEG_BEGIN_DECLS extern "C" {
#define VEXAEG_END_DECLS }
#define VEXAEG_NORETURN [[noreturn]]
#else
#define VEXAEG_BEGIN_DECLS
#define VEXAEG_END_DECLS
#define VEXAEG_NORETURN _Noreturn
#endif

#define VEXAEG_PRINTF(fmt_index, first_arg) __attribute__((format(printf, fmt_index, first_arg)))
#define G_LIKELY(expr) __builtin_expect(!!(expr), 1)
#define G_UNLIKELY(expr) __builtin_expect(!!(expr), 0)
#define G_N_ELEMENTS(array) (sizeof(array) / sizeof((array)[0]))

VEXAEG_BEGIN_DECLS

/* ---------------------------------------------------------------------------
 * Callback shapes shared by the containers.
 * ------------------------------------------------------------------------- */
typedef void (*GFunc)(void* data, void* user_data);
typedef int (*GCompareFunc)(const void* a, const void* b);
typedef void (*GDestroyNotify)(void* data);

/* ---------------------------------------------------------------------------
 * Memory. Zero-byte requests give null without allocating; a failed
 * allocation logs "Could not allocate %i bytes" at the error level and stops
 * the process. Every block may be released with vexaeg_g_free.
 * ------------------------------------------------------------------------- */
void* vexaeg_malloc(size_t size);
void* vexaeg_malloc0(size_t size);
void* vexaeg_g_calloc(size_t count, size_t element_size);
void* vexaeg_realloc(void* block, size_t size);
void* vexaeg_g_memdup(const void* source, size_t size);
void* vexaeg_try_malloc(size_t size);
void vexaeg_g_free(void* block);
void vexa_free(void* block);
/* count × element_size, fatal ("Could not allocate %i (%i * %i) bytes") when
 * the product overflows or the allocation fails; not zeroed. */
void* vexaeg_malloc_n(size_t count, size_t element_size);

#define vexaeg_new(type, count) ((type*)vexaeg_malloc_n((size_t)(count), sizeof(type)))
#define vexaeg_new0(type, count) ((type*)vexaeg_g_calloc((size_t)(count), sizeof(type)))
#define vexaeg_renew(type, block, count) \
  ((type*)vexaeg_realloc((block), vexaeg_size_mul_checked((size_t)(count), sizeof(type))))
/* count × element_size; stops the process when the product overflows. */
size_t vexaeg_size_mul_checked(size_t count, size_t element_size);

/* ---------------------------------------------------------------------------
 * Error record.
 * ------------------------------------------------------------------------- */
typedef struct _GError {
  const char* domain; /* names the error family; null for file errors */
  int32_t code;
  char* message;
} GError;

typedef enum {
  G_FILE_ERROR_EXIST = 0,
  G_FILE_ERROR_ISDIR = 1,
  G_FILE_ERROR_ACCES = 2,
  G_FILE_ERROR_NAMETOOLONG = 3,
  G_FILE_ERROR_NOENT = 4,
  G_FILE_ERROR_NOTDIR = 5,
  G_FILE_ERROR_NXIO = 6,
  G_FILE_ERROR_NODEV = 7,
  G_FILE_ERROR_ROFS = 8,
  G_FILE_ERROR_TXTBSY = 9,
  G_FILE_ERROR_FAULT = 10,
  G_FILE_ERROR_LOOP = 11,
  G_FILE_ERROR_NOSPC = 12,
  G_FILE_ERROR_NOMEM = 13,
  G_FILE_ERROR_MFILE = 14,
  G_FILE_ERROR_NFILE = 15,
  G_FILE_ERROR_BADF = 16,
  G_FILE_ERROR_INVAL = 17,
  G_FILE_ERROR_PIPE = 18,
  G_FILE_ERROR_AGAIN = 19,
  G_FILE_ERROR_INTR = 20,
  G_FILE_ERROR_IO = 21,
  G_FILE_ERROR_PERM = 22,
  G_FILE_ERROR_NOSYS = 23,
  G_FILE_ERROR_FAILED = 24
} GFileError;

GError* vexaeg_g_error_new(const char* domain, int32_t code, const char* format, ...) VEXAEG_PRINTF(3, 4);
void vexaeg_g_set_error(GError** error, const char* domain, int32_t code, const char* format, ...)
    VEXAEG_PRINTF(4, 5);
void vexaeg_g_error_free(GError* error);
GFileError vexaeg_g_file_error_from_errno(int err_no);

/* ---------------------------------------------------------------------------
 * Environment. Reads and writes share one lock.
 * ------------------------------------------------------------------------- */
char* vexaeg_g_getenv(const char* name);
bool vexaeg_g_hasenv(const char* name);
bool vexaeg_g_setenv(const char* name, const char* value, bool overwrite);
void vexaeg_g_unsetenv(const char* name);
const char* vexaeg_g_get_tmp_dir(void);
char* vexaeg_g_get_current_dir(void);

/* ---------------------------------------------------------------------------
 * Strings.
 * ------------------------------------------------------------------------- */
char* vexaeg_g_strdup(const char* text);
char* vexaeg_g_strdup_printf(const char* format, ...) VEXAEG_PRINTF(1, 2);
char* vexaeg_g_strdup_vprintf(const char* format, va_list args) VEXAEG_PRINTF(1, 0);
int vexaeg_g_vasprintf(char** result, const char* format, va_list args) VEXAEG_PRINTF(2, 0);
char* vexaeg_g_strconcat(const char* first, ...) __attribute__((sentinel));
char* vexaeg_g_strndup(const char* text, size_t n);
size_t vexaeg_g_strnlen(const char* text, size_t n);
size_t vexaeg_utf16_len(const uint16_t* text);
size_t vexaeg_g_strlcpy(char* destination, const char* source, size_t size);
int vexaeg_g_snprintf(char* buffer, size_t size, const char* format, ...) VEXAEG_PRINTF(3, 4);
int vexaeg_g_fprintf(FILE* file, const char* format, ...) VEXAEG_PRINTF(2, 3);
bool vexaeg_g_str_has_prefix(const char* text, const char* prefix);
bool vexaeg_g_str_has_suffix(const char* text, const char* suffix);
char* vexaeg_g_strchug(char* text);
char* vexaeg_g_strchomp(char* text);
char* vexaeg_g_strreverse(char* text);
char* vexaeg_g_ascii_strdown(const char* text, ssize_t length);
int vexaeg_ascii_strcasecmp(const char* a, const char* b);
int vexaeg_g_ascii_strncasecmp(const char* a, const char* b, size_t n);
int vexaeg_g_ascii_xdigit_value(char c);
void vexaeg_g_strfreev(char** vector);
char** vexaeg_g_strdupv(char** vector);
const char* vexaeg_g_strerror(int err_no);
char** vexaeg_g_strsplit(const char* text, const char* delimiter, int max_tokens);

/* ---------------------------------------------------------------------------
 * Paths and files.
 * ------------------------------------------------------------------------- */
typedef enum {
  G_FILE_TEST_IS_REGULAR = 1 << 0,
  G_FILE_TEST_IS_SYMLINK = 1 << 1,
  G_FILE_TEST_IS_DIR = 1 << 2,
  G_FILE_TEST_IS_EXECUTABLE = 1 << 3,
  G_FILE_TEST_EXISTS = 1 << 4
} GFileTest;

bool vexaeg_g_path_is_absolute(const char* path);
char* vexaeg_g_build_path(const char* separator, const char* first, ...);
char* vexaeg_g_path_get_dirname(const char* path);
char* vexaeg_g_path_get_basename(const char* path);
char* vexaeg_g_find_program_in_path(const char* program);
bool vexaeg_g_file_test(const char* path, int tests);
int vexaeg_g_file_open_tmp(const char* tmpl, char** name_used, GError** gerror);
bool vexaeg_g_module_address(void* address, char* file_name, size_t file_name_size, void** file_base,
                             char* symbol_name, size_t symbol_name_size, void** symbol_address);
void vexaeg_g_usleep(unsigned long microseconds);
char* vexa_path_canonicalize(const char* path);
char* vexa_path_resolve_symlinks(const char* path);

/* ---------------------------------------------------------------------------
 * Growable arrays. Callers read `data` and `len` directly.
 * ------------------------------------------------------------------------- */
typedef struct _GArray {
  char* data;
  uint32_t len;
  int32_t clear;
  uint32_t element_size;
  int32_t zero_terminated;
  uint32_t capacity;
} GArray;

typedef GArray GByteArray; /* element size 1, clear on, not zero terminated */

GArray* vexaeg_g_array_new(bool zero_terminated, bool clear, uint32_t element_size);
GArray* vexaeg_g_array_sized_new(bool zero_terminated, bool clear, uint32_t element_size, uint32_t reserved);
GArray* vexaeg_g_array_append_vals(GArray* array, const void* source, uint32_t count);
void vexaeg_g_array_set_size(GArray* array, int32_t length);
char* vexaeg_g_array_free(GArray* array, bool free_data);
#define vexaeg_g_array_index(array, type, index) (((type*)(void*)(array)->data)[(index)])
#define vexaeg_g_array_append_val(array, value) vexaeg_g_array_append_vals((array), &(value), 1)

GByteArray* vexaeg_g_byte_array_new(void);
char* vexaeg_g_byte_array_free(GByteArray* array, bool free_data);
GByteArray* vexaeg_g_byte_array_append(GByteArray* array, const uint8_t* source, uint32_t count);
void vexaeg_g_byte_array_set_size(GByteArray* array, int32_t length);

typedef struct _GPtrArray {
  void** pdata;
  uint32_t len;
  uint32_t size;
} GPtrArray;

GPtrArray* vexaeg_g_ptr_array_new(void);
GPtrArray* vexaeg_g_ptr_array_sized_new(uint32_t reserved);
void vexaeg_g_ptr_array_add(GPtrArray* array, void* pointer);
bool vexaeg_g_ptr_array_remove(GPtrArray* array, void* pointer);
void* vexaeg_g_ptr_array_remove_index_fast(GPtrArray* array, uint32_t index);
void vexaeg_g_ptr_array_foreach(GPtrArray* array, GFunc function, void* user_data);
void** vexaeg_g_ptr_array_free(GPtrArray* array, bool free_storage);
#define vexaeg_g_ptr_array_index(array, index) ((array)->pdata[(index)])

/* ---------------------------------------------------------------------------
 * Linked lists. A list is the pointer to its first node; null is empty.
 * ------------------------------------------------------------------------- */
typedef struct _GSList GSList;
struct _GSList {
  void* data;
  GSList* next;
};

GSList* vexaeg_g_slist_prepend(GSList* list, void* data);
GSList* vexaeg_g_slist_append(GSList* list, void* data);
GSList* vexaeg_g_slist_concat(GSList* first, GSList* second);
GSList* vexaeg_g_slist_remove(GSList* list, const void* data);
GSList* vexaeg_g_slist_delete_link(GSList* list, GSList* node);
GSList* vexaeg_g_slist_reverse(GSList* list);
GSList* vexaeg_g_slist_nth(GSList* list, uint32_t n);
void* vexaeg_g_slist_nth_data(GSList* list, uint32_t n);
GSList* vexaeg_g_slist_find(GSList* list, const void* data);
uint32_t vexaeg_g_slist_length(GSList* list);
GSList* vexaeg_g_slist_last(GSList* list);
void vexaeg_g_slist_foreach(GSList* list, GFunc function, void* user_data);
void vexaeg_g_slist_free(GSList* list);
void vexaeg_g_slist_free_1(GSList* node);

typedef struct _GList GList;
struct _GList {
  void* data;
  GList* next;
  GList* prev;
};

GList* vexaeg_g_list_prepend(GList* node, void* data);
GList* vexaeg_g_list_append(GList* list, void* data);
GList* vexaeg_g_list_insert_before(GList* list, GList* sibling, void* data);
GList* vexaeg_g_list_remove(GList* list, const void* data);
GList* vexaeg_g_list_remove_link(GList* list, GList* node);
GList* vexaeg_g_list_delete_link(GList* list, GList* node);
GList* vexaeg_g_list_reverse(GList* list);
GList* vexaeg_g_list_copy(GList* list);
GList* vexaeg_g_list_find(GList* list, const void* data);
GList* vexaeg_g_list_nth(GList* list, uint32_t n);
void* vexaeg_g_list_nth_data(GList* list, uint32_t n);
uint32_t vexaeg_g_list_length(GList* list);
GList* vexaeg_g_list_last(GList* list);
void vexaeg_g_list_foreach(GList* list, GFunc function, void* user_data);
void vexaeg_g_list_free(GList* list);
GList* vexaeg_g_list_sort(GList* list, GCompareFunc compare);

typedef struct _GQueue {
  GList* head;
  GList* tail;
  size_t length;
} GQueue;

GQueue* vexaeg_g_queue_new(void);

/* ---------------------------------------------------------------------------
 * Growable text. Callers read `str` and `len` directly; str is always
 * terminated by a zero byte.
 * ------------------------------------------------------------------------- */
typedef struct _GString {
  char* str;
  size_t len;
  size_t allocated_len;
} GString;

GString* vexaeg_g_string_new(const char* text);
GString* vexaeg_g_string_new_len(const char* text, ssize_t len);
GString* vexaeg_g_string_sized_new(size_t size);
GString* vexaeg_g_string_append_len(GString* string, const char* text, ssize_t len);
GString* vexaeg_g_string_append(GString* string, const char* text);
GString* vexaeg_g_string_append_c(GString* string, char c);
void vexaeg_g_string_append_printf(GString* string, const char* format, ...) VEXAEG_PRINTF(2, 3);
void vexaeg_g_string_append_vprintf(GString* string, const char* format, va_list args) VEXAEG_PRINTF(2, 0);
void vexaeg_g_string_printf(GString* string, const char* format, ...) VEXAEG_PRINTF(2, 3);
char* vexaeg_g_string_free(GString* string, bool free_text);

/* ---------------------------------------------------------------------------
 * Print and log layer.
 * A message carries one level flag; the two lowest bits are modifiers.
 * ------------------------------------------------------------------------- */
typedef enum {
  G_LOG_FLAG_RECURSION = 1 << 0,
  G_LOG_FLAG_FATAL = 1 << 1,
  G_LOG_LEVEL_ERROR = 1 << 2,
  G_LOG_LEVEL_CRITICAL = 1 << 3,
  G_LOG_LEVEL_WARNING = 1 << 4,
  G_LOG_LEVEL_MESSAGE = 1 << 5,
  G_LOG_LEVEL_INFO = 1 << 6,
  G_LOG_LEVEL_DEBUG = 1 << 7,
  G_LOG_LEVEL_MASK = ~(G_LOG_FLAG_RECURSION | G_LOG_FLAG_FATAL),
  G_LOG_LEVEL_RANGE_ = 0x7FFFFFFF /* makes every int bit combination a valid value */
} GLogLevelFlags;

typedef void (*GPrintFunc)(const char* text);
typedef void (*GLogFunc)(const char* log_domain, GLogLevelFlags log_level, const char* message, void* user_data);
typedef void (*GAbortFunc)(void);

void vexaeg_g_print(const char* format, ...) VEXAEG_PRINTF(1, 2);
int vexaeg_g_printf(const char* format, ...) VEXAEG_PRINTF(1, 2);
int vexaeg_g_printv(const char* format, va_list args) VEXAEG_PRINTF(1, 0);
void vexaeg_g_printerr(const char* format, ...) VEXAEG_PRINTF(1, 2);
GPrintFunc vexaeg_set_print_handler(GPrintFunc handler);
GPrintFunc vexaeg_set_printerr_handler(GPrintFunc handler);
GLogFunc vexaeg_log_set_default_handler(GLogFunc handler, void* user_data);
void vexaeg_g_log(const char* log_domain, GLogLevelFlags log_level, const char* format, ...) VEXAEG_PRINTF(3, 4);
void vexaeg_g_logv(const char* log_domain, GLogLevelFlags log_level, const char* format, va_list args)
    VEXAEG_PRINTF(3, 0);
char* vexaeg_g_logv_nofree(const char* log_domain, GLogLevelFlags log_level, const char* format, va_list args)
    VEXAEG_PRINTF(3, 0);
VEXAEG_NORETURN void vexaeg_assertion_message(const char* format, ...) VEXAEG_PRINTF(1, 2);
VEXAEG_NORETURN void vexa_assertion_message(const char* file, int line, const char* condition);
VEXAEG_NORETURN void vexa_assertion_message_unreachable(const char* file, int line);
void vexaeg_assertion_disable_global(GAbortFunc abort_func);
void default_stdout_handler(const char* text);
void default_stderr_handler(const char* text);
void vexaeg_log_default_handler(const char* log_domain, GLogLevelFlags log_level, const char* message,
                                void* user_data);
/* Formats into a stack buffer (cut at 1023 characters) and writes it to file
 * descriptor 1 with one write(); safe inside signal handlers. */
void vexaeg_g_async_safe_printf(const char* format, ...) VEXAEG_PRINTF(1, 2);
void vexa_dump_mem(const void* address, size_t length);

/* The last assertion text, kept for inspection. */
extern char* failure_assertion;

VEXAEG_END_DECLS

/* ---------------------------------------------------------------------------
 * Shorthands. All log with a null domain. The error shorthand does not come
 * back: should the log call return (an installed handler chose not to stop),
 * the process aborts.
 * ------------------------------------------------------------------------- */
#define vexaeg_g_error(...)                                 \
  do {                                                      \
    vexaeg_g_log(NULL, G_LOG_LEVEL_ERROR, __VA_ARGS__);     \
    abort();                                                \
  } while (0)
#define vexaeg_g_critical(...) vexaeg_g_log(NULL, G_LOG_LEVEL_CRITICAL, __VA_ARGS__)
#define vexaeg_g_warning(...) vexaeg_g_log(NULL, G_LOG_LEVEL_WARNING, __VA_ARGS__)
#define vexaeg_g_message(...) vexaeg_g_log(NULL, G_LOG_LEVEL_MESSAGE, __VA_ARGS__)
#define vexaeg_g_debug(...) vexaeg_g_log(NULL, G_LOG_LEVEL_DEBUG, __VA_ARGS__)

/* Argument checks that log and return a neutral value. */
#define vexaeg_g_return_if_fail(expr)                                                 \
  do {                                                                                \
    if (G_UNLIKELY(!(expr))) {                                                        \
      vexaeg_g_critical("%s:%d: assertion '%s' failed\n", __FILE__, __LINE__, #expr); \
      return;                                                                         \
    }                                                                                 \
  } while (0)
#define vexaeg_g_return_val_if_fail(expr, value)                                      \
  do {                                                                                \
    if (G_UNLIKELY(!(expr))) {                                                        \
      vexaeg_g_critical("%s:%d: assertion '%s' failed\n", __FILE__, __LINE__, #expr); \
      return (value);                                                                 \
    }                                                                                 \
  } while (0)

/* Invariants: a failure stops the process. */
#define vexa_assert(expr)                                          \
  do {                                                             \
    if (G_UNLIKELY(!(expr)))                                       \
      vexa_assertion_message(__FILE__, __LINE__, #expr);           \
  } while (0)
#define vexa_assert_not_reached() vexa_assertion_message_unreachable(__FILE__, __LINE__)
#define vexa_assertf(expr, format, ...)                                                                   \
  do {                                                                                                    \
    if (G_UNLIKELY(!(expr)))                                                                              \
      vexaeg_assertion_message("* Assertion at %s:%d, condition `%s' not met, function:%s, " format "\n", \
                               __FILE__, __LINE__, #expr, __func__, ##__VA_ARGS__);                       \
  } while (0)

#include "eglib/vexa-logger.h"
#include "eglib/hash-table.h"
#include "eglib/encoding.h"

#endif /* VEXA_EGLIB_GLIB_H */
