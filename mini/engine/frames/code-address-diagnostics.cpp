// Developer diagnostics over code addresses: a patch printed for IR dumps,
// and the method (or stub) an address belongs to.
#include <stdio.h>

#include <string>

#include "eglib/glib.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/display-names.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "mini/engine/seams/code-memory.h"
#include "mini/engine/seams/jit-memory-manager.h"
#include "mini/engine/seams/jit-icall.h"

namespace {

// Turns patches and code addresses into readable text. Both address functions search alike: first
// the JIT info table, whose hit is either a trampoline or a method body, then a scan of the
// default load context's JIT trampolines under its memory manager's lock. This record carries the
// wanted address into that scan and the method found out of it. One function returns the text, the
// other prints it.
struct TrampolineSearch {
  void* addr;
  VexaMethod* method;
};

// The table is keyed by method, so finding an address means visiting every entry. Only a
// trampoline's exact start address matches, not an address inside it.
void find_trampoline(void* key, void* value, void* user_data) {
  auto* search = static_cast<TrampolineSearch*>(user_data);
  if (value == search->addr)
    search->method = static_cast<VexaMethod*>(key);
}

// Copies the name so that the heap text can be freed here; a null name becomes empty text. Callers
// use c_str() on the temporary, which lives until the end of the full printf expression.
std::string full_name(VexaMethod* method) {
  char* name = vexa_method_full_name(method, true);
  std::string text = name ? name : "";
  vexaeg_g_free(name);
  return text;
}

}  // namespace

extern "C" {

// Prints no newline, so several patches can share a line of a dump.
void vexa_print_ji(const VexaJumpInfo* ji) {
  const char* kind = vexa_patch_info_type_name(ji->type);
  switch (ji->type) {
    case VEXA_PATCH_INFO_METHOD:
    case VEXA_PATCH_INFO_METHODCONST:
    case VEXA_PATCH_INFO_METHOD_FTNDESC:
    case VEXA_PATCH_INFO_LLVMONLY_INTERP_ENTRY:
      printf("[%s %s]", kind, full_name(static_cast<VexaMethod*>(const_cast<void*>(ji->data.target))).c_str());
      break;
    case VEXA_PATCH_INFO_CLASS:
    // Both kinds hold a class as their target, so a vtable patch is shown by its class's name.
    case VEXA_PATCH_INFO_VTABLE: {
      char* name = vexa_type_full_name(m_class_get_byval_arg(static_cast<VexaClass*>(const_cast<void*>(ji->data.target))));
      printf("[%s %s]", kind, name);
      vexaeg_g_free(name);
      break;
    }
    // This kind is identified by data.index, not by a target pointer.
    case VEXA_PATCH_INFO_JIT_ICALL_ID:
      printf("[JIT_ICALL %s]", vexa_find_jit_icall_info(ji->data.index)->name);
      break;
    default:
      printf("[%s]", kind);
      break;
  }
}

// Returns new text that the caller frees, or null when neither search knows the address.
char* vexa_get_method_from_ip(void* ip) {
  VexaDomain* domain = vexa_domain_get();
  // The domain is only displayed, never used in the search; it may still be null after this
  // fallback, which the formatting below allows for.
  if (!domain)
    domain = vexa_get_root_domain();
  VexaJitInfo* ji = vexa_jit_info_table_find_internal(ip, 1, 1);
  // Tested before asking for a method, because a trampoline's record is named through
  // d.tramp_info.
  if (ji && ji->is_trampoline)
    return vexaeg_g_strdup_printf("<%p - %s trampoline>", ip, ji->d.tramp_info->name);
  if (ji) {
    VexaMethod* method = vexa_jit_info_get_method(ji);
    auto* start = static_cast<uint8_t*>(ji->code_start);
    // For a body at 0x1000 of size 0x40, address 0x1010 shows offset 0x10 and the range 0x1000 to
    // 0x1040, whose end is exclusive.
    return vexaeg_g_strdup_printf(" %s [{%p} + 0x%x%s] %s (%p %p) [%p - %s]", full_name(method).c_str(), method,
                                  (int)(static_cast<uint8_t*>(ip) - start), ji->is_interp ? " interp" : "", "", start,
                                  start + ji->code_size, domain, domain ? domain->friendly_name : "");
  }
  VexaJitMemoryManager* jit_mm = jit_mm_for(vexa_alc_get_default()->memory_manager);
  TrampolineSearch search{ip, nullptr};
  // The lock keeps the table still during the scan. Formatting waits until it is released and
  // needs only the method pointer.
  vexa_mem_manager_lock(jit_mm->mem_manager);
  vexaeg_g_hash_table_foreach(jit_mm->jit_trampoline_hash, find_trampoline, &search);
  vexa_mem_manager_unlock(jit_mm->mem_manager);
  if (search.method)
    return vexaeg_g_strdup_printf("<%p - JIT trampoline for %s>", ip, full_name(search.method).c_str());
  return nullptr;
}

// Unlike vexa_get_method_from_ip, this prints a line for an unknown address too, and marks bodies
// that have generic JIT info as "gshared".
void vexa_print_method_from_ip(void* ip) {
  VexaDomain* domain = vexa_domain_get();
  if (!domain)
    domain = vexa_get_root_domain();
  VexaJitInfo* ji = vexa_jit_info_table_find_internal(ip, 1, 1);
  if (ji && ji->is_trampoline) {
    printf("IP %p is at offset 0x%x of trampoline '%s'.\n", ip,
           (int)(static_cast<uint8_t*>(ip) - static_cast<uint8_t*>(ji->code_start)), ji->d.tramp_info->name);
  } else if (ji) {
    VexaMethod* method = vexa_jit_info_get_method(ji);
    auto* start = static_cast<uint8_t*>(ji->code_start);
    const char* shared = ji->has_generic_jit_info ? "gshared " : "";
    printf("IP %p at offset 0x%x of %smethod %s (%p %p)[domain %p - %s]\n", ip,
           (int)(static_cast<uint8_t*>(ip) - start), shared, full_name(method).c_str(), start, start + ji->code_size,
           domain, domain ? domain->friendly_name : "");
  } else {
    VexaJitMemoryManager* jit_mm = jit_mm_for(vexa_alc_get_default()->memory_manager);
    TrampolineSearch search{ip, nullptr};
    vexa_mem_manager_lock(jit_mm->mem_manager);
    vexaeg_g_hash_table_foreach(jit_mm->jit_trampoline_hash, find_trampoline, &search);
    vexa_mem_manager_unlock(jit_mm->mem_manager);
    if (search.method)
      printf("IP %p is a JIT trampoline for %s\n", ip, full_name(search.method).c_str());
    else
      printf("No method at %p\n", ip);
  }
  // Stdout may be buffered; flushing makes the line visible at once, even if the process stops
  // soon after.
  fflush(stdout);
}

}  // extern "C"
