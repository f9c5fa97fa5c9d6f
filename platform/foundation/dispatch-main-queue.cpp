// The main dispatch queue (dispatch-main-queue.h): a locked deque of work
// items. Draining takes one item at a time under the lock and runs it outside
// the lock, so that work may queue more work.
#include "platform/foundation/dispatch-main-queue.h"

#include "platform/objc/blocks.h"

#include <deque>
#include <mutex>

struct dispatch_queue_s {
  std::mutex lock;
  std::deque<std::pair<dispatch_function_t, void*>> items;
};

namespace {

dispatch_queue_s& main_queue() {
  static auto* queue = new dispatch_queue_s;  // never destroyed: work may be queued during exit
  return *queue;
}

void run_block(void* block) {
  auto* layout = static_cast<Block_layout*>(block);
  reinterpret_cast<void (*)(void*)>(layout->invoke)(block);
  _Block_release(block);
}

}  // namespace

extern "C" dispatch_queue_t dispatch_get_main_queue(void) { return &main_queue(); }

extern "C" void dispatch_async_f(dispatch_queue_t queue, void* context, dispatch_function_t work) {
  if (!queue || !work)
    return;
  std::lock_guard<std::mutex> hold(queue->lock);
  queue->items.emplace_back(work, context);
}

extern "C" void dispatch_async(dispatch_queue_t queue, void* block) {
  if (!queue || !block)
    return;
  dispatch_async_f(queue, _Block_copy(block), run_block);
}

extern "C" size_t vexa_dispatch_main_queue_drain(void) {
  dispatch_queue_s& queue = main_queue();
  size_t ran = 0;
  for (;;) {
    std::pair<dispatch_function_t, void*> item;
    {
      std::lock_guard<std::mutex> hold(queue.lock);
      if (queue.items.empty())
        return ran;
      item = queue.items.front();
      queue.items.pop_front();
    }
    item.first(item.second);
    ++ran;
  }
}
