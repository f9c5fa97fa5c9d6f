// Runtime methods from emit objects, and DynamicMethod creation and freeing.
//
// A DynamicMethod's method lives on the heap: its record owns the name, the
// IL header (with its locals and clauses in the same block), a copy of the
// code and the wrapper data, where compiled code finds what its tokens name:
// item 0 is the count, then for each reference the resolved item and the
// class of its handle. Methods of type builders live in their class's image.
#include "metadata/reflection/emitted-methods.h"

#include <string.h>

#include <atomic>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "eglib/glib.h"
#include "eglib/hash-table.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/image/method-header.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reference-queue.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/objects/string-convert.h"
#include "metadata/reflection/builder-types.h"
#include "metadata/reflection/dynamic-image.h"
#include "metadata/reflection/dynamic-token-lookup.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "metadata/types/runtime-callbacks.h"
#include "utils/assert-text.h"

namespace {

// fill_clauses tests a handler block's type against these two values and copies that type
// unchanged into the clause flags. They are the ECMA-335 clause flag values.
constexpr uint32_t kClauseFilter = 1;
constexpr uint32_t kClauseFinally = 2;

// A null managed array counts as empty, so callers can loop over optional builder arrays without
// testing them first.
uint32_t length_of(VexaArray* a) { return a ? (uint32_t)a->max_length : 0; }

// The cast is unchecked: T must be the array's real element layout, a struct for the exception
// tables and an object pointer for locals, references and generic parameters.
template <typename T>
T* elements(VexaArray* a) {
  return reinterpret_cast<T*>(a->vector);
}

// Memory of the method being made: the image's pool, or the heap for a DynamicMethod.
struct Memory {
  // Null means the heap. Pool memory cannot be given back piece by piece, so release does nothing
  // for it and error paths may call it in both cases.
  VexaImage* image;
  void* alloc0(size_t size) const { return vexa_image_g_malloc0(image, (uint32_t)size); }
  void release(void* p) const {
    if (!image) vexaeg_g_free(p);
  }
};

// A scope guard, so the early error returns of the method builder drop the lock too. Copying is
// deleted because a copy would unlock a second time.
struct LoaderLock {
  LoaderLock() { vexa_loader_lock(); }
  ~LoaderLock() { vexa_loader_unlock(); }
  LoaderLock(const LoaderLock&) = delete;
  LoaderLock& operator=(const LoaderLock&) = delete;
};

// What the IL header is built from: the IL generator's state, or the raw code array.
struct BodySource {
  VexaArray* code = nullptr;
  // Kept apart from the array's length because a generator's array may be longer than the IL
  // written into it.
  uint32_t code_len = 0;
  // The default serves raw code, which brings no stack depth of its own; a generator's max_stack
  // replaces it.
  uint32_t max_stack = 8;
  VexaArray* locals = nullptr;
  VexaArray* blocks = nullptr;
};

bool body_source(const VexaEmitMethodRecord* rmb, BodySource* src, VexaError* error) {
  if (rmb->ilgen) {
    auto* gen = reinterpret_cast<VexaReflectionILGen*>(rmb->ilgen);
    src->code = gen->code;
    src->max_stack = (uint32_t)gen->max_stack;
    src->locals = gen->locals;
    src->blocks = gen->ex_handlers;
    // The sign is tested before the cast, which would turn -1 into 4294967295. A length past the
    // array would make the memcpy in build_header read beyond it. With an array of 16 bytes and a
    // code_len of 10, the first 10 bytes are taken.
    if (gen->code_len < 0 || (uint32_t)gen->code_len > length_of(gen->code)) {
      vexa_error_set_argument_format(error, "il", "The IL generator's code length %d exceeds its code", gen->code_len);
      return false;
    }
    src->code_len = (uint32_t)gen->code_len;
  } else {
    // Raw code is used to its full length. With neither a generator nor code, the body is zero
    // bytes of IL with no locals and no clauses.
    src->code = rmb->code;
    src->code_len = length_of(rmb->code);
  }
  return true;
}

// build_header sizes the clause array from this sum, so it must not be less than the number of
// clauses fill_clauses writes. Two blocks with two handlers and one handler give 3.
uint32_t clause_count(VexaArray* blocks) {
  uint32_t n = 0;
  for (uint32_t i = 0; i < length_of(blocks); i++) {
    VexaArray* handlers = elements<VexaReflectionILExceptionInfo>(blocks)[i].handlers;
    n += handlers ? length_of(handlers) : 1;
  }
  return n;
}

// Clauses in the order the try blocks nest: the last declared block first,
// and each block's handlers in order. A finally handler's try range ends
// where the handler before it ends, so it covers the catch handlers too.
bool fill_clauses(VexaArray* blocks, VexaExceptionClause* clauses, VexaError* error) {
  uint32_t out = 0;
  // ECMA-335 wants the clauses of an inner try block before those of the block around it, and
  // walking backwards gives that when the enclosing block is declared first. The index is tested
  // before it is decremented, so the body sees length - 1 down to 0 and an empty array is skipped.
  for (uint32_t b = length_of(blocks); b-- > 0;) {
    VexaReflectionILExceptionInfo* info = &elements<VexaReflectionILExceptionInfo>(blocks)[b];
    for (uint32_t h = 0; h < length_of(info->handlers); h++) {
      VexaReflectionILExceptionBlock* eb = &elements<VexaReflectionILExceptionBlock>(info->handlers)[h];
      VexaExceptionClause* c = &clauses[out++];
      c->flags = (uint32_t)eb->type;
      c->try_offset = (uint32_t)info->start;
      c->try_len = (uint32_t)info->len;
      if (c->flags == kClauseFinally && h > 0) {
        VexaReflectionILExceptionBlock* prev = &elements<VexaReflectionILExceptionBlock>(info->handlers)[h - 1];
        // With a try block at 0 of length 10 and a catch at 10 of length 5, the finally gets 10 +
        // 5 - 0 = 15, so an exception leaving the catch still runs it.
        c->try_len = (uint32_t)(prev->start + prev->len - info->start);
      }
      c->handler_offset = (uint32_t)eb->start;
      c->handler_len = (uint32_t)eb->len;
      // An exception type takes precedence over a filter offset. A block with neither keeps the
      // zeroed data of the fresh allocation.
      if (eb->extype) {
        VexaType* t = vexa_reflection_type_get_handle(eb->extype, error);
        // The clauses may be half filled at this point; build_header drops the whole header, so
        // nothing is undone here.
        if (!t) return false;
        c->data.catch_class = vexa_class_from_vexa_type_internal(t);
      } else if (c->flags == kClauseFilter) {
        c->data.filter_offset = (uint32_t)eb->filter_offset;
      }
    }
  }
  return true;
}

// Undoes build_header for heap memory only. The code and each local type are allocations of their
// own, while the locals and clauses arrays lie inside the header's block and go with it.
// num_locals bounds the loop, so a half-built header frees just the types already stored.
void free_heap_header(VexaMethodHeader* header) {
  if (!header) return;
  vexaeg_g_free(const_cast<unsigned char*>(header->code));
  for (uint16_t i = 0; i < header->num_locals; i++) vexa_metadata_free_type(header->locals[i]);
  vexaeg_g_free(header);
}

// The IL header: one block holding the header, the local types and the
// clauses, and a copy of the code. Null with the error on failure.
VexaMethodHeader* build_header(const Memory& mem, const VexaEmitMethodRecord* rmb, VexaError* error) {
  BodySource src;
  if (!body_source(rmb, &src, error)) return nullptr;
  uint32_t num_locals = length_of(src.locals);
  uint32_t num_clauses = clause_count(src.blocks);
  // num_locals ends up in 16 bits and num_clauses in 15, so larger counts are refused here instead
  // of being cut: 65536 locals would be stored as 0.
  if (num_locals > 0xFFFF || num_clauses > 0x7FFF) {
    vexa_error_set_argument(error, "il", "Too many locals or exception clauses");
    return nullptr;
  }
  // The block holds the header, then the local type pointers, then the clauses. With 8-byte
  // pointers and two locals, the clauses start 16 bytes after the end of the header.
  size_t size = sizeof(VexaMethodHeader) + sizeof(VexaType*) * num_locals + sizeof(VexaExceptionClause) * num_clauses;
  auto* header = static_cast<VexaMethodHeader*>(mem.alloc0(size));
  char* tail = reinterpret_cast<char*>(header + 1);
  header->locals = reinterpret_cast<VexaType**>(tail);
  header->clauses = num_clauses ? reinterpret_cast<VexaExceptionClause*>(tail + sizeof(VexaType*) * num_locals) : nullptr;
  // At least one byte is requested, so an empty body also has a code pointer; code_size still says
  // 0.
  auto* code = static_cast<unsigned char*>(mem.alloc0(src.code_len ? src.code_len : 1));
  if (src.code_len) memcpy(code, src.code->vector, src.code_len);
  header->code = code;
  header->code_size = src.code_len;
  header->max_stack = src.max_stack & 0x7FFF;
  header->init_locals = rmb->init_locals ? 1 : 0;
  for (uint32_t i = 0; i < num_locals; i++) {
    auto* local = reinterpret_cast<VexaReflectionLocalBuilder*>(elements<VexaObject*>(src.locals)[i]);
    VexaType* t = local ? vexa_reflection_type_get_handle(local->type, error) : nullptr;
    if (!t) {
      // A null local builder gives a null type without an error, while a failed type lookup has
      // set one. The test keeps the lookup's message from being overwritten.
      if (is_ok(error)) vexa_error_set_argument_format(error, "il", "Local %u has no type", i);
      if (!mem.image) free_heap_header(header);
      return nullptr;
    }
    // The header takes a duplicate, so freeing a DynamicMethod's header leaves the builder's type
    // alone.
    header->locals[i] = vexa_metadata_type_dup(mem.image, t);
    // Raised after each store, so free_heap_header sees exactly the types duplicated so far. If
    // local 2 of 5 fails, num_locals is 2 and locals 0 and 1 are freed.
    header->num_locals = (uint16_t)(i + 1);
  }
  header->num_clauses = num_clauses & 0x7FFF;
  if (!fill_clauses(src.blocks, header->clauses, error)) {
    if (!mem.image) free_heap_header(header);
    return nullptr;
  }
  return header;
}

// The conversion yields a heap string, which suits a DynamicMethod as it is. For an image the text
// is copied into the pool, terminator included, and the heap string is freed. Null passes through
// whether or not an error was set, so the caller must look at both.
char* utf8_in(const Memory& mem, VexaString* s, VexaError* error) {
  char* text = vexa_string_to_utf8_checked_internal(s, error);
  if (!text || !mem.image) return text;
  size_t len = strlen(text) + 1;
  char* copy = static_cast<char*>(memcpy(mem.alloc0(len), text, len));
  vexaeg_g_free(text);
  return copy;
}


// DynamicMethods by runtime method, as weak handles that track resurrection.
std::recursive_mutex method_to_dyn_method_lock;
// Made by the first DynamicMethod creation and guarded by the lock above; until then it is null,
// which lookups must allow for.
std::unordered_map<VexaMethod*, VexaGCHandle>* method_to_dyn_method;
std::atomic<VexaReferenceQueue*> dynamic_method_queue;

// Reference-queue callback: the DynamicMethod object is dead, so its method goes.
void free_dynamic_method(void* cell) {
  VexaMethod* method = *static_cast<VexaMethod**>(cell);
  VexaGCHandle handle;
  {
    // The lock covers the map alone. The handle and the method are freed after it is released, so
    // those calls run without it.
    std::lock_guard<std::recursive_mutex> guard(method_to_dyn_method_lock);
    auto it = method_to_dyn_method ? method_to_dyn_method->find(method) : decltype(method_to_dyn_method->end()){};
    // Creation registers the object with the queue before it adds the map entry, but it holds the
    // object through a handle until both are done, so this callback cannot come first.
    vexa_assert_text(method_to_dyn_method && it != method_to_dyn_method->end(), "the method has its DynamicMethod entry");
    handle = it->second;
    method_to_dyn_method->erase(it);
  }
  vexa_gchandle_free(handle);
  // The engine drops the method's compiled code and its reflection objects go
  // first; the heap signature is the method's own.
  VexaMethodSignature* sig = method->signature.load(std::memory_order_relaxed);
  // The signature pointer was read before this call because the method record must not be touched
  // after it.
  vexa_runtime_free_method(method);
  vexaeg_g_free(sig);
  vexaeg_g_free(cell);
}

// Double-checked creation. The acquire load pairs with the release store, so a thread that sees
// the pointer also sees the finished queue. The second load, under the loader lock, stops two
// threads from making two queues, and it can be relaxed because the lock already orders it.
VexaReferenceQueue* ensure_dynamic_method_queue() {
  VexaReferenceQueue* queue = dynamic_method_queue.load(std::memory_order_acquire);
  if (queue) return queue;
  LoaderLock lock;
  queue = dynamic_method_queue.load(std::memory_order_relaxed);
  if (!queue) {
    queue = vexa_gc_reference_queue_new_internal(free_dynamic_method);
    dynamic_method_queue.store(queue, std::memory_order_release);
  }
  return queue;
}

// The image test matters: a class of the same name in another assembly must not be cast to the
// runtime's DynamicMethod layout.
bool is_dynamic_method_class(VexaClass* klass) {
  return klass->image == vexa_defaults.corlib && !strcmp(klass->name, "DynamicMethod") &&
         !strcmp(klass->name_space, "System.Reflection.Emit");
}

// Creation fetches the object again through its handle after the longer calls instead of keeping
// the raw pointer across them.
VexaReflectionDynamicMethod* dm_of(VexaObjectHandle h) {
  return reinterpret_cast<VexaReflectionDynamicMethod*>(vexa_handle_get(h));
}

// The resolved references of `dm`: even slot i the item, slot i + 1 the class
// of its handle. A DynamicMethod without a method yet stands in for itself,
// and `dm` waits on its list until it gets one. Null with the error on failure.
void** resolve_references(VexaObjectHandle dm_h, VexaImage* image, uint32_t nrefs, VexaError* error) {
  // The extra slot keeps the array non-null when there are no references, and
  // reflection_methodbuilder_to_vexa_method takes non-null refs as the mark of a DynamicMethod. It
  // also leaves room for the class written after the last item when nrefs is odd.
  auto** refs = static_cast<void**>(vexaeg_malloc0(sizeof(void*) * (nrefs + 1)));
  // References come in pairs, and only the even slots of the managed array are read. With nrefs 4,
  // the items go to slots 0 and 2 and their handle classes to 1 and 3.
  for (uint32_t i = 0; i < nrefs; i += 2) {
    VexaObject* obj = elements<VexaObject*>(dm_of(dm_h)->refs)[i];
    VexaClass* handle_class = nullptr;
    void* item = nullptr;
    if (obj && is_dynamic_method_class(vexa_object_get_class(obj))) {
      auto* target = reinterpret_cast<VexaReflectionDynamicMethod*>(obj);
      item = target->mhandle;
      if (!item) {
        // The handle is weak so that the target's waiting list does not keep this DynamicMethod
        // alive. patch_waiting_methods frees it.
        VexaGCHandle waiter = vexa_gchandle_new_weakref(vexa_handle_get(dm_h), false);
        target->referenced_by = vexaeg_g_slist_prepend(static_cast<GSList*>(target->referenced_by), waiter);
        // The object pointer is a placeholder that patch_waiting_methods later finds by comparing
        // it with the target.
        item = obj;
      }
      handle_class = vexa_defaults.methodhandle_class;
    } else if (obj) {
      item = vexa_reflection_resolve_object(image, obj, &handle_class, nullptr, error);
      if (!is_ok(error)) {
        vexaeg_g_free(refs);
        return nullptr;
      }
    }
    // This catches a null entry and an object that resolved to null without an error. The message
    // counts pairs, so slot 4 is reported as reference 2.
    if (!item) {
      vexa_error_set_generic_error(error, "System", "TypeLoadException", "Reference %u of the dynamic method resolves to nothing", i / 2);
      vexaeg_g_free(refs);
      return nullptr;
    }
    refs[i] = item;
    if (i + 1 < nrefs + 1) refs[i + 1] = handle_class;
  }
  return refs;
}

// The generic parameters of a method builder: a method container owned by
// the method, one slot per parameter builder (the builder's type then names
// the slot), and the signature's parameters of those numbers made to name
// the slots too. False with the error on failure.
bool setup_method_generic_params(VexaMethod* m, VexaClass* klass, VexaArray* gparams, VexaMethodSignature* sig,
                                 VexaError* error) {
  uint32_t count = length_of(gparams);
  // A builder without generic parameters gets no container, and the method stays unmarked.
  if (!count) return true;
  VexaImage* image = klass->image;
  auto* container = static_cast<VexaGenericContainer*>(vexa_image_g_malloc0(image, sizeof(VexaGenericContainer)));
  container->is_method = 1;
  container->type_argc = count;
  container->owner.method = m;
  container->type_params = static_cast<VexaGenericParam*>(vexa_image_g_malloc0(image, (uint32_t)sizeof(VexaGenericParam) * count));
  // A method of a generic class can name the class's parameters as well, so its container links to
  // the class's container and shares its class instantiation.
  if (VexaGenericContainer* parent = vexa_class_try_get_generic_container(klass)) {
    container->parent = parent;
    container->context.class_inst = parent->context.class_inst;
  }
  m->bits |= VEXA_METHOD_IS_GENERIC;
  vexa_method_set_generic_container(m, container);
  VexaObjectHandle gparams_h = vexa_handle_new(&gparams->obj, nullptr);
  std::vector<VexaType*> args(count);
  for (uint32_t i = 0; i < count; i++) {
    VexaObject* gp_obj = elements<VexaObject*>(reinterpret_cast<VexaArray*>(*gparams_h))[i];
    if (!gp_obj) {
      vexa_error_set_argument_format(error, "generic_params", "Generic parameter %u is null", i);
      return false;
    }
    VexaObjectHandle gp_h = vexa_handle_new(gp_obj, nullptr);
    VexaType* t = vexa_reflection_type_handle_vexa_type(gp_h, error);
    if (!t) return false;
    // Only VAR and MVAR types carry a generic_param, so the copy below must not run for another
    // kind of type.
    if (t->type != VEXA_TYPE_VAR && t->type != VEXA_TYPE_MVAR) {
      vexa_error_set_argument_format(error, "generic_params", "Generic parameter %u is not a parameter type", i);
      return false;
    }
    VexaGenericParam* slot = &container->type_params[i];
    *slot = *t->data.generic_param;
    // The slot starts as a copy of the builder's parameter and keeps its number. The owner is
    // replaced and the class pointer cleared because both came from the builder's parameter, and
    // the next step makes a class for this slot.
    slot->owner = container;
    slot->param_class = nullptr;
    VexaClass* pklass = vexa_class_create_generic_parameter(slot);
    // With this flag ensure_complete_type does not take the parameter's class for one still being
    // built.
    vexa_class_put_flag(pklass, VEXA_CLASS_WASTYPEBUILDER, true);
    reinterpret_cast<VexaReflectionType*>(*gp_h)->type = &pklass->byval_arg;
    args[i] = &pklass->byval_arg;
  }
  for (uint16_t i = 0; i < sig->param_count; i++) {
    VexaType* p = sig->params[i];
    // Only a parameter that is itself an MVAR is redirected, and only when its number has a slot.
    // With two generic parameters, MVAR 1 is pointed at slot 1 and MVAR 2 is left as it was.
    if (p->type != VEXA_TYPE_MVAR || p->data.generic_param->num >= count) continue;
    // Other signatures may share the type object, so the change is made on a copy from the image's
    // pool.
    VexaType* copy = vexa_metadata_type_dup(image, p);
    copy->data.generic_param = &container->type_params[p->data.generic_param->num];
    sig->params[i] = copy;
  }
  // The method's own instantiation lists the types of its slots, so it can be made only after the
  // loop has filled them all.
  container->context.method_inst = vexa_metadata_get_generic_inst((int)count, args.data());
  return true;
}

// The DynamicMethods that called `dm_obj` before it had a method get it now.
void patch_waiting_methods(VexaReflectionDynamicMethod* dm, VexaMethod* method) {
  auto* waiting = static_cast<GSList*>(dm->referenced_by);
  for (GSList* l = waiting; l; l = l->next) {
    auto handle = static_cast<VexaGCHandle>(l->data);
    auto* other = reinterpret_cast<VexaReflectionDynamicMethod*>(vexa_gchandle_get_target(handle));
    vexa_gchandle_free(handle);
    // A waiter that has been collected, or that has no method yet, has no wrapper data to change.
    // Its handle has been freed already in either case.
    if (!other || !other->mhandle) continue;
    void** data = reinterpret_cast<VexaMethodWrapper*>(other->mhandle)->method_data;
    uint32_t count = (uint32_t)(uintptr_t)data[0];
    // data[0] holds the count, so items sit at odd indexes with their classes right after them.
    // With a count of 4, j runs from 1 to 3 and j + 1 reaches data[4], the last slot. Testing the
    // class as well keeps the match to method references.
    for (uint32_t j = 1; j < count; j++)
      if (data[j] == dm && data[j + 1] == vexa_defaults.methodhandle_class) data[j] = method;
  }
  vexaeg_g_slist_free(waiting);
  dm->referenced_by = nullptr;
}

}  // namespace

