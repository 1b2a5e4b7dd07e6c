// Keystroke to screen: the processing of a key from the event to the flushed screen, in the
// program's own event loops on the memory backend, with the application (menu bar, information
// panel, clock, hint status line) around. Every key is followed by a moment without events, as
// a typist leaves one, so the idle work and its flush are counted too. Budget: under 1 ms a key.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/budget_reporter.h"
#include "shell/app.h"
#include "shell/commands.h"
#include "shell/paths.h"
#include "shell/setup_record.h"
#include "tests/unit/scratch_dir.h"
#include "tui/button.h"
#include "tui/cluster.h"
#include "tui/collection.h"
#include "tui/desktop.h"
#include "tui/dialog.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/list_viewer.h"
#include "tui/memory_backend.h"
#include "tui/scroll_bar.h"

namespace {

// The application at its main screen after the first login in a fresh data directory.
struct Station {
    ScratchDir dir;
    MemoryBackend screen{80, 25};
    std::unique_ptr<TBettingApp> app;

    Station() {
        ::setenv("WAGORA", dir.path().c_str(), 1);
        buildPaths();
        loadSetup();
        screen.type("Bench\n").type("\n").type("secret\n").type("secret\n");
        app = std::make_unique<TBettingApp>(&screen);
    }
};

Station* station = nullptr;

// Scripts the keys, each followed by a pause.
void script(const std::vector<TEvent>& keys) {
    for (const TEvent& e : keys) station->screen.event(e).pause();
}

// Every key measured changes the screen; fewer changed cells than keys in the last batch mean
// the script no longer drives the views it is meant to.
void checkScreenChanged(benchmark::State& state, long cellsBefore, int keys) {
    if (station->screen.cellsWritten - cellsBefore < keys)
        state.SkipWithError("the keys did not change the screen");
}

TEvent key(uint16_t code) {
    return TEvent::key(code, code < 0x100 ? static_cast<uint8_t>(code) : 0);
}

TEvent alt(char c) {
    return TEvent::key(altKey(c), 0, kmAlt);
}

// A dialog with the common controls: a name line, check boxes, a list box of 256 lines with its
// scroll bar, OK and Cancel. It lies on the desktop, in front of the information panel.
class SampleDialog {
public:
    static constexpr int kLines = 256;

    SampleDialog() {
        for (int i = 1; i <= kLines; ++i) {
            char text[48];
            std::snprintf(text, sizeof text, "%03d  Rain on the club day", i);
            lines.insert(newStr(text));
        }
        dialog = new TDialog(TRect(4, 1, 76, 22), "Sample");
        name = new TInputLine(TRect(10, 2, 42, 3), 81);
        dialog->insert(name);
        dialog->insert(new TLabel(TRect(2, 2, 10, 3), "~N~ame", name));
        auto* options = new TCheckBoxes(TRect(3, 5, 36, 9),
                                        {"~P~rivate", "~R~eferee", "~C~losed", "~S~ettled"});
        dialog->insert(options);
        dialog->insert(new TLabel(TRect(2, 4, 20, 5), "~O~ptions", options));
        auto* bar = new TScrollBar(TRect(67, 5, 68, 17));
        list = new TListBox(TRect(40, 5, 67, 17), 1, bar);
        list->newList(&lines);
        dialog->insert(list);
        dialog->insert(bar);
        dialog->insert(new TLabel(TRect(39, 4, 60, 5), "~L~ines", list));
        dialog->insert(new TButton(TRect(20, 18, 32, 20), "O~K~", cmOK, bfDefault));
        dialog->insert(new TButton(TRect(36, 18, 48, 20), "Cancel", cmCancel, bfNormal));
        TProgram::deskTop->insert(dialog);
    }
    ~SampleDialog() { destroy(dialog); }
    SampleDialog(const SampleDialog&) = delete;
    SampleDialog& operator=(const SampleDialog&) = delete;

