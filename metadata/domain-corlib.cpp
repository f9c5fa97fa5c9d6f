// The core library's image as cached in `vexa_defaults`. Kept in a file of its
// own: programs that link a stand-in core-library answer (tests of lower
// layers) define this symbol themselves and never pull this file in.
#include "metadata/domain.h"

extern "C" VexaImage* vexa_get_corlib(void) { return vexa_defaults.corlib; }
