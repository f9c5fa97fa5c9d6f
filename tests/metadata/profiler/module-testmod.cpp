// A profiler module: its init function reports the description it was given.
extern "C" void profiler_test_module_init(const char* name, const char* desc);
extern "C" __attribute__((visibility("default"))) void vexa_profiler_init_testmod(const char* desc) {
  profiler_test_module_init("testmod", desc);
}
