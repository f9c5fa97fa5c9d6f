// A room of metadata/ including a higher room: the include-layer check must reject it.
#include "metadata/types/class-record.h"
