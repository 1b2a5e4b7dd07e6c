#include "platform/data_directory.h"

std::string dataDirectoryFrom(const std::optional<std::string>& wagora) {
    if (!wagora || wagora->empty()) return "";
    std::string directory = *wagora;
    if (directory.back() != '/') directory += '/';
    return directory;
}
