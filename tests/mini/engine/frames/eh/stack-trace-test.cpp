// Traces from a synthetic trace array (frame objects, skip, code that is
// gone, wrapper frames), the walk over a recorded trace, and the crash
// report's formatter.
#include <gtest/gtest.h>

#include <string>

#include "frames.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/objects/string-convert.h"
#include "metadata/types/class-field.h"
#include "mini/engine/frames/crash-report.h"
#include "mini/engine/frames/inlined-frames.h"
#include "mini/ir/ir-services.h"
#include "mini/engine/frames/stack-trace.h"
#include "utils/collector-services.h"

namespace {

using eh_test::Registered;

// Finds the field through the object's own class and reads it raw at its offset. The name must
// exist there, because the lookup result is dereferenced at once, and T must have the field's real
// size and representation.
template <typename T>
T field(VexaObject* obj, const char* name) {
  VexaClassField* f = vexa_class_get_field_from_name(vexa_object_get_class(obj), name);
  return *reinterpret_cast<T*>(reinterpret_cast<char*>(obj) + f->offset);
}

// An exception whose trace holds the given (IP, JIT info) pairs.
VexaObject* exception_with_trace(const std::vector<std::pair<uint8_t*, VexaJitInfo*>>& frames) {
  VexaObject* exc = vexa_exception_from_name(vexa_get_corlib(), "System", "InvalidOperationException");
  // Each frame takes three pointer-sized words: the IP at i * 3 and the JIT info at i * 3 + 2,
  // with the word between not written here. Three frames thus make an array of nine words, whose
  // length has to be divided by three to count them.
  VexaArray* ips = vexa_array_new(vexa_get_intptr_class(), frames.size() * 3);
  auto* words = reinterpret_cast<uintptr_t*>(ips->vector);
  for (size_t i = 0; i < frames.size(); ++i) {
    words[i * 3] = reinterpret_cast<uintptr_t>(frames[i].first);
    words[i * 3 + 2] = reinterpret_cast<uintptr_t>(frames[i].second);
  }
  VexaClassField* f = vexa_class_get_field_from_name(vexa_defaults.exception_class, "trace_ips");
  // The store puts a heap reference into a heap object from native code, so it goes through the
  // write barrier to let the collector know of it.
  vexa_gc_wbarrier_set_field_internal(exc, reinterpret_cast<char*>(exc) + f->offset, &ips->obj);
  return exc;
}

// Gives a null string a printable marker, so a missing name can be compared and shown like any
// other text. The converted buffer is copied before it is freed.
std::string text(VexaString* s) {
  if (!s)
    return "<null>";
  char* utf8 = vexa_string_to_utf8(s);
  std::string result = utf8;
  vexaeg_g_free(utf8);
  return result;
}

TEST(StackTrace, FrameObjectsFromARecordedTrace) {
  eh_test::on_runtime_thread([](VexaJitTlsData*) {
    static uint8_t code[0x200];
    VexaMethod* inner = eh_test::fixture_method("Inner");
    VexaMethod* invoke = eh_test::as_wrapper(eh_test::fixture_method("Outer"), VEXA_WRAPPER_RUNTIME_INVOKE);
    Registered plain(inner, code, code + 0x100);
    // The wrapper's code starts exactly where the plain method's ends. An IP of code + 0x120 must
    // therefore resolve to this range and give an offset from its own start.
    Registered wrapper(invoke, code + 0x100, code + 0x200);
    // Never registered, so a lookup of an address inside it finds no JIT info.
    static uint8_t freed_code[16];
    // The second triple's JIT info is looked up by its IP; the third's code is gone.
    VexaObject* exc = exception_with_trace({{code + 0x10, plain.ji}, {code + 0x120, nullptr}, {freed_code + 4, nullptr}});
    auto* frames = reinterpret_cast<VexaArray*>(vexa_get_trace(exc, 0, true));
    ASSERT_TRUE(frames);
    ASSERT_EQ(frames->max_length, 3u);
    auto** items = reinterpret_cast<VexaObject**>(frames->vector);

    EXPECT_EQ(field<int32_t>(items[0], "native_offset"), 0x10);
    EXPECT_EQ(field<void*>(items[0], "methodAddress"), code);
    EXPECT_EQ(field<int32_t>(items[0], "methodIndex"), 0xffffff);
    EXPECT_EQ(field<int32_t>(items[0], "il_offset"), -1) << "no sequence points";
    // A plain frame carries no name text; only frames that are not reflected, like the wrapper
    // below, fill this field.
    EXPECT_EQ(text(field<VexaString*>(items[0], "internalMethodName")), "<null>");

    // 0x120 less the wrapper's start at 0x100 is 0x20, which also proves that the lookup by IP
    // found the second range.
    EXPECT_EQ(field<int32_t>(items[1], "native_offset"), 0x20);
    EXPECT_EQ(text(field<VexaString*>(items[1], "internalMethodName")), "(wrapper runtime-invoke) EH.Frames:Outer ()")
        << "a wrapper frame is named, not reflected";

    EXPECT_EQ(field<void*>(items[2], "methodAddress"), nullptr) << "freed code: a frame with default fields";
    EXPECT_EQ(field<int32_t>(items[2], "native_offset"), 0);

    // Skipping two of the three triples leaves one. A skip past the end, or an exception without a
    // trace, still gives an array, of length zero, rather than null.
    auto* skipped = reinterpret_cast<VexaArray*>(vexa_get_trace(exc, 2, false));
    EXPECT_EQ(skipped->max_length, 1u);
    auto* none = reinterpret_cast<VexaArray*>(vexa_get_trace(exc, 5, false));
    EXPECT_EQ(none->max_length, 0u) << "skip beyond the trace";
    VexaObject* fresh = vexa_exception_from_name(vexa_get_corlib(), "System", "InvalidOperationException");
    EXPECT_EQ(reinterpret_cast<VexaArray*>(vexa_get_trace(fresh, 0, false))->max_length, 0u);

    // The walk the object model asks for: methods for frames with code, the
    // bare IP for the frame whose code is gone.
    struct Step {
      VexaMethod* method;
      void* start;
      int32_t offset;
      bool managed;
    };
    std::vector<Step> steps;
    // The callback returns false for each frame to keep the walk going, and the walk still answers
    // true. The false answer for the fresh exception below therefore means that there was no trace
    // to walk, which is why a null callback will do there.
    EXPECT_TRUE(vexa_exception_walk_trace(
        exc,
        [](VexaMethod* m, void* start, int32_t offset, bool managed, void* data) {
          static_cast<std::vector<Step>*>(data)->push_back({m, start, offset, managed});
          return false;
        },
        &steps));
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].method, inner);
    EXPECT_EQ(steps[1].method, invoke);
    EXPECT_EQ(steps[1].start, code + 0x100);
    EXPECT_EQ(steps[2].method, nullptr);
    // With no code to name, the start argument carries the recorded IP itself instead of a code
    // start.
    EXPECT_EQ(steps[2].start, freed_code + 4);
    EXPECT_FALSE(steps[2].managed);
    EXPECT_FALSE(vexa_exception_walk_trace(fresh, nullptr, nullptr)) << "no trace";
  });
}

