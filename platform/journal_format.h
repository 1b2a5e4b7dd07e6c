// The bytes of the change journal, wg_journal.dat, and what undoing its entries does to a file.
//
// Between changes the journal is empty: shorter than its header, or with a header whose magic
// is cleared. A transaction (journal.h) that writes starts it with a header naming a salt of its
// own, then appends one entry for each byte range it writes, before the range's first write:
//
//   header, 16 bytes at offset 0
//   0       4     magic "WGJH"
//   4       8     salt: a number of this transaction's own
//   12      4     CRC-32 of bytes 0 .. 11
//
//   entry, from offset 16 on, one after the other
//   0       4     magic "WGJ1"
//   4       4     the entry's size n in bytes, everything from the magic to the checksum
//   8       8     the transaction's salt
//   16      8     offset of the range in its file
//   24      4     length of the range (the bytes the write covers)
//   28      8     the file's length before the write
//   36      1     length k of the file's name, 1 to 255
//   37      k     the file's name in the data directory, without a directory part
//   37 + k  m     the range's old bytes, those of it inside the file (m = n - 41 - k)
//   n - 4   4     CRC-32 (the polynomial of zlib and PNG) of bytes 0 .. n - 5
//
// Integers are little-endian. Commit clears the header: the file keeps its length, so that the
// next change need not grow it, and the salt tells its entries from the stale ones behind them.
// An entry that is cut short, whose salt is not the header's, or whose checksum or fields do not
// hold, ends the journal: its write never happened, and nothing after it counts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

constexpr const char* kJournalFileName = "wg_journal.dat";
constexpr size_t kJournalHeaderSize = 16;

struct JournalEntry {
    std::string file;               // a data file's name in the data directory
    uint64_t offset = 0;            // where the range begins
    uint32_t length = 0;            // how many bytes the write covers
    uint64_t fileLength = 0;        // the file's length before the write
    std::vector<uint8_t> oldBytes;  // the bytes of the range that lay inside the file

    bool operator==(const JournalEntry&) const = default;
};

std::vector<uint8_t> encodeJournalHeader(uint64_t salt);
// Whether bytes begin with a header that holds: the journal is not empty.
bool journalHeaderHolds(const uint8_t* bytes, size_t size);
std::vector<uint8_t> encodeJournalEntry(const JournalEntry& entry, uint64_t salt);

// The entries of a journal's bytes, in order: none when its header is cleared or does not hold,
// else the whole entries of its salt up to the first that is cut short or does not hold (bad
// checksum, another salt, old bytes beyond the range or the file). The names are as stored:
// journalDamage says whether they may be rolled back.
std::vector<JournalEntry> decodeJournal(const uint8_t* bytes, size_t size);

// The files a journal may roll back: the five data files of the data directory.
constexpr const char* kJournalledFiles[] = {"wg_setup.dat", "wg_names.dat", "wg_cats.dat",
                                            "wg_bets.dat", "wg_note.dat"};
bool isJournalledName(const std::string& name);

// Why a dead writer's entries must not be rolled back, for "The change journal is damaged: ...":
// empty when each entry names a data file, else which name is not one. A crafted journal must not
// write anything but the data files.
std::string journalDamage(const std::vector<JournalEntry>& entries);

uint32_t crc32(const uint8_t* bytes, size_t size);

// Undoes one entry on a file's bytes in memory: the file cut (or grown) to its old length, the
// old bytes put back. Undoing a journal's entries last first gives the files as they were
// before the transaction.
template <typename Bytes>
void undoEntry(const JournalEntry& entry, Bytes& bytes) {
    // A file cut to a longer length reads zeros there, whatever the buffer's new bytes hold.
    const size_t held = bytes.size();
    bytes.resize(entry.fileLength);
    if (bytes.size() > held) std::fill(bytes.begin() + held, bytes.end(), uint8_t{0});
    if (entry.oldBytes.empty()) return;
    std::copy(entry.oldBytes.begin(), entry.oldBytes.end(), bytes.begin() + entry.offset);
}

// For a reader that cannot roll a dead writer's journal back (it may not write) and reads the
// files as the rollback would leave them: the entries of the journal's bytes that the rollback
// undoes, or none when journalDamage forbids it (then damage, when given, says why).
std::vector<JournalEntry> entriesToUndo(const uint8_t* bytes, size_t size,
                                        std::string* damage = nullptr);

// Undoes in bytes, last first, the entries that name file: its bytes as the rollback leaves them.
template <typename Bytes>
void undoEntriesOf(const std::vector<JournalEntry>& entries, const std::string& file,
                   Bytes& bytes) {
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (entry->file == file) undoEntry(*entry, bytes);
    }
}

}  // namespace platform
