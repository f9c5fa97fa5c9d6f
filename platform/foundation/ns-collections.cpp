// NSArray and NSDictionary: immutable, holding their elements with a
// reference each. A dictionary copies its keys and finds them with isEqual:
// (after a hash comparison); it keeps its entries in insertion order, a later
// duplicate key replacing the earlier entry's object.
#include "platform/foundation/foundation-internal.h"

#include <stdlib.h>

#include <string>

namespace foundation {
namespace {

// Implements two immutable containers as runtime classes whose single ivar is a small C struct
// pointing to calloc'ed slots. The convenience constructors funnel into one constructor per class,
// which checks its input, fills the slots and returns an autoreleased object; dealloc gives back
// the references and the slots. The methods reach the struct through an offset stored when the
// class is defined, so define_collection_classes must run before any of them.
struct Elements {
  id* items;
  NSUInteger count;
};

// Parallel arrays: keys[i] belongs to objects[i]. Only the first count slots hold references;
// during construction the arrays may be longer than that.
struct Entries {
  id* keys;
  id* objects;
  NSUInteger count;
};

Class array_class = nullptr, dictionary_class = nullptr;
ptrdiff_t array_offset = 0, dictionary_offset = 0;

Elements& elements(id self) { return *ivar<Elements>(self, array_offset); }
Entries& entries(id self) { return *ivar<Entries>(self, dictionary_offset); }

// Returns zeroed slots that the caller must free, or raises.
id* allocate_slots(NSUInteger count) {
  // At the limit the request is 2^40 * 8 = 2^43 bytes, so the size passed to calloc cannot
  // overflow.
  if (count > (NSUInteger{1} << 40))
    raise("NSInvalidArgumentException", "*** collection of %lu objects is too large", count);
  // At least one slot is requested, since calloc may return null for zero and that would read as
  // out of memory.
  auto* slots = static_cast<id*>(calloc(count ? count : 1, sizeof(id)));
  if (!slots)
    raise("NSMallocException", "*** out of memory for %lu objects", count);
  return slots;
}

id array_with_objects(id cls, SEL, const id* objects, NSUInteger count) {
  if (!objects && count != 0)
    raise("NSInvalidArgumentException", "*** +[NSArray arrayWithObjects:count:]: pointer to objects array is NULL "
                                        "but length is %lu", count);
  // The whole input is checked before anything is allocated or retained, so a nil element raises
  // with nothing to undo.
  for (NSUInteger i = 0; i < count; ++i)
    if (!objects[i])
      raise("NSInvalidArgumentException", "*** +[NSArray arrayWithObjects:count:]: attempt to insert nil object "
                                          "from objects[%lu]", i);
  id* items = allocate_slots(count);
  id array = send(cls, "alloc");
  for (NSUInteger i = 0; i < count; ++i)
    items[i] = objc_retain(objects[i]);
  elements(array) = {items, count};
  return objc_autorelease(array);
}

id array_imp(id cls, SEL sel) { return array_with_objects(cls, sel, nullptr, 0); }
id array_with_object(id cls, SEL sel, id object) { return array_with_objects(cls, sel, &object, 1); }

NSUInteger array_count(id self, SEL) { return elements(self).count; }

id object_at_index(id self, SEL, NSUInteger index) {
  const Elements& e = elements(self);
  if (index >= e.count) {
    // Empty arrays get their own message because count - 1 would wrap around to a huge unsigned
    // number. With three elements, index 3 reports the bounds [0 .. 2].
    if (e.count == 0)
      raise("NSRangeException", "*** -[NSArray objectAtIndex:]: index %lu beyond bounds for empty array", index);
    raise("NSRangeException", "*** -[NSArray objectAtIndex:]: index %lu beyond bounds [0 .. %lu]", index,
          e.count - 1);
  }
  // Returned without an extra reference: the array keeps owning it.
  return e.items[index];
}

id array_description(id self, SEL) {
  const Elements& e = elements(self);
  std::string text = "(";
  for (NSUInteger i = 0; i < e.count; ++i) {
    // The separator goes before each element, so no comma trails. Elements a and b give "(", "
    // a,", "    b", ")" on four lines; an empty array gives "()".
    text += i == 0 ? "\n    " : ",\n    ";
    text += description_of(e.items[i]);
  }
  text += e.count ? "\n)" : ")";
  return vexa_ns_string(text.c_str());
}

void array_dealloc(id self, SEL) {
  Elements& e = elements(self);
  for (NSUInteger i = 0; i < e.count; ++i)
    objc_release(e.items[i]);
  free(e.items);
  // Last, because the superclass's dealloc frees the object that holds the struct e refers to.
  send_super<void>(self, array_class, "dealloc");
}

// Identity settles the match without sending a message. Otherwise isEqual: is asked only when the
// hashes agree, so a key class must give equal keys equal hashes.
bool same_key(id a, id b) {
  return a == b || (send<NSUInteger>(a, "hash") == send<NSUInteger>(b, "hash") && send<BOOL>(a, "isEqual:", b));
}

id dictionary_with_objects(id cls, SEL, const id* objects, const id* keys, NSUInteger count) {
  if ((!objects || !keys) && count != 0)
    raise("NSInvalidArgumentException", "*** +[NSDictionary dictionaryWithObjects:forKeys:count:]: NULL array "
                                        "with length %lu", count);
  for (NSUInteger i = 0; i < count; ++i)
    if (!objects[i] || !keys[i])
      raise("NSInvalidArgumentException", "*** +[NSDictionary dictionaryWithObjects:forKeys:count:]: attempt to "
                                          "insert nil %s from objects[%lu]", keys[i] ? "object" : "key", i);
  id dictionary = send(cls, "alloc");
  Entries& d = entries(dictionary);
  d.keys = allocate_slots(count);
  d.objects = allocate_slots(count);
  // Owned by the dictionary from here on, so that a key whose copy raises
  // leaves nothing behind once the dictionary is released.
  objc_autorelease(dictionary);
  // Each key is searched linearly among those already stored, so building takes quadratic time in
  // the worst case. Keys a, b, a with objects 1, 2, 3 end as a = 3, b = 2 with count 2: the third
  // pair finds slot 0 and replaces only the object, keeping the first key copy.
  for (NSUInteger i = 0; i < count; ++i) {
    NSUInteger slot = 0;
    while (slot < d.count && !same_key(d.keys[slot], keys[i]))
      ++slot;
    if (slot < d.count) {
      objc_release(d.objects[slot]);
      d.objects[slot] = objc_retain(objects[i]);
      continue;
    }
    // The copy comes with a reference of its own, so it is not retained again; dealloc releases
    // it.
    d.keys[slot] = send(keys[i], "copy");
    d.objects[slot] = objc_retain(objects[i]);
    // Raised only once both slots are filled, since dealloc releases exactly the first count
    // pairs. If copy raises, the unfinished slot is not touched.
    d.count = slot + 1;
  }
  return dictionary;
}

id dictionary_with_object(id cls, SEL sel, id object, id key) {
  return dictionary_with_objects(cls, sel, &object, &key, 1);
}

id dictionary_imp(id cls, SEL sel) { return dictionary_with_objects(cls, sel, nullptr, nullptr, 0); }

id object_for_key(id self, SEL, id key) {
  // A nil key finds nothing, and returning here keeps same_key from messaging it.
  if (!key)
    return nullptr;
  const Entries& d = entries(self);
  for (NSUInteger i = 0; i < d.count; ++i)
    if (same_key(d.keys[i], key))
      return d.objects[i];
  return nullptr;
}

NSUInteger dictionary_count(id self, SEL) { return entries(self).count; }

void dictionary_dealloc(id self, SEL) {
  Entries& d = entries(self);
  for (NSUInteger i = 0; i < d.count; ++i) {
    objc_release(d.keys[i]);
    objc_release(d.objects[i]);
  }
  free(d.keys);
  free(d.objects);
  send_super<void>(self, dictionary_class, "dealloc");
}

// The contents cannot change after construction, so another reference serves as a copy.
id copy_imp(id self, SEL) { return objc_retain(self); }
id copy_with_zone(id self, SEL, void*) { return objc_retain(self); }

}  // namespace

void define_collection_classes() {
  Class root = objc_getClass("NSObject");
  array_class = objc_allocateClassPair(root, "NSArray", 0);
  // The 3 is the alignment as a power of two, 2^3 = 8 bytes, as the pointers need. Ivars must be
  // added before the class pair is registered.
  class_addIvar(array_class, "elements", sizeof(Elements), 3, "{Elements=^@Q}");
  // Class methods live on the metaclass, so the constructors are added there.
  Class meta = object_getClass(as_id(array_class));
  method(meta, "array", array_imp, "@16@0:8");
  method(meta, "arrayWithObject:", array_with_object, "@24@0:8@16");
  method(meta, "arrayWithObjects:count:", array_with_objects, "@32@0:8r^@16Q24");
  method(array_class, "count", array_count, "Q16@0:8");
  method(array_class, "objectAtIndex:", object_at_index, "@24@0:8Q16");
  method(array_class, "description", array_description, "@16@0:8");
  method(array_class, "copy", copy_imp, "@16@0:8");
  method(array_class, "copyWithZone:", copy_with_zone, "@24@0:8^v16");
  method(array_class, "dealloc", array_dealloc, "v16@0:8");
  objc_registerClassPair(array_class);
  // Stored for elements(), which each array method uses to find its slots.
  array_offset = ivar_offset(array_class, "elements");

  dictionary_class = objc_allocateClassPair(root, "NSDictionary", 0);
  class_addIvar(dictionary_class, "entries", sizeof(Entries), 3, "{Entries=^@^@Q}");
  meta = object_getClass(as_id(dictionary_class));
  method(meta, "dictionary", dictionary_imp, "@16@0:8");
  method(meta, "dictionaryWithObject:forKey:", dictionary_with_object, "@32@0:8@16@24");
  method(meta, "dictionaryWithObjects:forKeys:count:", dictionary_with_objects, "@40@0:8r^@16r^@24Q32");
  method(dictionary_class, "objectForKey:", object_for_key, "@24@0:8@16");
  method(dictionary_class, "count", dictionary_count, "Q16@0:8");
  method(dictionary_class, "copy", copy_imp, "@16@0:8");
  method(dictionary_class, "copyWithZone:", copy_with_zone, "@24@0:8^v16");
  method(dictionary_class, "dealloc", dictionary_dealloc, "v16@0:8");
  objc_registerClassPair(dictionary_class);
  dictionary_offset = ivar_offset(dictionary_class, "entries");
}

}  // namespace foundation
