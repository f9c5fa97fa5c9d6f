// A room of mini/ including a higher room: the include-layer check must reject it.
#include "mini/codegen/codegen.h"
