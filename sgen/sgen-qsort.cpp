// Quicksort over fixed-size elements with a comparison function (the major
// heap sorts its block lists with it). Median of three, a pivot copy, and
// recursion on the smaller side only, so the depth stays logarithmic.
#include <alloca.h>
#include <string.h>

#include "sgen/sgen-public.h"

namespace {

struct Sorter {
  char* base;
  size_t width;
  int (*compare)(const void*, const void*);
  char* pivot;
  char* tmp;

  char* at(ptrdiff_t i) const { return base + (size_t)i * width; }
  bool below(ptrdiff_t a, ptrdiff_t b) const { return compare(at(a), at(b)) < 0; }
  void swap(ptrdiff_t a, ptrdiff_t b) {
    memcpy(tmp, at(a), width);
    memcpy(at(a), at(b), width);
    memcpy(at(b), tmp, width);
  }

  void sort(ptrdiff_t first, ptrdiff_t last) {
    while (first < last) {
      ptrdiff_t mid = first + (last - first) / 2;
      if (last - first >= 2 && below(mid, first)) swap(mid, first);
      if (below(last, first)) swap(last, first);
      if (below(last, mid)) swap(last, mid);
      memcpy(pivot, at(mid), width);
      ptrdiff_t i = first, j = last;
      for (;;) {
        while (i <= j && compare(at(i), pivot) <= 0) ++i;
        while (j >= i && compare(at(j), pivot) > 0) --j;
        if (j < i) break;
        if (i != j) swap(i, j);
        if (mid == j) mid = i;
        ++i;
        --j;
      }
      // Element j is not above the pivot: it takes the pivot's old place and
      // the pivot lands at j, its final position.
      memcpy(at(mid), at(j), width);
      memcpy(at(j), pivot, width);
      if (j - 1 - first < last - i) {
        sort(first, j - 1);
        first = i;
      } else {
        sort(i, last);
        last = j - 1;
      }
    }
  }
};
}  // namespace

extern "C" void sgen_qsort(void* base, size_t nel, size_t width, int (*compar)(const void*, const void*)) {
  if (nel < 2) return;
  // Two scratch elements: the pivot copy and swap space.
  auto* scratch = (char*)alloca(2 * width);
  Sorter s{(char*)base, width, compar, scratch, scratch + width};
  s.sort(0, (ptrdiff_t)nel - 1);
}
