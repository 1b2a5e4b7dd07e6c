// wg_cats.dat: one 30-byte record per category, numbered in order of creation; the number of
// valid records is the bet file header's categoryCount. Each station keeps the category lines
// by number and sorted in categoryList, rebuilt at every login.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bets/bet_file.h"
#include "platform/shared_file.h"

#pragma pack(push, 1)
struct CategoryRecord {
    char name[26];   // left-aligned, blank-padded; position 25 is always a blank
    char number[2];  // the category number, "%2d"
    char nul;        // ends the category line (bytes 0-27)
    char lineFeed;   // 0x0A
};
#pragma pack(pop)
static_assert(sizeof(CategoryRecord) == 30);
static_assert(offsetof(CategoryRecord, number) == 26);
static_assert(offsetof(CategoryRecord, nul) == 28);
static_assert(offsetof(CategoryRecord, lineFeed) == 29);

constexpr size_t kCategoryRecordSize = sizeof(CategoryRecord);

// Indexed by category number; the strings belong to categoryList; nullptr when not loaded.
extern const char* categoryLines[kMaxCategories];
// The line of the category chosen last, or the text of a special entry of the list.
constexpr size_t kCategoryLineBufferSize = 32;
extern char currentCategoryLine[kCategoryLineBufferSize];
// The categoryCount taken at login, raised by this station's own creations.
extern int stationCategoryCount;

platform::SharedFile& categoryFile();
// Opens categoriesPath, creating it when missing; a failure is not examined (the loading
// then finds nothing).
void openCategoryFile();
void closeCategoryFile();

// The line (bytes 0-27 of record i, cut at a line feed) as the file holds it now; false when
// the record cannot be read. line has room for the 28 characters and a NUL.
bool readCategoryLine(int i, char line[kCategoryRecordSize]);

// Puts a heap copy of line into categoryList as category number's line, replacing the line the
// station had under that number; a line equal to one listed is left out.
void addCategoryLine(int number, const char* line);

// Rebuilds categoryList and categoryLines from the first count records of the file and takes
// count (limited to 0..64) as the station's count.
void loadCategories(int count);
