// The wg_report program of this build: its data directory, its formats, the page it writes,
// refused damage and command lines, and the data files left as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "check_data_dir.h"
#include "platform/journal_format.h"
#include "platform/shared_file.h"
#include "report/arguments.h"
#include "report/report_run.h"
#include "tests/unit/console_program.h"
#include "tests/unit/python_reading.h"

namespace {

// The data directory reaches the program either as the last of args or through wagora; the tests
// use both ways.
ProcessRun runWgReport(const std::vector<std::string>& args,
                       const std::optional<std::string>& wagora = std::nullopt) {
    return runConsoleProgram("wg_report", args, wagora);
}

// What python3's json module reads from text: the report's name and its rows' count.
std::string parsedJson(const std::string& text) {
    // The rows stand under a different key in different reports, so the lookup tries players, then
    // bets, then wagers. Only a statement has a name; for the others the empty default leaves two
    // spaces in the printed line, as in "standings  3".
    return pythonReads(text,
                       "import json, sys\n"
                       "d = json.load(open(sys.argv[1], encoding='utf-8'))\n"
                       "rows = d.get('players', d.get('bets', d.get('wagers')))\n"
                       "print(d['report'], d.get('name', ''), len(rows))");
}

// The crafted directory of the check tests, with a player named in code page 437 letters.
CheckDataDir& sound(CheckDataDir& data) {
    // The name has to change before data.write(), which puts the records on disk. Edits a test
    // made to data earlier go out in the same write.
    std::strcpy(data.players[1].name, "Al\x82s");  // 0x82: e with acute
    data.write();
    return data;
}

TEST(ReportProgram, EveryReportIsJsonThatParsesAndTheFilesStayAsTheyWere) {
    CheckDataDir data;
    sound(data);
    std::vector<std::string> before;
    // The bytes are taken before the first run, so that the comparison at the end covers the JSON
    // runs and the text runs alike.
    for (const char* file : kDataFiles) before.push_back(fileText(data.dir.file(file)));

    struct Case {
        std::vector<std::string> args;
        std::string parsed;
    };
    // The statement is asked for as "ALéS" in UTF-8, though the file holds "Al\x82s" in code page
    // 437: the lookup has to convert the letter and ignore the case of the others, and the answer
    // carries the stored spelling.
    const std::vector<Case> cases = {
        {{"--json"}, "standings  3\n"},
        // Without dates every unsettled bet has closed.
        {{"--json", "open"}, "open  3\n"},
        {{"--json", "settled"}, "settled  2\n"},
        {{"--json", "statement", "ALéS"}, "statement Alés 6\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // The directory goes last, after the report's name and its argument. It also makes args[1]
        // exist in the first case, where it is the directory itself.
        args.push_back(data.dir.path());
        ProcessRun run = runWgReport(args);
        EXPECT_EQ(run.status, 0) << args[1] << run.err;
        // The whole JSON report is one line, so its only line feed is the one that ends it.
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
        EXPECT_EQ(parsedJson(run.out), c.parsed) << run.out;
    }
    // Text in the locale's character set, line by line.
    for (const auto& [locale, name] : {std::pair{"C.UTF-8", "Alés"}, std::pair{"C", "Al?s"}}) {
        // The same name is printed under two locales: the C locale has no é, so a question mark
        // takes its place and the column keeps its width.
        ProcessRun text = runConsoleProgram("wg_report", {data.dir.path()}, {}, locale);
        EXPECT_EQ(text.status, 0) << text.err;
        EXPECT_EQ(text.out.rfind("Standings of " + data.directory() + " at ", 0), 0u) << text.out;
        EXPECT_NE(text.out.find("\n   3    1  " + std::string(name) + " "), std::string::npos)
            << locale << "\n"
            << text.out;
    }

    for (size_t i = 0; i < std::size(kDataFiles); ++i) {
        EXPECT_EQ(fileText(data.dir.file(kDataFiles[i])), before[i]) << kDataFiles[i];
    }
    // A lock, journal or temporary file left by one of the runs would raise this count above the
    // number of data files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.dir.path()),
                            std::filesystem::directory_iterator()),
              static_cast<long>(std::size(kDataFiles)))
        << "nothing new in the data directory";
}

