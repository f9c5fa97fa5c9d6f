// Stand-in for the Darwin memory-mapping facts the memory layer depends on.
//
// Darwin's hardened runtime refuses a mapping that is both writable and
// executable unless it carries MAP_JIT. This host has neither the flag nor the
// restriction. vexa_platform_mmap accepts MAP_JIT (stripping it before calling
// the host's mmap) and, when the hardened-runtime mode is switched on, refuses
// write+execute mappings without it exactly as Darwin does. The flags of the
// calling thread's last mapping are kept so that tests can see MAP_JIT.
#pragma once

#include <stddef.h>
#include <sys/mman.h>
#include <sys/types.h>

// Darwin's value; the host defines no flag of its own by this name.
#ifndef MAP_JIT
#define MAP_JIT 0x800
#endif

extern "C" {
void* vexa_platform_mmap(void* addr, size_t length, int prot, int flags, int fd, off_t offset);
// Switches the hardened-runtime behaviour on or off (off by default).
void vexa_platform_set_hardened_runtime(bool on);
// The flags (MAP_JIT included) of the calling thread's last vexa_platform_mmap.
int vexa_platform_last_mmap_flags(void);
}
