// What the reflection object files share: the core library's reflection
// classes, each looked up once by namespace and name and kept in a
// process-wide slot published with a full fence (threads that race look the
// class up twice, harmlessly), and the memory manager that owns a method's
// reflection objects.
#pragma once

#include <atomic>

typedef struct VexaClass VexaClass;
typedef struct VexaMethod VexaMethod;
typedef struct VexaMemoryManager VexaMemoryManager;

VexaClass* vexa_reflection_corlib_class(std::atomic<VexaClass*>& slot, const char* name_space, const char* name);

// An inflated method's own memory manager, a wrapper's when it has one, else its class's.
VexaMemoryManager* vexa_reflection_method_mem_manager(VexaMethod* method);
