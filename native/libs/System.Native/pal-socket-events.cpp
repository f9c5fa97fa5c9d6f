// Socket events for the managed asynchronous socket engine, on epoll.
//
// The managed engine thinks in kqueue terms: each socket has a read and a
// write filter, each added edge-triggered or deleted, and every delivered
// filter becomes one event record. epoll keeps one registration per socket
// with a combined mask, so a change of filters becomes one epoll operation:
// add when the socket had no filter, delete when it keeps none, modify
// otherwise. Nothing is kept per socket: the caller's current and new masks
// say everything. A socket that is readable and writable at once is reported
// in one record with both bits where kqueue would give two.
//
// The caller's buffer holds count kevent-sized (32-byte) entries. The wait
// reads epoll's 12-byte reports into the end of that buffer and converts them
// front to back into 16-byte event records at its start; a record never
// reaches a report that is still unread.
#include "native/libs/System.Native/pal-socket-events.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/epoll.h>
#include <unistd.h>

#include "native/libs/Common/pal-error.h"
#include "native/libs/Common/pal-retry.h"

namespace {

constexpr int32_t kAllEvents = 0x1F;
constexpr uint16_t kAddFlags = SOCKET_CHANGE_ADD | SOCKET_CHANGE_CLEAR | SOCKET_CHANGE_RECEIPT;
constexpr uint16_t kDeleteFlags = SOCKET_CHANGE_DELETE | SOCKET_CHANGE_RECEIPT;

int32_t pal_last_error() { return SystemNative_ConvertErrorPlatformToPal(errno); }

}  // namespace

int pal_socket_filter_changes(int32_t currentEvents, int32_t newEvents, SocketFilterChange changes[2]) {
  int count = 0;
  int32_t differing = currentEvents ^ newEvents;
  if (differing & PAL_SA_READ)
    changes[count++] = {SOCKET_FILTER_READ, (newEvents & PAL_SA_READ) ? kAddFlags : kDeleteFlags};
  if (differing & PAL_SA_WRITE)
    changes[count++] = {SOCKET_FILTER_WRITE, (newEvents & PAL_SA_WRITE) ? kAddFlags : kDeleteFlags};
  return count;
}

int32_t pal_socket_events_from_filter(int16_t filter, uint16_t flags) {
  int32_t events;
  if (filter == SOCKET_FILTER_READ)
    events = PAL_SA_READ | ((flags & SOCKET_EVENT_EOF) ? PAL_SA_READCLOSE : 0);
  else if (filter == SOCKET_FILTER_WRITE)
    events = PAL_SA_WRITE | ((flags & SOCKET_EVENT_EOF) ? PAL_SA_READ : 0);  // the peer's close reads as readable
  else
    return 0;
  return events | ((flags & SOCKET_EVENT_ERROR) ? PAL_SA_ERROR : 0);
}

bool pal_socket_epoll_change(int32_t currentEvents, int32_t newEvents, int* operation, uint32_t* epollEvents) {
  SocketFilterChange changes[2];
  if (pal_socket_filter_changes(currentEvents, newEvents, changes) == 0)
    return false;
  constexpr int32_t kFilters = PAL_SA_READ | PAL_SA_WRITE;
  if ((newEvents & kFilters) == 0)
    *operation = EPOLL_CTL_DEL;
  else if ((currentEvents & kFilters) == 0)
    *operation = EPOLL_CTL_ADD;
  else
    *operation = EPOLL_CTL_MOD;
  *epollEvents = EPOLLET | EPOLLRDHUP | ((newEvents & PAL_SA_READ) ? EPOLLIN : 0u) |
                 ((newEvents & PAL_SA_WRITE) ? EPOLLOUT : 0u);
  return true;
}

