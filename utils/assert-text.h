// An invariant check whose report quotes a given condition text, for checks
// whose report text differs from their C++ spelling (atomics, helper calls).
#pragma once

#include "eglib/glib.h"

#define vexa_assert_text(expr, text)                                   \
  do {                                                                 \
    if (G_UNLIKELY(!(expr))) vexa_assertion_message(__FILE__, __LINE__, text); \
  } while (0)
