// Fake collector client over hand-laid records: the client operations that
// read class records (sizes, names, element layouts, critical finalisers,
// weak fields). Object sizes follow the descriptor where it tells them and
// the fake class otherwise; the option handlers take the runtime side's
// options ("stack-mark=", "do-not-finalize", …) with the runtime's warning
// texts. Threads, stopping the world, events, fillers and ephemerons are the
// runtime side's own (metadata/sgen-client-*.cpp); the hooks of the layers
// around them are fake-sgen-world.cpp's.
#include "tests/support/fake-sgen-client.h"

#include "metadata/gc-client/sgen-toggleref.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <mutex>

#include "eglib/glib.h"
#include "metadata/gc-client/sgen-runtime.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/handles.h"
#include "sgen/sgen-public.h"
#include "utils/assert-text.h"
#include "utils/critical-region.h"
#include "utils/hazard-pointer.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"
#include "utils/threads-posix.h"

// The collector's own entry points the fake uses.
extern "C" void sgen_init_internal_allocator(void);
extern "C" void sgen_register_fixed_internal_mem_type(int type, size_t size);
extern "C" void sgen_env_var_error(const char* env_var, const char* fallback, const char* format, ...);

namespace fake_sgen {
namespace {
// Raw, aligned, zero-filled storage: no VexaDomain constructor runs, and the address alone
// identifies the domain in vtables and metadata queries.
alignas(VexaDomain) char domain_record[sizeof(VexaDomain)];
thread_local long handles_created;
thread_local long handles_destroyed;
VexaGcClientOptions the_options;
// The filler: a pointer-free vector of 8-byte elements (descriptor: vector
// kind 5, element size 8 in bits 3-12).
const Class filler_class = {"System", "UInt64[]", 0, 8, 1};
// Works out as 5 | 64 = 69 (0x45): the kind sits in the low three bits and the element size starts
// at bit 3.
constexpr uintptr_t kFillerDescriptor = 5 | (8 << 3);
VTable* the_filler_vtable;

template <typename T>
void put(VTable* vt, size_t offset, T value) {
  // The width written is that of T, so the argument's type must match the slot: a uint8_t rank
  // changes one byte and leaves its neighbours alone. Copying bytes also avoids aliasing trouble
  // with the char array.
  memcpy(vt->bytes + offset, &value, sizeof value);
}

const Class* class_of(GCVTable vt) { return *(const Class* const*)vt; }
}  // namespace

VTable* make_vtable(const Class* klass, uintptr_t descriptor) {
  // Value-initialisation zeroes all 64 bytes, so slots not filled below, such as the collector's
  // bits, start at zero. The caller owns the result and releases it with free_vtable; klass is
  // kept by pointer and must outlive it.
  auto* vt = new VTable{};
  put(vt, SGEN_CLIENT_VTABLE_KLASS_OFFSET, klass);
  put(vt, SGEN_CLIENT_VTABLE_DESCRIPTOR_OFFSET, descriptor);
  put(vt, SGEN_CLIENT_VTABLE_DOMAIN_OFFSET, (void*)domain_record);
  put(vt, SGEN_CLIENT_VTABLE_RANK_OFFSET, klass->rank);
  return vt;
}

void free_vtable(VTable* vtable) { delete vtable; }

GCObject* lay_object(void* buf, VTable* vtable) {
  auto** words = (void**)buf;
  // Only the two header words are written. The caller supplies a large enough buffer and clears
  // the payload itself if the test needs that.
  words[0] = vtable;
  words[1] = nullptr;
  return (GCObject*)buf;
}

GCObject* lay_vector(void* buf, VTable* vtable, uint32_t count) {
  // The header goes first, then bounds and length. A null bounds word marks a plain vector; the
  // elements keep whatever the buffer held.
  GCObject* obj = lay_object(buf, vtable);
  *(void**)((char*)buf + SGEN_CLIENT_ARRAY_BOUNDS_OFFSET) = nullptr;
  *(uint64_t*)((char*)buf + SGEN_CLIENT_ARRAY_LENGTH_OFFSET) = count;
  return obj;
}

GCObject* lay_string(void* buf, VTable* vtable, uint32_t length) {
  GCObject* obj = lay_object(buf, vtable);
  *(uint32_t*)((char*)buf + SGEN_CLIENT_STRING_LENGTH_OFFSET) = length;
  return obj;
}

void init_thread() {
  static std::once_flag once;
  // This and the small id are requested on every call, since the id belongs to the calling thread;
  // only the allocator is limited to one initialisation per process.
  vexa_thread_smr_init();
  vexa_thread_info_register_small_id();
  std::call_once(once, [] { sgen_init_internal_allocator(); });
}

SgenThreadInfo* attach_thread() {
  static std::once_flag once;
  // The hooks must be in place before the registry starts, and the registry must know the record
  // size before any thread attaches, because each entry has to hold a whole SgenThreadInfo.
  std::call_once(once, [] {
    install_thread_hooks();
    vexa_thread_info_init(sizeof(SgenThreadInfo));
    vexa_tls_init_gc_keys();
  });
  vexa_thread_smr_init();
  vexa_thread_info_attach();
  return sgen_thread_info_current();
}

void detach_thread() { vexa_thread_info_detach(); }

VTable* filler_vtable() { return the_filler_vtable; }

long gchandles_created() { return handles_created; }
long gchandles_destroyed() { return handles_destroyed; }
void* default_metadata() { return domain_record; }
void set_ephemeron_tombstone(GCObject* tombstone) {
  ((VexaDomain*)domain_record)->ephemeron_tombstone = (VexaObject*)tombstone;
}
VexaGcClientOptions& client_options() { return the_options; }
}  // namespace fake_sgen

