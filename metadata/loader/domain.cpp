// The root domain record and the well-known class cache (the current-domain
// slot is current-domain.cpp's).
//
// Start-up (single-threaded) creates the domain as a fixed collector root
// whose descriptor marks its first eight words, the object references, and
// publishes it; `vexa_defaults` is filled from vexa_defaults_class_table, the
// one list of which class of which namespace goes into which slot.
#include "metadata/loader/domain.h"

#include <atomic>

#include "eglib/glib.h"
#include "metadata/loader/type-system.h"
#include "utils/collector-services.h"

// Holds the process-wide cache of core library classes and allocates the domain record. Each table
// row pairs a byte offset into the cache with a namespace and name, so the code that fills it can
// loop over the rows and write through vexa_defaults_slot without naming a field. The getters are
// plain unlocked reads that give null until their slot is filled, so filling has to finish before
// other threads use them. One class, the unloaded-domain exception, is looked up on demand
// instead, and that needs the corlib slot set first.
VexaDefaults vexa_defaults;

namespace {

// The offset is narrowed to 16 bits, so VexaDefaults must stay under 65536 bytes. With 8-byte
// pointers object_class, the second field, gets offset 8. A misspelt slot fails to compile, but a
// wrong class name shows up only at lookup.
#define VEXA_DEFAULTS_ENTRY(slot, is_try, kind, ns, name) \
  {(uint16_t)offsetof(VexaDefaults, slot), is_try, kind, ns, name}

constexpr uint8_t kClass = VEXA_DEFAULTS_KIND_CLASS;
constexpr uint8_t kStruct = VEXA_DEFAULTS_KIND_STRUCT;
constexpr uint8_t kInterface = VEXA_DEFAULTS_KIND_INTERFACE;

}  // namespace

