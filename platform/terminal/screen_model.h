// The model of the inner terminal's screen, kept from everything the inner
// program writes; cells are read as Unicode cells or as PC text cells.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_modes.h"
#include "platform/terminal/vterm_library.h"

// Drops the parameter bytes that libvterm cannot take (beyond the 15th
// separator of a control sequence); returns the bytes to parse.
std::string_view guard_csi(OutputScanner& scanner, const char* bytes, size_t length, std::string& filtered);

// How a row of the screen begins.
enum class RowStart : uint8_t {
    line,      // a line of its own: written from its start, or blank
    continued, // text ran on into it from the row above (the terminal wrapped)
    unknown,   // the screen changed size since the row was written: its start may lie above
};

struct ScreenModel {
    // libvterm's functions (vterm_library()): whoever makes a model has
    // made sure the library is there.
    const VtermLibrary* lib = nullptr;
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    VTermState* state = nullptr;
    int rows = 0;
    int cols = 0;
    bool cursor_visible = true;
    // A character was written in the last column and the cursor waits
    // there for the next one to wrap: it stands past the right edge.
    bool cursor_past_edge = false;
    bool edge_written = false; // since the cursor last moved
    // How each row begins, for the screen shown and for the other one
    // (the alternate screen while the normal one is shown, and back).
    std::vector<RowStart> row_starts;
    std::vector<RowStart> other_row_starts;
    uint64_t changes = 0; // counts every change of the cells
    // The one scan of the inner output, and what it follows.
    OutputScanner scanner;
    InnerModes inner;
    // Long runs of plain lines are fed from the last screenful only (same
    // cells, far less work); tests switch it off to compare.
    bool skip_scrolled_text = true;

    ScreenModel(int rows, int cols);
    ~ScreenModel();
    ScreenModel(const ScreenModel&) = delete;
    ScreenModel& operator=(const ScreenModel&) = delete;
};

// Parses the inner program's output into the model.
void model_feed(ScreenModel& model, const char* bytes, size_t length);
void model_resize(ScreenModel& model, int rows, int cols);
VTermPos model_cursor(const ScreenModel& model);
// The cell at (row, col); rows and columns outside the screen read as blanks.
VTermScreenCell model_cell(const ScreenModel& model, int row, int col);

// How the row begins; rows outside the screen begin lines.
RowStart model_row_start(const ScreenModel& model, int row);

// The PC text cell: code page 437 character in the low byte, attribute in
// the high byte.
uint16_t model_pc_cell(const ScreenModel& model, int row, int col);
uint8_t pc_attribute_of(const ScreenModel& model, const VTermScreenCell& cell);
