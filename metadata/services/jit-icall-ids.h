// The fixed ids of the JIT internal calls (jit-icall-ids.def beside this
// header), for every layer that names a helper by its id: the IL wrappers and
// allocators the marshalling and collector layers emit, and the back end,
// which names the helper a patch calls without needing the registry.
#pragma once

extern "C" {

typedef enum {
#define VEXA_JIT_ICALL(id, name, func, sig, no_wrapper, symbol, registrar) VEXA_JIT_ICALL_##name = id,
#include "metadata/services/jit-icall-ids.def"
#undef VEXA_JIT_ICALL
} VexaJitICallId;

}  // extern "C"

// The tables that hold the rows of one registrar expand the id list through
// a choice by registrar: VEXA_JIT_ICALL_BY_##registrar(a, b, c, d, e, f, g)
// is the argument in the registrar's position (STARTUP, HOST, STUB,
// EMULATION, MARSHAL, COLLECTOR, NONE). Passing a row macro's name in the
// wanted positions and VEXA_JIT_ICALL_SKIP in the others, then the row's
// arguments, expands the wanted rows only.
#define VEXA_JIT_ICALL_BY_STARTUP(startup, host, stub, emulation, marshal, collector, none) startup
#define VEXA_JIT_ICALL_BY_HOST(startup, host, stub, emulation, marshal, collector, none) host
#define VEXA_JIT_ICALL_BY_STUB(startup, host, stub, emulation, marshal, collector, none) stub
#define VEXA_JIT_ICALL_BY_EMULATION(startup, host, stub, emulation, marshal, collector, none) emulation
#define VEXA_JIT_ICALL_BY_MARSHAL(startup, host, stub, emulation, marshal, collector, none) marshal
#define VEXA_JIT_ICALL_BY_COLLECTOR(startup, host, stub, emulation, marshal, collector, none) collector
#define VEXA_JIT_ICALL_BY_NONE(startup, host, stub, emulation, marshal, collector, none) none
#define VEXA_JIT_ICALL_SKIP(...)
