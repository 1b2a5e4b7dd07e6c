/*
 * Sets up and runs the whole application inside the test process. SetUp points the program at a
 * scratch directory and replaces its clock and its exit; a test then queues events on the screen,
 * and runApp plays them through a TBettingApp and returns how it ended. Program state is global,
 * so it is reset before and after each test, while several runApp calls within one test share it
 * along with the data files.
 */
#include "tests/ui/app_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/app.h"
#include "app/info_panel.h"
#include "app/read_me.h"
#include "app/session.h"
#include "common/panel_texts.h"
#include "common/paths.h"
#include "common/setup_record.h"
#include "platform/system.h"

namespace {

void resetProgramState() {
    resetSessionForTests();
    resetInfoPanelTextsForTests();
    resetReadMeForTests();
    setupRecord = defaultSetup();
}

}  // namespace

void AppTest::SetUp() {
    ASSERT_FALSE(dir.path().empty());
    ::setenv("WAGORA", dir.path().c_str(), 1);
    ::unsetenv("COMSPEC");
    buildPaths();
    platform::setClock(&clock);
    // The exception unwinds through run() to runApp, so the application's destructor runs, which a
    // real exit would skip.
    platform::setExitInterceptor([](int status) { throw ProgramExit{status}; });
    resetProgramState();
}

void AppTest::TearDown() {
    resetProgramState();
    platform::setExitInterceptor(nullptr);
    platform::setClock(nullptr);
    ::unsetenv("WAGORA");
}

void AppTest::freshStart() {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        std::filesystem::remove_all(entry.path());
    }
    resetProgramState();
    // A new backend also drops events still queued, which would otherwise be played in the next
    // case.
    screen = MemoryBackend(80, 25);
}

MemoryBackend& AppTest::openFirstAccount(const std::string& name, const std::string& password) {
    return screen.type(name + "\n").type("\n").type(password + "\n").type(password + "\n");
}

MemoryBackend& AppTest::logIn(const std::string& name, const std::string& password) {
    return screen.type(name + "\n").type(password + "\n");
}

int AppTest::runApp(MemoryBackend* backend) {
    MemoryBackend& be = backend ? *backend : screen;
    buildPaths();
    // Read for each run, so a setup file written after SetUp takes effect.
    loadSetup();
    int status = kLeftNormally;
    try {
        TBettingApp app(&be);
        app.run();
    } catch (const ProgramExit& exit) {
        status = exit.status;
    }
    // Check points after an early end would never run, whichever way the program ended.
    EXPECT_TRUE(be.scriptDone()) << "the program ended before its script did";
    return status;
}

std::vector<uint8_t> AppTest::readDataFile(const std::string& name) const {
    std::ifstream in(dir.file(name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void AppTest::writeDataFile(const std::string& name, const std::string& contents) const {
    std::ofstream(dir.file(name), std::ios::binary) << contents;
}

std::string dump(const MemoryBackend& screen) {
    std::string out;
    for (const std::string& row : screen.rows()) out += row + "\n";
    return out;
}
