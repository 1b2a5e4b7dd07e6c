/*
 * Turns journal entries into bytes and back, and decides which decoded entries may be undone.
 * Encoding and decoding share one fixed layout, so a changed offset must change in both. Reading
 * runs from the header check through the entry loop to the check of file names, and each stage
 * trusts only what the one before it has proved. Nothing here touches a file or keeps state
 * between calls.
 */
#include "platform/journal_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <utility>

#include "platform/console_text.h"

namespace platform {

namespace {

constexpr uint8_t kHeaderMagic[4] = {'W', 'G', 'J', 'H'};
constexpr uint8_t kMagic[4] = {'W', 'G', 'J', '1'};
// The fields before the name take 4 + 4 + 8 + 8 + 4 + 8 + 1 = 37 bytes.
constexpr size_t kNameAt = 37;
constexpr size_t kChecksumSize = 4;
// An entry without a name or old bytes.
constexpr size_t kFixedSize = kNameAt + kChecksumSize;

constexpr std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        // Bits leave at the low end, so the polynomial is in its reversed form.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = makeCrcTable();

void putU32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void putU64(uint8_t* at, uint64_t value) {
    for (int i = 0; i < 8; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t getU32(const uint8_t* at) {
    uint32_t value = 0;
    // The cast comes before the shift: a byte promoted to int could overflow when shifted by 24.
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(at[i]) << (8 * i);
    return value;
}

uint64_t getU64(const uint8_t* at) {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value |= static_cast<uint64_t>(at[i]) << (8 * i);
    return value;
}

}  // namespace

uint32_t crc32(const uint8_t* bytes, size_t size) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = kCrcTable[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

bool isJournalledName(const std::string& name) {
    // The whole name must match, case included, so a name with a directory part is refused.
    return std::find(std::begin(kJournalledFiles), std::end(kJournalledFiles), name) !=
           std::end(kJournalledFiles);
}

std::string journalDamage(const std::vector<JournalEntry>& entries) {
    for (const JournalEntry& entry : entries) {
        if (!isJournalledName(entry.file)) {
            return "an entry names " + printableText(entry.file) + ", which is not a data file.";
        }
    }
    return "";
}

std::vector<JournalEntry> entriesToUndo(const uint8_t* bytes, size_t size, std::string* damage) {
    std::vector<JournalEntry> entries = decodeJournal(bytes, size);
    std::string why = journalDamage(entries);
    // One foreign name drops every entry, so a damaged journal is never undone in part.
    if (!why.empty()) entries.clear();
    if (damage) *damage = std::move(why);
    return entries;
}

std::vector<uint8_t> encodeJournalHeader(uint64_t salt) {
    std::vector<uint8_t> bytes(kJournalHeaderSize);
    std::memcpy(&bytes[0], kHeaderMagic, sizeof kHeaderMagic);
    putU64(&bytes[4], salt);
    putU32(&bytes[12], crc32(bytes.data(), 12));
    return bytes;
}

// The name may have at most 255 bytes, as its length is stored in one. With "wg_bets.dat" (11
// bytes) and 20 old bytes the entry takes 41 + 11 + 20 = 72: old bytes from 48, checksum at 68.
std::vector<uint8_t> encodeJournalEntry(const JournalEntry& entry, uint64_t salt) {
    const size_t size = kFixedSize + entry.file.size() + entry.oldBytes.size();
    std::vector<uint8_t> bytes(size);
    std::memcpy(&bytes[0], kMagic, sizeof kMagic);
    putU32(&bytes[4], static_cast<uint32_t>(size));
    putU64(&bytes[8], salt);
    putU64(&bytes[16], entry.offset);
    putU32(&bytes[24], entry.length);
    putU64(&bytes[28], entry.fileLength);
    bytes[36] = static_cast<uint8_t>(entry.file.size());
    std::memcpy(&bytes[kNameAt], entry.file.data(), entry.file.size());
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (!entry.oldBytes.empty()) {
        std::memcpy(&bytes[kNameAt + entry.file.size()], entry.oldBytes.data(),
                    entry.oldBytes.size());
    }
    putU32(&bytes[size - kChecksumSize], crc32(bytes.data(), size - kChecksumSize));
    return bytes;
}

bool journalHeaderHolds(const uint8_t* bytes, size_t size) {
    // The size is tested first, so a shorter buffer is never read.
    return size >= kJournalHeaderSize &&
           std::memcmp(bytes, kHeaderMagic, sizeof kHeaderMagic) == 0 &&
           getU32(&bytes[12]) == crc32(bytes, 12);
}

std::vector<JournalEntry> decodeJournal(const uint8_t* bytes, size_t size) {
    std::vector<JournalEntry> entries;
    if (!journalHeaderHolds(bytes, size)) return entries;
    const uint64_t salt = getU64(&bytes[4]);
    size_t at = kJournalHeaderSize;
    // This cannot wrap: the header check proved size is at least 16, and at grows only by an n
    // that fits in the rest.
    while (size - at >= kFixedSize) {
        const uint8_t* e = bytes + at;
        const size_t n = getU32(&e[4]);
        const size_t k = e[36];
        // The bounds on n must stand before the checksum test, which reads up to n bytes.
        if (std::memcmp(e, kMagic, sizeof kMagic) != 0 || n < kFixedSize + k || n > size - at ||
            getU64(&e[8]) != salt || getU32(&e[n - kChecksumSize]) != crc32(e, n - kChecksumSize)) {
            break;
        }
        JournalEntry entry;
        entry.offset = getU64(&e[16]);
        entry.length = getU32(&e[24]);
        entry.fileLength = getU64(&e[28]);
        entry.file.assign(reinterpret_cast<const char*>(&e[kNameAt]), k);
        entry.oldBytes.assign(&e[kNameAt + k], &e[n - kChecksumSize]);
        const uint64_t old = entry.oldBytes.size();
        // The old bytes lie inside both the range and the file's old length.
        if (old > entry.length || (old > 0 && (entry.offset > entry.fileLength ||
                                               old > entry.fileLength - entry.offset))) {
            break;
        }
        entries.push_back(std::move(entry));
        at += n;
    }
    return entries;
}

}  // namespace platform