using namespace fake_sgen;

extern "C" {
size_t sgen_client_par_object_get_size(GCVTable vtable, GCObject* obj) {
  size_t size;
  // The descriptor is tried first and the class record is read only when it gives no size. Then
  // rank decides: a rank 0 class with instance_size 24 answers 24, while an array also needs the
  // length and bounds already laid in obj.
  if (sgen_client_size_from_descriptor(sgen_client_vtable_get_descriptor(vtable), vtable, obj, &size)) return size;
  const Class* klass = class_of(vtable);
  if (!klass->rank) return klass->instance_size;
  return sgen_client_array_size((size_t)klass->element_size, sgen_client_array_length(obj), klass->rank,
                                sgen_client_array_has_bounds(obj));
}

const char* sgen_client_vtable_get_namespace(GCVTable vtable) { return class_of(vtable)->name_space; }
const char* sgen_client_vtable_get_name(GCVTable vtable) { return class_of(vtable)->name; }
const char* sgen_client_vtable_get_parent_name(GCVTable vtable) {
  // A class without a parent answers null instead of a name.
  const Class* parent = class_of(vtable)->parent;
  return parent ? parent->name : nullptr;
}
static int32_t* test_field_of(GCObject* obj) {
  // VTable is 8-byte aligned, so the low three bits of the header word are free for tags and must
  // be cleared before use as a pointer: 0x1003 becomes 0x1000.
  const Class* klass = class_of((GCVTable)((uintptr_t)sgen_client_object_vtable_word(obj) & ~(uintptr_t)7));
  // The default offset of -1 would address the byte before the object, so a class without the
  // field stops here.
  vexa_assert_text(klass->test_field_offset >= 0, "vexa_bridge_test_field");
  return (int32_t*)((char*)obj + klass->test_field_offset);
}
int32_t sgen_client_bridge_test_field_get(GCObject* obj) { return *test_field_of(obj); }
void sgen_client_bridge_test_field_set(GCObject* obj, int32_t value) { *test_field_of(obj) = value; }
void* sgen_client_default_metadata(void) { return domain_record; }
void* sgen_client_metadata_for_object(GCObject* obj) {
  // The same tag mask applies here; the answer is the domain slot that make_vtable filled.
  auto vt = (GCVTable)((uintptr_t)sgen_client_object_vtable_word(obj) & ~(uintptr_t)7);
  return *(void**)((char*)vt + SGEN_CLIENT_VTABLE_DOMAIN_OFFSET);
}

// Counted per thread, so that recording costs no shared write.
void sgen_client_gchandle_created(int, GCObject*, SgenGCHandle) { ++handles_created; }
void sgen_client_gchandle_destroyed(int, SgenGCHandle) { ++handles_destroyed; }
void sgen_client_ensure_weak_gchandles_accessible(void) {}

void sgen_client_init(void) {
  // Start-up has initialised the internal allocator already.
  vexa_thread_smr_init();
  vexa_thread_info_register_small_id();
  sgen_register_fixed_internal_mem_type(36, 16);
  // The filler is built once and kept, so a repeated start-up hands the collector the same vtable.
  if (!the_filler_vtable) the_filler_vtable = make_vtable(&filler_class, kFillerDescriptor);
  sgen_client_set_array_fill_vtable(the_filler_vtable);
}

bool sgen_client_handle_gc_param(const char* opt) {
  VexaGcClientOption taken;
  // The parser records the value in the_options first; the branches below only apply options that
  // need action at once. Text it does not recognise goes to the bridge, whose answer is returned.
  if (!vexa_gc_client_parse_option(true, opt, &the_options, &taken)) return sgen_bridge_handle_gc_param(opt);
  // Passes the text after the first '=', still inside opt's own storage: "a=b" gives "b".
  if (taken == VEXA_GC_CLIENT_BRIDGE_IMPLEMENTATION) sgen_set_bridge_implementation(strchr(opt, '=') + 1);
  if (taken == VEXA_GC_CLIENT_STACK_MARK) vexa_sgen_set_conservative_stack_mark(the_options.conservative_stack_mark);
  if (taken == VEXA_GC_CLIENT_TOGGLEREF_TEST) sgen_register_test_toggleref_callback();
  return true;
}

void sgen_client_print_gc_params_usage(void) { vexa_gc_client_print_usage(true); }

bool sgen_client_handle_gc_debug(const char* opt) {
  VexaGcClientOption taken;
  // The bridge is asked only when the parser declines the option; nothing here needs action beyond
  // the recorded value.
  return vexa_gc_client_parse_option(false, opt, &the_options, &taken) || sgen_bridge_handle_gc_debug(opt);
}

void sgen_client_print_gc_debug_usage(void) { vexa_gc_client_print_usage(false); }

bool sgen_client_object_has_critical_finalizer(GCObject* obj) {
  return class_of((GCVTable)((uintptr_t)sgen_client_object_vtable_word(obj) & ~(uintptr_t)7))->critical_finalizer;
}

uintptr_t* sgen_client_get_weak_bitmap(GCVTable vt, int* nbits) {
  const Class* klass = class_of(vt);
  *nbits = klass->weak_bits;
  // Hands out the class's own bitmap, not a copy. The cast drops const only to fit the signature,
  // so the words must not be written. A class without weak fields gives null and zero bits.
  return (uintptr_t*)klass->weak_bitmap;
}

void sgen_client_degraded_allocation(void) {}
void sgen_client_describe_invalid_pointer(GCObject*) {}
}
