/*
 * Turns an account record into the texts a dialog edits and merges the confirmed texts back. The
 * texts first shown are the baseline: a field that still equals its baseline leaves the current
 * record's value alone. editFieldsOf makes that baseline, and storePlayerEdits runs the merge
 * inside updatePlayerRecord.
 */
#include "accounts/player_edit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "accounts/current_player.h"
#include "accounts/names_file.h"
#include "common/amounts.h"

namespace {

std::string moneyField(float amount) {
    char text[32];
    std::snprintf(text, sizeof text, "%8.2f", static_cast<double>(amount));
    // A wide amount loses its last characters: 123456.75 becomes "123456.7". The stored amount
    // survives this, because an unedited text is not parsed back.
    return std::string(text).substr(0, 8);
}

}  // namespace

PlayerEditFields editFieldsOf(const PlayerRecord& record) {
    PlayerEditFields fields;
    fields.name.assign(record.name, strnlen(record.name, kPlayerNameSize - 2));
    fields.password.assign(record.password, strnlen(record.password, kPasswordSize));
    fields.privileges = record.privileges;
    fields.freeFunds = moneyField(record.freeFunds);
    fields.staked = moneyField(record.staked);
    return fields;
}

PlayerRecord applyPlayerEdits(PlayerRecord current, const PlayerEditFields& shown,
                              const PlayerEditFields& edited) {
    if (edited.name != shown.name) {
        // Cleared first, so a shorter name leaves no tail of the old one and the padding stays
        // NUL.
        std::memset(current.name, 0, kPlayerNameSize);
        std::memcpy(current.name, edited.name.data(),
                    std::min(edited.name.size(), kPlayerNameSize - 2));
    }
    if (edited.password != shown.password) {
        const size_t length = std::min(edited.password.size(), kPasswordSize);
        std::memset(current.password, 0, kPasswordSize);
        std::memcpy(current.password, edited.password.data(), length);
        current.passwordLength = static_cast<uint8_t>(length);
    }
    // With shown 0x05 and edited 0x01, toggled is 0x04; a current 0x0D becomes 0x09, keeping the
    // 0x08 set meanwhile.
    const uint16_t toggled = shown.privileges ^ edited.privileges;
    current.privileges =
        static_cast<uint16_t>((current.privileges & ~toggled) | (edited.privileges & toggled));
    if (edited.freeFunds != shown.freeFunds) current.freeFunds = parseMoney(edited.freeFunds);
    if (edited.staked != shown.staked) current.staked = parseMoney(edited.staked);
    return current;
}

RecordChange storePlayerEdits(int id, const PlayerEditFields& shown, const PlayerEditFields& edited,
                              PlayerRecord& written, PlayerRecord* previous) {
    const RecordChange change = updatePlayerRecord(id, written, [&](PlayerRecord& current) {
        // Must precede the merge, which overwrites current.
        if (previous) *previous = current;
        current = applyPlayerEdits(current, shown, edited);
    });
    if (change == RecordChange::stored && id == CurrentPlayer.id) takeCurrentPlayerRecord(written);
    return change;
}
