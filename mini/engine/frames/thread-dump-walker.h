// The engine's frame walker for thread dumps (VexaThreadDumpWalker), which
// start-up installs with vexa_threads_install_dump_walker.
#pragma once

#include "metadata/threads/thread-dump.h"

extern "C" int mini_thread_dump_walk(VexaInternalThread* thread, VexaThreadDumpFrame* frames, int max);
