/*
 * Mirrors the shared category file in this station's memory, as an index by number and as strings
 * in categoryList. openCategoryFile must run before loadCategories, which clears both and passes
 * each record it can read to addCategoryLine. The list owns the strings and the index only borrows
 * them, so a line is put in or taken out of both together.
 */
#include "bets/categories.h"

#include <cstring>

#include "common/lists.h"
#include "common/paths.h"

const char* categoryLines[kMaxCategories] = {};
int stationCategoryCount = 0;
char currentCategoryLine[kCategoryLineBufferSize] = {};

namespace {

platform::SharedFile file;

}  // namespace

platform::SharedFile& categoryFile() {
    return file;
}

void openCategoryFile() {
    if (!file.isOpen() && file.open(categoriesPath, true)) {
        file.journalWrites("Unable to write category file.");
    }
}

void closeCategoryFile() {
    file.close();
}

bool readCategoryLine(int i, char line[kCategoryRecordSize]) {
    std::memset(line, 0, kCategoryRecordSize);
    if (file.readAt(static_cast<uint32_t>(i * kCategoryRecordSize), line, kCategoryRecordSize) <=
        0) {
        return false;
    }
    // The planted line feed guarantees that memchr finds one, so its result is never null even for
    // a full record without a line end.
    line[kCategoryRecordSize - 1] = '\n';
    *static_cast<char*>(std::memchr(line, '\n', kCategoryRecordSize)) = '\0';
    return true;
}

void loadCategories(int count) {
    if (count < 0) count = 0;
    if (count > kMaxCategories) count = kMaxCategories;
    stationCategoryCount = count;
    if (categoryList) categoryList->freeAll();
    // freeAll has released these strings; a pointer left here would be freed again by
    // addCategoryLine.
    for (const char*& line : categoryLines) line = nullptr;
    if (!categoryList || !file.isOpen()) return;

    for (int i = 0; i < count; ++i) {
        char line[kCategoryRecordSize];
        if (readCategoryLine(i, line)) addCategoryLine(i, line);
    }
}

void addCategoryLine(int number, const char* line) {
    if (!categoryList || number < 0 || number >= kMaxCategories) return;
    if (categoryLines[number]) categoryList->free(categoryLines[number]);
    categoryLines[number] = nullptr;
    char* copy = newStr(line);
    if (!categoryList->insert(copy)) {
        delete[] copy;
        return;
    }
    categoryLines[number] = copy;
}
