// Stand-in for the profiler's code-chunk events, which the code manager
// raises. Counts the events and remembers the last chunk so tests can check them.
#include <atomic>
#include <cstdint>

extern "C" {
std::atomic<int> fake_profiler_chunks_created;
std::atomic<int> fake_profiler_chunks_destroyed;
std::atomic<void*> fake_profiler_last_chunk;
std::atomic<uintptr_t> fake_profiler_last_chunk_size;

void vexa_profiler_raise_jit_chunk_created(void* chunk, uintptr_t size) {
  fake_profiler_chunks_created++;
  fake_profiler_last_chunk = chunk;
  fake_profiler_last_chunk_size = size;
}

void vexa_profiler_raise_jit_chunk_destroyed(void* chunk) {
  fake_profiler_chunks_destroyed++;
  fake_profiler_last_chunk = chunk;
}
}
