/*
 * Keeps the program's single handle of the bet file, which the functions here open, close and
 * read.
 */
#include "bets/bet_file.h"

#include "common/paths.h"
#include "platform/journal.h"

namespace {

platform::SharedFile file;

}  // namespace

platform::SharedFile& betFile() {
    return file;
}

bool openBetFile() {
    return platform::openDataFile(file, betsPath, "Unable to write bet file.", kBetRecordSize);
}

void closeBetFile() {
    file.close();
}

BetFileHeader readBetFileHeader() {
    uint8_t bytes[kBetRecordSize] = {};
    // A short or failed read gives zeros throughout, never a half-filled header.
    if (file.readAt(0, bytes, kBetRecordSize) != static_cast<long>(kBetRecordSize)) {
        return BetFileHeader{};
    }
    return decodeBetFileHeader(bytes);
}
