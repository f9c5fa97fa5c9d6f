// The array element size the collector asks the type system for, read from
// the fake class: for programs of the fake client that do not link the type
// system (those that do take its definition over real class records).
#include "tests/support/fake-sgen-client.h"

extern "C" int32_t vexa_array_element_size(VexaClass* array_class) {
  return ((const fake_sgen::Class*)array_class)->element_size;
}
