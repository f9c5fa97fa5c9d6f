// Dynamic stream growth and string index, primitive alignments, and the
// hot-reload forwarding layer.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "metadata/image/dynamic-stream.h"
#include "metadata/image/metadata-update.h"

namespace {

// Checks three small pieces of the metadata layer in turn. The stream tests follow `index`, the
// number of bytes used, and `alloc_size` through inserts, padding and resets; byte 0 is taken from
// the start, so the first data lands at offset 1. The alignment test pins the sizes for a 64-bit
// target. The hot-reload tests call the forwarding functions first with the default component and
// then with a table of recorders swapped in through a global pointer, which is restored
// afterwards.
TEST(DynamicStream, StringsAreSharedAndGrowthDoubles) {
  VexaDynamicStream s;
  vexa_dynstream_init(&s);
  EXPECT_EQ(s.alloc_size, 4096u);
  // The empty string is the reserved byte at offset 0 and adds nothing to the stream.
  EXPECT_EQ(vexa_dynstream_insert_string(&s, ""), 0u);
  uint32_t a = vexa_dynstream_insert_string(&s, "abc");
  EXPECT_EQ(a, 1u);
  // A repeated string is found in the index and gives its earlier offset, with no second copy.
  EXPECT_EQ(vexa_dynstream_insert_string(&s, "abc"), a);
  // Compares four bytes, to include the terminating zero.
  EXPECT_EQ(memcmp(s.data + a, "abc", 4), 0);
  // One reserved byte, three letters and the terminator make 5; the second insert added none.
  EXPECT_EQ(s.index, 5u);
  // Frees the buffer and clears the fields, so the same variable can be initialised again below.
  vexa_dynamic_stream_reset(&s);
  EXPECT_EQ(s.data, nullptr);
  EXPECT_EQ(s.alloc_size, 0u);

  vexa_dynstream_init(&s);
  std::vector<char> data(4095, 'x');
  EXPECT_EQ(vexa_dynstream_add_data(&s, data.data(), 4095), 1u);  // exactly fills: no growth
  EXPECT_EQ(s.alloc_size, 4096u);
  // The stream is full at 1 + 4095 = 4096 bytes, so a single byte more forces the capacity to
  // double. The new byte lands at offset 4096 and must be zero even though it lies in the grown
  // part.
  vexa_dynstream_add_zero(&s, 1);
  EXPECT_EQ(s.alloc_size, 8192u);
  EXPECT_EQ(s.data[4096], 0);
  vexa_dynamic_stream_reset(&s);

  vexa_dynstream_init(&s);
  std::vector<char> big(4097, 'y');
  // 1 + 4097 = 4098 bytes do not fit in 4096, and one doubling is enough.
  vexa_dynstream_add_data(&s, big.data(), 4097);
  EXPECT_EQ(s.alloc_size, 8192u);
  vexa_dynamic_stream_reset(&s);
}

TEST(DynamicStream, DataAlign) {
  VexaDynamicStream s;
  vexa_dynstream_init(&s);
  vexa_dynstream_add_data(&s, "abcd", 4);  // used 5
  // Rounds the used size up to a multiple of four, here from 5 to 8; a size already aligned stays
  // as it is, as the second call shows.
  vexa_dynstream_data_align(&s);
  EXPECT_EQ(s.index, 8u);
  vexa_dynstream_data_align(&s);
  EXPECT_EQ(s.index, 8u);
  // The OR is zero only if all three padding bytes are.
  EXPECT_EQ(s.data[5] | s.data[6] | s.data[7], 0);
  vexa_dynamic_stream_reset(&s);
}

TEST(AbiAlignment, PrimitiveKinds) {
  EXPECT_EQ(vexa_abi_alignment(VEXA_ALIGN_POINTER), 8);
  EXPECT_EQ(vexa_abi_alignment(VEXA_ALIGN_FLOAT), 4);
  EXPECT_EQ(vexa_abi_alignment(VEXA_ALIGN_INT16), 2);
  EXPECT_EQ(vexa_abi_alignment(VEXA_ALIGN_INT64), 8);
}

TEST(MetadataUpdate, StubComponentAnswers) {
  // Starts at a value other than 0, so the check below proves that the call wrote to it.
  int out = 7;
  EXPECT_FALSE(vexa_metadata_update_available());
  EXPECT_FALSE(vexa_metadata_update_enabled(&out));
  EXPECT_EQ(out, 0);
  // The out parameter is optional.
  EXPECT_FALSE(vexa_metadata_update_enabled(nullptr));
  vexa_metadata_update_init();
  EXPECT_EQ(vexa_metadata_update_data_private, 0u);
  EXPECT_STREQ(vexa_enc_capabilities(), "");
  VexaError error;
  error_init(&error);
  // The default component has no way to apply a delta, so it reports that through the error and
  // does not crash. The error has to be initialised before the call and cleaned up after it.
  vexa_image_load_enc_delta(0, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, &error);
  EXPECT_FALSE(is_ok(&error));
  EXPECT_NE(strstr(vexa_error_get_message(&error), "Hot reload not supported in this runtime."), nullptr);
  vexa_error_cleanup(&error);
}

// A component whose every slot records its position, to check that each
// entry point reaches its own slot.
std::vector<int> calls;
// Stands in for a slot that returns a value: it notes its number N, ignores its arguments and
// returns a zero or null of type R. R and the argument types are spelled out in the table so that
// the function's type matches the slot.
template <int N, typename R, typename... A>
R record(A...) {
  calls.push_back(N);
  return R{};
}
// The same for slots that return nothing.
template <int N, typename... A>
void record_void(A...) {
  calls.push_back(N);
}

TEST(MetadataUpdate, EveryEntryPointForwardsToItsSlot) {
  // Filled by position, so each N has to equal the place of its slot in the struct. A slot added
  // in the middle means renumbering those after it, moving its call below to the same place and
  // raising the count of 38.
  VexaComponentHotReload table = {
      {VEXA_COMPONENT_ITF_VERSION, record<0, int>},
      record_void<1, uint32_t*>,
      record<2, int, int*>,
      record<3, int, VexaMethod*, VexaMethod*>,
      record<4, uint32_t>,
      record<5, uint32_t>,
      record_void<6, VexaImage*>,
      record_void<7, const VexaTableInfo**, int>,
      record_void<8, int, VexaImage*, const void*, uint32_t, const void*, uint32_t, const void*, uint32_t, VexaError*>,
      record_void<9, VexaImage*>,
      record_void<10, VexaImage*>,
      record<11, const char*, VexaImage*, uint32_t>,
      record<12, int, VexaImage*, int, int>,
      record<13, int, VexaImage*, VexaHeapKind, uint32_t, VexaImage**, uint32_t*>,
      record<14, void*, VexaImage*, uint32_t>,
      record<15, int, const VexaTableInfo*>,
      record<16, int, VexaImage*, int>,
      record<17, uint32_t, VexaImage*, uint32_t>,
      record<18, void*, VexaImage*, const VexaTableInfo*, const void*, VexaBinarySearchComparer>,
      record<19, uint32_t, VexaImage*, uint32_t>,
      record<20, uint32_t, VexaClassField*>,
      record<21, VexaClassField*, VexaClass*, uint32_t>,
      record<22, void*, VexaClassField*>,
      record<23, VexaMethod*, VexaClass*, const char*, int, int, VexaError*>,
      record<24, int, VexaImage*, uint32_t, uint32_t*, uint32_t*, uint32_t*, uint32_t*>,
      record<25, int, VexaImage*, uint32_t, uint32_t*, uint32_t*>,
      record<26, int, VexaImage*, uint32_t, uint32_t*, uint32_t*>,
      record<27, VexaMethod*, VexaClass*, void**>,
      record<28, VexaClassField*, VexaClass*, int, void**>,
      record<29, uint32_t, VexaClass*>,
      record<30, uint32_t, VexaClass*>,
      record<31, const char*>,
      record<32, uint32_t, VexaImage*, uint32_t, uint32_t*>,
      record<33, void*, VexaObject*, VexaType*, uint32_t, VexaError*>,
      record<34, VexaProperty*, VexaClass*, void**>,
      record<35, uint32_t, VexaProperty*>,
      record<36, VexaEvent*, VexaClass*, void**>,
      record<37, uint32_t, VexaEvent*>,
  };
  VexaComponentHotReload* saved = vexa_component_hot_reload_private_ptr;
  vexa_component_hot_reload_private_ptr = &table;
  // The list is global; clearing it keeps a repeated run of the test from seeing old entries.
  calls.clear();
  VexaError error;
  error_init(&error);
  // From here the calls follow slot order, so the recorded numbers must come out as 0, 1, 2 and so
  // on. Null arguments will do, since the recorders do not look at them.
  vexa_metadata_update_available();
  vexa_metadata_update_init();
  vexa_metadata_update_enabled(nullptr);
  vexa_metadata_update_no_inline(nullptr, nullptr);
  vexa_metadata_update_thread_expose_published();
  vexa_metadata_update_get_thread_generation();
  vexa_metadata_update_cleanup_on_close(nullptr);
  vexa_image_effective_table_slow(nullptr, 0);
  vexa_image_load_enc_delta(0, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, &error);
  vexa_metadata_update_image_close_except_pools_all(nullptr);
  vexa_metadata_update_image_close_all(nullptr);
  vexa_metadata_update_get_updated_method_rva(nullptr, 0);
  vexa_metadata_update_table_bounds_check(nullptr, 0, 0);
  vexa_metadata_update_delta_heap_lookup(nullptr, VEXA_HEAP_BLOB, 0, nullptr, nullptr);
  vexa_metadata_update_get_updated_method_ppdb(nullptr, 0);
  vexa_metadata_update_has_modified_rows(nullptr);
  vexa_metadata_table_num_rows_slow(nullptr, 0);
  // Taken just before the direct call to slot 17: it equals 17 only if the calls so far recorded
  // one entry each.
  uint32_t parent_slot = (uint32_t)calls.size();
  table.method_parent(nullptr, 0);  // no entry point of its own in this layer
  vexa_metadata_update_metadata_linear_search(nullptr, nullptr, nullptr, nullptr);
  table.field_parent(nullptr, 0);
  vexa_metadata_update_get_field_idx(nullptr);
  vexa_metadata_update_get_field(nullptr, 0);
  vexa_metadata_update_get_static_field_addr(nullptr);
  vexa_metadata_update_find_method_by_name(nullptr, nullptr, 0, 0, nullptr);
  vexa_metadata_update_get_typedef_skeleton(nullptr, 0, nullptr, nullptr, nullptr, nullptr);
  metadata_update_get_typedef_skeleton_properties(nullptr, 0, nullptr, nullptr);
  metadata_update_get_typedef_skeleton_events(nullptr, 0, nullptr, nullptr);
  vexa_metadata_update_added_methods_iter(nullptr, nullptr);
  vexa_metadata_update_added_fields_iter(nullptr, 0, nullptr);
  vexa_metadata_update_get_num_fields_added(nullptr);
  vexa_metadata_update_get_num_methods_added(nullptr);
  vexa_enc_capabilities();
  vexa_metadata_update_get_method_params(nullptr, 0, nullptr);
  vexa_metadata_update_added_field_ldflda(nullptr, nullptr, 0, nullptr);
  vexa_metadata_update_added_properties_iter(nullptr, nullptr);
  vexa_metadata_update_get_property_idx(nullptr);
  vexa_metadata_update_added_events_iter(nullptr, nullptr);
  vexa_metadata_update_get_event_idx(nullptr);
  // Restored before the checks, because a failing ASSERT returns at once and would leave the
  // global pointing at a table on this stack frame.
  vexa_component_hot_reload_private_ptr = saved;
  EXPECT_EQ(parent_slot, 17u);
  // Fatal, so the loop does not index past the end of a shorter list. It also catches an entry
  // point that reaches two slots or none.
  ASSERT_EQ(calls.size(), 38u);
  for (int i = 0; i < 38; i++)
    EXPECT_EQ(calls[i], i);
}

}  // namespace
