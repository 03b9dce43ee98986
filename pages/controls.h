#pragma once
// The controls of the eight calculation pages, described once. The window
// builds its pages from these tables, the reset writes their defaults, the
// project file and brolk-cli find fields by their names here.

#include "core/numbers.h"

#include <cstdint>
#include <string>
#include <vector>

namespace brolk::pages {

enum class PageId { VmkOv, VmkDv, VmkSmOv, VmkSmDv, ZmkOv, ZmkDv, ZmkSmOv, ZmkSmDv };

enum class FieldKind {
    Input,   // the user types it
    Output,  // disabled, written by the page's calculation
    Message, // the red message field of a VMK page
    Fixed,   // disabled input that always shows its default (chute side slope)
};

// A control as pages, files and brolk-cli know it; where it stands on the
// page is the window's business.
struct FieldControl {
    std::string name;        // window name, "Edit9"
    std::string symbol;      // label as rich text, "Q<sub>min</sub>"; empty for message fields
    std::string unit;        // "m", "m/s", "m³/s", "rad" or ""
    std::string defaultText; // text after the reset ("", "1.05", "1", "13", "0")
    FieldKind kind = FieldKind::Input;
    core::Reading reading = core::Reading::Required; // for inputs
    std::string note;                                // text after the unit, "(<=35)", "(<4)"
};

struct RadioControl {
    std::string name;    // "RadioGroup1"
    std::string caption; // "Soucinitel prepadu"
    std::vector<std::string> items;
    std::string item2Field; // "Edit72": the given coefficient m
    std::string item3Field; // "Edit73": the crest thickness t
};

struct GridControl {
    std::string name; // "StringGrid1"
    bool input = false;
    std::vector<std::string> headers; // row 0, exact texts
    int initialRows = 0;              // row count after the reset, header included
};

struct PageControls {
    PageId id;
    std::string idText;     // "VMK-OV"
    std::string tabCaption; // "VMK- OV"
    std::string sheetName;  // "TabSheet1"
    std::string buttonName; // "Navrh_Qn"
    std::string buttonCaption;
    std::vector<FieldControl> fields; // every edit field of the page, message field included
    std::vector<RadioControl> radios; // zero or one
    std::vector<GridControl> grids;   // ZMK: input grid then result grid; VMK: result grid
    std::string messageField;         // VMK pages: "Edit182" …; empty on ZMK pages
    std::string rowCountField;        // ZMK pages: "Edit24" …; empty on VMK pages
    std::string reportFile;           // VMK pages: "k_VMK_OV.txt" …
};

// The input quantities of the pages, one name each: a page reads its fields
// by these, the project file saves them by these.
enum class In : std::uint8_t {
    // Discharge series (VMK) and submergence.
    Qmin,
    Qmax,
    Qstep,
    Sigma,
    // Downstream channel (VMK): bottom width, bed slope, side slope, roughness
    // of the bottom and of the sides.
    ChannelWidth,
    ChannelSlope,
    ChannelSideSlope,
    ChannelBedRoughness,
    ChannelSideRoughness,
    // The channel above the weir (weir pages) or the chute (chute pages):
    // bottom width and side slope; the chute's bed slope and roughness.
    UpperWidth,
    UpperSideSlope,
    ChuteSlope,
    ChuteBedRoughness,
    ChuteSideRoughness,
    // Coefficients.
    Alpha,
    Beta,
    Phi,
    // Weir: the width B_p of the structure and of the basin below it, the
    // clear width b_p of the weir, the crest above the upper and the lower
    // bed, the side contractions n_k and ζ.
    StructureWidth,
    ClearWidth,
    CrestAboveUpperBed,
    CrestHeight,
    Nk1,
    Nk2,
    Nk3,
    Nk4,
    Nk5,
    Zeta1,
    Zeta2,
    Zeta3,
    Zeta4,
    Zeta5,
    // Můstek: take-off angle and height; divergent basin: widening angles;
    // ZMK pages: basin width and the row count of the table.
    TakeOffAngle,
    LipHeight,
    WideningAngle,
    SecondAngle,
    BasinWidth,
    RowCount,
    Count
};
inline constexpr int kInputCount = static_cast<int>(In::Count);

// The quantities of a page by role: which control holds Q_max, σ, h_n, the
// message … Declared once per page beside its control table; a page
// procedure reads and writes through these names. Empty where the page has
// no such control.
struct Roles {
    // Discharge series (VMK) and submergence.
    std::string qmin, qmax, qp, sigma;
    // Downstream channel (VMK).
    std::string bd, jd, md, nd, ns;
    // Channel above the weir (weir pages) or the chute (chute pages): width
    // and side slope; the chute's slope and roughness.
    std::string bh, mh, js, ndS, nsS;
    // Coefficients.
    std::string alpha, beta, phi;
    // Weir: the width of the structure and of the basin below it (B_p), the
    // clear width of the weir (b_p), crest heights, contractions,
    // discharge-coefficient method with its given m and crest thickness t.
    std::string structureWidth, clearWidth, s1, s;
    std::string nk[5], zeta[5];
    std::string method, mGiven, thickness;
    // Můstek, divergent basin, ZMK basin width and row count.
    std::string nu, p, eps, delta, b, rows;
    // Outputs of a VMK page.
    std::string hn, hd, h0, v0, h1, h2, typ0, fr1, bh1, d, typ1, qn, K, Lp, Lv;
    std::string message;
    // Grids.
    std::string resultGrid, inputGrid;

