// Stream.HasOverriddenBeginEndRead and HasOverriddenBeginEndWrite: whether a
// stream's class overrides the asynchronous begin or end method of
// System.IO.Stream. The vtable slots of Stream's own BeginRead, EndRead,
// BeginWrite and EndWrite are found once; threads that race there compute
// the same slots, so the race is benign.
#include <string.h>

#include <atomic>

#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"
#include "utils/assert-text.h"

namespace {

// Overrides are detected by comparing vtable entries. The first query walks Stream's methods and
// records the slots of the four it needs; each query then looks at those slots in the vtable of
// the object's own class and asks whether the method there is still declared by Stream.
// init_io_stream_slots must run before the slots are read, because the acquire load and release
// store of set are what make the relaxed slot values visible. A slot still at -1 is treated as
// absent.
struct StreamSlots {
  std::atomic<int32_t> begin_read{-1}, end_read{-1}, begin_write{-1}, end_write{-1};
  std::atomic<bool> set{false};
};

StreamSlots& slots() {
  static StreamSlots s;
  return s;
}

VexaClass* stream_class() {
  static std::atomic<VexaClass*> cached{nullptr};
  VexaClass* klass = cached.load(std::memory_order_acquire);
  if (!klass) {
    klass = vexa_class_load_from_name(vexa_defaults.corlib, "System.IO", "Stream");
    cached.store(klass, std::memory_order_release);
  }
  return klass;
}

// Setting up the vtable and methods has to come before the walk, which reads both the method list
// and the slot numbers.
void init_io_stream_slots() {
  StreamSlots& s = slots();
  if (s.set.load(std::memory_order_acquire)) return;
  VexaClass* klass = stream_class();
  vexa_class_setup_vtable(klass);
  vexa_class_setup_methods(klass);
  VexaMethod** methods = vexa_class_get_methods(klass);
  const struct {
    const char* name;
    std::atomic<int32_t>* slot;
  } wanted[] = {{"BeginRead", &s.begin_read}, {"BeginWrite", &s.begin_write}, {"EndRead", &s.end_read},
                {"EndWrite", &s.end_write}};
  int found = 0;
  for (uint32_t i = 0; methods && i < vexa_class_get_method_count(klass); i++) {
    if (!(methods[i]->flags & VEXA_METHOD_ATTR_VIRTUAL)) continue;  // no slot
    const int slot = vexa_method_get_vtable_slot(methods[i]);
    if (slot < 0) continue;
    for (const auto& w : wanted) {
      if (strcmp(methods[i]->name, w.name) != 0) continue;
      w.slot->store(slot, std::memory_order_relaxed);
      found++;
    }
  }
  // Each name may match once. A second virtual overload of one name would overwrite its slot and
  // could push the count past four.
  vexa_assert_text(found <= 4, "methods_found <= 4");
  s.set.store(true, std::memory_order_release);
}

bool has_overridden_begin_or_end(VexaObjectHandle stream, int32_t begin_slot, int32_t end_slot, VexaError* error) {
  VexaClass* klass = vexa_object_get_class(*stream);
  vexa_class_setup_vtable(klass);
  // The vtable of a class that failed to load must not be read, so the failure goes into the error
  // record first.
  if (vexa_class_has_failure(klass)) {
    vexa_error_set_for_class_failure(error, klass);
    return false;
  }
  VexaMethod** vtable = vexa_class_get_vtable(klass);
  for (int32_t slot : {begin_slot, end_slot}) {
    if (slot == -1) continue;
    VexaMethod* method = vtable[slot];
    // The declaring class is what counts: a subclass that inherits BeginRead keeps Stream's method
    // in the slot, while an override anywhere between Stream and the object's class puts another
    // class there. One override of the pair is enough.
    if (method && method->klass != stream_class()) return true;
  }
  return false;
}

}  // namespace

extern "C" {

bool ves_icall_System_IO_Stream_HasOverriddenBeginEndRead(VexaObjectHandle stream, VexaError* error) {
  init_io_stream_slots();
  return has_overridden_begin_or_end(stream, slots().begin_read.load(std::memory_order_relaxed),
                                     slots().end_read.load(std::memory_order_relaxed), error);
}

bool ves_icall_System_IO_Stream_HasOverriddenBeginEndWrite(VexaObjectHandle stream, VexaError* error) {
  init_io_stream_slots();
  return has_overridden_begin_or_end(stream, slots().begin_write.load(std::memory_order_relaxed),
                                     slots().end_write.load(std::memory_order_relaxed), error);
}

}  // extern "C"
