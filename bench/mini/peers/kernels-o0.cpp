// The kernels as g++ compiles them at -O0 (the flag is set on this file).
#define PEER(n) n##_o0
#include "kernels.inc"
