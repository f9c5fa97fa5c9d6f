// Filling `vexa_defaults` from an opened core library: the image, then every
// well-known class in the table's order (Byte before SByte and the other
// signed types before their unsigned partners, so that the unsigned classes
// find their cast classes already loaded). A missing class that the runtime
// cannot run without stops the process; a "try" entry may stay null. Two
// steps interrupt the walk: the core library's friend assemblies are read
// after CriticalFinalizerObject, and Array is initialised after Attribute.
#include "metadata/loader/assembly-refs.h"
#include "metadata/types/class-internals.h"
#include "metadata/image/image.h"
#include "metadata/loader/domain.h"

extern "C" {

void vexa_class_fill_defaults(VexaImage* corlib) {
  vexa_defaults.corlib = corlib;
  for (size_t i = 0; i < vexa_defaults_class_table_size; i++) {
    const VexaDefaultsClassEntry* entry = &vexa_defaults_class_table[i];
    VexaClass** slot = vexa_defaults_slot(entry);
    *slot = entry->is_try ? vexa_class_try_load_from_name(corlib, entry->name_space, entry->name)
                          : vexa_class_load_from_name(corlib, entry->name_space, entry->name);
    if (slot == &vexa_defaults.critical_finalizer_object && corlib->assembly) vexa_assembly_load_friends(corlib->assembly);
    if (slot == &vexa_defaults.attribute_class) vexa_class_init_internal(vexa_defaults.array_class);
  }
  vexa_defaults.internal_thread_class = vexa_defaults.thread_class;
}

}  // extern "C"
