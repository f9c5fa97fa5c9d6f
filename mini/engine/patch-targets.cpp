// The run-time value of each patch kind. The code generator records a patch
// where emitted code needs a value it cannot know (another method's entry, a
// vtable, a static field's address ...); code emission asks here for each
// value and lets the back end write it. Kinds the driver and the back end
// resolve themselves stop the process when they arrive here.
#include "mini/engine/seams/patch-targets.h"

#include <string.h>

#include "eglib/glib.h"
#include "metadata/diagnostics/profiler.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/exceptions.h"
#include "metadata/services/icall.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method-queries.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/domain.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/string-intern.h"
#include "metadata/objects/type-initializer.h"
#include "metadata/services/icall.h"
#include "metadata/services/native-library.h"
#include "metadata/threads/interruption.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "mini/amd64/arch-services.h"
#include "mini/engine/seams/delegate-trampoline.h"
#include "mini/engine/gshare/gsharedvt-wrappers.h"
#include "mini/engine/gshare/rgctx.h"
#include "mini/engine/icall-wrappers.h"
#include "mini/engine/seams/jit-icall.h"
#include "mini/engine/seams/jit-memory-manager.h"
#include "mini/engine/seams/trampoline-creation.h"
#include "mini/ir/ir.h"
#include "sgen/sgen-public.h"
#include "utils/assert-text.h"
#include "utils/code-manager.h"
#include "utils/suspend-policy.h"

