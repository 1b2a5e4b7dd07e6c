/*
 * Settles the data directory and, in the same step, whether the program keeps its group, by
 * comparing the two paths as text.
 */
#include "platform/data_directory.h"

#include "platform/privilege.h"

std::string dataDirectoryFrom(const std::optional<std::string>& wagora) {
    if (!wagora || wagora->empty()) return "";
    std::string directory = *wagora;
    if (directory.back() != '/') directory += '/';
    return directory;
}

std::string installedDataDirectory() {
    return dataDirectoryFrom(std::string(WAGORA_DATA_DIR));
}

std::string dataDirectoryToUse(const std::optional<std::string>& named) {
    const std::string installed = installedDataDirectory();
    const std::string given = dataDirectoryFrom(named);
    const std::string directory = given.empty() ? installed : given;
    // Both sides have passed through dataDirectoryFrom, so "/a/b" and "/a/b/" compare equal.
    if (!installed.empty() && directory == installed) {
        platform::keepProgramGroup();
    } else {
        platform::dropProgramGroup();
    }
    return directory;
}
