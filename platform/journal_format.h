// The bytes of the change journal, wg_journal.dat, and what undoing its entries does to a file.
//
// The journal is empty between changes. While a transaction runs (journal.h) it holds one entry
// for each byte range the transaction has written, appended before the range's first write:
//
//   offset  size  field
//   0       4     magic "WGJ1"
//   4       4     the entry's size n in bytes, everything from the magic to the checksum
//   8       8     offset of the range in its file
//   16      4     length of the range (the bytes the write covers)
//   20      8     the file's length before the write
//   28      1     length k of the file's name, 1 to 255
//   29      k     the file's name in the data directory, without a directory part
//   29 + k  m     the range's old bytes, those of it inside the file (m = n - 33 - k)
//   n - 4   4     CRC-32 (the polynomial of zlib and PNG) of bytes 0 .. n - 5
//
// Integers are little-endian. An entry that is cut short, or whose checksum or fields do not
// hold, ends the journal: its write never happened, and nothing after it counts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

constexpr const char* kJournalFileName = "wg_journal.dat";

struct JournalEntry {
    std::string file;               // a data file's name in the data directory
    uint64_t offset = 0;            // where the range begins
    uint32_t length = 0;            // how many bytes the write covers
    uint64_t fileLength = 0;        // the file's length before the write
    std::vector<uint8_t> oldBytes;  // the bytes of the range that lay inside the file

    bool operator==(const JournalEntry&) const = default;
};

std::vector<uint8_t> encodeJournalEntry(const JournalEntry& entry);

// The whole entries of a journal's bytes, in order, up to the first that is cut short or does
// not hold (bad checksum, a name with a directory part, old bytes beyond the range or the file).
std::vector<JournalEntry> decodeJournal(const uint8_t* bytes, size_t size);

// A name a journal may roll back: a plain file name, not "." or "..", not the journal itself.
bool isJournalledName(const std::string& name);

uint32_t crc32(const uint8_t* bytes, size_t size);

// Undoes one entry on a file's bytes in memory: the file cut (or grown) to its old length, the
// old bytes put back. Undoing a journal's entries last first gives the files as they were
// before the transaction.
template <typename Bytes>
void undoEntry(const JournalEntry& entry, Bytes& bytes) {
    bytes.resize(entry.fileLength);
    if (entry.oldBytes.empty()) return;
    std::copy(entry.oldBytes.begin(), entry.oldBytes.end(), bytes.begin() + entry.offset);
}

}  // namespace platform
