// The records that cross between managed code and the platform libraries.
//
// Managed code declares the same layouts and relies on every offset, so each
// record is one plain struct with its size and offsets pinned at compile time:
// pointers and sizes are 8 bytes, integers little-endian, natural alignment.
#pragma once

#include <stddef.h>
#include <stdint.h>

// File status, filled by the status calls.
struct FileStatusRecord {
  int32_t Flags;  // bit 0: BirthTime is present
  int32_t Mode;   // type and permission bits
  uint32_t Uid;
  uint32_t Gid;
  int64_t Size;
  int64_t ATime;
  int64_t ATimeNsec;
  int64_t MTime;
  int64_t MTimeNsec;
  int64_t CTime;
  int64_t CTimeNsec;
  int64_t BirthTime;
  int64_t BirthTimeNsec;
  int64_t Dev;
  int64_t RDev;
  int64_t Ino;
  uint32_t UserFlags;  // 0 or the hidden flag
};
enum : int32_t { FILESTATUS_FLAGS_HAS_BIRTHTIME = 1 };
enum : uint32_t { PAL_UF_HIDDEN = 0x8000 };
static_assert(sizeof(FileStatusRecord) == 120);
static_assert(offsetof(FileStatusRecord, Mode) == 4);
static_assert(offsetof(FileStatusRecord, Uid) == 8);
static_assert(offsetof(FileStatusRecord, Gid) == 12);
static_assert(offsetof(FileStatusRecord, Size) == 16);
static_assert(offsetof(FileStatusRecord, ATime) == 24);
static_assert(offsetof(FileStatusRecord, ATimeNsec) == 32);
static_assert(offsetof(FileStatusRecord, MTime) == 40);
static_assert(offsetof(FileStatusRecord, MTimeNsec) == 48);
static_assert(offsetof(FileStatusRecord, CTime) == 56);
static_assert(offsetof(FileStatusRecord, CTimeNsec) == 64);
static_assert(offsetof(FileStatusRecord, BirthTime) == 72);
static_assert(offsetof(FileStatusRecord, BirthTimeNsec) == 80);
static_assert(offsetof(FileStatusRecord, Dev) == 88);
static_assert(offsetof(FileStatusRecord, RDev) == 96);
static_assert(offsetof(FileStatusRecord, Ino) == 104);
static_assert(offsetof(FileStatusRecord, UserFlags) == 112);

// One directory entry; Name points into the caller's buffer.
struct DirEntryRecord {
  const char* Name;
  int32_t NameLength;
  int32_t InodeType;  // the host's d_type, unchanged
};
static_assert(sizeof(DirEntryRecord) == 16);
static_assert(offsetof(DirEntryRecord, NameLength) == 8);
static_assert(offsetof(DirEntryRecord, InodeType) == 12);

struct PollRecord {
  int32_t FileDescriptor;
  int16_t Events;
  int16_t TriggeredEvents;
};
static_assert(sizeof(PollRecord) == 8);
static_assert(offsetof(PollRecord, Events) == 4);
static_assert(offsetof(PollRecord, TriggeredEvents) == 6);

// The same layout as the host's iovec.
struct IoVectorRecord {
  void* Base;
  uint64_t Count;
};
static_assert(sizeof(IoVectorRecord) == 16);
static_assert(offsetof(IoVectorRecord, Count) == 8);

// Access time first, modification time second.
struct FileTimesRecord {
  int64_t AccessSeconds;
  int64_t AccessNanoseconds;
  int64_t ModificationSeconds;
  int64_t ModificationNanoseconds;
};
static_assert(sizeof(FileTimesRecord) == 32);
static_assert(offsetof(FileTimesRecord, ModificationSeconds) == 16);

struct MessageHeaderRecord {
  uint8_t* SocketAddress;
  IoVectorRecord* IOVectors;
  uint8_t* ControlBuffer;
  int32_t SocketAddressLen;
  int32_t IOVectorCount;
  int32_t ControlBufferLen;
  int32_t Flags;
};
static_assert(sizeof(MessageHeaderRecord) == 40);
static_assert(offsetof(MessageHeaderRecord, IOVectors) == 8);
static_assert(offsetof(MessageHeaderRecord, ControlBuffer) == 16);
static_assert(offsetof(MessageHeaderRecord, SocketAddressLen) == 24);
static_assert(offsetof(MessageHeaderRecord, IOVectorCount) == 28);
static_assert(offsetof(MessageHeaderRecord, ControlBufferLen) == 32);
static_assert(offsetof(MessageHeaderRecord, Flags) == 36);

struct Ipv4MembershipRecord {
  uint32_t MulticastAddress;  // network byte order
  uint32_t LocalAddress;      // network byte order
  int32_t InterfaceIndex;
  uint32_t Padding;           // zeroed by a read
};
static_assert(sizeof(Ipv4MembershipRecord) == 16);
static_assert(offsetof(Ipv4MembershipRecord, LocalAddress) == 4);
static_assert(offsetof(Ipv4MembershipRecord, InterfaceIndex) == 8);

struct Ipv6MembershipRecord {
  uint8_t Address[16];
  uint8_t Unused[8];  // neither read nor written
  int32_t InterfaceIndex;
  uint32_t Padding;
};
static_assert(sizeof(Ipv6MembershipRecord) == 32);
static_assert(offsetof(Ipv6MembershipRecord, InterfaceIndex) == 24);

struct LingerRecord {
  int32_t OnOff;
  int32_t Seconds;
};
static_assert(sizeof(LingerRecord) == 8);
static_assert(offsetof(LingerRecord, Seconds) == 4);

