// The placeholders handed out for trampolines in llvm-only mode.
#include "mini/engine/aot/aot-placeholders.h"

#include <atomic>

#include "eglib/glib.h"

namespace {

// Keeps one process-wide flag, false at start, stored with release and loaded with acquire so that
// a reader seeing true also sees the setter's earlier writes; the placeholder bodies only assert.
std::atomic<bool> llvm_only;

}  // namespace

extern "C" {

bool vexa_aot_llvm_only(void) { return llvm_only.load(std::memory_order_acquire); }

void vexa_aot_set_llvm_only(bool on) { llvm_only.store(on, std::memory_order_release); }

void vexa_no_trampolines(void) { vexa_assert_not_reached(); }

void no_specific_trampoline(void) { vexa_assert_not_reached(); }

void no_imt_trampoline(void) { vexa_assert_not_reached(); }

void no_delegate_trampoline(void) { vexa_assert_not_reached(); }
}
