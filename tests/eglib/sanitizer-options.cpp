// Under AddressSanitizer, let an impossible allocation return null (as the
// system allocator does) so the allocation-failure paths can be tested.
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1";
}
