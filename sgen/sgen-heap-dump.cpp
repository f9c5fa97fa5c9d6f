// The heap dump (see sgen-heap-dump.h). The file is a plain buffered stream,
// never flushed or closed by the collector: its contents reach the disk as
// the buffer fills and at process exit. Class names lose the characters that
// would end an attribute or an element ('"', '<', '>'), and so do
// namespaces, so that the file stays readable.
#include "sgen/sgen-heap-dump.h"

#include <string.h>

#include "metadata/objects/sgen-client.h"
#include "sgen/sgen-conf.h"
#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-internal.h"
#include "sgen/sgen-los.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-object.h"
#include "sgen/sgen-pinning-stats.h"
#include "utils/image-services.h"

namespace {

FILE* heap_dump_file;

// The text without '"', '<' and '>', cut after 1023 characters.
const char* attribute_text(const char* text, char (&buffer)[1024]) {
  size_t n = 0;
  for (const char* c = text; *c && n < sizeof buffer - 1; ++c)
    if (*c != '"' && *c != '<' && *c != '>') buffer[n++] = *c;
  buffer[n] = 0;
  return buffer;
}

void dump_object(GCObject* obj, bool with_location) {
  GCVTable vt = sgen_object_vtable(obj);
  const size_t size = sgen_par_object_get_size(vt, obj);
  char space[1024], name[1024];
  fprintf(heap_dump_file, "<object class=\"%s.%s\" size=\"%ld\"",
          attribute_text(sgen_client_vtable_get_namespace(vt), space),
          attribute_text(sgen_client_vtable_get_name(vt), name), (long)size);
  if (with_location) {
    const char* location = sgen_ptr_in_nursery(obj)            ? "nursery"
                           : size <= SGEN_MAX_SMALL_OBJ_SIZE ? "major"
                                                               : "LOS";
    fprintf(heap_dump_file, " location=\"%s\"", location);
  }
  fprintf(heap_dump_file, "/>\n");
}

void dump_object_callback(GCObject* obj, size_t, void* with_location) { dump_object(obj, with_location != nullptr); }

}  // namespace

extern "C" {

void sgen_debug_enable_heap_dump(const char* filename) {
  heap_dump_file = fopen(filename, "w");
  if (!heap_dump_file) return;
  fprintf(heap_dump_file, "<sgen-dump>\n");
  sgen_pin_stats_enable();
}

void sgen_dump_occupied(FILE* file, char* start, char* end, char* section_start) {
  fprintf(file, "<occupied offset=\"%ld\" size=\"%ld\"/>\n", (long)(start - section_start), (long)(end - start));
}

// Runs of occupied memory: a zero word is free space, any other word starts
// an object (fillers included) whose rounded size is skipped.
void sgen_dump_section(FILE* file, const char* type, char* start, char* end) {
  fprintf(file, "<section type=\"%s\" size=\"%lu\">\n", type, (unsigned long)(end - start));
  char* occupied = nullptr;
  for (char* p = start; p < end;) {
    if (!*(void**)p) {
      if (occupied) sgen_dump_occupied(file, occupied, p, start);
      occupied = nullptr;
      p += sizeof(void*);
      continue;
    }
    if (!occupied) occupied = p;
    auto* obj = (GCObject*)p;
    p += SGEN_ALIGN_UP(sgen_par_object_get_size(sgen_object_vtable(obj), obj));
  }
  if (occupied) sgen_dump_occupied(file, occupied, end, start);
  fprintf(file, "</section>\n");
}

void sgen_debug_dump_heap(const char* type, int num, const char* reason) {
  if (!heap_dump_file) return;
  fprintf(heap_dump_file, "<collection type=\"%s\" num=\"%d\"", type, num);
  if (reason) fprintf(heap_dump_file, " reason=\"%s\"", reason);
  fprintf(heap_dump_file, ">\n");
  fprintf(heap_dump_file, "<other-mem-usage type=\"mempools\" size=\"%ld\"/>\n",
          (long)vexa_mempool_get_bytes_allocated());
  sgen_dump_internal_mem_usage(heap_dump_file);
  fprintf(heap_dump_file, "<pinned type=\"stack\" bytes=\"%lu\"/>\n",
          (unsigned long)sgen_pin_stats_get_pinned_byte_count(PIN_TYPE_STACK));
  fprintf(heap_dump_file, "<pinned type=\"other\" bytes=\"%lu\"/>\n",
          (unsigned long)sgen_pin_stats_get_pinned_byte_count(PIN_TYPE_OTHER));
  fprintf(heap_dump_file, "<pinned-objects>\n");
  SgenPointerQueue* pinned = sgen_pin_stats_get_object_list();
  for (size_t i = 0; i < pinned->next_slot.load(std::memory_order_relaxed); ++i)
    dump_object((GCObject*)pinned->data[i], true);
  fprintf(heap_dump_file, "</pinned-objects>\n");
  sgen_dump_section(heap_dump_file, "nursery", sgen_nursery_section->data_start, sgen_nursery_section->data_end);
  sgen_major_collector.dump_heap(heap_dump_file);
  fprintf(heap_dump_file, "<los>\n");
  sgen_los_iterate_objects(dump_object_callback, nullptr);
  fprintf(heap_dump_file, "</los>\n");
  fprintf(heap_dump_file, "</collection>\n");
}

}  // extern "C"
