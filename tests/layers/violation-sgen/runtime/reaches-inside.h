// A client reaching past the collector's face: the include-layer check must reject it.
#include "sgen/sgen-gc.h"
