// The protected install as a shared machine gets it: the programs installed into a staging root
// by make install's own script (setgid wagora, the data directory root:wagora 2770), played by
// two Unix users outside the group. Needs root (to add the users and the group); skips otherwise.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/wagora_station.h"
#include "tests/unit/child_process.h"

namespace {

namespace fs = std::filesystem;

// The first test looks up each of these by name after the first login, so one that the program did
// not create fails its stat and ends the test.
constexpr const char* kDataFiles[] = {"wg_setup.dat", "wg_names.dat", "wg_cats.dat", "wg_bets.dat",
                                      "wg_journal.dat"};

// Binary mode keeps the bytes unchanged for comparison. A file that cannot be opened gives "", the
// same as an empty file.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A Unix user outside every group of the game, removed with the test, failed or not.
class TestUser {
public:
    // The ids are looked up whether or not useradd succeeded, and stay 0, which is root, when
    // there is no such account. So added() has to be checked before uid() or gid() is used, as
    // SetUp does.
    explicit TestUser(const std::string& name) : name_(name) {
        runProcess({"userdel", name_});  // left by a run that was killed
        added_ =
            runProcess({"useradd", "-M", "-d", "/nonexistent", "-s", "/bin/sh", name_}).status == 0;
        if (const passwd* entry = ::getpwnam(name_.c_str())) {
            uid_ = entry->pw_uid;
            gid_ = entry->pw_gid;
        }
    }
    // The fixture builds its users before SetUp can skip, so without root useradd has already
    // failed by then and added_ stops a pointless userdel.
    ~TestUser() {
        if (added_) runProcess({"userdel", name_});
    }
    bool added() const { return added_; }
    const std::string& name() const { return name_; }
    uid_t uid() const { return uid_; }
    gid_t gid() const { return gid_; }

private:
    std::string name_;
    bool added_ = false;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
};

// The errno of open(path, flags) by user (0: opened), in a child that becomes him.
int openErrorAs(const TestUser& user, const std::string& path, int flags) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The order matters: once the user id is dropped the process may no longer change its
        // groups. Setting the real, effective and saved ids together leaves no way back to root.
        // Exit status 255 keeps a failed switch apart from the errno of open.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(user.gid(), user.gid(), user.gid()) != 0 ||
            ::setresuid(user.uid(), user.uid(), user.uid()) != 0) {
            ::_exit(255);
        }
        // O_NOFOLLOW makes a symbolic link at the end of the path an error of its own (ELOOP), so
        // an expected EACCES comes from the file itself or a directory on the way.
        const int fd = ::open(path.c_str(), flags | O_NOFOLLOW);
        ::_exit(fd >= 0 ? 0 : errno);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The errno travels as the exit status, which holds 8 bits; EACCES, 13 on Linux, fits. A child
    // killed by a signal gives -1, which matches no errno.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The group ids (real, effective, saved, file system) of user's running wagora of root.
std::string wagoraGroupsOf(const TestUser& user, const std::string& program) {
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        std::error_code error;
        // With the error_code overload, entries that are not processes, or that have just ended,
        // give an empty path and are passed over instead of throwing. The link holds the resolved
        // path, so program must be absolute and free of links.
        if (fs::read_symlink(entry.path() / "exe", error) != program) continue;
        std::ifstream status(entry.path() / "status");
        std::string line, uid, gid;
        while (std::getline(status, line)) {
            if (line.rfind("Uid:", 0) == 0) uid = line;
            if (line.rfind("Gid:", 0) == 0) gid = line;
        }
        // The tabs on both sides stop user 100 from matching 1001. The line reads
        // "Uid:\t1001\t1001\t1001\t1001", so the real id, which comes first, has a tab on each
        // side.
        if (uid.find("\t" + std::to_string(user.uid()) + "\t") != std::string::npos) return gid;
    }
    return "";
}

