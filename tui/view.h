// TView, the base of every view: bounds in its owner's coordinates, state, options, drawing
// through the owner chain (clipped against the owners and the views in front), colours mapped
// through the palette chain (see palettes.h), and event handling.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "tui/backend.h"
#include "tui/events.h"
#include "tui/geometry.h"
#include "tui/palettes.h"

class TGroup;

// State flags (TView::state).
enum : uint16_t {
    sfVisible = 0x0001,
    sfCursorVis = 0x0002,
    sfCursorIns = 0x0004,
    sfShadow = 0x0008,
    sfActive = 0x0010,
    sfSelected = 0x0020,
    sfFocused = 0x0040,
    sfDragging = 0x0080,
    sfDisabled = 0x0100,
    sfModal = 0x0200,
    sfExposed = 0x0800,
};

// Options (TView::options).
enum : uint16_t {
    ofSelectable = 0x0001,
    ofTopSelect = 0x0002,   // selecting the view brings it to the front (windows)
    ofFirstClick = 0x0004,  // the click that selects the view is also handled by it
    ofFramed = 0x0008,
    ofPreProcess = 0x0010,   // sees focused events before the focused view
    ofPostProcess = 0x0020,  // sees focused events after the focused view
    ofCenterX = 0x0100,
    ofCenterY = 0x0200,
    ofCentered = 0x0300,
};

// Grow modes (TView::growMode): which edges follow the owner when it changes size.
enum : uint8_t {
    gfGrowLoX = 0x01,
    gfGrowLoY = 0x02,
    gfGrowHiX = 0x04,
    gfGrowHiY = 0x08,
    gfGrowAll = 0x0F,
    gfGrowRel = 0x10,  // keep the position relative to the owner's size (windows)
};

// Drag modes of dragView.
enum : uint8_t { dmDragMove = 0x01, dmDragGrow = 0x02 };

// Help contexts of the framework.
enum : uint16_t { hcNoContext = 0, hcDragging = 1 };

// Event groups routed by TGroup.
enum : uint16_t {
    positionalEvents = evMouse,
    focusedEvents = evKeyboard | evCommand,
};

// A palette: entry i (1-based) maps colour index i. Empty: indexes pass through.
class TPalette {
public:
    TPalette() = default;
    TPalette(const uint8_t* entries, size_t count) : data_(entries, entries + count) {}
    TPalette(std::initializer_list<uint8_t> entries) : data_(entries.begin(), entries.end()) {}
    size_t size() const { return data_.size(); }
    uint8_t operator[](size_t index) const { return data_[index - 1]; }

private:
    std::vector<uint8_t> data_;
};

// Widest line a view can draw; wider views are cut.
constexpr int maxViewWidth = 1024;

// One line of cells for writeBuf/writeLine. Text is CP437 bytes.
class TDrawBuffer {
public:
    // count cells of character c (0 keeps the character) in attribute attr (0 keeps it).
    void moveChar(int indent, uint8_t c, uint8_t attr, int count);
    // Copies text; returns the number of cells written. maxCount < 0: no limit.
    int moveStr(int indent, std::string_view str, uint8_t attr, int maxCount = -1);
    // Like moveStr, but ~ toggles between the low byte of attrs (normal) and the high byte
    // (the hot letter); the tildes take no cells.
    int moveCStr(int indent, std::string_view str, uint16_t attrs);
    void putChar(int indent, uint8_t c);

    Cell* cells() { return data; }
    const Cell* cells() const { return data; }
    Cell& operator[](int i) { return data[i]; }

private:
    Cell data[maxViewWidth];
};

// Display width of a text with ~hot~ markers (the tildes take no room).
int cstrlen(std::string_view s);
// The hot letter of a ~X~ text, upper-cased; 0 when there is none.
char hotKey(std::string_view s);
// 'A'..'Z' or '0'..'9' for Alt with that key, 0 otherwise.
char getAltChar(uint16_t keyCode);

// The set of commands 0-255 that can be disabled.
using TCommandSet = std::bitset<256>;

