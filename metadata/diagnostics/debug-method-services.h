// What the debug-information code asks of a method record: its image and
// MethodDef token, whether it is a `dynamic` method, and the memory manager
// that owns it (an inflated method's own, a wrapper's, else its class's:
// a generic instance's generic class, an array's element class, otherwise the
// memory manager of its image's load context). The type system defines these;
// display names come from vexa_method_full_name.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaImage VexaImage;
typedef struct VexaMethod VexaMethod;
typedef struct VexaMemoryManager VexaMemoryManager;

VexaImage* vexa_debug_method_image(VexaMethod* method);
uint32_t vexa_debug_method_token(VexaMethod* method);
int vexa_debug_method_is_dynamic(VexaMethod* method);
VexaMemoryManager* vexa_debug_method_mem_manager(VexaMethod* method);

#ifdef __cplusplus
}
#endif
