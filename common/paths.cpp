/*
 * Derives the full path of each data file from one directory string by plain concatenation, so
 * usePathsIn must run before a file is opened through these globals.
 */
#include "common/paths.h"

#include "platform/data_directory.h"
#include "platform/journal.h"
#include "platform/system.h"

std::string dataDirectory;
std::string setupPath;
std::string namesPath;
std::string categoriesPath;
std::string betsPath;
std::string noticePath;
std::string readMePath;

void buildPaths() {
    usePathsIn(dataDirectoryToUse(platform::getEnv("WAGORA")));
}

void usePathsIn(const std::string& directory) {
    dataDirectory = directory;
    setupPath = dataDirectory + "wg_setup.dat";
    namesPath = dataDirectory + "wg_names.dat";
    categoriesPath = dataDirectory + "wg_cats.dat";
    betsPath = dataDirectory + "wg_bets.dat";
    noticePath = dataDirectory + "wg_note.dat";
    readMePath = dataDirectory + "read.me";
    // Moves the journal along with the paths just set.
    platform::useJournalIn(dataDirectory);
}
