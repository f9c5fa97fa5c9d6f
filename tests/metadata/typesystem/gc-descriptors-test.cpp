// Reference bitmaps decoded against hand tables over the gc fixture (words
// counted from the object header, or from the unboxed value with offset -2,
// or from the static area), and the GC descriptors of classes, arrays and
// strings compared with the collector's descriptors of the same bitmaps.
#include <string>
#include <vector>

#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/objects/gc-descriptors.h"
#include "typesystem-fixture.h"
#include "utils/collector-services.h"

namespace {

using namespace ts_test;

// Checks the reference bitmaps of classes and the descriptors built from them, on classes that
// ready has looked up and initialised so that offsets and sizes are set. The bitmap tests turn the
// computed words into bit numbers with set_bits and compare them with lists written by hand. The
// descriptor tests write the bitmap itself by hand, pass it to the collector's constructors and
// expect the same value in gc_descr.
VexaImage* gc() { return fixture("Gc.dll"); }

// Returns null when the name is not found. A class that fails to initialise still comes back, so
// HandTables asks failure(k) before it relies on the layout.
VexaClass* ready(const char* name) {
  VexaClass* k = find(gc(), name);
  if (k) vexa_class_init_internal(k);
  return k;
}

// Bit i is bit i % 64 of word i / 64: 258 is bit 2 of word 4.
std::vector<int> set_bits(const uintptr_t* bitmap, int size) {
  std::vector<int> out;
  for (int i = 0; i < size; i++)
    if (bitmap[i / 64] & ((uintptr_t)1 << (i % 64))) out.push_back(i);
  return out;
}

TEST(GcBitmaps, HandTables) {
  struct Case {
    const char* klass;
    // With -2 the two header words drop out: bits 2 to 5 of G.Four become 0 to 3.
    int offset;
    std::vector<int> bits;
    bool allocated;
  } cases[] = {
      {"G.NoRefs", 0, {}, false},
      {"G.Refs", 0, {2, 4}, false},  // the enum field is a plain word
      {"G.Pair", -2, {1}, false},
      {"G.HoldsPair", 0, {4}, false},
      {"G.Big", 0, {2, 258}, true},
      {"G.Four", 0, {2, 3, 4, 5}, false},
      {"G.Four", -2, {0, 1, 2, 3}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.klass) + " offset " + std::to_string(c.offset));
    VexaClass* k = ready(c.klass);
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(failure(k), "");
    uintptr_t buffer[kVexaBitmapBufferWords] = {};
    int max_set = 0;
    uintptr_t* bitmap = vexa_class_compute_bitmap(k, buffer, kVexaBitmapBufferBits, c.offset, &max_set, 0);
    EXPECT_EQ(bitmap != buffer, c.allocated);
    // An allocated bitmap is read for one bit per 8-byte word of the instance, since the buffer's
    // length says nothing about its size.
    const int size = bitmap == buffer ? kVexaBitmapBufferBits : k->instance_size / 8;
    EXPECT_EQ(set_bits(bitmap, size), c.bits);
    EXPECT_EQ(max_set, c.bits.empty() ? 0 : c.bits.back());
    // A bitmap other than buffer belongs to the caller, who must free it.
    if (bitmap != buffer) vexaeg_g_free(bitmap);
  }
}

TEST(GcBitmaps, ParentsAndStatics) {
  VexaClass* more = ready("G.MoreRefs");
  ASSERT_NE(more, nullptr);
  uintptr_t buffer[kVexaBitmapBufferWords] = {};
  int max_set = 0;
  vexa_class_compute_bitmap(more, buffer, kVexaBitmapBufferBits, 0, &max_set, 0);
  VexaClassField* own = vexa_class_get_field_from_name(more, "more");
  // set_bits lists bits in ascending order, so this also requires the field more to lie past word
  // 4.
  EXPECT_EQ(set_bits(buffer, kVexaBitmapBufferBits), (std::vector<int>{4, own->offset / 8}));

  // Statics: only the static reference; literals and instance fields do not count.
  VexaClass* statics = ready("G.Statics");
  uintptr_t sbuffer[kVexaBitmapBufferWords] = {};
  max_set = 0;
  vexa_class_compute_bitmap(statics, sbuffer, kVexaBitmapBufferBits, 0, &max_set, 1);
  VexaClassField* s_ref = vexa_class_get_field_from_name(statics, "s_ref");
  EXPECT_EQ(set_bits(sbuffer, kVexaBitmapBufferBits), std::vector<int>{s_ref->offset / 8});
}

TEST(GcDescriptors, ClassesArraysAndStrings) {
  uintptr_t none[1] = {0};
  VexaClass* no_refs = ready("G.NoRefs");
  vexa_class_compute_gc_descriptor(no_refs);
  EXPECT_EQ(no_refs->gc_descr,
            reinterpret_cast<uintptr_t>(vexa_gc_make_descr_for_object(none, 1, (size_t)no_refs->instance_size)));

  // Words 2 and 4, as in HandTables; the length 5 passed below is the highest bit plus one.
  uintptr_t refs_bits[1] = {(1u << 2) | (1u << 4)};
  VexaClass* refs = ready("G.Refs");
  vexa_class_compute_gc_descriptor(refs);
  EXPECT_EQ(refs->gc_descr,
            reinterpret_cast<uintptr_t>(vexa_gc_make_descr_for_object(refs_bits, 5, (size_t)refs->instance_size)));

  VexaClass* string_class = vexa_defaults.string_class;
  vexa_class_compute_gc_descriptor(string_class);
  EXPECT_EQ(string_class->gc_descr, reinterpret_cast<uintptr_t>(vexa_gc_make_descr_for_string(none, 2)));

  uintptr_t one[1] = {1};
  VexaClass* objects = vexa_class_create_array(vexa_defaults.object_class, 1);
  vexa_class_compute_gc_descriptor(objects);
  EXPECT_EQ(objects->gc_descr, reinterpret_cast<uintptr_t>(vexa_gc_make_descr_for_array(1, one, 1, 8)));

  // The value 2 sets bit 1: the reference is the second word of an unboxed G.Pair, which takes 2
  // words or 16 bytes per element.
  uintptr_t pair_bits[1] = {2};
  VexaClass* pairs = vexa_class_create_array(ready("G.Pair"), 2);
  vexa_class_compute_gc_descriptor(pairs);
  EXPECT_EQ(pairs->gc_descr, reinterpret_cast<uintptr_t>(vexa_gc_make_descr_for_array(0, pair_bits, 2, 16)));
}

}  // namespace
