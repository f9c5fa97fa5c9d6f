// Runtime generic contexts.
//
// Shared code cannot embed anything that depends on its type arguments; it
// reads such values from a runtime generic context instead. A compiled shared
// method carries the list of entries it reads (kind and template datum, in
// terms of the shared method's own type parameters); on first entry with a
// given method rgctx it calls mini_init_method_rgctx, which instantiates every
// entry for the real instantiation once and publishes the record by storing
// its overflow array last, after a full fence.
//
// The lazy scheme serves lazy-fetch stubs: a chain of arrays per class vtable
// (and per method rgctx) whose slots are computed from the class's templates
// on first request; the first value stored wins.
#include "mini/engine/gshare/rgctx.h"

#include <string.h>

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "eglib/glib.h"
#include "metadata/image/image.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/image-storage.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/gc-descriptors.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/imt.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "metadata/types/runtime-callbacks.h"
#include "mini/base/debug-options.h"
#include "mini/base/ee-callbacks.h"
#include "metadata/image/attribute-flags.h"
#include "mini/engine/seams/compile-entry.h"
#include "mini/engine/seams/delegate-trampoline.h"
#include "mini/engine/gshare/generic-sharing.h"
#include "mini/engine/gshare/gsharedvt-wrappers.h"
#include "mini/engine/seams/jit-memory-manager.h"
#include "mini/engine/seams/trampolines.h"
#include "mini/ir/patch-kinds.h"
#include "utils/assert-text.h"
#include "utils/counters.h"
#include "utils/error.h"

