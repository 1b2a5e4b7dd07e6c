// Fuzz target: every record of the data files decoded from any bytes, encoded again to the same
// bytes, and what the programs print of a decoded record formatted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "accounts/player_record.h"
#include "bets/bet_file.h"
#include "bets/bet_record.h"
#include "common/scramble.h"
#include "common/setup_record.h"
#include "notices/notice_record.h"
#include "wagering/bet_read_ahead.h"
#include "wagering/wager_list.h"

namespace {

// A record of size bytes from data, zero beyond its end.
template <size_t kSize>
void take(const uint8_t* data, size_t size, uint8_t (&record)[kSize]) {
    std::memset(record, 0, kSize);
    std::memcpy(record, data, size < kSize ? size : kSize);
}

void expect(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t bytes[kBetRecordSize];
    uint8_t again[kBetRecordSize];
    take(data, size, bytes);

    encodeBetFileHeader(decodeBetFileHeader(bytes), again);
    expect(std::memcmp(bytes, again, kBetRecordSize) == 0);
    const BetRecord bet = decodeBetRecord(bytes);
    encodeBetRecord(bet, again);
    expect(std::memcmp(bytes, again, kBetRecordSize) == 0);
    encodeContinuationRecord(decodeContinuationRecord(bytes), again);
    expect(std::memcmp(bytes, again, kBetRecordSize) == 0);
    const BetScanFields fields = decodeScanFields(bytes);
    const BetScanFields decoded = scanFieldsOf(bet);
    expect(fields.nextLink == decoded.nextLink && fields.category == decoded.category &&
           fields.author == decoded.author && fields.referee == decoded.referee &&
           fields.flags == decoded.flags && fields.state == decoded.state);
    // A player line as the names file gives one: a text of any bytes.
    const std::string line(reinterpret_cast<const char*>(bytes), 40);
    for (const WagerSlot& slot : bet.slots) {
        formatWagerLine(slot, bet.kind == bkPool, bet.slotCount, line.c_str());
        formatWagerLine(slot, false, slot.player, nullptr);
    }

    uint8_t player[kPlayerRecordSize];
    std::memcpy(player, bytes, kPlayerRecordSize);
    unscrambleRecord(player, kPlayerRecordSize);
    uint8_t plain[kPlayerRecordSize];
    encodePlayerRecord(decodePlayerRecord(player), plain);
    expect(std::memcmp(player, plain, kPlayerRecordSize) == 0);
    scrambleRecord(plain, kPlayerRecordSize);
    expect(std::memcmp(bytes, plain, kPlayerRecordSize) == 0);

    SetupBytes setup;
    std::memcpy(setup.data(), bytes, setup.size());
    expect(encodeSetup(decodeSetup(setup)) == setup);

    const notices::NoticeRecord notice = notices::decodeNotice(bytes);
    char text[14];
    float amount;
    std::memcpy(&amount, bytes, sizeof amount);
    notices::formatAmount(amount, text);
    expect(std::memchr(text, '\0', sizeof text) != nullptr);
    notices::makeNotice(notice.text, notice.playerId, notice.noticeKind);
    return 0;
}
