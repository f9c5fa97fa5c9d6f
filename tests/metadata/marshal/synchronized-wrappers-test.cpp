// The synchronized, inner, unbox and array-accessor wrappers: their IL passes
// the structural check, the synchronized body holds the lock in a try whose
// finally releases it (on `this` or on the class's type object), and each
// getter answers the same wrapper again; the thunk-invoke body.
#include <string.h>

#include "il-golden.h"
#include "il-structure-checker.h"
#include "marshal-fixture.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal-lightweight.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/wrapper-emitters.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"

namespace {

using namespace marshal_test;

// Records a missing method with a non-fatal expectation and returns the null, so a test goes on
// unless it asserts. A klass argument read from vexa_defaults is evaluated before this body runs,
// so the object_class() call in here comes too late for it; the tests make that call first
// themselves.
VexaMethod* corlib_method(VexaClass* klass, const char* name, int nparams) {
  object_class();
  VexaMethod* m = vexa_class_get_method_from_name(klass, name, nparams);
  EXPECT_NE(m, nullptr) << name;
  return m;
}

TEST(SynchronizedWrappers, LockHeldInTryReleasedInFinally) {
  object_class();
  // GetHashCode is an instance method, so its wrapper locks argument 0. Monitor.Exit is static and
  // has no receiver, so its wrapper has to load the class's type object through GetTypeFromHandle.
  struct Case {
    VexaMethod* method;
    const char* lock_object;  // what the body locks, as the rendered IL shows it
  } cases[] = {
      {corlib_method(vexa_defaults.object_class, "GetHashCode", 0), "ldarg.0"},
      {corlib_method(vexa_class_load_from_name(corlib(), "System.Threading", "Monitor"), "Exit", 1),
       "GetTypeFromHandle"},
  };
  for (const Case& c : cases) {
    VexaMethod* w = vexa_marshal_get_synchronized_wrapper(c.method);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(vexa_method_wrapper_type(w), VEXA_WRAPPER_SYNCHRONIZED);
    EXPECT_EQ(vexa_marshal_get_synchronized_wrapper(c.method), w);
    // Asking for the wrapper of a wrapper gives back the same method, so a body is not locked
    // twice over.
    EXPECT_EQ(vexa_marshal_get_synchronized_wrapper(w), w);
    EXPECT_EQ(vexa_marshal_method_from_wrapper(w), c.method);
    EXPECT_EQ(il_check::check_method(w), "") << c.method->name;
    VexaMethodHeader* h = header_of(w);
    // Fatal, because clauses[0] is read on the next line.
    ASSERT_EQ(h->num_clauses, 1u);
    EXPECT_EQ(h->clauses[0].flags, (uint32_t)VEXA_EXCEPTION_CLAUSE_FINALLY);
    std::string text = il_golden::render(w);
    // find returns the first offset of each text, so comparing offsets compares positions in the
    // IL: the lock object is loaded before Enter, and Enter comes before Exit.
    size_t lock = text.find(c.lock_object), enter = text.find("Monitor:Enter"), exit = text.find("Monitor:Exit");
    EXPECT_NE(lock, std::string::npos) << text;
    EXPECT_LT(lock, enter) << text;
    EXPECT_LT(enter, exit) << text;
    EXPECT_NE(text.find("endfinally"), std::string::npos) << text;
  }
}

TEST(SynchronizedWrappers, InnerPlaceholderThrowsAndIsNeverInlined) {
  object_class();
  VexaMethod* m = corlib_method(vexa_defaults.object_class, "GetHashCode", 0);
  VexaMethod* inner = vexa_marshal_get_synchronized_inner_wrapper(m);
  VexaWrapperInfo* info = vexa_marshal_get_wrapper_info(inner);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->subtype, WRAPPER_SUBTYPE_SYNCHRONIZED_INNER);
  EXPECT_EQ(info->d.method.method, m);
  // The placeholder's own body throws, so inlining it would copy that throw into the caller. The
  // flag keeps the call a real call.
  EXPECT_TRUE(inner->iflags & VEXA_METHOD_IMPL_NO_INLINING);
  std::string text = il_golden::render(inner);
  EXPECT_NE(text.find("ExecutionEngineException"), std::string::npos) << text;
  EXPECT_EQ(il_check::check_method(inner), "");
}