    // Runs the dialog modally through the keys scripted so far and an Esc that ends it.
    void run() {
        station->screen.key(kbEsc);
        TProgram::application->execView(dialog);
    }

    TCollection lines{kLines, 16};
    TDialog* dialog;
    TInputLine* name;
    TListBox* list;
};

// Keys of one kind in the sample dialog, the given ones in turn. A batch is one modal run of
// the dialog: its start and the closing Esc are counted in with the keys.
void dialogKey(benchmark::State& state, std::vector<TEvent> kinds, int batch,
               void (*prepare)(SampleDialog&)) {
    SampleDialog d;
    std::vector<TEvent> keys;
    for (int i = 0; i < batch; ++i) keys.push_back(kinds[i % kinds.size()]);
    long cellsBefore = 0;
    while (state.KeepRunningBatch(batch)) {
        state.PauseTiming();
        prepare(d);
        script(keys);
        cellsBefore = station->screen.cellsWritten;
        state.ResumeTiming();
        d.run();
    }
    checkScreenChanged(state, cellsBefore, batch);
    state.SetLabel("a key");
}

// Keys in the application's main loop: opening once a batch, then step as one iteration again
// and again, then closing and the quit that ends the loop. Opening and closing are counted in.
void appKeys(benchmark::State& state, std::vector<TEvent> opening, std::vector<TEvent> step,
             std::vector<TEvent> closing, int batch, const char* label) {
    long cellsBefore = 0;
    while (state.KeepRunningBatch(batch)) {
        state.PauseTiming();
        script(opening);
        for (int i = 0; i < batch; ++i) script(step);
        script(closing);
        station->screen.command(cmQuit);
        cellsBefore = station->screen.cellsWritten;
        state.ResumeTiming();
        station->app->run();
    }
    checkScreenChanged(state, cellsBefore, batch * static_cast<int>(step.size()));
    state.SetLabel(label);
}

void registerBenchmarks() {
    using benchmark::RegisterBenchmark;
    auto typing = [](SampleDialog& d) {
        d.name->select();
        d.name->setText("");
    };
    auto nothing = [](SampleDialog&) {};
    auto listTop = [](SampleDialog& d) {
        d.list->select();
        d.list->focusItem(0);
    };
    using Events = std::vector<TEvent>;
    Events letters;
    for (char c = 'a'; c <= 'z'; ++c) letters.push_back(key(c));
    std::vector<benchmark::internal::Benchmark*> all{
        // The line holds 80 characters and shows 30, so typing also scrolls it.
        RegisterBenchmark("dialog/character typed", dialogKey, letters, 64, +typing),
        RegisterBenchmark("dialog/Tab", dialogKey, Events{key(kbTab)}, 128, +nothing),
        RegisterBenchmark("dialog/Down in the list", dialogKey, Events{key(kbDown)},
                          SampleDialog::kLines - 1, +listTop),
        RegisterBenchmark("menu/open and close", appKeys, Events{},
                          Events{alt('S'), key(kbEsc), key(kbEsc)}, Events{}, 64,
                          "Alt-S Esc Esc, the three keys together"),
        RegisterBenchmark("menu/Right to the next title", appKeys, Events{alt('S')},
                          Events{key(kbRight)}, Events{key(kbEsc), key(kbEsc)}, 128, "a key"),
        RegisterBenchmark("System Configuration/Tab", appKeys, Events{TEvent::command(cmConfigure)},
                          Events{key(kbTab)}, Events{key(kbEsc)}, 128, "a key"),
    };
    for (auto* b : all) b->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
    Station s;
    if (!s.screen.scriptDone()) {
        std::fputs("bench_keys: the first login did not reach the main screen\n", stderr);
        return 1;
    }
    station = &s;
    registerBenchmarks();
    int status = runWithBudget(argc, argv, "keystroke to screen", 1e-3);
    station = nullptr;
    return status;
}
