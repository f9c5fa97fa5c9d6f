// Pinning statistics (see sgen-pinning-stats.h). Pinning addresses go into an
// unbalanced binary search tree, each node carrying the set of pin kinds that
// named it; a pinned object's kinds are the union over the nodes inside it,
// each counted once per object. Classes are keyed "namespace.name".
#include "sgen/sgen-pinning-stats.h"

#include <stdio.h>
#include <string.h>

#include "eglib/glib.h"
#include "metadata/objects/sgen-client.h"
#include "sgen/sgen-conf.h"
#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-hash-table.h"
#include "sgen/sgen-internal.h"
#include "sgen/sgen-object.h"
#include "sgen/sgen-protocol.h"

namespace {

// Gathers which kinds of reference pinned which objects, and prints totals by class. Pinning
// addresses must be registered before the objects they fall in, because an object's kinds are
// looked up in the address tree at the moment it is registered. Those kinds then feed the byte
// totals and the class table, while global remsets are counted in a table of their own. The state
// is file-wide and takes no lock here; it builds up until sgen_pin_stats_reset empties it. The
// generation counters follow the binary protocol's switch, the rest follows do_pin_stats.
constexpr int kPinKinds = 3;

// A node of the tree ordered by addr. Bit k of kinds stands for pin type k, so an address named by
// types 0 and 2 holds 1 | 4 = 5.
struct SgenPinStatsAddress {
  char* addr;
  uint32_t kinds;
  SgenPinStatsAddress* left;
  SgenPinStatsAddress* right;
};

struct PinnedClassEntry {
  uint64_t num_pins[kPinKinds];
};

uint32_t key_hash(const void* key) { return vexaeg_g_str_hash(key); }
bool key_equal(const void* a, const void* b) { return strcmp((const char*)a, (const char*)b) == 0; }

bool do_pin_stats;
SgenPinStatsAddress* pin_stat_addresses;
uint64_t pinned_byte_counts[kPinKinds];
uint64_t pinned_bytes_in_generation[2];
int32_t pinned_objects_in_generation[2];
SgenPointerQueue pinned_objects = {nullptr, 0, {0}, INTERNAL_MEM_STATISTICS};
SgenHashTable pinned_class_hash_table = SGEN_HASH_TABLE_INIT(
    INTERNAL_MEM_STATISTICS, INTERNAL_MEM_STAT_PINNED_CLASS, sizeof(PinnedClassEntry), key_hash, key_equal);
SgenHashTable global_remset_class_hash_table = SGEN_HASH_TABLE_INIT(
    INTERNAL_MEM_STATISTICS, INTERNAL_MEM_STAT_REMSET_CLASS, sizeof(uint64_t), key_hash, key_equal);

// Returns a newly allocated string, which the caller must free or hand over to a table.
char* class_key(GCObject* obj) {
  GCVTable vt = sgen_object_vtable(obj);
  return vexaeg_g_strdup_printf("%s.%s", sgen_client_vtable_get_namespace(vt), sgen_client_vtable_get_name(vt));
}

// The entry of the object's class, inserted zeroed when absent.
void* class_entry(SgenHashTable* table, GCObject* obj) {
  char* key = class_key(obj);
  // The table already has an equal key, so the new one is released; otherwise it passes to the
  // table and free_keys releases it.
  if (void* found = sgen_hash_table_lookup(table, key)) {
    vexaeg_g_free(key);
    return found;
  }
  // Sized for the larger of the two entry types, three counters for pinned classes against one for
  // remsets, so the same zeros serve both tables.
  uint64_t zero[kPinKinds] = {};
  sgen_hash_table_replace(table, key, zero, nullptr);
  return sgen_hash_table_lookup(table, key);
}

// Adds to *kinds the kinds of every registered address in [start, end).
void collect_kinds(SgenPinStatsAddress* node, char* start, char* end, uint32_t* kinds) {
  while (node) {
    if (node->addr >= start && node->addr < end) *kinds |= node->kinds;
    // Smaller addresses can lie in the range only if this one is above start. Likewise the right
    // side is needed only below end - 1: for [100, 116) a node at 115 has nothing but addresses
    // from 116 up on its right.
    if (node->addr > start) collect_kinds(node->left, start, end, kinds);
    if (node->addr >= end - 1) return;
    node = node->right;
  }
}

void free_tree(SgenPinStatsAddress* node) {
  while (node) {
    free_tree(node->left);
    // The right link must be read before the node is freed. Only left subtrees use recursion; the
    // right side is followed by the loop.
    SgenPinStatsAddress* right = node->right;
    sgen_free_internal_dynamic(node, sizeof *node, INTERNAL_MEM_STATISTICS);
    node = right;
  }
}

void free_keys(SgenHashTable* table) {
  // Returning true makes the table drop the entry, so no entry is left with a freed key.
  sgen_hash_table_foreach_remove(table, [](void* key, void*) {
    vexaeg_g_free(key);
    return true;
  });
}

}  // namespace

