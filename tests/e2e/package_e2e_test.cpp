// The Debian package of this build as a new machine gets it: made by CPack and passed by
// lintian, unpacked with dpkg -x into a scratch root, its manual pages rendered and its programs
// run from there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "tests/e2e/tmux_harness.h"
#include "tests/unit/child_process.h"
#include "tests/unit/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

std::string binDir() {
    const char* bin = std::getenv("WAGORA_BIN_DIR");
    return bin ? bin : ".";
}

// Makes the package of this build in out and returns its path, or "" with the failure added.
std::string makePackage(const std::string& out) {
    ProcessRun run =
        runProcess({CPACK_COMMAND, "--config", binDir() + "/CPackConfig.cmake", "-B", out});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    for (const fs::directory_entry& entry : fs::directory_iterator(out)) {
        if (entry.path().extension() == ".deb") return entry.path().string();
    }
    ADD_FAILURE() << "no .deb in " << out << "\n" << run.out;
    return "";
}

// Every regular file under root, as a path relative to it.
std::set<std::string> filesUnder(const std::string& root) {
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).string());
    }
    return files;
}

TEST(Package, UnpackedProgramsAndPagesWork) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    ScratchDir scratch;
    const std::string deb = makePackage(scratch.file("out"));
    ASSERT_FALSE(deb.empty());
    const std::string root = scratch.file("root");
    ProcessRun unpacked = runProcess({"dpkg", "-x", deb, root});
    ASSERT_EQ(unpacked.status, 0) << unpacked.err;

    const std::set<std::string> expected = {
        "usr/bin/wagora",
        "usr/bin/wg_alarm",
        "usr/bin/wg_check",
        "usr/bin/wg_report",
        "usr/share/doc/wagora/changelog.gz",
        "usr/share/doc/wagora/copyright",
        "usr/share/man/man1/wg_report.1.gz",
        "usr/share/man/man6/wagora.6.gz",
        "usr/share/man/man6/wg_alarm.6.gz",
        "usr/share/man/man8/wg_check.8.gz",
        "usr/share/wagora/read.me",
    };
    const std::set<std::string> files = filesUnder(root);
    EXPECT_EQ(files, expected);

    // Debian's own checker finds nothing it calls an error (its hints are left).
    ProcessRun lintian = runProcess({"lintian", "--fail-on", "error", deb});
    EXPECT_EQ(lintian.status, 0) << lintian.out << lintian.err;
    EXPECT_EQ(lintian.out.find("E: "), std::string::npos) << lintian.out;

    // The protected install is the maintainer scripts' work: the group and the programs' mode
    // exist only on the installed machine.
    ProcessRun postinst = runProcess({"dpkg-deb", "--info", deb, "postinst"});
    EXPECT_NE(postinst.out.find("for program in wagora wg_alarm wg_report; do"), std::string::npos)
        << postinst.out;
    EXPECT_NE(postinst.out.find("dpkg-statoverride --update --add root wagora 2755"),
              std::string::npos)
        << postinst.out;
    EXPECT_NE(postinst.out.find("install -d -o root -g wagora -m 2770 /var/games/wagora"),
              std::string::npos)
        << postinst.out;
    ProcessRun postrm = runProcess({"dpkg-deb", "--info", deb, "postrm"});
    EXPECT_NE(postrm.out.find("rm -rf /var/games/wagora"), std::string::npos) << postrm.out;

    // The dependencies come from what the programs link, so ncurses is among them.
    ProcessRun depends = runProcess({"dpkg-deb", "--field", deb, "Depends"});
    EXPECT_NE(depends.out.find("libncursesw6"), std::string::npos) << depends.out;

    for (const std::string& file : files) {
        if (file.find("/man/") == std::string::npos) continue;
        SCOPED_TRACE(file);
        ProcessRun page = runProcess({"man", "--warnings", "-l", root + "/" + file},
                                     {{"MANWIDTH", "80"}, {"LANG", "C.UTF-8"}});
        EXPECT_EQ(page.status, 0);
        EXPECT_EQ(page.err, "");  // groff's warnings about the markup
        EXPECT_NE(page.out.find("SYNOPSIS"), std::string::npos) << page.out;
    }

    ProcessRun usage = runProcess({root + "/usr/bin/wg_alarm"});
    EXPECT_EQ(usage.status, 255);
    EXPECT_EQ(usage.out, "Usage:  wg_alarm [-w] [--wait SECONDS] <id#>\n");

    // A directory where no station has started: nothing to check, and the setup file is named.
    ScratchDir empty;
    ProcessRun check = runProcess({root + "/usr/bin/wg_check", empty.path()});
    EXPECT_EQ(check.status, 2);
    EXPECT_EQ(check.out, "");
    EXPECT_EQ(check.err, "wg_check: cannot read " + empty.file("wg_setup.dat") +
                             ": No such file or directory\n");

    ProcessRun report = runProcess({root + "/usr/bin/wg_report", empty.path()});
    EXPECT_EQ(report.status, 2);
    EXPECT_EQ(report.err, "wg_report: cannot read " + empty.file("wg_setup.dat") +
                              ": No such file or directory\n");

    ScratchDir data;
    TmuxSession::Options options;
    options.program = root + "/usr/bin/wagora";
    options.env = {{"WAGORA", data.path()}};
    TmuxSession session(options);
    ASSERT_TRUE(session.started());
    EXPECT_TRUE(session.waitFor("WAGORA Log In")) << session.screen();
    session.press({"Escape"});
    EXPECT_EQ(session.waitForExit(), 0) << session.screen();
}

}  // namespace
