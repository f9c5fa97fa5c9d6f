// An engine sub-room including a higher one: the include-layer check must reject it.
#include "mini/engine/aot/aot-loader.h"
