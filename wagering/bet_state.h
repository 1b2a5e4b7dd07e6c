// A bet's state follows its dates: open from the start date, closed from the end date. The
// display raises it in memory; it reaches the file with the next write of the record.
#pragma once

#include "bets/bet_record.h"
#include "common/date_stamp.h"

// Raises the low 4 bits of bet's state to bsOpen once start <= now and to bsClosed once
// now >= end, never lowering them and leaving a settled bet alone. True when wagers may be
// placed now: not settled, start <= now < end.
bool raiseStateByDates(BetRecord& bet, const bets::DateStamp& now);
