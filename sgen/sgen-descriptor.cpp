// Descriptor builders. A layout becomes, in order of preference: pointer-free
// (size inline), a small bitmap of words 2-62, a run of consecutive reference
// words, or an entry of the complex table. Arrays become vector descriptors
// (element size and an element bitmap of up to 48 words inline) or complex
// arrays. The complex table is an array list of words; an entry is its length
// (bitmap words + 1) followed by the bitmap, entries are shared by identical
// layouts and never freed, and new ones are added under the GC lock.
#include "sgen/sgen-descriptor.h"

#include <atomic>

#include "sgen/sgen-array-list.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-internal.h"

namespace {

constexpr int kWordBits = 64;

SgenArrayList complex_descriptors = {{}, {}, {}, {}, nullptr, nullptr, nullptr, INTERNAL_MEM_COMPLEX_DESCRIPTORS};

// Registered by start-up and by the runtime's thread statics; a racing
// duplicate registration is not expected, so plain relaxed words suffice.
std::atomic<SgenUserRootMarkFunc> user_descriptors[MAX_USER_DESCRIPTORS];
std::atomic<int> user_descriptors_next;
// All-references root descriptors per word count below 32 (0 = not built).
std::atomic<SgenDescriptor> all_ref_root_descrs[32];

struct BitmapFacts {
  int first_set = -1, last_set = -1, num_set = 0;
};

BitmapFacts scan_bitmap(const uintptr_t* bitmap, int numbits) {
  BitmapFacts f;
  for (int i = 0; i < numbits; ++i) {
    if (bitmap[i / kWordBits] & ((uintptr_t)1 << (i % kWordBits))) {
      if (f.first_set < 0) f.first_set = i;
      f.last_set = i;
      ++f.num_set;
    }
  }
  return f;
}

uintptr_t* complex_slot(uint32_t index) {
  if (index >= complex_descriptors.capacity.load()) SGEN_FATAL("Why are we accessing an entry that is not allocated");
  return (uintptr_t*)sgen_array_list_get_slot(&complex_descriptors, index);
}

// Index of the entry whose bitmap words equal words[0 .. nwords-2], or the
// end of the list. Called under the GC lock.
uint32_t find_complex_descriptor(const uintptr_t* words, uint32_t nwords) {
  uint32_t end = complex_descriptors.next_slot.load();
  for (uint32_t i = 0; i < end;) {
    uintptr_t* entry = complex_slot(i);
    if (entry[0] == 0) {  // a slot skipped at a bucket's end
      ++i;
      continue;
    }
    bool same = entry[0] == nwords;
    for (uint32_t j = 0; same && j + 1 < nwords; ++j) same = entry[j + 1] == words[j];
    if (same) return i;
    i += (uint32_t)entry[0];
  }
  return end;
}

// Index of an entry for the first numbits bits of bitmap, shared with an
// identical existing entry.
uint32_t alloc_complex_descriptor(const uintptr_t* bitmap, int numbits) {
  uint32_t nwords = (uint32_t)(numbits + kWordBits - 1) / kWordBits + 1;
  // Bits beyond numbits are not part of the layout.
  auto* words = (uintptr_t*)vexaeg_malloc0(sizeof(uintptr_t) * nwords);
  for (uint32_t j = 0; j + 1 < nwords; ++j) {
    int bits_left = numbits - (int)j * kWordBits;
    words[j] = bits_left >= kWordBits ? bitmap[j] : bitmap[j] & (((uintptr_t)1 << bits_left) - 1);
  }
  sgen_gc_lock();
  uint32_t index = find_complex_descriptor(words, nwords);
  if (index == complex_descriptors.next_slot.load()) {
    index = sgen_array_list_alloc_block(&complex_descriptors, nwords);
    uintptr_t* entry = complex_slot(index);
    entry[0] = nwords;
    for (uint32_t j = 0; j + 1 < nwords; ++j) entry[j + 1] = words[j];
  }
  sgen_gc_unlock();
  vexaeg_g_free(words);
  return index;
}

SgenDescriptor root_descr_from_bitmap(const uintptr_t* bitmap, int numbits) {
  if (numbits == 0) return ROOT_DESC_BITMAP;
  if (numbits <= 60) return (bitmap[0] << LOW_TYPE_BITS) | ROOT_DESC_BITMAP;
  return ((SgenDescriptor)alloc_complex_descriptor(bitmap, numbits) << LOW_TYPE_BITS) | ROOT_DESC_COMPLEX;
}

}  // namespace

extern "C" void sgen_init_descriptors(void) {}

