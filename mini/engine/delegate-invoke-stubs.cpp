// Delegate invoke stubs: shape checks, per-shape caches and descriptors. The
// caches are plain statics filled without a lock; each store is preceded by a
// full barrier so that a thread reading a pointer never sees unfinished code.
#include "mini/engine/delegate-invoke-stubs.h"

#include <stdlib.h>

#include "eglib/glib.h"
#include "metadata/loader/type-identity.h"
#include "metadata/types/class-internals.h"
#include "mini/amd64/delegate-stubs.h"
#include "mini/amd64/trampolines.h"
#include "mini/codegen/codegen.h"
#include "mini/unwind/unwind.h"
#include "utils/assert-text.h"

namespace {

// Hands out stubs in two ways. The plain invoke path checks the signature's shape, picks the cache
// slot for it and, when the slot is empty, emits a stub, registers its descriptor and publishes
// it. The virtual path keeps no cache here: each successful call emits and registers a new stub.
constexpr int kMaxParams = 10;

uint8_t* has_target_stub;
// Indexed by parameter count, 0 up to and including the maximum, hence the extra element.
uint8_t* target_stubs[VEXA_DELEGATE_MAX_STATIC_PARAMS + 1];

void publish(uint8_t** cache, uint8_t* stub) {
  __atomic_thread_fence(__ATOMIC_SEQ_CST);
  __atomic_store_n(cache, stub, __ATOMIC_RELEASE);
}

// A thread that loses the race still returns the stub it made itself, so two callers may hold
// different but equivalent stubs.
uint8_t* cached_or_made(uint8_t** cache, bool has_target, uint32_t param_count) {
  if (uint8_t* stub = __atomic_load_n(cache, __ATOMIC_ACQUIRE)) return stub;
  VexaTrampInfo* info = nullptr;
  auto* stub = static_cast<uint8_t*>(get_delegate_invoke_impl(&info, has_target, param_count));
  // Registered before publishing, so a stub found in the cache already has its descriptor.
  vexa_tramp_info_register(info, nullptr);
  publish(cache, stub);
  return stub;
}

// The count is tested first; it also keeps the later index into target_stubs in range. A signature
// without parameters fits.
bool static_target_fits(VexaMethodSignature* sig) {
  if (sig->param_count > VEXA_DELEGATE_MAX_STATIC_PARAMS) return false;
  for (uint32_t i = 0; i < sig->param_count; i++)
    if (!vexa_is_regsize_var(sig->params[i])) return false;
  return true;
}

}  // namespace

extern "C" {

void* get_delegate_invoke_impl(VexaTrampInfo** info, bool has_target, uint32_t param_count) {
  auto* start = static_cast<uint8_t*>(vexa_global_codeman_reserve(VEXA_DELEGATE_STUB_SIZE));
  const size_t length = vexa_amd64_emit_delegate_invoke(start, VEXA_DELEGATE_STUB_SIZE, has_target, (int)param_count);
  vexa_assert_text(length <= VEXA_DELEGATE_STUB_SIZE, "(code - start) <= size");
  vexa_amd64_report_code_buffer(start, length, VEXA_PROFILER_CODE_BUFFER_DELEGATE_INVOKE, nullptr);
  // Both branches give heap text, so the single free below suits either.
  char* name = has_target ? vexaeg_g_strdup("delegate_invoke_impl_has_target")
                          : vexaeg_g_strdup_printf("delegate_invoke_impl_target_%u", param_count);
  *info = vexa_tramp_info_create(name, start, (uint32_t)length, nullptr, vexa_arch_get_cie_program());
  vexaeg_g_free(name);
  return start;
}

void* vexa_arch_get_delegate_invoke_impl(VexaMethodSignature* sig, bool has_target) {
  if (sig->param_count > kMaxParams) return nullptr;
  if (vexa_type_is_struct(vexa_type_get_underlying_type(sig->ret))) return nullptr;
  // With a target, one stub serves every accepted signature, so the count passed is just 0.
  if (has_target) return cached_or_made(&has_target_stub, true, 0);
  if (!static_target_fits(sig)) return nullptr;
  return cached_or_made(&target_stubs[sig->param_count], false, sig->param_count);
}

// Offset -16 with load_imt gives "delegate_virtual_invoke_imt_m_2"; offset 72 without it gives
// "delegate_virtual_invoke_9". The caller frees the text.
char* vexa_get_delegate_virtual_invoke_impl_name(bool load_imt, int offset) {
  return vexaeg_g_strdup_printf("delegate_virtual_invoke%s_%s%d", load_imt ? "_imt" : "", offset < 0 ? "m_" : "",
                                abs(offset) / 8);
}

void* get_delegate_virtual_invoke_impl(VexaTrampInfo** info, bool load_imt, int offset) {
  // Division truncates, so 263 / 8 = 32 passes and 264 / 8 = 33 does not; negative offsets always
  // pass. Testing before the reservation means a refused offset takes no code memory.
  if (offset / 8 > 32) return nullptr;
  auto* start = static_cast<uint8_t*>(vexa_global_codeman_reserve(VEXA_DELEGATE_VIRTUAL_STUB_SIZE));
  const size_t length =
      vexa_amd64_emit_delegate_virtual_invoke(start, VEXA_DELEGATE_VIRTUAL_STUB_SIZE, load_imt, offset);
  vexa_assert_text(length <= VEXA_DELEGATE_VIRTUAL_STUB_SIZE, "(code - start) <= size");
  vexa_amd64_report_code_buffer(start, length, VEXA_PROFILER_CODE_BUFFER_DELEGATE_INVOKE, nullptr);
  char* name = vexa_get_delegate_virtual_invoke_impl_name(load_imt, offset);
  *info = vexa_tramp_info_create(name, start, (uint32_t)length, nullptr, vexa_arch_get_cie_program());
  vexaeg_g_free(name);
  return start;
}

// The signature and method are ignored: the stub depends on offset and load_imt alone, so a caller
// can cache it by those two.
void* vexa_arch_get_delegate_virtual_invoke_impl(VexaMethodSignature*, VexaMethod*, int offset, bool load_imt) {
  VexaTrampInfo* info = nullptr;
  void* stub = get_delegate_virtual_invoke_impl(&info, load_imt, offset);
  // A refused offset leaves info null, so there is nothing to register.
  if (stub) vexa_tramp_info_register(info, nullptr);
  return stub;
}
}
