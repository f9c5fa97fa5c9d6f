// One entry per ICU function the platform code calls (icu-functions.def),
// bound at its first call (lazy-entry.inc). ICU's headers rename every
// function with the version suffix of the installed ICU ("ucol_open" is
// linked as "ucol_open_72"); the entries take the same names from the same
// headers' version macro.
#include <unicode/uvernum.h>

#include "lazy-entry.inc"

        .bss
        .balign 8
        .globl  vexa_icu_slots
        .hidden vexa_icu_slots
vexa_icu_slots:
#define VEXA_ICU_UC(name) slot_##name: .zero 8;
#define VEXA_ICU_I18N(name) slot_##name: .zero 8;
#include "icu-functions.def"
#undef VEXA_ICU_UC
#undef VEXA_ICU_I18N

        .text
#define VEXA_ICU_UC(name) LAZY_ENTRY(U_ICU_ENTRY_POINT_RENAME(name), slot_##name)
#define VEXA_ICU_I18N(name) LAZY_ENTRY(U_ICU_ENTRY_POINT_RENAME(name), slot_##name)
#include "icu-functions.def"

        .section .note.GNU-stack, "", @progbits
