// DynamicMethods made from IL bytes, compiled by the real JIT and run through
// runtime invoke: plain arithmetic, locals, a catch clause, tokens resolved
// from the references (a string, another DynamicMethod created before or
// after the caller), the clause table built from the IL generator's blocks,
// the map back to the DynamicMethod, and references or lengths that do not
// fit rejected with an error.
#include <gtest/gtest.h>

#include <string.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "host-runtime-tests.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/objects/field-access.h"
#include "metadata/objects/reference-queue.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/reflection/builder-objects.h"
#include "metadata/reflection/dynamic-image.h"
#include "metadata/reflection/emitted-methods.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "utils/collector-services.h"

namespace {

using host_runtime::ManagedScope;

// Fills the runtime's reflection builder objects field by field and has the runtime turn them into
// callable methods. The helpers build on one another: il_generator makes a body, dynamic_method
// adds types and references, create turns the object into a method, and invoke runs what create
// left in mhandle, so they must run in that order. A bad token passes create and shows up when the
// method is invoked. Method and constructor builders take another path, through a native record to
// a method of a fixture class. The tests share one runtime and one fixture image.
VexaImage* fixture_image;

// Initialized before main runs the tests, so the runtime is up and fixture_image is filled by the
// time a test body uses either. The initializer's side effect is what matters here, not the
// pointer it yields.
const auto* const runtime =
    host_runtime::open_before_tests(VEXA_CORLIB_DIR, EMIT_FIXTURE_DIR "/EmitFixture.dll", &fixture_image);

// A missing class is reported by a non-fatal check, so the null still travels on to the caller.
VexaClass* emit_class(const char* name) {
  VexaClass* k = vexa_class_load_from_name(vexa_defaults.corlib, "System.Reflection.Emit", name);
  EXPECT_NE(k, nullptr) << name;
  return k;
}

// No constructor is invoked on the new object; the callers set the fields that the runtime will
// read.
VexaObject* new_object(const char* name) {
  VexaError error;
  VexaObject* obj = vexa_object_new_checked(emit_class(name), &error);
  EXPECT_TRUE(is_ok(&error));
  return obj;
}

// Stores a reference in a managed object through the write barrier, so the collector learns of it;
// a plain assignment could hide the value from a partial collection. The template accepts fields
// declared with different pointer types.
template <typename T>
void store(VexaObject* owner, T** field, VexaObject* value) {
  vexa_gc_wbarrier_set_field_internal(owner, field, value);
}

// Uses the by-value type of the class, so the result stands for the class itself and not for a
// by-ref to it.
VexaObject* type_object(VexaClass* k) {
  VexaError error;
  VexaObject* t = vexa_type_get_object_checked(&k->byval_arg, &error);
  EXPECT_TRUE(is_ok(&error));
  return t;
}

// An empty list gives an array of length zero rather than null, which is how a method without
// parameters is described.
VexaArray* object_array(VexaClass* eclass, std::initializer_list<VexaObject*> items) {
  VexaError error;
  VexaArray* a = vexa_array_new_checked(eclass, items.size(), &error);
  size_t i = 0;
  for (VexaObject* item : items) vexa_gc_wbarrier_set_arrayref_internal(&a->obj, reinterpret_cast<VexaObject**>(a->vector) + i++, item);
  return a;
}

// A plain memcpy is enough here because bytes hold no references, so no write barrier is needed.
VexaArray* bytes(std::initializer_list<uint8_t> il) {
  VexaError error;
  VexaArray* a = vexa_array_new_checked(vexa_defaults.byte_class, il.size(), &error);
  memcpy(a->vector, il.begin(), il.size());
  return a;
}

// One handler of a try block, with start and len as IL byte offsets. The catch class matters to a
// catch clause and filter to a filter clause; the other kinds pass null and 0 for them.
struct Handler {
  VexaClass* catch_class;
  // The kind uses the standard clause flags: 0 catch, 1 filter, 2 finally, 4 fault. It comes back
  // unchanged as the flags of the built clause.
  int32_t kind, start, len, filter;
};
// The range is that of the try part alone; a finally that follows a catch gets its longer range
// from the runtime, not from here.
struct Block {
  int32_t start, len;
  std::vector<Handler> handlers;  // none: the block has no handler array
};

// An IL generator over `il` with int32 locals and the try blocks as declared.
VexaObject* il_generator(std::initializer_list<uint8_t> il, int locals, const std::vector<Block>& blocks = {}) {
  VexaObject* gen = new_object("RuntimeILGenerator");
  auto* g = reinterpret_cast<VexaReflectionILGen*>(gen);
  store(gen, &g->code, &bytes(il)->obj);
  // The length is kept apart from the array, so the two can disagree; creation checks one against
  // the other, as the case with length 3 over two bytes shows.
  g->code_len = (int32_t)il.size();
  // Eight is ample: no IL in these tests has more than two values on the stack at once.
  g->max_stack = 8;
  VexaError error;
  // Made even when there are no locals, in which case the array is empty.
  VexaArray* local_array = vexa_array_new_checked(emit_class("RuntimeLocalBuilder"), (uintptr_t)locals, &error);
  for (int i = 0; i < locals; i++) {
    VexaObject* lb = new_object("RuntimeLocalBuilder");
    store(lb, &reinterpret_cast<VexaReflectionLocalBuilder*>(lb)->type, type_object(vexa_defaults.int32_class));
    vexa_gc_wbarrier_set_arrayref_internal(&local_array->obj, reinterpret_cast<VexaObject**>(local_array->vector) + i, lb);
  }
  store(gen, &g->locals, &local_array->obj);
  // Without declared blocks the generator's handler field stays unset, instead of pointing to an
  // empty array.
  if (!blocks.empty()) {
    VexaArray* infos = vexa_array_new_checked(emit_class("ILExceptionInfo"), blocks.size(), &error);
    // Attached before it is filled, so the array is reachable from the generator while the
    // allocations in the loop may start a collection.
    store(gen, &g->ex_handlers, &infos->obj);
    for (size_t b = 0; b < blocks.size(); b++) {
      // Stays null for a block without handlers, which the runtime must cope with separately from
      // an empty array.
      VexaArray* hs = nullptr;
      if (!blocks[b].handlers.empty()) {
        hs = vexa_array_new_checked(emit_class("ILExceptionBlock"), blocks[b].handlers.size(), &error);
        for (size_t h = 0; h < blocks[b].handlers.size(); h++) {
          const Handler& src = blocks[b].handlers[h];
          // The array holds the structs themselves, not pointers to them, so the index steps by
          // the size of the struct.
          auto* e = reinterpret_cast<VexaReflectionILExceptionBlock*>(hs->vector) + h;
          // The reference lies inside an array element, so the array is the owner named to the
          // barrier. Clauses that catch nothing by class leave the field null.
          if (src.catch_class) vexa_gc_wbarrier_set_arrayref_internal(&hs->obj, &e->extype, type_object(src.catch_class));
          e->type = src.kind;
          e->start = src.start;
          e->len = src.len;
          e->filter_offset = src.filter;
        }
      }
      auto* info = reinterpret_cast<VexaReflectionILExceptionInfo*>(infos->vector) + b;
      if (hs) vexa_gc_wbarrier_set_arrayref_internal(&infos->obj, &info->handlers, &hs->obj);
      info->start = blocks[b].start;
      info->len = blocks[b].len;
    }
  }
  return gen;
}

// A static DynamicMethod returning `ret` over `params`, with `refs` as its
// references (object slots; handle-class slots left empty).
VexaObject* dynamic_method(VexaClass* ret, std::initializer_list<VexaObject*> params, VexaObject* gen,
                           std::initializer_list<VexaObject*> refs = {}) {
  VexaObject* dm = new_object("DynamicMethod");
  auto* d = reinterpret_cast<VexaReflectionDynamicMethod*>(dm);
  store(dm, &d->rtype, type_object(ret));
  store(dm, &d->parameters, &object_array(vexa_defaults.systemtype_class, params)->obj);
  store(dm, &d->ilgen, gen);
  d->init_locals = 1;
  // Every reference takes two slots and a token is the slot index plus one. Two references a and b
  // give the slots a, null, b, null, so IL names them by tokens 1 and 3.
  std::vector<VexaObject*> slots;
  for (VexaObject* r : refs) {
    slots.push_back(r);
    slots.push_back(nullptr);
  }
  VexaError error;
  VexaArray* arr = vexa_array_new_checked(vexa_defaults.object_class, slots.size(), &error);
  for (size_t i = 0; i < slots.size(); i++)
    if (slots[i]) vexa_gc_wbarrier_set_arrayref_internal(&arr->obj, reinterpret_cast<VexaObject**>(arr->vector) + i, slots[i]);
  store(dm, &d->refs, &arr->obj);
  // Counts slots, not references: one reference makes this 2.
  d->nrefs = (int32_t)slots.size();
  return dm;
}

// Serves as a reference of a kind that tokens cannot name.
VexaObject* boxed_int(int32_t v) {
  VexaError error;
  return vexa_value_box_checked(vexa_defaults.int32_class, &v, &error);
}

constexpr int32_t kStatic = 0x16;  // public static

// Folds success and failure into one string, so a test can compare either with a literal. A null
// name is passed on as a handle to null.
std::string create(VexaObject* dm, const char* name = "dyn") {
  VexaError error;
  // The object goes into a handle before the name string is allocated, so it stays rooted during
  // that allocation.
  VexaObjectHandle dm_h = vexa_handle_new(dm, nullptr);
  VexaString* name_s = name ? vexa_string_new_checked(name, &error) : nullptr;
  VexaObjectHandle name_h = vexa_handle_new(reinterpret_cast<VexaObject*>(name_s), nullptr);
  ves_icall_DynamicMethod_create_dynamic_method(dm_h, name_h, kStatic, 1, &error);
  if (is_ok(&error)) return "ok";
  // Copied out first, because the cleanup on the next line ends the life of the error's own text.
  std::string text = vexa_error_get_message(&error);
  vexa_error_cleanup(&error);
  return "error: " + text;
}

// Null until create has succeeded, and still null after it has failed.
VexaMethod* method_of(VexaObject* dm) {
  return static_cast<VexaMethod*>(reinterpret_cast<VexaReflectionDynamicMethod*>(dm)->mhandle);
}

// Takes the arguments by value, so the vector is the method's own storage and its elements stay
// put while the runtime holds pointers to them. An exception is reported as a failure, so tests
// that expect one call vexa_runtime_invoke directly.
VexaObject* invoke(VexaObject* dm, std::vector<int32_t> args) {
  std::vector<void*> params;
  // The loop variable has to be a reference; with a copy, every pointer would name the same dead
  // temporary.
  for (int32_t& a : args) params.push_back(&a);
  VexaObject* exc = nullptr;
  VexaObject* result = vexa_runtime_invoke(method_of(dm), nullptr, params.data(), &exc);
  EXPECT_EQ(exc, nullptr);
  return result;
}

// A null result is reported and read as 0, so the test goes on to its next check instead of
// crashing.
int32_t int_result(VexaObject* boxed) {
  EXPECT_NE(boxed, nullptr);
  return boxed ? *static_cast<int32_t*>(vexa_object_unbox(boxed)) : 0;
}

// Narrows each UTF-16 unit to one char, so it is right for ASCII text only.
std::string text(VexaObject* s) {
  if (!s) return "<null>";
  auto* str = reinterpret_cast<VexaString*>(s);
  std::string r;
  for (int32_t i = 0; i < str->length; i++) r += static_cast<char>(str->chars[i]);
  return r;
}

// 100 / arg, or -1 when the division raises DivideByZeroException.
const std::initializer_list<uint8_t> kGuardedDivide = {0x1F, 100, 0x02, 0x5B, 0x0A, 0xDE, 0x05,
                                                       0x26, 0x15, 0x0A, 0xDE, 0x00, 0x06, 0x2A};

TEST(DynamicMethodExec, IlBytesRunAsCompiledMethods) {
  ManagedScope scope;
  VexaClass* i4 = vexa_defaults.int32_class;
  VexaClass* dbz = vexa_class_load_from_name(vexa_defaults.corlib, "System", "DivideByZeroException");
  ASSERT_NE(dbz, nullptr);
  // In the guarded divide the try part covers bytes 0 to 6 and the handler bytes 7 to 11, and both
  // leave to byte 12, which returns the local. With 4 the local is 100 / 4 = 25; with 0 the
  // division raises and the handler stores -1.
  struct Case {
    const char* what;
    VexaObject* dm;
    std::vector<int32_t> args;
    int32_t expected;
  } cases[] = {
      {"add", dynamic_method(i4, {type_object(i4), type_object(i4)}, il_generator({0x02, 0x03, 0x58, 0x2A}, 0)), {2, 3}, 5},
      {"square through a local", dynamic_method(i4, {type_object(i4)}, il_generator({0x02, 0x0A, 0x06, 0x06, 0x5A, 0x2A}, 1)), {7}, 49},
      {"guarded divide", dynamic_method(i4, {type_object(i4)}, il_generator(kGuardedDivide, 1, {{0, 7, {{dbz, 0, 7, 5, 0}}}})), {4}, 25},
      {"guarded divide by zero", dynamic_method(i4, {type_object(i4)}, il_generator(kGuardedDivide, 1, {{0, 7, {{dbz, 0, 7, 5, 0}}}})), {0}, -1},
  };
  for (Case& c : cases) {
    // Fatal on failure, since invoke would otherwise be handed a null method.
    ASSERT_EQ(create(c.dm), "ok") << c.what;
    EXPECT_EQ(int_result(invoke(c.dm, c.args)), c.expected) << c.what;
  }
}

// Emitted IL is untrusted: a token that names no reference fails the
// compile, which the caller sees as an exception.
TEST(DynamicMethodExec, ATokenNamingNoReferenceFailsTheCompile) {
  ManagedScope scope;
  // The methods below have no references at all, so neither 99 nor 0 can name one.
  struct Case {
    const char* what;
    std::initializer_list<uint8_t> il;
  } cases[] = {
      {"ldsfld past the references", {0x7E, 99, 0, 0, 0, 0x2A}},
      {"ldsfld of token 0", {0x7E, 0, 0, 0, 0, 0x2A}},
  };
  for (const Case& c : cases) {
    VexaObject* dm = dynamic_method(vexa_defaults.int32_class, {}, il_generator(c.il, 0));
    // Creation succeeds because the tokens in the IL are not resolved at this point.
    ASSERT_EQ(create(dm), "ok") << c.what;
    VexaObject* exc = nullptr;
    vexa_runtime_invoke(method_of(dm), nullptr, nullptr, &exc);
    EXPECT_NE(exc, nullptr) << c.what;
  }
}

TEST(DynamicMethodExec, TokensNameTheReferences) {
  ManagedScope scope;
  VexaError error;
  VexaObject* hello = reinterpret_cast<VexaObject*>(vexa_string_new_checked("hello", &error));
  // The string sits in slot 0, so the operand 1 names it. The operand is four bytes, lowest first.
  VexaObject* dm = dynamic_method(vexa_defaults.string_class, {}, il_generator({0x72, 1, 0, 0, 0, 0x2A}, 0), {hello});
  ASSERT_EQ(create(dm), "ok");
  EXPECT_EQ(text(invoke(dm, {})), "hello");
}

// The caller names the callee by token 1; either may be created first.
TEST(DynamicMethodExec, CallsAnotherDynamicMethodCreatedBeforeOrAfter) {
  ManagedScope scope;
  VexaClass* i4 = vexa_defaults.int32_class;
  // The callee adds 10 and the caller doubles the result, so 5 gives (5 + 10) * 2 = 30 in either
  // order.
  for (bool callee_first : {true, false}) {
    VexaObject* callee = dynamic_method(i4, {type_object(i4)}, il_generator({0x02, 0x1F, 10, 0x58, 0x2A}, 0));
    VexaObject* caller =
        dynamic_method(i4, {type_object(i4)}, il_generator({0x02, 0x28, 1, 0, 0, 0, 0x18, 0x5A, 0x2A}, 0), {callee});
    if (callee_first) {
      ASSERT_EQ(create(callee, "callee"), "ok");
    }
    ASSERT_EQ(create(caller, "caller"), "ok");
    // In this round the caller already exists while its callee does not; the callee has to be
    // there by the time the caller is invoked.
    if (!callee_first) {
      ASSERT_EQ(create(callee, "callee"), "ok");
    }
    EXPECT_EQ(int_result(invoke(caller, {5})), 30) << "callee first: " << callee_first;
  }
}

// A DynamicMethod whose references are a fixture method and a fixture static
// field: its IL writes and reads the field and calls the method by the
// tokens naming those references.
TEST(DynamicMethodExec, CallsFixtureMethodsAndTouchesFixtureFields) {
  ManagedScope scope;
  VexaError error;
  VexaClass* target = vexa_class_from_name_checked(fixture_image, "Emit", "Target", &error);
  ASSERT_NE(target, nullptr);
  VexaMethod* triple = vexa_class_get_method_from_name(target, "Triple", 1);
  VexaClassField* seed = vexa_class_get_field_from_name(target, "seed");
  ASSERT_TRUE(triple && seed);
  VexaObject* triple_obj = *vexa_method_get_object_handle(triple, nullptr, &error);
  // Held in a handle while the field object and the builder objects below are allocated.
  VexaObjectHandle triple_h = vexa_handle_new(triple_obj, nullptr);
  VexaObject* seed_obj = vexa_field_get_object_checked(target, seed, &error);
  ASSERT_TRUE(is_ok(&error));
  // The method is the first reference and the field the second, so with two slots each their
  // tokens are 1 and 3.
  VexaClass* i4 = vexa_defaults.int32_class;
  // seed = x; return Triple(seed);
  VexaObject* dm = dynamic_method(
      i4, {type_object(i4)},
      il_generator({0x02, 0x80, 3, 0, 0, 0, 0x7E, 3, 0, 0, 0, 0x28, 1, 0, 0, 0, 0x2A}, 0), {*triple_h, seed_obj});
  ASSERT_EQ(create(dm, "fixture_user"), "ok");
  EXPECT_EQ(int_result(invoke(dm, {7})), 21);
  // The returned 21 shows that Triple saw 7; reading the field from outside the IL shows that the
  // write reached the fixture's own static.
  int32_t seed_value = 0;
  VexaVTable* vt = vexa_class_vtable_checked(target, &error);
  ASSERT_NE(vt, nullptr);
  ASSERT_TRUE(vexa_field_static_get_value_checked(vt, seed, &seed_value, &error));
  EXPECT_EQ(seed_value, 7);
}

// Renders the clauses as "[k<kind> try <start>+<length> handler <start>+<length> <last>]". The
// last part is the class name for a catch that has a class and the filter offset otherwise, so an
// empty clause ends in 0.
std::string clauses_of(VexaMethod* m) {
  VexaError error;
  VexaMethodHeader* h = vexa_method_get_header_checked(m, &error);
  if (!h) return "no header";
  std::string out;
  for (uint32_t i = 0; i < h->num_clauses; i++) {
    const VexaExceptionClause& c = h->clauses[i];
    char buf[96];
    // The string made by to_string lives until the end of this call, so its c_str stays valid
    // while snprintf reads it.
    snprintf(buf, sizeof buf, "%s[k%u try %u+%u handler %u+%u %s]", i ? " " : "", c.flags, c.try_offset, c.try_len,
             c.handler_offset, c.handler_len,
             c.flags == 0 && c.data.catch_class ? c.data.catch_class->name : std::to_string(c.data.filter_offset).c_str());
    out += buf;
  }
  return out;
}

// Built without running: the last declared block comes first, a finally's try
// range reaches the end of the handler before it, a filter keeps its offset,
// and a block without handlers leaves a zero clause at the end.
TEST(DynamicMethodExec, ClausesFollowTheGeneratorsBlocks) {
  ManagedScope scope;
  VexaClass* i4 = vexa_defaults.int32_class;
  VexaClass* exc = vexa_defaults.exception_class;
  // In the first case the catch handler covers 12 to 16, so the finally's try part grows from 2+10
  // to 2+14 and takes in the handler. In the nested case the inner block is declared last and so
  // comes out first, the order in which inner clauses must precede outer ones.
  struct Case {
    const char* what;
    std::vector<Block> blocks;
    const char* expected;
  } cases[] = {
      {"catch then finally", {{2, 10, {{exc, 0, 12, 4, 0}, {nullptr, 2, 16, 3, 0}}}},
       "[k0 try 2+10 handler 12+4 Exception] [k2 try 2+14 handler 16+3 0]"},
      {"nested, outer declared first", {{0, 20, {{nullptr, 2, 20, 2, 0}}}, {4, 6, {{exc, 0, 10, 4, 0}}}},
       "[k0 try 4+6 handler 10+4 Exception] [k2 try 0+20 handler 20+2 0]"},
      {"filter", {{0, 4, {{nullptr, 1, 8, 2, 4}}}}, "[k1 try 0+4 handler 8+2 4]"},
      {"block without handlers", {{0, 4, {}}, {0, 4, {{nullptr, 4, 4, 2, 0}}}},
       "[k4 try 0+4 handler 4+2 0] [k0 try 0+0 handler 0+0 0]"},
  };
  for (Case& c : cases) {
    // The ranges point far past these two bytes of IL, so the methods may be inspected but must
    // not be run.
    VexaObject* dm = dynamic_method(i4, {}, il_generator({0x16, 0x2A}, 0, c.blocks));
    ASSERT_EQ(create(dm), "ok") << c.what;
    EXPECT_EQ(clauses_of(method_of(dm)), c.expected) << c.what;
  }
}

TEST(DynamicMethodExec, MethodsMapBackToTheirDynamicMethod) {
  ManagedScope scope;
  VexaObject* dm = dynamic_method(vexa_defaults.int32_class, {}, il_generator({0x16, 0x2A}, 0));
  ASSERT_EQ(create(dm), "ok");
  VexaGCHandle h = vexa_method_to_dyn_method(method_of(dm));
  ASSERT_NE(h, nullptr);
  // The handle has to lead back to the very same object, not to an equal one.
  EXPECT_EQ(vexa_gchandle_get_target(h), dm);
  // An ordinary compiled method has no DynamicMethod behind it, so the lookup gives null.
  VexaMethod* other = vexa_class_get_method_from_name(vexa_defaults.object_class, "ToString", 0);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(vexa_method_to_dyn_method(other), nullptr);
}

// Made and dropped in a frame of its own, with its handles popped.
__attribute__((noinline)) VexaMethod* dropped_dynamic_method() {
  // Pops the handles made below on return, so that none of them keeps the DynamicMethod alive;
  // only the native method pointer leaves the function.
  VexaHandleFrame frame;
  VexaObject* dm = dynamic_method(vexa_defaults.int32_class, {}, il_generator({0x16, 0x2A}, 0));
  EXPECT_EQ(create(dm), "ok");
  return method_of(dm);
}

// Overwrites 16 KB of stack that earlier calls may have used. A stale pointer to the DynamicMethod
// left there could keep it alive if the collector scans the stack. It must not be inlined, so that
// its buffer takes the place of those earlier frames.
__attribute__((noinline)) void scrub_stack() {
  volatile char buf[16384];
  for (char& c : const_cast<char(&)[16384]>(buf)) c = 0;
}

TEST(DynamicMethodExec, TheMethodGoesWithItsDynamicMethod) {
  // Declared outside both scopes because it outlives the DynamicMethod. It ends up as nothing more
  // than an argument for the lookup.
  VexaMethod* m;
  {
    ManagedScope scope;
    m = dropped_dynamic_method();
    ASSERT_NE(vexa_method_to_dyn_method(m), nullptr);
  }
  scrub_stack();
  {
    ManagedScope scope;
    // The collection finds the object dead, and processing the reference queues then runs what was
    // registered for its death. Without the second step the mapping could still be there.
    vexa_gc_collect(1);
    vexa_gc_reference_queues_process();
  }
  EXPECT_EQ(vexa_method_to_dyn_method(m), nullptr);
}

TEST(DynamicMethodExec, BadDescriptionsAreErrors) {
  ManagedScope scope;
  VexaClass* i4 = vexa_defaults.int32_class;
  // Each case starts from a valid description and spoils one thing just before creation. Messages
  // are compared by their start, so the wording after it may vary.
  struct Case {
    const char* what;
    VexaObject* dm;
    void (*spoil)(VexaObject*);
    const char* expected_start;
  } cases[] = {
      {"code length past the code", dynamic_method(i4, {}, il_generator({0x16, 0x2A}, 0)),
       [](VexaObject* dm) {
         reinterpret_cast<VexaReflectionILGen*>(reinterpret_cast<VexaReflectionDynamicMethod*>(dm)->ilgen)->code_len = 3;
       },
       "error: The IL generator's code length 3"},
      {"more references than slots", dynamic_method(i4, {}, il_generator({0x16, 0x2A}, 0)),
       [](VexaObject* dm) { reinterpret_cast<VexaReflectionDynamicMethod*>(dm)->nrefs = 4; }, "error: 4 references"},
      {"a reference of no known kind", dynamic_method(i4, {}, il_generator({0x16, 0x2A}, 0), {nullptr}),
       [](VexaObject*) {}, "error: Reference 0"},
      {"a reference tokens cannot name", dynamic_method(i4, {}, il_generator({0x16, 0x2A}, 0), {boxed_int(7)}),
       [](VexaObject*) {}, "error: Tokens of Int32 objects are not resolved"},
      {"created twice", dynamic_method(i4, {}, il_generator({0x16, 0x2A}, 0)),
       [](VexaObject* dm) { ASSERT_EQ(create(dm), "ok"); }, "error: The dynamic method has been created already"},
  };
  for (Case& c : cases) {
    c.spoil(c.dm);
    std::string got = create(c.dm);
    // rfind with position 0 can match at the start alone, which makes this a starts-with test.
    EXPECT_EQ(got.rfind(c.expected_start, 0), 0u) << c.what << ": " << got;
  }
}

// A method needs a name: without one the call fails with an error rather
// than returning neither a method nor an error.
TEST(DynamicMethodExec, ANullNameIsAnError) {
  ManagedScope scope;
  VexaObject* dm = dynamic_method(vexa_defaults.int32_class, {}, il_generator({0x16, 0x2A}, 0));
  // The explicit null replaces the default name, and the failure must leave no method behind.
  EXPECT_EQ(create(dm, nullptr).rfind("error: ", 0), 0u);
  EXPECT_EQ(method_of(dm), nullptr);
}

// A static int32 () signature in the fixture image.
VexaMethodSignature* int_signature() {
  // Zeroed memory already describes a signature without parameters. The sentinel position must be
  // set by hand, as 0 would be a real position while -1 means there is none.
  auto* sig = static_cast<VexaMethodSignature*>(vexa_image_g_malloc0(fixture_image, sizeof(VexaMethodSignature)));
  sig->ret = &vexa_defaults.int32_class->byval_arg;
  sig->sentinelpos = -1;
  return sig;
}

// An existing class of the fixture that the emitted methods are attached to as their owner.
VexaClass* fixture_class() {
  VexaError error;
  VexaClass* k = vexa_class_from_name_checked(fixture_image, "Emit", "Outer", &error);
  EXPECT_NE(k, nullptr);
  return k;
}

// Works in two steps: the managed builder is read into a native record, and the record together
// with a signature becomes a method of the fixture class. The signature always describes a static
// method that returns int32, whatever the builder says.
VexaMethod* from_method_builder(VexaObject* mb_obj) {
  VexaEmitMethodRecord rmb;
  VexaError error;
  EXPECT_TRUE(vexa_reflection_methodbuilder_from_method_builder(
      &rmb, reinterpret_cast<VexaReflectionMethodBuilder*>(mb_obj), &error));
  VexaMethod* m = reflection_methodbuilder_to_vexa_method(fixture_class(), &rmb, int_signature(), &error);
  EXPECT_TRUE(is_ok(&error)) << vexa_error_get_message(&error);
  return m;
}

// Null code leaves the builder's code field unset, which is how the tests describe a method
// without a body.
VexaObject* method_builder(const char* name, int32_t attrs, VexaArray* code) {
  VexaObject* mb = new_object("RuntimeMethodBuilder");
  auto* b = reinterpret_cast<VexaReflectionMethodBuilder*>(mb);
  VexaError error;
  store(mb, &b->name, reinterpret_cast<VexaObject*>(vexa_string_new_checked(name, &error)));
  b->attrs = attrs;
  if (code) store(mb, &b->code, &code->obj);
  return mb;
}

// A method builder's raw IL runs from its class; without code its header is
// empty with the default stack depth; platform-invoke data goes to the record.
TEST(EmittedMethodExec, MethodBuildersBecomeMethodsOfTheirClass) {
  ManagedScope scope;
  VexaMethod* answer = from_method_builder(method_builder("Answer", kStatic, bytes({0x1F, 42, 0x2A})));
  ASSERT_NE(answer, nullptr);
  EXPECT_STREQ(answer->name, "Answer");
  EXPECT_EQ(answer->klass, fixture_class());
  VexaObject* exc = nullptr;
  EXPECT_EQ(int_result(vexa_runtime_invoke(answer, nullptr, nullptr, &exc)), 42);
  EXPECT_EQ(exc, nullptr);

  VexaMethod* empty = from_method_builder(method_builder("Empty", kStatic, nullptr));
  VexaError error;
  VexaMethodHeader* h = vexa_method_get_header_checked(empty, &error);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->code_size, 0u);
  EXPECT_EQ(h->max_stack, 8u);
  EXPECT_EQ(h->num_clauses, 0u);