namespace {

// Indexed directly by the info kind, so the order of the strings has to follow the enum. A null
// entry, like an index outside the table, makes vexa_rgctx_info_type_to_str answer its
// unknown-kind text.
constexpr const char* kInfoTypeNames[VEXA_RGCTX_INFO_COUNT] = {
    "STATIC_DATA", "KLASS", "ELEMENT_KLASS", "VTABLE", "TYPE", "REFLECTION_TYPE", "METHOD",
    "GENERIC_METHOD_CODE", "GSHAREDVT_OUT_WRAPPER", "CLASS_FIELD", "METHOD_RGCTX", "METHOD_CONTEXT",
    "REMOTING_INVOKE_WITH_CHECK", "METHOD_DELEGATE_CODE", "CAST_CACHE", "ARRAY_ELEMENT_SIZE", "VALUE_SIZE",
    "FIELD_OFFSET", "METHOD_GSHAREDVT_OUT_TRAMPOLINE", "METHOD_GSHAREDVT_OUT_TRAMPOLINE_VIRT",
    "SIG_GSHAREDVT_OUT_TRAMPOLINE_CALLI", "SIG_GSHAREDVT_IN_TRAMPOLINE_CALLI", "CLASS_BOX_TYPE",
    "METHOD_GSHAREDVT_INFO", nullptr, "MEMCPY", "BZERO", "NULLABLE_CLASS_BOX", "NULLABLE_CLASS_UNBOX",
    "VIRT_METHOD_CODE", "VIRT_METHOD_BOX_TYPE", "CLASS_IS_REF_OR_CONTAINS_REFS", "DELEGATE_TRAMP_INFO",
    "METHOD_FTNDESC", "CLASS_SIZEOF", "INTERP_METHOD", "LLVMONLY_INTERP_ENTRY", "VIRT_METHOD",
    "GSHAREDVT_CONSTRAINED_CALL_INFO",
};

// Counters (registered at start-up; the template and slot statistics).
int32_t template_count, template_bytes, oti_count, oti_bytes, oti_markers, oti_data, max_slot;
// The increments of these counters are relaxed atomics because the numbers are statistics and
// order nothing else. rgctx_count is raised before the race check in mini_method_get_rgctx, so it
// also counts a record that then loses to another thread's.
int32_t rgctx_count, rgctx_arrays, rgctx_bytes, mrgctx_arrays, mrgctx_bytes, gsharedvt_trampolines;

bool is_inflated(VexaMethod* m) { return (m->bits & VEXA_METHOD_IS_INFLATED) != 0; }
// A plain reinterpretation without a check: callers test is_inflated first, since the extra fields
// exist only for an inflated method.
VexaMethodInflated* as_inflated(VexaMethod* m) { return reinterpret_cast<VexaMethodInflated*>(m); }
bool is_ginst(VexaClass* k) { return k->class_kind == VEXA_CLASS_GINST; }
bool is_interface(VexaClass* k) { return (vexa_class_get_flags(k) & 0x20) != 0; }  // TypeAttributes.Interface
bool is_gtd(VexaClass* k) { return k->class_kind == VEXA_CLASS_GTD; }
// Marks a template slot as taken without describing a value. It is recognized by pointer identity,
// so the object class's own byval_arg must not be used as an ordinary datum. inflate_info passes
// it through untouched, and the copying of a parent's slots skips it.
VexaType* used_slot_marker() { return &vexa_defaults.object_class->byval_arg; }

// The kinds whose datum is a bare VexaMethod, which inflate_info hands to inflate_call_target. The
// virtual-method kinds are absent because their datum is a class and method pair. A new kind with
// a method datum has to be added here, or its datum would be cast to a type in inflate_info's
// default case.
bool is_method_kind(int kind) {
  switch (kind) {
    case VEXA_RGCTX_INFO_METHOD: case VEXA_RGCTX_INFO_GENERIC_METHOD_CODE: case VEXA_RGCTX_INFO_GSHAREDVT_OUT_WRAPPER:
    case VEXA_RGCTX_INFO_METHOD_RGCTX: case VEXA_RGCTX_INFO_METHOD_CONTEXT:
    case VEXA_RGCTX_INFO_REMOTING_INVOKE_WITH_CHECK: case VEXA_RGCTX_INFO_METHOD_DELEGATE_CODE:
    case VEXA_RGCTX_INFO_METHOD_FTNDESC: case VEXA_RGCTX_INFO_INTERP_METHOD:
    case VEXA_RGCTX_INFO_LLVMONLY_INTERP_ENTRY:
      return true;
    default:
      return false;
  }
}

// {class, method} subjects of the virtual-method kinds.
using ClassMethod = VexaVirtMethodSubject;

// With a pool image the result is allocated from that image's pool and must not be freed by the
// caller. With a null image it is a separate copy that the caller releases with
// vexa_metadata_free_type. A failure ends in vexaeg_g_error and does not reach the VexaError of
// the outer call.
VexaType* inflate_type(VexaType* type, VexaGenericContext* context, VexaImage* pool_image) {
  VexaError error;
  error_init(&error);
  VexaType* inflated = pool_image ? vexa_class_inflate_generic_type_with_mempool(pool_image, type, context, &error)
                                  : vexa_class_inflate_generic_type_checked(type, context, &error);
  if (!is_ok(&error))
    vexaeg_g_error("Could not inflate generic type, due to %s", vexa_error_get_message(&error));
  return inflated;
}

// Goes through the class's type: the type is inflated as a temporary, the class is looked up from
// it, and the temporary is freed at once because only the class is kept.
VexaClass* inflate_class(VexaClass* klass, VexaGenericContext* context) {
  VexaType* type = inflate_type(&klass->byval_arg, context, nullptr);
  VexaClass* inflated = vexa_class_from_vexa_type_internal(type);
  vexa_metadata_free_type(type);
  return inflated;
}

// The owning class is inflated first, since the way to find the method depends on it. Wrappers are
// refused here; a call entry that may name one goes through inflate_call_target.
VexaMethod* inflate_method(VexaMethod* method, VexaGenericContext* context) {
  vexa_assert_text(vexa_method_wrapper_type(method) == 0, "!method->wrapper_type");
  VexaClass* inflated_class = inflate_class(method->klass, context);
  VexaMethod* inflated;
  // A nonzero rank means an array class. Its methods are found by name and signature in the
  // inflated array class, not by inflating a generic definition.
  if (inflated_class->rank) {
    inflated = vexa_method_search_in_array_class(inflated_class, method->name, vexa_method_signature(method));
  } else {
    VexaError error;
    error_init(&error);
    inflated = vexa_class_inflate_generic_method_full_checked(method, inflated_class, context, &error);
    if (!is_ok(&error))
      vexaeg_g_error("Could not inflate generic method, due to %s", vexa_error_get_message(&error));
  }
  vexa_assert_text(inflated && inflated->klass == inflated_class, "inflated_method->klass == inflated_class");
  return inflated;
}

// Finds the same field in the inflated class by position: the index of the field in its parent's
// array is reused. A field at parent->fields + 3 becomes inflated_class->fields + 3, which relies
// on both classes laying out their fields in the same order.
VexaClassField* inflate_field(VexaClassField* field, VexaGenericContext* context) {
  vexa_assert_text(!(field->parent_and_flags & VEXA_FIELD_FROM_UPDATE), "!m_field_is_from_update (field)");
  VexaClass* parent = vexa_field_get_parent(field);
  VexaClass* inflated_class = inflate_class(parent, context);
  // Both field arrays have to be set up before the pointer subtraction and the indexing below.
  // Fields from an update were refused above, as the index calculation needs a field that lies
  // inside the parent's array.
  vexa_class_setup_fields(parent);
  vexa_class_setup_fields(inflated_class);
  vexa_assert_text(inflated_class->fields, "m_class_get_fields (inflated_class)");
  return &inflated_class->fields[field - parent->fields];
}

// The callee of a call entry inflated with the context.
VexaMethod* inflate_call_target(VexaMethod* method, VexaGenericContext* context) {
  if (vexa_method_wrapper_type(method) == VEXA_WRAPPER_NONE)
    return inflate_method(method, context);
  auto* winfo = static_cast<VexaWrapperInfo*>(vexa_method_get_wrapper_data(method, 1));
  vexa_assert_text(winfo, "winfo");
  // Of all wrappers, the synchronized inner one is the sole kind accepted as the target of a call
  // entry; another subtype stops at this assertion.
  vexa_assert_text(winfo->subtype == WRAPPER_SUBTYPE_SYNCHRONIZED_INNER,
                   "winfo->subtype == WRAPPER_SUBTYPE_SYNCHRONIZED_INNER");
  // A synchronized method's inner placeholder: the method it runs,
  // inflated, wrapped again.
  return vexa_marshal_get_synchronized_inner_wrapper(inflate_method(mini_synchronized_inner_target(method), context));
}

// The template datum inflated with the context. Types of the first kinds are
// temporary (freed by the caller); the others live in the class's image.
void* inflate_info(VexaRgctxInfoTemplate* entry, VexaGenericContext* context, VexaClass* klass, bool temporary) {
  void* data = entry->data;
  vexa_assert_text(data, "data");
  // The marker carries no type arguments and is compared by address later, so it must come back as
  // the same pointer.
  if (data == used_slot_marker())
    return data;
  int kind = entry->info_type;
  // A synchronized wrapper's call of its method names the inner placeholder.
  if (is_method_kind(kind))
    return inflate_call_target(static_cast<VexaMethod*>(data), context);
  switch (kind) {
    case VEXA_RGCTX_INFO_CLASS_FIELD:
    case VEXA_RGCTX_INFO_FIELD_OFFSET:
      return inflate_field(static_cast<VexaClassField*>(data), context);
    case VEXA_RGCTX_INFO_VIRT_METHOD_CODE:
    case VEXA_RGCTX_INFO_VIRT_METHOD_BOX_TYPE:
    case VEXA_RGCTX_INFO_VIRT_METHOD:
    case VEXA_RGCTX_INFO_GSHAREDVT_CONSTRAINED_CALL_INFO: {
      auto* subject = static_cast<ClassMethod*>(data);
      // The result is a fresh heap record. The template's pair stays as it is, because the same
      // template serves every instantiation of the shared method.
      auto* result = vexaeg_new0(ClassMethod, 1);
      result->klass = inflate_class(subject->klass, context);
      result->method = inflate_method(subject->method, context);
      return result;
    }
    case VEXA_RGCTX_INFO_DELEGATE_TRAMP_INFO: {
      auto* subject = static_cast<VexaDelegateClassMethodPair*>(data);
      auto* result = vexaeg_new0(VexaDelegateClassMethodPair, 1);
      result->klass = inflate_class(subject->klass, context);
      result->method = inflate_method(subject->method, context);
      result->is_virtual = subject->is_virtual;
      return result;
    }
    case VEXA_RGCTX_INFO_METHOD_GSHAREDVT_OUT_TRAMPOLINE:
    case VEXA_RGCTX_INFO_METHOD_GSHAREDVT_OUT_TRAMPOLINE_VIRT: {
      auto* call = static_cast<VexaGSharedVtCall*>(data);
      auto* result = vexaeg_new0(VexaGSharedVtCall, 1);
      // The signature is deliberately copied without inflation: it is the calling shared code's
      // view of the call. gsharedvt_call_stub pairs it with the inflated method's own signature,
      // and the difference between the two is what the stub bridges.
      result->sig = call->sig;
      result->method = inflate_call_target(call->method, context);
      return result;
    }
    case VEXA_RGCTX_INFO_SIG_GSHAREDVT_OUT_TRAMPOLINE_CALLI:
    case VEXA_RGCTX_INFO_SIG_GSHAREDVT_IN_TRAMPOLINE_CALLI: {
      VexaError error;
      error_init(&error);
      VexaMethodSignature* sig = vexa_inflate_generic_signature(static_cast<VexaMethodSignature*>(data), context, &error);
      vexa_assert_text(is_ok(&error), "is_ok (error)");
      return sig;
    }
    case VEXA_RGCTX_INFO_METHOD_GSHAREDVT_INFO: {
      auto* info = static_cast<VexaGSharedMethodInfo*>(data);
      auto* result = vexaeg_new0(VexaGSharedMethodInfo, 1);
      // Both counts are set to the number of entries in use, since the copy is exactly sized. An
      // empty list still allocates one entry, so the entries pointer is not left to depend on a
      // zero-sized allocation.
      result->num_entries = result->count_entries = info->num_entries;
      result->entries = vexaeg_new0(VexaRgctxInfoTemplate, info->num_entries > 0 ? info->num_entries : 1);
      for (int32_t i = 0; i < info->num_entries; ++i) {
        result->entries[i].info_type = info->entries[i].info_type;
        // The nested types are requested as non-temporary, so they come from the class's image
        // pool and need no freeing. gsharedvt_locals_info relies on this inflation for its local
        // entries, whose sizes it takes from entry->data directly.
        result->entries[i].data = inflate_info(&info->entries[i], context, klass, false);
      }
      return result;
    }
    default:
      // The remaining kinds carry a type. The temporary flag decides who owns the result: a null
      // pool gives a copy that instantiate_info frees, otherwise the type lives as long as the
      // class's image.
      return inflate_type(static_cast<VexaType*>(data), context, temporary ? nullptr : klass->image);
  }
}

// These kinds need the type just long enough to derive a class from it, so instantiate_info frees
// it after class_kind_value. The comparison depends on the enum order: the kinds before TYPE are
// class-based, while TYPE itself hands the inflated type out and must not be freed.
bool temporary_kind(int kind) { return kind < VEXA_RGCTX_INFO_TYPE || kind == VEXA_RGCTX_INFO_CAST_CACHE; }

// The callable code of a method, entered through a static-rgctx stub when it
// is shared (its callers pass no context). A synchronized method runs inside
// its wrapper, which takes the lock.
void* method_code(VexaMethod* method, VexaError* error) {
  // The wrapper replaces the method before compilation, so the sharing test and the stub below
  // also apply to the wrapper and not to the method it guards.
  if (method->iflags & VEXA_METHOD_IMPL_SYNCHRONIZED)
    method = vexa_marshal_get_synchronized_wrapper(method);
  void* code = vexa_compile_method_checked(method, error);
  if (!code)
    return nullptr;
  // The stub is added when all three hold: sharing is enabled for the class, the method is an
  // instantiation, and it can be shared. Otherwise the compiled address needs no context and is
  // returned as it is.
  if (vexa_class_generic_sharing_enabled(method->klass) && is_inflated(method) &&
      vexa_method_is_generic_sharable_full(method, 0, vexa_partial_sharing_supported(), 1))
    code = mini_add_method_trampoline(method, code, 1, 0);
  return code;
}

// The override of `subject->method` in `subject->klass`.
VexaMethod* virtual_override(ClassMethod* subject, bool with_variance, VexaError* error) {
  VexaClass* klass = subject->klass;
  VexaMethod* method = subject->method;
  // Run for its effect and its error: the class has to be fully set up before its method table is
  // read below, and a class that fails to load yields null with the error set.
  vexa_class_vtable_checked(klass, error);
  if (!is_ok(error))
    return nullptr;
  int ioffset = 0;
  // For an interface method the slot is relative to where the interface's block starts in the
  // class's table. With variance, an interface that is compatible but not identical is accepted
  // too. A class method keeps offset 0.
  if (is_interface(method->klass)) {
    int non_exact = 0;
    ioffset = with_variance ? vexa_class_interface_offset_with_variance(klass, method->klass, &non_exact)
                            : vexa_class_interface_offset(klass, method->klass);
    vexa_assert_text(ioffset != -1, "ioffset != -1");
  }
  VexaMethod* slot_of = method;
  // A method that is inflated through its class alone takes its slot from the generic declaration.
  // One with its own type arguments is asked for the slot directly.
  if (is_inflated(method) && !vexa_method_get_context(method)->method_inst)
    slot_of = as_inflated(method)->declaring;
  int slot = vexa_method_get_vtable_slot(slot_of);
  vexa_assert_text(slot != -1, "slot != -1");
  VexaMethod** vtable = vexa_class_get_vtable(klass);
  vexa_assert_text(vtable, "m_class_get_vtable (info->klass)");
  // The two parts add up: an interface block that starts at 12 and a method in slot 2 of that
  // interface give entry 14. For a method of a class the slot is the index itself.
  VexaMethod* impl = vtable[ioffset + slot];
  if (VexaGenericContext* context = is_inflated(method) ? vexa_method_get_context(method) : nullptr;
      context && context->method_inst) {
    // The table entry does not carry the call's own method type arguments, so they are applied
    // here. The class part of the context stays null because the override already belongs to a
    // definite class.
    VexaGenericContext method_context{nullptr, context->method_inst};
    impl = vexa_class_inflate_generic_method_checked(impl, &method_context, error);
  }
  return impl;
}

// Answers 1 for a plain value type, 2 for a reference type and 3 for a Nullable. None is 0, which
// matters because a zero context value is taken as missing by the code that fills the slots.
int box_type_of(VexaClass* klass) {
  if (!vexa_class_is_valuetype(klass))
    return 2;
  return vexa_class_is_nullable(klass) ? 3 : 1;
}

// Nullable's Box or Unbox for gsharedvt code: its ordinary compiled code
// behind a stub that takes the Nullable by address, entered with the
// method's context. Null for any other class.
void* nullable_helper(VexaClass* klass, const char* name, VexaError* error) {
  // Null comes back with no error set. When such an entry is read eagerly, mini_init_method_rgctx
  // turns the missing value into an execution engine error.
  if (!vexa_class_is_nullable(klass))
    return nullptr;
  VexaMethod* method = vexa_class_get_method_from_name(klass, name, 1);
  vexa_assert_text(method, "method");
  void* code = vexa_jit_compile_method(method, error);
  if (!code)
    return nullptr;
  // The shared variant supplies the signature that the gsharedvt caller uses, while the method
  // itself supplies the ordinary one. The wrapper converts between them around the compiled code.
  VexaMethod* shared = mini_get_shared_method_full(method, 1, error);
  if (!shared)
    return nullptr;
  code = mini_get_gsharedvt_wrapper(0, code, vexa_method_signature(method), vexa_method_signature(shared), -1, 0);
  // This comes last so that the method's context is in place before the signature conversion and
  // the body run; callers of the helper pass no context of their own.
  return vexa_create_static_rgctx_trampoline(method, code);
}

// The copy (memcpy) or zeroing (bzero) helper for values of a type: the core
// library's routine for the largest alignment the type's size and own
// alignment allow, compiled once per routine for the whole process.
struct BlockHelper {
  // Indexed by the alignment that block_alignment returns, which is 0, 1, 2, 4 or 8. Nine elements
  // are needed for index 8 to exist.
  std::atomic<void*> code[9];
};
BlockHelper memcpy_helpers, bzero_helpers;

// Answers the alignment suffix of the routine to use, or 0 for the routine without one. References
// are pointer-sized and aligned, so they take 8 without being measured.
int block_alignment(VexaType* type) {
  if (vexa_type_is_reference(type))
    return 8;
  int align = 0;
  int size = vexa_type_size(type, &align);
  // Only sizes 1, 2, 4 and 8 have an aligned routine here. Size 4 with alignment 4 gives 4; size 8
  // with alignment 4 fails the comparison below and gives 0; size 12 gives 0 whatever its
  // alignment, since wanted is already 0.
  int wanted = size == 1 || size == 2 || size == 4 || size == 8 ? size : 0;
  return align < wanted ? 0 : wanted;
}

void* block_helper(bool copy, VexaType* type) {
  int align = block_alignment(type);
  std::atomic<void*>& cached = (copy ? memcpy_helpers : bzero_helpers).code[align];
  // The acquire load pairs with the release store at the end. No lock is taken: two threads that
  // both find the slot empty ask for the same routine, and either result is valid for the slot.
  if (void* code = cached.load(std::memory_order_acquire))
    return code;
  const char* base = copy ? "memcpy" : "bzero";
  char name[32];
  if (align)
    snprintf(name, sizeof name, "%s_aligned_%d", base, align);
  else
    snprintf(name, sizeof name, "%s", base);
  VexaClass* string_class = vexa_defaults.string_class;
  // The parameter count is part of the lookup: three for a copy, two for zeroing. A missing
  // routine stops the process, because the name and count must match what the core library defines
  // and no instantiation could work around that.
  VexaMethod* method = vexa_class_get_method_from_name(string_class, name, copy ? 3 : 2);
  if (!method)
    vexaeg_g_error("Could not lookup method %s in %s", name, string_class->name);
  VexaError error;
  error_init(&error);
  void* code = vexa_compile_method_checked(method, &error);
  if (!code)
    vexaeg_g_error("%s", vexa_error_get_message(&error));
  cached.store(code, std::memory_order_release);
  return code;
}

// Computes the value for the kinds whose datum is a type. Numbers are returned cast to a pointer,
// since a context slot is one word wide, so the reading code has to know from the kind whether it
// gets an address or an integer.
void* class_kind_value(VexaMemoryManager* mm, int kind, VexaType* type, VexaError* error) {
  VexaClass* arg_class = vexa_class_from_vexa_type_internal(type);
  vexa_assert_text(arg_class, "arg_class");
  switch (kind) {
    case VEXA_RGCTX_INFO_STATIC_DATA: {
      VexaVTable* vtable = vexa_class_vtable_checked(arg_class, error);
      return vtable ? vexa_vtable_get_static_field_data(vtable) : nullptr;
    }
    case VEXA_RGCTX_INFO_KLASS:
      vexa_class_compute_gc_descriptor(arg_class);
      return arg_class;
    case VEXA_RGCTX_INFO_ELEMENT_KLASS:
      return arg_class->element_class;
    case VEXA_RGCTX_INFO_VTABLE:
      return vexa_class_vtable_checked(arg_class, error);
    case VEXA_RGCTX_INFO_CAST_CACHE: {
      // Each instantiation of the entry gets its own two-word cache. Word 0 starts out null and
      // word 1 holds the class to test against. The cache keeps the class and not the type, which
      // is why the temporary type can be freed afterwards.
      auto** cache = static_cast<void**>(vexa_mem_manager_alloc0(mm, 2 * sizeof(void*)));
      cache[1] = arg_class;
      return cache;
    }
    case VEXA_RGCTX_INFO_ARRAY_ELEMENT_SIZE:
      return reinterpret_cast<void*>((intptr_t)vexa_class_array_element_size(arg_class));
    case VEXA_RGCTX_INFO_VALUE_SIZE: {
      // A variable of a reference type holds a pointer, so the answer is the pointer size and not
      // the size of the object's contents.
      if (vexa_type_is_reference(type))
        return reinterpret_cast<void*>((intptr_t)sizeof(void*));
      uint32_t align = 0;
      return reinterpret_cast<void*>((intptr_t)vexa_class_value_size(arg_class, &align));
    }
    case VEXA_RGCTX_INFO_CLASS_BOX_TYPE:
      return reinterpret_cast<void*>((intptr_t)box_type_of(arg_class));
    case VEXA_RGCTX_INFO_CLASS_IS_REF_OR_CONTAINS_REFS:
      // 2 means the type is a reference or contains one, 1 means it holds none. Using 1 and not 0
      // for the negative answer keeps it distinct from an empty slot.
      return reinterpret_cast<void*>(
          (intptr_t)(vexa_type_is_reference(type) || m_class_has_references(arg_class) ? 2 : 1));
    case VEXA_RGCTX_INFO_CLASS_SIZEOF: {
      int align = 0;
      return reinterpret_cast<void*>((intptr_t)vexa_type_size(type, &align));
    }
    case VEXA_RGCTX_INFO_MEMCPY:
    case VEXA_RGCTX_INFO_BZERO:
      return block_helper(kind == VEXA_RGCTX_INFO_MEMCPY, type);
    case VEXA_RGCTX_INFO_NULLABLE_CLASS_BOX:
    case VEXA_RGCTX_INFO_NULLABLE_CLASS_UNBOX:
      return nullable_helper(arg_class, kind == VEXA_RGCTX_INFO_NULLABLE_CLASS_BOX ? "Box" : "Unbox", error);
    default:
      // A kind without a case here becomes an ordinary error on the entry, so the caller can
      // report it.
      vexa_error_set_not_built(error, "The rgctx entry kind %d (%s)", kind, vexa_rgctx_info_type_to_str(kind));
      return nullptr;
  }
}

// How gsharedvt code makes a constrained. call on the instantiated class:
// directly to the override when the receiver's class fixes it (a value type
// or a sealed class), else through the vtable.
void* constrained_call_info(ClassMethod* subject, VexaError* error) {
  // Starts from the general answer, a call through the vtable, and refines it if the override can
  // be settled now. The record is heap-allocated; the failure paths free it, and on success it
  // becomes the value of the context slot.
  auto* info = vexaeg_new0(VexaGsharedvtConstrainedCallInfo, 1);
  VexaClass* klass = subject->klass;
  VexaMethod* method = subject->method;
  info->klass = klass;
  info->call_type = VEXA_CONSTRAINED_CALL_VIRTUAL;
  // An interface is excluded first because its implementer is unknown. A value type cannot be
  // derived from and neither can a sealed class, so for these the override found now is the one
  // each call will reach.
  bool fixed = !is_interface(klass) &&
               (vexa_class_is_valuetype(klass) || (vexa_class_get_flags(klass) & VEXA_TYPE_ATTR_SEALED));
  VexaMethodSignature* sig = vexa_method_signature(method);
  // The early return leaves method and code null, so the reader has to look at call_type before
  // using them. Calls of a non-virtual method or one with a pinvoke signature take this path even
  // when the class is fixed.
  if (!fixed || (sig && sig->pinvoke) || !(method->flags & VEXA_METHOD_ATTR_VIRTUAL))
    return info;
  VexaMethod* impl = virtual_override(subject, false, error);
  if (!impl) {
    vexaeg_g_free(info);
    return nullptr;
  }
  // A value type's receiver is boxed for a method it inherits: one of
  // object, Enum or ValueType, or an interface's default method, whose
  // `this` is an object too.
  if (!vexa_class_is_valuetype(klass))
    info->call_type = VEXA_CONSTRAINED_CALL_REF;
  else if (impl->klass == vexa_defaults.object_class || impl->klass == vexa_defaults.enum_class ||
           impl->klass == vexa_defaults.enum_class->parent || is_interface(impl->klass))
    info->call_type = VEXA_CONSTRAINED_CALL_BOXED_VTYPE;
  else
    info->call_type = VEXA_CONSTRAINED_CALL_VTYPE;
  info->method = impl;
  // The code address comes from method_code, so a synchronized override is entered through its
  // lock-taking wrapper and a shared one through its context stub.
  info->code = method_code(impl, error);
  if (!info->code) {
    vexaeg_g_free(info);
    return nullptr;
  }
  return info;
}

// The interpreter's answers (its method record, its llvm-only entry). Without
// an interpreter the stub table would stop the process, so the entry fails
// with an error instead.
bool interpreter_present(VexaError* error) {
  if (vexa_interp_callbacks_pointer && vexa_interp_callbacks_pointer != &vexa_interp_stub_callbacks)
    return true;
  vexa_error_set_not_supported(error, "An interpreter entry of the generic context needs the interpreter");
  return false;
}

// The stub through which gsharedvt code calls the method of a call entry:
// by its vtable (or IMT, or delegate invoke-code) slot for a virtual call,
// else directly to its compiled code. The callee's code is the code ordinary
// callers enter (a gsharedvt body behind its in-transition), so the callee is
// always entered with the ordinary convention.
void* gsharedvt_call_stub(int kind, VexaGSharedVtCall* call, VexaError* error) {
  VexaMethod* method = call->method;
  vexa_assert_text(is_inflated(method), "method->is_inflated");
  VexaMethodSignature* method_sig = vexa_method_signature(method);
  if (kind == VEXA_RGCTX_INFO_METHOD_GSHAREDVT_OUT_TRAMPOLINE_VIRT) {
    // The offset tells the stub how to find the target. Table offsets are multiples of the pointer
    // size, so they cannot be confused with -2, used for a delegate's Invoke, or with -1, passed
    // below for a direct call. An interface call counts back from the vtable: the last IMT slot,
    // VEXA_IMT_SIZE - 1, gives -8 with 8-byte pointers.
    int32_t offset;
    if (method->klass->parent == vexa_defaults.multicastdelegate_class && !strcmp(method->name, "Invoke"))
      offset = -2;
    else if (is_interface(method->klass))
      offset = (vexa_method_get_imt_slot(method) - VEXA_IMT_SIZE) * (int32_t)sizeof(void*);
    else
      // The slot ordinary calls use (a generic virtual method's is its
      // definition's, whose code dispatches on the IMT argument).
      offset = (int32_t)(offsetof(VexaVTable, vtable) + vexa_method_get_vtable_index(method) * sizeof(void*));
    // No code address is passed, because the target depends on the receiver and is found through
    // the offset at the time of the call.
    return mini_get_gsharedvt_wrapper(0, nullptr, method_sig, call->sig, offset, 0);
  }
  void* code = method_code(method, error);
  if (!code)
    return nullptr;
  return mini_get_gsharedvt_wrapper(0, code, method_sig, call->sig, -1, 0);
}

// The gsharedvt locals layout of an instantiation: word 0 the area's size
// (int32), word i + 1 entry i (a local's offset, or the entry's value).
void* gsharedvt_locals_info(VexaMemoryManager* mm, VexaGSharedMethodInfo* info, VexaGenericContext* context,
                            VexaClass* klass, VexaError* error) {
  // One extra word in front holds the total size, so entry i is at words[i + 1]. The zeroed
  // allocation matters for word 0, of which only four bytes are written at the end.
  auto** words = static_cast<void**>(vexaeg_malloc0(sizeof(void*) * (size_t)(info->num_entries + 1)));
  int32_t total = 0;
  for (int32_t i = 0; i < info->num_entries; ++i) {
    VexaRgctxInfoTemplate* entry = &info->entries[i];
    // An entry that is not a local offset gets its ordinary value by a recursive call with the
    // same context. It takes no room in the locals area, so total does not change.
    if (entry->info_type != VEXA_RGCTX_INFO_LOCAL_OFFSET) {
      words[i + 1] = instantiate_info(mm, entry, context, klass, error);
      if (!is_ok(error)) {
        vexaeg_g_free(words);
        return nullptr;
      }
      continue;
    }
    auto* type = static_cast<VexaType*>(entry->data);
    int align = 0;
    int size = vexa_type_size(type, &align);
    // Each local gets at least 8-byte alignment and each struct at least 16. For a 4-byte integer,
    // a 24-byte struct and a byte, the offsets are 0, 16 and 40: the struct moves from 4 up to 16,
    // ends at 40, and the byte leaves a total of 41.
    if (align < 8)
      align = 8;
    if (vexa_type_is_struct(type) && align < 16)
      align = 16;
    // Rounds up by masking, which is correct only while align is a power of two. The end of the
    // area is not rounded, so whoever allocates it must not expect an aligned size.
    int32_t offset = (total + align - 1) & ~(align - 1);
    words[i + 1] = reinterpret_cast<void*>((intptr_t)offset);
    total = offset + size;
  }
  memcpy(&words[0], &total, sizeof total);
  return words;
}

// The result is the offset plus one, so that offset 0 does not look like an empty slot; the code
// that reads it has to subtract the one again.
void* field_offset_value(VexaClassField* field, VexaError* error) {
  VexaClass* parent = vexa_field_get_parent(field);
  if (vexa_class_field_is_special_static(field)) {
    // The vtable is created before the special static offset is read, and a zero offset afterwards
    // is treated as a broken invariant. A failure to create the vtable stops the process even
    // though an error object is at hand.
    if (!vexa_class_vtable_checked(parent, error))
      vexaeg_g_error("%s", vexa_error_get_message(error));
    uint32_t addr = vexa_special_static_field_get_offset(field);
    vexa_assert_text(addr, "addr");
    return reinterpret_cast<void*>((intptr_t)addr + 1);
  }
  vexa_assert_text(vexa_class_test_flag2(parent, VEXA_CLASS_FIELDS_INITED),
                   "m_class_is_fields_inited (m_field_get_parent (field))");
  int32_t offset = field->offset;
  // Instance offsets include the two-word object header, which an unboxed value does not have.
  // With 8-byte pointers, a field at 20 in a value type becomes 4, and 5 is returned. Static
  // fields are not stored behind that header and keep their offset.
  if (vexa_class_is_valuetype(parent) && !(vexa_field_get_flags(field) & VEXA_FIELD_ATTR_STATIC))
    offset -= (int32_t)(2 * sizeof(void*));
  return reinterpret_cast<void*>((intptr_t)offset + 1);
}

// --- The lazy scheme's arrays ------------------------------------------------------------

struct SlotPlace {
  // An array and an index into it. A null array means that the chain does not reach the requested
  // slot yet.
  void** array;
  int index;
};

// Level n of a chain: its size, where its link is and where its slots start.
// Level 0 of a method rgctx is the record itself (link in word 4, one slot in
// word 5).
int link_index(int level, bool is_method) { return is_method && level == 0 ? 4 : 0; }
int first_slot_index(int level, bool is_method) { return is_method && level == 0 ? 5 : 1; }

// The place of a slot; missing arrays are made from mm when allocate is set,
// else the walk stops with a null array.
SlotPlace locate_slot(void** first, uint32_t slot, bool is_method, VexaMemoryManager* mm, bool allocate) {
  // Walks from level to level, subtracting the slots each one holds. In a class context level 0
  // has 32 words, one of them the link, so it holds 31 slots. Slot 40 leaves 9 for level 1, whose
  // slots start at word 1, so it is found at index 10 of the second array.
  void** array = first;
  int level = 0;
  uint32_t rest = slot;
  for (;;) {
    uint32_t slots = (uint32_t)(vexa_class_rgctx_get_array_size(level, is_method) - first_slot_index(level, is_method));
    if (rest < slots)
      return {array, first_slot_index(level, is_method) + (int)rest};
    rest -= slots;
    // The acquire load pairs with the release store below, so a walker without the lock that sees
    // the link also sees the new array zeroed.
    void** next = static_cast<void**>(__atomic_load_n(&array[link_index(level, is_method)], __ATOMIC_ACQUIRE));
    if (!next) {
      if (!allocate)
        return {nullptr, 0};
      int size = vexa_class_rgctx_get_array_size(level + 1, is_method);
      // Allocation happens only with allocate set, and the caller then holds the memory manager's
      // lock. Without that, two threads could each link an array at the same place and one would
      // lose its slots.
      next = static_cast<void**>(vexa_mem_manager_alloc0(mm, (uint32_t)(size * sizeof(void*))));
      __atomic_fetch_add(is_method ? &mrgctx_arrays : &rgctx_arrays, 1, __ATOMIC_RELAXED);
      __atomic_fetch_add(is_method ? &mrgctx_bytes : &rgctx_bytes, size * (int)sizeof(void*), __ATOMIC_RELAXED);
      __atomic_store_n(&array[link_index(level, is_method)], next, __ATOMIC_RELEASE);
    }
    array = next;
    ++level;
  }
}

// --- Templates ---------------------------------------------------------------------------------

// Each image has its table of templates (generic definition -> template in
// the image's pool), dropped when the image is unloaded. The subclass table
// is process-wide: parent definition -> the first registered subclass, each
// subclass's template linking the next; an unloaded image's classes leave it
// (vexa_class_unregister_image_generic_subclasses). Both are guarded by the
// loader lock and left alive at exit, since another thread may still compile
// while the process exits.
using TemplateTable = std::unordered_map<VexaClass*, VexaRgctxTemplate*>;
using SubclassTable = std::unordered_map<VexaClass*, VexaClass*>;
auto& image_templates = *new std::unordered_map<VexaImage*, TemplateTable>;
// Null until the first subclass is registered, so users have to check the pointer before looking
// anything up. Unloading an image replaces the whole table.
SubclassTable* generic_subclasses;

// Templates are kept per generic definition, so an instantiation is mapped to its container class
// before any lookup. Other classes stand for themselves.
VexaClass* definition_of(VexaClass* klass) {
  return is_ginst(klass) ? vexa_class_try_get_generic_class(klass)->container_class : klass;
}

// The template registered for a definition in its image's table, or null
// (loader lock held).
VexaRgctxTemplate* registered_template(VexaClass* definition) {
  auto table = image_templates.find(definition->image);
  if (table == image_templates.end())
    return nullptr;
  auto it = table->second.find(definition);
  return it == table->second.end() ? nullptr : it->second;
}

// Loader lock held.
void register_template(VexaClass* definition, VexaRgctxTemplate* made) {
  // emplace leaves an existing entry alone, so the caller must have checked under the same lock
  // hold that the definition has no template yet.
  image_templates[definition->image].emplace(definition, made);
}

// The template of a subclass found in a chain; every chained subclass has one.
VexaRgctxTemplate* chained_template(VexaClass* subclass) {
  // Holds because a class is registered and linked into its parent's chain under one hold of the
  // loader lock, and because unloading drops an image's templates only after its classes have left
  // the chains. The caller holds that lock.
  VexaRgctxTemplate* t = registered_template(subclass);
  vexa_assert_text(t, "subclass_template");
  return t;
}

// Selects the slot list by the number of method type arguments: 0 is the class's own list, and 2
// is method_templates[1]. A count beyond the array gives null, meaning no such list exists yet.
VexaRgctxInfoTemplate** template_list(VexaRgctxTemplate* t, int type_argc) {
  if (type_argc == 0)
    return &t->infos;
  return type_argc <= t->method_template_count ? &t->method_templates[type_argc - 1] : nullptr;
}

VexaRgctxInfoTemplate* class_get_rgctx_template_oti(VexaClass* klass, int type_argc, uint32_t slot) {
  vexa_assert_text(type_argc >= 0, "type_argc >= 0");
  // The template is fetched before taking the lock below, since it may have to be built, which
  // recurses through the parents. The entry stays usable after the unlock because it is allocated
  // from an image pool and is not moved.
  VexaRgctxTemplate* t = vexa_class_get_runtime_generic_context_template(definition_of(klass));
  vexa_loader_lock();
  VexaRgctxInfoTemplate** list = template_list(t, type_argc);
  VexaRgctxInfoTemplate* oti = list ? *list : nullptr;
  for (uint32_t i = 0; oti && i < slot; ++i)
    oti = oti->next;
  vexa_loader_unlock();
  vexa_assert_text(oti, "oti");
  return oti;
}

// Shared by class and method contexts; is_method selects the chain layout. It tries a lookup
// without a lock, then makes sure the arrays exist, computes the value with no lock held, and
// finally publishes it unless another thread was first.
void* fill_runtime_generic_context(VexaClass* klass, void** first, uint32_t slot, VexaGenericInst* method_inst,
                                   bool is_method, VexaError* error) {
  error_init(error);
  SlotPlace place = locate_slot(first, slot, is_method, nullptr, false);
  if (place.array) {
    // Null stands for an unfilled slot. A slot changes once, from null to its value, so a non-null
    // result can be used without the lock.
    if (void* value = __atomic_load_n(&place.array[place.index], __ATOMIC_ACQUIRE))
      return value;
  }
  VexaMemoryManager* mm = vexa_class_get_mem_manager(klass);
  vexa_mem_manager_lock(mm);
  place = locate_slot(first, slot, is_method, mm, true);
  void* current = place.array[place.index];
  // The lock is released before the value is computed, because instantiation can compile methods,
  // load classes and fill other contexts. The place found here remains valid meanwhile: the chain
  // grows by adding arrays and does not move existing ones.
  vexa_mem_manager_unlock(mm);
  if (current)
    return current;
  if ((int32_t)slot > max_slot)
    max_slot = (int32_t)slot;

  // The number of method type arguments selects the template list, so the same slot number means
  // different entries for a class context and for contexts of methods with one or two parameters.
  VexaRgctxInfoTemplate* oti = class_get_rgctx_template_oti(klass, method_inst ? (int)method_inst->type_argc : 0, slot);
  VexaGenericContext context{is_ginst(klass) ? vexa_class_try_get_generic_class(klass)->context.class_inst : nullptr,
                             method_inst};
  void* value = instantiate_info(mm, oti, &context, klass, error);
  if (!is_ok(error))
    return nullptr;
  // A null value could not be stored, as the slot would still look empty. This is why offsets and
  // flags are encoded so that they are never zero.
  vexa_assert_text(value, "info");
  vexa_mem_manager_lock(mm);
  if (void* won = place.array[place.index])
    value = won;  // another thread stored first
  else
    __atomic_store_n(&place.array[place.index], value, __ATOMIC_RELEASE);
  vexa_mem_manager_unlock(mm);
  return value;
}

}  // namespace

