// One entry per GSS-API function the security shims call (gss-functions.def),
// under the function's own name, bound at its first call (lazy-entry.inc).
#include "lazy-entry.inc"

        .bss
        .balign 8
        .globl  vexa_gss_slots
        .hidden vexa_gss_slots
vexa_gss_slots:
#define VEXA_GSS(name) slot_##name: .zero 8;
#include "gss-functions.def"
#undef VEXA_GSS

        .text
#define VEXA_GSS(name) LAZY_ENTRY(name, slot_##name)
#include "gss-functions.def"

        .section .note.GNU-stack, "", @progbits