// Code of Outer that inlined Inner at Outer's IL offset 5: from native
// offset 0x10 on, Inner's IL offset 2.
struct InlinedInner {
  // The compile record exists only to feed the inline-site calls in the order they need: the site
  // is added first, since its tag identifies it to the later calls, and the runs are closed before
  // the result is registered for the JIT info.
  VexaCompile cfg{};
  InlinedInner(VexaMethod* inner, VexaJitInfo* ji) {
    static const unsigned char il[8] = {};
    cfg.mempool = vexa_mempool_new();
    int32_t tag = vexa_cfg_add_inline_site(&cfg, inner, 1, 5);
    vexa_cfg_set_inline_site_body(&cfg, tag, il, sizeof il);
    VexaInst ins{};
    ins.inline_site = tag;
    // The IL offset is the distance from the body given above: il + 2 in a body starting at il is
    // offset 2.
    ins.cil_code = il + 2;
    vexa_cfg_note_inline_site(&cfg, &ins, 0x10);
    // Closes the run, so native offsets 0x10 up to 0x20 belong to Inner and later ones to Outer
    // alone.
    vexa_cfg_end_inline_runs(&cfg, 0x20);
    vexa_inlined_frames_register(&cfg, ji);
  }
  ~InlinedInner() { vexa_mempool_destroy(cfg.mempool); }
};