class ProtectedInstall : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to add users and the group wagora";
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
        if (!fs::exists("/usr/sbin/useradd")) GTEST_SKIP() << "useradd is not installed";
        // The staged programs know this root's data directory (tests/e2e/protected_install.cmake).
        fs::remove_all(STAGING_ROOT);
        fs::create_directories(bin);
        // The players are neither root nor in its group, so they need the search permission for
        // others to reach the programs below.
        fs::permissions(STAGING_ROOT, fs::perms(0755));
        for (const char* program : {"wagora", "wg_alarm", "wg_report"}) {
            // The copies go in as plain 0755, so the setgid bit and the group that the first test
            // checks can only come from the script.
            ASSERT_EQ(runProcess({"install", "-m", "0755", std::string(STAGED_DIR) + "/" + program,
                                  bin + "/" + program})
                          .status,
                      0);
        }
        const std::string script = std::string(WAGORA_SOURCE) + "/docs/protected_install.sh";
        ProcessRun installed =
            runProcess({"env", std::string("DESTDIR=") + STAGING_ROOT, script, "/usr/bin",
                        "/var/games/wagora", std::string(WAGORA_SOURCE) + "/docs/read.me"});
        ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
        // The lookup waits until the script has run, because the group may not exist before.
        const group* entry = ::getgrnam("wagora");
        ASSERT_NE(entry, nullptr);
        wagoraGid = entry->gr_gid;
        ASSERT_TRUE(player.added() && other.added()) << "useradd failed";
    }
    // GoogleTest calls this after a skipped or failed SetUp too. The users go later, when the
    // fixture's members are destroyed.
    void TearDown() override { fs::remove_all(STAGING_ROOT); }

    // wagora in tmux as user, with his umask 077 and no WAGORA unless given.
    std::unique_ptr<TmuxSession> play(const TestUser& user, const std::string& wagora = "") {
        TmuxSession::Options options;
        options.program = "runuser";
        // env -u removes a WAGORA inherited from the environment of the test run, which would
        // otherwise choose the data directory.
        const std::string env = wagora.empty() ? "env -u WAGORA" : "env WAGORA=" + wagora;
        // The umask has to be set inside the user's shell, and exec then puts wagora in that
        // shell's place.
        options.args = {
            "-u", user.name(),
            "--", "sh",
            "-c", "umask 077; exec " + env + " COMSPEC=/usr/bin/python3 " + bin + "/wagora"};
        return std::make_unique<TmuxSession>(options);
    }

    // Each input waits for its prompt, so no key arrives before the screen that takes it. A failed
    // ASSERT returns from this function alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE. It
    // expects a data directory without accounts, as SetUp leaves it.
    static void openFirstAccount(TmuxSession& session) {
        ASSERT_TRUE(session.waitFor("WAGORA Log In")) << session.screen();
        session.type("Ann");
        session.press({"Enter"});
        ASSERT_TRUE(session.waitFor("Yours will be the first account")) << session.screen();
        session.press({"Enter"});
        ASSERT_TRUE(session.waitFor("Please enter a password:")) << session.screen();
        session.type("secret");
        session.press({"Enter"});
        ASSERT_TRUE(session.waitFor("RE-ENTER TO CONFIRM")) << session.screen();
        session.type("secret");
        session.press({"Enter"});
        ASSERT_TRUE(session.waitFor("Amount Available : $")) << session.screen();
    }

    const std::string bin = std::string(STAGING_ROOT) + "/usr/bin";
    const std::string data = std::string(STAGING_ROOT) + "/var/games/wagora";
    // The process id keeps runs at the same time apart, and the remainder bounds the name: pid
    // 1234567 gives wgplayer34567, 13 characters.
    TestUser player{"wgplayer" + std::to_string(::getpid() % 100000)};
    TestUser other{"wgother" + std::to_string(::getpid() % 100000)};
    gid_t wagoraGid = 0;
};

