/*
 * Turns a typed name into a new category record and brings the station's memory up to date with
 * the file. createCategory trims the name, then takes the transaction and record 0's lock, picks
 * the number from the header, compares names, and writes record and header. Memory is touched only
 * after the commit, so an early return leaves the station's lines and count as they were. The name
 * helpers need no lock and work on plain text.
 */
#include "bets/category_creation.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "bets/categories.h"
#include "platform/journal.h"
#include "platform/user_message.h"

namespace {

constexpr size_t kNameField = sizeof(CategoryRecord::name);

bool trimmedAtEnd(unsigned char c) {
    return c < 33 || c >= 128;
}

CategoryCreation ended(CategoryOutcome outcome) {
    return {outcome, -1};
}

CategoryCreation endUnderRecord0(CategoryOutcome outcome) {
    unlockBetRecord(0);
    return ended(outcome);
}

// A lock's result as the creation's outcome: created stands for granted.
CategoryOutcome lockOutcome(platform::LockResult result) {
    switch (lockStatus(result)) {
        case BetStatus::ok:
            return CategoryOutcome::created;
        case BetStatus::lockLost:
            return CategoryOutcome::lockLost;
        default:
            return CategoryOutcome::abandoned;
    }
}

}  // namespace

std::string trimCategoryName(const std::string& typed) {
    size_t end = typed.size();
    while (end > 0 && trimmedAtEnd(static_cast<unsigned char>(typed[end - 1]))) --end;
    size_t start = 0;
    while (start < end && static_cast<unsigned char>(typed[start]) < 33) ++start;
    return typed.substr(start, end - start);
}

std::string categoryLineOf(const std::string& name, int number) {
    char line[kCategoryRecordSize];
    // At most 25 characters of the name are taken and padded to 26, so a blank always separates it
    // from the number: "Golf" with 3 gives "Golf", 22 blanks and " 3". The 28 characters and their
    // NUL fit the 30-byte buffer.
    std::snprintf(line, sizeof line, "%-26.25s%2d", name.c_str(), number);
    return line;
}

// Stops before position 26, where the number starts, since two lines of the same name would differ
// there.
bool sameCategoryName(const char* line, const char* other) {
    for (size_t i = 0; i < kNameField; ++i) {
        const unsigned char a = static_cast<unsigned char>(line[i]);
        const unsigned char b = static_cast<unsigned char>(other[i]);
        if (std::toupper(a) != std::toupper(b)) return false;
        // Both lines end here, as the characters were just found equal; reading on would pass the
        // end of a short line.
        if (a == '\0') return true;
    }
    return true;
}

CategoryCreation createCategory(const std::string& typed) {
    const std::string name = trimCategoryName(typed);
    if (name.empty()) return ended(CategoryOutcome::blank);

    platform::Transaction transaction;
    CategoryOutcome locked = lockOutcome(transaction.begin());
    if (locked == CategoryOutcome::created) locked = lockOutcome(lockBetRecord(0));
    if (locked != CategoryOutcome::created) return ended(locked);
    // Read only once record 0 is locked, so that no other station can take the same number between
    // this read and the write below.
    BetFileHeader header = readBetHeader();
    const int number = header.categoryCount;
    if (number < 0 || number > kMaxCategories) {
        reportDamage();
        return endUnderRecord0(CategoryOutcome::damaged);
    }
    if (number == kMaxCategories) {
        platform::showMessage(platform::MessageKind::warning, "No more categories can be created.");
        return endUnderRecord0(CategoryOutcome::noRoom);
    }
    const std::string line = categoryLineOf(name, number);
    // The lines read for the duplicate test are kept, so that the update after the commit needs no
    // second pass over the file.
    char stored[kMaxCategories][kCategoryRecordSize];
    bool readable[kMaxCategories];
    for (int i = 0; i < number; ++i) {
        readable[i] = readCategoryLine(i, stored[i]);
        if (readable[i] && sameCategoryName(line.c_str(), stored[i])) {
            platform::showMessage(platform::MessageKind::error, "Duplicate name...");
            return endUnderRecord0(CategoryOutcome::duplicate);
        }
    }

    CategoryRecord record{};
    // Copies the 26 name bytes and the 2 digits; the nul field keeps the zero from the
    // initialisation.
    std::memcpy(&record, line.data(), kNameField + sizeof record.number);
    record.lineFeed = '\n';
    // The record before the count that takes it in, so that a reader of the count finds it.
    header.categoryCount = static_cast<int16_t>(number + 1);
    // A short write of the record skips the header write, so the count is not raised for a record
    // that is incomplete.
    const bool written =
        categoryFile().writeAt(static_cast<uint32_t>(number * kCategoryRecordSize), &record,
                               kCategoryRecordSize) == static_cast<long>(kCategoryRecordSize) &&
        writeBetHeader(header);
    unlockBetRecord(0);
    // A category file that could not be opened at the login fails here.
    if (!written && !platform::transactionFailed()) {
        platform::failTransaction("Unable to write category file.");
    }
    if (!written || !transaction.commit()) return ended(CategoryOutcome::unwritten);

    // Lines the station already holds unchanged are skipped. With 5 categories in the file and 3
    // loaded at login, numbers 3 and 4 are added here, and the new one becomes number 5.
    for (int i = 0; i < number; ++i) {
        const bool known = categoryLines[i] && std::strcmp(categoryLines[i], stored[i]) == 0;
        if (readable[i] && !known) addCategoryLine(i, stored[i]);
    }
    addCategoryLine(number, line.c_str());
    stationCategoryCount = number + 1;
    std::snprintf(currentCategoryLine, sizeof currentCategoryLine, "%s", line.c_str());
    return {CategoryOutcome::created, number};
}
