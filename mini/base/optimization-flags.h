// The optimisation bit set (VexaOptimizationFlags) and its option-text parser.
// Start-up computes the default set once; every compilation carries it.
#pragma once

#include <stdint.h>

enum : uint32_t {
#define VEXA_OPT(bit, name, constant, desc) VEXA_OPT_##constant = 1u << (bit),
#include "mini/base/optimization-flags.def"
#undef VEXA_OPT
};
enum { VEXA_OPT_COUNT = 30 };

// The default set before the processor adjustment, and what "all" selects
// (every bit but precomp, gsharedvt and unsafe, the two unnamed top bits included).
#define VEXA_OPT_DEFAULT 0x165129ffu
#define VEXA_OPT_ALL 0xf6fdffffu

extern "C" {
typedef uint32_t VexaOptimizationFlags;

// The option name and the description of bit `bit` (0-29), or null.
const char* vexa_optimization_name(int bit);
const char* vexa_optimization_description(int bit);

// Comma-separated option text: "name" adds a bit, "-name" removes it, a piece
// beginning with "all" selects VEXA_OPT_ALL (or nothing after "-"). An unknown
// name prints "Invalid optimization name `%s'\n" and exits with status 1.
VexaOptimizationFlags parse_optimizations(VexaOptimizationFlags opt, const char* text, int cpu_opts);
VexaOptimizationFlags vexa_parse_default_optimizations(const char* text);

// The back end's processor-dependent bits: returns the bits to add and stores
// the bits to remove (cmov without conditional moves, fcmov without the x87
// ones) in *exclude_mask.
uint32_t vexa_arch_cpu_optimizations(uint32_t* exclude_mask);
}
