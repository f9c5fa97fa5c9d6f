// The plain tracing internal calls of EventPipeInternal, for code that calls
// them directly (the handle-convention CreateProvider is in icall-raw.h).
#pragma once

#include <stdint.h>

extern "C" {

// Declares the tracing entry points that native code may call directly: defining events, opening
// sessions, finding providers, reading counters and logging one thread-pool event. Handles travel
// as integers, and 0 stands for no provider or no session. A provider has to exist before
// DefineEvent is called on it. None of these functions takes an error argument, so a refusal shows
// only in the return value or as an assertion.
intptr_t ves_icall_System_Diagnostics_Tracing_EventPipeInternal_DefineEvent(intptr_t provider, uint32_t event_id,
                                                                              int64_t keywords, uint32_t event_version,
                                                                              uint32_t level, const uint8_t* metadata,
                                                                              uint32_t metadata_length);
// Returns 0 for a zero buffer size, no providers or a format above 2. A null `output_file` asks
// for a listener session.
uint64_t ves_icall_System_Diagnostics_Tracing_EventPipeInternal_Enable(const uint16_t* output_file, int32_t format,
                                                                        uint32_t circular_buffer_mb,
                                                                        const void* providers, uint32_t provider_count);
// Returns 0 on success and 1 on failure.
int32_t ves_icall_System_Diagnostics_Tracing_EventPipeInternal_EventActivityIdControl(uint32_t control_code,
                                                                                     uint8_t* activity_id);
int32_t ves_icall_System_Diagnostics_Tracing_EventPipeInternal_GetNextEvent(uint64_t session_id, void* instance);
intptr_t ves_icall_System_Diagnostics_Tracing_EventPipeInternal_GetProvider(const uint16_t* provider_name);
uint64_t ves_icall_System_Diagnostics_Tracing_EventPipeInternal_GetRuntimeCounterValue(int32_t id);
int32_t ves_icall_System_Diagnostics_Tracing_NativeRuntimeEventSource_LogThreadPoolIOEnqueue(void* native_overlapped,
                                                                                           void* overlapped,
                                                                                           bool multi_dequeues,
                                                                                           uint16_t clr_instance_id);

}  // extern "C"
