// The root domain, the calling thread's current-domain slot, and
// `vexa_defaults`, the cache of the core library's image and well-known
// classes.
//
// The runtime has exactly one domain. Runtime initialisation allocates it
// (vexa_domain_create: a fixed collector root whose first eight words are
// object references), publishes it (vexa_domain_set_root) and fills
// `vexa_defaults` by walking vexa_defaults_class_table in order; every other
// part only reads them. Classes are compared against the cache by pointer.
//
// The current domain of a thread lives in the thread-local key
// `vexa_tls_key_domain` and, for threads in the thread registry, in slot 0
// of the registry entry's thread-local slots.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#include <type_traits>
#endif

#include "metadata/loader/types.h"
#include "utils/error.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaDomain VexaDomain;

struct VexaDomain {
  // Object references (the collector's descriptor marks exactly these eight).
  VexaObject* domain;               // pinned System.Object: the managed side is up
  VexaObject* out_of_memory_ex;     // preallocated System.OutOfMemoryException
  VexaObject* null_reference_ex;    // preallocated System.NullReferenceException
  VexaObject* stack_overflow_ex;    // preallocated System.StackOverflowException
  VexaObject* typeof_void;          // reflection object of System.Void, filled on first use
  VexaObject* ephemeron_tombstone;  // plain System.Object handed out for dead ephemeron keys
  VexaObject* empty_types;          // empty System.RuntimeType[], filled on first use
  VexaObject* empty_string;         // the interned "" (also String.Empty)
  // Not a reference.
  char* friendly_name;
};

enum {
  VEXA_DOMAIN_REFERENCE_WORDS = 8,
};

// The core library's image and well-known classes, in the order runtime
// initialisation fills them.
typedef struct VexaDefaults {
  VexaImage* corlib;
  VexaClass* object_class;
  VexaClass* object_array_class;  // created on first use by its users
  VexaClass* byte_class;
  VexaClass* void_class;
  VexaClass* boolean_class;
  VexaClass* sbyte_class;
  VexaClass* int16_class;
  VexaClass* uint16_class;
  VexaClass* int32_class;
  VexaClass* uint32_class;
  VexaClass* int_class;
  VexaClass* uint_class;
  VexaClass* int64_class;
  VexaClass* uint64_class;
  VexaClass* single_class;
  VexaClass* double_class;
  VexaClass* char_class;
  VexaClass* string_class;
  VexaClass* enum_class;
  VexaClass* array_class;
  VexaClass* delegate_class;
  VexaClass* multicastdelegate_class;
  VexaClass* typehandle_class;
  VexaClass* fieldhandle_class;
  VexaClass* methodhandle_class;
  VexaClass* systemtype_class;
  VexaClass* runtimetype_class;
  VexaClass* runtimetype_array_class;  // created on first use
  VexaClass* exception_class;
  VexaClass* thread_class;
  VexaClass* internal_thread_class;  // the same class as thread_class
  VexaClass* autoreleasepool_class;
  VexaClass* field_info_class;
  VexaClass* method_info_class;
  VexaClass* stack_frame_class;
  VexaClass* marshal_class;
  VexaClass* typed_reference_class;
  VexaClass* argumenthandle_class;
  VexaClass* monitor_class;
  VexaClass* generic_ilist_class;
  VexaClass* generic_nullable_class;
  VexaClass* attribute_class;
  VexaClass* attribute_array_class;  // created on first use
  VexaClass* critical_finalizer_object;
  VexaClass* generic_ireadonlylist_class;
  VexaClass* generic_ienumerator_class;
  VexaClass* alc_class;
  VexaClass* appcontext_class;
} VexaDefaults;

extern VexaDefaults vexa_defaults;

// Kinds of the well-known classes (what the core library declares them as).
enum {
  VEXA_DEFAULTS_KIND_CLASS = 0,
  VEXA_DEFAULTS_KIND_STRUCT = 1,
  VEXA_DEFAULTS_KIND_INTERFACE = 2,
};

// One well-known class: the slot of `vexa_defaults` it fills (byte offset),
// its namespace and name, whether the core library may lack it, and its kind.
typedef struct VexaDefaultsClassEntry {
  uint16_t slot_offset;
  uint8_t is_try;
  uint8_t kind;
  const char* name_space;
  const char* name;
} VexaDefaultsClassEntry;

// The classes looked up by name, in fill order (the array slots and the
// internal-thread slot are not lookups and are not listed).
extern const VexaDefaultsClassEntry vexa_defaults_class_table[];
extern const size_t vexa_defaults_class_table_size;

// The slot an entry fills.
VexaClass** vexa_defaults_slot(const VexaDefaultsClassEntry* entry);

// Root domain.
VexaDomain* vexa_domain_create(void);
void vexa_domain_set_root(VexaDomain* domain);
VexaDomain* vexa_get_root_domain(void);

// Current domain of the calling thread.
VexaDomain* vexa_domain_get(void);
void vexa_domain_set_internal_with_options(VexaDomain* domain, bool migrate_exception);
void vexa_domain_set_fast(VexaDomain* domain);
void vexa_domain_unset(void);

// Slots of `vexa_defaults`.
VexaImage* vexa_get_corlib(void);
VexaClass* vexa_get_object_class(void);
VexaClass* vexa_get_intptr_class(void);
VexaClass* vexa_get_uintptr_class(void);
VexaClass* vexa_get_char_class(void);
VexaClass* vexa_get_string_class(void);
VexaClass* vexa_get_array_class(void);

// System.AppDomainUnloadedException, looked up once (may be null).
VexaClass* vexa_class_try_get_appdomain_unloaded_exception_class(void);

#ifdef __cplusplus
}

static_assert(offsetof(VexaDomain, domain) == 0);
static_assert(offsetof(VexaDomain, empty_string) == 7 * sizeof(void*));
static_assert(offsetof(VexaDomain, friendly_name) == VEXA_DOMAIN_REFERENCE_WORDS * sizeof(void*));
static_assert(std::is_trivially_destructible_v<VexaDomain>);
static_assert(std::is_trivially_destructible_v<VexaDefaults>);
#endif
