/* Pieces of the print/log layer shared with the runtime logger. */
#ifndef VEXA_EGLIB_OUTPUT_INTERNAL_H
#define VEXA_EGLIB_OUTPUT_INTERNAL_H

#include "eglib/glib.h"

namespace vexaeg {

// Writes "<domain>: <level name>: <message>" (no domain: "<level name>: <message>")
// to the system log at the type of the level, when that type is enabled.
void os_log_message(const char* log_domain, GLogLevelFlags level, const char* message);

// "error", "critical", "warning", "message", "info", "debug" or "unknown".
const char* log_level_name(GLogLevelFlags level);

}  // namespace vexaeg

#endif
