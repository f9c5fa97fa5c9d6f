// The collector's marking workers, as far as this build has them: no worker
// context exists (the serial nursery and the non-concurrent mark-sweep
// collector mark on the collecting thread), so every job runs at once on the
// collecting thread, a job split count is 1 and all workers are always done.
#pragma once

extern "C" {
int sgen_workers_get_job_split_count(int generation);
bool sgen_workers_all_done(void);
void sgen_workers_assert_gray_queue_is_empty(int generation);
}
