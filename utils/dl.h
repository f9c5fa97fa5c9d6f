/*
 * Dynamic libraries: a thin layer over the host's dynamic linker (dlopen,
 * dlsym, dlclose, dlerror) used to open native libraries for platform invoke,
 * to look up symbols in the main program, and to load profilers and AOT
 * images.
 *
 * It adds the runtime's own open flags (translated to the host's RTLD_*
 * values), the VexaDl record, the rule that the bare name "libc" means the
 * host C library, a fallback through libtool ".la" description files, errors
 * in a VexaError, and an iterator over the candidate file names of a library.
 */
#ifndef VEXA_UTILS_DL_H
#define VEXA_UTILS_DL_H

#include "eglib/glib.h"
#include "utils/error.h"

VEXAEG_BEGIN_DECLS

/* Runtime open flags. Without VEXA_DL_LAZY, binding is immediate. */
enum {
  VEXA_DL_EAGER = 0,
  VEXA_DL_LAZY = 0x1,
  VEXA_DL_LOCAL = 0x2,
  VEXA_DL_GLOBAL = 0x4 /* only when VEXA_DL_LOCAL is not also given */
};

typedef struct VexaDl {
  int32_t ref_count; /* 1 at open; raised and lowered by the native-library handle table */
  void* dl_fini;     /* destructor; always null here */
  void* handle;      /* the dynamic linker's handle */
  bool main_module;  /* opened for the main program */
  char* full_name;   /* the name that opened, or the path found through a ".la" file; null for the main program */
} VexaDl;

VexaDl* vexa_dl_open_full(const char* name, int flags, int native_flags, VexaError* error);
VexaDl* vexa_dl_open(const char* name, int flags, VexaError* error);
/* Opens the main program (lazy binding). */
VexaDl* vexa_dl_open_self(VexaError* error);
/* The symbol's address, or null with an EntryPointNotFoundException error.
 * The error record must be clean when the symbol is found. */
void* vexa_dl_symbol(VexaDl* module, const char* name, VexaError* error);
void vexa_dl_close(VexaDl* module);

/* One candidate path per call, or null when the candidates are exhausted;
 * *iter starts at 0. */
char* vexa_dl_build_path(const char* directory, const char* name, int* iter);
const char* vexa_dl_get_so_prefix(void);
/* ".dylib", ".so", ".bundle", then an empty entry. */
const char** vexa_dl_get_so_suffixes(void);

/* The host's file for a candidate spelled for Apple systems, or null when the
 * candidate needs none: on other hosts "X.dylib" is "X.so" and a framework
 * binary ".../Name.framework/[Versions/V/]Name" is "libName.so", left to the
 * dynamic linker's search. */
char* vexa_dl_host_library_name(const char* candidate);

int vexa_dl_convert_flags(int flags, int native_flags);
void* vexa_dl_open_file(const char* file, int flags);
void* vexa_dl_lookup_symbol(VexaDl* module, const char* name);
void vexa_dl_close_handle(VexaDl* module);
/* A heap copy of the linker's current error text, or null when there is none. */
char* vexa_dl_current_error_string(void);

VEXAEG_END_DECLS

#endif /* VEXA_UTILS_DL_H */