class TView {
public:
    explicit TView(const TRect& bounds);
    virtual ~TView();
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    // --- geometry
    TRect getBounds() const { return TRect(origin, origin + size); }
    TRect getExtent() const { return TRect(0, 0, size.x, size.y); }
    TRect getClipRect() const;
    void setBounds(const TRect& bounds);
    virtual void changeBounds(const TRect& bounds);
    virtual void sizeLimits(TPoint& min, TPoint& max);
    void calcBounds(TRect& bounds, TPoint delta);
    // Moves/resizes within the size limits and redraws what the change uncovered.
    void locate(TRect bounds);
    void moveTo(int x, int y);
    TPoint makeGlobal(TPoint source) const;
    TPoint makeLocal(TPoint source) const;
    bool mouseInView(TPoint mouse) const;
    bool containsMouse(const TEvent& event) const;
    // Moves or resizes the view with the mouse until the button is released.
    void dragView(TEvent& event, uint8_t mode, TPoint minSize, TPoint maxSize);

    // --- drawing
    virtual void draw();
    void drawView();
    bool exposed() const { return (state & sfExposed) != 0; }
    // Whether the cell at local reaches the screen (not covered by views in front).
    bool isVisibleAt(TPoint local) const;
    void show();
    void hide();
    void drawShow();
    void drawHide();
    // Redraws the owner's views behind this one within r (owner coordinates).
    void drawUnderRect(const TRect& r);
    void drawUnderView(bool doShadow);

    void writeBuf(int x, int y, int w, int h, const Cell* buf);  // w * h cells, row by row
    // Takes w * h cells of b, row by row (at most the buffer's width in all).
    void writeBuf(int x, int y, int w, int h, const TDrawBuffer& b);
    void writeLine(int x, int y, int w, int h, const TDrawBuffer& b);   // the same line h times
    void writeChar(int x, int y, uint8_t c, uint8_t color, int count);  // color: palette index

    // --- colours
    virtual const TPalette& getPalette() const;
    uint8_t mapColor(uint8_t color) const;
    // Maps the low and high byte separately: (hot << 8) | normal, as moveCStr takes it.
    uint16_t getColor(uint16_t color) const;

    // --- cursor (view coordinates)
    void setCursor(int x, int y);
    void showCursor();
    void resetCursor();

    // --- state
    virtual void setState(uint16_t aState, bool enable);
    bool getState(uint16_t aState) const { return (state & aState) == aState; }
    void select();
    void focus();
    void makeFirst();
    void putInFrontOf(TView* target);
    TView* TopView();

    // --- events
    virtual void handleEvent(TEvent& event);
    virtual void getEvent(TEvent& event);
    virtual void putEvent(const TEvent& event);
    virtual bool eventAvail();
    void clearEvent(TEvent& event);
    // Waits for the next mouse event of mask (or the button release); false on release or
    // when anything but the mouse comes (that event is put back).
    bool mouseEvent(TEvent& event, uint16_t mask);
    virtual uint16_t execute();
    virtual void endModal(uint16_t command);
    virtual bool valid(uint16_t command);
    virtual uint16_t getHelpCtx();

    // --- data transfer
    virtual size_t dataSize() const;
    virtual void getData(void* rec);
    virtual void setData(const void* rec);

    // --- commands 0-255 (above 255 always enabled)
    static bool commandEnabled(uint16_t command);
    static void enableCommand(uint16_t command);
    static void disableCommand(uint16_t command);
    static void setCommands(const TCommandSet& commands);

    TGroup* owner = nullptr;
    TPoint origin;
    TPoint size;
    TPoint cursor;
    uint16_t state = sfVisible;
    uint16_t options = 0;
    uint16_t eventMask = evMouseDown | evKeyDown | evCommand | evMouseWheel;
    uint8_t growMode = 0;
    uint8_t dragMode = dmDragMove;
    uint16_t helpCtx = hcNoContext;

    // Program-wide: shadow width (2, or 1 in the 8x8-font mode) and height, shadow attribute,
    // the attribute of a colour index that a palette does not map.
    static TPoint shadowSize;
    static uint8_t shadowAttr;
    static uint8_t errorAttr;
    static TCommandSet curCommandSet;
    // Set when the command set changes; the program's idle tells the views (cmCommandSetChanged).
    static bool commandSetChanged;
    // The innermost modal view while execView runs one.
    static TView* theTopView;

private:
    void writeCells(int x, int y, int count, const Cell* cells);
};

// Sends an event to receiver; returns the view that handled it (its clearEvent sets infoPtr to
// itself), or nullptr.
TView* message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr);
// Removes the view from its owner and deletes it.
void destroy(TView* view);
