// The JNI peer of runtime invoke: CallStaticIntMethod of a static int(int)
// method of the JDK (java.lang.Integer.reverse) from this C++ program,
// through a JVM created once in the process.
#include <benchmark/benchmark.h>
#include <jni.h>

namespace {

struct Jvm {
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  jclass integer = nullptr;
  jmethodID reverse = nullptr;
};

Jvm& jvm() {
  static Jvm j = [] {
    Jvm made;
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 0;
    args.ignoreUnrecognized = JNI_TRUE;
    if (JNI_CreateJavaVM(&made.vm, reinterpret_cast<void**>(&made.env), &args) != JNI_OK)
      return made;
    made.integer = made.env->FindClass("java/lang/Integer");
    made.reverse = made.env->GetStaticMethodID(made.integer, "reverse", "(I)I");
    return made;
  }();
  return j;
}

void BM_JniCallStaticIntMethod(benchmark::State& state) {
  Jvm& j = jvm();
  if (!j.reverse) {
    state.SkipWithError("no JVM");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(j.env->CallStaticIntMethod(j.integer, j.reverse, (jint)21));
}
BENCHMARK(BM_JniCallStaticIntMethod);

}  // namespace
