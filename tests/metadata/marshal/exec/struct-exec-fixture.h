// The classes of the structure fixture assembly, which the binary's runtime
// opened before its first test.
#pragma once

#include "metadata/types/class-record.h"

namespace struct_exec {

// The class Exec.<name> of the fixture (a test failure when missing).
VexaClass* find(const char* name);

}  // namespace struct_exec
