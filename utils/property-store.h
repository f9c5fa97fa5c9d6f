/*
 * The property store: values attached to objects by (object, property id)
 * without touching the objects. One hash table from property id to a second
 * table from object to value. The values themselves are never freed here. No
 * locking: callers serialise access.
 */
#ifndef VEXA_UTILS_PROPERTY_STORE_H
#define VEXA_UTILS_PROPERTY_STORE_H

#include "eglib/glib.h"

VEXAEG_BEGIN_DECLS

typedef struct {
  GHashTable* hash; /* property id -> (object -> value) */
} VexaPropertyHash;

VexaPropertyHash* vexa_property_hash_new(void);
void vexa_property_hash_destroy(VexaPropertyHash* hash);
/* An existing entry for (object, property) gets the new value. */
void vexa_property_hash_insert(VexaPropertyHash* hash, void* object, uint32_t property, void* value);
void* vexa_property_hash_lookup(VexaPropertyHash* hash, void* object, uint32_t property);
/* Removes the object from every property. */
void vexa_property_hash_remove_object(VexaPropertyHash* hash, void* object);

VEXAEG_END_DECLS

#endif /* VEXA_UTILS_PROPERTY_STORE_H */
