// Socket events: the kqueue-shaped translation, its epoll form, and live
// edge-triggered ports over socket pairs and loopback TCP.
#include "native/libs/System.Native/pal-socket-events.h"

#include <malloc.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include <gtest/gtest.h>

#include "native/libs/Common/pal-error.h"

namespace {

TEST(SocketEventTranslation, FilterChangesFollowTheDifferingBits) {
  struct Case {
    int32_t current, next;
    int count;
    SocketFilterChange changes[2];
  };
  // The values are 0x01 + 0x20 + 0x40 = 0x61 and 0x02 + 0x40 = 0x42, spelled out so that the test
  // does not lean on the constants it checks.
  constexpr uint16_t add = 0x61, del = 0x42;  // add|clear|receipt, delete|receipt
  // Bit 1 is the read filter and bit 2 the write filter. Going from 2 to 1 differs in both, so
  // read is added and write deleted, with read always first. Going from 1 to 0x15 differs only in
  // 0x14, which holds neither bit.
  const Case cases[] = {
      {1, 3, 1, {{SOCKET_FILTER_WRITE, add}, {}}},
      {3, 0, 2, {{SOCKET_FILTER_READ, del}, {SOCKET_FILTER_WRITE, del}}},
      {0, 3, 2, {{SOCKET_FILTER_READ, add}, {SOCKET_FILTER_WRITE, add}}},
      {2, 1, 2, {{SOCKET_FILTER_READ, add}, {SOCKET_FILTER_WRITE, del}}},
      {1, 0x15, 0, {}},  // only bits that are no filter differ
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " -> " << c.next);
    SocketFilterChange changes[2] = {};
    // This must stop the test on a mismatch, because the loop below uses the expected count to
    // walk the results.
    ASSERT_EQ(pal_socket_filter_changes(c.current, c.next, changes), c.count);
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(changes[i].filter, c.changes[i].filter);
      EXPECT_EQ(changes[i].flags, c.changes[i].flags);
    }
  }
}

TEST(SocketEventTranslation, EpollOperationForEachChange) {
  struct Case {
    int32_t current, next;
    bool changes;
    int operation;
    uint32_t events;
  };
  constexpr uint32_t edge = EPOLLET | EPOLLRDHUP;
  // The operation depends on which side has no filters: none before means add, none after means
  // delete, and some on both sides means modify. Going from 0 to 4 touches no filter bit, so no
  // call to epoll is needed.
  const Case cases[] = {
      {0, 1, true, EPOLL_CTL_ADD, edge | EPOLLIN},
      {1, 3, true, EPOLL_CTL_MOD, edge | EPOLLIN | EPOLLOUT},
      {3, 2, true, EPOLL_CTL_MOD, edge | EPOLLOUT},
      {3, 0, true, EPOLL_CTL_DEL, edge},
      {3, 3, false, 0, 0},
      {0, 4, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " -> " << c.next);
    int operation = 0;
    uint32_t events = 0;
    ASSERT_EQ(pal_socket_epoll_change(c.current, c.next, &operation, &events), c.changes);
    if (c.changes) {
      EXPECT_EQ(operation, c.operation);
      EXPECT_EQ(events, c.events);
    }
  }
}

