/* The native side of the foreign-thread program: a thread the runtime has
   never seen calls a managed callback `count` times, then ends; the caller
   joins it and gets the sum of the callback's results. */
#include <pthread.h>

typedef int (*e2e_callback)(int);

struct e2e_run {
  e2e_callback callback;
  int count;
  int sum;
};

static void* e2e_run_calls(void* arg) {
  struct e2e_run* run = (struct e2e_run*)arg;
  for (int i = 0; i < run->count; i++) run->sum += run->callback(i);
  return 0;
}

int e2e_call_from_native_thread(e2e_callback callback, int count) {
  struct e2e_run run = {callback, count, 0};
  pthread_t thread;
  if (pthread_create(&thread, 0, e2e_run_calls, &run) != 0) return -1;
  pthread_join(thread, 0);
  return run.sum;
}