namespace {

// Turns a patch recorded during compilation into the pointer-sized value that emitted code needs.
// vexa_resolve_patch_target_ext resets the error and dispatches on the patch kind: simple kinds
// are answered in place, while internal calls, switch tables, static fields and metadata tokens go
// to helpers. Some values are numbers cast to a pointer, and null can be a valid answer, so
// callers must judge failure by the error and not by the result. A zero run_cctors holds back
// class initialisers and native symbol lookup. Where a kind needs storage and no memory manager is
// given, this function supplies the default load context's.
VexaMemoryManager* default_mem_manager() { return vexa_alc_get_default()->memory_manager; }

bool is_core_library_method(VexaMethod* method) {
  return vexa_class_get_image(method->klass) == vexa_get_corlib();
}

// ICALL_ADDR and ICALL_ADDR_CALL. An internal call that no registration
// knows stops the process only for the core library, where it means the
// runtime and the library were built apart; any other assembly's method
// fails its compile with MissingMethodException.
void* resolve_icall_addr(VexaMethod* method, int run_cctors, VexaError* error) {
  // Internal calls are looked up among the runtime's registrations; other methods reaching this
  // point are treated as P/Invoke and looked up in native libraries.
  if (method->iflags & VEXA_METHOD_IMPL_INTERNAL_CALL) {
    const void* addr = vexa_lookup_internal_call(method);
    // A failed lookup shows up either as null or as a special placeholder address, so both are
    // tested.
    if (!addr || vexa_is_missing_icall_addr(addr)) {
      if (!is_core_library_method(method)) {
        vexa_error_set_method_missing(error, method->klass, method->name, nullptr, "Unregistered icall");
        return nullptr;
      }
      // With run_cctors zero a missing core library call does not stop the process; the lookup's
      // own result is returned with no error set.
      if (run_cctors) {
        char* name = vexa_method_get_full_name(method);
        vexaeg_g_error("Unregistered icall '%s'\n", name);
      }
    }
    return const_cast<void*>(addr);
  }
  // With run_cctors zero no native symbol is looked up, and null comes back without an error.
  if (!run_cctors)
    return nullptr;
  void* addr = vexa_lookup_pinvoke_call_internal(method, error);
  if (!addr) {
    char* name = vexa_method_get_full_name(method);
    vexaeg_g_error(
        "Unable to resolve pinvoke method '%s' Re-run with VEXA_LOG_LEVEL=debug for more information.\n", name);
  }
  return addr;
}

// The helper a patch names; an id past the table (a damaged patch) fails the
// compile with an error naming it rather than stopping the process.
VexaJitICallInfo* jit_icall_info(VexaJumpInfo* patch, VexaError* error) {
  const int id = patch->data.index;
  if (id < 0 || id >= VEXA_JIT_ICALL_count) {
    vexa_error_set_execution_engine(error, "JIT helper id %d is out of range", id);
    return nullptr;
  }
  return vexa_find_jit_icall_info(id);
}

// Builds the table of absolute addresses a switch jumps through. With code at 0x1000, a target at
// native offset 0x40 gives the entry 0x1040, so the blocks' offsets must be final and code must be
// the address the method will run at.
void* resolve_switch(VexaMemoryManager* mem_manager, VexaMethod* method, uint8_t* code, VexaJumpInfo* patch) {
  auto* table = static_cast<const VexaJumpTable*>(patch->data.target);
  // One pointer per target: five targets take 40 bytes on a 64-bit host.
  size_t bytes = sizeof(void*) * (size_t)table->table_size;
  void** jump_table = nullptr;
  // A dynamic method's table goes into that method's own code manager, so it shares the lifetime
  // of the code using it. The method's info must already be in the hash, or the assertion below
  // fails.
  if (method && (method->bits & VEXA_METHOD_DYNAMIC)) {
    VexaJitMemoryManager* jit_mm = jit_mm_for(mem_manager ? mem_manager : default_mem_manager());
    // The lock covers the hash lookup only; the reservation that follows runs without it.
    vexa_mem_manager_lock(jit_mm->mem_manager);
    auto* info = jit_mm->dynamic_code_hash
                     ? static_cast<VexaJitDynamicMethodInfo*>(vexaeg_g_hash_table_lookup(jit_mm->dynamic_code_hash, method))
                     : nullptr;
    vexa_mem_manager_unlock(jit_mm->mem_manager);
    vexa_assert_text(info, "info");
    jump_table = static_cast<void**>(vexa_code_manager_reserve(info->code_mp, (int)bytes));
  } else {
    // The method's class decides the manager, even when the caller passed one; the passed one
    // counts only without a method, and the default is the last resort.
    VexaMemoryManager* mm = method ? vexa_class_get_mem_manager(method->klass) : mem_manager;
    if (!mm)
      mm = default_mem_manager();
    jump_table = static_cast<void**>(vexa_mem_manager_code_reserve(mm, (int)bytes));
  }
  // Code memory may be write-protected, so the filling loop sits between this call and its
  // counterpart; an early return added in between would leave writing enabled.
  vexa_codeman_enable_write();
  // A target the code generator dropped has offset 0.
  for (int32_t i = 0; i < table->table_size; ++i)
    jump_table[i] = code + (table->table[i] ? table->table[i]->native_offset : 0);
  vexa_codeman_disable_write();
  return jump_table;
}

// Yields a static field's address, or an offset for a special static, and runs the class
// initialiser first where that cannot be left until later.
void* resolve_sflda(VexaMethod* method, VexaJumpInfo* patch, int run_cctors, VexaError* error) {
  auto* field = static_cast<VexaClassField*>(const_cast<void*>(patch->data.target));
  VexaClass* klass = vexa_field_get_parent(field);
  // Kept apart from the caller's error: a vtable that cannot be built trips the assertion, while a
  // failing class initialiser is reported through error.
  VexaError local;
  error_init(&local);
  VexaVTable* vtable = vexa_class_vtable_checked(klass, &local);
  vexa_assert_text(is_ok(&local), "is_ok (error)");
  // Such a field has no single address, so its offset is returned in pointer form. Zero is ruled
  // out by the assertion, and the class initialiser is not run on this path.
  if (vexa_class_field_is_special_static(field)) {
    uint32_t offset = vexa_special_static_field_get_offset(field);
    vexa_assert_text(offset, "addr");
    return (void*)(uintptr_t)offset;
  }
  // True for an uninitialised class without the BeforeFieldInit flag, if there is no method or the
  // method needs the initialiser run. The address is then returned without running it. An
  // uninitialised class with the flag gives false, so with run_cctors set its initialiser runs
  // right here, before the address is handed out.
  bool code_runs_cctor = !vtable->initialized && !(vexa_class_get_flags(klass) & VEXA_TYPE_ATTR_BEFORE_FIELD_INIT) &&
                         (!method || vexa_class_needs_cctor_run(klass, method));
  if (!code_runs_cctor && run_cctors && !vexa_runtime_class_init_full(vtable, error))
    return nullptr;
  return vexa_static_field_get_addr(vtable, field);
}

// Resolves a metadata token to its runtime handle and reports the handle's class through
// handle_class. It takes no error from the caller: a token that cannot be resolved stops the
// process with a message.
void* resolve_ldtoken(VexaJumpInfo* patch, VexaClass** handle_class) {
  auto* token = static_cast<const VexaJumpInfoToken*>(patch->data.target);
  VexaError error;
  error_init(&error);
  void* handle = vexa_ldtoken_checked(token->image, token->token, handle_class,
                                      token->has_context ? const_cast<VexaGenericContext*>(&token->context) : nullptr,
                                      &error);
  if (!is_ok(&error))
    vexaeg_g_error("* Assertion at %s:%d, condition `%s' not met, function:%s, Could not patch ldtoken, due to %s\n",
                            __FILE__, __LINE__, "handle", "vexa_resolve_patch_target_ext",
                            vexa_error_get_message(&error));
  vexa_class_init_checked(*handle_class, &error);
  vexa_error_cleanup(&error);
  return handle;
}

}  // namespace