TEST(SocketEventTranslation, DeliveredEventsInBothForms) {
  // End of file on the write filter reports both directions, 0x1 and 0x2, and the error adds 0x10,
  // giving 0x13. On the read filter it adds the read-closed bit 0x4 to 0x1 instead.
  EXPECT_EQ(pal_socket_events_from_filter(SOCKET_FILTER_WRITE, SOCKET_EVENT_EOF | SOCKET_EVENT_ERROR), 0x13);
  EXPECT_EQ(pal_socket_events_from_filter(SOCKET_FILTER_READ, SOCKET_EVENT_EOF), 0x5);
  EXPECT_EQ(pal_socket_events_from_filter(SOCKET_FILTER_READ, 0), 0x1);
  EXPECT_EQ(pal_socket_events_from_filter(SOCKET_FILTER_WRITE, 0), 0x2);
  // A filter that is neither read nor write yields no events at all, even with the error flag set.
  EXPECT_EQ(pal_socket_events_from_filter(-4, SOCKET_EVENT_ERROR), 0);

  // A hang-up wakes both directions, so read is reported although EPOLLIN is absent: 0x1 + 0x2 +
  // 0x10 for the error gives 0x13.
  EXPECT_EQ(pal_socket_events_from_epoll(EPOLLOUT | EPOLLHUP | EPOLLERR), 0x13);
  EXPECT_EQ(pal_socket_events_from_epoll(EPOLLIN | EPOLLRDHUP), 0x5);
  EXPECT_EQ(pal_socket_events_from_epoll(EPOLLIN | EPOLLOUT), 0x3);
  EXPECT_EQ(pal_socket_events_from_epoll(0), 0);
}

// ----- live ports -----

struct Port {
  int64_t fd = -1;
  void* buffer = nullptr;
  // Serves both as the size of the buffer and as the limit passed to each wait, so the two cannot
  // drift apart.
  int32_t capacity = 8;
  Port() {
    EXPECT_EQ(SystemNative_CreateSocketEventPort(&fd), PAL_SUCCESS);
    EXPECT_EQ(SystemNative_CreateSocketEventBuffer(capacity, &buffer), PAL_SUCCESS);
  }
  ~Port() {
    SystemNative_FreeSocketEventBuffer(buffer);
    EXPECT_EQ(SystemNative_CloseSocketEventPort(fd), PAL_SUCCESS);
  }
  // Whether a wait would return at once (a zero-timeout look at epoll).
  bool has_pending() {
    // A true answer uses the event up: an edge is delivered once, so a wait() after it could block
    // forever. The tests therefore call this only where they expect false.
    epoll_event event;
    return epoll_wait(static_cast<int>(fd), &event, 1, 0) == 1;
  }
  // One blocking wait; the records it produced.
  std::vector<SocketEventRecord> wait() {
    // Goes in as the capacity and comes back as the number of records written.
    int32_t count = capacity;
    EXPECT_EQ(SystemNative_WaitForSocketEvents(fd, buffer, &count), PAL_SUCCESS);
    std::vector<SocketEventRecord> records(static_cast<size_t>(count));
    // The records are copied out because the next wait writes into the same buffer.
    memcpy(records.data(), buffer, records.size() * sizeof(SocketEventRecord));
    return records;
  }
};

struct Pair {
  int fds[2];
  Pair() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds), 0); }
  ~Pair() {
    close(fds[0]);
    close(fds[1]);
  }
};

TEST(SocketEventPort, ArgumentsAreChecked) {
  EXPECT_EQ(SystemNative_CreateSocketEventPort(nullptr), PAL_EFAULT);
  void* buffer = nullptr;
  EXPECT_EQ(SystemNative_CreateSocketEventBuffer(-1, &buffer), PAL_EFAULT);
  EXPECT_EQ(SystemNative_CreateSocketEventBuffer(1, nullptr), PAL_EFAULT);
  Port port;
  Pair pair;
  // The valid event bits end at 0x10, so 32 is out of range. In the next call 33 also carries the
  // valid read bit, which must not save it.
  EXPECT_EQ(SystemNative_TryChangeSocketEventRegistration(port.fd, pair.fds[0], 32, 0, 0), PAL_EINVAL);
  EXPECT_EQ(SystemNative_TryChangeSocketEventRegistration(port.fd, pair.fds[0], 0, 33, 0), PAL_EINVAL);
  EXPECT_EQ(SystemNative_TryChangeSocketEventRegistration(port.fd, pair.fds[0], 1, 1, 0), PAL_SUCCESS);
  // The port trusts the caller's idea of the current state. The socket was never added, since
  // going from 1 to 1 above made no change, so this becomes a delete that the kernel refuses.
  EXPECT_EQ(SystemNative_TryChangeSocketEventRegistration(port.fd, pair.fds[0], 1, 0, 0), PAL_ENOENT);
  EXPECT_EQ(SystemNative_TryChangeSocketEventRegistration(port.fd, -1, 0, 1, 0), PAL_EBADF);
  int32_t count = -1;
  EXPECT_EQ(SystemNative_WaitForSocketEvents(port.fd, port.buffer, &count), PAL_EFAULT);
  EXPECT_EQ(SystemNative_WaitForSocketEvents(port.fd, nullptr, &port.capacity), PAL_EFAULT);
}

