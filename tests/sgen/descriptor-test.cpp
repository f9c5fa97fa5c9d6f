// Descriptors: the worked encodings, complex-table sharing, root
// descriptors, object sizes per kind, and the descriptor walk.
#include <vector>

#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-scan-object.h"
#include "tests/sgen/sgen-test-support.h"

namespace {

using SgenDescriptors = SgenTest;
using SgenDescriptorsDeathTest = SgenDeathTest;

// Bits 14 and 15 of an array descriptor say how its elements are described, as the cases below
// show: 01 for all references, where every bit from 16 up is set, 11 for a bitmap of the element's
// words, and 00 for no pointers. Bit 15 is therefore left clear here.
constexpr uintptr_t kVectorRefsMask = (uintptr_t)1 << 14 | ~(uintptr_t)0 << 16;

// Turns the opaque pointer the descriptor makers return into an integer, so that tag bits can be
// masked and whole values compared.
uintptr_t descr(void* d) { return (uintptr_t)d; }

// A bitmap with the given bits set.
std::vector<uintptr_t> bits(std::initializer_list<int> set, int nbits) {
  // Rounds up to whole words and adds one, so data() points at a readable zero word even for an
  // empty bitmap: 0 bits give 1 word, 128 bits give 3.
  std::vector<uintptr_t> b((size_t)(nbits + 63) / 64 + 1);
  for (int i : set) b[(size_t)i / 64] |= (uintptr_t)1 << (i % 64);
  return b;
}

// The same bitmap form for one unbroken stretch of words: run(80, 20, 128) sets bits 80 to 99, all
// in the second 64-bit word.
std::vector<uintptr_t> run(int first, int count, int nbits) {
  std::vector<uintptr_t> b((size_t)(nbits + 63) / 64 + 1);
  for (int i = first; i < first + count; ++i) b[(size_t)i / 64] |= (uintptr_t)1 << (i % 64);
  return b;
}

// Compares whole descriptor values, because the low three bits are the kind and the rest is packed
// by kind. For example 10 is 1 << 3 | 2: kind 2, with bit 3 standing for word 2, the first word
// after the two header words. A pointer-free object of 16 bytes is 16 | 3 = 19, the size being a
// multiple of 8 that leaves the low bits free.
TEST_F(SgenDescriptors, ObjectAndArrayEncodings) {
  auto b2 = bits({2}, 3);
  auto none = bits({}, 0);
  // Word 80 lies too far out for a bitmap held in the descriptor itself, but an unbroken run needs
  // just its first word (bits 16 up) and its count (bits 24 up) beside the size.
  auto r = run(80, 20, 128);
  auto ref = bits({0}, 1);
  auto second = bits({1}, 2);
  struct Case {
    const char* what;
    uintptr_t got, want;
  } cases[] = {
      {"24 bytes, reference at word 2", descr(vexa_gc_make_descr_for_object(b2.data(), 3, 24)), 10},
      {"pointer-free 16", descr(vexa_gc_make_descr_for_object(none.data(), 0, 16)), 19},
      {"pointer-free 8008", descr(vexa_gc_make_descr_for_object(none.data(), 0, 8008)), 7},
      {"run of words 80-99", descr(vexa_gc_make_descr_for_object(r.data(), 100, 1024)),
       1024 | 80 << 16 | 20 << 24 | 1},
      {"size rounded up to 8", descr(vexa_gc_make_descr_for_object(none.data(), 0, 13)), 16 | 3},
      {"vector of references", descr(vexa_gc_make_descr_for_array(1, ref.data(), 1, 8)),
       5 | 8 << 3 | kVectorRefsMask},
      {"vector of 16-byte structs, reference in word 1",
       descr(vexa_gc_make_descr_for_array(1, second.data(), 2, 16)), 5 | 16 << 3 | 0b10 << 16 | 0xC000},
      {"two-dimensional byte array", descr(vexa_gc_make_descr_for_array(0, none.data(), 0, 1)), 5 | 1 << 13 | 1 << 3},
      {"pointer-free elements above 1023 bytes", descr(vexa_gc_make_descr_for_array(1, none.data(), 0, 1024)), 7},
      {"string, whatever the layout says", descr(vexa_gc_make_descr_for_string(b2.data(), 2)), 15},
      {"root bitmap of 0 words", descr(vexa_gc_make_descr_from_bitmap(none.data(), 0)), 1},
      {"root bitmap", descr(vexa_gc_make_descr_from_bitmap(b2.data(), 3)), 0b100 << 3 | 1},
      {"all references, 10 words", descr(vexa_gc_make_root_descr_all_refs(10)), 0x3FF << 3 | 1},
      {"vector root", descr(vexa_gc_make_vector_descr()), 4},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // Asking twice for the same root size must give the same descriptor.
  EXPECT_EQ(descr(vexa_gc_make_root_descr_all_refs(5)), descr(vexa_gc_make_root_descr_all_refs(5)));
}

// Layouts that fit no inline form go to a shared table, and the descriptor then refers to an entry
// there. Equal layouts must share an entry.
TEST_F(SgenDescriptors, ComplexEntriesAreSharedByIdenticalLayouts) {
  // The gaps at 81 and 83 to 98 rule out a run, and word 80 rules out an inline bitmap.
  auto gappy = bits({80, 82, 99}, 128);
  uintptr_t a = descr(vexa_gc_make_descr_for_object(gappy.data(), 100, 1024));
  // 100 and 128 bits both round up to two bitmap words with the same contents, so the differing
  // bit count must not create a second entry.
  uintptr_t b = descr(vexa_gc_make_descr_for_object(gappy.data(), 128, 1024));
  EXPECT_EQ(a & 7, (uintptr_t)DESC_TYPE_COMPLEX);
  EXPECT_EQ(a, b);
  uintptr_t* entry = sgen_get_complex_descriptor(a);
  EXPECT_EQ(entry[0], 3u);  // two bitmap words + the length word
  // entry[1] covers words 0 to 63 and entry[2] words 64 to 127, so words 80, 82 and 99 appear as
  // bits 16, 18 and 35.
  EXPECT_EQ(entry[2], (uintptr_t)1 << 16 | (uintptr_t)1 << 18 | (uintptr_t)1 << 35);

  // Large objects with references are always complex; elements above 47 words too.
  auto one = bits({2}, 3);
  EXPECT_EQ(descr(vexa_gc_make_descr_for_object(one.data(), 3, 9000)) & 7, (uintptr_t)DESC_TYPE_COMPLEX);
  auto far = bits({50}, 51);
  EXPECT_EQ(descr(vexa_gc_make_descr_for_array(1, far.data(), 51, 512)) & 7, (uintptr_t)DESC_TYPE_COMPLEX_ARR);

  // 64 reference bits do not fit beside the three kind bits, so this root needs a table entry: a
  // length word of 2, counting itself, and one bitmap word of all ones.
  uintptr_t root = descr(vexa_gc_make_root_descr_all_refs(64));
  EXPECT_EQ(root & 7, (uintptr_t)ROOT_DESC_COMPLEX);
  uintptr_t* bitmap = sgen_get_complex_descriptor_bitmap(root);
  EXPECT_EQ(bitmap[0], 2u);
  EXPECT_EQ(bitmap[1], ~(uintptr_t)0);
}

// Used for its address alone: the test checks that the same function comes back out of the
// descriptor.
void mark_nothing(void*, SgenUserMarkFuncForRoot, void*) {}

// The death test's statement runs in a child process, so its registrations do not use up the
// parent's table. A wrong kind or function ends the child through abort(), which prints no
// matching message and so still fails the test.
TEST_F(SgenDescriptorsDeathTest, UserDescriptorsAreLimitedTo16) {
  EXPECT_DEATH(
      {
        for (int i = 0; i < 17; ++i) {
          SgenDescriptor d = sgen_make_user_root_descriptor(mark_nothing);
          if ((d & 7) != ROOT_DESC_USER || sgen_get_user_descriptor_func(d) != mark_nothing) abort();
        }
      },
      "user_descriptors_next < MAX_USER_DESCRIPTORS");
}

// The three numbers are the instance size, the element size and the rank. Sizes that a descriptor
// does not carry must come from here.
const fake_sgen::Class kPlain{"Tests", "Plain", 40, 0, 0};
const fake_sgen::Class kBytes2D{"System", "Byte[,]", 0, 1, 2};
const fake_sgen::Class kStructArray{"Tests", "Big[]", 0, 512, 1};

TEST_F(SgenDescriptors, SizesPerKind) {
  auto none = bits({}, 0);
  auto refs = bits({0}, 1);
  // With a size of 9000 these references force a complex descriptor. The expected result is still
  // 40, which shows that the size is read from the class and not from the descriptor.
  auto gappy = bits({2, 4}, 5);
  alignas(8) static char buf[1024];
  // Array data starts at byte 32, so 3 references end at 32 + 24 = 56 and one 512-byte element at
  // 544. The length is in characters or elements and goes unused for kind 0.
  struct Case {
    const char* what;
    const fake_sgen::Class* klass;
    uintptr_t desc;
    int kind;  // 0 object, 1 vector, 2 string, 3 rank-2 array
    uint32_t length;
    size_t size;
  } cases[] = {
      {"run length / pointer-free", &kPlain, descr(vexa_gc_make_descr_for_object(none.data(), 0, 40)), 0, 0, 40},
      {"complex: from the class", &kPlain, descr(vexa_gc_make_descr_for_object(gappy.data(), 5, 9000)), 0, 0, 40},
      {"string of 5 characters", &kPlain, 15, 2, 5, 32},
      {"vector of 3 references", &kPlain, descr(vexa_gc_make_descr_for_array(1, refs.data(), 1, 8)), 1, 3, 56},
      {"byte[,] of 5: bounds after the elements", &kBytes2D, descr(vexa_gc_make_descr_for_array(0, none.data(), 0, 1)),
       3, 5, 56},
      {"complex array: element size from the class", &kStructArray,
       descr(vexa_gc_make_descr_for_array(1, bits({50}, 51).data(), 51, 512)), 1, 1, 544},
  };
  for (const Case& c : cases) {
    fake_sgen::VTable* vt = fake_sgen::make_vtable(c.klass, c.desc);
    GCObject* obj = c.kind == 2 ? fake_sgen::lay_string(buf, vt, c.length)
                    : c.kind == 0 ? fake_sgen::lay_object(buf, vt)
                                  : fake_sgen::lay_vector(buf, vt, c.length);
    // A rank-2 array also needs a bounds pointer. Its 5 bytes end at 37, so the bounds start at
    // the next multiple of 8, 40, and two 8-byte entries, one per dimension, end at 56.
    if (c.kind == 3) *(char**)(buf + SGEN_CLIENT_ARRAY_BOUNDS_OFFSET) = buf + 40;
    EXPECT_EQ(sgen_par_object_get_size(vt, obj), c.size) << c.what;
    fake_sgen::free_vtable(vt);
  }
}

// The slots the walk visits, as word offsets from the object start.
std::vector<long> walk(uintptr_t desc, const fake_sgen::Class* klass, uint32_t length, bool vtype = false) {
  alignas(8) static char buf[8192];
  fake_sgen::VTable* vt = fake_sgen::make_vtable(klass, desc);
  // The vector layout serves plain objects too: their descriptors do not use the length, so those
  // cases pass 0.
  GCObject* obj = fake_sgen::lay_vector(buf, vt, length);
  std::vector<long> slots;
  // Records where a slot is without reading it, so the buffer needs no valid references.
  auto visit = [&](GCObject** slot) { slots.push_back(((char*)slot - (char*)obj) / 8); };
  // A value type has no header, so the walk gets the address after the two header words. Offsets
  // are still measured from obj, so bitmap words 2 and 3 come out as 2 and 3.
  if (vtype)
    sgen::walk_descriptor<true>(buf + 16, desc, visit);
  else
    sgen::walk_descriptor<false>((char*)obj, desc, visit);
  fake_sgen::free_vtable(vt);
  return slots;
}

// Comparing whole vectors checks the order of the visits as well as the set of slots, and catches
// a slot visited twice.
TEST_F(SgenDescriptors, TheWalkVisitsTheDescribedSlotsInOrder) {
  using V = std::vector<long>;
  EXPECT_EQ(walk(descr(vexa_gc_make_descr_for_object(bits({2, 5}, 6).data(), 6, 48)), &kPlain, 0), (V{2, 5}));
  EXPECT_EQ(walk(descr(vexa_gc_make_descr_for_object(run(80, 3, 83).data(), 83, 1024)), &kPlain, 0), (V{80, 81, 82}));
  // Bits 3 and 70 sit in different bitmap words, so the walk has to add 64 when it moves on to the
  // second: 64 + 6 = 70.
  EXPECT_EQ(walk(descr(vexa_gc_make_descr_for_object(bits({3, 70}, 71).data(), 71, 1024)), &kPlain, 0), (V{3, 70}));
  EXPECT_EQ(walk(descr(vexa_gc_make_descr_for_object(bits({}, 0).data(), 0, 64)), &kPlain, 0), V{});
  // Vectors: every element word, or the bitmap's words of each element.
  EXPECT_EQ(walk(descr(vexa_gc_make_descr_for_array(1, bits({0}, 1).data(), 1, 8)), &kPlain, 3), (V{4, 5, 6}));
  // Elements start at word 4 and are two words long with the reference in their second word: 4 + 1
  // = 5, then 4 + 2 + 1 = 7.
  EXPECT_EQ(walk(descr(vexa_gc_make_descr_for_array(1, bits({1}, 2).data(), 2, 16)), &kPlain, 2), (V{5, 7}));
  EXPECT_EQ(walk(descr(vexa_gc_make_descr_for_array(1, bits({}, 0).data(), 0, 8)), &kPlain, 3), V{});
  // Complex array: the element's bitmap applied to each 512-byte element.
  EXPECT_EQ(walk(descr(vexa_gc_make_descr_for_array(1, bits({50}, 51).data(), 51, 512)), &kStructArray, 2),
            (V{4 + 50, 4 + 64 + 50}));
  // A value type: offsets count from two words before its start.
  EXPECT_EQ(walk(descr(vexa_gc_make_descr_for_object(bits({2, 3}, 4).data(), 4, 32)), &kPlain, 0, true), (V{2, 3}));
}

}  // namespace