extern "C" {

// Rows are in lookup order, and a new row needs a field of the same slot name in VexaDefaults.
// Generic types are spelt as metadata stores them, with a backquote and the number of type
// parameters after the name. System.Enum is listed as a class because the type itself is one, even
// though the enums derived from it are value types.
const VexaDefaultsClassEntry vexa_defaults_class_table[] = {
    VEXA_DEFAULTS_ENTRY(object_class, 0, kClass, "System", "Object"),
    VEXA_DEFAULTS_ENTRY(byte_class, 0, kStruct, "System", "Byte"),
    VEXA_DEFAULTS_ENTRY(void_class, 0, kStruct, "System", "Void"),
    VEXA_DEFAULTS_ENTRY(boolean_class, 0, kStruct, "System", "Boolean"),
    VEXA_DEFAULTS_ENTRY(sbyte_class, 0, kStruct, "System", "SByte"),
    VEXA_DEFAULTS_ENTRY(int16_class, 0, kStruct, "System", "Int16"),
    VEXA_DEFAULTS_ENTRY(uint16_class, 0, kStruct, "System", "UInt16"),
    VEXA_DEFAULTS_ENTRY(int32_class, 0, kStruct, "System", "Int32"),
    VEXA_DEFAULTS_ENTRY(uint32_class, 0, kStruct, "System", "UInt32"),
    VEXA_DEFAULTS_ENTRY(int_class, 0, kStruct, "System", "IntPtr"),
    VEXA_DEFAULTS_ENTRY(uint_class, 0, kStruct, "System", "UIntPtr"),
    VEXA_DEFAULTS_ENTRY(int64_class, 0, kStruct, "System", "Int64"),
    VEXA_DEFAULTS_ENTRY(uint64_class, 0, kStruct, "System", "UInt64"),
    VEXA_DEFAULTS_ENTRY(single_class, 0, kStruct, "System", "Single"),
    VEXA_DEFAULTS_ENTRY(double_class, 0, kStruct, "System", "Double"),
    VEXA_DEFAULTS_ENTRY(char_class, 0, kStruct, "System", "Char"),
    VEXA_DEFAULTS_ENTRY(string_class, 0, kClass, "System", "String"),
    VEXA_DEFAULTS_ENTRY(enum_class, 0, kClass, "System", "Enum"),
    VEXA_DEFAULTS_ENTRY(array_class, 0, kClass, "System", "Array"),
    VEXA_DEFAULTS_ENTRY(delegate_class, 0, kClass, "System", "Delegate"),
    VEXA_DEFAULTS_ENTRY(multicastdelegate_class, 0, kClass, "System", "MulticastDelegate"),
    VEXA_DEFAULTS_ENTRY(typehandle_class, 0, kStruct, "System", "RuntimeTypeHandle"),
    VEXA_DEFAULTS_ENTRY(fieldhandle_class, 0, kStruct, "System", "RuntimeFieldHandle"),
    VEXA_DEFAULTS_ENTRY(methodhandle_class, 0, kStruct, "System", "RuntimeMethodHandle"),
    VEXA_DEFAULTS_ENTRY(systemtype_class, 0, kClass, "System", "Type"),
    VEXA_DEFAULTS_ENTRY(runtimetype_class, 0, kClass, "System", "RuntimeType"),
    VEXA_DEFAULTS_ENTRY(exception_class, 0, kClass, "System", "Exception"),
    VEXA_DEFAULTS_ENTRY(thread_class, 0, kClass, "System.Threading", "Thread"),
    VEXA_DEFAULTS_ENTRY(autoreleasepool_class, 1, kClass, "System.Threading", "AutoreleasePool"),
    VEXA_DEFAULTS_ENTRY(field_info_class, 0, kClass, "System.Reflection", "FieldInfo"),
    VEXA_DEFAULTS_ENTRY(method_info_class, 0, kClass, "System.Reflection", "MethodInfo"),
    VEXA_DEFAULTS_ENTRY(stack_frame_class, 0, kClass, "System.Diagnostics", "VexaStackFrame"),
    VEXA_DEFAULTS_ENTRY(marshal_class, 0, kClass, "System.Runtime.InteropServices", "Marshal"),
    VEXA_DEFAULTS_ENTRY(typed_reference_class, 0, kStruct, "System", "TypedReference"),
    VEXA_DEFAULTS_ENTRY(argumenthandle_class, 0, kStruct, "System", "RuntimeArgumentHandle"),
    VEXA_DEFAULTS_ENTRY(monitor_class, 0, kClass, "System.Threading", "Monitor"),
    VEXA_DEFAULTS_ENTRY(generic_ilist_class, 1, kInterface, "System.Collections.Generic", "IList`1"),
    VEXA_DEFAULTS_ENTRY(generic_nullable_class, 0, kStruct, "System", "Nullable`1"),
    VEXA_DEFAULTS_ENTRY(attribute_class, 0, kClass, "System", "Attribute"),
    VEXA_DEFAULTS_ENTRY(critical_finalizer_object, 1, kClass, "System.Runtime.ConstrainedExecution",
                        "CriticalFinalizerObject"),
    VEXA_DEFAULTS_ENTRY(generic_ireadonlylist_class, 1, kInterface, "System.Collections.Generic", "IReadOnlyList`1"),
    VEXA_DEFAULTS_ENTRY(generic_ienumerator_class, 1, kInterface, "System.Collections.Generic", "IEnumerator`1"),
    VEXA_DEFAULTS_ENTRY(alc_class, 0, kClass, "System.Runtime.Loader", "AssemblyLoadContext"),
    VEXA_DEFAULTS_ENTRY(appcontext_class, 1, kClass, "System", "AppContext"),
};
// A count of rows, not bytes. Other files see the array declared without a bound and cannot apply
// sizeof to it, so they need this value to end their loops.
const size_t vexa_defaults_class_table_size = sizeof vexa_defaults_class_table / sizeof vexa_defaults_class_table[0];

// Adds the offset as bytes, hence the cast to char pointer before the addition. The result is the
// address of the slot, for reading or storing a class. Nothing checks the offset, so the entry
// should be one from the table.
VexaClass** vexa_defaults_slot(const VexaDefaultsClassEntry* entry) {
  return reinterpret_cast<VexaClass**>(reinterpret_cast<char*>(&vexa_defaults) + entry->slot_offset);
}

VexaDomain* vexa_domain_create(void) {
  // One bit per word: (1 << 8) - 1 is 0xFF, marking words 0 to 7. friendly_name is word 8 and
  // stays unmarked because it points to plain characters, not an object. A new reference field
  // must go before it, with VEXA_DOMAIN_REFERENCE_WORDS raised to match.
  uintptr_t bitmap = (1u << VEXA_DOMAIN_REFERENCE_WORDS) - 1;
  void* descr = vexa_gc_make_descr_from_bitmap(&bitmap, VEXA_DOMAIN_REFERENCE_WORDS);
  // The allocation covers the whole record, including the unmarked name. The domain is only
  // returned here; making it the root domain is a separate call to vexa_domain_set_root.
  return static_cast<VexaDomain*>(
      vexa_gc_alloc_fixed(sizeof(VexaDomain), descr, VEXA_ROOT_SOURCE_DOMAIN, nullptr, "Domain Structure"));
}

VexaImage* vexa_get_corlib(void) { return vexa_defaults.corlib; }
VexaClass* vexa_get_object_class(void) { return vexa_defaults.object_class; }
// int_class is System.IntPtr, the native-sized integer; System.Int32 is in int32_class.
VexaClass* vexa_get_intptr_class(void) { return vexa_defaults.int_class; }
VexaClass* vexa_get_uintptr_class(void) { return vexa_defaults.uint_class; }
VexaClass* vexa_get_char_class(void) { return vexa_defaults.char_class; }
VexaClass* vexa_get_string_class(void) { return vexa_defaults.string_class; }
VexaClass* vexa_get_array_class(void) { return vexa_defaults.array_class; }

VexaClass* vexa_class_try_get_appdomain_unloaded_exception_class(void) {
  // Looked up once; the answer, found or not, is reused.
  static std::atomic<bool> inited{false};
  // Null is a valid answer, so it cannot also mean "not looked up yet"; the separate flag tells
  // the two apart.
  static std::atomic<VexaClass*> cached{nullptr};
  // Threads that arrive together may each do the lookup and store their own result, as no lock is
  // held. A null result is kept for good, so the first call must come after the core library is
  // loaded.
  if (!inited.load(std::memory_order_acquire)) {
    cached.store(vexa_class_try_load_from_name(vexa_defaults.corlib, "System", "AppDomainUnloadedException"),
                 std::memory_order_relaxed);
    // Must stay after the store to cached: this release pairs with the acquire load above, so a
    // thread that sees true also sees the class pointer.
    inited.store(true, std::memory_order_release);
  }
  // Relaxed is enough, since the thread has either seen the flag through the acquire load or
  // stored the value itself.
  return cached.load(std::memory_order_relaxed);
}

}  // extern "C"
