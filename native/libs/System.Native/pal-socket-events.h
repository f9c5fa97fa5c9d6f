// The socket-event entry points of "libSystem.Native": an event port, an
// event buffer, per-socket registrations and a blocking wait, with the
// semantics of kqueue's edge-triggered read and write filters, built on
// epoll. The translation functions are declared here so that they can be
// checked on their own.
#pragma once

#include <stdint.h>

#include "native/libs/Common/pal-export.h"
#include "native/libs/Common/pal-records.h"

// Socket events as the managed side numbers them.
enum PalSocketEvents : int32_t {
  PAL_SA_READ = 0x1,
  PAL_SA_WRITE = 0x2,
  PAL_SA_READCLOSE = 0x4,
  PAL_SA_CLOSE = 0x8,  // never produced here
  PAL_SA_ERROR = 0x10,
};

// The size the managed side allocates per event: one kevent record.
constexpr uint64_t kSocketEventBufferEntrySize = 32;

PALEXPORT int32_t SystemNative_CreateSocketEventPort(int64_t* port);
PALEXPORT int32_t SystemNative_CloseSocketEventPort(int64_t port);
PALEXPORT int32_t SystemNative_CreateSocketEventBuffer(int32_t count, void** buffer);
PALEXPORT int32_t SystemNative_FreeSocketEventBuffer(void* buffer);
PALEXPORT int32_t SystemNative_TryChangeSocketEventRegistration(int64_t port, int64_t socket, int32_t currentEvents,
                                                                int32_t newEvents, uintptr_t data);
PALEXPORT int32_t SystemNative_WaitForSocketEvents(int64_t port, void* buffer, int32_t* count);

// The kqueue model the managed engine expects: one read and one write filter
// per socket, each added edge-triggered (cleared on delivery) or deleted.
enum : int16_t { SOCKET_FILTER_READ = -1, SOCKET_FILTER_WRITE = -2 };
enum : uint16_t {
  SOCKET_CHANGE_ADD = 0x1,
  SOCKET_CHANGE_DELETE = 0x2,
  SOCKET_CHANGE_CLEAR = 0x20,
  SOCKET_CHANGE_RECEIPT = 0x40,
  SOCKET_EVENT_ERROR = 0x4000,
  SOCKET_EVENT_EOF = 0x8000,
};
struct SocketFilterChange {
  int16_t filter;
  uint16_t flags;
};

// The filter changes that take a registration from one mask to another (read
// first, then write): at most two.
int pal_socket_filter_changes(int32_t currentEvents, int32_t newEvents, SocketFilterChange changes[2]);

// The events one delivered filter stands for.
int32_t pal_socket_events_from_filter(int16_t filter, uint16_t flags);

// The same change as one epoll operation on the socket's single registration:
// false when nothing changes, else the operation and the event mask (with
// edge triggering and peer-shutdown reporting).
bool pal_socket_epoll_change(int32_t currentEvents, int32_t newEvents, int* operation, uint32_t* epollEvents);

// The events one epoll report stands for: the union of what the read and the
// write filter would report.
int32_t pal_socket_events_from_epoll(uint32_t epollEvents);
