// The natural name order: the compare and the precomputed keys must agree on every pair, or a
// sorted list would disagree with a search in it.
#include "shell/NaturalCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace std::string_literals;

TEST(NaturalCompare, KeysAndCompareGiveTheSameOrder)
{
    // Each list is in the expected order.
    const std::vector<std::vector<std::string>> orders = {
        {"0", "00", "01", "1", "2", "9", "010", "10", "99", "100"},
        {"a", "A1", "a2", "a10", "a10b", "a11", "b"},
        {"x", "x.txt", "x0", "x1", "x_1", "xa"},
        {"file1.txt", "file1a.txt", "file2.txt", "file10.txt", "FILE11.txt"},
        {"12345678901234567890", "12345678901234567891", "123456789012345678900"},
        {"Zebra", "\xc3\x84rger", "\xc3\xa4rger2", "\xc3\xb6l", "\xd0\x90\xd0\xb1", "\xd0\xb0\xd0\xb2" "2"},
        {"ok", "ok\xc3\xa9", "ok\xe9", "ok\xff"}, // bytes that are not UTF-8 sort last and stay apart
    };
    for (const auto &order : orders) {
        for (std::size_t i = 0; i < order.size(); ++i) {
            for (std::size_t j = 0; j < order.size(); ++j) {
                const int expected = (i > j) - (i < j);
                const int byCompare = shell::naturalCompare(order[i], order[j]);
                EXPECT_EQ((byCompare > 0) - (byCompare < 0), expected) << order[i] << " vs " << order[j];
                const std::string ki = shell::naturalKey(order[i]);
                const std::string kj = shell::naturalKey(order[j]);
                // Keys may tie (equal values, case); the compare then settles by bytes.
                if (ki != kj) {
                    EXPECT_EQ(ki < kj, i < j) << order[i] << " vs " << order[j];
                }
            }
        }
    }
}

TEST(NaturalCompare, OnlyEqualBytesCompareEqual)
{
    EXPECT_EQ(shell::naturalCompare("Name", "Name"), 0);
    EXPECT_NE(shell::naturalCompare("Name", "name"), 0);
    EXPECT_NE(shell::naturalCompare("a01", "a1"), 0);
    EXPECT_EQ(shell::naturalKey("a01"), shell::naturalKey("a1"));
    EXPECT_EQ(shell::naturalKey("ABC"), shell::naturalKey("abc"));
    EXPECT_EQ(shell::naturalCompare("", ""), 0);
    EXPECT_LT(shell::naturalCompare("", "a"), 0);
}

TEST(NaturalCompare, KeysHaveTheirDocumentedBytes)
{
    // A digit run is '0', its count of significant digits, the digits; a byte that is not UTF-8
    // is 0xF8 and the byte; letters fold their case. Runs longer than 255 digits go on as a
    // new run.
    const std::string longRun(300, '7');
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"5", "0\x01"s + "5"}, // the longest key for its length
        {"dir1000", "dir0\x04"s + "1000"},
        {"ABC-xyz_Q", "abc-xyz_q"},
        {"a0", "a0\0"s},
        {"a007b", "a0\x01"s + "7b"},
        {"12x3", "0\x02"s + "12x0\x01"s + "3"},
        {"\xc3\x84" "1", "\xc3\xa4" "0\x01"s + "1"},
        {"x\xffY", "x\xf8\xffy"},
        {"Q\xd0\x90z", "q\xd0\xb0z"},
        {"TAIL\xc3", "tail\xf8\xc3"},
        {longRun, "0\xff"s + std::string(255, '7') + "0\x2d"s + std::string(45, '7')},
    };
    // Keys written one after another into one block, in the room they are promised, after what
    // is there, which stays as it was.
    std::string block = "!";
    std::string expectedBlock = "!";
    for (const auto &[name, key] : cases) {
        EXPECT_EQ(shell::naturalKey(name), key) << name;
        const std::size_t at = block.size();
        block.resize(at + shell::naturalKeyRoom(name.size()));
        block.resize(at + shell::writeNaturalKey(name, reinterpret_cast<unsigned char *>(block.data()) + at));
        expectedBlock += key;
    }
    EXPECT_EQ(block, expectedBlock);
}

TEST(NaturalCompare, KeyPrefixesOrderAsTheirFirstEightBytes)
{
    const std::vector<std::string> ascending = {
        "", "\x01"s, "a", "a\0"s, "a\0\0\0\0\0\0\0"s, "ab", "abcdefg", "abcdefgh", "abcdefgi", "\xff\xff\xff\xff\xff\xff\xff\xff",
    };
    for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
        EXPECT_LE(shell::naturalKeyPrefix(ascending[i]), shell::naturalKeyPrefix(ascending[i + 1])) << i;
    }
    EXPECT_EQ(shell::naturalKeyPrefix("abcdefgh"), 0x6162636465666768u);
    EXPECT_EQ(shell::naturalKeyPrefix("abcdefghZZ"), 0x6162636465666768u);
    EXPECT_EQ(shell::naturalKeyPrefix("ab"), 0x6162000000000000u);
}
