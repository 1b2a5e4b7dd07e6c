#include "accounts/matching.h"

#include <cstddef>

namespace {

unsigned char fold(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

// The first length characters of typed equal those of stored (a field of limit bytes)
// ignoring case; typed must not end before length.
bool foldedPrefixEqual(const char* typed, const char* stored, size_t length, size_t limit) {
    if (length > limit) return false;
    for (size_t i = 0; i < length; ++i) {
        if (typed[i] == '\0' || fold(typed[i]) != fold(stored[i])) return false;
    }
    return true;
}

}  // namespace

bool nameMatches(const char* entered, const PlayerRecord& record) {
    if (record.name[0] == '\0') return false;
    size_t length = 0;
    while (entered[length] != '\0') ++length;
    return foldedPrefixEqual(entered, record.name, length, kPlayerNameSize);
}

bool passwordMatches(const char* typed, const PlayerRecord& record) {
    size_t length = record.passwordLength;
    if (length > kPasswordSize) length = kPasswordSize;
    return foldedPrefixEqual(typed, record.password, length, kPasswordSize);
}