// A count whose size does not fit 32 bits gets the whole size or nothing,
// never a buffer cut to the size's low bits.
TEST(SocketEventPort, BufferSizeIsComputedIn64Bits) {
  void* buffer = nullptr;
  // The size is exactly 2 to the power of 32, whose low 32 bits are all zero, so a truncated
  // calculation would ask for an empty buffer and appear to succeed.
  int32_t count = 1 << 27;  // 4 GiB of entries
  int32_t result = SystemNative_CreateSocketEventBuffer(count, &buffer);
  // Whether 4 GiB can be had depends on the machine, so running out of memory is a valid outcome
  // as long as no pointer is handed back.
  if (result == PAL_ENOMEM) {
    EXPECT_EQ(buffer, nullptr);
    return;
  }
  ASSERT_EQ(result, PAL_SUCCESS);
  EXPECT_GE(malloc_usable_size(buffer), uint64_t{1} << 32);
  SystemNative_FreeSocketEventBuffer(buffer);
}

TEST(SocketEventPort, ReadinessIsReportedOnceUntilNewDataArrives) {
  Port port;
  Pair pair;
  // Only its address is used, as the tag that must come back unchanged with each event, so it
  // needs no value.
  int marker;
  ASSERT_EQ(SystemNative_TryChangeSocketEventRegistration(port.fd, pair.fds[0], 0, PAL_SA_READ,
                                                          reinterpret_cast<uintptr_t>(&marker)),
            PAL_SUCCESS);
  EXPECT_FALSE(port.has_pending());
  ASSERT_EQ(write(pair.fds[1], "ab", 2), 2);
  auto records = port.wait();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Data, &marker);
  EXPECT_EQ(records[0].Events, PAL_SA_READ);
  EXPECT_EQ(records[0].Padding, 0u);
  // Edge-triggered: the unread data is not reported again.
  EXPECT_FALSE(port.has_pending());
  // New data makes a new edge even though the first two bytes are still unread.
  ASSERT_EQ(write(pair.fds[1], "c", 1), 1);
  records = port.wait();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Events, PAL_SA_READ);

  // Adding the write filter reports writability, with the same data.
  ASSERT_EQ(SystemNative_TryChangeSocketEventRegistration(port.fd, pair.fds[0], PAL_SA_READ,
                                                          PAL_SA_READ | PAL_SA_WRITE,
                                                          reinterpret_cast<uintptr_t>(&marker)),
            PAL_SUCCESS);
  records = port.wait();
  ASSERT_EQ(records.size(), 1u);
  // Changing the registration makes epoll look at the socket afresh, so the unread data may be
  // reported along with writability. Only the write bit is therefore checked.
  EXPECT_TRUE(records[0].Events & PAL_SA_WRITE);

  // Removing both filters silences the socket.
  ASSERT_EQ(SystemNative_TryChangeSocketEventRegistration(port.fd, pair.fds[0], PAL_SA_READ | PAL_SA_WRITE, 0, 0),
            PAL_SUCCESS);
  ASSERT_EQ(write(pair.fds[1], "d", 1), 1);
  EXPECT_FALSE(port.has_pending());
}