extern "C" {

void sgen_pin_stats_enable(void) { do_pin_stats = true; }
bool sgen_pin_stats_enabled(void) { return do_pin_stats; }

void sgen_pin_stats_register_address(char* addr, int pin_type) {
  if (!do_pin_stats) return;
  // Holding the address of the link, not of the node, lets the final store work alike for an empty
  // tree and for a new leaf.
  SgenPinStatsAddress** link = &pin_stat_addresses;
  while (SgenPinStatsAddress* node = *link) {
    if (addr == node->addr) {
      node->kinds |= 1u << pin_type;
      return;
    }
    link = addr < node->addr ? &node->left : &node->right;
  }
  auto* node = (SgenPinStatsAddress*)sgen_alloc_internal_dynamic(sizeof(SgenPinStatsAddress), INTERNAL_MEM_STATISTICS,
                                                                   true);
  *node = {addr, 1u << pin_type, nullptr, nullptr};
  *link = node;
}

// The generation indexes two-element arrays and must be 0 or 1. Either switch is enough to need
// the size, so the early return tests both.
void sgen_pin_stats_register_object(GCObject* obj, int generation) {
  const bool protocol = sgen_binary_protocol_is_enabled();
  if (!protocol && !do_pin_stats) return;
  const size_t size = sgen_par_object_get_size(sgen_object_vtable(obj), obj);
  if (protocol) {
    pinned_bytes_in_generation[generation] += size;
    ++pinned_objects_in_generation[generation];
  }
  if (!do_pin_stats) return;
  uint32_t kinds = 0;
  collect_kinds(pin_stat_addresses, (char*)obj, (char*)obj + size, &kinds);
  // The full size goes to each kind found: a 48-byte object pinned by two kinds adds 48 to both
  // totals, so the totals can add up to more than the bytes pinned.
  for (int k = 0; k < kPinKinds; ++k)
    if (kinds & (1u << k)) pinned_byte_counts[k] += size;
  sgen_pointer_queue_add(&pinned_objects, obj);
  // An object without a registered address inside it is still in the object list, but gets no
  // class entry.
  if (!kinds) return;
  auto* entry = (PinnedClassEntry*)class_entry(&pinned_class_hash_table, obj);
  for (int k = 0; k < kPinKinds; ++k)
    if (kinds & (1u << k)) ++entry->num_pins[k];
}

void sgen_pin_stats_register_global_remset(GCObject* obj) {
  if (!do_pin_stats) return;
  ++*(uint64_t*)class_entry(&global_remset_class_hash_table, obj);
}

void sgen_pin_stats_report(void) {
  // Sent before the do_pin_stats test, since these counters are filled when only the protocol is
  // enabled.
  sgen_binary_protocol_pin_stats(pinned_objects_in_generation[0], pinned_bytes_in_generation[0],
                                 pinned_objects_in_generation[1], pinned_bytes_in_generation[1]);
  if (!do_pin_stats) return;
  sgen_debug_printf("\n%-50s  %10s  %10s  %10s\n", "Class", "Stack", "Static", "Other");
  sgen_hash_table_foreach(&pinned_class_hash_table, [](void* key, void* data) {
    auto* entry = (PinnedClassEntry*)data;
    sgen_debug_printf("%-50s", (const char*)key);
    for (uint64_t n : entry->num_pins) sgen_debug_printf("  %10ld", (long)n);
    sgen_debug_printf("\n");
  });
  sgen_debug_printf("\n%-50s  %10s\n", "Class", "#Remsets");
  sgen_hash_table_foreach(&global_remset_class_hash_table, [](void* key, void* data) {
    sgen_debug_printf("%-50s  %10ld\n", (const char*)key, (long)*(uint64_t*)data);
  });
  sgen_debug_printf("\nTotal bytes pinned from stack: %ld  static: %ld  other: %ld\n", (long)pinned_byte_counts[0],
        (long)pinned_byte_counts[1], (long)pinned_byte_counts[2]);
}

// Empties the collected data but leaves do_pin_stats as it is, so counting goes on afterwards.
void sgen_pin_stats_reset(void) {
  free_tree(pin_stat_addresses);
  // The root must be cleared, as the next registration starts its walk from it.
  pin_stat_addresses = nullptr;
  memset(pinned_byte_counts, 0, sizeof pinned_byte_counts);
  memset(pinned_bytes_in_generation, 0, sizeof pinned_bytes_in_generation);
  memset(pinned_objects_in_generation, 0, sizeof pinned_objects_in_generation);
  sgen_pointer_queue_clear(&pinned_objects);
  free_keys(&pinned_class_hash_table);
  free_keys(&global_remset_class_hash_table);
}

uint64_t sgen_pin_stats_get_pinned_byte_count(int pin_type) { return pinned_byte_counts[pin_type]; }
// Hands out the live queue and not a copy, so its contents are gone after a reset.
SgenPointerQueue* sgen_pin_stats_get_object_list(void) { return &pinned_objects; }

}  // extern "C"
