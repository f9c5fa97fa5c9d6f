// The kernels as g++ compiles them at -O2 (the flag is set on this file).
#define PEER(n) n##_o2
#include "kernels.inc"
