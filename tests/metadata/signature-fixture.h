// Shared set-up of the signature, identity, interning and marshalling tests:
// one image that stays open for the whole test program (interned records
// keep pointing into it) with fake classes bound to a few tokens.
#pragma once

#include <string.h>

#include <vector>

#include "image-fixture.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/loader/signatures.h"
#include "metadata/loader/type-system.h"
#include "metadata/loader/types.h"
#include "tools/stand-ins/type-system.h"
#include "utils/hazard-pointer.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

namespace sig_test {

using imagewriter::Bytes;

// Tokens the type-system stand-in answers for the shared image.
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
  metadata_test::TestContext* ctx;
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

// Load contexts of the test images get a memory manager of their own, which
// owns what is interned over their types.
inline void give_memory_manager(metadata_test::TestContext& ctx) {
  ctx.alc()->memory_manager = vexa_mem_manager_new(nullptr, 0, true);
}

inline Env& env() {
  register_thread();
  static Env* e = [] {
    vexa_threads_suspend_policy_init();
    vexa_metadata_init();
    auto* env = new Env();
    env->ctx = new metadata_test::TestContext();
    give_memory_manager(*env->ctx);
    imagewriter::ModuleBuilder mb = metadata_test::small_assembly("Sigs");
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
    VexaImageOpenStatus status;
    env->image = metadata_test::open_bytes(*env->ctx, img.bytes, &status);
    using type_system_stand_in::ClassSpec;
    using type_system_stand_in::define_class;
    VexaImage* im = env->image;
    type_system_stand_in::set_corlib(im);
    ClassSpec foo;
    foo.name_space = "Ns";
    foo.name = "Foo";
    env->foo = define_class(im, kFooClass, foo);
    ClassSpec bar;
    bar.name_space = "Ns";
    bar.name = "Bar";
    bar.valuetype = true;
    bar.value_size = 12;
    bar.align = 4;
    env->bar = define_class(im, kBarStruct, bar);
    ClassSpec list;
    list.name_space = "Ns";
    list.name = "List`1";
    list.generic_params = 1;
    env->list = define_class(im, kListGtd, list);
    ClassSpec dict;
    dict.name_space = "Ns";
    dict.name = "Dict`2";
    dict.generic_params = 2;
    env->dict = define_class(im, kDictGtd, dict);
    ClassSpec color;
    color.name_space = "Ns";
    color.name = "Color";
    color.valuetype = true;
    color.enumtype = true;
    color.enum_base = VEXA_TYPE_U1;
    env->color = define_class(im, kColorEnum, color);
    ClassSpec pair;
    pair.name_space = "Ns";
    pair.name = "Pair`2";
    pair.valuetype = true;
    pair.generic_params = 2;
    pair.value_size = 16;
    pair.align = 8;
    env->pair = define_class(im, kPairGtd, pair);
    ClassSpec str;
    str.name_space = "System";
    str.name = "String";
    str.byval_type = VEXA_TYPE_STRING;
    define_class(im, kStringRef, str);
    const char* cs = "System.Runtime.CompilerServices";
    for (auto [tok, name] : {std::pair{kModA, "IsConst"}, std::pair{kModB, "IsVolatile"},
                             std::pair{kCallConvStdcall, "CallConvStdcall"}, std::pair{kCallConvCdecl, "CallConvCdecl"},
                             std::pair{kCallConvSuppress, "CallConvSuppressGCTransition"}}) {
      ClassSpec c;
      c.name_space = cs;
      c.name = name;
      define_class(im, tok, c);
    }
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
