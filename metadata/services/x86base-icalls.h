// X86Base's internal call (see x86base-icalls.cpp).
#pragma once

#include <stdint.h>

extern "C" {
// Declares the CPUID entry point; cpu_info must have room for four ints.
void ves_icall_System_Runtime_Intrinsics_X86_X86Base___cpuidex(int32_t* cpu_info, int32_t function_id,
                                                             int32_t sub_function_id);
}
