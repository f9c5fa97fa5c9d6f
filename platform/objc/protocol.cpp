// Protocols. A protocol is an object of the class Protocol (which ignores
// retain and release: protocols live as long as the process) holding its
// name, its method descriptions and the protocols it incorporates. It is
// filled between allocation and registration, and read without a lock after.
// Classes adopt protocols in an append-only list of their own.
#include "platform/objc/append-list.h"
#include "platform/objc/name-table.h"
#include "platform/objc/objc-internal.h"

#include <cstdlib>
#include <cstring>
#include <vector>

// Builds, registers and queries protocols, and records which ones a class adopts. A new protocol
// waits in the pending list, where it can still take descriptions and other protocols; registering
// it freezes those vectors and publishes it in the name table, where lookups find it. Changes run
// under the runtime lock, while queries rely on the frozen state and take none. Conformance and
// description lookups recurse through the incorporated protocols.
struct objc_protocol {
  Class isa;
  const char* name;
  bool registered;
  std::vector<objc_method_description> methods[2][2];  // [required][instance]
  std::vector<Protocol*> incorporated;
};

namespace objc {
namespace {

const char* protocol_name_of(const objc_protocol* protocol) { return protocol->name; }

NameTable<objc_protocol, protocol_name_of>& protocols() {
  static NameTable<objc_protocol, protocol_name_of> table;
  return table;
}

// Protocols allocated but not registered yet, so that a name is taken once.
std::vector<Protocol*>& pending() {
  static auto* list = new std::vector<Protocol*>;
  return *list;
}

Class protocol_class = nullptr;

// Protocols come from plain new without an ObjectPrefix, so the root class's counting would write
// to memory in front of the object.
id protocol_retain(id self, SEL) { return self; }
void protocol_release(id, SEL) {}

bool incorporates(Protocol* protocol, Protocol* other) {
  if (protocol == other)
    return true;
  for (Protocol* inner : protocol->incorporated)
    if (incorporates(inner, other))
      return true;
  return false;
}

}  // namespace

void define_protocol_class(Class root) {
  protocol_class = allocate_class_pair(root, "Protocol");
  // The encoding reads: returns an object, 16 bytes of arguments, self at offset 0 and the
  // selector at 8.
  define_method(protocol_class, "retain", protocol_retain, "@16@0:8");
  define_method(protocol_class, "release", protocol_release, "v16@0:8");
  define_method(protocol_class, "autorelease", protocol_retain, "@16@0:8");
  register_class_pair(protocol_class);
}

}  // namespace objc

using namespace objc;

extern "C" Protocol* objc_getProtocol(const char* name) { return name ? protocols().find(name) : nullptr; }

extern "C" Protocol* objc_allocateProtocol(const char* name) {
  if (!name || !*name)
    return nullptr;
  // Set-up must come first: the new object copies its isa from protocol_class, which is null until
  // then.
  ensure_runtime();
  std::lock_guard<std::mutex> hold(runtime_lock());
  if (protocols().find(name))
    return nullptr;
  for (Protocol* waiting : pending())
    if (std::strcmp(waiting->name, name) == 0)
      return nullptr;
  auto* protocol = new objc_protocol{protocol_class, strdup(name), false, {}, {}};
  pending().push_back(protocol);
  return protocol;
}

extern "C" void objc_registerProtocol(Protocol* protocol) {
  if (!protocol)
    return;
  std::lock_guard<std::mutex> hold(runtime_lock());
  if (protocol->registered)
    return;
  protocol->registered = true;
  std::erase(pending(), protocol);
  // The table's release store makes the filled vectors visible to a thread that finds the protocol
  // by name. The runtime lock is held across both steps, so an allocation cannot see the name in
  // neither place.
  protocols().find_or_add(protocol->name, [protocol] { return protocol; });
}

extern "C" void protocol_addMethodDescription(Protocol* protocol, SEL name, const char* types, BOOL is_required,
                                              BOOL is_instance_method) {
  if (!protocol || !name)
    return;
  std::lock_guard<std::mutex> hold(runtime_lock());
  if (protocol->registered)
    return;
  // BOOL is a signed char, so any nonzero value is folded to 1 before indexing: a required class
  // method goes to methods[1][0].
  protocol->methods[is_required ? 1 : 0][is_instance_method ? 1 : 0].push_back(
      objc_method_description{name, strdup(types ? types : "")});
}

extern "C" void protocol_addProtocol(Protocol* protocol, Protocol* addition) {
  if (!protocol || !addition || addition == protocol)
    return;
  std::lock_guard<std::mutex> hold(runtime_lock());
  // Only a registered protocol can be added, and only to an unregistered one. A cycle therefore
  // cannot form, and the recursive searches end.
  if (!protocol->registered && addition->registered)
    protocol->incorporated.push_back(addition);
}

extern "C" const char* protocol_getName(Protocol* protocol) { return protocol ? protocol->name : nullptr; }

extern "C" objc_method_description protocol_getMethodDescription(Protocol* protocol, SEL name, BOOL is_required,
                                                                 BOOL is_instance_method) {
  if (!protocol || !name)
    return {nullptr, nullptr};
  // Selectors are interned, so comparing addresses is enough. The protocol's own description wins
  // over an incorporated one.
  for (const objc_method_description& m : protocol->methods[is_required ? 1 : 0][is_instance_method ? 1 : 0])
    if (m.name == name)
      return m;
  for (Protocol* inner : protocol->incorporated) {
    objc_method_description found = protocol_getMethodDescription(inner, name, is_required, is_instance_method);
    // A null name reliably means not found, since null selectors are refused when descriptions are
    // added.
    if (found.name)
      return found;
  }
  return {nullptr, nullptr};
}

extern "C" BOOL protocol_conformsToProtocol(Protocol* protocol, Protocol* other) {
  return protocol && other && incorporates(protocol, other) ? YES : NO;
}

extern "C" BOOL class_addProtocol(Class cls, Protocol* protocol) {
  if (!cls || !protocol)
    return NO;
  std::lock_guard<std::mutex> hold(runtime_lock());
  // Only direct adoption counts as a duplicate; a protocol already reached through another can
  // still be added.
  if (find_in(cls->protocols, [protocol](const objc_protocol* p) { return p == protocol; }))
    return NO;
  append(cls->protocols, protocol);
  return YES;
}

extern "C" BOOL class_conformsToProtocol(Class cls, Protocol* protocol) {
  if (!cls || !protocol)
    return NO;
  return find_in(cls->protocols, [protocol](objc_protocol* p) { return incorporates(p, protocol); }) ? YES : NO;
}

extern "C" Protocol** class_copyProtocolList(Class cls, unsigned int* count) {
  if (count)
    *count = 0;
  const ProtocolList* list = cls ? cls->protocols.load(std::memory_order_acquire) : nullptr;
  // The count is read once, so the allocation and the loop agree even if the class adopts another
  // protocol meanwhile.
  uint32_t n = list ? list->count.load(std::memory_order_acquire) : 0;
  if (n == 0)
    return nullptr;
  auto** copy = static_cast<Protocol**>(std::malloc(n * sizeof(Protocol*)));
  if (!copy)
    return nullptr;
  for (uint32_t i = 0; i < n; i++)
    copy[i] = list->items[i];
  // Set only after the allocation succeeded, so a failed one reports 0 with the null result.
  if (count)
    *count = n;
  return copy;
}
