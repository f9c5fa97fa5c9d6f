// X86Base.__cpuidex: the processor's CPUID answer for a leaf and sub-leaf.
#include "metadata/services/x86base-icalls.h"

#include <stdint.h>

#include "utils/hwcap.h"

extern "C" {

// Stores EAX, EBX, ECX and EDX in that order into the four ints at cpu_info.
void ves_icall_System_Runtime_Intrinsics_X86_X86Base___cpuidex(int32_t* cpu_info, int32_t function_id,
                                                             int32_t sub_function_id) {
  vexa_hwcap_x86_call_cpuidex(function_id, sub_function_id, &cpu_info[0], &cpu_info[1], &cpu_info[2], &cpu_info[3]);
}

}  // extern "C"
