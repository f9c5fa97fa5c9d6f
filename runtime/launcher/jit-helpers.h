// The JIT helpers that live outside the engine, as start-up asks for them.
#pragma once

namespace launcher {

// The function of the JIT helper internal call `id`, or null.
const void* jit_helper(int id);

}  // namespace launcher
