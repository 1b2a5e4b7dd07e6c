/*
 * Compares the category file's size with the count from the bet file's header, then checks the
 * number stored in each record that is both counted and present.
 */
#include "integrity/category_checks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bets/categories.h"
#include "integrity/snapshot.h"
#include "platform/console_text.h"

namespace check {

void checkCategories(std::span<const uint8_t> bytes, int categoryCount, Report& report) {
    FileFindings categories(report, kCategoriesFile);
    // The sign is tested first because the cast would turn a negative count into a huge size.
    if (categoryCount < 0 ||
        bytes.size() != static_cast<size_t>(categoryCount) * kCategoryRecordSize) {
        categories("category-file", "%zu bytes, not the categoryCount %d records of %zu bytes",
                   bytes.size(), categoryCount, kCategoryRecordSize);
    }
    // With a count of 5 and three whole records, records 0 to 2 are checked.
    const int held =
        std::clamp(categoryCount, 0, static_cast<int>(bytes.size() / kCategoryRecordSize));
    for (int i = 0; i < held; ++i) {
        const uint8_t* number =
            bytes.data() + i * kCategoryRecordSize + offsetof(CategoryRecord, number);
        char expected[12];
        // Numbers are padded with a blank: category 7 must carry " 7".
        std::snprintf(expected, sizeof expected, "%2d", i);
        if (std::memcmp(number, expected, sizeof(CategoryRecord::number)) != 0) {
            categories("category-number", "category %d: its record carries the number \"%s\"", i,
                       platform::cp437ToUtf8Text(
                           {reinterpret_cast<const char*>(number), sizeof(CategoryRecord::number)})
                           .c_str());
        }
    }
}

}  // namespace check
