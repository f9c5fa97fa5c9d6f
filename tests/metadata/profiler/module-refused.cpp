// A library reachable only through a module name holding a path: opening it
// would run this constructor.
extern "C" void profiler_test_module_init(const char* name, const char* desc);
__attribute__((constructor)) static void opened() { profiler_test_module_init("refused-constructor", nullptr); }
