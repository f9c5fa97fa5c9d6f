// The size of one element of an array class: the one type-system question the
// collector core asks directly (through metadata/objects/sgen-client.h), so
// that the core sees this declaration and nothing else of the type system.
// Defined with the other size queries (class-queries.cpp).
#pragma once

#include <stdint.h>

struct VexaClass;

extern "C" {
// The element size of the array class `array_class` (rank above 0),
// computing the class's field layout first when it is not done yet.
int32_t vexa_array_element_size(VexaClass* array_class);
}
