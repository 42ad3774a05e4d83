// The tab-text form of the view export, in memory.
#include "views/export.h"

#include <string>

#include "model/view_flags.h"

uint8_t export_mode;

static std::string out;
static int out_col, out_row;

int export_cell(int column, int row, const char *text, int) {
    if (!export_mode) return 0;
    // A days-down pass paints with columns and rows exchanged; the text
    // keeps the page as it stands on the screen.
    if (swapped_axes == 2) {
        int t = column;
        column = row;
        row = t;
    }
    while (out_row < row) {
        out += "\n";
        out_col = 0;
        out_row++;
    }
    while (out_col < column) {
        out += "\t";
        out_col++;
    }
    if (text && text[0]) out += text;
    return 1;
}

const char *export_text() {
    return out.c_str();
}

void export_reset() {
    out.clear();
    out_col = out_row = 0;
}