int32_t pal_socket_events_from_epoll(uint32_t epollEvents) {
  int32_t events = 0;
  if (epollEvents & EPOLLIN)
    events |= PAL_SA_READ;
  if (epollEvents & EPOLLOUT)
    events |= PAL_SA_WRITE;
  if (epollEvents & EPOLLRDHUP)
    events |= PAL_SA_READ | PAL_SA_READCLOSE;  // the read filter's end of file
  if (epollEvents & EPOLLHUP)
    events |= PAL_SA_READ;  // the write filter's end of file
  if (epollEvents & EPOLLERR)
    events |= PAL_SA_ERROR;
  return events;
}

PALEXPORT int32_t SystemNative_CreateSocketEventPort(int64_t* port) {
  if (port == nullptr)
    return PAL_EFAULT;
  int fd = epoll_create1(EPOLL_CLOEXEC);
  if (fd < 0) {
    *port = -1;
    return pal_last_error();
  }
  *port = fd;
  return PAL_SUCCESS;
}

PALEXPORT int32_t SystemNative_CloseSocketEventPort(int64_t port) {
  if (close(static_cast<int>(port)) != 0 && errno != EINTR)
    return pal_last_error();
  return PAL_SUCCESS;
}

// The size is computed in 64 bits: count × 32 does not fit 32 bits for
// counts from 2^26 up.
PALEXPORT int32_t SystemNative_CreateSocketEventBuffer(int32_t count, void** buffer) {
  if (buffer == nullptr || count < 0)
    return PAL_EFAULT;
  uint64_t size = static_cast<uint64_t>(count) * kSocketEventBufferEntrySize;
  *buffer = malloc(size);
  return *buffer == nullptr && size != 0 ? PAL_ENOMEM : PAL_SUCCESS;
}

PALEXPORT int32_t SystemNative_FreeSocketEventBuffer(void* buffer) {
  free(buffer);
  return PAL_SUCCESS;
}

PALEXPORT int32_t SystemNative_TryChangeSocketEventRegistration(int64_t port, int64_t socket, int32_t currentEvents,
                                                                int32_t newEvents, uintptr_t data) {
  if ((currentEvents & ~kAllEvents) != 0 || (newEvents & ~kAllEvents) != 0)
    return PAL_EINVAL;
  int operation;
  uint32_t mask;
  if (!pal_socket_epoll_change(currentEvents, newEvents, &operation, &mask))
    return PAL_SUCCESS;
  epoll_event event{};
  event.events = mask;
  event.data.ptr = reinterpret_cast<void*>(data);
  int result = pal_retry_on_eintr(
      [&] { return epoll_ctl(static_cast<int>(port), operation, static_cast<int>(socket), &event); });
  return result == 0 ? PAL_SUCCESS : pal_last_error();
}

PALEXPORT int32_t SystemNative_WaitForSocketEvents(int64_t port, void* buffer, int32_t* count) {
  if (buffer == nullptr || count == nullptr || *count < 0)
    return PAL_EFAULT;
  if (*count == 0)
    return PAL_SUCCESS;  // room for nothing: nothing to wait for
  static_assert(sizeof(epoll_event) <= kSocketEventBufferEntrySize - sizeof(SocketEventRecord));
  uint8_t* base = static_cast<uint8_t*>(buffer);
  uint64_t capacity = static_cast<uint64_t>(*count);
  uint8_t* reports = base + capacity * (kSocketEventBufferEntrySize - sizeof(epoll_event));
  int ready = pal_retry_on_eintr([&] {
    return epoll_wait(static_cast<int>(port), reinterpret_cast<epoll_event*>(reports), *count, -1);
  });
  if (ready < 0) {
    *count = -1;
    return pal_last_error();
  }
  for (int i = 0; i < ready; ++i) {
    epoll_event report;
    memcpy(&report, reports + i * sizeof(epoll_event), sizeof report);
    SocketEventRecord record{report.data.ptr, pal_socket_events_from_epoll(report.events), 0};
    memcpy(base + i * sizeof(SocketEventRecord), &record, sizeof record);
  }
  *count = ready;
  return PAL_SUCCESS;
}
