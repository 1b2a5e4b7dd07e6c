// printfText: texts of every length come out whole, around the length formatted in one pass.
#include "platform/printf_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PrintfText, TextsOfEveryLengthComeOutWhole) {
    EXPECT_EQ(platform::printfText("Bet #%d is in use at another station.", 7),
              "Bet #7 is in use at another station.");
    EXPECT_EQ(platform::printfText("%s", ""), "");
    for (size_t length : {1, 254, 255, 256, 257, 4000}) {
        const std::string text(length, 'x');
        EXPECT_EQ(platform::printfText("%s", text.c_str()), text) << length << " characters";
        EXPECT_EQ(platform::printfText("%s%.2f", text.c_str(), 1.5), text + "1.50")
            << length << " characters and a number";
    }
}

}  // namespace
