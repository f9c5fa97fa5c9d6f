// Events of the wait-handle table: manual-reset events stay signalled once
// set; an automatic-reset event holds one pending signal that the first
// waiter to own it takes.
#pragma once

#include <stdint.h>

#include "metadata/services/startup-services.h"
#include "metadata/threads/w32handle.h"

struct VexaW32Event {
  int32_t manual;
  int32_t set_count;
};

extern "C" {
void* vexa_w32event_create(bool manual, bool initial);
void vexa_w32event_set(void* handle);
void vexa_w32event_close(void* handle);
}