TEST_F(ProtectedInstall, PlayersReachTheDataOnlyThroughThePrograms) {
    struct stat st {};
    for (const char* program : {"wagora", "wg_alarm", "wg_report"}) {
        ASSERT_EQ(::stat((bin + "/" + program).c_str(), &st), 0);
        // The mask 07777 drops the file type but keeps the setgid bit, the 2 in 02755.
        EXPECT_EQ(st.st_mode & 07777, 02755u) << program;
        EXPECT_EQ(st.st_gid, wagoraGid) << program;
    }
    ASSERT_EQ(::stat(data.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 02770u);
    EXPECT_EQ(st.st_gid, wagoraGid);

    // A first login through the setgid program, with no WAGORA, no group and umask 077.
    std::unique_ptr<TmuxSession> session = play(player);
    ASSERT_NO_FATAL_FAILURE(openFirstAccount(*session));
    // The session must still be running here, since the groups are read from the live process in
    // /proc.
    EXPECT_NE(wagoraGroupsOf(player, bin + "/wagora").find(std::to_string(wagoraGid)),
              std::string::npos)
        << "the program holds the group";

    // Its files: the group's, 0660 whatever the umask, and shut to both players.
    for (const char* file : kDataFiles) {
        const std::string path = data + "/" + file;
        ASSERT_EQ(::stat(path.c_str(), &st), 0) << file;
        // An ordinary create under umask 077 would turn 0660 into 0600 and shut out the group, and
        // with it the next player's setgid program.
        EXPECT_EQ(st.st_mode & 07777, 0660u) << file;
        EXPECT_EQ(st.st_gid, wagoraGid) << file;
        for (const TestUser* user : {&player, &other}) {
            EXPECT_EQ(openErrorAs(*user, path, O_RDONLY), EACCES) << file << " " << user->name();
            EXPECT_EQ(openErrorAs(*user, path, O_RDWR), EACCES) << file << " " << user->name();
            ProcessRun cat = runProcess({"runuser", "-u", user->name(), "--", "cat", path});
            EXPECT_NE(cat.status, 0) << file;
            EXPECT_NE(cat.err.find("Permission denied"), std::string::npos) << cat.err;
        }
    }

    // System / Dos: the player's command interpreter runs without the group and cannot read the
    // files. Python, since sh and bash give up a group they did not log in with themselves.
    session->press({"M-s"});
    ASSERT_TRUE(session->waitFor("Dos")) << session->screen();
    session->type("d");
    ASSERT_TRUE(session->waitFor("for more information.")) << session->screen();
    // 'end' and 'cat' are separate arguments, so the echoed source never contains " end cat " and
    // the wait below matches only the printed result.
    session->type(
        "import subprocess as s; print('groups:', s.run(['id', '-G'], "
        "capture_output=True, text=True).stdout.strip(), 'end', 'cat', "
        "s.run(['cat', '" +
        data + "/wg_names.dat']).returncode)");
    session->press({"Enter"});
    ASSERT_TRUE(session->waitFor(" end cat ")) << session->screen();
    const std::string screen = session->screen();
    // id -G lists every group of the process, so the player's own gid standing alone shows that
    // wagora's is gone; the 1 is cat's failure status.
    EXPECT_NE(screen.find("groups: " + std::to_string(player.gid()) + " end cat 1"),
              std::string::npos)
        << screen;
    // Only the output of id is captured, so cat's error message goes straight to the screen.
    EXPECT_NE(screen.find("Permission denied"), std::string::npos) << screen;
    session->type("exit()");
    session->press({"Enter"});
    ASSERT_TRUE(session->waitFor("SYSTEM INFO")) << session->screen();
    session->press({"M-x"});
    EXPECT_EQ(session->waitForExit(), 0) << session->screen();
}

TEST_F(ProtectedInstall, AnotherDataDirectoryRunsWithThePlayersOwnRights) {
    // Ann's first login makes the protected files.
    {
        std::unique_ptr<TmuxSession> first = play(player);
        ASSERT_NO_FATAL_FAILURE(openFirstAccount(*first));
        first->press({"M-x"});
        EXPECT_EQ(first->waitForExit(), 0) << first->screen();
    }
    // Keyed by path, the snapshot also shows a file added or removed, not just changed bytes.
    std::map<std::string, std::string> before;
    for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
        before[entry.path()] = contents(entry.path());
    }

    // The other player's own directory, with a link planted to a protected file.
    const std::string own = std::string(STAGING_ROOT) + "/own";
    fs::create_directory(own);
    // The test runs as root, so the new directory would otherwise belong to root and the player
    // could not create files in it.
    ASSERT_EQ(::chown(own.c_str(), other.uid(), other.gid()), 0);
    fs::create_symlink(data + "/wg_names.dat", own + "/wg_names.dat");
    std::unique_ptr<TmuxSession> session = play(other, own);
    ASSERT_TRUE(session->waitFor("WAGORA Log In")) << session->screen();
    session->type("Ann");
    session->press({"Enter"});
    ASSERT_TRUE(session->waitFor("is not a regular file.")) << session->screen();
    EXPECT_NE(session->screen().find(own + "/wg_names.dat"), std::string::npos)
        << session->screen();
    const std::string groups = wagoraGroupsOf(other, bin + "/wagora");
    const std::string gid = std::to_string(other.gid());
    // All four ids must be the player's own. A saved id still set to wagora's would let the
    // process take the group back.
    EXPECT_EQ(groups, "Gid:\t" + gid + "\t" + gid + "\t" + gid + "\t" + gid)
        << "the group given up for good";
    session->press({"Enter"});
    ASSERT_TRUE(session->waitFor("Unable to open or create")) << session->screen();
    session->press({"Enter"});
    EXPECT_EQ(session->waitForExit(), 254) << session->screen();
    // The session is dropped before the second snapshot, so both are taken with no session open.
    session.reset();

    std::map<std::string, std::string> after;
    for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
        after[entry.path()] = contents(entry.path());
    }
    EXPECT_EQ(after, before) << "nothing protected changes";
    // The link must also survive as a link, neither replaced by a new file nor removed.
    EXPECT_TRUE(fs::is_symlink(own + "/wg_names.dat"));
}

}  // namespace
