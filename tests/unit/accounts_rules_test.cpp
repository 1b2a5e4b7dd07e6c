// The pure rules of the accounts: record layout, name and password matching, player lines,
// and how a confirmed edit meets a record changed meanwhile.
#include <gtest/gtest.h>

#include <cstring>

#include "accounts/matching.h"
#include "accounts/names_file.h"
#include "accounts/player_edit.h"
#include "accounts/player_lines.h"
#include "accounts/player_record.h"

// Fields of the packed record are read by value (unary +): assertions take references, which
// must not bind to a misaligned field.
namespace {

PlayerRecord makeRecord(const char* name, const char* password, uint16_t privileges = 0,
                        float freeFunds = 0, float staked = 0) {
    PlayerRecord r{};
    std::strncpy(r.name, name, sizeof r.name - 1);
    std::strncpy(r.password, password, sizeof r.password);
    r.passwordLength = static_cast<uint8_t>(strnlen(password, kPasswordSize));
    r.privileges = privileges;
    r.freeFunds = freeFunds;
    r.staked = staked;
    return r;
}

TEST(PlayerRecordTest, EncodesFieldsLittleEndianAtTheirOffsets) {
    PlayerRecord r = makeRecord("Ann", "abcdefghijkl", 0x1234, 100.0f, -5.5f);
    uint8_t bytes[kPlayerRecordSize];
    encodePlayerRecord(r, bytes);
    EXPECT_EQ(0, std::memcmp(bytes, "Ann\0\0", 5));
    EXPECT_EQ(bytes[26], 12);
    EXPECT_EQ(0, std::memcmp(bytes + 27, "abcdefghijkl", 12));
    EXPECT_EQ(bytes[39], 0);
    EXPECT_EQ(bytes[40], 0x34);
    EXPECT_EQ(bytes[41], 0x12);
    const uint8_t hundred[4] = {0x00, 0x00, 0xC8, 0x42};  // 100.0f
    EXPECT_EQ(0, std::memcmp(bytes + 42, hundred, 4));
    const uint8_t minusFiveAndHalf[4] = {0x00, 0x00, 0xB0, 0xC0};
    EXPECT_EQ(0, std::memcmp(bytes + 46, minusFiveAndHalf, 4));

    PlayerRecord back = decodePlayerRecord(bytes);
    EXPECT_EQ(0, std::memcmp(&back, &r, sizeof r));
}

TEST(PlayerRecordTest, RecordOffsets) {
    EXPECT_EQ(playerRecordOffset(0), 2u);
    EXPECT_EQ(playerRecordOffset(1), 52u);
    EXPECT_EQ(playerRecordOffset(255), 12752u);
}

TEST(MatchingTest, Names) {
    struct Case {
        const char* entered;
        const char* stored;
        bool matches;
    } cases[] = {
        {"Ann Smith", "Ann Smith", true},
        {"an", "Ann Smith", true},  // a case-folded prefix
        {"ANN SMITH", "ann smith", true},
        {"Ann Smithers", "Ann Smith", false},  // longer than the stored name
        {"Bob", "Ann Smith", false},
        {"A", "", false},         // an emptied account
        {"\x84", "\x8E", false},  // only a-z fold
        {"\x84", "\x84x", true},
        {"zoe", "Zoe", true},  // both ends of the alphabet fold
        {"{", "[", false},  // the neighbours of a-z and A-Z do not
        {"`", "@", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nameMatches(c.entered, makeRecord(c.stored, "")), c.matches)
            << "entered \"" << c.entered << "\" stored \"" << c.stored << "\"";
    }
}

TEST(MatchingTest, Passwords) {
    struct Case {
        const char* typed;
        const char* stored;
        bool matches;
    } cases[] = {
        {"secret", "secret", true},
        {"SECRET", "secret", true},    // case is ignored
        {"secretly", "secret", true},  // characters beyond the stored length
        {"secre", "secret", false},    // shorter fails
        {"", "secret", false},
        {"anything", "", true},  // length 0 accepts anything
        {"", "", true},
        {"abcdefghijkl", "ABCDEFGHIJKL", true},  // 12 characters, no terminator stored
        {"s\x82", "S\x90", false},               // only a-z fold
        {"zaZA", "ZAza", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(passwordMatches(c.typed, makeRecord("x", c.stored)), c.matches)
            << "typed \"" << c.typed << "\" stored \"" << c.stored << "\"";
    }
}

TEST(PlayerLineTest, Layout) {
    const std::string line = formatPlayerLine(7, makeRecord("Ann", "", 0x15));
    EXPECT_EQ(line, "Ann" + std::string(23, ' ') + " X X X7");
    EXPECT_EQ(line.substr(kPlayerLineMarks, 5), "X X X");
    EXPECT_EQ(playerIdOfLine(line.c_str()), 7);

    EXPECT_EQ(formatPlayerLine(255, makeRecord("Bob", "", 0xFFFF)).substr(26), " XXXXX255");
    EXPECT_EQ(formatPlayerLine(3, makeRecord("", "", 0x1F)), "");
    // A full 26-byte name without a terminator is still cut at 26.
    PlayerRecord longName = makeRecord("", "");
    std::memset(longName.name, 'N', sizeof longName.name);
    EXPECT_EQ(formatPlayerLine(1, longName), std::string(26, 'N') + "      1");
}

TEST(PlayerEditTest, FieldsAsTheDialogShowsThem) {
    PlayerEditFields f = editFieldsOf(makeRecord("Ann", "pw", 0x15, 100.0f, 2.5f));
    EXPECT_EQ(f.name, "Ann");
    EXPECT_EQ(f.password, "pw");
    EXPECT_EQ(f.privileges, 0x15);
    EXPECT_EQ(f.freeFunds, "  100.00");
    EXPECT_EQ(f.staked, "    2.50");
}

TEST(PlayerEditTest, OnlyChangedFieldsReachTheCurrentRecord) {
    const PlayerRecord read = makeRecord("Ann", "old", 0x05, 100.0f, 0.0f);
    const PlayerEditFields shown = editFieldsOf(read);
    // Meanwhile another station booked a wager: money moved from free funds to staked.
    PlayerRecord current = read;
    current.freeFunds = 90.0f;
    current.staked = 10.0f;

    PlayerEditFields edited = shown;
    edited.password = "newer";
    edited.privileges = 0x05 | pvAccountsManager;
    PlayerRecord out = applyPlayerEdits(current, shown, edited);
    EXPECT_STREQ(out.name, "Ann");
    EXPECT_EQ(out.passwordLength, 5);
    EXPECT_EQ(0, std::memcmp(out.password, "newer\0\0\0\0\0\0\0", 12));
    EXPECT_EQ(+out.privileges, 0x0D);
    EXPECT_FLOAT_EQ(+out.freeFunds, 90.0f);
    EXPECT_FLOAT_EQ(+out.staked, 10.0f);

    // An edited money field wins; text that is not a number stores 0.
    edited = shown;
    edited.freeFunds = "xyz";
    edited.name = "";
    out = applyPlayerEdits(current, shown, edited);
    EXPECT_FLOAT_EQ(+out.freeFunds, 0.0f);
    EXPECT_FLOAT_EQ(+out.staked, 10.0f);
    EXPECT_EQ(0, std::memcmp(out.name, std::string(26, '\0').data(), 26));
}

TEST(PlayerEditTest, PrivilegeBitsMergePerBit) {
    PlayerRecord read = makeRecord("Ann", "", 0x0100 | pvReferee);
    PlayerEditFields shown = editFieldsOf(read);
    PlayerRecord current = read;
    current.privileges |= pvCreateBets;  // set elsewhere meanwhile
    PlayerEditFields edited = shown;
    edited.privileges &= static_cast<uint16_t>(~pvReferee);
    EXPECT_EQ(+applyPlayerEdits(current, shown, edited).privileges, 0x0100 | pvCreateBets);
}

}  // namespace
