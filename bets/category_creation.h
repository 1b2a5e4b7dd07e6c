// Creating a category without a screen: the name as typed is trimmed, checked against the
// categories the file holds, and stored under the next number the bet file's header gives.
#pragma once

#include <string>

#include "bets/bet_store.h"

constexpr int kCategoryNameLength = 25;

// The name without trailing characters below 33 or from 128 up, then without leading
// characters below 33. A name starting with a high character keeps it.
std::string trimCategoryName(const std::string& typed);
// The 28-character line of a category: the name padded with blanks to 26, the number "%2d".
std::string categoryLineOf(const std::string& name, int number);
// The first 26 characters of two lines are the same name, ignoring the case of ASCII letters.
bool sameCategoryName(const char* line, const char* other);

enum class CategoryOutcome {
    created,
    blank,      // nothing left after trimming: nothing written, no message
    duplicate,  // "Duplicate name..." shown
    noRoom,     // 64 exist: "No more categories can be created." shown
    abandoned,  // the wait for record 0 was given up: the caller says so
    lockLost,   // record 0 cannot be locked: the caller says so
    damaged,    // the header's count is out of range: "The bet file is damaged." shown
    unwritten,  // a write failed: the transaction said which file ("Unable to write category
                // file.")
};

struct CategoryCreation {
    CategoryOutcome outcome;
    int number;  // the new category's number when created, else -1
};

// Creates the category named typed, in a transaction. Under record 0's lock, taken first (the
// wait may be abandoned): the header's categoryCount is the new number, and every record the
// category file holds below it takes part in the duplicate test. Then the 30-byte record at
// number x 30 of wg_cats.dat, then the header with categoryCount + 1, so a station that reads
// the count finds the record written; record 0 is released. The station takes in what it read:
// categoryLines and categoryList gain the categories other stations created since its login and
// the new one, and its count becomes the file's. currentCategoryLine holds the new line. On any
// other outcome nothing stays written, and no lock is held while its message is shown.
CategoryCreation createCategory(const std::string& typed);
