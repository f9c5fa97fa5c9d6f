// Process and machine facts: the process id, processor counts and memory sizes.
#pragma once

#include <stdint.h>

extern "C" {
int vexa_process_current_pid(void);
// Online processors; 1 when the system cannot tell.
int vexa_cpu_count(void);
// The processor count the runtime should use: "KAPLET_PROCESSOR_COUNT" when it
// holds a positive number (decimal, 0x hexadecimal or 0 octal), else the
// online count. Computed once.
int vexa_cpu_limit(void);
uint64_t vexa_determine_physical_ram_size(void);
uint64_t vexa_determine_physical_ram_available_size(void);
}
