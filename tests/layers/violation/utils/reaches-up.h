// A lower layer including a higher one: the include-layer check must reject it.
#include "metadata/image/image.h"
