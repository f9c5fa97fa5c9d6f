// Human-readable names of types, signatures and methods for messages, logs
// and statistics; method descriptors ("Ns.Class:Method(args)") that find
// methods by pattern; and the IL disassembler. Every text is a new heap string
// the caller frees with vexaeg_g_free.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "eglib/glib.h"
#include "metadata/loader/types.h"
#include "utils/type-system-names.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaMethodDesc {
  char* name_space;
  char* klass;
  char* name;
  char* args;
  int32_t num_args;
  int include_namespace;
  int klass_glob;
  int name_glob;
} VexaMethodDesc;

typedef struct VexaDisHelper VexaDisHelper;
struct VexaDisHelper {
  const char* newline;
  const char* label_format;
  const char* label_target;
  char* (*indenter)(VexaDisHelper* dh, VexaMethod* method, uint32_t ip_offset);
  char* (*tokener)(VexaDisHelper* dh, VexaMethod* method, uint32_t token);
  void* user_data;
};

// The names of the wrapper kinds, by wrapper_type.
extern const char* const vexa_wrapper_type_names[];

void vexa_type_get_desc(GString* res, VexaType* type, int include_namespace);
char* vexa_type_full_name(VexaType* type);
char* vexa_signature_get_desc(VexaMethodSignature* sig, int include_namespace);
char* vexa_method_get_name_full(VexaMethod* method, int signature, int ret, int format);
char* vexa_method_get_full_name(VexaMethod* method);
char* vexa_method_get_reflection_name(VexaMethod* method);

VexaMethodDesc* vexa_method_desc_new(const char* name, int include_namespace);
void vexa_method_desc_free(VexaMethodDesc* desc);
int vexa_method_desc_match(VexaMethodDesc* desc, VexaMethod* method);
int vexa_method_desc_full_match(VexaMethodDesc* desc, VexaMethod* method);
int vexa_method_desc_is_full(VexaMethodDesc* desc);
VexaMethod* vexa_method_desc_search_in_class(VexaMethodDesc* desc, VexaClass* klass);

char* vexa_disasm_code_one(VexaDisHelper* dh, VexaMethod* method, const unsigned char* ip, const unsigned char** endp);
char* vexa_disasm_code(VexaDisHelper* dh, VexaMethod* method, const unsigned char* ip, const unsigned char* end);

#ifdef __cplusplus
}
#endif
