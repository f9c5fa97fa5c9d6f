// One entry per OpenSSL function the stand-ins call (openssl-functions.def),
// under the function's own name, bound at its first call (lazy-entry.inc).
#include "lazy-entry.inc"

        .bss
        .balign 8
        .globl  vexa_openssl_slots
        .hidden vexa_openssl_slots
vexa_openssl_slots:
#define VEXA_OPENSSL_CRYPTO(name) slot_##name: .zero 8;
#define VEXA_OPENSSL_SSL(name) slot_##name: .zero 8;
#include "openssl-functions.def"
#undef VEXA_OPENSSL_CRYPTO
#undef VEXA_OPENSSL_SSL

        .text
#define VEXA_OPENSSL_CRYPTO(name) LAZY_ENTRY(name, slot_##name)
#define VEXA_OPENSSL_SSL(name) LAZY_ENTRY(name, slot_##name)
#include "openssl-functions.def"

        .section .note.GNU-stack, "", @progbits
