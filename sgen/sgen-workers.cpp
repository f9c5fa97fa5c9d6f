// Workers without a worker context: one piece per job, nothing ever busy.
#include "sgen/sgen-workers.h"

extern "C" int sgen_workers_get_job_split_count(int /*generation*/) { return 1; }
extern "C" bool sgen_workers_all_done(void) { return true; }
extern "C" void sgen_workers_assert_gray_queue_is_empty(int /*generation*/) {}