extern "C" {

// The record borrows the builder's objects, and table_idx and mhandle point into the builder
// itself, so it must be used while the builder stays alive and in place.
bool vexa_reflection_methodbuilder_from_method_builder(VexaEmitMethodRecord* rmb, VexaReflectionMethodBuilder* mb,
                                                       VexaError* error) {
  error_init(error);
  // Fields not assigned below stay zero. Above all refs stays null, which sends the method to its
  // class's image instead of the heap.
  memset(rmb, 0, sizeof *rmb);
  rmb->ilgen = mb->ilgen;
  rmb->rtype = mb->rtype;
  rmb->parameters = mb->parameters;
  rmb->generic_params = mb->generic_params;
  rmb->generic_container = mb->generic_container;
  rmb->pinfo = mb->pinfo;
  rmb->attrs = (uint32_t)mb->attrs;
  rmb->iattrs = (uint32_t)mb->iattrs;
  rmb->call_conv = (uint32_t)mb->call_conv;
  rmb->code = mb->code;
  rmb->type = mb->type;
  rmb->name = mb->name;
  rmb->table_idx = &mb->table_idx;
  rmb->init_locals = mb->init_locals != 0;
  rmb->return_modreq = mb->return_modreq;
  rmb->return_modopt = mb->return_modopt;
  rmb->param_modreq = mb->param_modreq;
  rmb->param_modopt = mb->param_modopt;
  rmb->mhandle = &mb->mhandle;
  rmb->charset = (uint32_t)mb->charset;
  rmb->extra_flags = (uint32_t)mb->extra_flags;
  rmb->native_cc = (uint32_t)mb->native_cc;
  rmb->dll = mb->dll;
  rmb->dllentry = mb->dllentry;
  return true;
}

// The name and the return type are derived, not copied: .cctor when the static attribute is set,
// else .ctor, and always void. Making these two objects can fail, so it comes before the plain
// copies. code stays null, so a constructor without an IL generator gets an empty body.
bool vexa_reflection_methodbuilder_from_ctor_builder(VexaEmitMethodRecord* rmb, VexaReflectionCtorBuilder* cb,
                                                     VexaError* error) {
  error_init(error);
  memset(rmb, 0, sizeof *rmb);
  const char* name = (cb->attrs & VEXA_METHOD_ATTR_STATIC) ? ".cctor" : ".ctor";
  rmb->name = vexa_string_new_checked(name, error);
  if (!is_ok(error)) return false;
  rmb->rtype = vexa_type_get_object_checked(&vexa_defaults.void_class->byval_arg, error);
  if (!is_ok(error)) return false;
  rmb->ilgen = cb->ilgen;
  rmb->parameters = cb->parameters;
  rmb->pinfo = cb->pinfo;
  rmb->attrs = (uint32_t)cb->attrs;
  rmb->iattrs = (uint32_t)cb->iattrs;
  rmb->call_conv = (uint32_t)cb->call_conv;
  rmb->type = cb->type;
  rmb->table_idx = &cb->table_idx;
  rmb->init_locals = cb->init_locals != 0;
  rmb->param_modreq = cb->param_modreq;
  rmb->param_modopt = cb->param_modopt;
  rmb->mhandle = &cb->mhandle;
  return true;
}

// The signature is stored, not copied. After success the method holds it; after a failure it is
// still the caller's, and DynamicMethod creation frees it then.
VexaMethod* reflection_methodbuilder_to_vexa_method(VexaClass* klass, VexaEmitMethodRecord* rmb,
                                                    VexaMethodSignature* sig, VexaError* error) {
  error_init(error);
  bool dynamic = rmb->refs != nullptr;
  if (!dynamic)
    vexa_assert_text(vexa_class_try_get_generic_class(klass) == nullptr, "the class is not a generic instance");
  Memory mem{dynamic ? nullptr : klass->image};
  bool pinvoke = (rmb->attrs & VEXA_METHOD_ATTR_PINVOKE_IMPL) || (rmb->iattrs & VEXA_METHOD_IMPL_INTERNAL_CALL);
  LoaderLock lock;

  // The kind decides the record's size, and later casts depend on it: P/Invoke methods and
  // internal calls get a VexaMethodPInvoke, the others a VexaDynamicMethod with room for the
  // header, wrapper data and assembly.
  size_t record = pinvoke ? sizeof(VexaMethodPInvoke) : sizeof(VexaDynamicMethod);
  auto* m = static_cast<VexaMethod*>(mem.alloc0(record));
  // The memory is zeroed, and 0 would read as a real vtable slot.
  m->slot = -1;
  m->flags = (uint16_t)rmb->attrs;
  m->iflags = (uint16_t)rmb->iattrs;
  m->klass = klass;
  m->bits |= VEXA_METHOD_SRE_METHOD;
  if (dynamic) m->bits |= VEXA_METHOD_DYNAMIC;
  if (rmb->skip_visibility) m->bits |= VEXA_METHOD_SKIP_VISIBILITY;
  // The index is read once, through the pointer into the builder: 5 gives 0x06000005.
  // DynamicMethod creation leaves table_idx null, so its token stays 0.
  if (rmb->table_idx) m->token = 0x06000000u | (uint32_t)*rmb->table_idx;
  // A null name converts to no text without an error of its own.
  m->name = rmb->name ? utf8_in(mem, rmb->name, error) : nullptr;
  if (!m->name) {
    if (is_ok(error)) vexa_error_set_argument_null(error, "name", "%s", "");
    mem.release(m);
    return nullptr;
  }
  m->signature.store(sig, std::memory_order_relaxed);

  if (pinvoke) {
    // A string constructor returns the new string instead of filling in an object allocated
    // beforehand, so the runtime has to recognise it by this bit.
    if ((rmb->iattrs & VEXA_METHOD_IMPL_INTERNAL_CALL) && klass == vexa_defaults.string_class &&
        !strcmp(m->name, ".ctor"))
      m->bits |= VEXA_METHOD_STRING_CTOR;
    sig->pinvoke = 1;
    if (rmb->attrs & VEXA_METHOD_ATTR_PINVOKE_IMPL) {
      // Charsets 1, 2 and 3 become 0, 2 and 4, which leaves bit 0 free, and the calling convention
      // goes to the high byte. A native_cc of 2, a charset of 3 and extra flags of 0x40 give
      // 0x244.
      uint32_t charset = rmb->charset ? (rmb->charset - 1) * 2 : 0;
      reinterpret_cast<VexaMethodPInvoke*>(m)->piflags = (uint16_t)(rmb->native_cc * 256 | charset | rmb->extra_flags);
    }
    return m;
  }
  auto* w = reinterpret_cast<VexaDynamicMethod*>(m);
  // The IL code type is 0, so a method with another code type gets no header, and neither does an
  // abstract one.
  bool has_body = (rmb->iattrs & VEXA_METHOD_IMPL_CODE_TYPE_MASK) == 0 && !(rmb->attrs & VEXA_METHOD_ATTR_ABSTRACT);
  if (has_body) {
    w->method.header = build_header(mem, rmb, error);
    if (!w->method.header) {
      // build_header has already freed its own memory, so the name and the record are what is
      // left. For a method in an image both calls do nothing.
      mem.release(const_cast<char*>(m->name));
      mem.release(m);
      return nullptr;
    }
    // For a DynamicMethod, creation replaces this with the assembly of its owner or module.
    w->assembly = klass->image ? vexa_image_get_assembly(klass->image) : nullptr;
  }
  // Nothing is released on failure, because only methods in an image's pool get here.
  if (!dynamic && !setup_method_generic_params(m, klass, rmb->generic_params, sig, error)) return nullptr;
  if (dynamic) {
    // The wrapper type shares one word with the method flags, hence the shift and the mask.
    m->bits |= (uint16_t)((VEXA_WRAPPER_DYNAMIC_METHOD << VEXA_METHOD_WRAPPER_SHIFT) & VEXA_METHOD_WRAPPER_MASK);
    // One slot more than nrefs, because data[0] takes the count and refs[i] lands in data[i + 1].
    // The references are copied since the caller frees its array on return.
    auto** data = static_cast<void**>(mem.alloc0(sizeof(void*) * (rmb->nrefs + 1)));
    data[0] = reinterpret_cast<void*>((uintptr_t)rmb->nrefs);
    memcpy(data + 1, rmb->refs, sizeof(void*) * rmb->nrefs);
    w->method.method_data = data;
  }
  return m;
}

void ves_icall_DynamicMethod_create_dynamic_method(VexaObjectHandle dm_h, VexaObjectHandle name, int32_t attrs,
                                                   int32_t call_conv, VexaError* error) {
  error_init(error);
  VexaReferenceQueue* queue = ensure_dynamic_method_queue();
  VexaReflectionDynamicMethod* dm = dm_of(dm_h);
  if (dm->mhandle) {
    vexa_error_set_invalid_operation(error, "%s", "The dynamic method has been created already");
    return;
  }
  // nrefs counts slots, not pairs, and the array may have unused room. It must fit the array
  // because resolve_references indexes by it.
  if (dm->nrefs < 0 || (uint32_t)dm->nrefs > length_of(dm->refs)) {
    vexa_error_set_argument_format(error, "refs", "%d references in an array of %u", dm->nrefs, length_of(dm->refs));
    return;
  }
  // The null image puts the signature on the heap, so each failure return below has to free it
  // until a method holds it.
  VexaMethodSignature* sig = parameters_to_signature(nullptr, dm->parameters, nullptr, nullptr, error);
  if (!sig) return;
  sig->hasthis = (attrs & VEXA_METHOD_ATTR_STATIC) ? 0 : 1;
  sig->ret = dm->rtype ? vexa_reflection_type_get_handle(dm->rtype, error) : &vexa_defaults.void_class->byval_arg;
  if (!sig->ret) {
    vexaeg_g_free(sig);
    return;
  }
  VexaImage* module_image = dm->module ? reinterpret_cast<VexaReflectionModule*>(dm->module)->image : nullptr;
  uint32_t nrefs = (uint32_t)dm->nrefs;
  void** refs = resolve_references(dm_h, module_image, nrefs, error);
  if (!refs) {
    vexaeg_g_free(sig);
    return;
  }
  dm = dm_of(dm_h);
  VexaEmitMethodRecord rmb;
  memset(&rmb, 0, sizeof rmb);
  rmb.ilgen = dm->ilgen;
  rmb.rtype = dm->rtype;
  rmb.parameters = dm->parameters;
  rmb.attrs = (uint32_t)attrs;
  rmb.call_conv = (uint32_t)call_conv;
  rmb.type = dm->owner;
  rmb.name = reinterpret_cast<VexaString*>(vexa_handle_get(name));
  rmb.init_locals = dm->init_locals != 0;
  rmb.skip_visibility = dm->skip_visibility || dm->restricted_skip_visibility;
  rmb.mhandle = &dm->mhandle;
  rmb.nrefs = nrefs;
  rmb.refs = refs;
  // Without an owner the method belongs to System.Object, so klass is set in any case. Its
  // assembly then comes from the module, not from the image of System.Object.
  VexaClass* klass = vexa_defaults.object_class;
  if (dm->owner) {
    VexaType* owner = vexa_reflection_type_get_handle(dm->owner, error);
    if (!owner) {
      vexaeg_g_free(refs);
      vexaeg_g_free(sig);
      return;
    }
    klass = vexa_class_from_vexa_type_internal(owner);
  }
  VexaMethod* method = reflection_methodbuilder_to_vexa_method(klass, &rmb, sig, error);
  // Freed on success too, since the wrapper data holds its own copy.
  vexaeg_g_free(refs);
  if (!method) {
    vexaeg_g_free(sig);
    return;
  }
  dm = dm_of(dm_h);
  VexaImage* owner_image = dm->owner ? klass->image : module_image;
  reinterpret_cast<VexaDynamicMethod*>(method)->assembly = owner_image ? vexa_image_get_assembly(owner_image) : nullptr;
  // This has to come before patch_waiting_methods: a DynamicMethod that references itself is on
  // its own waiting list and would be skipped there while mhandle is null.
  dm->mhandle = method;

  // The cell carries the method pointer to free_dynamic_method, which frees it. If the queue does
  // not take the entry, it is freed here.
  auto* cell = static_cast<VexaMethod**>(vexaeg_malloc0(sizeof(VexaMethod*)));
  *cell = method;
  if (!vexa_gc_reference_queue_add_internal(queue, vexa_handle_get(dm_h), cell)) vexaeg_g_free(cell);
  patch_waiting_methods(dm_of(dm_h), method);
  // The loader lock was dropped when the method builder returned, so the two locks are not nested
  // here.
  std::lock_guard<std::recursive_mutex> guard(method_to_dyn_method_lock);
  if (!method_to_dyn_method) method_to_dyn_method = new std::unordered_map<VexaMethod*, VexaGCHandle>();
  (*method_to_dyn_method)[method] = vexa_gchandle_new_weakref(vexa_handle_get(dm_h), true);
}

// The map keeps ownership of the handle and free_dynamic_method frees it, so callers must not.
VexaGCHandle vexa_method_to_dyn_method(VexaMethod* method) {
  std::lock_guard<std::recursive_mutex> guard(method_to_dyn_method_lock);
  if (!method_to_dyn_method) return nullptr;
  auto it = method_to_dyn_method->find(method);
  return it == method_to_dyn_method->end() ? nullptr : it->second;
}

bool ensure_complete_type(VexaClass* klass, VexaError* error) {
  error_init(error);
  // A class counts as unfinished when its image is dynamic, a builder object is still attached as
  // its ref info, and the flag is not set.
  if (klass->image && klass->image->is_dynamic && !vexa_class_test_flag(klass, VEXA_CLASS_WASTYPEBUILDER) &&
      !VEXA_HANDLE_IS_NULL(vexa_class_get_ref_info(klass))) {
    vexa_error_set_execution_engine(error, "Type %s is still being built", klass->name);
    return false;
  }
  // A finished generic type can still have an unfinished argument, such as a List of a class being
  // built. The recursion also reaches instances nested inside arguments.
  if (VexaGenericClass* gclass = vexa_class_try_get_generic_class(klass)) {
    VexaGenericInst* inst = gclass->context.class_inst;
    for (uint32_t i = 0; inst && i < inst->type_argc; i++)
      if (!ensure_complete_type(vexa_class_from_vexa_type_internal(inst->type_argv[i]), error)) return false;
  }
  return true;
}

}  // extern "C"
