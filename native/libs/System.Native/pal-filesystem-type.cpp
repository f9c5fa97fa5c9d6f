// The file-system type of an open descriptor, as the number the managed side
// knows it by.
//
// The managed side knows a fixed set of file-system names, each with a number;
// most numbers are this host's own statfs magic numbers. The host reports the
// magic number rather than the name, so a descriptor's type is its magic
// number when that number belongs to a known name, else 0 (unknown).
#include <errno.h>
#include <sys/vfs.h>

#include "native/libs/Common/pal-retry.h"
#include "native/libs/System.Native/pal-io.h"

namespace {

// Pairs a file-system name with its number. Lookups compare only `value`; the name tells a
// maintainer which row is which.
struct FileSystemName {
  const char* name;
  // Unsigned 32 bits, because several rows have the top bit set: 0xFF534D42 would be negative in a
  // signed 32-bit field and would then widen to a different 64-bit value.
  uint32_t value;
};

// Numbers repeat on purpose: ext2, ext3, ext4 and lofs all carry 0xEF53, and tmpfs shares
// 0x1021994 with cpuset, udev and others. That does no harm while the table only answers whether a
// number is known, but it cannot turn a number back into one name. A type missing here is reported
// as 0, so supporting another file system means adding its row.
constexpr FileSystemName kFileSystems[] = {
    {"adfs", 0xADF5},           {"affs", 0xADFF},          {"afs", 0x5346414F},       {"anoninode", 0x9041934},
    {"apfs", 0x1A},             {"aufs", 0x61756673},      {"autofs", 0x187},         {"autofs4", 0x6D4A556D},
    {"bdevfs", 0x62646576},     {"befs", 0x42465331},      {"bfs", 0x1BADFACE},       {"binfmt_misc", 0x42494E4D},
    {"bootfs", 0xA56D3FF9},     {"bpf_fs", 0xCAFE4A11},    {"btrfs", 0x9123683E},     {"ceph", 0xC36400},
    {"cgroup2fs", 0x63677270},  {"cgroupfs", 0x27E0EB},    {"cifs", 0xFF534D42},      {"coda", 0x73757245},
    {"coherent", 0x12FF7B7},    {"configfs", 0x62656570},  {"cpuset", 0x1021994},     {"cramfs", 0x28CD3D45},
    {"ctfs", 0x1021994},        {"debugfs", 0x64626720},   {"dev", 0x1373},           {"devfs", 0x1373},
    {"devpts", 0x1CD1},         {"ecryptfs", 0xF15F},      {"efs", 0x414A53},         {"exofs", 0x5DF5},
    {"ext", 0x137D},            {"ext2", 0xEF53},          {"ext2_old", 0xEF51},      {"ext3", 0xEF53},
    {"ext4", 0xEF53},           {"f2fs", 0xF2F52010},      {"fat", 0x4006},           {"fd", 0xF00D1E},
    {"fhgfs", 0x19830326},      {"fuse", 0x65735546},      {"fuseblk", 0x65735546},   {"fusectl", 0x65735543},
    {"futexfs", 0xBAD1DEA},     {"gfs2", 0x1161970},       {"gfsgfs2", 0x1161970},    {"gpfs", 0x47504653},
    {"hfs", 0x4244},            {"hfsplus", 0x482B},       {"hpfs", 0xF995E849},      {"hugetlbfs", 0x958458F6},
    {"inodefs", 0x11307854},    {"inotifyfs", 0x2BAD1DEA}, {"isofs", 0x9660},         {"jffs", 0x7C0},
    {"jffs2", 0x72B6},          {"jfs", 0x3153464A},       {"kafs", 0x6B414653},      {"lofs", 0xEF53},
    {"logfs", 0xC97E8168},      {"lustre", 0xBD00BD0},     {"minix", 0x138F},         {"minix2", 0x2468},
    {"minix2v2", 0x2478},       {"minix3", 0x4D5A},        {"minix_old", 0x137F},     {"mntfs", 0x1021994},
    {"mqueue", 0x19800202},     {"msdos", 0x4D44},         {"nfs", 0x6969},           {"nfsd", 0x6E667364},
    {"nilfs", 0x3434},          {"novell", 0x564C},        {"ntfs", 0x5346544E},      {"objfs", 0x1021994},
    {"ocfs2", 0x7461636F},      {"omfs", 0xC2993D87},      {"openprom", 0x9FA1},      {"overlay", 0x794C7630},
    {"overlayfs", 0x794C764F},  {"panfs", 0xAAD7AAEA},     {"pipefs", 0x50495045},    {"proc", 0x9FA0},
    {"pstorefs", 0x6165676C},   {"qnx4", 0x2F},            {"qnx6", 0x68191122},      {"ramfs", 0x858458F6},
    {"reiserfs", 0x52654973},   {"romfs", 0x7275},         {"rootfs", 0x53464846},    {"rpc_pipefs", 0x67596969},
    {"samba", 0x517B},          {"sdcardfs", 0x5DCA2DF5},  {"securityfs", 0x73636673}, {"selinux", 0xF97CFF8C},
    {"sffs", 0x786F4256},       {"sharefs", 0x1021994},    {"smb", 0x517B},           {"smb2", 0xFE534D42},
    {"sockfs", 0x534F434B},     {"squashfs", 0x73717368},  {"sysfs", 0x62656572},     {"sysv2", 0x12FF7B6},
    {"sysv4", 0x12FF7B5},       {"tmpfs", 0x1021994},      {"tracefs", 0x74726163},   {"ubifs", 0x24051905},
    {"udev", 0x1021994},        {"udf", 0x15013346},       {"ufs", 0x11954},          {"ufs2", 0x19540119},
    {"ufscigam", 0x54190100},   {"usbdevice", 0x9FA2},     {"v9fs", 0x1021997},       {"vagrant", 0x786F4256},
    {"vboxfs", 0x786F4256},     {"vmhgfs", 0xBACBACBC},    {"vxfs", 0xA501FCF5},      {"vzfs", 0x565A4653},
    {"xenfs", 0xABBA1974},      {"xenix", 0x12FF7B4},      {"xfs", 0x58465342},       {"xia", 0x12FD16D},
    {"zfs", 0x2FC12FC1},
};

// Scans the rows in order and stops at the first match, so duplicate values cannot change the
// answer and the order of the rows does not matter.
bool is_known(uint32_t magic) {
  for (const FileSystemName& fs : kFileSystems)
    if (fs.value == magic)
      return true;
  return false;
}

}  // namespace

// The result is 64 bits wide so that every 32-bit magic number stays positive. A 0 covers both an
// unlisted type and a failed call, so the return value alone does not tell them apart.
PALEXPORT int64_t SystemNative_GetFileSystemType(int32_t fd) {
  struct statfs st;
  if (pal_retry_on_eintr([&] { return fstatfs(fd, &st); }) != 0)
    return 0;
  // The width and sign of `f_type` depend on the architecture. Keeping its low 32 bits as unsigned
  // gives the form the table uses, whether or not the host sign-extended the number.
  uint32_t magic = static_cast<uint32_t>(st.f_type);
  // Both arms are unsigned before the widening, so 0xFF534D42 is returned as 4283649346 and not as
  // a negative number.
  return is_known(magic) ? magic : 0;
}
