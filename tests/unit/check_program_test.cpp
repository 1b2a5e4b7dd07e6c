// The wg_check program of this build: its data directory, output, JSON and exit statuses.
#include <gtest/gtest.h>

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
#include "tests/unit/console_program.h"
#include "tests/unit/python_reading.h"

namespace {

ProcessRun runWgCheck(const std::vector<std::string>& args,
                      const std::optional<std::string>& wagora = std::nullopt,
                      const char* locale = "C.UTF-8") {
    return runConsoleProgram("wg_check", args, wagora, locale);
}

// What python3's json module reads from text: the status, the number of findings and the text
// of the first, or the error; or python's complaint.
std::string parsedJson(const std::string& text) {
    return pythonReads(text,
                       "import json, sys\n"
                       "d = json.load(open(sys.argv[1], encoding='utf-8'))\n"
                       "f = d.get('findings', [])\n"
                       "print(d['status'], len(f), f[0]['text'] if f else d.get('error', ''))");
}

TEST(CheckProgram, ASoundDirectoryIsLeftAsItWasAndGivesZero) {
    CheckDataDir data;
    data.write();
    std::vector<std::string> before;
    for (const char* file : kDataFiles) before.push_back(fileText(data.dir.file(file)));

    ProcessRun run = runWgCheck({data.dir.path()});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out,
              "money: free funds 270.00, staked 41.00, total 311.00\n"
              "summary: players 3, categories 3, bets 5 (pending 1, open 2, closed 0, settled "
              "2), slots 16, continuation records 1, notices 3 (done 1): sound\n");
    EXPECT_EQ(run.err, "");
    for (size_t i = 0; i < std::size(kDataFiles); ++i) {
        EXPECT_EQ(fileText(data.dir.file(kDataFiles[i])), before[i]) << kDataFiles[i];
    }
}

TEST(CheckProgram, ABrokenInvariantIsALineAndGivesOne) {
    CheckDataDir data;
    data.header.unsettledCount = 5;
    data.write();
    ProcessRun run = runWgCheck({data.dir.path()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1),
              "wg_bets.dat: unsettled-count: unsettledCount 5, but the category chains hold 3 "
              "bets\n");
    EXPECT_NE(run.out.find("(done 1): 1 broken\n"), std::string::npos) << run.out;
}

// A journal as a station that changed the bet file's unsettledCount left it: an entry with the
// count's old bytes (3), and a later entry over the same range with the bytes of a write between
// (9), so that only undoing them last first gives 3; its bytes.
std::vector<uint8_t> writeUnfinishedCount(const CheckDataDir& data) {
    platform::JournalEntry entry{"wg_bets.dat", 264, 2, 0, {3, 0}};
    entry.fileLength = fileText(data.dir.file("wg_bets.dat")).size();
    std::vector<uint8_t> journal = platform::encodeJournalHeader(7);
    for (const uint8_t count : {3, 9}) {
        entry.oldBytes = {count, 0};
        const std::vector<uint8_t> entryBytes = platform::encodeJournalEntry(entry, 7);
        journal.insert(journal.end(), entryBytes.begin(), entryBytes.end());
    }
    std::ofstream(data.dir.file(platform::kJournalFileName), std::ios::binary)
        .write(reinterpret_cast<const char*>(journal.data()),
               static_cast<std::streamsize>(journal.size()));
    return journal;
}

// A station died in the middle of a change (the bet file's unsettledCount written, the chains
// not). wg_check checks the files as the next station will leave them (the entries undone last
// first), names the change, and writes nothing.
TEST(CheckProgram, AChangeLeftUnfinishedIsCheckedAsUndoneAndLeftForTheNextStation) {
    CheckDataDir data;
    data.header.unsettledCount = 5;
    data.write();
    const std::vector<uint8_t> journal = writeUnfinishedCount(data);
    std::vector<std::string> before;
    for (const char* file : kDataFiles) before.push_back(fileText(data.dir.file(file)));

    const ProcessRun text = runWgCheck({data.dir.path()});
    EXPECT_EQ(text.status, 0) << text.out;
    EXPECT_EQ(text.out.substr(0, text.out.find('\n') + 1),
              "journal: a change left unfinished, 2 ranges of wg_bets.dat: checked as undone; the "
              "next station to start undoes it\n");
    EXPECT_NE(text.out.find(": sound\n"), std::string::npos) << text.out;
    const ProcessRun json = runWgCheck({"--json", data.dir.path()});
    EXPECT_EQ(pythonReads(json.out,
                          "import json, sys\n"
                          "d = json.load(open(sys.argv[1], encoding='utf-8'))\n"
                          "print(d['status'], d['journal'])"),
              "0 {'unfinished': True, 'files': ['wg_bets.dat'], 'ranges': 2}\n");
    for (size_t i = 0; i < std::size(kDataFiles); ++i) {
        EXPECT_EQ(fileText(data.dir.file(kDataFiles[i])), before[i]) << kDataFiles[i];
    }
    EXPECT_EQ(fileText(data.dir.file(platform::kJournalFileName)),
              std::string(journal.begin(), journal.end()));
}

