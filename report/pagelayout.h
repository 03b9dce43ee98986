#pragma once
// Where the controls of a page stand in the window, as the pages were first
// arranged: pixel positions, the columns, the widths of the edit boxes, the
// group and section titles. The window builds its lines from these (fields
// on one y stand on one line, left to right by x); the report groups the
// inputs under the titles. What a control is comes from pages/controls.h.

#include "pages/controls.h"

#include <string>
#include <vector>

namespace brolk::ui {

// The left and middle input columns and the result column (for ZMK pages:
// the row-count/basin block is Left, the structure block Middle).
enum class Column { Left, Middle, Result };

struct FieldPlace {
    std::string name; // window name, "Edit9"
    Column column = Column::Left;
    int x = 0; // left top corner of the edit box, pixels
    int y = 0;
    int width = 65;         // width of the edit box
    bool white = false;     // an output field that stands out on a white background
    bool focusable = false; // a message field the user can click into
};

// A group or section title standing on the page.
struct TitlePlace {
    std::string text;
    Column column = Column::Left;
    int x = 0;
    int y = 0;
    bool section = false; // "ZADANI", "DIMENZOVANI", "VYVARU": large teal titles
};

struct PageLayout {
    std::vector<FieldPlace> fields; // every field of the page's control table
    std::vector<TitlePlace> titles;
    int buttonX = 0, buttonY = 0, buttonW = 0, buttonH = 0;
    int radioY = 0; // top of the coefficient group, where it has one

    // nullptr for a control the page does not have.
    const FieldPlace* place(const std::string& field) const;
};

const PageLayout& pageLayout(pages::PageId page);

} // namespace brolk::ui
