// The data directory and the full paths of the files in it; built once at start-up.
#pragma once

#include <string>

extern std::string dataDirectory;
extern std::string setupPath;
extern std::string namesPath;
extern std::string categoriesPath;
extern std::string betsPath;
extern std::string noticePath;
extern std::string readMePath;

// Reads WAGORA and sets dataDirectory (dataDirectoryToUse: WAGORA, else the installed directory)
// and the six paths from it (usePathsIn).
void buildPaths();
// Sets dataDirectory to directory ("" or ending in "/") and the six paths in it; the change
// journal's transactions use the journal of that directory.
void usePathsIn(const std::string& directory);
