/*
 * Paints the account information, the logo and the system totals from CurrentPlayer and the shared
 * panel texts. The view keeps no copy of these values, so a change shows only after a repaint,
 * which redrawTheInfoPanel does as the hook installed by the application. Each draw builds a table
 * of placed texts and composes the rows from it.
 */
#include "app/info_panel.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "accounts/current_player.h"
#include "common/panel_texts.h"
#include "platform/cp437.h"

// TBettingApp sets both pointers in its constructor and clears them in its destructor; the desktop
// owns the views.
TInfoPanel* infoPanel = nullptr;
TClockView* clockView = nullptr;

namespace {

// Entry 13 of the application palette (scroller text of a blue window): yellow on blue.
constexpr uint8_t kPanelColor = 13;

constexpr int kLogoColumn = 37;

// WAGORA, the W and the first A sharing a stroke. Each row ends with its last stroke.
constexpr std::u32string_view kLogo[] = {
    U"║ ╔╗╔═╔╗╔╗╔╗",
    U"║ ║║║ ║║╠╝║║",
    U"║║╠╣║╗║║║╗╠╣",
    U"╚╩╝║╚╝╚╝║║║║",
};

// Gives one byte for each character, so a logo row keeps its width: 12 characters fill columns 37
// to 48.
std::string toCp437(std::u32string_view text) {
    std::string bytes;
    for (char32_t c : text) bytes.push_back(static_cast<char>(unicodeToCp437(c)));
    return bytes;
}

// text is only a view, so what it points to must last until draw has written the rows.
struct PanelText {
    int row;
    int column;
    std::string_view text;
    bool logo = false;
};

}  // namespace

TInfoPanel::TInfoPanel(const TRect& bounds) : TView(bounds) {
    eventMask = 0;
}

void TInfoPanel::draw() {
    // Converted once, at the first draw, and kept for later ones.
    static const std::string logo[] = {toCp437(kLogo[0]), toCp437(kLogo[1]), toCp437(kLogo[2]),
                                       toCp437(kLogo[3])};
    const uint8_t color = mapColor(kPanelColor);
    // Lowers the foreground part of the attribute: yellow on blue, 0x1E, becomes light red on
    // blue, 0x1C.
    const uint8_t logoColor = static_cast<uint8_t>(color - 2);

    char id[8];
    std::snprintf(id, sizeof id, "%d", CurrentPlayer.id);
    // The name may fill its field without a terminator, so the length is bounded by the field.
    const std::string_view name(CurrentPlayer.name,
                                strnlen(CurrentPlayer.name, sizeof CurrentPlayer.name));

    // In drawing order: a later text overwrites an earlier one where they overlap.
    const PanelText texts[] = {
        {2, 1, "ACCOUNT INFO for #"},
        {2, 19, id},
        {2, 24, name},
        {2, 60, "SYSTEM INFO"},
        {3, 1, "----------------"},
        {3, kLogoColumn, logo[0], true},
        {3, 60, "-----------"},
        {4, 1, "Amount Available : "},
        {4, 20, availableText},
        {4, kLogoColumn, logo[1], true},
        {4, 60, "# Players    : "},
        {4, 74, playersText},
        {5, 1, "Amount Staked    : "},
        {5, 20, stakedText},
        {5, kLogoColumn, logo[2], true},
        {5, 60, "# Categories : "},
        {5, 74, categoriesText},
        {6, 1, "       Total     : "},
        {6, 20, totalText},
        {6, kLogoColumn, logo[3], true},
        {6, 60, "# Outcomes   : "},
        {6, 74, outcomesText},
    };

    // Texts are clipped at the view's edge, not at the next text. An amount at column 20 has 17
    // columns before the logo at 37, which is later in the table and covers the rest.
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer b;
        b.moveChar(0, ' ', color, size.x);
        for (const PanelText& t : texts) {
            if (t.row != y || t.column >= size.x) continue;
            b.moveStr(t.column, t.text, t.logo ? logoColor : color, size.x - t.column);
        }
        writeLine(0, y, size.x, 1, b);
    }
}

void redrawTheInfoPanel() {
    // The application's destructor clears the pointer but leaves the hook installed, so the test
    // is needed.
    if (infoPanel) infoPanel->drawView();
}