TEST(ReportProgram, ThePageIsWrittenWholeWhereItIsAsked) {
    CheckDataDir data;
    sound(data);
    ScratchDir web;
    const std::string page = web.file("wagora.html");
    ::umask(022);
    ProcessRun run = runWgReport({"--html", page, data.dir.path()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    const std::string html = fileText(page);
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u) << html;
    EXPECT_NE(html.find("</html>\n"), std::string::npos);
    // With the umask at 022 the page must end as 0644, which is 0666 less the masked bits. A page
    // moved into place from a temporary file that kept the 0600 of mkstemp would fail here.
    EXPECT_EQ(std::filesystem::status(page).permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0644));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(web.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left behind";

    // A missing parent directory is not created: the run fails with status 2 and names the path it
    // could not write.
    ProcessRun nowhere =
        runWgReport({"--html", web.file("no/such/dir/page.html"), data.dir.path()});
    EXPECT_EQ(nowhere.status, 2);
    EXPECT_EQ(nowhere.err.rfind("wg_report: cannot write " + web.file("no/such/dir/page.html"), 0),
              0u)
        << nowhere.err;
}

// A station stopped in the middle of a change: the report waits --wait seconds, then gives 4.
TEST(ReportProgram, AStationHoldingTheWriteLockIsWaitedForAsLongAsWaitSays) {
    CheckDataDir data;
    sound(data);
    platform::SharedFile writer;
    ASSERT_TRUE(writer.open(data.dir.file(platform::kJournalFileName), true));
    // The lock is held by the test's own process while wg_report runs as another one, so the
    // program meets it as it would meet a station's.
    ASSERT_EQ(writer.tryLock(0, 1), platform::LockResult::granted);
    const ProcessRun run = runWgReport({"--wait", "1", data.dir.path()});
    EXPECT_EQ(run.status, report::kTimedOut);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "wg_report: a station has held the write lock for 1 s\n");
    writer.unlock(0, 1);
    // The same command succeeds once the lock is released, so the run that gave up left nothing
    // behind that blocks the next one.
    EXPECT_EQ(runWgReport({"--wait", "1", data.dir.path()}).status, 0);
}

TEST(ReportProgram, DamageAnUnknownPlayerAndAMissingDirectoryGiveTwo) {
    CheckDataDir data;
    // The header now claims 5 unsettled bets while the chains still hold 3. Unlike the
    // staked-mismatch below, this finding stops the report: status 2 and nothing on standard
    // output.
    data.header.unsettledCount = 5;
    data.write();
    ProcessRun damaged = runWgReport({"open", data.dir.path()});
    EXPECT_EQ(damaged.status, 2);
    EXPECT_EQ(damaged.out, "");
    EXPECT_EQ(damaged.err,
              "wg_report: the data files are damaged (wg_check tells more):\n"
              "wg_bets.dat: unsettled-count: unsettledCount 5, but the category chains hold 3 "
              "bets\n");

    CheckDataDir soundData;
    sound(soundData);
    // No directory is among the arguments here, so the program has to take it from wagora.
    ProcessRun nobody = runWgReport({"statement", "Nobody"}, soundData.dir.path());
    EXPECT_EQ(nobody.status, 2);
    EXPECT_EQ(nobody.err, "wg_report: no player is named Nobody\n");

    // The path is never created. The message must name the first file that could not be read and
    // give the system's own reason.
    const std::string missing = soundData.dir.file("nowhere");
    ProcessRun fromWagora = runWgReport({}, missing);
    EXPECT_EQ(fromWagora.status, 2);
    EXPECT_EQ(fromWagora.err,
              "wg_report: cannot read " + missing + "/wg_setup.dat: No such file or directory\n");
}

// A Program Manager's edit of a player's "Staked" leaves a staked-mismatch: every report shows
// the files as they are, says the finding on standard error, and succeeds.
TEST(ReportProgram, WhatAPermittedEditLeavesIsSaidButReported) {
    CheckDataDir data;
    // The stake grows by 5 while the wagers stay as they were, so the two no longer agree. The
    // edit has to come before sound(), which writes it to disk.
    data.players[1].staked += 5;
    sound(data);
    ScratchDir scratch;
    // The modes cover the standings, which the empty command line gives, a list of bets, a
    // statement, and the text, CSV, JSON and HTML outputs.
    const std::vector<std::vector<std::string>> modes = {{},
                                                         {"open"},
                                                         {"--csv", "settled"},
                                                         {"--json", "statement", "ALéS"},
                                                         {"--html", scratch.file("page.html")}};
    for (const std::vector<std::string>& mode : modes) {
        const ProcessRun run = runWgReport(mode, data.dir.path());
        EXPECT_EQ(run.status, 0) << testing::PrintToString(mode) << run.err;
        // Only the start of standard error is compared, up to the player's number; the wording
        // after the bracket is left open.
        EXPECT_EQ(run.err.rfind("wg_report: the reports show the files as they are, but wg_check "
                                "finds:\nwg_names.dat: staked-mismatch: player 1 (",
                                0),
                  0u)
            << run.err;
    }
    EXPECT_TRUE(std::filesystem::exists(scratch.file("page.html")));
}

TEST(ReportProgram, AnUnknownReportOrOptionGivesTheUsage) {
    // The lines cover an unknown option, an unknown report, two formats at once, a statement
    // without a name, --html without its file, --html together with a named report, and one
    // directory too many. For example, "statement Ann a b" takes Ann as the name and a as the
    // directory, which leaves b over.
    const std::vector<std::vector<std::string>> commandLines = {
        {"-x"},
        {"bogus", "dir"},
        {"--csv", "--json"},
        {"statement"},
        {"--html"},
        {"--html", "page.html", "open"},
        {"open", "a", "b"},
        {"statement", "Ann", "a", "b"},
    };
    for (const std::vector<std::string>& args : commandLines) {
        ProcessRun run = runWgReport(args);
        EXPECT_EQ(run.status, 2) << testing::PrintToString(args);
        EXPECT_EQ(run.out, "");
        // The text must equal the usage exactly, so no complaint about the directories dir, a or
        // b, which need not exist, may come with it.
        EXPECT_EQ(run.err, report::kUsage) << testing::PrintToString(args);
    }
}

}  // namespace