// A live station is in the middle of a change (its journal written, the write lock held):
// wg_check waits --wait seconds for it, then says so with status 4, and calls nothing unfinished.
TEST(CheckProgram, ALiveWritersChangeIsWaitedForThenNamedWithItsOwnStatus) {
    CheckDataDir data;
    data.write();
    writeUnfinishedCount(data);
    platform::SharedFile writer;
    ASSERT_TRUE(writer.open(data.dir.file(platform::kJournalFileName), false));
    ASSERT_EQ(writer.tryLock(0, 1), platform::LockResult::granted);

    const ProcessRun text = runWgCheck({"--wait", "1", data.dir.path()});
    EXPECT_EQ(text.status, 4);
    EXPECT_EQ(text.out, "");
    EXPECT_EQ(text.err, "wg_check: a station has held the write lock for 1 s\n");
    const ProcessRun json = runWgCheck({"--json", "--wait", "0", data.dir.path()});
    EXPECT_EQ(json.status, 4);
    EXPECT_EQ(parsedJson(json.out), "4 0 a station has held the write lock for 0 s\n");
}

// A compaction killed while copying left its copy: named, not a finding.
TEST(CheckProgram, ACopyAnInterruptedCompactionLeftIsNamed) {
    CheckDataDir data;
    data.write();
    std::ofstream(data.dir.file("wgab12cd.tmp")) << "copy";
    const ProcessRun text = runWgCheck({data.dir.path()});
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out.substr(0, text.out.find('\n') + 1),
              "wgab12cd.tmp: a copy an interrupted compaction of the notices left; the next "
              "compaction removes it\n");
    const ProcessRun json = runWgCheck({"--json", data.dir.path()});
    EXPECT_EQ(pythonReads(json.out,
                          "import json, sys\n"
                          "print(json.load(open(sys.argv[1], encoding='utf-8'))['strays'])"),
              "['wgab12cd.tmp']\n");
}

TEST(CheckProgram, TheDirectoryComesFromTheArgumentElseFromWagora) {
    CheckDataDir data;
    data.write();
    const std::string missing = data.dir.file("nowhere");
    EXPECT_EQ(runWgCheck({}, data.dir.path()).status, 0);
    EXPECT_EQ(runWgCheck({data.dir.path()}, missing).status, 0);
    ProcessRun fromWagora = runWgCheck({}, missing);
    EXPECT_EQ(fromWagora.status, 2);
    EXPECT_EQ(fromWagora.err,
              "wg_check: cannot read " + missing + "/wg_setup.dat: No such file or directory\n");
}

TEST(CheckProgram, AFileThatCannotBeReadGivesTwo) {
    CheckDataDir data;
    data.write();
    std::filesystem::remove(data.dir.file("wg_bets.dat"));
    std::filesystem::create_directory(data.dir.file("wg_bets.dat"));
    ProcessRun run = runWgCheck({data.dir.path()});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "wg_check: cannot read " + data.directory() + "wg_bets.dat: not a regular file\n");

    ProcessRun json = runWgCheck({"--json", data.dir.path()});
    EXPECT_EQ(json.status, 2);
    EXPECT_EQ(parsedJson(json.out),
              "2 0 cannot read " + data.directory() + "wg_bets.dat: not a regular file\n");
}

TEST(CheckProgram, AMissingNoticeFileIsNoNotices) {
    CheckDataDir data;
    data.write();
    std::filesystem::remove(data.dir.file("wg_note.dat"));
    ProcessRun run = runWgCheck({data.dir.path()});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("notices 0 (done 0): sound"), std::string::npos) << run.out;
}

// Names are CP437 in the files: 0x01 is drawn as a face, 0xE9 as a capital theta.
TEST(CheckProgram, NamesReadAsTheScreenShowsThem) {
    CheckDataDir data;
    std::strcpy(data.players[1].name, "Al\"i\\ce\x01\xE9");
    data.players[1].staked += 1;
    data.write();
    const std::string finding =
        "player 1 (Al\"i\\ce\u263A\u0398): staked 21.00, but his open "
        "stakes come to 20.00 (bets #1, #2)";
    struct Case {
        const char* locale;
        std::string line;
    };
    for (const Case& c : {Case{"C.UTF-8", finding},
                          Case{"C",
                               "player 1 (Al\"i\\ce?\?): staked 21.00, but his open stakes "
                               "come to 20.00 (bets #1, #2)"}}) {
        ProcessRun run = runWgCheck({data.dir.path()}, std::nullopt, c.locale);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "wg_names.dat: staked-mismatch: " + c.line)
            << c.locale;
    }

    // JSON is UTF-8 whatever the locale.
    ProcessRun json = runWgCheck({"--json", data.dir.path()}, std::nullopt, "C");
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(std::count(json.out.begin(), json.out.end(), '\n'), 1) << json.out;
    EXPECT_EQ(parsedJson(json.out), "1 1 " + finding + "\n");

    data.players[1].staked -= 1;
    data.write();
    EXPECT_EQ(parsedJson(runWgCheck({"--json", data.dir.path()}).out), "0 0 \n");
}

TEST(CheckProgram, AnUnknownOptionGivesTheUsage) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-x"}, std::vector<std::string>{"a", "b"},
          std::vector<std::string>{"--wait", "soon"}}) {
        ProcessRun run = runWgCheck(args);
        EXPECT_EQ(run.status, 2) << args[0];
        EXPECT_EQ(run.err, "Usage:  wg_check [--json] [--wait SECONDS] [directory]\n");
    }
}

}  // namespace