TEST(StackTrace, AnInlinedCallIsAFrameOfItsOwn) {
  eh_test::on_runtime_thread([](VexaJitTlsData*) {
    static uint8_t code[0x100];
    VexaMethod* inner = eh_test::fixture_method("Inner");
    Registered outer(eh_test::fixture_method("Outer"), code, code + 0x100);
    InlinedInner inlined(inner, outer.ji);
    // Offset 0x11 lies in the inlined run and yields two frames, Inner and then Outer; 0x31 lies
    // past it and yields only Outer. Two triples thus become three frames.
    VexaObject* exc = exception_with_trace({{code + 0x11, outer.ji}, {code + 0x31, outer.ji}});
    auto* frames = reinterpret_cast<VexaArray*>(vexa_get_trace(exc, 0, true));
    ASSERT_TRUE(frames);
    ASSERT_EQ(frames->max_length, 3u) << "the inlined call, its caller, then the second triple";
    auto** items = reinterpret_cast<VexaObject**>(frames->vector);
    EXPECT_EQ(text(field<VexaString*>(items[0], "internalMethodName")), "EH.Frames:Inner ()");
    EXPECT_EQ(field<int32_t>(items[0], "il_offset"), 2);
    // An inlined call has no code of its own, so its native offset and method address are those of
    // Outer's code.
    EXPECT_EQ(field<int32_t>(items[0], "native_offset"), 0x11);
    EXPECT_EQ(field<void*>(items[0], "methodAddress"), code);
    EXPECT_EQ(text(field<VexaString*>(items[1], "internalMethodName")), "<null>");
    EXPECT_EQ(field<int32_t>(items[1], "il_offset"), 5) << "the caller stands at the inlined call";
    EXPECT_EQ(field<int32_t>(items[2], "native_offset"), 0x31);
    // Skipping the first triple drops both frames it expands to, so one frame is left of three,
    // not two.
    EXPECT_EQ(reinterpret_cast<VexaArray*>(vexa_get_trace(exc, 1, false))->max_length, 1u)
        << "skip counts recorded triples";

    char* trace = vexa_exception_trace_text(exc);
    std::string lines = trace;
    vexaeg_g_free(trace);
    size_t at_inner = lines.find("at EH.Frames.Inner () [0x00002]");
    size_t at_outer = lines.find("at EH.Frames.Outer () [0x00005]");
    EXPECT_NE(at_inner, std::string::npos) << lines;
    EXPECT_NE(at_outer, std::string::npos) << lines;
    // The order alone would not be enough: npos is the largest size value, so a missing Outer line
    // would pass this comparison. Both finds are checked first for that reason.
    EXPECT_LT(at_inner, at_outer) << lines;
    // Done while outer is still in scope, because the registration is keyed by its JIT info.
    vexa_inlined_frames_unregister(outer.ji);
  });
}

// The formatter's result must equal the length really written, even when the text was cut. This
// differs from vsnprintf, which returns the length the whole text would have had.
std::string format(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  size_t len = vexa_crash_vformat(buffer, sizeof buffer, format, args);
  va_end(args);
  EXPECT_EQ(len, strlen(buffer));
  return buffer;
}

TEST(CrashFormatter, FormatsTheConversionsTheReportUses) {
  EXPECT_EQ(format("\t  at %s%s%s:%s <0x%05x>", "NS", ".", "C", "M", 0x2a), "\t  at NS.C:M <0x0002a>");
  // The values are chosen to expose a wrong width or sign: the third needs 64 bits, and the last
  // is above the largest signed 32-bit integer.
  EXPECT_EQ(format("%d %d %ld %u", 0, -17, -1234567890123L, 4000000000u), "0 -17 -1234567890123 4000000000");
  EXPECT_EQ(format("%p %p", reinterpret_cast<void*>(0x7fff1234), nullptr), "0x7fff1234 0x0");
  EXPECT_EQ(format("%x %lx %3d|%c%%", 255u, 0xdeadbeefcafeul, 7, 'z'), "ff deadbeefcafe   7|z%");
  EXPECT_EQ(format("%s", static_cast<const char*>(nullptr)), "(null)");
  std::string long_text(3000, 'a');
  // Of the 1024 bytes in the buffer, one is kept for the terminator.
  EXPECT_EQ(format("%s", long_text.c_str()).size(), 1023u) << "a long line is cut at the buffer";
}

}  // namespace