  // The added 0x2000 is the standard attribute bit for a platform-invoke method; it is what makes
  // the result a VexaMethodPInvoke.
  VexaObject* pinvoke = method_builder("Native", kStatic | 0x2000, nullptr);
  auto* b = reinterpret_cast<VexaReflectionMethodBuilder*>(pinvoke);
  b->charset = 3;    // Unicode
  b->native_cc = 2;  // Cdecl
  b->extra_flags = 0x40;
  VexaMethod* native = from_method_builder(pinvoke);
  ASSERT_NE(native, nullptr);
  // Put together from the three fields: 0x200 for the calling convention (2 shifted left by 8),
  // 0x40 from the extra flags and 0x004 for the Unicode character set.
  EXPECT_EQ(reinterpret_cast<VexaMethodPInvoke*>(native)->piflags, 0x244);
  EXPECT_TRUE(vexa_method_signature(native)->pinvoke);
}

TEST(EmittedMethodExec, ConstructorBuildersAreNamedByStaticness) {
  ManagedScope scope;
  struct Case {
    // The two values differ in the static bit 0x10, which 0x1891 has and 0x1886 lacks, and that
    // decides between the two names.
    int32_t attrs;
    const char* name;
  } cases[] = {{0x1886, ".ctor"}, {0x1891, ".cctor"}};
  for (const Case& c : cases) {
    VexaObject* cb = new_object("RuntimeConstructorBuilder");
    auto* b = reinterpret_cast<VexaReflectionCtorBuilder*>(cb);
    b->attrs = c.attrs;
    b->table_idx = 7;
    VexaEmitMethodRecord rmb;
    VexaError error;
    ASSERT_TRUE(vexa_reflection_methodbuilder_from_ctor_builder(&rmb, b, &error));
    // The builder was given no name and no return type; both are supplied while the record is
    // filled.
    EXPECT_EQ(text(&rmb.name->object), c.name);
    EXPECT_EQ(reinterpret_cast<VexaReflectionType*>(rmb.rtype)->type, &vexa_defaults.void_class->byval_arg);
    VexaMethod* m = reflection_methodbuilder_to_vexa_method(fixture_class(), &rmb, int_signature(), &error);
    ASSERT_NE(m, nullptr) << c.name;
    EXPECT_STREQ(m->name, c.name);
    // A MethodDef token has table 6 in its top byte and the row below it, so row 7 gives
    // 0x06000007.
    EXPECT_EQ(m->token, 0x06000007u);
  }
}

}  // namespace
