// Code memory of the engine. All generated code comes from code managers
// whose chunks are cut from one region reserved at start-up, so any call or
// jump between generated code fits a rel32 displacement. Stubs that belong to
// no load context come from the global code manager under the JIT mutex.
// Stub descriptors registered before the JIT-info table exists wait on a list
// that start-up drains; later ones enter the table at once.
#include "mini/engine/seams/code-memory.h"

#include <string.h>

#include <mutex>

#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/domain.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/base/jit-info.h"
#include "mini/engine/codegen-backend.h"
#include "mini/engine/seams/jit-memory-manager.h"
#include "mini/engine/native-debugger.h"
#include "mini/unwind/unwind.h"
#include "utils/code-region.h"

// Hands out code memory for stubs, records which stub owns which code, and rewrites call sites
// once their target has code. A description made by vexa_tramp_info_create is given up on
// registration, which keeps a compact copy and turns it into a JIT-info record, at once or when
// the pending list is drained. Jump sites gather per method in a hash until mini_patch_jump_sites
// takes the list and patches each site. The JIT mutex guards the global code manager and the
// pending list, while a memory manager's own lock guards its hashes.
extern "C" VexaMemoryManager* mini_get_default_mem_manager(void) { return vexa_alc_get_default()->memory_manager; }

namespace {

// Recursive because a thread that already holds it through mini_jit_lock may register a stub or
// reserve code, and both lock it again.
std::recursive_mutex jit_mutex;
VexaCodeManager* global_codeman;
GSList* tramp_infos;  // newest first

// The record has no method and no clauses, and points at info instead of copying it, so info must
// live as long as the table entry.
void enter_into_jit_info_table(VexaTrampInfo* info, VexaMemoryManager* mem_manager) {
  VexaJitMemoryManager* jit_mm = jit_mm_for(mem_manager ? mem_manager : mini_get_default_mem_manager());
  auto* ji = static_cast<VexaJitInfo*>(mini_alloc_jinfo(jit_mm, (int)vexa_jit_info_size(0, 0, 0)));
  vexa_jit_info_init(ji, nullptr, info->code, (int)info->code_size, 0, 0, 0);
  ji->d.tramp_info = info;
  ji->is_trampoline = 1;
  if (info->uw_info)
    ji->unwind_info = vexa_cache_unwind_info(info->uw_info, info->uw_info_len);
  vexa_jit_info_table_add(ji);
}

// Consumes info: what is needed goes into a copy, and info is freed at the end, so the caller must
// not touch it afterwards.
void register_tramp_info(VexaTrampInfo* info, VexaMemoryManager* mem_manager) {
  if (!info)
    return;
  VexaDomain* root = vexa_get_root_domain();
  VexaTrampInfo* copy;
  if (mem_manager) {
    copy = static_cast<VexaTrampInfo*>(vexa_mem_manager_alloc0(mem_manager, sizeof(VexaTrampInfo)));
    copy->name = vexa_mem_manager_strdup(mem_manager, info->name);
  } else {
    copy = vexaeg_new0(VexaTrampInfo, 1);
    copy->name = vexaeg_g_strdup(info->name);
  }
  copy->code = info->code;
  copy->code_size = info->code_size;
  copy->method = info->method;
  if (info->unwind_ops) {
    uint32_t len = 0;
    uint8_t* encoded = vexa_unwind_ops_encode(info->unwind_ops, &len);
    if (mem_manager) {
      // An empty encoding still asks for one byte, while uw_info_len stays 0.
      copy->uw_info = static_cast<uint8_t*>(vexa_mem_manager_alloc0(mem_manager, len ? len : 1));
      memcpy(copy->uw_info, encoded, len);
      vexaeg_g_free(encoded);
    } else {
      // The heap copy takes over the encoded buffer, and owns_uw_info tells vexa_tramp_info_free
      // to release it.
      copy->uw_info = encoded;
      copy->owns_uw_info = 1;
    }
    copy->uw_info_len = len;
  } else {
    // These bytes are shared, not duplicated, so they must outlive the copy.
    copy->uw_info = info->uw_info;
    copy->uw_info_len = info->uw_info_len;
  }
  vexa_lldb_save_trampoline_info(info);  // the copy keeps its unwind ops encoded only
  if (!root) {
    std::lock_guard<std::recursive_mutex> guard(jit_mutex);
    tramp_infos = vexaeg_g_slist_prepend(tramp_infos, copy);
  } else if (copy->uw_info || copy->method) {
    enter_into_jit_info_table(copy, mem_manager);
  } else if (!mem_manager) {
    // Nothing can find a stub with neither unwind information nor a method,
    // so nothing keeps its heap copy (a memory manager's copy goes with it).
    vexa_tramp_info_free(copy);
  }
  vexa_tramp_info_free(info);
}

}  // namespace