extern "C" void* vexa_gc_make_descr_for_object(uintptr_t* bitmap, int numbits, size_t obj_size) {
  SgenDescriptor size = SGEN_ALIGN_UP(obj_size);
  BitmapFacts f = scan_bitmap(bitmap, numbits);
  if (f.num_set == 0)
    return (void*)(size <= SGEN_MAX_SMALL_OBJ_SIZE ? size | DESC_TYPE_SMALL_PTRFREE : (SgenDescriptor)DESC_TYPE_LARGE_PTRFREE);
  if (f.last_set <= 62 && size <= SGEN_MAX_SMALL_OBJ_SIZE)
    return (void*)(((bitmap[0] & ~(uintptr_t)3) << 1) | DESC_TYPE_SMALL_BITMAP);
  if (size <= SGEN_MAX_SMALL_OBJ_SIZE && f.first_set <= 255 && f.num_set <= 255 &&
      f.first_set + f.num_set == f.last_set + 1)
    return (void*)(size | (SgenDescriptor)f.first_set << RUN_LENGTH_FIRST_SHIFT |
                   (SgenDescriptor)f.num_set << RUN_LENGTH_COUNT_SHIFT | DESC_TYPE_RUN_LENGTH);
  return (void*)(((SgenDescriptor)alloc_complex_descriptor(bitmap, f.last_set + 1) << LOW_TYPE_BITS) |
                 DESC_TYPE_COMPLEX);
}

extern "C" void* vexa_gc_make_descr_for_array(int vector, uintptr_t* elem_bitmap, int numbits, size_t elem_size) {
  SgenDescriptor desc = DESC_TYPE_VECTOR | (vector ? 0 : VECTOR_SUBTYPE_NOBOUNDS_MASK);
  BitmapFacts f = scan_bitmap(elem_bitmap, numbits);
  if (f.num_set == 0)
    return (void*)(elem_size <= VECTOR_ELSIZE_MASK ? desc | elem_size << VECTOR_ELSIZE_SHIFT
                                                   : (SgenDescriptor)DESC_TYPE_LARGE_PTRFREE);
  if (elem_size <= VECTOR_ELSIZE_MASK) {
    desc |= elem_size << VECTOR_ELSIZE_SHIFT;
    if ((size_t)f.num_set * sizeof(void*) == elem_size) return (void*)(desc | VECTOR_REFS_MASK);
    if (f.last_set < VECTOR_BITMAP_SIZE)
      return (void*)(desc | elem_bitmap[0] << VECTOR_BITMAP_SHIFT | VECTOR_KIND_BITMAP << VECTOR_INFO_SHIFT);
  }
  return (void*)(((SgenDescriptor)alloc_complex_descriptor(elem_bitmap, f.last_set + 1) << LOW_TYPE_BITS) |
                 DESC_TYPE_COMPLEX_ARR);
}

extern "C" void* vexa_gc_make_descr_for_string(uintptr_t* /*bitmap*/, int /*numbits*/) {
  return (void*)SGEN_DESC_STRING;
}

extern "C" void* vexa_gc_make_descr_from_bitmap(uintptr_t* bitmap, int numbits) {
  return (void*)root_descr_from_bitmap(bitmap, numbits);
}

extern "C" void* vexa_gc_make_vector_descr(void) { return (void*)(SgenDescriptor)ROOT_DESC_VECTOR; }

extern "C" void* vexa_gc_make_root_descr_all_refs(int numbits) {
  if (numbits < 32) {
    SgenDescriptor cached = all_ref_root_descrs[numbits].load(std::memory_order_relaxed);
    if (cached) return (void*)cached;
  }
  int nwords = numbits / kWordBits + 1;
  auto* bitmap = (uintptr_t*)vexaeg_malloc0(sizeof(uintptr_t) * (size_t)nwords);
  for (int i = 0; i < nwords; ++i) {
    int bits_left = numbits - i * kWordBits;
    bitmap[i] = bits_left >= kWordBits ? ~(uintptr_t)0 : ((uintptr_t)1 << bits_left) - 1;
  }
  SgenDescriptor descr = root_descr_from_bitmap(bitmap, numbits);
  vexaeg_g_free(bitmap);
  if (numbits < 32) all_ref_root_descrs[numbits].store(descr, std::memory_order_relaxed);
  return (void*)descr;
}

extern "C" SgenDescriptor sgen_make_user_root_descriptor(SgenUserRootMarkFunc marker) {
  int slot = user_descriptors_next.load(std::memory_order_relaxed);
  SGEN_ASSERT_TEXT(slot < MAX_USER_DESCRIPTORS, "user_descriptors_next < MAX_USER_DESCRIPTORS");
  user_descriptors[slot].store(marker, std::memory_order_relaxed);
  user_descriptors_next.store(slot + 1, std::memory_order_relaxed);
  return ((SgenDescriptor)slot << LOW_TYPE_BITS) | ROOT_DESC_USER;
}

extern "C" void* vexa_gc_make_root_descr_user(SgenUserRootMarkFunc marker) {
  return (void*)sgen_make_user_root_descriptor(marker);
}

extern "C" uintptr_t* sgen_get_complex_descriptor(SgenDescriptor desc) {
  return complex_slot((uint32_t)(desc >> LOW_TYPE_BITS));
}

extern "C" uintptr_t* sgen_get_complex_descriptor_bitmap(SgenDescriptor desc) {
  return complex_slot((uint32_t)(desc >> LOW_TYPE_BITS));
}

extern "C" SgenUserRootMarkFunc sgen_get_user_descriptor_func(SgenDescriptor desc) {
  return user_descriptors[desc >> LOW_TYPE_BITS].load(std::memory_order_relaxed);
}
