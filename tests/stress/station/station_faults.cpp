/*
 * Turns fault texts into Fault values and strikes them from inside the platform's transfer hook.
 * parseFault checks one text; installFaults then registers a single hook that sees each transfer,
 * compares it with every fault in list order and keeps a running count per fault. Faults tied to a
 * lock ask holding, which looks at the locks the station has at that moment. A strike either
 * returns a shortened transfer or never returns.
 */
#include "tests/stress/station/station_faults.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

#include "accounts/names_file.h"
#include "bets/bet_store.h"
#include "notices/notice_file.h"
#include "platform/shared_file.h"
#include "platform/transfer_faults.h"
#include "tests/stress/station/station.h"

namespace {

std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether the station holds the lock a stop waits for, seen from a write through file.
bool holding(const std::string& lock, const platform::SharedFile& file) {
    if (lock == "record-0") return betFile().holds(betRecordOffset(0), kBetRecordSize);
    // With no bet shown the number is 0, which would otherwise test record 0's lock instead.
    if (lock == "shown-bet") {
        const int16_t shown = Station::shownBet();
        return shown != 0 && betFile().holds(betRecordOffset(shown), kBetRecordSize);
    }
    // Asked of the file being transferred, so only transfers on the notice file match; the other
    // locks match a transfer on any file.
    if (lock == "notice-mutex") {
        return baseName(file.path()) == notices::noticeFileName &&
               file.holds(notices::noticeMutexOffset, notices::noticeMutexLength);
    }
    if (lock == "names-header") return namesFile().holds(0, 2);
    return false;
}

}  // namespace

// Fills fault even when it returns false, so the result must be checked first. "wg_note.dat:3:7"
// gives target wg_note.dat, count 3, bytes 7; without ":7" bytes stays 0 and nothing fits.
bool parseFault(Fault::Kind kind, const std::string& text, Fault& fault) {
    static const std::string kLocks[] = {"record-0", "shown-bet", "notice-mutex", "names-header"};
    auto isLock = [](const std::string& name) {
        return std::find(std::begin(kLocks), std::end(kLocks), name) != std::end(kLocks);
    };
    fault = Fault{kind, text, 0, 0, ""};
    std::string where = text;
    if (const size_t at = where.find('@'); at != std::string::npos && kind != Fault::stopHolding) {
        fault.holding = where.substr(at + 1);
        where.resize(at);
        if (!isLock(fault.holding)) return false;
    }
    const size_t colon = where.find(':');
    fault.target = where.substr(0, colon);
    // A bare lock name is complete: count stays 0, so the stop comes at the first write under the
    // lock.
    if (colon == std::string::npos) return kind == Fault::stopHolding && isLock(fault.target);
    char* end = nullptr;
    fault.count = std::strtol(where.c_str() + colon + 1, &end, 10);
    if (*end == ':' && kind == Fault::fullDisk) fault.bytes = std::strtol(end + 1, &end, 10);
    const bool counted = kind == Fault::stopHolding ? fault.count >= 0 : fault.count >= 1;
    const bool named = kind == Fault::stopHolding ? isLock(fault.target) : !fault.target.empty();
    // Text left after the last number makes the fault invalid.
    return *end == '\0' && counted && fault.bytes >= 0 && named;
}

void installFaults(const std::vector<Fault>& faults, StationLog& log) {
    if (faults.empty()) return;
    // Transfers seen so far, by fault.
    auto seen = std::make_shared<std::map<size_t, long>>();
    // The log is captured by reference and must outlive the hook.
    platform::setTransferHook([faults, seen, &log](
                                  const platform::SharedFile& file, platform::Transfer transfer,
                                  uint32_t offset,
                                  size_t count) -> std::optional<platform::TransferFault> {
        const std::string name = baseName(file.path());
        const bool writing = transfer != platform::Transfer::read;
        for (size_t i = 0; i < faults.size(); ++i) {
            const Fault& fault = faults[i];
            long& n = (*seen)[i];
            switch (fault.kind) {
                case Fault::shortRead:
                case Fault::shortWrite:
                case Fault::fullDisk: {
                    const bool matches = name == fault.target &&
                                         writing == (fault.kind != Fault::shortRead) &&
                                         (fault.holding.empty() || holding(fault.holding, file));
                    // The count moves only on matching transfers and runs on past the target, so a
                    // fault strikes once. Returning below also keeps later faults from counting
                    // this transfer.
                    if (!matches || ++n != fault.count) break;
                    if (fault.kind == Fault::fullDisk) {
                        log.line("fault full-disk %s at %u: %ld of %zu bytes", name.c_str(), offset,
                                 fault.bytes, count);
                        return platform::TransferFault{static_cast<size_t>(fault.bytes), ENOSPC};
                    }
                    log.line("fault short-%s %s at %u: %zu of %zu bytes",
                             writing ? "write" : "read", name.c_str(), offset, count / 2, count);
                    return platform::TransferFault{count / 2, 0};
                }
                case Fault::stopHolding:
                    // Compares before raising the count: with count 1 the first write passes and
                    // the second stops.
                    if (!writing || !holding(fault.target, file) || n++ != fault.count) break;
                    log.line("stopped holding %s before writing %s at %u", fault.target.c_str(),
                             name.c_str(), offset);
                    // A loop, since pause returns after a handled signal; the locks stay held
                    // until the process is killed.
                    for (;;) ::pause();
            }
        }
        return std::nullopt;
    });
}
