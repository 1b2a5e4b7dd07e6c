/*
 * Tests the CP437 conversions in both directions. A round trip over the bytes shows that the two
 * directions agree with each other, iconv and a list of known glyphs check the table from outside,
 * and the remaining cases cover byte zero, ASCII and characters without a byte.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace {

// Decodes one UTF-8 character; the whole text must be that one character.
char32_t decodeSingle(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    if (s.size() == 1 && p[0] < 0x80) return p[0];
    // The lead byte gives the high bits and the next byte the low six: C3 A9 becomes 3 << 6 | 0x29
    // = 0xE9, é.
    if (s.size() == 2 && (p[0] & 0xE0) == 0xC0) return (p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    if (s.size() == 3 && (p[0] & 0xF0) == 0xE0)
        return (p[0] & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    ADD_FAILURE() << "not a single UTF-8 character: " << s;
    return 0;
}

TEST(Cp437, EveryByteRoundTripsThroughUtf8) {
    // Byte 0 is left out because it shows as a blank, which would decode to 0x20 and not come back
    // as 0.
    for (int b = 1; b < 256; ++b) {
        const char32_t c = decodeSingle(cp437ToUtf8(static_cast<uint8_t>(b)));
        EXPECT_EQ(c, cp437ToUnicode(static_cast<uint8_t>(b))) << "byte " << b;
        EXPECT_EQ(unicodeToCp437(c), b) << "byte " << b;
    }
}

// The round trip cannot see two entries swapped; the C library's own table can.
TEST(Cp437, UpperHalfAgreesWithTheCLibrarysTable) {
    // Naming the byte order keeps iconv from writing a byte order mark first, so one character
    // fills the four bytes of out exactly.
    iconv_t toUtf32 = ::iconv_open("UTF-32LE", "CP437");
    if (toUtf32 == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no CP437 in iconv";
    for (int b = 0x80; b <= 0xFF; ++b) {
        char in = static_cast<char>(b);
        unsigned char out[4] = {};
        char* inp = &in;
        char* outp = reinterpret_cast<char*>(out);
        size_t inLeft = 1;
        size_t outLeft = sizeof out;
        ASSERT_NE(::iconv(toUtf32, &inp, &inLeft, &outp, &outLeft), static_cast<size_t>(-1)) << b;
        const char32_t expected = out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24;
        EXPECT_EQ(static_cast<uint32_t>(cp437ToUnicode(static_cast<uint8_t>(b))),
                  static_cast<uint32_t>(expected))
            << "byte 0x" << std::hex << b;
    }
    ::iconv_close(toUtf32);
}

TEST(Cp437, ByteZeroShowsAsBlankAndAsciiMapsToItself) {
    EXPECT_STREQ(cp437ToUtf8(0), " ");
    // Control codes map to their own value although those bytes display as glyphs: both U+007F and
    // ⌂ lead to byte 0x7F.
    for (char32_t c = 0; c < 0x80; ++c) EXPECT_EQ(unicodeToCp437(c), static_cast<int>(c));
}

TEST(Cp437, KnownGlyphs) {
    const struct {
        uint8_t byte;
        const char* text;
    } cases[] = {{0xC9, "╔"}, {0xCD, "═"},      {0xB0, "░"}, {0xFE, "■"}, {0xC4, "─"},
                 {0x1E, "▲"}, {0x1F, "▼"},      {0x10, "►"}, {0x11, "◄"}, {0x82, "é"},
                 {0x7F, "⌂"}, {0xFF, "\u00A0"}, {0xFA, "·"}, {0xF9, "∙"}, {0xFD, "²"}};
    for (const auto& c : cases) EXPECT_STREQ(cp437ToUtf8(c.byte), c.text) << int(c.byte);
}

TEST(Cp437, CharactersOutsideTheCodePageHaveNoByte) {
    // U+0080 belongs here because the upper half of the code page does not follow Unicode's
    // numbering: byte 0x82 is é, U+00E9.
    for (char32_t c : {U'€', U'ł', U'中', U'\U0001F600', U'\u0080', U'\uFFFF'})
        EXPECT_EQ(unicodeToCp437(c), -1) << static_cast<uint32_t>(c);
}

}  // namespace
