#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/ui/app_views_app.h"
#include "tui/window.h"

namespace {

// The screen row as the dump shows it, without trailing blanks.
std::string trimmed(const MemoryBackend& be, int y) {
    std::string row = be.row(y);
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

// An 80-column row with each UTF-8 text placed at its column, trailing blanks removed.
std::string layout(std::initializer_list<std::pair<int, std::string>> texts) {
    std::vector<std::string> cells(80, " ");
    for (const auto& [column, text] : texts) {
        int x = column;
        for (size_t i = 0; i < text.size(); ++x) {
            size_t n = 1;
            while (i + n < text.size() && (static_cast<uint8_t>(text[i + n]) & 0xC0) == 0x80) ++n;
            cells[x] = text.substr(i, n);
            i += n;
        }
    }
    std::string row;
    for (const std::string& c : cells) row += c;
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

const char* const kLogo[] = {
    "║ ╔╗╔═╔╗╔╗╔╗",
    "║ ║║║ ║║╠╝║║",
    "║║╠╣║╗║║║╗╠╣",
    "╚╩╝║╚╝╚╝║║║║",
};

// The panel's nine rows (screen rows 1-9) for the given values.
std::vector<std::string> expectedPanel(const std::string& id, const std::string& name,
                                       const std::string& available, const std::string& staked,
                                       const std::string& total, const std::string& players,
                                       const std::string& categories, const std::string& outcomes) {
    return {
        layout({{60, "Wed Jun 03 09:05:07"}}),
        "",
        layout({{1, "ACCOUNT INFO for #"}, {19, id}, {24, name}, {60, "SYSTEM INFO"}}),
        layout({{1, "----------------"}, {37, kLogo[0]}, {60, "-----------"}}),
        layout({{1, "Amount Available : "},
                {20, available},
                {37, kLogo[1]},
                {60, "# Players    : "},
                {74, players}}),
        layout({{1, "Amount Staked    : "},
                {20, staked},
                {37, kLogo[2]},
                {60, "# Categories : "},
                {74, categories}}),
        layout({{1, "       Total     : "},
                {20, total},
                {37, kLogo[3]},
                {60, "# Outcomes   : "},
                {74, outcomes}}),
        "",
        "",
    };
}

void expectPanelRows(const MemoryBackend& be, const std::vector<std::string>& expected) {
    for (int row = 0; row < 9; ++row)
        EXPECT_EQ(trimmed(be, row + 1), expected[row]) << "panel row " << row;
}

bool isLogoCell(int x, int row) {
    return row >= 3 && row <= 6 && x >= 37 && x < 49;
}

// Text in panelAttr, logo in logoAttr, clock (row 0, columns 60-79) in clockAttr.
void expectPanelAttributes(const MemoryBackend& be, uint8_t panelAttr, uint8_t logoAttr,
                           uint8_t clockAttr) {
    for (int row = 0; row < 9; ++row) {
        for (int x = 0; x < 80; ++x) {
            uint8_t want = row == 0 && x >= 60  ? clockAttr
                           : isLogoCell(x, row) ? logoAttr
                                                : panelAttr;
            ASSERT_EQ(be.attrAt(x, row + 1), want) << "column " << x << ", panel row " << row;
        }
    }
}

using InfoPanelTest = AppViewsTest;

TEST_F(InfoPanelTest, BeforeTheFirstLoginShowsLabelsWithIdZeroAndEmptyValues) {
    MemoryBackend be;
    be.check([](const MemoryBackend& be) {
        expectPanelRows(be, expectedPanel("0", "", "", "", "", "", "", ""));
        expectPanelAttributes(be, 0x1E, 0x1C, 0x1F);
    });
    AppViewsApp app(&be);
    app.run();
    EXPECT_TRUE(be.scriptDone());
}

TEST_F(InfoPanelTest, MonochromeUsesTheSamePaletteEntries) {
    MemoryBackend be(80, 25, false);
    be.check([](const MemoryBackend& be) {
        // The logo keeps its offset of two from the panel's attribute.
        expectPanelAttributes(be, 0x07, 0x05, 0x0F);
    });
    AppViewsApp app(&be);
    app.run();
}

TEST_F(InfoPanelTest, MoneyTextsAndCountsAfterALogin) {
    MemoryBackend be;
    be.check([](const MemoryBackend&) {
          CurrentPlayer.id = 12;
          std::strcpy(CurrentPlayer.name, "Jane Doe");
          CurrentPlayer.freeFunds = 100.0f;
          CurrentPlayer.staked = 0.0f;
          playersText = "3";
          categoriesText = "17";
          outcomesText = "123";
          refreshMoneyTexts();
      }).check([](const MemoryBackend& be) {
        expectPanelRows(be, expectedPanel("12", "Jane Doe", "$  100.00", "$    0.00", "$  100.00",
                                          "3", "17", "123"));
        expectPanelAttributes(be, 0x1E, 0x1C, 0x1F);
    });
    AppViewsApp app(&be);
    app.run();
    EXPECT_TRUE(be.scriptDone());
}

TEST_F(InfoPanelTest, MoneyFormatting) {
    struct Case {
        float freeFunds, staked;
        const char *available, *staked_, *total;
    };
    const Case cases[] = {
        {100.0f, 0.0f, "$  100.00", "$    0.00", "$  100.00"},
        {-5.5f, 0.0f, "$   -5.50", "$    0.00", "$   -5.50"},
        {12.345f, 7.5f, "$   12.35", "$    7.50", "$   19.85"},
        // Eight digits no longer fit the 11 characters; the text grows rather than lose digits.
        {12345678.0f, 0.0f, "$12345678.00", "$    0.00", "$12345678.00"},
    };
    for (const Case& c : cases) {
        CurrentPlayer.freeFunds = c.freeFunds;
        CurrentPlayer.staked = c.staked;
        refreshMoneyTexts();  // no panel: only the texts
        EXPECT_EQ(availableText, c.available) << c.freeFunds;
        EXPECT_EQ(stakedText, c.staked_) << c.staked;
        EXPECT_EQ(totalText, c.total) << c.freeFunds << " + " << c.staked;
    }
}

TEST_F(InfoPanelTest, AMoneyChangeRepaintsOnlyThePanelsVisiblePart) {
    MemoryBackend be;
    be.check([](const MemoryBackend&) {
          // Covers desktop columns 0-24 of rows 2-7: the label and the first digits of the amount.
          TProgram::deskTop->insert(new TWindow(TRect(0, 2, 25, 8), "Cover", wnNoNumber));
      })
        .check([&](const MemoryBackend&) {
            CurrentPlayer.freeFunds = 100.0f;
            refreshMoneyTexts();
        })
        .check([](const MemoryBackend& be) {
            // "$  100.00" starts at column 20; only "0.00" from column 25 is visible.
            EXPECT_EQ(be.charAt(0, 5), 0xBA) << be.row(5);  // the window's frame
            EXPECT_EQ(be.find(5, "0.00"), 25);
            EXPECT_EQ(be.find(5, "$"), -1);
            EXPECT_EQ(be.find(5, "Amount"), -1);
        });
    AppViewsApp app(&be);
    app.run();
    EXPECT_TRUE(be.scriptDone());
}

TEST_F(InfoPanelTest, ASmallerTerminalOnlyClipsThePanelAndTheClock) {
    MemoryBackend be;
    be.resize(60, 15).resize(1, 1).resize(80, 25).check([](const MemoryBackend& be) {
        EXPECT_EQ(infoPanel->getBounds(), TRect(0, 0, 80, 9));
        EXPECT_EQ(clockView->getBounds(), TRect(60, 0, 80, 1));
        expectPanelRows(be, expectedPanel("0", "", "", "", "", "", "", ""));
    });
    AppViewsApp app(&be);
    app.run();
    EXPECT_TRUE(be.scriptDone());
}

TEST(ClockText, FixedWidthFieldsWithLeadingZeros) {
    struct Case {
        platform::LocalTime t;
        const char* text;
    };
    const Case cases[] = {
        {{2026, 6, 3, 9, 5, 7, 3}, "Wed Jun 03 09:05:07"},
        {{1993, 6, 30, 21, 49, 8, 3}, "Wed Jun 30 21:49:08"},
        {{2027, 1, 1, 0, 0, 0, 5}, "Fri Jan 01 00:00:00"},
        {{2026, 12, 31, 23, 59, 59, 4}, "Thu Dec 31 23:59:59"},
        {{2026, 2, 8, 12, 0, 0, 0}, "Sun Feb 08 12:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(clockText(c.t), c.text);
}

using ClockViewTest = AppViewsTest;

TEST_F(ClockViewTest, ShowsTheTimeAndRewritesOnlyWhatChanged) {
    MemoryBackend be;
    be.check([](const MemoryBackend& be) {
          EXPECT_EQ(be.row(1).substr(60), "Wed Jun 03 09:05:07 ");
          EXPECT_EQ(be.attrAt(60, 1), 0x1F);
          EXPECT_EQ(be.attrAt(79, 1), 0x1F);
      })
        .check([](const MemoryBackend& be) {
            // The same second again: nothing is drawn.
            EXPECT_EQ(clockView->text(), "Wed Jun 03 09:05:07");
            EXPECT_EQ(be.lastFlushCells, 0);
        })
        .check([this](const MemoryBackend&) {
            clock.set({2026, 6, 3, 9, 5, 8, 3});
        })
        .check([&](const MemoryBackend& be) {
            EXPECT_EQ(be.row(1).substr(60), "Wed Jun 03 09:05:08 ");
            EXPECT_EQ(be.lastFlushCells, 1);
        });
    AppViewsApp app(&be);
    app.run();
    EXPECT_TRUE(be.scriptDone());
}

}  // namespace