TEST(SocketEventPort, PeerShutdownReadsAsReadSideClosed) {
  Port port;
  Pair pair;
  ASSERT_EQ(SystemNative_TryChangeSocketEventRegistration(port.fd, pair.fds[0], 0, PAL_SA_READ, 7), PAL_SUCCESS);
  // Ends only the peer's sending direction, so the read side is reported as closed while no error
  // bit appears.
  ASSERT_EQ(shutdown(pair.fds[1], SHUT_WR), 0);
  auto records = port.wait();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Data, reinterpret_cast<void*>(7));
  EXPECT_EQ(records[0].Events, PAL_SA_READ | PAL_SA_READCLOSE);
}

TEST(SocketEventPort, ResetConnectionReportsAnError) {
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), len), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &len), 0);
  int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address), len), 0);
  int server = accept(listener, nullptr, nullptr);
  ASSERT_GE(server, 0);

  Port port;
  ASSERT_EQ(SystemNative_TryChangeSocketEventRegistration(port.fd, client, 0, PAL_SA_READ | PAL_SA_WRITE, 1),
            PAL_SUCCESS);
  // This wait also uses up the initial writable edge, so the next one returns only for what the
  // reset causes.
  auto records = port.wait();  // writable at once
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Events, PAL_SA_WRITE);
  // Lingering switched on with a time of zero makes close send a reset in place of an orderly end
  // of stream.
  linger abort{1, 0};  // close with a reset
  ASSERT_EQ(setsockopt(server, SOL_SOCKET, SO_LINGER, &abort, sizeof abort), 0);
  close(server);
  records = port.wait();
  ASSERT_EQ(records.size(), 1u);
  // Only the two bits that matter are compared, since a reset can raise others at the same time.
  EXPECT_EQ(records[0].Events & (PAL_SA_ERROR | PAL_SA_READ), PAL_SA_ERROR | PAL_SA_READ);
  close(client);
  close(listener);
}

// Many ready sockets in one wait: every record is converted in place without
// overrunning a report that is still to be read.
TEST(SocketEventPort, AFullBufferIsConvertedInPlace) {
  Port port;
  // Equal to the port's capacity, so one wait fills the buffer completely. With more pairs than
  // that, a single wait could not return them all.
  constexpr int kPairs = 8;
  Pair pairs[kPairs];
  for (int i = 0; i < kPairs; ++i)
    ASSERT_EQ(SystemNative_TryChangeSocketEventRegistration(port.fd, pairs[i].fds[0], 0, PAL_SA_READ, 100 + i),
              PAL_SUCCESS);
  for (Pair& pair : pairs)
    ASSERT_EQ(write(pair.fds[1], "x", 1), 1);
  auto records = port.wait();
  ASSERT_EQ(records.size(), size_t{kPairs});
  uint32_t seen = 0;
  for (const SocketEventRecord& record : records) {
    EXPECT_EQ(record.Events, PAL_SA_READ);
    // The order of the records is not fixed, so each tag from 100 to 107 sets its own bit from 0
    // to 7. Eight records giving 255 means that none was lost, repeated or overwritten.
    seen |= 1u << (reinterpret_cast<uintptr_t>(record.Data) - 100);
  }
  EXPECT_EQ(seen, (1u << kPairs) - 1);
}

// A wait blocked on one thread is ended by a registration and a write made
// on another.
TEST(SocketEventPort, WaitAndRegistrationOnDifferentThreads) {
  Port port;
  Pair pair;
  std::vector<SocketEventRecord> records;
  // The waiter may reach its wait before or after the two calls below; the test passes either way,
  // because an event that is already pending ends the wait at once.
  std::thread waiter([&] { records = port.wait(); });
  ASSERT_EQ(SystemNative_TryChangeSocketEventRegistration(port.fd, pair.fds[0], 0, PAL_SA_READ, 9), PAL_SUCCESS);
  ASSERT_EQ(write(pair.fds[1], "x", 1), 1);
  // The join must come before the records are read, since the other thread writes them.
  waiter.join();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Data, reinterpret_cast<void*>(9));
}

}  // namespace