TEST(SynchronizedWrappers, UnboxAndAccessorForwardEveryArgument) {
  object_class();
  VexaMethod* m = corlib_method(vexa_defaults.object_class, "GetHashCode", 0);
  VexaMethod* unbox = vexa_marshal_get_unbox_wrapper(m);
  EXPECT_EQ(vexa_marshal_get_unbox_wrapper(m), unbox);
  EXPECT_EQ(vexa_method_wrapper_type(unbox), VEXA_WRAPPER_UNBOX);
  EXPECT_EQ(il_check::check_method(unbox), "");
  EXPECT_EQ(vexa_marshal_method_from_wrapper(unbox), m);

  // A rank 2 array's Set takes two indices and the value, hence 3 parameters. With the receiver
  // the accessor has four arguments to forward, ldarg.0 to ldarg.3.
  VexaClass* array = vexa_class_create_array(vexa_defaults.int32_class, 2);
  VexaMethod* set = corlib_method(array, "Set", 3);
  VexaMethod* accessor = vexa_marshal_get_array_accessor_wrapper(set);
  EXPECT_EQ(vexa_marshal_get_array_accessor_wrapper(set), accessor);
  EXPECT_EQ(vexa_marshal_get_wrapper_info(accessor)->subtype, WRAPPER_SUBTYPE_ARRAY_ACCESSOR);
  std::string text = il_golden::render(accessor);
  for (const char* arg : {"ldarg.0", "ldarg.1", "ldarg.2", "ldarg.3"}) EXPECT_NE(text.find(arg), std::string::npos) << text;
}

}  // namespace

namespace {

using namespace marshal_test;

// The thunk of a virtual int32-returning method: attach, try/catch object
// around a callvirt, the exception stored into the last argument, detach.
TEST(ThunkInvokeWrappers, CatchesIntoTheExceptionSlot) {
  object_class();
  VexaMethod* m = vexa_class_get_method_from_name(vexa_defaults.object_class, "Equals", 1);
  ASSERT_NE(m, nullptr);
  // Equals takes a receiver and one object, and the thunk adds a trailing exception slot: 1 + 1 +
  // 1 = 3 parameters.
  VexaMethodSignature* csig = vexa_metadata_signature_alloc(corlib(), 3);
  csig->ret = m_class_get_byval_arg(vexa_defaults.boolean_class);
  csig->param_count = 3;
  csig->params[0] = m_class_get_byval_arg(vexa_defaults.object_class);
  csig->params[1] = m_class_get_byval_arg(vexa_defaults.object_class);
  // The slot is the by-reference form of object, so the thunk can write the caught exception back
  // through it.
  csig->params[2] = m_class_get_this_arg(vexa_defaults.object_class);
  VexaMethodBuilder* mb = vexa_mb_new(object_class(), "thunk", VEXA_WRAPPER_OTHER);
  VexaThunkInvokeArgs args{m, csig};
  get_marshal_cb()->emit_thunk_invoke_wrapper(mb, &args);
  VexaMethod* w = vexa_mb_create(mb, csig, 16, vexa_wrapper_info_create(mb, WRAPPER_SUBTYPE_NONE));
  // The finished method does not depend on its builder: w is checked and rendered after this.
  vexa_mb_free(mb);
  EXPECT_EQ(il_check::check_method(w), "");
  VexaMethodHeader* h = header_of(w);
  ASSERT_EQ(h->num_clauses, 1u);
  // A clause with no flags is a typed catch, and with object as its class it takes any exception.
  EXPECT_EQ(h->clauses[0].flags, (uint32_t)VEXA_EXCEPTION_CLAUSE_NONE);
  EXPECT_EQ(h->clauses[0].data.catch_class, vexa_defaults.object_class);
  std::string text = il_golden::render(w);
  // The first stind.ref is the one that empties the exception slot, so it must come before the
  // call; the store in the catch comes later. Attach and detach are both icalls, so rfind picks
  // the last one, the detach.
  size_t clear = text.find("stind.ref"), call = text.find("callvirt"), detach = text.rfind("vexa_icall");
  EXPECT_LT(clear, call) << text;
  EXPECT_LT(call, detach) << text;
}

}  // namespace
