// The main of every test program. GoogleTest reports the tests of a suite whose SetUpTestSuite
// failed as skipped, and CTest counts a skipped test as no failure ("100% tests passed"). So a
// failure outside any test (a suite's setup or teardown) ends the run at once with status 1,
// before a skip can be reported, and so does a skip in a program whose tests never skip on
// purpose. Programs built with WAGORA_TESTS_MAY_SKIP skip a test where the machine lacks what it
// needs (tmux, a CP437 table, a second user); CTest lists those as skipped.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

#ifdef WAGORA_TESTS_MAY_SKIP
constexpr bool kSkipsIntended = true;
#else
constexpr bool kSkipsIntended = false;
#endif

class SkipsThatHideFailures : public testing::EmptyTestEventListener {
    // Followed here: GoogleTest reports a result while it holds the lock that its own question
    // (current_test_info) would take.
    void OnTestStart(const testing::TestInfo&) override { inTest = true; }
    void OnTestEnd(const testing::TestInfo&) override { inTest = false; }

    void OnTestPartResult(const testing::TestPartResult& result) override {
        if (result.failed() && !inTest) {
            end("A suite's setup or teardown failed: the run ends before its tests are skipped.");
        }
        if (result.skipped() && !(kSkipsIntended && inTest)) {
            end("A test skipped, which no test of this program does on purpose.");
        }
    }

    [[noreturn]] static void end(const char* why) {
        std::printf("%s\n", why);
        std::fflush(nullptr);
        std::_Exit(1);
    }

    std::atomic<bool> inTest{false};
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new SkipsThatHideFailures);
    return RUN_ALL_TESTS();
}
