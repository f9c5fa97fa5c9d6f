// A JIT internal call's wrapper set to a function of the test's own for one
// scope, the one before restored. The engine may not be started: the call is
// registered as start-up would register it when it has no record yet.
#pragma once

#include "mini/engine/seams/jit-icall.h"

class HelperWrapper {
 public:
  HelperWrapper(int id, const void* code) : info_(&vexa_jit_icall_info[id]), saved_(info_->wrapper) {
    VexaJitICallIdEntry entry;
    if (!info_->sig && vexa_jit_icall_id_entry(id, &entry))
      vexa_register_jit_icall_info(info_, code, entry.name, entry.sig, entry.no_wrapper, nullptr);
    __atomic_store_n(&info_->wrapper, code, __ATOMIC_RELEASE);
  }
  ~HelperWrapper() { __atomic_store_n(&info_->wrapper, saved_, __ATOMIC_RELEASE); }
  HelperWrapper(const HelperWrapper&) = delete;
  HelperWrapper& operator=(const HelperWrapper&) = delete;

 private:
  VexaJitICallInfo* info_;
  const void* saved_;
};
