// Stand-in for the runtime services the image layer calls before that layer
// exists: profiler image events (counted here so tests can check them), the
// shutting-down flag (never set) and the entry assembly's AOT id (none unless
// a test sets fake_runtime_aotid).
#include <atomic>

#include "eglib/glib.h"
#include "metadata/image-storage.h"

extern "C" {

std::atomic<int> fake_profiler_image_events[5];

void vexa_profiler_raise_image_loading(VexaImage*) { fake_profiler_image_events[0]++; }
void vexa_profiler_raise_image_loaded(VexaImage*) { fake_profiler_image_events[1]++; }
void vexa_profiler_raise_image_failed(VexaImage*) { fake_profiler_image_events[2]++; }
void vexa_profiler_raise_image_unloading(VexaImage*) { fake_profiler_image_events[3]++; }
void vexa_profiler_raise_image_unloaded(VexaImage*) { fake_profiler_image_events[4]++; }

int vexa_runtime_is_shutting_down(void) { return 0; }

const char* fake_runtime_aotid = nullptr;
char* vexa_runtime_get_aotid(void) { return fake_runtime_aotid ? vexaeg_g_strdup(fake_runtime_aotid) : nullptr; }
}
