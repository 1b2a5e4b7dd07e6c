// System / Configure: the dialog's contents, and what OK and Cancel do to wg_setup.dat.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "common/scramble.h"
#include "common/setup_record.h"
#include "tests/ui/app_fixture.h"
#include "tests/ui/stopped_station.h"

namespace {

// Screen rows of the dialog's controls: it lies at (4, 1) on the desktop, one row down.
constexpr int kFirstBoxRow = 5;
// The dialog's top edge is on screen row 2, so this is row 10 within the dialog.
constexpr int kMoneyRow = 12;
constexpr int kMoneyColumn = 27;  // the input line's text starts one cell in

// Packed fields are read by value: a reference to the misaligned float is undefined.
float money(const SetupRecord& r) {
    return r.startingMoney;
}

// The tests queue keys and checks, and runApp() plays them. Whatever must be read from
// wg_setup.dat before a change is therefore read inside a queued check, once the first start has
// written the file; code placed directly before runApp() would run too early.
class ConfigDialog : public AppTest {
protected:
    SetupRecord storedSetup() const {
        std::vector<uint8_t> bytes = readDataFile("wg_setup.dat");
        EXPECT_EQ(bytes.size(), kSetupRecordSize);
        // EXPECT_EQ does not stop the function, so a file of the wrong length is cut or filled
        // with zeros here, and the steps below still work on exactly one record.
        bytes.resize(kSetupRecordSize);
        unscrambleRecord(bytes.data(), bytes.size());
        SetupBytes plain;
        std::copy(bytes.begin(), bytes.end(), plain.begin());
        return decodeSetup(plain);
    }

    // Opens the dialog from the menu.
    MemoryBackend& openDialog() { return screen.alt('s').type("f"); }

