// The collector's one header for its runtime side (metadata/gc-client/): the
// parts of the core that the client code in the runtime works with. The
// client allocates through the core's allocator and barriers, reads card
// tables, descriptors and object sizes when it scans, queues finalisers and
// handles, takes internal memory, registers roots, keeps the core's thread
// records and runs the stop-the-world protocol with the memory governor and
// the worker pool. The core's own files include the headers below directly;
// the runtime's include only this one (the include-layer check holds it).
#pragma once

#include "sgen/sgen-alloc.h"
#include "sgen/sgen-bridge.h"
#include "sgen/sgen-cardtable.h"
#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-finalization.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-gchandles.h"
#include "sgen/sgen-internal.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-memory-governor.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-object.h"
#include "sgen/sgen-protocol.h"
#include "sgen/sgen-roots.h"
#include "sgen/sgen-thread-info.h"
#include "sgen/sgen-thread-pool.h"
