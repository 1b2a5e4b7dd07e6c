// Small views and an application that records commands, for the framework's headless tests.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "tui/desktop.h"
#include "tui/dialog.h"
#include "tui/memory_backend.h"
#include "tui/menu.h"
#include "tui/program.h"
#include "tui/scroll_bar.h"
#include "tui/scroller.h"
#include "tui/status_line.h"
#include "tui/window.h"

// A selectable view carrying `bytes` bytes of data; it fills itself with its letter.
struct Field : TView {
    Field(const TRect& r, char aLetter, size_t bytes = 0) : TView(r), letter(aLetter), data(bytes) {
        options |= ofSelectable;
    }
    void draw() override { writeChar(0, 0, static_cast<uint8_t>(letter), 1, size.x); }
    size_t dataSize() const override { return data.size(); }
    void getData(void* rec) override {
        if (!data.empty()) std::memcpy(rec, data.data(), data.size());
    }
    void setData(const void* rec) override {
        if (!data.empty()) std::memcpy(data.data(), rec, data.size());
    }
    void handleEvent(TEvent& e) override {
        TView::handleEvent(e);
        if (e.what == evKeyDown) keys.push_back(e.keyDown.keyCode);
    }
    char letter;
    std::vector<uint8_t> data;
    std::vector<uint16_t> keys;
};

// Presses itself (cmOK) when the dialog broadcasts cmDefault, as the default button does.
struct DefaultButton : TView {
    explicit DefaultButton(const TRect& r, uint16_t aCommand = cmOK) : TView(r), command(aCommand) {
        eventMask |= evBroadcast;
    }
    void handleEvent(TEvent& e) override {
        TView::handleEvent(e);
        if (e.what == evBroadcast && e.message.command == cmDefault) {
            putEvent(TEvent::command(command));
            clearEvent(e);
        }
    }
    uint16_t command;
};

// An application that records every command that reaches it unhandled, and counts idle calls.
struct RecordingApp : TApplication {
    explicit RecordingApp(MemoryBackend* b, TProgInit init = {})
        : TApplication(b, std::move(init)) {}
    void handleEvent(TEvent& e) override {
        TApplication::handleEvent(e);
        if (e.what == evCommand) {
            commands.push_back(e.message.command);
            clearEvent(e);
        }
    }
    void idle() override {
        ++idles;
        TApplication::idle();
    }
    std::vector<uint16_t> commands;
    int idles = 0;
};

inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}
