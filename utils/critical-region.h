// The calling thread's registry facts that the memory layer needs before the
// thread registry exists: its "inside a critical region" mark and its small id.
//
// The memory mapper marks the thread around mmap/munmap so that the suspend
// machinery does not stop it there; hazard pointers find the thread's record by
// its small id. The thread registry owns both: it keeps the mark in its entry's
// `inside_critical_region` word and the id in `small_id_key`.
#pragma once

#include <stdbool.h>
#include <stdint.h>

extern "C" {
// Sets or clears the calling thread's critical-region mark.
void vexa_thread_info_set_inside_critical_region(bool inside);
bool vexa_thread_info_get_inside_critical_region(void);

// The calling thread's small id, allocating one on first use.
int32_t vexa_thread_info_register_small_id(void);
// The calling thread's small id, or -1 when it has none.
int32_t vexa_thread_info_get_small_id(void);
}
