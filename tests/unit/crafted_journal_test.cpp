// What a player who can write a shared data directory plants there: a journal whose entries
// name a link or a file outside the list, a journal that is itself a link, pipes and links in
// place of data files. No station writes a byte outside the data files, each says why, and
// wg_check names the damage.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "integrity/checker.h"
#include "platform/file_open.h"
#include "platform/journal.h"
#include "platform/journal_format.h"
#include "platform/system.h"
#include "platform/user_message.h"
#include "tests/unit/check_data_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::LockResult;

struct Ended {
    int status;
};

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class CraftedJournal : public ::testing::Test {
protected:
    void SetUp() override {
        data.write();
        platform::useJournalIn(data.directory());
        previous = platform::setMessageHook(
            [this](platform::MessageKind, const std::string& text) { messages.push_back(text); });
        platform::setExitInterceptor([](int status) { throw Ended{status}; });
        std::ofstream(victim, std::ios::binary) << "a player's own file";
    }
    void TearDown() override {
        platform::setExitInterceptor(nullptr);
        platform::setMessageHook(previous);
    }

    // A hot journal, as a dead station leaves it, with one entry naming name.
    void plantJournal(const std::string& name) const {
        constexpr uint64_t kSalt = 77;
        std::vector<uint8_t> bytes = platform::encodeJournalHeader(kSalt);
        const std::vector<uint8_t> entry =
            platform::encodeJournalEntry({name, 0, 5, 5, {'o', 'w', 'n', 'e', 'd'}}, kSalt);
        bytes.insert(bytes.end(), entry.begin(), entry.end());
        std::ofstream(data.dir.file(platform::kJournalFileName), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }

    // Every file the test can see, read through links, by path.
    std::map<std::string, std::string> everything() const {
        std::map<std::string, std::string> files{{victim, contents(victim)}};
        for (const fs::directory_entry& entry : fs::directory_iterator(data.dir.path())) {
            if (entry.is_regular_file()) files[entry.path()] = contents(entry.path());
        }
        return files;
    }

    // The damage wg_check reports, or its reading error.
    std::string checked() const {
        check::ReadError error;
        const std::optional<check::Report> report = check::checkDirectory(data.directory(), error);
        if (!report) return error.message;
        for (const check::Finding& finding : report->findings) {
            if (finding.kind == "journal-damaged") return finding.file + ": " + finding.text;
        }
        return "";
    }

    CheckDataDir data;
    ScratchDir outside;
    const std::string victim = outside.file("victim");
    std::vector<std::string> messages;
    platform::MessageHook previous;
};

TEST_F(CraftedJournal, EntriesNamingAnythingButADataFileAreNeverRolledBack) {
    const std::string outsideName = fs::path(outside.path()).filename();
    struct Case {
        const char* name;
        std::string entryName;
        std::string link;  // planted in the data directory, to the victim
        std::string said;
        std::string checkSays;
    };
    const Case cases[] = {
        {"a link outside the list", "wg_link", "wg_link",
         "The change journal is damaged: an entry names wg_link, which is not a data file.",
         "wg_journal.dat: The change journal is damaged: an entry names wg_link, which is not a "
         "data file."},
        {"a path out of the directory", "../" + outsideName + "/victim", "",
         "The change journal is damaged: an entry names ../" + outsideName +
             "/victim, which is not a data file.",
         "wg_journal.dat: The change journal is damaged: an entry names ../" + outsideName +
             "/victim, which is not a data file."},
        {"a data file replaced by a link", "wg_cats.dat", "wg_cats.dat",
         "The change journal is damaged: wg_cats.dat is not a regular file.",
         "cannot read " + data.directory() + "wg_cats.dat: not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.write();
        messages.clear();
        if (!c.link.empty()) {
            fs::remove(data.dir.file(c.link));
            fs::create_symlink(victim, data.dir.file(c.link));
        }
        plantJournal(c.entryName);
        const std::map<std::string, std::string> before = everything();

        int status = 0;
        try {
            platform::recoverJournal();
        } catch (const Ended& ended) {
            status = ended.status;
        }
        EXPECT_EQ(status, 3) << "the station stops";
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(messages, std::vector<std::string>{c.said});
        EXPECT_EQ(checked(), c.checkSays);
        if (!c.link.empty()) fs::remove(data.dir.file(c.link));
    }
}

TEST_F(CraftedJournal, AJournalThatIsALinkIsNeitherWrittenNorLocked) {
    const std::string journal = data.dir.file(platform::kJournalFileName);
    fs::create_symlink(victim, journal);
    const std::map<std::string, std::string> before = everything();
    platform::Transaction transaction;
    EXPECT_EQ(transaction.begin(), LockResult::lost);
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(messages, std::vector<std::string>{journal + " is not a regular file."});
    EXPECT_EQ(checked(),
              "wg_journal.dat: The change journal is damaged: wg_journal.dat is not a "
              "regular file.");
}

// A data file deleted by hand after its station died: nothing of it can be put back, and no
// station may be stuck on the journal for good, whatever length the entry recorded.
TEST_F(CraftedJournal, AMissingDataFileIsPassedOverByTheRollback) {
    const std::string note = data.dir.file("wg_note.dat");
    fs::remove(note);
    plantJournal("wg_note.dat");
    bool undone = false;
    EXPECT_EQ(platform::recoverJournal(&undone), LockResult::granted);
    EXPECT_TRUE(undone);
    EXPECT_FALSE(fs::exists(note));
    EXPECT_EQ(checked(), "");
    EXPECT_TRUE(messages.empty());
}

TEST(FileOpen, OnlyRegularFilesAreOpened) {
    ScratchDir dir;
    std::ofstream(dir.file("plain")) << "x";
    fs::create_symlink(dir.file("plain"), dir.file("link"));
    fs::create_symlink(dir.file("nowhere"), dir.file("dangling"));
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    fs::create_directory(dir.file("directory"));
    struct Case {
        const char* name;
        int flags;
        int error;  // 0: opened
    };
    const Case cases[] = {
        {"plain", O_RDWR, 0},
        {"link", O_RDWR, platform::kNotRegularFile},
        {"link", O_RDONLY, platform::kNotRegularFile},
        {"dangling", O_RDWR | O_CREAT, platform::kNotRegularFile},
        {"pipe", O_RDONLY, platform::kNotRegularFile},  // would wait for a writer
        {"pipe", O_RDWR, platform::kNotRegularFile},
        {"directory", O_RDONLY, platform::kNotRegularFile},
        {"directory", O_RDWR, platform::kNotRegularFile},
        {"missing", O_RDWR, ENOENT},
    };
    for (const Case& c : cases) {
        const int fd = platform::openRegularFile(dir.file(c.name), c.flags, 0666);
        EXPECT_EQ(fd < 0 ? errno : 0, c.error) << c.name << " " << c.flags;
        if (fd >= 0) ::close(fd);
    }
    EXPECT_FALSE(fs::exists(dir.file("nowhere"))) << "nothing is created through a link";
}

// A journal replaced at its path (a restore, a hand) while a station keeps the old one open:
// the station locks the file at the path, where the others lock, not the one it holds.
TEST_F(CraftedJournal, AJournalReplacedAtItsPathIsOpenedAnew) {
    ASSERT_EQ(platform::recoverJournal(), LockResult::granted);  // opens this thread's journal
    const std::string journal = data.dir.file(platform::kJournalFileName);
    std::ofstream(data.dir.file("new")) << "";
    fs::rename(data.dir.file("new"), journal);

    std::atomic<bool> holding{false}, done{false};
    std::thread other([&] {
        platform::Transaction transaction;
        if (transaction.begin() != LockResult::granted) return;
        holding = true;
        while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (!holding) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    {
        platform::ActionScope action;
        int asked = 0;
        platform::setAbandonHook([&] { return ++asked > 3; });
        platform::Transaction transaction;
        EXPECT_EQ(transaction.begin(), LockResult::abandoned) << "the other station holds it";
        platform::setAbandonHook(nullptr);
    }
    done = true;
    other.join();
    platform::Transaction transaction;
    EXPECT_EQ(transaction.begin(), LockResult::granted);
}

}  // namespace