extern "C" {

// Lives in the pool and goes away with it. The zeroed allocation leaves has_context at 0, meaning
// no generic context.
VexaJumpInfoToken* vexa_jump_info_token_new(VexaMemPool* mp, VexaImage* image, uint32_t token) {
  auto* res = static_cast<VexaJumpInfoToken*>(vexa_mempool_alloc0(mp, sizeof(VexaJumpInfoToken)));
  res->image = image;
  res->token = token;
  return res;
}

// Copies the context structure into the token, so the caller's structure need not outlive the
// call; a null context leaves the token as vexa_jump_info_token_new made it.
VexaJumpInfoToken* vexa_jump_info_token_new2(VexaMemPool* mp, VexaImage* image, uint32_t token,
                                             VexaGenericContext* context) {
  VexaJumpInfoToken* res = vexa_jump_info_token_new(mp, image, token);
  if (context) {
    res->has_context = 1;
    res->context = *context;
  }
  return res;
}

// Returns the new head, which the caller must store in place of the old one. Prepending leaves the
// list in reverse order of recording. The node comes from the heap, not from a memory pool.
VexaJumpInfo* vexa_patch_info_list_prepend(VexaJumpInfo* list, int ip, int type, const void* target) {
  auto* ji = vexaeg_new0(VexaJumpInfo, 1);
  ji->ip.i = ip;
  ji->type = type;
  ji->data.target = target;
  ji->next = list;
  return ji;
}

// Any earlier content of error is reset, so a pending error must be handled before the call.
// method may be null for code that belongs to no method.
void* vexa_resolve_patch_target_ext(VexaMemoryManager* mem_manager, VexaMethod* method, uint8_t* code,
                                    VexaJumpInfo* patch, int run_cctors, VexaError* error) {
  error_init(error);
  const void* target = patch->data.target;
  switch (patch->type) {
    // Code-relative kinds add an offset to the start of the code: block offset 0x1c with code at
    // 0x2000 gives 0x201c. This holds only once the offsets are final.
    case VEXA_PATCH_INFO_BB:
      return code + static_cast<const VexaBasicBlock*>(target)->native_offset;
    case VEXA_PATCH_INFO_LABEL:
      return code + static_cast<const VexaInst*>(target)->backend;
    case VEXA_PATCH_INFO_IP:
      return code + patch->ip.i;
    // For these kinds the target already is the value and is passed through without being read.
    case VEXA_PATCH_INFO_ABS:
    case VEXA_PATCH_INFO_METHODCONST:
    case VEXA_PATCH_INFO_EXC_NAME:
    case VEXA_PATCH_INFO_CLASS:
    case VEXA_PATCH_INFO_IMAGE:
    case VEXA_PATCH_INFO_FIELD:
    case VEXA_PATCH_INFO_R4:
    case VEXA_PATCH_INFO_R8:
    case VEXA_PATCH_INFO_X128:
    case VEXA_PATCH_INFO_SIGNATURE:
    case VEXA_PATCH_INFO_AOT_MODULE:
    case VEXA_PATCH_INFO_R8_GOT:
    case VEXA_PATCH_INFO_R4_GOT:
    case VEXA_PATCH_INFO_X128_GOT:
      return const_cast<void*>(target);
    case VEXA_PATCH_INFO_BB_OVF:
    case VEXA_PATCH_INFO_EXC_OVF:
    case VEXA_PATCH_INFO_GOT_OFFSET:
    case VEXA_PATCH_INFO_OBJC_SELECTOR_REF:
    case VEXA_PATCH_INFO_NONE:
      return nullptr;
    // A method calling itself gets its own start address, as its code is already at hand; other
    // targets get a trampoline.
    case VEXA_PATCH_INFO_METHOD:
      if (target == method)
        return code;
      return vexa_create_jit_trampoline(static_cast<VexaMethod*>(const_cast<void*>(target)), error);
    // Unlike the kind above, a jump gets its trampoline even when the target is the method itself.
    case VEXA_PATCH_INFO_METHOD_JUMP:
      return vexa_create_jump_trampoline(static_cast<VexaMethod*>(const_cast<void*>(target)), 0, error);
    // Gives the helper's wrapper, whereas the address kinds below give the bare function.
    case VEXA_PATCH_INFO_JIT_ICALL_ID: {
      VexaJitICallInfo* info = jit_icall_info(patch, error);
      return info ? vexa_icall_get_wrapper_full(info, 0) : nullptr;
    }
    case VEXA_PATCH_INFO_JIT_ICALL_ADDR:
    case VEXA_PATCH_INFO_JIT_ICALL_ADDR_NOCALL: {
      // A helper nothing registered fails the compile instead of calling address 0.
      VexaJitICallInfo* info = jit_icall_info(patch, error);
      if (!info)
        return nullptr;
      // Sets the error and then falls through to the return, which yields the null function
      // pointer.
      if (!info->func)
        vexa_error_set_not_supported(error, "The JIT helper '%s' is not available",
                                     info->name ? info->name : "(unnamed)");
      return const_cast<void*>(info->func);
    }
    case VEXA_PATCH_INFO_ICALL_ADDR:
    case VEXA_PATCH_INFO_ICALL_ADDR_CALL:
      return resolve_icall_addr(static_cast<VexaMethod*>(const_cast<void*>(target)), run_cctors, error);
    case VEXA_PATCH_INFO_SWITCH:
      return resolve_switch(mem_manager, method, code, patch);
    case VEXA_PATCH_INFO_VTABLE:
      return vexa_class_vtable_checked(static_cast<VexaClass*>(const_cast<void*>(target)), error);
    case VEXA_PATCH_INFO_SFLDA:
      return resolve_sflda(method, patch, run_cctors, error);
    case VEXA_PATCH_INFO_LDSTR: {
      auto* token = static_cast<const VexaJumpInfoToken*>(target);
      // The mask strips the token's table byte and leaves the heap offset: 0x70000012 becomes
      // 0x12.
      return vexa_ldstr_checked(token->image, token->token & 0xffffff, error);
    }
    case VEXA_PATCH_INFO_LDTOKEN: {
      VexaClass* handle_class = nullptr;
      return resolve_ldtoken(patch, &handle_class);
    }
    // Goes from token to type handle to managed type object. The handle is cast to a type without
    // a check, so the token must name a type.
    case VEXA_PATCH_INFO_TYPE_FROM_HANDLE: {
      VexaClass* handle_class = nullptr;
      auto* type = static_cast<VexaType*>(resolve_ldtoken(patch, &handle_class));
      vexa_class_init_checked(vexa_class_from_vexa_type(type), error);
      if (!is_ok(error))
        return nullptr;
      return vexa_type_get_object_checked(type, error);
    }
    // The class is initialised before its interface id is read. The plain kind returns the id; the
    // adjusted kind returns a negative byte offset, with 8-byte pointers -32 for id 3 and -8 for
    // id 0. The number is computed even if initialisation failed, so the error decides.
    case VEXA_PATCH_INFO_IID:
    case VEXA_PATCH_INFO_ADJUSTED_IID: {
      auto* klass = static_cast<VexaClass*>(const_cast<void*>(target));
      vexa_class_init_checked(klass, error);
      intptr_t iid = (intptr_t)klass->interface_id;
      return (void*)(patch->type == VEXA_PATCH_INFO_IID ? iid : -(iid + 1) * (intptr_t)sizeof(void*));
    }
    case VEXA_PATCH_INFO_DECLSEC: {
      // The permission set's blob starts with its action; its data follows.
      auto* token = static_cast<const VexaJumpInfoToken*>(target);
      const char* blob = vexa_metadata_blob_heap_checked(token->image, token->token, error);
      return blob ? const_cast<char*>(blob) + 2 : nullptr;
    }
    case VEXA_PATCH_INFO_RVA: {
      // The field's initial data, mapped into the image (bounds checked by the field's reader).
      auto* token = static_cast<const VexaJumpInfoToken*>(target);
      VexaClass* klass = nullptr;
      VexaClassField* field = vexa_field_from_token_checked(token->image, token->token, &klass, nullptr, error);
      return field ? const_cast<char*>(vexa_field_get_rva(field, 0)) : nullptr;
    }
    case VEXA_PATCH_INFO_DELEGATE_INFO: {
      auto* pair = static_cast<const VexaDelegateClassMethodPair*>(target);
      return vexa_create_delegate_trampoline_info(pair->klass, pair->method, pair->is_virtual);
    }
    // The flag's address is returned, not its value, so emitted code sees later changes; the safe
    // point flag below works the same way.
    case VEXA_PATCH_INFO_INTERRUPTION_REQUEST_FLAG:
      return &vexa_thread_interruption_request_flag;
    case VEXA_PATCH_INFO_GC_SAFE_POINT_FLAG:
      return &vexa_polling_required;
    case VEXA_PATCH_INFO_METHOD_RGCTX:
      return mini_method_get_rgctx(static_cast<VexaMethod*>(const_cast<void*>(target)));
    // With run_cctors zero the lookup is skipped and the value is null.
    case VEXA_PATCH_INFO_SEQ_POINT_INFO:
      return run_cctors ? vexa_arch_get_seq_point_info(code) : nullptr;
    // The shift and mask are required by the call but dropped; this patch carries the table's
    // address alone.
    case VEXA_PATCH_INFO_GC_CARD_TABLE_ADDR: {
      int shift = 0;
      uintptr_t mask = 0;
      return vexa_gc_get_card_table(&shift, &mask);
    }
    case VEXA_PATCH_INFO_GC_NURSERY_START: {
      int shift = 0;
      size_t size = 0;
      return vexa_gc_get_nursery(&shift, &size);
    }
    // The counterpart of the nursery start: the same call, but here the shift is the result,
    // returned as a number in pointer form.
    case VEXA_PATCH_INFO_GC_NURSERY_BITS: {
      int shift = 0;
      size_t size = 0;
      vexa_gc_get_nursery(&shift, &size);
      return (void*)(intptr_t)shift;
    }
    // Each resolution allocates a new zeroed pointer-sized cell, so two patches never share a
    // cache, and resolving one patch twice gives two cells.
    case VEXA_PATCH_INFO_CASTCLASS_CACHE:
    case VEXA_PATCH_INFO_METHOD_PINVOKE_ADDR_CACHE:
      return vexa_mem_manager_alloc0(mem_manager ? mem_manager : default_mem_manager(), sizeof(void*));
    // The text is copied into the memory manager, so the address in the code does not depend on
    // the lifetime of the patch's own string.
    case VEXA_PATCH_INFO_LDSTR_LIT:
      return vexa_mem_manager_strdup(mem_manager ? mem_manager : default_mem_manager(),
                                     static_cast<const char*>(target));
    case VEXA_PATCH_INFO_GSHAREDVT_IN_WRAPPER:
      return mini_get_gsharedvt_wrapper_for_sig(static_cast<VexaMethodSignature*>(const_cast<void*>(target)));
    // Emitted code gets the counter's address and can read its current value at run time.
    case VEXA_PATCH_INFO_PROFILER_ALLOCATION_COUNT:
      return vexa_profiler_allocation_count_address();
    case VEXA_PATCH_INFO_PROFILER_CLAUSE_COUNT:
      return vexa_profiler_clause_count_address();
    default:
      // The driver and the back end resolve the other kinds themselves
      // (rgctx fetches, specific trampolines, exceptions, AOT slots), and the
      // llvm-only kinds never occur in this system.
      vexa_assert_not_reached();
  }
}

// Passes the default load context's manager. This matters to the kinds that allocate; a switch
// table of a known method still goes where that method or its class puts it.
void* vexa_resolve_patch_target(VexaMethod* method, uint8_t* code, VexaJumpInfo* patch_info, int run_cctors,
                                VexaError* error) {
  return vexa_resolve_patch_target_ext(default_mem_manager(), method, code, patch_info, run_cctors, error);
}

}  // extern "C"