struct SocketEventRecord {
  void* Data;
  int32_t Events;
  uint32_t Padding;  // zero
};
static_assert(sizeof(SocketEventRecord) == 16);
static_assert(offsetof(SocketEventRecord, Events) == 8);

struct IpAddressRecord {
  uint8_t Address[16];  // an IPv4 address in the first four
  uint32_t IsIPv6;
  uint32_t ScopeId;
};
static_assert(sizeof(IpAddressRecord) == 24);
static_assert(offsetof(IpAddressRecord, IsIPv6) == 16);
static_assert(offsetof(IpAddressRecord, ScopeId) == 20);

struct HostEntryRecord {
  char* CanonicalName;
  char** Aliases;
  IpAddressRecord* IPAddressList;
  int32_t IPAddressCount;
  uint32_t Padding;  // not written
};
static_assert(sizeof(HostEntryRecord) == 32);
static_assert(offsetof(HostEntryRecord, Aliases) == 8);
static_assert(offsetof(HostEntryRecord, IPAddressList) == 16);
static_assert(offsetof(HostEntryRecord, IPAddressCount) == 24);

// Strings point into the caller's buffer.
struct PasswdRecord {
  char* Name;
  char* Password;
  uint32_t UserId;
  uint32_t GroupId;
  char* UserInfo;
  char* HomeDirectory;
  char* Shell;
};
static_assert(sizeof(PasswdRecord) == 48);
static_assert(offsetof(PasswdRecord, Password) == 8);
static_assert(offsetof(PasswdRecord, UserId) == 16);
static_assert(offsetof(PasswdRecord, GroupId) == 20);
static_assert(offsetof(PasswdRecord, UserInfo) == 24);
static_assert(offsetof(PasswdRecord, HomeDirectory) == 32);
static_assert(offsetof(PasswdRecord, Shell) == 40);

// Kept by the caller between processor-use samples; all in nanoseconds.
struct CpuSampleRecord {
  uint64_t LastRecordedCurrentTime;
  uint64_t LastRecordedKernelTime;
  uint64_t LastRecordedUserTime;
};
static_assert(sizeof(CpuSampleRecord) == 24);
static_assert(offsetof(CpuSampleRecord, LastRecordedKernelTime) == 8);
static_assert(offsetof(CpuSampleRecord, LastRecordedUserTime) == 16);

struct SpaceInfoRecord {
  uint64_t AvailableFreeSpace;
  uint64_t TotalFreeSpace;
  uint64_t TotalSize;
};
static_assert(sizeof(SpaceInfoRecord) == 24);
static_assert(offsetof(SpaceInfoRecord, TotalFreeSpace) == 8);
static_assert(offsetof(SpaceInfoRecord, TotalSize) == 16);

// The managed side's view of a compression stream; the zlib stream itself is
// behind InternalState.
struct ZStreamRecord {
  uint8_t* NextIn;
  uint8_t* NextOut;
  char* Msg;
  void* InternalState;
  uint32_t AvailIn;
  uint32_t AvailOut;
};
static_assert(sizeof(ZStreamRecord) == 40);
static_assert(offsetof(ZStreamRecord, NextOut) == 8);
static_assert(offsetof(ZStreamRecord, Msg) == 16);
static_assert(offsetof(ZStreamRecord, InternalState) == 24);
static_assert(offsetof(ZStreamRecord, AvailIn) == 32);
static_assert(offsetof(ZStreamRecord, AvailOut) == 36);

// The same layout as the GSS buffer descriptor.
struct GssBufferRecord {
  uint64_t Length;
  uint8_t* Data;
};
static_assert(sizeof(GssBufferRecord) == 16);
static_assert(offsetof(GssBufferRecord, Data) == 8);

struct InterfaceAddressRecord {
  int32_t InterfaceIndex;
  uint8_t AddressBytes[16];
  uint8_t NumAddressBytes;  // 4 or 16
  uint8_t PrefixLength;
  uint8_t Reserved[2];      // zero
};
static_assert(sizeof(InterfaceAddressRecord) == 24);
static_assert(offsetof(InterfaceAddressRecord, AddressBytes) == 4);
static_assert(offsetof(InterfaceAddressRecord, NumAddressBytes) == 20);
static_assert(offsetof(InterfaceAddressRecord, PrefixLength) == 21);

struct LinkAddressRecord {
  int32_t InterfaceIndex;
  uint8_t AddressBytes[8];
  uint8_t NumAddressBytes;
  uint8_t Reserved;  // zero
  uint16_t HardwareType;
};
static_assert(sizeof(LinkAddressRecord) == 16);
static_assert(offsetof(LinkAddressRecord, AddressBytes) == 4);
static_assert(offsetof(LinkAddressRecord, NumAddressBytes) == 12);
static_assert(offsetof(LinkAddressRecord, HardwareType) == 14);

struct InterfaceStatsRecord {
  uint64_t SendQueueLength;
  uint64_t Mtu;
  uint64_t Speed;
  uint64_t InPackets;
  uint64_t InErrors;
  uint64_t OutPackets;
  uint64_t OutErrors;
  uint64_t InBytes;
  uint64_t OutBytes;
  uint64_t InMulticastPackets;
  uint64_t OutMulticastPackets;
  uint64_t InDrops;
  uint64_t InNoProto;
  uint64_t Flags;
};
static_assert(sizeof(InterfaceStatsRecord) == 112);
static_assert(offsetof(InterfaceStatsRecord, InBytes) == 56);
static_assert(offsetof(InterfaceStatsRecord, Flags) == 104);