    // The starting money as the field shows it.
    static std::string moneyField(const MemoryBackend& s) {
        std::string field;
        // Ten columns are read, blanks included, so expected values are padded to ten: "100.00" is
        // followed by four blanks, while "9999999.00" fills the field.
        for (int x = kMoneyColumn; x < kMoneyColumn + 10; ++x) {
            field += static_cast<char>(s.charAt(x, kMoneyRow));
        }
        return field;
    }
};

TEST_F(ConfigDialog, FirstStartShowsTheDefaults) {
    openFirstAccount();
    openDialog().check([](const MemoryBackend& s) {
        SCOPED_TRACE(dump(s));
        EXPECT_NE(s.row(2).find("System Configuration"), std::string::npos);
        EXPECT_NE(s.row(kFirstBoxRow - 1).find("Options"), std::string::npos);
        // Listed in screen order, because the index is added to kFirstBoxRow: the boxes are on
        // rows 5 to 8.
        const std::pair<const char*, bool> boxes[] = {
            {"Disallow New Accounts", false},
            {"Create Bet Privilege for New Accounts", true},
            {"Create Category Privilege for New Accounts", true},
            {"Referee Bet Privilege for New Accounts", true},
        };
        for (int i = 0; i < 4; ++i) {
            std::string expected = std::string(boxes[i].second ? "[X] " : "[ ] ") + boxes[i].first;
            EXPECT_NE(s.row(kFirstBoxRow + i).find(expected), std::string::npos) << expected;
        }
        EXPECT_NE(s.row(kMoneyRow).find("Starting money: $"), std::string::npos);
        EXPECT_EQ(moneyField(s), "100.00    ");
        EXPECT_NE(s.text().find("Cancel"), std::string::npos);
    });
    screen.key(kbEsc).alt('x');
    EXPECT_EQ(runApp(), kLeftNormally);
}

TEST_F(ConfigDialog, OkWithoutChangesClearsBit15Only) {
    SetupRecord before{};
    // Captured by reference and filled during runApp(), so before holds the stored defaults only
    // after that call.
    openFirstAccount().check([&](const MemoryBackend&) { before = storedSetup(); });
    openDialog().key(kbEnter).alt('x');
    EXPECT_EQ(runApp(), kLeftNormally);

    SetupRecord after = storedSetup();
    // The mask 0x7FFF has every bit but 15 set, so a change to another privilege bit fails the
    // test as well.
    EXPECT_EQ(after.newAccountPrivileges, before.newAccountPrivileges & 0x7FFF);
    EXPECT_EQ(money(after), money(before));
    EXPECT_EQ(after.disallowNewAccounts, before.disallowNewAccounts);
    EXPECT_EQ(encodeSetup(after)[0], 0);
}

TEST_F(ConfigDialog, DisallowBoxSetsTheFlag) {
    openFirstAccount();
    // The first box has the focus when the dialog opens, so the blank toggles it without a Tab;
    // Enter then presses OK.
    openDialog().type(" ").key(kbEnter);
    // Opening the dialog again shows that the new value is loaded back, apart from the look at the
    // file below.
    openDialog().check([](const MemoryBackend& s) {
        EXPECT_NE(s.row(kFirstBoxRow).find("[X] Disallow New Accounts"), std::string::npos);
    });
    screen.key(kbEsc).alt('x');
    EXPECT_EQ(runApp(), kLeftNormally);
    EXPECT_EQ(storedSetup().disallowNewAccounts, 1);
}

TEST_F(ConfigDialog, CancelLeavesTheFileUntouched) {
    std::vector<uint8_t> before;
    struct stat statBefore {};
    openFirstAccount().check([&](const MemoryBackend&) {
        before = readDataFile("wg_setup.dat");
        ::stat(dir.file("wg_setup.dat").c_str(), &statBefore);
    });
    // Change everything, then leave by the Cancel button (Tab: input line, Cancel).
    openDialog().type(" \t55\t\n").check([](const MemoryBackend& s) {
        EXPECT_EQ(s.text().find("System Configuration"), std::string::npos) << dump(s);
    });
    screen.alt('x');
    EXPECT_EQ(runApp(), kLeftNormally);

    struct stat statAfter {};
    ::stat(dir.file("wg_setup.dat").c_str(), &statAfter);
    EXPECT_EQ(readDataFile("wg_setup.dat"), before);
    // Equal bytes alone would not reveal a rewrite with the same contents; the modification time,
    // compared down to the nanosecond, does.
    EXPECT_EQ(statAfter.st_mtim.tv_sec, statBefore.st_mtim.tv_sec);
    EXPECT_EQ(statAfter.st_mtim.tv_nsec, statBefore.st_mtim.tv_nsec);
}

TEST_F(ConfigDialog, AWaitForAStoppedStationIsAbandonedAndNothingIsSaved) {
    std::vector<uint8_t> before;
    // Empty at first, because the other station may come in only once the first account exists and
    // the file has been written. Declared outside the check, it lasts beyond runApp().
    std::unique_ptr<StoppedStation> other;
    openFirstAccount().check([&](const MemoryBackend&) {
        before = readDataFile("wg_setup.dat");
        other = std::make_unique<StoppedStation>(dir.file("wg_setup.dat"), 0, kSetupRecordSize);
    });
    // Enter presses OK and the save has to wait for the other station; Esc ends that wait, not the
    // dialog, and brings up the message.
    openDialog().type(" ").key(kbEnter).key(kbEsc).check([](const MemoryBackend& s) {
        EXPECT_NE(s.text().find("The action was abandoned: another"), std::string::npos) << dump(s);
    });
    screen.key(kbEnter).alt('x');
    EXPECT_EQ(runApp(), kLeftNormally);
    EXPECT_EQ(readDataFile("wg_setup.dat"), before);
}

struct MoneyCase {
    const char* typed;
    float stored;
    const char* shown;  // the field when the dialog opens again
};

TEST_F(ConfigDialog, StartingMoneyAsTyped) {
    // The number at the start of the text counts and the rest is ignored: "12.5xyz" gives 12.5,
    // and "abc", with no number, gives 0. Near -999999.94 floats lie 0.0625 apart, so -999999.9375
    // is stored, which two decimals show as -999999.94 again, exactly ten characters.
    const MoneyCase cases[] = {
        {"25", 25.0f, "25.00     "},
        {"abc", 0.0f, "0.00      "},
        {"-5.5", -5.5f, "-5.50     "},
        {"12.5xyz", 12.5f, "12.50     "},
        {"1e3", 1000.0f, "1000.00   "},
        {"9999999", 9999999.0f, "9999999.00"},
        {" 7", 7.0f, "7.00      "},
        // The bounds the refusal names are accepted.
        {"-999999.94", -999999.9375f, "-999999.94"},
        {"9999999.00", 9999999.0f, "9999999.00"},
    };
    for (const MoneyCase& c : cases) {
        SCOPED_TRACE(c.typed);
        freshStart();
        openFirstAccount();
        // Tab moves from the boxes to the amount, where typing replaces the old text: "25" gives
        // 25.00 and is not added to the default 100.00.
        openDialog().type("\t").type(c.typed).key(kbEnter);
        openDialog().check([&](const MemoryBackend& s) { EXPECT_EQ(moneyField(s), c.shown); });
        screen.key(kbEsc).alt('x');
        EXPECT_EQ(runApp(), kLeftNormally);
        // Exact comparison works because each expected value can be held by a float without
        // rounding.
        EXPECT_EQ(money(storedSetup()), c.stored);
    }
}

TEST_F(ConfigDialog, RefusesStartingMoneyThatNoLongerFitsTheField) {
    // Rounding to float decides the close cases: 9999999.99 becomes 10000000 and -999999.99
    // becomes -1000000, and with two decimals both need eleven characters where the field shows
    // ten. "1e39" is beyond the range of a float.
    for (const char* typed : {"10000000", "9999999.99", "-999999.99", "1e39"}) {
        SCOPED_TRACE(typed);
        freshStart();
        std::vector<uint8_t> before;
        openFirstAccount().check(
            [&](const MemoryBackend&) { before = readDataFile("wg_setup.dat"); });
        openDialog().type("\t").type(typed).key(kbEnter).check([](const MemoryBackend& s) {
            EXPECT_NE(s.text().find("Starting money must lie between"), std::string::npos)
                << dump(s);
            EXPECT_NE(s.text().find("-999,999.94 and 9,999,999.00."), std::string::npos);
        });
        // This Enter only closes the message box; the refused amount stays in the dialog for the
        // steps that follow.
        screen.key(kbEnter).check([](const MemoryBackend& s) {
            EXPECT_NE(s.text().find("System Configuration"), std::string::npos)
                << "the dialog stays open";
        });
        // Only OK checks the amount: leaving the field or cancelling does not.
        screen.type("\t").check([](const MemoryBackend& s) {
            EXPECT_EQ(s.text().find("must lie between"), std::string::npos) << dump(s);
        });
        screen.key(kbEsc)
            .check([](const MemoryBackend& s) {
                EXPECT_EQ(s.text().find("must lie between"), std::string::npos) << dump(s);
                EXPECT_EQ(s.text().find("System Configuration"), std::string::npos) << dump(s);
            })
            .alt('x');
        EXPECT_EQ(runApp(), kLeftNormally);
        // Compares the raw scrambled bytes, so a change to any field would show, not just one to
        // the amount.
        EXPECT_EQ(readDataFile("wg_setup.dat"), before);
    }
}

}  // namespace