extern "C" {

// Calling it again is harmless: a region that already has bounds is kept.
void mini_code_memory_init(void) {
  uint8_t *start, *end;
  vexa_code_region_bounds(&start, &end);
  if (!start)
    vexa_code_region_reserve(VEXA_CODE_REGION_SIZE);
}

void mini_jit_lock(void) { jit_mutex.lock(); }
void mini_jit_unlock(void) { jit_mutex.unlock(); }

void mini_global_codeman_init(void) {
  std::lock_guard<std::recursive_mutex> guard(jit_mutex);
  if (!global_codeman)
    global_codeman = vexa_code_manager_new();
}

void* vexa_global_codeman_reserve(int size) {
  std::lock_guard<std::recursive_mutex> guard(jit_mutex);
  if (!global_codeman)
    global_codeman = vexa_code_manager_new();
  return vexa_code_manager_reserve(global_codeman, size);
}

void vexa_global_codeman_foreach(VexaCodeManagerFunc func, void* user_data) {
  std::lock_guard<std::recursive_mutex> guard(jit_mutex);
  if (global_codeman)
    vexa_code_manager_foreach(global_codeman, func, user_data);
}

// The tag is stored in 8 bits and the register in 16, so a tag of 0x101 would be kept as 0x01.
VexaUnwindOp* vexa_create_unwind_op(int when, int tag, int reg, int val) {
  auto* op = vexaeg_new0(VexaUnwindOp, 1);
  op->op = (uint8_t)tag;
  op->reg = (uint16_t)reg;
  op->val = val;
  op->when = when;
  return op;
}

VexaTrampInfo* vexa_tramp_info_create(const char* name, uint8_t* code, uint32_t code_size, VexaJumpInfo* ji,
                                      GSList* unwind_ops) {
  auto* info = vexaeg_new0(VexaTrampInfo, 1);
  info->name = vexaeg_g_strdup(name);
  info->code = code;
  info->code_size = code_size;
  info->ji = ji;
  info->unwind_ops = unwind_ops;
  return info;
}

// Frees the name, the unwind ops and owned unwind bytes, but neither code nor ji. It is for heap
// descriptions; a copy made in a memory manager must not come here.
void vexa_tramp_info_free(VexaTrampInfo* info) {
  if (!info)
    return;
  vexaeg_g_free(info->name);
  for (GSList* l = info->unwind_ops; l; l = l->next)
    vexaeg_g_free(l->data);
  vexaeg_g_slist_free(info->unwind_ops);
  if (info->owns_uw_info)
    vexaeg_g_free(info->uw_info);
  vexaeg_g_free(info);
}

void vexa_tramp_info_register(VexaTrampInfo* info, VexaMemoryManager* mem_manager) {
  register_tramp_info(info, mem_manager);
}

void vexa_aot_tramp_info_register(VexaTrampInfo* info, VexaMemoryManager* mem_manager) {
  register_tramp_info(info, mem_manager);
}

// The list is detached under the lock and entered after it is released, in order of registration.
// Run it once the root domain exists, since registrations before that only queue.
void mini_register_pending_tramp_infos(void) {
  GSList* pending;
  {
    std::lock_guard<std::recursive_mutex> guard(jit_mutex);
    pending = vexaeg_g_slist_reverse(tramp_infos);
    tramp_infos = nullptr;
  }
  for (GSList* l = pending; l; l = l->next)
    enter_into_jit_info_table(static_cast<VexaTrampInfo*>(l->data), nullptr);
  vexaeg_g_slist_free(pending);
}

void mini_register_jump_site(VexaMethod* method, void* ip) {
  VexaJitMemoryManager* jit_mm = jit_mm_for(vexa_class_get_mem_manager(method->klass));
  vexa_mem_manager_lock(jit_mm->mem_manager);
  auto* sites = static_cast<GSList*>(vexaeg_g_hash_table_lookup(jit_mm->jump_target_hash, method));
  vexaeg_g_hash_table_insert(jit_mm->jump_target_hash, method, vexaeg_g_slist_prepend(sites, ip));
  vexa_mem_manager_unlock(jit_mm->mem_manager);
}

// Removing the list under the lock gives each recorded site to one caller, so the patching can run
// after the lock is released.
void mini_patch_jump_sites(VexaMethod* method, void* addr) {
  VexaJitMemoryManager* jit_mm = jit_mm_for(vexa_class_get_mem_manager(method->klass));
  vexa_mem_manager_lock(jit_mm->mem_manager);
  auto* sites = static_cast<GSList*>(vexaeg_g_hash_table_lookup(jit_mm->jump_target_hash, method));
  if (sites)
    vexaeg_g_hash_table_remove(jit_mm->jump_target_hash, method);
  vexa_mem_manager_unlock(jit_mm->mem_manager);
  if (!sites)
    return;
  VexaJumpInfo patch{};
  patch.type = VEXA_PATCH_INFO_METHOD_JUMP;
  patch.data.target = method;
  vexa_codeman_enable_write();
  for (GSList* l = sites; l; l = l->next) {
    // The site itself is passed as the start of the code, so the offset within it is 0.
    patch.ip.i = 0;
    vexa_codegen_backend()->patch_code(nullptr, static_cast<uint8_t*>(l->data), &patch, addr);
  }
  vexa_codeman_disable_write();
  vexaeg_g_slist_free(sites);
}

// The slots stay in the hash after the write, so a later call for the same method updates them
// again.
void mini_patch_llvm_jit_callees(VexaMethod* method, void* addr) {
  VexaJitMemoryManager* jit_mm = jit_mm_for(mini_get_default_mem_manager());
  if (!jit_mm->llvm_jit_callees)
    return;
  vexa_mem_manager_lock(jit_mm->mem_manager);
  auto* slots = static_cast<GSList*>(vexaeg_g_hash_table_lookup(jit_mm->llvm_jit_callees, method));
  for (GSList* l = slots; l; l = l->next)
    *static_cast<void**>(l->data) = addr;
  vexa_mem_manager_unlock(jit_mm->mem_manager);
}

}  // extern "C"
