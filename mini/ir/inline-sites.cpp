// The inline sites of a compile and the native runs of code made from each.
//
// Every instruction the front end makes carries the tag of the body it was
// translating: 1 for the compiled method, 2 + index for an inlined site.
// Instructions made by later passes carry 0 and belong to the run around
// them. During emission each instruction's tag and IL position is noted; a
// change of site, or of IL offset inside an inlined site, starts a new run.
// Stack traces turn a native offset back into the chain of inlined methods
// through these runs.
#include <string.h>

#include "mini/ir/ir-services.h"

namespace {

constexpr int32_t kRootTag = 1;
constexpr int32_t kFirstSiteTag = 2;

const VexaInlineSite* site_of(const VexaCompile* cfg, int32_t tag) {
  int32_t index = tag - kFirstSiteTag;
  return index >= 0 && index < cfg->num_inline_sites ? &cfg->inline_sites[index] : nullptr;
}

// The IL offset of the instruction in its site's body; -1 when unknown.
int32_t il_offset_in_site(const VexaInlineSite* site, const VexaInst* ins) {
  if (!site || !site->il_start || !ins->cil_code || ins->cil_code < site->il_start)
    return -1;
  uint64_t offset = (uint64_t)(ins->cil_code - site->il_start);
  return offset < site->il_length ? (int32_t)offset : -1;
}

void append_run(VexaCompile* cfg, int32_t native_offset, int32_t tag, int32_t il_offset) {
  if (cfg->num_inline_ranges == cfg->inline_ranges_capacity) {
    int32_t capacity = cfg->inline_ranges_capacity ? cfg->inline_ranges_capacity * 2 : 16;
    auto* runs = (VexaInlineRange*)vexa_mempool_alloc(cfg->mempool, (uint32_t)(sizeof(VexaInlineRange) * capacity));
    if (cfg->num_inline_ranges)
      memcpy(runs, cfg->inline_ranges, sizeof(VexaInlineRange) * (size_t)cfg->num_inline_ranges);
    cfg->inline_ranges = runs;
    cfg->inline_ranges_capacity = capacity;
  }
  VexaInlineRange* last = cfg->num_inline_ranges ? &cfg->inline_ranges[cfg->num_inline_ranges - 1] : nullptr;
  if (last && last->native_offset == native_offset) {
    *last = {native_offset, tag, il_offset};  // the earlier run is empty
    return;
  }
  cfg->inline_ranges[cfg->num_inline_ranges++] = {native_offset, tag, il_offset};
}

}  // namespace

extern "C" {

int32_t vexa_cfg_add_inline_site(VexaCompile* cfg, VexaMethod* method, int32_t parent_tag, int32_t call_il_offset) {
  auto* sites =
      (VexaInlineSite*)vexa_mempool_alloc0(cfg->mempool, (uint32_t)(sizeof(VexaInlineSite) * (cfg->num_inline_sites + 1)));
  if (cfg->num_inline_sites)
    memcpy(sites, cfg->inline_sites, sizeof(VexaInlineSite) * (size_t)cfg->num_inline_sites);
  sites[cfg->num_inline_sites] = {method, nullptr, 0, parent_tag, call_il_offset};
  cfg->inline_sites = sites;
  return kFirstSiteTag + cfg->num_inline_sites++;
}

void vexa_cfg_set_inline_site_body(VexaCompile* cfg, int32_t tag, const unsigned char* il_start, uint32_t il_length) {
  int32_t index = tag - kFirstSiteTag;
  if (index < 0 || index >= cfg->num_inline_sites)
    return;
  cfg->inline_sites[index].il_start = il_start;
  cfg->inline_sites[index].il_length = il_length;
}

void vexa_cfg_note_inline_site(VexaCompile* cfg, const VexaInst* ins, int32_t native_offset) {
  if (!cfg->num_inline_sites || ins->inline_site == 0)
    return;
  const VexaInlineRange* last = cfg->num_inline_ranges ? &cfg->inline_ranges[cfg->num_inline_ranges - 1] : nullptr;
  int32_t current = last ? last->tag : kRootTag;
  if (ins->inline_site == kRootTag) {
    if (current != kRootTag)
      append_run(cfg, native_offset, kRootTag, -1);
    return;
  }
  int32_t il = il_offset_in_site(site_of(cfg, ins->inline_site), ins);
  if (ins->inline_site != current || (il >= 0 && il != last->il_offset))
    append_run(cfg, native_offset, ins->inline_site, il);
}

void vexa_cfg_end_inline_runs(VexaCompile* cfg, int32_t native_offset) {
  if (cfg->num_inline_ranges && cfg->inline_ranges[cfg->num_inline_ranges - 1].tag != kRootTag)
    append_run(cfg, native_offset, kRootTag, -1);
}

}  // extern "C"
