/*
 * Checks the string collections for order, refusal of equals, search positions, growth and
 * ownership of the strings. The tests hand over newStr copies with insert, then read the contents
 * back through texts(), which copies the entries in index order so that a whole list can be
 * compared at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/collection.h"

namespace {

std::vector<std::string> texts(const TCollection& c) {
    std::vector<std::string> out;
    for (int i = 0; i < c.count(); ++i) out.emplace_back(c.at(i));
    return out;
}

TEST(SortedStringCollection, KeepsUnsignedByteOrder) {
    TSortedStringCollection list(64, 1);
    // The bytes decide the order: space 0x20, Z 0x5A, a 0x61, then 0x82, which as a signed char
    // would be negative and come first. A prefix precedes the longer string.
    for (const char* s : {"apple", "Zebra", "\x82t\x82", " ** Create **", "Zebra2", "b"}) {
        EXPECT_TRUE(list.insert(newStr(s))) << s;
    }
    EXPECT_EQ(texts(list), (std::vector<std::string>{" ** Create **", "Zebra", "Zebra2", "apple",
                                                     "b", "\x82t\x82"}));
}

TEST(SortedStringCollection, RefusesEqualEntryAndLeavesItToTheCaller) {
    TSortedStringCollection list(4, 4);
    const char* first = newStr("Soccer");
    ASSERT_TRUE(list.insert(first));
    char* again = newStr("Soccer");
    EXPECT_FALSE(list.insert(again));
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.at(0), first);
    delete[] again;  // refused entries stay the caller's

    EXPECT_TRUE(list.insert(newStr("soccer")));  // case matters
    EXPECT_EQ(list.count(), 2);
}

TEST(SortedStringCollection, SearchGivesPositionOrInsertionPoint) {
    TSortedStringCollection list(8, 8);
    for (const char* s : {"b", "d", "f"}) list.insert(newStr(s));
    struct Case {
        const char* key;
        bool found;
        int index;
    };
    for (Case c :
         {Case{"a", false, 0}, {"b", true, 0}, {"c", false, 1}, {"f", true, 2}, {"g", false, 3}}) {
        // Starts at -1 so that a search which leaves the index unwritten fails. A miss must set it
        // too: "c" gives 1, between "b" and "d".
        int index = -1;
        EXPECT_EQ(list.search(c.key, index), c.found) << c.key;
        EXPECT_EQ(index, c.index) << c.key;
    }
    EXPECT_EQ(list.indexOf("d"), 1);  // by text
    EXPECT_EQ(list.indexOf("e"), -1);
}

TEST(Collection, GrowsByDeltaAndKeepsInsertionOrder) {
    TCollection lines(5, 5);
    EXPECT_EQ(lines.limit(), 5);
    // The sixth insert exceeds the limit of 5, which grows by the delta to 10.
    for (int i = 0; i < 6; ++i) lines.insert(newStr(std::to_string(i).c_str()));
    EXPECT_EQ(lines.limit(), 10);
    EXPECT_EQ(texts(lines), (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    lines.atInsert(0, newStr("z"));
    EXPECT_EQ(lines.at(0), std::string("z"));
    EXPECT_EQ(lines.at(7), nullptr);
    EXPECT_EQ(lines.at(-1), nullptr);
}

TEST(Collection, RemoveGivesBackFreeDeletes) {
    TCollection list(4, 1);
    char* keep = newStr("keep");
    list.insert(keep);
    list.insert(newStr("drop"));
    list.insert(newStr("other"));
    // Takes the pointer out without deleting the string, so keep can be inserted again below and
    // deleted by freeAll.
    list.remove(keep);
    EXPECT_EQ(list.indexOf(keep), -1);
    EXPECT_EQ(list.count(), 2);
    list.free(list.at(0));
    EXPECT_EQ(texts(list), std::vector<std::string>{"other"});
    list.insert(keep);
    list.freeAll();
    EXPECT_EQ(list.count(), 0);
    list.atFree(3);  // out of range: nothing happens
    list.remove("absent");
}

}  // namespace
