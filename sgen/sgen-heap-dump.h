// The heap dump ("heap-dump=<file>"): after every collection, one element
// per collection with the memory pools' usage, the pinned bytes and objects,
// the occupied runs of the nursery, the major heap's occupancy per size
// class and per block, and the large objects. Written by the collecting
// thread with the world stopped.
#pragma once

#include <stdio.h>

struct GCObject;

extern "C" {
// Opens the dump (created or truncated) and turns the pinning statistics on;
// a file that cannot be opened leaves both off.
void sgen_debug_enable_heap_dump(const char* filename);
// Writes one collection element; nothing when no dump is open.
void sgen_debug_dump_heap(const char* type, int num, const char* reason);
void sgen_dump_section(FILE* file, const char* type, char* start, char* end);
void sgen_dump_occupied(FILE* file, char* start, char* end, char* section_start);
}