extern "C" {

// The once flag makes repeated calls harmless: the counters and the unload hook are registered a
// single time. The hook is needed because the template and subclass tables hold pointers to
// classes that disappear with their image.
void vexa_generic_sharing_init(void) {
  static std::once_flag once;
  std::call_once(once, [] {
    const int generics = VEXA_COUNTER_GENERICS | VEXA_COUNTER_INT;
    vexa_counters_register("RGCTX template num allocated", generics, &template_count);
    vexa_counters_register("RGCTX template bytes allocated", generics, &template_bytes);
    vexa_counters_register("RGCTX oti num allocated", generics, &oti_count);
    vexa_counters_register("RGCTX oti bytes allocated", generics, &oti_bytes);
    vexa_counters_register("RGCTX oti num markers", generics, &oti_markers);
    vexa_counters_register("RGCTX oti num data", generics, &oti_data);
    vexa_counters_register("RGCTX max slot number", generics, &max_slot);
    vexa_counters_register("RGCTX num allocated", generics, &rgctx_count);
    vexa_counters_register("RGCTX num arrays allocated", generics, &rgctx_arrays);
    vexa_counters_register("RGCTX bytes allocated", generics, &rgctx_bytes);
    vexa_counters_register("MRGCTX num arrays allocated", generics, &mrgctx_arrays);
    vexa_counters_register("MRGCTX bytes allocated", generics, &mrgctx_bytes);
    vexa_counters_register("GSHAREDVT num trampolines", generics, &gsharedvt_trampolines);
    vexa_install_image_unload_hook(vexa_class_unregister_image_generic_subclasses, nullptr);
  });
}

void mini_gsharedvt_count_trampoline(void) { __atomic_fetch_add(&gsharedvt_trampolines, 1, __ATOMIC_RELAXED); }

// The size is in words and doubles per level: a class context has 32, 64, 128 and so on. It
// includes the link word, so callers subtract first_slot_index to get the number of usable slots.
int vexa_class_rgctx_get_array_size(int n, int is_method) {
  vexa_assert_text(n >= 0 && n < 30, "n >= 0 && n < 30");
  return (is_method ? VEXA_MRGCTX_INLINE_ENTRIES : 32) << n;
}

const char* vexa_rgctx_info_type_to_str(int info_type) {
  if (info_type < 0 || info_type >= VEXA_RGCTX_INFO_COUNT || !kInfoTypeNames[info_type])
    return "<UNKNOWN RGCTX INFO TYPE>";
  return kInfoTypeNames[info_type];
}

// The answer describes the form of the entry's datum and not the value computed from it:
// VALUE_SIZE yields a number but maps to the class patch because its datum is a type. The grouping
// has to agree with the casts in inflate_info. A kind without a mapping prints its number and
// stops the process.
int mini_rgctx_info_type_to_patch_info_type(int info_type) {
  switch (info_type) {
    case VEXA_RGCTX_INFO_STATIC_DATA: case VEXA_RGCTX_INFO_KLASS: case VEXA_RGCTX_INFO_ELEMENT_KLASS:
    case VEXA_RGCTX_INFO_VTABLE: case VEXA_RGCTX_INFO_TYPE: case VEXA_RGCTX_INFO_REFLECTION_TYPE:
    case VEXA_RGCTX_INFO_CAST_CACHE: case VEXA_RGCTX_INFO_ARRAY_ELEMENT_SIZE: case VEXA_RGCTX_INFO_VALUE_SIZE:
    case VEXA_RGCTX_INFO_CLASS_BOX_TYPE: case VEXA_RGCTX_INFO_LOCAL_OFFSET: case VEXA_RGCTX_INFO_MEMCPY:
    case VEXA_RGCTX_INFO_BZERO: case VEXA_RGCTX_INFO_NULLABLE_CLASS_BOX: case VEXA_RGCTX_INFO_NULLABLE_CLASS_UNBOX:
    case VEXA_RGCTX_INFO_CLASS_IS_REF_OR_CONTAINS_REFS: case VEXA_RGCTX_INFO_CLASS_SIZEOF:
      return VEXA_PATCH_INFO_CLASS;
    case VEXA_RGCTX_INFO_METHOD: case VEXA_RGCTX_INFO_GENERIC_METHOD_CODE:
    case VEXA_RGCTX_INFO_GSHAREDVT_OUT_WRAPPER: case VEXA_RGCTX_INFO_METHOD_RGCTX:
    case VEXA_RGCTX_INFO_METHOD_DELEGATE_CODE: case VEXA_RGCTX_INFO_METHOD_FTNDESC:
    case VEXA_RGCTX_INFO_INTERP_METHOD: case VEXA_RGCTX_INFO_LLVMONLY_INTERP_ENTRY:
      return VEXA_PATCH_INFO_METHOD;
    case VEXA_RGCTX_INFO_CLASS_FIELD: case VEXA_RGCTX_INFO_FIELD_OFFSET:
      return VEXA_PATCH_INFO_FIELD;
    case VEXA_RGCTX_INFO_METHOD_GSHAREDVT_OUT_TRAMPOLINE:
    case VEXA_RGCTX_INFO_METHOD_GSHAREDVT_OUT_TRAMPOLINE_VIRT:
      return VEXA_PATCH_INFO_GSHAREDVT_CALL;
    case VEXA_RGCTX_INFO_SIG_GSHAREDVT_OUT_TRAMPOLINE_CALLI:
      return VEXA_PATCH_INFO_SIGNATURE;
    case VEXA_RGCTX_INFO_METHOD_GSHAREDVT_INFO:
      return VEXA_PATCH_INFO_GSHAREDVT_METHOD;
    case VEXA_RGCTX_INFO_VIRT_METHOD_CODE: case VEXA_RGCTX_INFO_VIRT_METHOD_BOX_TYPE:
    case VEXA_RGCTX_INFO_VIRT_METHOD: case VEXA_RGCTX_INFO_GSHAREDVT_CONSTRAINED_CALL_INFO:
      return VEXA_PATCH_INFO_VIRT_METHOD;
    case VEXA_RGCTX_INFO_DELEGATE_TRAMP_INFO:
      return VEXA_PATCH_INFO_DELEGATE_INFO;
    default:
      vexaeg_g_printf("%d\n", info_type);
      vexaeg_g_error("%s", "should not be reached");
  }
}

void* mini_method_get_rgctx(VexaMethod* method) {
  VexaError error;
  error_init(&error);
  VexaVTable* vtable = vexa_class_vtable_checked(method->klass, &error);
  if (!vtable)
    vexaeg_g_error("%s", vexa_error_get_message(&error));
  // A method that needs no record of its own uses its class's vtable as its context. The returned
  // pointer is therefore either a VexaVTable or a VexaMrgctx, and the reader must know which one
  // from the same test.
  if (!mini_method_needs_mrgctx(method))
    return vtable;
  vexa_assert_text(!is_gtd(vtable->klass), "!vexa_class_is_gtd (class_vtable->klass)");
  // The record comes from the memory manager that owns the inflated method, if it has one, so that
  // both have the same lifetime. Otherwise the class's manager is used.
  VexaMemoryManager* mm = is_inflated(method) && as_inflated(method)->owner ? as_inflated(method)->owner
                                                                            : vexa_class_get_mem_manager(method->klass);
  VexaJitMemoryManager* jit_mm = jit_mm_for(mm);
  vexa_mem_manager_lock(mm);
  // The table is made on first use, under the lock. Null hash and equality functions mean that
  // keys are compared by address, so a method needs one canonical VexaMethod for its record to be
  // found again.
  if (!jit_mm->mrgctx_hash)
    jit_mm->mrgctx_hash = vexaeg_g_hash_table_new(nullptr, nullptr);
  auto* found = static_cast<VexaMrgctx*>(vexaeg_g_hash_table_lookup(jit_mm->mrgctx_hash, method));
  vexa_mem_manager_unlock(mm);
  if (found)
    return found;
  // Built outside the lock and looked up again before insertion. A record that loses the race is
  // not freed; it stays in the memory manager's storage.
  auto* mrgctx = static_cast<VexaMrgctx*>(vexa_mem_manager_alloc0(mm, sizeof(VexaMrgctx)));
  mrgctx->class_vtable = vtable;
  mrgctx->method = method;
  VexaGenericContext* context = vexa_method_get_context_general(method, 1);
  mrgctx->method_inst = context ? context->method_inst : nullptr;
  __atomic_fetch_add(&rgctx_count, 1, __ATOMIC_RELAXED);
  vexa_mem_manager_lock(mm);
  // A record made meanwhile by another thread wins: every caller sees one.
  if (auto* raced = static_cast<VexaMrgctx*>(vexaeg_g_hash_table_lookup(jit_mm->mrgctx_hash, method)))
    mrgctx = raced;
  else
    vexaeg_g_hash_table_insert(jit_mm->mrgctx_hash, method, mrgctx);
  vexa_mem_manager_unlock(mm);
  return mrgctx;
}

void mini_init_method_rgctx(VexaMrgctx* mrgctx, VexaGSharedMethodInfo* info) {
  // A non-null entries pointer is the sign that all values are in place. The acquire load makes
  // those values visible to a thread that finds it set.
  if (__atomic_load_n(&mrgctx->entries, __ATOMIC_ACQUIRE))
    return;
  VexaMemoryManager* mm = vexa_class_get_mem_manager(mrgctx->method->klass);
  // The extra word keeps the allocation non-empty even for a method with no entries, since the
  // pointer must be non-null to mark the record as initialized.
  auto** overflow = static_cast<void**>(vexa_mem_manager_alloc0(mm, (uint32_t)((info->num_entries + 1) * sizeof(void*))));
  VexaGenericContext* context = vexa_method_get_context_general(mrgctx->method, 1);
  VexaClass* klass = mrgctx->method->klass;
  for (int i = 0; i < info->num_entries; ++i) {
    // A failure (a bad token, a type that does not load, a callee that
    // cannot be compiled) is the calling method's exception: the helper's
    // wrapper raises it on return. Nothing is published, so the next call
    // tries again.
    VexaError error;
    error_init(&error);
    void* data = instantiate_info(vexa_class_get_mem_manager(klass), &info->entries[i], context, klass, &error);
    // A null without an error is turned into an error here. Otherwise the shared code would read
    // it as a valid value.
    if (is_ok(&error) && !data)
      vexa_error_set_execution_engine(&error, "Entry %d of the generic context of %s has no value", i,
                                      mrgctx->method->name);
    if (!is_ok(&error)) {
      vexa_error_set_pending_exception_slow(&error);
      return;
    }
    // The first VEXA_MRGCTX_INLINE_ENTRIES values go into the record itself, and the overflow
    // array starts again from 0 for those that follow. The overflow pointer is still private to
    // this thread at this point.
    if (i < VEXA_MRGCTX_INLINE_ENTRIES)
      mrgctx->infos[i] = data;
    else
      overflow[i - VEXA_MRGCTX_INLINE_ENTRIES] = data;
  }
  std::atomic_thread_fence(std::memory_order_seq_cst);
  __atomic_store_n(&mrgctx->entries, overflow, __ATOMIC_RELEASE);
}

// The variant for callers that cannot receive an error: a failure stops the process.
void* mini_instantiate_gshared_info(VexaRgctxInfoTemplate* entry, VexaGenericContext* context, VexaClass* klass) {
  VexaError error;
  error_init(&error);
  void* value = instantiate_info(vexa_class_get_mem_manager(klass), entry, context, klass, &error);
  if (!is_ok(&error))
    vexaeg_g_error("%s", vexa_error_get_message(&error));
  return value;
}

// Turns one template entry into the word stored in a context, first inflating the datum and then
// computing the value for its kind. It resets the error on entry, so a caller looping over entries
// has to check after each one. An entry without a datum gives null and no error.
void* instantiate_info(VexaMemoryManager* mm, VexaRgctxInfoTemplate* entry, VexaGenericContext* context,
                       VexaClass* klass, VexaError* error) {
  error_init(error);
  if (!entry->data)
    return nullptr;
  int kind = entry->info_type;
  vexa_assert_text(kind >= 0 && kind < VEXA_RGCTX_INFO_COUNT, "kind <= VEXA_RGCTX_INFO_GSHAREDVT_CONSTRAINED_CALL_INFO");
  bool temporary = temporary_kind(kind);
  void* data = inflate_info(entry, context, klass, temporary);
  switch (kind) {
    case VEXA_RGCTX_INFO_REFLECTION_TYPE:
      return vexa_type_get_object_checked(static_cast<VexaType*>(data), error);
    case VEXA_RGCTX_INFO_TYPE:
    case VEXA_RGCTX_INFO_METHOD:
    case VEXA_RGCTX_INFO_CLASS_FIELD:
      return data;
    case VEXA_RGCTX_INFO_METHOD_RGCTX: {
      auto* method = static_cast<VexaMethod*>(data);
      vexa_assert_text(is_inflated(method), "method->method.method.is_inflated");
      // May itself create a record for the callee, or answer the callee's class vtable if that is
      // all it needs. The callee's values are not filled in here.
      return mini_method_get_rgctx(method);
    }
    case VEXA_RGCTX_INFO_METHOD_CONTEXT: {
      VexaGenericContext* method_context = vexa_method_get_context(static_cast<VexaMethod*>(data));
      vexa_assert_text(method_context && method_context->method_inst, "method->context.method_inst");
      return method_context->method_inst;
    }
    case VEXA_RGCTX_INFO_METHOD_DELEGATE_CODE:
      // The value is the address of a zeroed one-word cell, not code. It has its own storage, so
      // the word can be filled in later without changing the context slot.
      return vexa_mem_manager_alloc0(mm, sizeof(void*));
    case VEXA_RGCTX_INFO_GENERIC_METHOD_CODE:
      return method_code(static_cast<VexaMethod*>(data), error);
    case VEXA_RGCTX_INFO_FIELD_OFFSET:
      return field_offset_value(static_cast<VexaClassField*>(data), error);
    case VEXA_RGCTX_INFO_VIRT_METHOD:
    case VEXA_RGCTX_INFO_VIRT_METHOD_CODE: {
      VexaMethod* impl = virtual_override(static_cast<ClassMethod*>(data), true, error);
      if (!impl)
        return nullptr;
      return kind == VEXA_RGCTX_INFO_VIRT_METHOD ? impl : method_code(impl, error);
    }
    case VEXA_RGCTX_INFO_VIRT_METHOD_BOX_TYPE: {
      VexaMethod* impl = virtual_override(static_cast<ClassMethod*>(data), false, error);
      // The answer depends on the class that declares the override, not on the receiver's class. A
      // struct that overrides ToString gives 1, while one that inherits it from object gives 2.
      return impl ? reinterpret_cast<void*>((intptr_t)box_type_of(impl->klass)) : nullptr;
    }
    case VEXA_RGCTX_INFO_GSHAREDVT_CONSTRAINED_CALL_INFO:
      return constrained_call_info(static_cast<ClassMethod*>(data), error);
    case VEXA_RGCTX_INFO_INTERP_METHOD:
      if (!interpreter_present(error))
        return nullptr;
      return vexa_interp_callbacks_pointer->get_interp_method(static_cast<VexaMethod*>(data));
    case VEXA_RGCTX_INFO_LLVMONLY_INTERP_ENTRY:
      if (!interpreter_present(error))
        return nullptr;
      return vexa_interp_callbacks_pointer->create_method_pointer_llvmonly(static_cast<VexaMethod*>(data), 0, error);
    case VEXA_RGCTX_INFO_DELEGATE_TRAMP_INFO: {
      auto* subject = static_cast<VexaDelegateClassMethodPair*>(data);
      void* trampoline = vexa_create_delegate_trampoline_info(subject->klass, subject->method, subject->is_virtual);
      vexa_assert_text(trampoline, "trampoline");
      return trampoline;
    }
    case VEXA_RGCTX_INFO_METHOD_GSHAREDVT_OUT_TRAMPOLINE:
    case VEXA_RGCTX_INFO_METHOD_GSHAREDVT_OUT_TRAMPOLINE_VIRT:
      return gsharedvt_call_stub(kind, static_cast<VexaGSharedVtCall*>(data), error);
    case VEXA_RGCTX_INFO_SIG_GSHAREDVT_OUT_TRAMPOLINE_CALLI:
    case VEXA_RGCTX_INFO_SIG_GSHAREDVT_IN_TRAMPOLINE_CALLI:
      // The inflated signature is the ordinary side, and the template's own, still in terms of
      // type parameters, is the shared side. There is no code address because the target is known
      // only at the call; the last argument marks the calli form.
      return mini_get_gsharedvt_wrapper(kind == VEXA_RGCTX_INFO_SIG_GSHAREDVT_IN_TRAMPOLINE_CALLI, nullptr,
                                        static_cast<VexaMethodSignature*>(data),
                                        static_cast<VexaMethodSignature*>(entry->data), -1, 1);
    case VEXA_RGCTX_INFO_METHOD_GSHAREDVT_INFO:
      return gsharedvt_locals_info(mm, static_cast<VexaGSharedMethodInfo*>(data), context, klass, error);
    case VEXA_RGCTX_INFO_REMOTING_INVOKE_WITH_CHECK:
    case VEXA_RGCTX_INFO_LOCAL_OFFSET:
      // A local offset depends on the locals placed before it, so it has no meaning as a single
      // entry; gsharedvt_locals_info handles that kind itself.
      vexaeg_g_error("%s", "should not be reached");
    case VEXA_RGCTX_INFO_GSHAREDVT_OUT_WRAPPER:
    case VEXA_RGCTX_INFO_METHOD_FTNDESC:
      vexa_assert_text(false, "vexa_llvm_only");
      return nullptr;
    default: {
      // The value is computed before the temporary type is released, and the release happens
      // whether or not the computation failed.
      void* value = class_kind_value(mm, kind, static_cast<VexaType*>(data), error);
      if (temporary)
        vexa_metadata_free_type(static_cast<VexaType*>(data));
      return value;
    }
  }
}

void* vexa_class_fill_runtime_generic_context(VexaVTable* class_vtable, uint32_t slot, VexaError* error) {
  VexaClass* klass = class_vtable->klass;
  auto** first = static_cast<void**>(__atomic_load_n(&class_vtable->runtime_generic_context, __ATOMIC_ACQUIRE));
  if (!first) {
    VexaMemoryManager* mm = vexa_class_get_mem_manager(klass);
    int size = vexa_class_rgctx_get_array_size(0, 0);
    // Allocated before the lock is taken and offered under it. If another thread has set the first
    // array meanwhile, this one stays unused in the memory manager, and the counters record only
    // the array that was installed.
    auto** made = static_cast<void**>(vexa_mem_manager_alloc0(mm, (uint32_t)(size * sizeof(void*))));
    vexa_mem_manager_lock(mm);
    first = static_cast<void**>(class_vtable->runtime_generic_context);
    if (!first) {
      first = made;
      __atomic_store_n(&class_vtable->runtime_generic_context, made, __ATOMIC_RELEASE);
      __atomic_fetch_add(&rgctx_arrays, 1, __ATOMIC_RELAXED);
      __atomic_fetch_add(&rgctx_bytes, size * (int)sizeof(void*), __ATOMIC_RELAXED);
    }
    vexa_mem_manager_unlock(mm);
  }
  return fill_runtime_generic_context(klass, first, slot, nullptr, false, error);
}

void* vexa_method_fill_runtime_generic_context(VexaMrgctx* mrgctx, uint32_t slot, VexaError* error) {
  // The record itself serves as level 0 of the chain. locate_slot addresses it by word number,
  // with the link at word 4 and the slots from word 5, so the field order of VexaMrgctx cannot
  // change without changing link_index and first_slot_index.
  return fill_runtime_generic_context(mrgctx->class_vtable->klass, reinterpret_cast<void**>(mrgctx), slot,
                                      mrgctx->method_inst, true, error);
}

// Returns the one template of a definition and builds it on first request. The building runs
// without the loader lock and recurses up the parent chain, so a class's template starts with the
// slots it inherits. The table is checked again before registering.
VexaRgctxTemplate* vexa_class_get_runtime_generic_context_template(VexaClass* klass) {
  klass = definition_of(klass);
  vexa_loader_lock();
  VexaRgctxTemplate* found = registered_template(klass);
  vexa_loader_unlock();
  if (found)
    return found;

  auto* made = static_cast<VexaRgctxTemplate*>(vexa_image_alloc0(klass->image, sizeof(VexaRgctxTemplate)));
  __atomic_fetch_add(&template_count, 1, __ATOMIC_RELAXED);
  __atomic_fetch_add(&template_bytes, (int)sizeof(VexaRgctxTemplate), __ATOMIC_RELAXED);
  VexaClass* parent = klass->parent;
  if (parent) {
    // The parent's slots, in terms of this class's own parameters.
    VexaRgctxTemplate* parent_template = vexa_class_get_runtime_generic_context_template(parent);
    // A parent that is not an instantiation has no type arguments to replace, so its data are
    // copied as they are.
    VexaGenericContext* parent_context = is_ginst(parent) ? &vexa_class_try_get_generic_class(parent)->context : nullptr;
    for (int argc = 0; argc <= parent_template->method_template_count; ++argc) {
      VexaRgctxInfoTemplate** list = template_list(parent_template, argc);
      int slot = 0;
      // The slot number advances for skipped entries too, so an inherited slot keeps its parent's
      // number. If the parent has data in slots 0 and 2 and a marker in slot 1, the copy fills 0
      // and 2 and leaves an empty entry at 1.
      for (VexaRgctxInfoTemplate* oti = list ? *list : nullptr; oti; oti = oti->next, ++slot) {
        if (!oti->data || oti->data == used_slot_marker())
          continue;
        // The inflated datum becomes part of the new template, so it is requested as non-temporary
        // and types come from this class's image pool. Filling the template needs no lock, as no
        // other thread can see it yet.
        void* data = parent_context ? inflate_info(oti, parent_context, klass, false) : oti->data;
        rgctx_template_set_slot(klass->image, made, argc, slot, data, (VexaRgctxInfoType)oti->info_type);
      }
    }
  }
  vexa_loader_lock();
  // Another thread may have registered a template while this one was being built. Its template is
  // then returned, and the one made here stays unused in the image's pool.
  found = registered_template(klass);
  if (!found) {
    register_template(klass, made);
    if (parent) {
      if (!generic_subclasses)
        generic_subclasses = new SubclassTable;
      // New subclasses go to the head of the chain: after D1 and then D2 are registered, the table
      // names D2 and D2's template links to D1. The key is the parent's definition, so subclasses
      // of different instantiations share one chain.
      VexaClass*& head = (*generic_subclasses)[definition_of(parent)];
      made->next_subclass = head;
      head = klass;
    }
    found = made;
  }
  vexa_loader_unlock();
  return found;
}

// Answers the head of the chain, or null if no subclass is registered. The others are reached
// through next_subclass in each subclass's template.
VexaClass* vexa_class_first_generic_subclass(VexaClass* parent_definition) {
  vexa_loader_lock();
  VexaClass* first = nullptr;
  if (generic_subclasses) {
    auto it = generic_subclasses->find(parent_definition);
    first = it == generic_subclasses->end() ? nullptr : it->second;
  }
  vexa_loader_unlock();
  return first;
}

// Rebuilds the subclass table without the image's classes and then drops the image's templates,
// all under one hold of the loader lock so that no thread sees a half-relinked chain.
void vexa_class_unregister_image_generic_subclasses(VexaImage* image, void* user_data) {
  (void)user_data;
  vexa_loader_lock();
  // Without a subclass table there are no chains to repair, and only the image's own templates
  // have to go.
  if (!generic_subclasses) {
    image_templates.erase(image);
    vexa_loader_unlock();
    return;
  }
  SubclassTable* old = generic_subclasses;
  auto* kept = new SubclassTable;
  for (auto& [parent, first] : *old) {
    if (parent->image == image) {
      // A parent in the image takes its whole chain along: no subclass of
      // it may outlive the image.
      for (VexaClass* subclass = first; subclass; subclass = chained_template(subclass)->next_subclass)
        vexa_assert_text(subclass->image == image, "m_class_get_image (subclass) == image");
      continue;
    }
    // Relink the subclasses of other images, in reverse order.
    VexaClass* chain = nullptr;
    for (VexaClass* subclass = first; subclass;) {
      // The lookup still needs the templates of the image being unloaded, because a departing
      // subclass's template holds the link to the next one. The erase of the image's table
      // therefore has to come after this loop.
      VexaRgctxTemplate* t = chained_template(subclass);
      // Read before the link is overwritten below, or the rest of the old chain would be lost. For
      // A, X, B with X in the image, A and B are kept and the new chain is B, A.
      VexaClass* next = t->next_subclass;
      if (subclass->image != image) {
        t->next_subclass = chain;
        chain = subclass;
      }
      subclass = next;
    }
    // A parent whose subclasses have all gone gets no entry, so a later lookup answers null as if
    // none had been registered.
    if (chain)
      kept->emplace(parent, chain);
  }
  generic_subclasses = kept;
  delete old;
  // The templates themselves go with the image's pool.
  image_templates.erase(image);
  vexa_loader_unlock();
}

// Puts a datum into a numbered slot of one list, creating the list and the entries before the slot
// as needed. A null datum is refused because null is what marks an entry as free.
void rgctx_template_set_slot(VexaImage* image, VexaRgctxTemplate* rgctx_template, int type_argc, int slot,
                             void* data, VexaRgctxInfoType info_type) {
  vexa_assert_text(type_argc >= 0, "type_argc >= 0");
  vexa_assert_text(slot >= 0, "slot >= 0");
  vexa_assert_text(data, "data");
  // The array of lists cannot grow in place, so a larger one is allocated and the old list heads
  // are copied. Going from 1 to 3 keeps the first list and adds two empty ones. The old array
  // remains in the image's pool.
  if (type_argc > rgctx_template->method_template_count) {
    auto** lists = static_cast<VexaRgctxInfoTemplate**>(
        vexa_image_alloc0(image, (uint32_t)(type_argc * sizeof(VexaRgctxInfoTemplate*))));
    if (rgctx_template->method_template_count)
      memcpy(lists, rgctx_template->method_templates,
             rgctx_template->method_template_count * sizeof(VexaRgctxInfoTemplate*));
    rgctx_template->method_templates = lists;
    rgctx_template->method_template_count = type_argc;
  }
  VexaRgctxInfoTemplate** list = template_list(rgctx_template, type_argc);
  vexa_assert_text(list, "list");
  // A pointer to the link and not to the entry, so the list head and each next field can be filled
  // by the same assignment.
  VexaRgctxInfoTemplate** oti = list;
  for (int i = 0;; ++i) {
    // Missing entries are created on the way, zeroed and thus free. Setting slot 2 of an empty
    // list makes three entries, of which only the third receives data.
    if (!*oti) {
      *oti = static_cast<VexaRgctxInfoTemplate*>(vexa_image_alloc0(image, sizeof(VexaRgctxInfoTemplate)));
      __atomic_fetch_add(&oti_count, 1, __ATOMIC_RELAXED);
      __atomic_fetch_add(&oti_bytes, (int)sizeof(VexaRgctxInfoTemplate), __ATOMIC_RELAXED);
    }
    if (i == slot)
      break;
    oti = &(*oti)->next;
  }
  // A slot is assigned once. Code may already refer to it by number, so its datum and kind must
  // not be replaced.
  vexa_assert_text(!(*oti)->data, "!(*oti)->data");
  (*oti)->data = data;
  (*oti)->info_type = info_type;
  __atomic_fetch_add(data == used_slot_marker() ? &oti_markers : &oti_data, 1, __ATOMIC_RELAXED);
}

}  // extern "C"
