// Shared set-up of the signature, identity, interning and marshalling tests:
// one assembly that stays open for the whole test program (interned records
// keep pointing into it), over the project's core library, with classes of
// its own at a few fixed tokens and references to the core library's.
#pragma once

#include <string.h>

#include <vector>

#include "corlib-fixture.h"
#include "image-fixture.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/loader/signatures.h"
#include "metadata/loader/type-system.h"
#include "metadata/loader/types.h"
#include "utils/hazard-pointer.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

namespace sig_test {

using imagewriter::Bytes;

// Tokens of the shared image's own classes and of its references.
constexpr uint32_t kFooClass = 0x02000010;      // class Ns.Foo
constexpr uint32_t kBarStruct = 0x02000011;     // value type Ns.Bar (12 bytes, align 4)
constexpr uint32_t kListGtd = 0x02000012;       // class Ns.List`1
constexpr uint32_t kDictGtd = 0x02000013;       // class Ns.Dict`2
constexpr uint32_t kColorEnum = 0x02000014;     // enum Ns.Color : uint8
constexpr uint32_t kPairGtd = 0x02000015;       // value type Ns.Pair`2 (16 bytes, align 8)
constexpr uint32_t kModA = 0x01000020;          // System.Runtime.CompilerServices.IsConst
constexpr uint32_t kModB = 0x01000021;          // System.Runtime.CompilerServices.IsVolatile
constexpr uint32_t kCallConvStdcall = 0x01000022;
constexpr uint32_t kCallConvCdecl = 0x01000023;
constexpr uint32_t kCallConvSuppress = 0x01000024;
constexpr uint32_t kObjectRef = 0x01000025;     // System.Object as a class
constexpr uint32_t kStringRef = 0x01000026;     // a "class" whose kind is STRING

struct Env {
  VexaImage* image;
  VexaClass* foo;
  VexaClass* bar;
  VexaClass* list;
  VexaClass* dict;
  VexaClass* color;
  VexaClass* pair;
};

// The image has the small assembly's tables plus StandAloneSig, TypeSpec,
// Param and extra method rows added by `extend` on first use.
// Lock-free tables publish hazard pointers in the calling thread's slot: every
// thread that uses them gets a small id, as registered runtime threads have.
inline void register_thread() {
  static thread_local bool done = false;
  if (!done) {
    vexa_thread_smr_init();
    vexa_thread_info_register_small_id();
    done = true;
  }
}

// The image's classes at the fixed tokens: filler rows before them, so that
// the tokens above stay put whatever the small assembly holds.
inline void add_classes(imagewriter::ModuleBuilder& mb) {
  using namespace imagewriter;
  constexpr uint32_t kCoreLibrary = 0x23000001;
  uint32_t object = mb.intern_type_ref({kCoreLibrary, "Object", "System"});
  uint32_t value_type = mb.intern_type_ref({kCoreLibrary, "ValueType", "System"});
  uint32_t enum_type = mb.intern_type_ref({kCoreLibrary, "Enum", "System"});
  for (uint32_t row = (value_type > enum_type ? value_type : enum_type) & 0xFFFFFF; row + 1 < (kModA & 0xFFFFFF); row++)
    mb.add_type_ref({kCoreLibrary, "Unused" + std::to_string(row), "Fill"});
  const char* cs = "System.Runtime.CompilerServices";
  for (const char* name : {"IsConst", "IsVolatile", "CallConvStdcall", "CallConvCdecl", "CallConvSuppressGCTransition"})
    mb.add_type_ref({kCoreLibrary, name, cs});
  mb.add_type_ref({kCoreLibrary, "Object", "System"});   // kObjectRef
  mb.add_type_ref({kCoreLibrary, "String", "System"});   // kStringRef
  // TypeDef rows: <Module>, the small assembly's program, fillers, then ours.
  for (uint32_t row = 3; row < (kFooClass & 0xFFFFFF); row++)
    mb.add_type_def({0x100001, "F" + std::to_string(row), "Fill", object});
  auto field = [](ElementType et) {
    SigBuilder s;
    s.field().type(et);
    return s.take();
  };
  constexpr uint32_t kPublicClass = 0x100001, kSealedValue = 0x100109;
  uint32_t foo = mb.add_type_def({kPublicClass, "Foo", "Ns", object});
  uint32_t bar = mb.add_type_def({kSealedValue, "Bar", "Ns", value_type});
  for (const char* name : {"a", "b", "c"}) mb.add_field(bar, {0x0006, name, field(ET_I4)});
  uint32_t list = mb.add_type_def({kPublicClass, "List`1", "Ns", object});
  mb.add_generic_param({0, 0, list, "T"});
  uint32_t dict = mb.add_type_def({kPublicClass, "Dict`2", "Ns", object});
  mb.add_generic_param({0, 0, dict, "K"});
  mb.add_generic_param({1, 0, dict, "V"});
  uint32_t color = mb.add_type_def({0x101, "Color", "Ns", enum_type});
  mb.add_field(color, {0x0606, "value__", field(ET_U1)});
  uint32_t pair = mb.add_type_def({kSealedValue, "Pair`2", "Ns", value_type});
  mb.add_generic_param({0, 0, pair, "A"});
  mb.add_generic_param({1, 0, pair, "B"});
  for (const char* name : {"first", "second"}) mb.add_field(pair, {0x0006, name, field(ET_I8)});
  vexa_assert(foo == kFooClass && bar == kBarStruct && list == kListGtd && dict == kDictGtd && color == kColorEnum &&
              pair == kPairGtd);
}

inline Env& env() {
  register_thread();
  static Env* e = [] {
    vexa_threads_suspend_policy_init();
    vexa_metadata_init();
    auto* env = new Env();
    imagewriter::ModuleBuilder mb = metadata_test::small_assembly("Sigs");
    add_classes(mb);
    imagewriter::SigBuilder s1;
    s1.locals(2).type(imagewriter::ET_I4).type(imagewriter::ET_STRING);
    mb.add_standalone_sig({s1.take()});  // 0x11000001
    imagewriter::SigBuilder s2;
    s2.method(imagewriter::CC_VARARG, 1).type(imagewriter::ET_VOID).type(imagewriter::ET_I4);
    mb.add_standalone_sig({s2.take()});  // 0x11000002
    mb.add_standalone_sig({imagewriter::Bytes{0x06, 0x01, 0x08}});  // 0x11000003: locals blob with a wrong head
    imagewriter::SigBuilder t1;
    t1.szarray().type(imagewriter::ET_I4);
    mb.add_type_spec({t1.take()});  // 0x1B000001
    mb.add_type_spec({imagewriter::Bytes{0x0F, 0x08}});  // 0x1B000002: int32*
    mb.add_type_spec({imagewriter::Bytes{0x1D}});        // 0x1B000003: truncated
    imagewriter::Image img = mb.build({});
    env->image = metadata_test::open_assembly(img.bytes, "Sigs");
    vexa_assert(env->image);
    VexaImage* im = env->image;
    auto load = [im](uint32_t token) {
      VexaError error;
      VexaClass* klass = vexa_class_get_checked(im, token, &error);
      vexa_assert(klass);
      return klass;
    };
    env->foo = load(kFooClass);
    env->bar = load(kBarStruct);
    env->list = load(kListGtd);
    env->dict = load(kDictGtd);
    env->color = load(kColorEnum);
    env->pair = load(kPairGtd);
    return env;
  }();
  return *e;
}

inline uint32_t coded(uint32_t token) {
  uint32_t table = token >> 24, row = token & 0xFFFFFF;
  uint32_t tag = table == 0x02 ? 0 : table == 0x01 ? 1 : 2;
  return (row << 2) | tag;
}

// Parses a type from a test buffer (transient or into the image pool).
inline VexaType* parse_type(const Bytes& b, VexaError* error, bool transient = false, short attrs = 0,
                            VexaGenericContainer* container = nullptr, size_t* consumed = nullptr) {
  const char* p = reinterpret_cast<const char*>(b.data());
  const char* end = p + b.size();
  const char* rest = p;
  VexaType* t = vexa_metadata_parse_type_bounded(env().image, container, attrs, transient, p, end, &rest, error);
  if (consumed) *consumed = (size_t)(rest - p);
  return t;
}

inline VexaMethodSignature* parse_sig(const Bytes& b, VexaError* error, int def = 0,
                                      VexaGenericContainer* container = nullptr) {
  const char* p = reinterpret_cast<const char*>(b.data());
  return vexa_metadata_parse_method_signature_bounded(env().image, container, def, p, p + b.size(), nullptr, error);
}

}  // namespace sig_test
