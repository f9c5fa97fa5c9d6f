// A profiler module that only has the old entry point, which is never called.
extern "C" void profiler_test_module_init(const char* name, const char* desc);
extern "C" __attribute__((visibility("default"))) void vexa_profiler_startup(const char* desc) {
  profiler_test_module_init("oldstyle-startup", desc);
}
extern "C" __attribute__((visibility("default"))) void vexa_profiler_init_oldstyle(const char* desc) {
  profiler_test_module_init("oldstyle", desc);
}
