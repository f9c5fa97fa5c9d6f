// The common head of every object of the Core Foundation stand-in and of the
// Security and SecureTransport stand-ins built on it: a type id and an atomic
// reference count. A count of -1 marks a constant that is never freed.
// Objects are made with cf_new and freed by their class's destroy function
// when the last reference goes.
#pragma once

#include "platform/core-foundation.h"

#include <atomic>

struct CFObject;

struct CFClass {
  CFTypeID id;
  void (*destroy)(CFObject* object);
};

struct CFObject {
  const CFClass* cls;
  std::atomic<long> refs;
};

// Type ids; the platform's are its own, these only need to differ.
enum : CFTypeID {
  kVexaCFTypeData = 1,
  kVexaCFTypeString,
  kVexaCFTypeArray,
  kVexaCFTypeDictionary,
  kVexaCFTypeNumber,
  kVexaCFTypeBoolean,
  kVexaCFTypeDate,
  kVexaCFTypeError,
  kVexaSecTypeKey = 20,
  kVexaSecTypeCertificate,
  kVexaSecTypeIdentity,
  kVexaSecTypePolicy,
  kVexaSecTypeTrust,
  kVexaSecTypeSSLContext,
};

void vexa_cf_count_created();
void vexa_cf_count_destroyed();

template <class T>
void cf_destroy(CFObject* object) {
  delete static_cast<T*>(object);
}

// A new object of class T (derived from CFObject, its fields zeroed) with one reference.
template <class T>
T* cf_new(const CFClass* cls) {
  T* object = new T{};
  object->cls = cls;
  object->refs.store(1, std::memory_order_relaxed);
  vexa_cf_count_created();
  return object;
}

// The object as T when it is of that class, else null.
template <class T>
T* cf_cast(CFTypeRef object, CFTypeID id) {
  auto* o = static_cast<const CFObject*>(object);
  return o != nullptr && o->cls->id == id ? const_cast<T*>(static_cast<const T*>(o)) : nullptr;
}
