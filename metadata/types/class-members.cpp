// The member tables of a class, each filled lazily and published once: the
// method array (loaded from MethodDef rows, inflated from the generic
// definition, or made up for array classes together with the generic
// collection-interface methods of vectors), the declared interfaces of
// generic instances and vectors, properties and events.
//
// Each table is computed outside the locks and published with a re-check:
// methods under the image lock, interfaces under the loader lock, properties
// and events through the property bag (first store wins), all behind a
// barrier. A failure leaves the table unpublished (generic instances,
// properties and events of a failing class) or published with null entries
// (methods of a TypeDef class that did not load).
#include <string.h>

#include <atomic>
#include <string>
#include <vector>

#include "eglib/glib.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/display-names.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/image/image.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/loader/marshal-wrappers.h"
#include "metadata/loader/metadata-search.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/types/method.h"
#include "metadata/loader/type-identity.h"
#include "utils/assert-text.h"

namespace {

// The first three values go into a method's flags and the last two into its iflags. They are
// separate fields, which is why 0x1000 can appear twice with different meanings.
enum : uint16_t {
  METHOD_PUBLIC = 0x0006,
  METHOD_SPECIAL_NAME = 0x0800,
  METHOD_RT_SPECIAL_NAME = 0x1000,
  IMPL_INTERNAL_CALL = 0x1000,
  IMPL_RUNTIME = 0x0003,
};

// Takes over the heap string from the call, copies it and frees it. A null name becomes an empty
// string, so the result can be passed to a printf-style message.
std::string full_method_name(VexaMethod* m) {
  char* s = vexa_method_get_full_name(m);
  std::string r = s ? s : "";
  vexaeg_g_free(s);
  return r;
}

void publish_methods(VexaClass* klass, VexaMethod** methods, uint32_t count) {
  vexa_image_lock(klass->image);
  // Checked again under the lock: if another thread has published its table in the meantime, that
  // one stays and this one is left unused.
  if (!vexa_class_get_methods(klass)) {
    if (klass->class_kind == VEXA_CLASS_ARRAY)
      __atomic_store_n(&reinterpret_cast<VexaClassArray*>(klass)->method_count, count, __ATOMIC_RELEASE);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    // Stored last with release order, because a non-null pointer tells readers that the entries,
    // and for arrays the count above, are complete. Readers take no lock.
    __atomic_store_n(&klass->methods, methods, __ATOMIC_RELEASE);
  }
  vexa_image_unlock(klass->image);
}

// Interface and generic-parameter methods: virtual ones take slots from 0;
// an abstract final one is re-abstracted.
void number_interface_methods(VexaMethod** methods, uint32_t count) {
  // For an interface with a virtual, a static and another virtual method, the virtual ones get
  // slots 0 and 1 and the static one is left alone.
  int slot = 0;
  for (uint32_t i = 0; i < count; i++) {
    VexaMethod* m = methods[i];
    if (!m || !(m->flags & VEXA_METHOD_ATTR_VIRTUAL)) continue;
    if ((m->flags & VEXA_METHOD_ATTR_ABSTRACT) && (m->flags & VEXA_METHOD_ATTR_FINAL)) {
      if (!vexa_method_has_bit(m, VEXA_METHOD_IS_INFLATED)) vexa_method_set_is_reabstracted(m);
      continue;
    }
    m->slot = (int16_t)slot++;
  }
}

// Inflates the definition's methods one for one, so index i here is the same method as index i in
// the definition. Any failure is recorded on the class and gives null, and then the caller
// publishes nothing.
VexaMethod** inflate_definition_methods(VexaClass* klass, uint32_t* count) {
  VexaClass* gtd = vexa_class_get_generic_class(klass)->container_class;
  if (vexa_class_init_internal(gtd)) vexa_class_setup_methods(gtd);
  if (vexa_class_has_failure(gtd) || !vexa_class_get_methods(gtd)) {
    vexa_class_set_type_load_failure(klass, "Generic type definition failed to load");
    return nullptr;
  }
  *count = vexa_class_get_method_count(gtd);
  // The extra zeroed element leaves a null after the last method.
  auto** methods = static_cast<VexaMethod**>(vexa_class_alloc0(klass, (*count + 1) * (uint32_t)sizeof(VexaMethod*)));
  for (uint32_t i = 0; i < *count; i++) {
    VexaMethod* definition = vexa_class_get_methods(gtd)[i];
    // The definition may hold null where a method did not load. The gap is kept so the later
    // indexes still line up.
    if (!definition) continue;
    VexaError error;
    methods[i] = vexa_class_inflate_generic_method_full_checked(definition, klass, vexa_class_get_context(klass), &error);
    if (!is_ok(&error)) {
      vexa_class_set_type_load_failure(klass, "Could not inflate method %s due to %s",
                                       full_method_name(definition).c_str(), vexa_error_get_message(&error));
      vexa_error_cleanup(&error);
      return nullptr;
    }
  }
  return methods;
}

// Loads the class's run of MethodDef rows. One bad row does not stop the loop: its entry stays
// null, the class is marked as failed, and the remaining methods still load.
VexaMethod** load_typedef_methods(VexaClass* klass, uint32_t* count) {
  *count = vexa_class_get_method_count(klass);
  auto** methods = static_cast<VexaMethod**>(vexa_class_alloc0(klass, (*count + 1) * (uint32_t)sizeof(VexaMethod*)));
  const uint32_t first = vexa_class_get_first_method_idx(klass);
  for (uint32_t i = 0; i < *count; i++) {
    // The row decoder maps indexes through the pointer table of uncompressed metadata.
    uint32_t row = first + i + 1;
    VexaError error;
    methods[i] = vexa_get_method_checked(klass->image, 0x06000000u | row, klass, nullptr, &error);
    if (!methods[i]) {
      vexa_class_set_type_load_failure(klass, "Could not load method %u due to %s", i,
                                       vexa_error_get_message(&error));
      vexa_error_cleanup(&error);
    }
  }
  return methods;
}

// ---------------------------------------------------------------------------
// Array classes.

VexaMethodSignature* new_array_signature(VexaClass* klass, VexaType* ret, uint32_t params) {
  // The parameter types are stored directly behind the signature, so its size depends on the
  // count. The block is zeroed and the caller must fill in params[0] to params[params - 1].
  auto* sig = static_cast<VexaMethodSignature*>(
      vexa_class_alloc0(klass, (uint32_t)(sizeof(VexaMethodSignature) + params * sizeof(VexaType*))));
  sig->ret = ret;
  sig->param_count = (uint16_t)params;
  sig->hasthis = 1;
  sig->pinvoke = 1;
  return sig;
}

VexaMethod* new_array_method(VexaClass* klass, const char* name, uint16_t flags, uint16_t iflags,
                             VexaMethodSignature* sig) {
  // Allocated at the size of the larger VexaMethodPInvoke, so the method can be cast to that type
  // without reading past the block.
  auto* m = static_cast<VexaMethod*>(vexa_class_alloc0(klass, sizeof(VexaMethodPInvoke)));
  m->klass = klass;
  // The name is kept as a pointer and not copied, so it must outlive the class; the callers here
  // pass string literals.
  m->name = name;
  m->flags = flags;
  m->iflags = iflags;
  // -1 means that no vtable slot has been assigned; zero would be a real slot.
  m->slot = -1;
  m->signature.store(sig, std::memory_order_relaxed);
  return m;
}

VexaType* int32_type() { return &vexa_defaults.int32_class->byval_arg; }
VexaType* void_type() { return vexa_metadata_get_builtin_type(VEXA_TYPE_VOID, 0); }

// A helper method of the array base class, together with the full interface method name it stands
// for, which its wrapper will carry.
struct GenericArrayMethod {
  VexaMethod* method;
  std::string qualified_name;
};

// Written once under the loader lock and not changed afterwards. The entries may be read without a
// lock, but only after ready has been seen as true.
struct GenericArrayTable {
  std::vector<GenericArrayMethod> entries;
  std::atomic<bool> ready{false};
};

GenericArrayTable& generic_array_table() {
  // Allocated once and never freed, so references to it remain valid even while static objects are
  // being destroyed at exit.
  static auto& table = *new GenericArrayTable();
  return table;
}

// Prefers the classes already held in vexa_defaults and otherwise searches the core library by
// name. The result can be null when the library is not set or lacks the interface, so callers have
// to check it.
VexaClass* collection_interface(const char* name) {
  if (!strcmp(name, "IList`1") && vexa_defaults.generic_ilist_class) return vexa_defaults.generic_ilist_class;
  if (!strcmp(name, "IReadOnlyList`1") && vexa_defaults.generic_ireadonlylist_class)
    return vexa_defaults.generic_ireadonlylist_class;
  VexaImage* corlib = vexa_get_corlib();
  return corlib ? vexa_class_try_load_from_name(corlib, "System.Collections.Generic", name) : nullptr;
}

bool has_method_named(VexaClass* iface, const char* name) {
  // The method table is lazy and must be set up before it is read. A table that is still null
  // afterwards counts as having no such method.
  vexa_class_setup_methods(iface);
  VexaMethod** methods = vexa_class_get_methods(iface);
  for (uint32_t i = 0; methods && i < vexa_class_get_method_count(iface); i++)
    if (methods[i] && !strcmp(methods[i]->name, name)) return true;
  return false;
}

// Scans the array base class for methods whose names start with "InternalArray__" and matches each
// to a collection interface method. "InternalArray__ICollection_get_Count" becomes
// "System.Collections.Generic.ICollection`1.get_Count", while "InternalArray__get_Item" has no
// interface in its name and goes to IList`1. The scan runs outside the loader lock, since it may
// load classes.
void build_generic_array_table(GenericArrayTable& table) {
  // The bare "InternalArray__" has to stay last. It is a prefix of all the others, so placed
  // earlier it would claim their methods for IList`1.
  static const struct {
    const char* prefix;
    const char* iface;
  } kinds[] = {{"InternalArray__ICollection_", "ICollection`1"},
               {"InternalArray__IEnumerable_", "IEnumerable`1"},
               {"InternalArray__IReadOnlyList_", "IReadOnlyList`1"},
               {"InternalArray__IReadOnlyCollection_", "IReadOnlyCollection`1"},
               {"InternalArray__", "IList`1"}};
  VexaClass* array = vexa_defaults.array_class;
  vexa_assert(array);
  vexa_class_setup_methods(array);
  VexaMethod** methods = vexa_class_get_methods(array);
  vexa_assert_text(methods != nullptr, "array methods");
  std::vector<GenericArrayMethod> entries;
  for (uint32_t i = 0; i < vexa_class_get_method_count(array); i++) {
    VexaMethod* m = methods[i];
    if (!m || strncmp(m->name, "InternalArray__", 15) != 0) continue;
    for (const auto& kind : kinds) {
      size_t len = strlen(kind.prefix);
      if (strncmp(m->name, kind.prefix, len) != 0) continue;
      const char* rest = m->name + len;
      VexaClass* iface = collection_interface(kind.iface);
      // A helper is dropped if the interface is absent or has no method of that name, so the table
      // holds only methods that some interface really declares.
      if (iface && has_method_named(iface, rest))
        entries.push_back({m, std::string("System.Collections.Generic.") + kind.iface + "." + rest});
      // The first matching prefix decides, even when the method was dropped. Going on would let a
      // more specific name fall through to the IList`1 entry.
      break;
    }
  }
  vexa_loader_lock();
  // An empty result is not marked ready, so a later call scans again. If two threads built the
  // table, the first to get here wins.
  if (!table.ready.load(std::memory_order_acquire) && !entries.empty()) {
    table.entries = std::move(entries);
    table.ready.store(true, std::memory_order_release);
  }
  vexa_loader_unlock();
}

// The type arguments an interface contributes to the generic array methods.
VexaGenericInst* interface_arguments(VexaClass* iface) {
  // For an instance such as IList<int> this is <int>. An open definition gives its own type
  // parameters, and an interface that is not generic gives null.
  if (VexaGenericClass* gclass = vexa_class_get_generic_class(iface)) return gclass->context.class_inst;
  if (VexaGenericContainer* c = vexa_class_try_get_generic_container(iface)) return c->context.class_inst;
  return nullptr;
}

// Builds the methods of an array class, for which no metadata rows exist: one or two constructors,
// then Get, Address and Set, then the generic interface methods. An int[] has 4 methods before the
// generic ones, and an int[,] has 5 in total.
VexaMethod** make_array_methods(VexaClass* klass, uint32_t* count) {
  VexaError error;
  // The interfaces must be set up first, because interface_count and the interfaces array are read
  // further down.
  vexa_class_setup_interfaces(klass, &error);
  vexa_assert_text(is_ok(&error), "array interfaces");
  const uint32_t rank = klass->rank;
  VexaClass* element = klass->element_class;
  // A vector whose elements are arrays themselves, such as int[][].
  const bool jagged = klass->byval_arg.type == VEXA_TYPE_SZARRAY && element->rank;
  const bool second_ctor = klass->byval_arg.type == VEXA_TYPE_ARRAY || jagged;
  std::vector<VexaMethod*> list;
  const uint16_t ctor_flags = METHOD_SPECIAL_NAME | METHOD_RT_SPECIAL_NAME | METHOD_PUBLIC;

  VexaMethodSignature* sig = new_array_signature(klass, void_type(), rank);
  // One int32 length for each dimension, so the constructor of an int[,] takes two.
  for (uint32_t i = 0; i < rank; i++) sig->params[i] = int32_type();
  list.push_back(new_array_method(klass, ".ctor", ctor_flags, IMPL_INTERNAL_CALL, sig));
  if (second_ctor) {
    // A general array takes a lower bound and a length for each dimension: rank 2 gives 4
    // parameters. A jagged vector takes 2, the lengths of the outer and the inner arrays.
    uint32_t n = jagged ? 2 : rank * 2;
    sig = new_array_signature(klass, void_type(), n);
    for (uint32_t i = 0; i < n; i++) sig->params[i] = int32_type();
    list.push_back(new_array_method(klass, ".ctor", ctor_flags, IMPL_INTERNAL_CALL, sig));
  }
  const uint16_t accessor_iflags = IMPL_INTERNAL_CALL | IMPL_RUNTIME;
  sig = new_array_signature(klass, &element->byval_arg, rank);
  for (uint32_t i = 0; i < rank; i++) sig->params[i] = int32_type();
  list.push_back(new_array_method(klass, "Get", METHOD_PUBLIC, accessor_iflags, sig));
  // Address differs from Get only in its return type: this_arg is the by-reference form of the
  // element type, so it returns a reference to the element and not its value.
  sig = new_array_signature(klass, &element->this_arg, rank);
  for (uint32_t i = 0; i < rank; i++) sig->params[i] = int32_type();
  list.push_back(new_array_method(klass, "Address", METHOD_PUBLIC, accessor_iflags, sig));
  // Set takes the indexes and then the value. For rank 2, params[0] and params[1] are int32 and
  // params[2] is the element type.
  sig = new_array_signature(klass, void_type(), rank + 1);
  for (uint32_t i = 0; i < rank; i++) sig->params[i] = int32_type();
  sig->params[rank] = &element->byval_arg;
  list.push_back(new_array_method(klass, "Set", METHOD_PUBLIC, accessor_iflags, sig));

  if (klass->interface_count && generic_array_methods(klass)) {
    // Interfaces with the same type argument can inflate an entry to the same method. IList<int>
    // and IReadOnlyList<int> both contribute <int>, so the second one reuses the wrappers made for
    // the first.
    std::vector<std::pair<VexaMethod*, VexaMethod*>> shared;  // inflated method -> its wrapper
    for (uint16_t i = 0; i < klass->interface_count; i++) {
      // The helpers are generic methods of a class that is not generic itself. The interface's
      // class arguments are therefore passed as the method arguments, the second field of the
      // context.
      VexaGenericContext context{nullptr, interface_arguments(klass->interfaces[i])};
      for (const GenericArrayMethod& entry : generic_array_table().entries) {
        VexaMethod* inflated = vexa_class_inflate_generic_method_checked(entry.method, &context, &error);
        vexa_assert_text(inflated != nullptr, "generic array method inflation");
        VexaMethod* wrapper = nullptr;
        for (auto& [m, w] : shared)
          if (m == inflated && !strcmp(w->name, entry.qualified_name.c_str())) wrapper = w;
        if (!wrapper) {
          wrapper = vexa_marshal_get_generic_array_helper(klass, entry.qualified_name.c_str(), inflated);
          shared.emplace_back(inflated, wrapper);
        }
        // Pushed even when the wrapper is shared, so each interface gets a full block in table
        // order. With 4 ordinary methods and 12 entries, entry 3 of interface 1 is at index 4 + 12
        // + 3 = 19.
        list.push_back(wrapper);
      }
    }
  }
  *count = (uint32_t)list.size();
  auto** methods = static_cast<VexaMethod**>(vexa_class_alloc0(klass, (*count + 1) * (uint32_t)sizeof(VexaMethod*)));
  memcpy(methods, list.data(), list.size() * sizeof(VexaMethod*));
  return methods;
}

// ---------------------------------------------------------------------------
// Interfaces of vectors and generic instances.

void publish_interfaces(VexaClass* klass, VexaClass** interfaces, size_t count) {
  vexa_loader_lock();
  // The first thread to get here wins; a later one leaves its array unused, and readers see a
  // single list.
  if (!vexa_class_test_flag2(klass, VEXA_CLASS_INTERFACES_INITED)) {
    klass->interface_count = (uint16_t)count;
    klass->interfaces = interfaces;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    // The flag is set after the count and the array, with the barrier between, because
    // vexa_class_setup_interfaces tests the flag without the lock.
    vexa_class_put_flag2(klass, VEXA_CLASS_INTERFACES_INITED, true);
  }
  vexa_loader_unlock();
}

// Makes the instance of a one-parameter interface over the element type, so IList`1 and int give
// IList<int>. The error is discarded and a failure shows up only as null, which the callers leave
// out of their list.
VexaClass* bind_interface(VexaClass* definition, VexaClass* element) {
  VexaType* arg = &element->byval_arg;
  VexaGenericInst* inst = vexa_metadata_get_generic_inst(1, &arg);
  VexaGenericContext context{inst, nullptr};
  VexaError error;
  VexaClass* k = vexa_class_inflate_generic_class_checked(definition, &context, &error);
  vexa_error_cleanup(&error);
  return k;
}

// Picks the interface definitions a vector gets. IList`1 and IReadOnlyList`1 already inherit the
// collection and enumerable interfaces, so normally these two are enough. The smaller interfaces
// are used only when the core library lacks the larger ones.
std::vector<VexaClass*> vector_interface_list() {
  std::vector<VexaClass*> defs;
  VexaClass* ilist = collection_interface("IList`1");
  VexaClass* rolist = collection_interface("IReadOnlyList`1");
  if (ilist) defs.push_back(ilist);
  else if (VexaClass* c = collection_interface("ICollection`1")) defs.push_back(c);
  if (rolist) defs.push_back(rolist);
  else if (VexaClass* c = collection_interface("IReadOnlyCollection`1")) defs.push_back(c);
  if (!ilist && !rolist)
    if (VexaClass* c = collection_interface("IEnumerable`1")) defs.push_back(c);
  return defs;
}

void setup_vector_interfaces(VexaClass* klass) {
  std::vector<VexaClass*> defs = vector_interface_list();
  std::vector<VexaClass*> list;
  VexaClass* element = klass->element_class;
  for (VexaClass* d : defs)
    if (VexaClass* k = bind_interface(d, element)) list.push_back(k);
  // A vector of enums also implements the interfaces over the enum's underlying type. For an enum
  // E based on int the list is IList<E>, IReadOnlyList<E>, IList<int>, IReadOnlyList<int>.
  if (vexa_class_test_flag(element, VEXA_CLASS_ENUMTYPE) && element->element_class && element->element_class != element) {
    size_t n = list.size();
    for (VexaClass* d : defs)
      if (VexaClass* k = bind_interface(d, element->element_class)) list.push_back(k);
    // Both passes must bind the same number of interfaces, so that the second half mirrors the
    // first.
    vexa_assert_text(list.size() == 2 * n, "vector interface count");
  }
  VexaClass** array = nullptr;
  if (!list.empty()) {
    array = static_cast<VexaClass**>(vexa_image_alloc0(klass->image, (uint32_t)(list.size() * sizeof(VexaClass*))));
    memcpy(array, list.data(), list.size() * sizeof(VexaClass*));
  }
  publish_interfaces(klass, array, list.size());
}

// Inflates the definition's interfaces in order with the instance's type arguments, so that a
// definition implementing IList<T> gives IList<int> for <int>. A failure is recorded on the class
// and leaves the list unpublished.
bool setup_instance_interfaces(VexaClass* klass, VexaError* error) {
  VexaClass* gtd = vexa_class_get_generic_class(klass)->container_class;
  if (!vexa_class_setup_interfaces(gtd, error)) {
    vexa_class_set_type_load_failure(klass, "Could not setup the interfaces");
    return false;
  }
  VexaClass** array = nullptr;
  if (gtd->interface_count) {
    array = static_cast<VexaClass**>(vexa_class_alloc0(klass, gtd->interface_count * (uint32_t)sizeof(VexaClass*)));
    for (uint16_t i = 0; i < gtd->interface_count; i++) {
      array[i] = vexa_class_inflate_generic_class_checked(gtd->interfaces[i], vexa_class_get_context(klass), error);
      if (!array[i]) {
        vexa_class_set_type_load_failure(klass, "Could not setup the interfaces");
        return false;
      }
    }
  }
  publish_interfaces(klass, array, gtd->interface_count);
  return true;
}

// ---------------------------------------------------------------------------
// Properties and events.

VexaMethod* semantics_method(VexaClass* klass, uint32_t method_row) {
  // The row numbers of uncompressed metadata can go through a pointer table, so the position in
  // the class's method array cannot be computed from them. The method is looked up by token, and a
  // failure gives null.
  if (klass->image->uncompressed_tables) {
    VexaError error;
    VexaMethod* m = vexa_get_method_checked(klass->image, 0x06000000u | method_row, klass, nullptr, &error);
    vexa_error_cleanup(&error);
    return m;
  }
  uint32_t first = vexa_class_get_first_method_idx(klass);
  VexaMethod** methods = vexa_class_get_methods(klass);
  // With first 10 and 3 methods, rows 11 to 13 map to indexes 0 to 2, and rows 10 and 14 give
  // null. The test against first has to come before the subtraction, which is unsigned and would
  // wrap around.
  if (!methods || method_row <= first || method_row - first - 1 >= vexa_class_get_method_count(klass)) return nullptr;
  return methods[method_row - first - 1];
}

// A missing accessor stays null, for example the setter of a read-only property. Inflation itself
// is asserted not to fail, because the definition has already loaded without a failure.
VexaMethod* inflate_member_method(VexaClass* klass, VexaMethod* m) {
  if (!m) return nullptr;
  VexaError error;
  VexaMethod* r = vexa_class_inflate_generic_method_full_checked(m, klass, vexa_class_get_context(klass), &error);
  vexa_assert_text(is_ok(&error), "member method inflation");
  return r;
}

// With a count of zero the record is still made, with a null properties pointer. Publishing it
// marks the class as done, so the work is not repeated.
VexaClassPropertyInfo* new_property_info(VexaClass* klass, uint32_t first, uint32_t count) {
  auto* info = static_cast<VexaClassPropertyInfo*>(vexa_class_alloc0(klass, sizeof(VexaClassPropertyInfo)));
  info->first = first;
  info->count = count;
  if (count) info->properties = static_cast<VexaProperty*>(vexa_class_alloc0(klass, count * (uint32_t)sizeof(VexaProperty)));
  return info;
}

VexaClassEventInfo* new_event_info(VexaClass* klass, uint32_t first, uint32_t count) {
  auto* info = static_cast<VexaClassEventInfo*>(vexa_class_alloc0(klass, sizeof(VexaClassEventInfo)));
  info->first = first;
  info->count = count;
  if (count) info->events = static_cast<VexaEvent*>(vexa_class_alloc0(klass, count * (uint32_t)sizeof(VexaEvent)));
  return info;
}

// Walks the MethodSemantics rows of one property or event (table index
// `row` of `table`), calling `take(semantics, method)`.
template <typename Take>
void for_each_semantics(VexaClass* klass, uint32_t row, bool is_event, Take take) {
  uint32_t end = 0;
  uint32_t start = is_event ? vexa_metadata_methods_from_event(klass->image, row, &end)
                            : vexa_metadata_methods_from_property(klass->image, row, &end);
  // The end row is exclusive, so a member without accessors gives an empty range and take is not
  // called.
  for (uint32_t j = start; j < end; j++) {
    uint32_t cols[VEXA_METHODSEMANTICS_SIZE];
    vexa_metadata_decode_table_row(klass->image, VEXA_TABLE_METHODSEMANTICS, (int)j, cols, VEXA_METHODSEMANTICS_SIZE);
    // The method can be null when its row does not belong to this class or did not load, and take
    // has to accept that.
    take(cols[VEXA_METHODSEMANTICS_SEMANTICS], semantics_method(klass, cols[VEXA_METHODSEMANTICS_METHOD]));
  }
}

VexaClassPropertyInfo* load_properties(VexaClass* klass) {
  uint32_t end = 0;
  // The token's low 24 bits are a 1-based row, while this search expects a zero-based index:
  // 0x02000005 gives 4.
  uint32_t first = vexa_metadata_properties_from_typedef(klass->image, (klass->type_token & 0xFFFFFF) - 1, &end);
  const uint32_t count = end > first ? end - first : 0;
  if (count) {
    // The accessors are taken from the class's method table, so it has to be filled before the
    // rows are read. A class that failed gives null and nothing is published.
    vexa_class_setup_methods(klass);
    if (vexa_class_has_failure(klass)) return nullptr;
  }
  VexaClassPropertyInfo* info = new_property_info(klass, first, count);
  for (uint32_t i = 0; i < count; i++) {
    uint32_t cols[VEXA_PROPERTY_SIZE];
    uint32_t row = first + i;
    vexa_metadata_decode_table_row(klass->image, VEXA_TABLE_PROPERTY, (int)row, cols, VEXA_PROPERTY_SIZE);
    VexaProperty& p = info->properties[i];
    p.parent = klass;
    p.attrs = cols[VEXA_PROPERTY_FLAGS];
    p.name = vexa_metadata_string_heap(klass->image, cols[VEXA_PROPERTY_NAME]);
    for_each_semantics(klass, row, false, [&](uint32_t semantics, VexaMethod* m) {
      if (semantics == 2) p.get = m;
      else if (semantics == 1) p.set = m;
    });
  }
  return info;
}

VexaClassEventInfo* load_events(VexaClass* klass) {
  uint32_t end = 0;
  uint32_t first = vexa_metadata_events_from_typedef(klass->image, (klass->type_token & 0xFFFFFF) - 1, &end);
  const uint32_t count = end > first ? end - first : 0;
  if (count) {
    vexa_class_setup_methods(klass);
    if (vexa_class_has_failure(klass)) return nullptr;
  }
  VexaClassEventInfo* info = new_event_info(klass, first, count);
  for (uint32_t i = 0; i < count; i++) {
    uint32_t cols[VEXA_EVENT_SIZE];
    uint32_t row = first + i;
    vexa_metadata_decode_table_row(klass->image, VEXA_TABLE_EVENT, (int)row, cols, VEXA_EVENT_SIZE);
    VexaEvent& e = info->events[i];
    e.parent = klass;
    e.attrs = cols[VEXA_EVENT_FLAGS];
    e.name = vexa_metadata_string_heap(klass->image, cols[VEXA_EVENT_NAME]);
    std::vector<VexaMethod*> other;
    for_each_semantics(klass, row, true, [&](uint32_t semantics, VexaMethod* m) {
      // A method marked as "other" can occur several times for one event, so these are gathered in
      // a list while the three named accessors have a field each.
      switch (semantics) {
        case 0x08: e.add = m; break;
        case 0x10: e.remove = m; break;
        case 0x20: e.raise = m; break;
        case 0x04: other.push_back(m); break;
        default: break;
      }
    });
    if (!other.empty()) {
      // The array carries no count; the extra zeroed element ends it, and vexa_class_setup_events
      // relies on that null when it copies the list.
      e.other = static_cast<VexaMethod**>(vexa_class_alloc0(klass, (uint32_t)((other.size() + 1) * sizeof(VexaMethod*))));
      memcpy(e.other, other.data(), other.size() * sizeof(VexaMethod*));
    }
  }
  return info;
}

// Returns the initialised generic definition from which an instance copies its properties or
// events. If the definition has failed, the failure is passed on to the instance and the result is
// null.
VexaClass* definition_for_members(VexaClass* klass) {
  VexaClass* gtd = vexa_class_get_generic_class(klass)->container_class;
  vexa_class_init_internal(gtd);
  if (vexa_class_has_failure(gtd)) {
    vexa_class_set_type_load_failure(klass, "Generic type definition failed to load");
    return nullptr;
  }
  return gtd;
}

}  // namespace

