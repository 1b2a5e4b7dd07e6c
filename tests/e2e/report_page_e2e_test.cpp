// wg_report's page as a browser shows it: headless Chromium loads the page of this build's
// wg_report and its document holds the three tables and the chart, with nothing said on the
// console (where Chromium reports markup it had to reject, such as an SVG bar of negative
// width); at a phone's width and a desktop's the standings need no sideways scrolling and the
// chart shows every name whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/unit/check_data_dir.h"
#include "tests/unit/child_process.h"

namespace {

std::string binDir() {
    const char* bin = std::getenv("WAGORA_BIN_DIR");
    return bin ? bin : ".";
}

// Chromium's path from PATH, "" when it is not installed.
std::string chromium() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin";
    for (size_t start = 0; start <= dirs.size();) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::filesystem::path candidate =
            std::filesystem::path(dirs.substr(start, end - start)) / "chromium";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return "";
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The part of text from the first start to the end that follows it.
std::string between(const std::string& text, const std::string& start, const std::string& end) {
    const size_t from = text.find(start);
    if (from == std::string::npos) return "";
    return text.substr(from, text.find(end, from) - from);
}

// What Chromium makes of a file: its DOM once loaded, in a window width pixels wide.
ProcessRun shownBy(const std::string& browser, const std::string& file, const ScratchDir& scratch,
                   int width) {
    return runProcess({"timeout", "60", browser, "--headless", "--no-sandbox", "--disable-gpu",
                       "--disable-quic", "--no-first-run", "--disable-background-networking",
                       "--disable-component-update", "--disable-sync",
                       "--user-data-dir=" + scratch.file("profile"), "--enable-logging=stderr",
                       "--v=0", "--window-size=" + std::to_string(width) + ",900",
                       "--virtual-time-budget=5000", "--dump-dom", "file://" + file});
}

// A script for a copy of the page that writes, once the page is laid out, a line for each
// standings cell that lies beyond the window or is hidden among Free, Staked and Total, for the
// standings scrolling sideways, and for each name of the chart cut by the chart's edge.
constexpr const char* kMeasuring = R"(<script>
addEventListener('load', () => {
  const out = [];
  const width = document.documentElement.clientWidth;
  const table = document.getElementById('standings-table');
  const frame = table.parentElement;
  if (frame.scrollWidth > frame.clientWidth) out.push('scrolls ' + frame.scrollWidth);
  if (document.documentElement.scrollWidth > width) out.push('page scrolls');
  for (const row of table.rows) {
    for (const cell of row.cells) {
      const box = cell.getBoundingClientRect();
      if (box.width > 0 && box.right > width + 0.5) out.push('beyond ' + cell.textContent);
    }
    for (const k of [3, 4, 5]) {
      if (row.cells.length > k && row.cells[k].getBoundingClientRect().width == 0)
        out.push('hidden ' + row.cells[k].textContent);
    }
  }
  const svg = document.querySelector('.chart svg');
  const view = svg.viewBox.baseVal;
  for (const text of svg.querySelectorAll('text')) {
    const box = text.getBBox();
    if (box.x < view.x || box.x + box.width > view.x + view.width) out.push('cut ' + text.textContent);
  }
  const pre = document.createElement('pre');
  pre.id = 'measured';
  pre.textContent = out.join('|');
  document.body.append(pre);
});
</script>)";

TEST(ReportPage, ChromiumShowsTheTablesAndTheChartAndLogsNoConsoleError) {
    const std::string browser = chromium();
    if (browser.empty()) GTEST_SKIP() << "chromium is not installed (make deps installs it)";
    CheckDataDir data;
    data.players[2].freeFunds = -30;  // a total below zero: Bob's bar has no length
    data.write();
    ScratchDir scratch;
    const std::string page = scratch.file("wagora.html");
    ProcessRun made = runProcess({binDir() + "/wg_report", "--html", page, data.dir.path()});
    ASSERT_EQ(made.status, 0) << made.err;

    ProcessRun shown = runProcess(
        {"timeout", "60", browser, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
         "--no-first-run", "--disable-background-networking", "--disable-component-update",
         "--disable-sync", "--user-data-dir=" + scratch.file("profile"), "--enable-logging=stderr",
         "--v=0", "--dump-dom", "file://" + page});
    ASSERT_EQ(shown.status, 0) << shown.err;
    const std::string& dom = shown.out;
    for (const char* table : {"standings-table", "open-table", "results-table"}) {
        EXPECT_NE(dom.find("<table id=\"" + std::string(table) + "\">"), std::string::npos)
            << table << "\n"
            << dom;
    }
    const std::string chart = between(dom, "<svg", "</svg>");
    const std::string standings = between(dom, "<table id=\"standings-table\">", "</table>");
    EXPECT_EQ(count(chart, "<rect "), 3u) << "a bar for each player\n" << dom;
    for (const char* name : {">Boss<", ">Alice<", ">Bob<"}) {
        EXPECT_EQ(count(chart, name), 1u) << name << "\n" << chart;
        EXPECT_EQ(count(standings, name), 1u) << name << "\n" << standings;
    }
    EXPECT_EQ(count(shown.err, ":CONSOLE"), 0u) << shown.err;
}

TEST(ReportPage, AtAPhonesWidthAndADesktopsTheStandingsAndTheNamesShowWhole) {
    const std::string browser = chromium();
    if (browser.empty()) GTEST_SKIP() << "chromium is not installed (make deps installs it)";
    CheckDataDir data;
    std::strcpy(data.players[1].name, "Bartholomew Fitzgeraldso");  // 24 letters, the longest
    std::strcpy(data.players[2].name, "=HYPERLINK(\"http://x\")");
    data.players[0].freeFunds = 99999.99f;
    data.write();
    ScratchDir scratch;
    const std::string page = scratch.file("wagora.html");
    ProcessRun made = runProcess({binDir() + "/wg_report", "--html", page, data.dir.path()});
    ASSERT_EQ(made.status, 0) << made.err;
    std::ifstream in(page);
    std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    html.insert(html.rfind("</body>"), kMeasuring);
    const std::string measured = scratch.file("measured.html");
    std::ofstream(measured) << html;

    for (int width : {390, 1280}) {
        SCOPED_TRACE(width);
        ProcessRun shown = shownBy(browser, measured, scratch, width);
        ASSERT_EQ(shown.status, 0) << shown.err;
        const std::string start = "<pre id=\"measured\">";
        EXPECT_EQ(between(shown.out, start, "</pre>"), start) << shown.out;
    }
}

}  // namespace
