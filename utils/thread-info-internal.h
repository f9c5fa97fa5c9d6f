// Registry state shared by the registry and the suspend driver.
#pragma once

#include "utils/os-semaphore.h"

// The suspend lock (value 1) and the semaphore threads post when they have
// suspended themselves (value 0); created by vexa_thread_info_init.
extern VexaOSSemaphore vexa_global_suspend_semaphore;
extern VexaOSSemaphore vexa_suspend_semaphore;
