/*
 * Checks the parsing of Linux mountinfo text, the choice of volumes worth showing, the match of a
 * path to its volume and the decoding of udev label escapes. kSample feeds the first two steps:
 * parseMountInfo() turns its lines into entries and browsableVolumes() filters those down to mount
 * points. deepestVolumeFor() then works on such a list of mount points. The input is fixed text
 * throughout, so the results do not depend on the machine.
 */
#include "shell/MountTable.h"
#include "shell/VolumeLabel.h"

#include <gtest/gtest.h>

using shell::MountEntry;

namespace {

// A desktop's table, shortened: real volumes between kernel plumbing, a few with escapes.
const char kSample[] =
    "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
    "22 27 0:21 / /sys rw,relatime shared:2 - sysfs sysfs rw\n"
    "23 27 0:6 / /dev rw,relatime - devtmpfs devtmpfs rw,size=1k\n"
    "26 23 0:24 / /dev/pts rw,relatime - devpts devpts rw,mode=600\n"
    "27 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
    "31 22 0:28 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw\n"
    "32 31 0:29 / /sys/fs/cgroup/cpu rw - cgroup cgroup rw,cpu\n"
    "40 27 0:40 / /run rw,nosuid shared:5 - tmpfs tmpfs rw\n"
    "41 40 0:41 / /run/user/1000 rw - tmpfs tmpfs rw\n"
    "42 27 8:2 / /boot/efi rw shared:7 - vfat /dev/sda2 rw\n"
    "43 27 8:3 / /home rw shared:8 master:3 - ext4 /dev/sda3 rw\n"
    "44 40 8:17 / /run/media/u/My\\040Stick rw - vfat /dev/sdb1 rw\n"
    "45 27 0:45 / /mnt/share rw - cifs //server/share rw\n"
    "46 27 8:33 / /media/u/back\\134up rw - ext4 /dev/sdc1 rw\n"
    "47 27 7:0 / /snap/core/123 ro - squashfs /dev/loop0 ro\n"
    "48 27 8:3 /u/.hosts /etc/hosts rw - ext4 /dev/sda3 rw\n"
    "49 27 8:4 /@data /data rw - btrfs /dev/sda4 rw\n"
    "50 27 0:50 / /var/lib/docker/overlay2/x/merged rw - overlay overlay rw\n"
    "51 27 0:51 / /tmp rw - tmpfs tmpfs rw\n"
    "52 27 8:3 / /home rw - ext4 /dev/sda3 rw\n"
    "broken line\n"
    "53 27 0:53 / relative rw - ext4 /dev/x rw\n";

} // namespace

TEST(MountTable, ParsesFieldsAndEscapes)
{
    const std::vector<MountEntry> mounts = shell::parseMountInfo(kSample);
    // Entries keep the order of the table, and the indexes below rely on it: 22 lines less the two
    // bad ones leave 20.
    ASSERT_EQ(mounts.size(), 20u); // the broken and the relative line are dropped
    EXPECT_EQ(mounts[4].mountPoint, "/");
    EXPECT_EQ(mounts[4].fsType, "ext4");
    EXPECT_EQ(mounts[4].source, "/dev/vda");
    EXPECT_EQ(mounts[11].mountPoint, "/run/media/u/My Stick");
    EXPECT_EQ(mounts[13].mountPoint, "/media/u/back\\up");
    // The root field is not "/" here: a single file inside the volume is mounted over /etc/hosts.
    EXPECT_EQ(mounts[15].root, "/u/.hosts");
    // Several optional fields before the separator.
    EXPECT_EQ(mounts[10].mountPoint, "/home");
    EXPECT_EQ(mounts[10].source, "/dev/sda3");

    // at() throws when the line was dropped, where an index would read past an empty vector.
    const auto one = [](const char *line) { return shell::parseMountInfo(line).at(0).mountPoint; };
    // The escapes are three octal digits: \011 is 9, a tab, and \012 is 10, a newline.
    EXPECT_EQ(one("1 1 0:1 / /a\\011b\\012c rw - ext4 /dev/x rw"), "/a\tb\nc");
    EXPECT_EQ(one("1 1 0:1 / /a\\04 rw - ext4 /dev/x rw"), "/a\\04"); // cut short: left as it stands
    EXPECT_EQ(one("1 1 0:1 / /a\\0x9 rw - ext4 /dev/x rw"), "/a\\0x9");
}

TEST(MountTable, KeepsOnlyBrowsableVolumes)
{
    const std::vector<std::string> volumes = shell::browsableVolumes(shell::parseMountInfo(kSample));
    // Table order is kept, not sorted. /home is mounted twice in the sample but appears once, and
    // the cifs share stays although its source is no device.
    const std::vector<std::string> expected = {
        "/", "/boot/efi", "/home", "/run/media/u/My Stick", "/mnt/share", "/media/u/back\\up", "/data",
    };
    EXPECT_EQ(volumes, expected);
    // "/" is there even when the table cannot be read.
    EXPECT_EQ(shell::browsableVolumes({}), std::vector<std::string>{"/"});
}

TEST(MountTable, DeepestVolumeComparesWholeComponents)
{
    const std::vector<std::string> volumes = {"/", "/mnt", "/mnt/a", "/home"};
    const struct {
        const char *path;
        const char *volume;
    } cases[] = {
        {"/", "/"},           {"/etc", "/"},         {"/mnt", "/mnt"},       {"/mnt/a", "/mnt/a"},
        {"/mnt/a/b", "/mnt/a"}, {"/mnt/ab", "/mnt"}, {"/mntx", "/"},         {"/home/u", "/home"},
    };
    // /mnt/ab starts with the bytes of /mnt/a, but the next character is no slash, so its volume
    // is /mnt.
    for (const auto &c : cases)
        EXPECT_EQ(shell::deepestVolumeFor(c.path, volumes), c.volume) << c.path;
}

TEST(MountTable, UdevLabelEscapesAreDecoded)
{
    EXPECT_EQ(shell::decodeUdevEscapes("My\\x20Stick"), "My Stick");
    // Hex digits count in either case: 2f is a slash and 5C a backslash.
    EXPECT_EQ(shell::decodeUdevEscapes("a\\x2fb\\x5C"), "a/b\\");
    EXPECT_EQ(shell::decodeUdevEscapes("ab\\x5"), "ab\\x5"); // cut short at the end
    // Escapes decode byte by byte; the two here together form one UTF-8 letter.
    EXPECT_EQ(shell::decodeUdevEscapes("\\xC3\\xA4rger"), "\xC3\xA4rger");
    EXPECT_EQ(shell::decodeUdevEscapes("no\\xzzescape"), "no\\xzzescape");
}
