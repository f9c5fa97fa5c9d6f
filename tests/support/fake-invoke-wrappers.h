// Runtime-invoke "wrappers" for tests that run before the marshalling layer
// generates real ones: one template per signature shape. A wrapper has the
// runtime-invoke wrapper's shape (this, argument slots, exception slot,
// target): it calls the target with each argument read from its slot,
// passing `this` first for an instance target, and boxes the result (null
// for void, the object itself for an object result).
#pragma once

#include <type_traits>
#include <utility>

#include "metadata/loader/domain.h"
#include "metadata/objects/object.h"

namespace fake_invoke {

using Wrapper = VexaObject* (*)(void* obj, void** params, VexaObject** exc, void* target);

template <typename T>
VexaClass* box_class() {
  if constexpr (std::is_same_v<T, int32_t>)
    return vexa_defaults.int32_class;
  else if constexpr (std::is_same_v<T, int64_t>)
    return vexa_defaults.int64_class;
  else if constexpr (std::is_same_v<T, double>)
    return vexa_defaults.double_class;
  else if constexpr (std::is_same_v<T, bool>)
    return vexa_defaults.boolean_class;
  else
    static_assert(sizeof(T) == 0, "no boxing class for this result type");
}

template <typename R>
VexaObject* box_result(R value) {
  if constexpr (std::is_pointer_v<R>)
    return reinterpret_cast<VexaObject*>(value);
  else
    return vexa_value_box(box_class<R>(), &value);
}

template <typename R, typename... A, size_t... I>
VexaObject* call_static(void** params, void* target, std::index_sequence<I...>) {
  auto fn = reinterpret_cast<R (*)(A...)>(target);
  if constexpr (std::is_void_v<R>) {
    fn(*static_cast<A*>(params[I])...);
    return nullptr;
  } else {
    return box_result(fn(*static_cast<A*>(params[I])...));
  }
}

// The wrapper of a static target R(A...).
template <typename R, typename... A>
VexaObject* static_wrapper(void*, void** params, VexaObject** exc, void* target) {
  if (exc)
    *exc = nullptr;
  return call_static<R, A...>(params, target, std::index_sequence_for<A...>{});
}

template <typename R, typename... A, size_t... I>
VexaObject* call_instance(void* obj, void** params, void* target, std::index_sequence<I...>) {
  auto fn = reinterpret_cast<R (*)(void*, A...)>(target);
  if constexpr (std::is_void_v<R>) {
    fn(obj, *static_cast<A*>(params[I])...);
    return nullptr;
  } else {
    return box_result(fn(obj, *static_cast<A*>(params[I])...));
  }
}

// The wrapper of an instance target R(this, A...).
template <typename R, typename... A>
VexaObject* instance_wrapper(void* obj, void** params, VexaObject** exc, void* target) {
  if (exc)
    *exc = nullptr;
  return call_instance<R, A...>(obj, params, target, std::index_sequence_for<A...>{});
}

}  // namespace fake_invoke
