// The record the bridge hands its managed half at start-up, and the two
// tables it carries: the managed callbacks (filled by the managed
// initialiser) and the bridge's trampolines (filled at build time). Managed
// code reads and writes all three by offset, so their layouts are fixed.
#pragma once

#include <stddef.h>
#include <stdint.h>

extern "C" {

// The managed callbacks, one pointer-sized slot each, null until the
// managed initialiser fills them. The slot numbers native code calls:
enum TavrineDelegateSlot : uint32_t {
  kTavrineGcCollect = 0,
  kTavrineRegisterAssembly = 1,
  kTavrineThrowNSException = 2,
  kTavrineRethrowException = 3,
  kTavrineCreateNSException = 4,
  kTavrineUnwrapNSException = 5,
  kTavrineGetExceptionMessage = 7,
  kTavrineGetExceptionTypeName = 8,
  kTavrineGetBlockWrapperCreator = 9,
  kTavrineCreateBlockProxy = 10,
  kTavrineCreateDelegateProxy = 11,
  kTavrineRegisterEntryAssembly = 12,
  kTavrineGetClass = 13,
  kTavrineGetSelector = 14,
  kTavrineGetMethodForSelector = 15,
  kTavrineHasNSObject = 16,
  kTavrineGetHandleForINativeObject = 17,
  kTavrineUnregisterNSObject = 18,
  kTavrineGetINativeObject = 20,
  kTavrineGetMethodFromToken = 21,
  kTavrineGetNSObjectWithType = 24,
  kTavrineDispose = 25,
  kTavrineIsParameterTransient = 26,
  kTavrineIsParameterOut = 27,
  kTavrineGetMethodAndObjectForSelector = 28,
  kTavrineCreateProductException = 29,
  kTavrineTypeGetFullName = 30,
  kTavrineOnMarshalManagedException = 32,
  kTavrineOnMarshalObjectiveCException = 33,
  kTavrineConvertSmartEnumToNSString = 34,
  kTavrineConvertNSStringToSmartEnum = 35,
  kTavrineCreateRuntimeException = 36,
  kTavrineCreateNSObject = 37,
  kTavrineRetainNativeObject = 79,
  kTavrineAttemptRetainNSObject = 80,
  kTavrineDelegateSlots = 83,
};

struct TavrineDelegates {
  void* slots[kTavrineDelegateSlots];
};

// The bridge's entry points managed code installs as Objective-C method
// implementations; the two null slots are unused.
struct TavrineTrampolines {
  void* tramp;
  void* stret_tramp;
  void* fpret_single_tramp;
  void* fpret_double_tramp;
  void* release_tramp;
  void* retain_tramp;
  void* static_tramp;
  void* ctor_tramp;
  void* unused_8;
  void* static_fpret_single_tramp;
  void* static_fpret_double_tramp;
  void* static_stret_tramp;
  void* unused_12;
  void* long_tramp;
  void* static_long_tramp;
  void* get_gchandle_tramp;
  void* set_gchandle_tramp;
  void* get_flags_tramp;
  void* set_flags_tramp;
};

struct TavrineInitializationOptions {
  int32_t size;  // 112
  int32_t managed_0;
  TavrineDelegates* delegates;
  TavrineTrampolines* trampolines;
  // Written by managed code: the registration data (protocol-wrapper pairs)
  // and the assembly-locations record; null means none.
  void* registration_data;
  int32_t marshal_objectivec_exception_mode;
  int32_t marshal_managed_exception_mode;
  void* assembly_locations;
  uint8_t managed_48[64];
};

static_assert(sizeof(TavrineInitializationOptions) == 112);
static_assert(offsetof(TavrineInitializationOptions, size) == 0);
static_assert(offsetof(TavrineInitializationOptions, delegates) == 8);
static_assert(offsetof(TavrineInitializationOptions, trampolines) == 16);
static_assert(offsetof(TavrineInitializationOptions, registration_data) == 24);
static_assert(offsetof(TavrineInitializationOptions, marshal_objectivec_exception_mode) == 32);
static_assert(offsetof(TavrineInitializationOptions, marshal_managed_exception_mode) == 36);
static_assert(offsetof(TavrineInitializationOptions, assembly_locations) == 40);
static_assert(offsetof(TavrineInitializationOptions, managed_48) == 48);
static_assert(sizeof(TavrineDelegates) == 83 * sizeof(void*));
static_assert(offsetof(TavrineDelegates, slots[kTavrineAttemptRetainNSObject]) == 80 * 8);
static_assert(sizeof(TavrineTrampolines) == 19 * sizeof(void*));
static_assert(offsetof(TavrineTrampolines, release_tramp) == 4 * 8);
static_assert(offsetof(TavrineTrampolines, retain_tramp) == 5 * 8);
static_assert(offsetof(TavrineTrampolines, ctor_tramp) == 7 * 8);
static_assert(offsetof(TavrineTrampolines, static_fpret_single_tramp) == 9 * 8);
static_assert(offsetof(TavrineTrampolines, long_tramp) == 13 * 8);
static_assert(offsetof(TavrineTrampolines, get_gchandle_tramp) == 15 * 8);
static_assert(offsetof(TavrineTrampolines, set_flags_tramp) == 18 * 8);

}

namespace bridge {
// The process's record and tables (they live for the whole process).
extern TavrineInitializationOptions options;
extern TavrineDelegates delegates;
extern TavrineTrampolines trampolines;
}  // namespace bridge
