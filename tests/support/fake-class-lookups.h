// Stand-in for the type system's by-name lookups (classes of an image by
// namespace and name, methods of a class by name and parameter count) and for
// runtime invoke, until those layers exist. Classes and methods are opaque
// pointers chosen by the test; invocations are recorded and answered by a
// handler the test installs.
#pragma once

#include <functional>
#include <string>

#include "metadata/types.h"
#include "utils/error.h"

namespace fake_class_lookups {

// Makes (namespace, name) answer `klass` in any image.
void define_class(const std::string& name_space, const std::string& name, VexaClass* klass);
// Makes (klass, name, param_count) answer `method`.
void define_method(VexaClass* klass, const std::string& name, int param_count, VexaMethod* method);
using InvokeHandler = std::function<VexaObject*(VexaMethod* method, void* obj, void** params, VexaError* error)>;
void set_invoke_handler(InvokeHandler handler);
// Number of class lookups by name so far (found or not).
int class_lookups();
// Forgets every definition, the handler and the counters.
void reset();

}  // namespace fake_class_lookups
