// Atomic helpers shared by the whole runtime.
//
// Words that several threads touch are either declared std::atomic or, where a
// record must keep a plain integer layout (records read by generated code), are
// reached through these helpers, which wrap std::atomic_ref. Every helper is
// sequentially consistent unless its name says otherwise (_acquire, _release,
// _relaxed). The compare-and-swap helpers return the value the location held
// before the operation, so a caller compares it with its comparand to learn
// whether the exchange happened.
#pragma once

#include <atomic>
#include <cstdint>

extern "C" {
// A full memory fence. Out of line so that generated code and dlsym can reach it.
void vexa_memory_barrier(void);
// Stores exchange into *dest when it holds comparand; returns the old value.
int64_t vexa_atomic_cas_i64(int64_t* dest, int64_t exch, int64_t comp);
}

namespace vexa::atomic_detail {
template <typename T>
inline T cas(T* dest, T exch, T comp) noexcept {
  std::atomic_ref<T>(*dest).compare_exchange_strong(comp, exch, std::memory_order_seq_cst);
  return comp;  // on failure compare_exchange stores the observed value
}
}  // namespace vexa::atomic_detail

// Compare-and-swap: returns the previous value.
inline int32_t vexa_atomic_cas_i32(int32_t* dest, int32_t exch, int32_t comp) noexcept {
  return vexa::atomic_detail::cas(dest, exch, comp);
}
inline uint32_t vexa_atomic_cas_u32(uint32_t* dest, uint32_t exch, uint32_t comp) noexcept {
  return vexa::atomic_detail::cas(dest, exch, comp);
}
inline void* vexa_atomic_cas_ptr(void** dest, void* exch, void* comp) noexcept {
  return vexa::atomic_detail::cas(dest, exch, comp);
}

// Exchange: returns the previous value.
inline int32_t vexa_atomic_xchg_i32(int32_t* dest, int32_t exch) noexcept {
  return std::atomic_ref<int32_t>(*dest).exchange(exch);
}
inline int64_t vexa_atomic_xchg_i64(int64_t* dest, int64_t exch) noexcept {
  return std::atomic_ref<int64_t>(*dest).exchange(exch);
}
inline void* vexa_atomic_xchg_ptr(void** dest, void* exch) noexcept {
  return std::atomic_ref<void*>(*dest).exchange(exch);
}

// Arithmetic: returns the new value (as the runtime's call sites expect).
inline int32_t vexa_atomic_add_i32(int32_t* dest, int32_t add) noexcept {
  return std::atomic_ref<int32_t>(*dest).fetch_add(add) + add;
}
inline int64_t vexa_atomic_add_i64(int64_t* dest, int64_t add) noexcept {
  return std::atomic_ref<int64_t>(*dest).fetch_add(add) + add;
}
inline int32_t vexa_atomic_inc_i32(int32_t* dest) noexcept { return vexa_atomic_add_i32(dest, 1); }
inline int32_t vexa_atomic_dec_i32(int32_t* dest) noexcept { return vexa_atomic_add_i32(dest, -1); }
inline int64_t vexa_atomic_inc_i64(int64_t* dest) noexcept { return vexa_atomic_add_i64(dest, 1); }
inline int64_t vexa_atomic_dec_i64(int64_t* dest) noexcept { return vexa_atomic_add_i64(dest, -1); }
// Fetch-and-add: returns the old value.
inline int32_t vexa_atomic_fetch_add_i32(int32_t* dest, int32_t add) noexcept {
  return std::atomic_ref<int32_t>(*dest).fetch_add(add);
}

// Loads and stores.
inline int8_t vexa_atomic_load_i8(int8_t* src) noexcept { return std::atomic_ref<int8_t>(*src).load(); }
inline int32_t vexa_atomic_load_i32(int32_t* src) noexcept { return std::atomic_ref<int32_t>(*src).load(); }
inline int64_t vexa_atomic_load_i64(int64_t* src) noexcept { return std::atomic_ref<int64_t>(*src).load(); }
inline void* vexa_atomic_load_ptr(void** src) noexcept { return std::atomic_ref<void*>(*src).load(); }
inline int32_t vexa_atomic_load_i32_relaxed(int32_t* src) noexcept {
  return std::atomic_ref<int32_t>(*src).load(std::memory_order_relaxed);
}
inline void* vexa_atomic_load_ptr_acquire(void** src) noexcept {
  return std::atomic_ref<void*>(*src).load(std::memory_order_acquire);
}

inline void vexa_atomic_store_i8(int8_t* dst, int8_t val) noexcept { std::atomic_ref<int8_t>(*dst).store(val); }
inline void vexa_atomic_store_i32(int32_t* dst, int32_t val) noexcept { std::atomic_ref<int32_t>(*dst).store(val); }
inline void vexa_atomic_store_i64(int64_t* dst, int64_t val) noexcept { std::atomic_ref<int64_t>(*dst).store(val); }
inline void vexa_atomic_store_ptr(void** dst, void* val) noexcept { std::atomic_ref<void*>(*dst).store(val); }
inline void vexa_atomic_store_i32_relaxed(int32_t* dst, int32_t val) noexcept {
  std::atomic_ref<int32_t>(*dst).store(val, std::memory_order_relaxed);
}
inline void vexa_atomic_store_ptr_release(void** dst, void* val) noexcept {
  std::atomic_ref<void*>(*dst).store(val, std::memory_order_release);
}
