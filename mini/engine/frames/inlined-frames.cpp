// Inlined frames. The front end tags every instruction with the inline site
// it came from and emission cuts the code into runs of one site (see
// mini/ir/inline-sites.cpp). Here a compile's sites and runs are copied out
// of its pool, kept per code start, and turned back into the chain of
// inlined calls at a native offset: the innermost site's method at the run's
// IL offset, then each enclosing site's method at the offset of the call it
// inlined, up to the compiled method.
#include "mini/engine/frames/inlined-frames.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "mini/ir/compile.h"

namespace {

constexpr int32_t kRootTag = 1;
constexpr int32_t kFirstSiteTag = 2;

struct InlineRecord {
  std::vector<VexaInlineSite> sites;
  std::vector<VexaInlineRange> runs;  // ordered by native offset
  int32_t code_size;
};

std::mutex table_lock;
std::unordered_map<const void*, InlineRecord>& table() {
  static auto* records = new std::unordered_map<const void*, InlineRecord>();
  return *records;
}

const VexaInlineSite* site_of(const InlineRecord& record, int32_t tag) {
  size_t index = (size_t)(tag - kFirstSiteTag);
  return tag >= kFirstSiteTag && index < record.sites.size() ? &record.sites[index] : nullptr;
}

// The run holding the byte at `position`.
const VexaInlineRange* run_at(const InlineRecord& record, int32_t position) {
  auto after = std::upper_bound(record.runs.begin(), record.runs.end(), position,
                                [](int32_t p, const VexaInlineRange& r) { return p < r.native_offset; });
  return after == record.runs.begin() ? nullptr : &*(after - 1);
}

}  // namespace

extern "C" {

void vexa_inlined_frames_register(VexaCompile* cfg, VexaJitInfo* ji) {
  if (!ji || !cfg->num_inline_ranges)
    return;
  InlineRecord record;
  record.sites.assign(cfg->inline_sites, cfg->inline_sites + cfg->num_inline_sites);
  record.runs.assign(cfg->inline_ranges, cfg->inline_ranges + cfg->num_inline_ranges);
  record.code_size = ji->code_size;
  std::lock_guard<std::mutex> hold(table_lock);
  table()[ji->code_start] = std::move(record);
}

void vexa_inlined_frames_unregister(VexaJitInfo* ji) {
  if (!ji)
    return;
  std::lock_guard<std::mutex> hold(table_lock);
  table().erase(ji->code_start);
}

int vexa_inlined_frames_at(VexaJitInfo* ji, int32_t native_offset, VexaInlinedFrame* frames, int max,
                           int32_t* caller_il_offset) {
  if (!ji || ji->is_trampoline)
    return 0;
  std::lock_guard<std::mutex> hold(table_lock);
  auto found = table().find(ji->code_start);
  if (found == table().end())
    return 0;
  const InlineRecord& record = found->second;
  if (native_offset < 0 || native_offset >= record.code_size)
    return 0;
  const VexaInlineRange* run = run_at(record, native_offset);
  if (!run || run->tag == kRootTag)
    return 0;
  int count = 0;
  int32_t il = run->il_offset;
  // Each site's parent tag is smaller than its own, so the chain ends.
  for (const VexaInlineSite* site = site_of(record, run->tag); site; site = site_of(record, site->parent_tag)) {
    if (count < max)
      frames[count] = {site->method, il};
    ++count;
    il = site->call_il_offset;
    if (site->parent_tag == kRootTag && caller_il_offset)
      *caller_il_offset = il;
  }
  return std::min(count, max);
}

}  // extern "C"
