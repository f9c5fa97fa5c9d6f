// The platform-invoke override: the runtime asks it first how to bind a
// platform invoke. The runtime libraries this executable links in, and
// "__Internal", resolve to the executable's own exported entry points; the
// Objective-C message sends resolve to variants that catch Objective-C
// exceptions. Null lets the runtime search on its own.
#pragma once

extern "C" {
void* tavrine_pinvoke_override(const char* library_name, const char* entry_point_name);
}
