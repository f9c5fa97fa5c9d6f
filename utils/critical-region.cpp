// The calling thread's critical-region mark (see critical-region.h).
//
// A registered thread keeps the mark in its registry entry's
// `inside_critical_region` word, where the suspend-and-run service reads it;
// a thread that is not registered keeps it in thread-local storage. The small
// id lives in the registry's `small_id_key` (thread-info.cpp).
#include "utils/critical-region.h"

#include "utils/thread-info.h"

namespace {
thread_local bool unregistered_inside_critical_region;
}  // namespace

extern "C" void vexa_thread_info_set_inside_critical_region(bool inside) {
  VexaThreadInfo* info = vexa_thread_info_current_unchecked();
  if (info != nullptr)
    info->inside_critical_region.store(inside ? 1 : 0);
  else
    unregistered_inside_critical_region = inside;
}

extern "C" bool vexa_thread_info_get_inside_critical_region(void) {
  VexaThreadInfo* info = vexa_thread_info_current_unchecked();
  if (info != nullptr) return info->inside_critical_region.load() != 0;
  return unregistered_inside_critical_region;
}
