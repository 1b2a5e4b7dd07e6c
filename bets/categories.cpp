#include "bets/categories.h"

#include <cstring>

#include "shell/lists.h"
#include "shell/paths.h"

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
    if (!file.isOpen()) file.open(categoriesPath, true);
}

void closeCategoryFile() {
    file.close();
}

void loadCategories(int count) {
    if (count < 0) count = 0;
    if (count > kMaxCategories) count = kMaxCategories;
    stationCategoryCount = count;
    if (categoryList) categoryList->freeAll();
    for (const char*& line : categoryLines) line = nullptr;
    if (!categoryList || !file.isOpen()) return;

    for (int i = 0; i < count; ++i) {
        char bytes[kCategoryRecordSize + 1] = {};
        if (file.readAt(static_cast<uint32_t>(i * kCategoryRecordSize), bytes,
                        kCategoryRecordSize) <= 0) {
            continue;
        }
        bytes[kCategoryRecordSize - 1] = '\n';
        *static_cast<char*>(std::memchr(bytes, '\n', kCategoryRecordSize)) = '\0';
        char* copy = newStr(bytes);
        if (!categoryList->insert(copy)) {
            delete[] copy;
            continue;
        }
        categoryLines[i] = copy;
    }
}
