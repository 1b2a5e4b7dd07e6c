// Another station stopped (Ctrl-Z, a hung network) in the middle of an action: its own open of a
// data file holds a range. It gives way by itself after ten seconds, so that a wait that should
// have been abandoned fails its test instead of hanging it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "platform/shared_file.h"

class StoppedStation {
public:
    StoppedStation(const std::string& path, uint32_t offset, uint32_t length) {
        EXPECT_TRUE(file_.open(path, false)) << path;
        EXPECT_EQ(file_.tryLock(offset, length), platform::LockResult::granted);
        watchdog_ = std::thread([this, offset, length] {
            std::unique_lock<std::mutex> hold(mutex_);
            if (!woken_.wait_for(hold, std::chrono::seconds(10), [this] { return ended_; })) {
                ADD_FAILURE() << "nobody abandoned the wait for the stopped station's range";
                file_.unlock(offset, length);
            }
        });
    }
    ~StoppedStation() {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            ended_ = true;
        }
        woken_.notify_all();
        watchdog_.join();
    }
    StoppedStation(const StoppedStation&) = delete;
    StoppedStation& operator=(const StoppedStation&) = delete;

private:
    platform::SharedFile file_;
    std::mutex mutex_;
    std::condition_variable woken_;
    bool ended_ = false;
    std::thread watchdog_;
};
