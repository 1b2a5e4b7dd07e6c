// Writes of a test's own, made the way the program makes every change: in one transaction.
#pragma once

#include <gtest/gtest.h>

#include "platform/journal.h"

template <typename Writes>
void inTransaction(Writes writes) {
    platform::Transaction transaction;
    ASSERT_EQ(transaction.begin(), platform::LockResult::granted);
    writes();
    EXPECT_TRUE(transaction.commit());
}
