// Recording wrappers around the type system's lookups by name and runtime
// invoke (metadata/loader/type-system.h), for tests of the code that asks the
// core library for a class or a method and calls it. The test program is
// linked with `recording_type_system` (--wrap for the four functions): each
// lookup by name is counted and handed to the real type system, unless the
// test hid the name; an invocation goes to the handler the test installed, or
// to the real runtime invoke when none is.
#pragma once

#include <functional>
#include <string>

#include "metadata/loader/type-system.h"

namespace recording_type_system {

// Number of lookups of the class `name_space`.`name` so far (found or not).
int class_lookups(const std::string& name_space, const std::string& name);
// Makes the lookups of methods named `name` answer null (empty: none hidden).
void hide_method(const std::string& name);

using InvokeHandler = std::function<VexaObject*(VexaMethod* method, void* obj, void** params, VexaError* error)>;
// Sends every runtime invoke to `handler` (null: to the real runtime invoke).
void set_invoke_handler(InvokeHandler handler);

}  // namespace recording_type_system