extern "C" {

VexaMethod** vexa_class_get_methods(VexaClass* klass) { return __atomic_load_n(&klass->methods, __ATOMIC_ACQUIRE); }

// Fills the method table according to the kind of class; once a table is published, later calls
// return at once. Threads may build at the same time, and publish_methods keeps one result.
void vexa_class_setup_methods(VexaClass* klass) {
  if (vexa_class_get_methods(klass)) return;
  uint32_t count = 0;
  VexaMethod** methods = nullptr;
  if (klass->class_kind == VEXA_CLASS_GINST) {
    methods = inflate_definition_methods(klass, &count);
    // The failure is already recorded on the class. Since no table is published, callers must be
    // ready for vexa_class_get_methods to return null.
    if (!methods) return;
  } else if (klass->rank) {
    methods = make_array_methods(klass, &count);
  } else if (!klass->type_token || klass->image->is_dynamic || klass->class_kind == VEXA_CLASS_GPARAM ||
             klass->class_kind == VEXA_CLASS_POINTER) {
    // These classes have no MethodDef rows to load here. A table with just a null entry is
    // published, because a null pointer would mean "not set up yet".
    methods = static_cast<VexaMethod**>(vexa_class_alloc0(klass, sizeof(VexaMethod*)));
  } else {
    methods = load_typedef_methods(klass, &count);
  }
  // The slots must be written before publishing, since other threads may read the methods without
  // a lock as soon as the table is visible.
  if (vexa_class_is_interface(klass) || klass->class_kind == VEXA_CLASS_GPARAM) number_interface_methods(methods, count);
  publish_methods(klass, methods, count);
}

int vexa_class_setup_interfaces(VexaClass* klass, VexaError* error) {
  error_init(error);
  if (vexa_class_test_flag2(klass, VEXA_CLASS_INTERFACES_INITED)) return 1;
  // Only vectors get the generic collection interfaces. An array with bounds fails the type test
  // even at rank 1 and ends up with the empty list below.
  if (klass->rank == 1 && klass->byval_arg.type == VEXA_TYPE_SZARRAY) {
    setup_vector_interfaces(klass);
    return 1;
  }
  if (klass->class_kind == VEXA_CLASS_GINST) {
    if (!setup_instance_interfaces(klass, error)) {
      // The set-up may fail with the reason recorded only on the class, so it is copied into the
      // error: a return of 0 always comes with an error set.
      if (is_ok(error)) vexa_error_set_for_class_failure(error, klass);
      return 0;
    }
    return 1;
  }
  // Any other class that does not have the flag yet gets an empty list, which also sets the flag
  // and makes the next call return early.
  publish_interfaces(klass, nullptr, 0);
  return 1;
}

// Returns how many helper methods there are for each interface of a vector and builds the table on
// first use. The table is the same for all classes, so the argument is unused. Zero means no
// helpers were found, and make_array_methods then adds none.
uint32_t generic_array_methods(VexaClass*) {
  GenericArrayTable& table = generic_array_table();
  if (!table.ready.load(std::memory_order_acquire)) build_generic_array_table(table);
  return table.ready.load(std::memory_order_acquire) ? (uint32_t)table.entries.size() : 0;
}

// Publishes the property list of a class, possibly empty. An instance copies the entries of its
// definition and replaces the parent and the accessors, while names and attributes stay the same.
// If the definition or the class itself has failed, nothing is published.
void vexa_class_setup_properties(VexaClass* klass) {
  if (vexa_class_get_property_info(klass)) return;
  VexaClassPropertyInfo* info = nullptr;
  if (klass->class_kind == VEXA_CLASS_GINST) {
    VexaClass* gtd = definition_for_members(klass);
    if (!gtd) return;
    vexa_class_setup_properties(gtd);
    // The stored pointer is the address of the record's head, so this cast holds only while head
    // is the first member of the structure.
    auto* from = reinterpret_cast<VexaClassPropertyInfo*>(vexa_class_get_property_info(gtd));
    if (!from) return;
    info = new_property_info(klass, from->first, from->count);
    for (uint32_t i = 0; i < from->count; i++) {
      info->properties[i] = from->properties[i];
      info->properties[i].parent = klass;
      info->properties[i].get = inflate_member_method(klass, from->properties[i].get);
      info->properties[i].set = inflate_member_method(klass, from->properties[i].set);
    }
  } else if (klass->type_token && !klass->image->is_dynamic && !klass->rank) {
    info = load_properties(klass);
    if (!info) return;
  } else {
    info = new_property_info(klass, 0, 0);
  }
  std::atomic_thread_fence(std::memory_order_seq_cst);
  // Published last, after the barrier, so a thread that finds the record also sees its filled
  // entries.
  vexa_class_set_property_info(klass, &info->head);
}

// Works like vexa_class_setup_properties, with three accessors for each event and an optional list
// of further methods.
void vexa_class_setup_events(VexaClass* klass) {
  if (vexa_class_get_event_info(klass)) return;
  VexaClassEventInfo* info = nullptr;
  if (klass->class_kind == VEXA_CLASS_GINST) {
    VexaClass* gtd = definition_for_members(klass);
    if (!gtd) return;
    vexa_class_setup_events(gtd);
    auto* from = reinterpret_cast<VexaClassEventInfo*>(vexa_class_get_event_info(gtd));
    if (!from) return;
    info = new_event_info(klass, from->first, from->count);
    for (uint32_t i = 0; i < from->count; i++) {
      VexaEvent& e = info->events[i];
      // The copy also brings over the definition's accessors and its other pointer. The accessors
      // are inflated in place below, and the list must be replaced by a new array, since writing
      // through the copied pointer would change the definition.
      e = from->events[i];
      e.parent = klass;
      e.add = inflate_member_method(klass, e.add);
      e.remove = inflate_member_method(klass, e.remove);
      e.raise = inflate_member_method(klass, e.raise);
      if (from->events[i].other) {
        // Counts up to the ending null. Two methods give n = 2 and an array of three elements, the
        // last of which stays null.
        size_t n = 0;
        while (from->events[i].other[n]) n++;
        e.other = static_cast<VexaMethod**>(vexa_class_alloc0(klass, (uint32_t)((n + 1) * sizeof(VexaMethod*))));
        for (size_t j = 0; j < n; j++) e.other[j] = inflate_member_method(klass, from->events[i].other[j]);
      }
    }
  } else if (klass->type_token && !klass->image->is_dynamic && !klass->rank) {
    info = load_events(klass);
    if (!info) return;
  } else {
    info = new_event_info(klass, 0, 0);
  }
  std::atomic_thread_fence(std::memory_order_seq_cst);
  vexa_class_set_event_info(klass, &info->head);
}

}  // extern "C"