    // The control of an input quantity; "" where the page has none.
    const std::string& operator[](In q) const;
};
const Roles& roles(PageId id);

// Every field and grid of the tables by a small number, for the effects of a
// run (a table of a million rows gives millions of them). An unknown name is
// a fault of the program (std::logic_error). Sixteen bits leave room for
// pages far beyond the eight (nine pages use about 240 controls).
using ControlNumber = std::uint16_t;
// The columns a cell effect can address.
inline constexpr int kMaxGridColumns = 256;
ControlNumber controlNumber(const std::string& name);
const std::string& controlName(ControlNumber number);

// The eight pages in tab order.
const std::vector<PageControls>& allPageControls();
const PageControls& pageControls(PageId id);
// Page by its id text ("ZMK-OV"); nullptr when unknown.
const PageControls* findPage(const std::string& idText);
// Field by window name over all pages; nullptr when unknown.
const FieldControl* findField(const std::string& name);
const GridControl* findGrid(const std::string& name);
const RadioControl* findRadio(const std::string& name);
// The page that owns a control (field, grid or radio group).
const PageControls* pageOf(const std::string& controlName);

// The page's result grid (the last grid of the page) and, on ZMK pages, the
// input grid.
const GridControl& resultGrid(const PageControls& page);
const GridControl* inputGrid(const PageControls& page);

// What a field or a grid column means, with its unit, for its tooltip:
// "Qmax – největší průtok řady [m³/s]"; "" for an unknown control. The
// symbols are written as textSymbol writes them.
std::string fieldMeaning(const std::string& fieldName);
std::string gridColumnMeaning(const std::string& gridName, int col);
// The symbol of a field as plain text: "Q<sub>max</sub>" gives "Q_max".
std::string plainSymbol(const std::string& symbol);
// The symbol as every text of the program names the quantity (findings,
// comparisons, tooltips, the report): an index of digits in subscript
// characters, an index with letters on the line after its letter, because
// not every letter has a subscript character ("h<sub>d</sub>" has none):
// "b<sub>1</sub>/h<sub>1</sub>" gives "b₁/h₁", "Q<sub>max</sub>" gives
// "Qmax", "L<sub>v</sub>" gives "Lv", "n<sub>k1</sub>" gives "nk1".
std::string textSymbol(const std::string& symbol);
// How an error names a control: "VMK-OV, Q_max" for a field, "ZMK-OV,
// řádek 3, Q/[m3/s]" for a cell (row as the page counts, 1 = first data row).
std::string controlTitle(const std::string& control, int col = -1, int row = -1);

} // namespace brolk::pages
