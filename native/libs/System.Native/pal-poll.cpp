// Poll over the managed side's records. Up to 256 descriptors use a host array
// on the stack; more use a zeroed heap array. Only the six event bits that
// the managed side and the host share pass in either direction.
#include <errno.h>
#include <poll.h>
#include <stdlib.h>

#include "native/libs/Common/pal-error.h"
#include "native/libs/System.Native/pal-io.h"

namespace {

static_assert(POLLIN == 0x01 && POLLPRI == 0x02 && POLLOUT == 0x04 && POLLERR == 0x08 && POLLHUP == 0x10 &&
              POLLNVAL == 0x20);
constexpr short kEventMask = 0x3F;
constexpr uint32_t kStackRecords = 256;

}  // namespace

PALEXPORT int32_t SystemNative_Poll(PollRecord* pollItems, uint32_t itemCount, int32_t timeoutMs,
                                    uint32_t* triggered) {
  if (pollItems == nullptr || triggered == nullptr)
    return PAL_EFAULT;
  if (timeoutMs < -1)
    return PAL_EINVAL;

  struct pollfd on_stack[kStackRecords];
  struct pollfd* fds = on_stack;
  if (itemCount > kStackRecords) {
    fds = static_cast<struct pollfd*>(calloc(itemCount, sizeof(struct pollfd)));
    if (fds == nullptr)
      return PAL_ENOMEM;
  }
  for (uint32_t i = 0; i < itemCount; i++) {
    fds[i].fd = pollItems[i].FileDescriptor;
    fds[i].events = static_cast<short>(pollItems[i].Events & kEventMask);
    fds[i].revents = 0;
  }

  int result;
  do {
    result = poll(fds, itemCount, timeoutMs);
  } while (result < 0 && errno == EINTR);

  int32_t status = PAL_SUCCESS;
  if (result < 0) {
    *triggered = 0;
    status = SystemNative_ConvertErrorPlatformToPal(errno);
  } else {
    for (uint32_t i = 0; i < itemCount; i++)
      pollItems[i].TriggeredEvents = static_cast<int16_t>(fds[i].revents & kEventMask);
    *triggered = static_cast<uint32_t>(result);
  }
  if (fds != on_stack)
    free(fds);
  return status;
}
