#include "app/read_me.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tui/desktop.h"
#include "tui/memory_backend.h"
#include "tui/program.h"
#include "tui/scroll_bar.h"

namespace {

using Lines = std::vector<std::string>;

Lines splitTextLines(std::string contents) {
    const TextLines lines(std::move(contents));
    Lines out;
    for (int i = 0; i < lines.count(); ++i) out.emplace_back(lines.line(i));
    return out;
}

TEST(TextLines, LineEndsAndEmptyLines) {
    struct Case {
        const char* name;
        std::string contents;
        Lines lines;
    };
    const Case cases[] = {
        {"final line feed", "one\ntwo\nthree\n", {"one", "two", "three"}},
        {"no final line feed", "one\ntwo\nthree", {"one", "two", "three"}},
        {"CR LF", "one\r\ntwo\r\nthree\r\n", {"one", "two", "three"}},
        {"empty file", "", {}},
        {"one empty line", "\n", {""}},
        {"empty lines kept", "a\n\n\nb\n", {"a", "", "", "b"}},
        {"lone CR stays", "a\rb\n", {"a\rb"}},
        {"CR at the end stays", "a\r", {"a\r"}},
        {"NUL shows as a blank", std::string("a\0b", 3), {"a b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitTextLines(c.contents), c.lines) << c.name;
}

TEST(TextLines, LongLinesLoseNoCharacter) {
    std::string text;
    for (int i = 0; i < 600; ++i) text.push_back(static_cast<char>('!' + i % 90));
    const std::string a = text.substr(0, 256), b = text.substr(256, 256), c = text.substr(512);

    EXPECT_EQ(splitTextLines(text + "\nnext\n"), (Lines{a, b, c, "next"}));
    // Exactly 256 characters: the line feed after them ends the line as usual.
    EXPECT_EQ(splitTextLines(a + "\nnext"), (Lines{a, "next"}));
    EXPECT_EQ(splitTextLines(a + "\r\nnext"), (Lines{a, "next"}));
    EXPECT_EQ(splitTextLines(a + b + "\n"), (Lines{a, b}));
    // The character right after a cut is the first of the next line, even a carriage return.
    EXPECT_EQ(splitTextLines(a + "\rx\n"), (Lines{a, "\rx"}));
}

class ReadMeTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetReadMeForTests();
        char pattern[] = "/tmp/wg_readme_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/read.me";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void write(const std::string& contents) { std::ofstream(path, std::ios::binary) << contents; }
    // The read-me window over the whole desktop, as the Help / File command opens it.
    static TReadMeWindow* open(const std::string& file) {
        auto* w = new TReadMeWindow(TProgram::deskTop->getExtent(), file);
        if (TProgram::application->validView(w)) TProgram::deskTop->insert(w);
        return w;
    }
    // Row r of the viewer (screen row r + 2, columns 1-78), without trailing blanks.
    static std::string viewerRow(const MemoryBackend& be, int r) {
        std::string row;
        for (int x = 1; x < 79; ++x) row.push_back(static_cast<char>(be.charAt(x, r + 2)));
        row.erase(row.find_last_not_of(' ') + 1);
        return row;
    }

    std::string dir;
    std::string path;
};

TEST_F(ReadMeTest, ShowsTheLinesWhateverTheLineEnds) {
    for (const char* contents :
         {"one\ntwo\nthree\n", "one\ntwo\nthree", "one\r\ntwo\r\nthree\r\n"}) {
        write(contents);
        MemoryBackend be;
        TFileViewer* viewer = nullptr;
        be.check([&](const MemoryBackend& be) {
            EXPECT_EQ(viewer->lineCount(), 3);
            EXPECT_EQ(viewerRow(be, 0), "one");
            EXPECT_EQ(viewerRow(be, 1), "two");
            EXPECT_EQ(viewerRow(be, 2), "three");
            EXPECT_EQ(viewerRow(be, 3), "");
            EXPECT_EQ(be.attrAt(1, 2), 0x1E);
        });
        TApplication app(&be);
        viewer = open(path)->viewer;
        app.run();
        EXPECT_TRUE(be.scriptDone()) << contents;
    }
}

TEST_F(ReadMeTest, WindowCoversTheDesktopWithThePathAsTitle) {
    write("");
    MemoryBackend be;
    TApplication app(&be);
    TReadMeWindow* w = open(path);
    EXPECT_EQ(w->getBounds(), TRect(0, 0, 80, 23));
    EXPECT_EQ(w->viewer->getBounds(), TRect(1, 1, 79, 22));
    EXPECT_EQ(w->title, path);
    EXPECT_EQ(w->viewer->lineCount(), 0);
    EXPECT_TRUE(w->valid(cmValid));
    EXPECT_EQ(w->viewer->vScrollBar->value, 0);
    EXPECT_EQ(w->viewer->hScrollBar->value, 0);
}

TEST_F(ReadMeTest, HorizontalScrollingStopsAtTheLongestLine) {
    std::string wide;
    for (int i = 0; i < 80; ++i) wide.push_back(static_cast<char>('A' + i % 26));
    write(wide + "\nab\na\n");
    MemoryBackend be;
    be.check([&](const MemoryBackend& be) {
          EXPECT_EQ(viewerRow(be, 0), wide.substr(0, 78));
          EXPECT_EQ(viewerRow(be, 1), "ab");
      })
        .key(kbRight)
        .key(kbRight)
        .key(kbRight)  // beyond the limit: nothing moves
        .check([&](const MemoryBackend& be) {
            EXPECT_EQ(viewerRow(be, 0), wide.substr(2));
            EXPECT_EQ(viewerRow(be, 1), "");  // exactly as long as the offset
            EXPECT_EQ(viewerRow(be, 2), "");  // shorter than the offset
        });
    TApplication app(&be);
    TReadMeWindow* w = open(path);
    EXPECT_EQ(w->viewer->longestLine(), 80);
    app.run();
    EXPECT_TRUE(be.scriptDone());
}

TEST_F(ReadMeTest, VerticalScrollingStopsAtTheLastLine) {
    std::string text;
    for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + "\n";
    write(text);
    MemoryBackend be;
    be.key(kbCtrlEnd).check([](const MemoryBackend& be) {
        // 21 rows: the last page starts with line 10.
        EXPECT_EQ(viewerRow(be, 0), "line 10");
        EXPECT_EQ(viewerRow(be, 20), "line 30");
    });
    TApplication app(&be);
    open(path);
    app.run();
    EXPECT_TRUE(be.scriptDone());
}

TEST_F(ReadMeTest, WindowsAreNumberedFromZero) {
    write("text\n");
    MemoryBackend be;
    TApplication app(&be);
    TReadMeWindow* first = open(path);
    EXPECT_EQ(first->number, 0);
    destroy(first);
    TReadMeWindow* second = open(path);
    EXPECT_EQ(second->number, 1);
    EXPECT_EQ(readMeWindowCount, 2);
}

TEST_F(ReadMeTest, MissingFileShowsTheMessageAndLeavesNoWindow) {
    for (const std::string& file : {path, dir /* a directory is no file */}) {
        MemoryBackend be;
        be.check([](const MemoryBackend& be) {
              EXPECT_NE(be.text().find("Invalid drive or directory"), std::string::npos);
          }).key(kbEnter);
        TApplication app(&be);
        const size_t before = TProgram::deskTop->views().size();
        auto* w = new TReadMeWindow(TProgram::deskTop->getExtent(), file);
        EXPECT_TRUE(be.scriptDone()) << file;
        EXPECT_FALSE(w->valid(cmValid));
        EXPECT_EQ(app.validView(w), nullptr);
        EXPECT_EQ(TProgram::deskTop->views().size(), before);
    }
}

}  // namespace
