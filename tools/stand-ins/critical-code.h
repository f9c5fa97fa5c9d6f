// The thread registry's instruction-pointer hook: whether a stopped thread's
// instruction pointer lies in compiled code the collector treats as a critical
// region (its managed allocators). Such a thread is resumed and stopped again
// until it has left that code.
#pragma once

extern "C" bool vexa_thread_ip_in_critical_region(void* ip);
