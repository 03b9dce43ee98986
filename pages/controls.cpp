// The control tables of the eight pages.
//
// Positions: a field's x, y is the top left corner of its edit box; its label
// stands to the left of it and its unit to the right. Titles and the group
// boxes are placed by their own top left corner. In the input columns of the
// VMK pages the labels begin at x 32 (left) and x 192 (middle) and the edit
// boxes end at x 168 and x 352; the result column runs from x 440 to x 576.

#include "pages/controls.h"

#include <map>
#include <stdexcept>
#include <utility>

namespace brolk::pages {

namespace {

using core::Reading;

// Left edge of the edit boxes of the three columns of a VMK page.
constexpr int kLeftX = 104;
constexpr int kMidX = 288;
constexpr int kResX = 512;
// Left edge of the edit boxes of the two blocks of a ZMK page.
constexpr int kZmkLeftX = 120;
constexpr int kZmkMidX = 296;

// Message field of a VMK page, under the result grid.
constexpr int kMessageX = 608;
constexpr int kMessageY = 544;

// The coefficient fields m and t lie on the lines of the third and fourth
// item of the discharge-coefficient group.
constexpr int kItemFieldX = 336;
constexpr int kItem2Y = 302;
constexpr int kItem3Y = 322;

const char* const kM3s = "m³/s";
const char* const kMs = "m/s";
const char* const kM = "m";
const char* const kRad = "rad";
const char* const kNone = "";

FieldSpec input(std::string name, std::string symbol, std::string unit, Column column, int x, int y,
                Reading reading = Reading::Required, std::string defaultText = {}) {
    FieldSpec f;
    f.name = std::move(name);
    f.symbol = std::move(symbol);
    f.unit = std::move(unit);
    f.defaultText = std::move(defaultText);
    f.kind = FieldKind::Input;
    f.reading = reading;
    f.column = column;
    f.x = x;
    f.y = y;
    return f;
}

FieldSpec optional(std::string name, std::string symbol, std::string unit, Column column, int x,
                   int y) {
    return input(std::move(name), std::move(symbol), std::move(unit), column, x, y,
                 Reading::Optional);
}

FieldSpec output(std::string name, std::string symbol, std::string unit, int x, int y,
                 std::string note = {}) {
    FieldSpec f;
    f.name = std::move(name);
    f.symbol = std::move(symbol);
    f.unit = std::move(unit);
    f.kind = FieldKind::Output;
    f.column = Column::Result;
    f.x = x;
    f.y = y;
    f.note = std::move(note);
    return f;
}

FieldSpec message(std::string name) {
    FieldSpec f;
    f.name = std::move(name);
    f.kind = FieldKind::Message;
    f.column = Column::Result;
    f.x = kMessageX;
    f.y = kMessageY;
    f.width = 409;
    return f;
}

// The chute side slope m_h of the S+M pages: a disabled field showing "0".
FieldSpec fixedZero(std::string name, int x, int y) {
    FieldSpec f = input(std::move(name), "m<sub>h</sub>", kNone, Column::Middle, x, y,
                        Reading::Required, "0");
    f.kind = FieldKind::Fixed;
    return f;
}

TitleSpec title(std::string text, Column column, int x, int y, bool section = false) {
    TitleSpec t;
    t.text = std::move(text);
    t.column = column;
    t.x = x;
    t.y = y;
    t.section = section;
    return t;
}

TitleSpec section(std::string text, Column column, int x, int y) {
    return title(std::move(text), column, x, y, true);
}

GridSpec grid(std::string name, bool isInput, std::vector<std::string> headers, int rows, int x,
              int y, int w, int h) {
    GridSpec g;
    g.name = std::move(name);
    g.input = isInput;
    g.headers = std::move(headers);
    g.initialRows = rows;
    g.x = x;
    g.y = y;
    g.w = w;
    g.h = h;
    return g;
}

// Result grid of a VMK page: a header row and 18 data rows.
constexpr int kVmkRows = 19;
// Input and result grids of a ZMK page: a header row and 13 data rows.
constexpr int kZmkRows = 14;

std::vector<std::string> vmkHeaders() {
    return {" Q/ [m3/s]", "   hd/ [m]", "   h0/ [m]", "   h1/ [m]", "   h2/ [m]", "    d/ [m]"};
}

GridSpec vmkGrid(std::string name, int w) {
    return grid(std::move(name), false, vmkHeaders(), kVmkRows, 608, 8, w, 505);
}

// The weir pages and the chute pages head the vp column of their input
// tables differently.
GridSpec zmkWeirInput(std::string name, int x) {
    return grid(std::move(name), true, {"  Q/[m3/s]", "   hd/ [m]", "   h/ [m]", "  vp/ [m/s]"},
                kZmkRows, x, 200, 273, 360);
}

GridSpec zmkChuteInput(std::string name, int x) {
    return grid(std::move(name), true, {"  Q/[m3/s]", "   hd/ [m]", "   h/ [m]", "   vp/ [m/s]"},
                kZmkRows, x, 200, 273, 360);
}

const char* const kItemSmetana = "dle Smetany";
const char* const kItemScimemi = "dle Scimemiho";
std::string itemGiven() {
    return "zadan jako:" + std::string(69, ' ') + "m=";
}

// The fourth item up to its "t=", followed by blanks and the unit.
std::string itemThickness(int blanksBeforeUnit) {
    return "dle prepadove vysky; tloustka prelivne konstrukce:" + std::string(8, ' ') +
           "t=" + std::string(blanksBeforeUnit, ' ') + "m";
}

RadioSpec radio(std::string name, std::string caption, std::string item3, std::string field2,
                std::string field3, int w) {
    RadioSpec r;
    r.name = std::move(name);
    r.caption = std::move(caption);
    r.items = {kItemSmetana, kItemScimemi, itemGiven(), std::move(item3)};
    r.item2Field = std::move(field2);
    r.item3Field = std::move(field3);
    r.x = 32;
    r.y = 248;
    r.w = w;
    r.h = 96;
    return r;
}

// The m and t fields on the lines of items 2 and 3.
void addItemFields(PageSpec& p, const std::string& m, const std::string& t) {
    p.fields.push_back(input(m, "m=", kNone, Column::Left, kItemFieldX, kItem2Y));
    p.fields.push_back(input(t, "t=", kM, Column::Left, kItemFieldX, kItem3Y));
}

// A VMK page: design button, message field under the result grid, report file.
PageSpec vmkPage(PageId id, std::string idText, std::string caption, std::string sheet,
                 std::string button, std::string buttonCaption, int buttonX, int buttonY,
                 int buttonW, int buttonH, std::string messageField, std::string reportFile) {
    PageSpec p;
    p.id = id;
    p.idText = std::move(idText);
    p.tabCaption = std::move(caption);
    p.sheetName = std::move(sheet);
    p.buttonName = std::move(button);
    p.buttonCaption = std::move(buttonCaption);
    p.buttonX = buttonX;
    p.buttonY = buttonY;
    p.buttonW = buttonW;
    p.buttonH = buttonH;
    p.messageField = std::move(messageField);
    p.reportFile = std::move(reportFile);
    return p;
}

// Fields of the weir pages VMK-OV and VMK-DV that stand on the same places.
struct WeirNames {
    const char *qmin, *qmax, *qp, *bh, *mh, *alpha, *beta, *phi, *bigBp, *bp, *s1, *s;
    const char *sigma, *bd, *jd, *md, *nd, *ns;
    const char* nk[5];
    const char* zeta[5];
};

void addWeirInputs(PageSpec& p, const WeirNames& n) {
    const Column L = Column::Left;
    const Column M = Column::Middle;
    auto& f = p.fields;
    f.push_back(input(n.qmin, "Q<sub>min</sub>", kM3s, L, kLeftX, 32));
    f.push_back(input(n.qmax, "Q<sub>max</sub>", kM3s, L, kLeftX, 64));
    f.push_back(input(n.qp, "Q<sub>p</sub>", kM3s, L, kLeftX, 96));
    f.push_back(input(n.bh, "b<sub>h</sub>", kM, L, kLeftX, 160));
    f.push_back(input(n.mh, "m<sub>h</sub>", kNone, L, kLeftX, 192));
    f.push_back(input(n.alpha, "α", kNone, L, kLeftX, 352, Reading::Required, "1.05"));
    f.push_back(input(n.beta, "β", kNone, L, kLeftX, 384, Reading::Required, "1"));
    f.push_back(input(n.phi, "φ", kNone, L, kLeftX, 416));
    f.push_back(input(n.bigBp, "B<sub>p</sub>", kM, L, kLeftX, 448));
    f.push_back(input(n.bp, "b<sub>p</sub>", kM, L, kLeftX, 480));
    f.push_back(input(n.s1, "s<sub>1</sub>", kM, L, kLeftX, 512));
    f.push_back(input(n.s, "s", kM, L, kLeftX, 544));

    f.push_back(input(n.sigma, "σ", kNone, M, 252, 32, Reading::Required, "1.05"));
    f.push_back(input(n.bd, "b<sub>d</sub>", kM, M, kMidX, 80));
    f.push_back(input(n.jd, "J<sub>d</sub>", kNone, M, kMidX, 112));
    f.push_back(input(n.md, "m<sub>d</sub>", kNone, M, kMidX, 144));
    f.push_back(input(n.nd, "n<sub>d</sub>", kNone, M, kMidX, 176));
    f.push_back(input(n.ns, "n<sub>s</sub>", kNone, M, kMidX, 208));
    for (int i = 0; i < 5; ++i) {
        const int y = 352 + 32 * i;
        const std::string k = std::to_string(i + 1);
        f.push_back(optional(n.nk[i], "n<sub>k" + k + "</sub>", kNone, M, 240, y));
        f.back().width = 40;
        f.push_back(optional(n.zeta[i], "ζ<sub>" + k + "</sub>", kNone, M, 336, y));
        f.back().width = 40;
    }
}

void addWeirLeftTitles(PageSpec& p) {
    p.titles.push_back(title("Prutoky", Column::Left, 36, 8));
    p.titles.push_back(title("Par. hor. koryta:", Column::Left, 36, 136));
    p.titles.push_back(title("Par. prelivné konstrukce:", Column::Left, 36, 224));
    p.titles.push_back(section("ZADANI", Column::Middle, 184, 0));
    p.titles.push_back(title("Par. dol. koryta:", Column::Middle, 252, 56));
}

PageSpec vmkOv() {
    PageSpec p = vmkPage(PageId::VmkOv, "VMK-OV", "VMK- OV", "TabSheet1", "Navrh_Qn",
                         "Navrh_vyvaru", 472, 72, 96, 24, "Edit182", "k_VMK_OV.txt");
    addWeirInputs(p, WeirNames{"Edit9",
                               "Edit13",
                               "Edit23",
                               "Edit19",
                               "Edit21",
                               "Edit2",
                               "Edit6",
                               "Edit7",
                               "Edit58",
                               "Edit25",
                               "Edit4",
                               "Edit3",
                               "Edit138",
                               "Edit1",
                               "Edit15",
                               "Edit16",
                               "Edit17",
                               "Edit18",
                               {"Edit61", "Edit63", "Edit65", "Edit67", "Edit69"},
                               {"Edit62", "Edit64", "Edit66", "Edit68", "Edit70"}});
    addItemFields(p, "Edit72", "Edit73");
    auto& f = p.fields;
    f.push_back(output("Edit71", "h<sub>n</sub>", kM, kResX, 128));
    f.push_back(output("Edit5", "h<sub>d</sub>", kM, kResX, 160));
    f.push_back(output("Edit8", "h<sub>0</sub>", kM, kResX, 192));
    f.push_back(output("Edit30", "v<sub>0</sub>", kMs, kResX, 224));
    f.push_back(output("Edit11", "h<sub>1</sub>", kM, kResX, 288));
    f.push_back(output("Edit12", "h<sub>2</sub>", kM, kResX, 320));
    f.push_back(output("Edit14", "TYP<sub>0</sub>", kNone, kResX, 352));
    f.push_back(output("Edit20", "d", kM, kResX, 416));
    f.push_back(output("Edit27", "TYP<sub>1</sub>", kNone, kResX, 448));
    f.push_back(output("Edit22", "Q<sub>n</sub>", kM3s, kResX, 480));
    f.push_back(output("Edit10", "K", kNone, kResX, 512));
    f.push_back(output("Edit28", "L<sub>v</sub>", kM, kResX, 544));
    f.push_back(message("Edit182"));
    // The depths and the jump kind of the design row stand out on white.
    for (FieldSpec& x : f)
        if (x.name == "Edit5" || x.name == "Edit11" || x.name == "Edit12" || x.name == "Edit14")
            x.white = true;

    addWeirLeftTitles(p);
    p.titles.push_back(section("DIMENZOVANI", Column::Result, 448, 8));
    p.titles.push_back(section("VYVARU", Column::Result, 480, 32));
    p.titles.push_back(title("Hodnoty pro d=0:", Column::Result, 440, 264));
    p.titles.push_back(title("Hodnoty pro d=X:", Column::Result, 440, 392));

    p.radios.push_back(
        radio("RadioGroup1", "Soucinitel prepadu", itemThickness(16), "Edit72", "Edit73", 368));
    p.grids.push_back(vmkGrid("StringGrid1", 408));
    return p;
}

PageSpec vmkDv() {
    PageSpec p = vmkPage(PageId::VmkDv, "VMK-DV", "VMK- DV", "TabSheet3", "Navrh_div_vyv",
                         "Navrh_div_vyv", 472, 56, 97, 24, "Edit183", "k_VMK_DV.txt");
    addWeirInputs(p, WeirNames{"Edit33",
                               "Edit34",
                               "Edit35",
                               "Edit43",
                               "Edit44",
                               "Edit41",
                               "Edit47",
                               "Edit48",
                               "Edit76",
                               "Edit77",
                               "Edit42",
                               "Edit46",
                               "Edit151",
                               "Edit36",
                               "Edit37",
                               "Edit38",
                               "Edit39",
                               "Edit40",
                               {"Edit78", "Edit80", "Edit82", "Edit84", "Edit86"},
                               {"Edit79", "Edit81", "Edit83", "Edit85", "Edit87"}});
    addItemFields(p, "Edit74", "Edit75");
    auto& f = p.fields;
    f.push_back(optional("Edit60", "ε", kRad, Column::Middle, 240, 544));
    f.push_back(optional("Edit45", "δ", kRad, Column::Middle, 336, 544));
    f.push_back(output("Edit88", "h<sub>n</sub>", kM, kResX, 96));
    f.push_back(output("Edit49", "h<sub>d</sub>", kM, kResX, 128));
    f.push_back(output("Edit50", "h<sub>0</sub>", kM, kResX, 160));
    f.push_back(output("Edit51", "v<sub>0</sub>", kMs, kResX, 192));
    f.push_back(output("Edit52", "h<sub>1</sub>", kM, kResX, 256));
    f.push_back(output("Edit53", "h<sub>2</sub>", kM, kResX, 288));
    f.push_back(output("Edit54", "TYP<sub>0</sub>", kNone, kResX, 320));
    f.push_back(output("Edit104", "Fr<sub>1</sub>", kNone, kResX, 352, "(<=35)"));
    f.push_back(output("Edit107", "b<sub>1</sub>/h<sub>1</sub>", kNone, kResX, 384, "(<4)"));
    f.push_back(output("Edit55", "d", kM, kResX, 448));
    f.push_back(output("Edit56", "TYP<sub>1</sub>", kNone, kResX, 480));
    f.push_back(output("Edit57", "Q<sub>n</sub>", kM3s, kResX, 512));
    f.push_back(output("Edit59", "L<sub>v</sub>", kM, kResX, 544));
    f.push_back(message("Edit183"));

    addWeirLeftTitles(p);
    p.titles.push_back(title("Par. vyvaru:", Column::Middle, 204, 520));
    p.titles.push_back(section("DIMENZOVANI", Column::Result, 456, 0));
    p.titles.push_back(section("VYVARU", Column::Result, 480, 24));
    p.titles.push_back(title("Hodnoty pro d=0:", Column::Result, 436, 232));
    p.titles.push_back(title("Hodnoty pro d<>0:", Column::Result, 436, 424));

    // The fourth item has one blank less before its unit than on VMK-OV.
    p.radios.push_back(
        radio("RadioGroup2", "Prepadový soucinitel", itemThickness(15), "Edit74", "Edit75", 376));
    p.grids.push_back(vmkGrid("StringGrid4", 408));
    return p;
}

// Fields of the chute pages VMK-SM-OV and VMK-SM-DV that stand on the same
// places.
struct ChuteNames {
    const char *qmin, *qmax, *qp, *bd, *jd, *md, *nd, *ns, *alpha, *beta;
    const char *sigma, *bh, *js, *mh, *ndS, *nsS, *nu, *p;
};

void addChuteInputs(PageSpec& p, const ChuteNames& n) {
    const Column L = Column::Left;
    const Column M = Column::Middle;
    auto& f = p.fields;
    f.push_back(input(n.qmin, "Q<sub>min</sub>", kM3s, L, kLeftX, 56));
    f.push_back(input(n.qmax, "Q<sub>max</sub>", kM3s, L, kLeftX, 96));
    f.push_back(input(n.qp, "Q<sub>p</sub>", kM3s, L, kLeftX, 128));
    f.push_back(input(n.bd, "b<sub>d</sub>", kM, L, kLeftX, 192));
    f.push_back(input(n.jd, "J<sub>d</sub>", kNone, L, kLeftX, 224));
    f.push_back(input(n.md, "m<sub>d</sub>", kNone, L, kLeftX, 256));
    f.push_back(input(n.nd, "n<sub>d</sub>", kNone, L, kLeftX, 288));
    f.push_back(input(n.ns, "n<sub>s</sub>", kNone, L, kLeftX, 320));
    f.push_back(input(n.alpha, "α", kNone, L, kLeftX, 384, Reading::Required, "1.05"));
    f.push_back(input(n.beta, "β", kNone, L, kLeftX, 416, Reading::Required, "1"));

    f.push_back(input(n.sigma, "σ", kNone, M, 212, 56, Reading::Required, "1.05"));
    f.push_back(input(n.bh, "b<sub>h</sub>", kM, M, kMidX, 192));
    f.push_back(input(n.js, "J<sub>s</sub>", kNone, M, kMidX, 224));
    f.push_back(fixedZero(n.mh, kMidX, 256));
    f.push_back(input(n.ndS, "n<sub>d</sub>", kNone, M, kMidX, 288));
    f.push_back(input(n.nsS, "n<sub>s</sub>", kNone, M, kMidX, 320));
    f.push_back(optional(n.nu, "ν", kRad, M, kMidX, 384));
    f.push_back(optional(n.p, "p", kM, M, kMidX, 416));
}

void addChuteTitles(PageSpec& p) {
    p.titles.push_back(title("Prutoky", Column::Left, 36, 40));
    p.titles.push_back(title("Par. dol. koryta:", Column::Left, 44, 168));
    p.titles.push_back(section("ZADANI", Column::Middle, 168, 8));
    p.titles.push_back(title("Par. skluzu:", Column::Middle, 220, 168));
    p.titles.push_back(title("Par. mustku:", Column::Middle, 220, 360));
    p.titles.push_back(section("DIMENZOVANI", Column::Result, 448, 8));
    p.titles.push_back(section("VYVARU", Column::Result, 472, 32));
}

PageSpec vmkSmOv() {
    PageSpec p = vmkPage(PageId::VmkSmOv, "VMK-SM-OV", "VMK- S+M- OV", "TabSheet4",
                         "Navrh_vyvaru_za_konzolou", "Navrh_vyvaru_za_mustkem", 432, 56, 145, 25,
                         "Edit184", "k_VMK_SM_OV.txt");
    addChuteInputs(p, ChuteNames{"Edit89", "Edit90", "Edit91", "Edit94", "Edit95", "Edit96",
                                 "Edit97", "Edit98", "Edit92", "Edit93", "Edit152", "Edit99",
                                 "Edit100", "Edit101", "Edit102", "Edit103", "Edit105", "Edit106"});
    auto& f = p.fields;
    f.push_back(output("Edit108", "h<sub>d</sub>", kM, kResX, 128));
    f.push_back(output("Edit109", "h<sub>0</sub>", kM, kResX, 160));
    f.push_back(output("Edit110", "v<sub>0</sub>", kMs, kResX, 192));
    f.push_back(output("Edit111", "h<sub>1</sub>", kM, kResX, 256));
    f.push_back(output("Edit112", "h<sub>2</sub>", kM, kResX, 288));
    f.push_back(output("Edit113", "TYP<sub>0</sub>", kNone, kResX, 320));
    f.push_back(output("Edit114", "d", kM, kResX, 384));
    f.push_back(output("Edit115", "TYP<sub>1</sub>", kNone, kResX, 416));
    f.push_back(output("Edit116", "Q<sub>n</sub>", kM3s, kResX, 448));
    f.push_back(output("Edit117", "K", kNone, kResX, 480));
    f.push_back(output("Edit118", "L<sub>v</sub>", kM, kResX, 512));
    f.push_back(message("Edit184"));
    for (FieldSpec& x : f)
        if (x.kind == FieldKind::Output)
            x.width = 57;

    addChuteTitles(p);
    p.titles.push_back(title("Hodnoty pro d=0:", Column::Result, 436, 232));
    p.titles.push_back(title("Hodnoty pro d=X:", Column::Result, 436, 360));

    p.grids.push_back(vmkGrid("StringGrid5", 408));
    return p;
}

PageSpec vmkSmDv() {
    PageSpec p = vmkPage(PageId::VmkSmDv, "VMK-SM-DV", "VMK-S+M- DV", "TabSheet5",
                         "Navrh_div_vyv_za_mustkem", "Navrh_div_vyv_za_mustkem", 432, 56, 147, 25,
                         "Edit185", "k_VMK_SM_DV.txt");
    addChuteInputs(p, ChuteNames{"Edit119", "Edit120", "Edit121", "Edit126", "Edit127", "Edit128",
                                 "Edit129", "Edit130", "Edit122", "Edit123", "Edit153", "Edit131",
                                 "Edit132", "Edit133", "Edit134", "Edit135", "Edit124", "Edit125"});
    auto& f = p.fields;
    f.push_back(optional("Edit136", "ε", kRad, Column::Middle, 248, 480));
    f.push_back(optional("Edit137", "δ", kRad, Column::Middle, 248, 512));
    f.push_back(output("Edit139", "h<sub>d</sub>", kM, kResX, 96));
    f.push_back(output("Edit140", "h<sub>0</sub>", kM, kResX, 128));
    f.push_back(output("Edit141", "v<sub>0</sub>", kMs, kResX, 160));
    f.push_back(output("Edit142", "h<sub>1</sub>", kM, kResX, 224));
    f.push_back(output("Edit143", "h<sub>2</sub>", kM, kResX, 256));
    f.push_back(output("Edit144", "TYP", kNone, kResX, 288));
    f.push_back(output("Edit145", "Fr<sub>1</sub>", kNone, kResX, 320, "(<=35)"));
    f.push_back(output("Edit146", "b<sub>1</sub>/h<sub>1</sub>", kNone, kResX, 352, "(<4)"));
    f.push_back(output("Edit147", "d", kM, kResX, 416));
    f.push_back(output("Edit148", "TYP", kNone, kResX, 448));
    f.push_back(output("Edit149", "Q<sub>n</sub>", kM3s, kResX, 480));
    f.push_back(output("Edit181", "L<sub>p</sub>", kM, kResX, 512));
    f.push_back(output("Edit150", "L<sub>v</sub>", kM, kResX, 544));
    f.push_back(message("Edit185"));
    f.back().focusable = true;
    // The widening angles have wider boxes here, the outputs narrower ones.
    for (FieldSpec& x : f) {
        if (x.name == "Edit136" || x.name == "Edit137")
            x.width = 73;
        else if (x.kind == FieldKind::Output)
            x.width = 57;
    }

    addChuteTitles(p);
    p.titles.push_back(title("Par. vyvaru:", Column::Middle, 220, 456));
    p.titles.push_back(title("Hodnoty pro d=0:", Column::Result, 436, 200));
    p.titles.push_back(title("Hodnoty pro d=X:", Column::Result, 436, 392));

    p.grids.push_back(vmkGrid("StringGrid6", 409));
    return p;
}

// The ZMK pages: the row count, σ and the basin on the left, the structure
// under "Par. prelivne kce:" in the middle, then button, input and result grid.
PageSpec zmkPage(PageId id, std::string idText, std::string caption, std::string sheet,
                 std::string button, std::string buttonCaption, int buttonX, int buttonW,
                 int buttonH, std::string rows, std::string sigma) {
    PageSpec p;
    p.id = id;
    p.idText = std::move(idText);
    p.tabCaption = std::move(caption);
    p.sheetName = std::move(sheet);
    p.buttonName = std::move(button);
    p.buttonCaption = std::move(buttonCaption);
    p.buttonX = buttonX;
    p.buttonY = 40;
    p.buttonW = buttonW;
    p.buttonH = buttonH;
    p.rowCountField = rows;
    p.fields.push_back(
        input(rows, "Poc. radku", kNone, Column::Left, kZmkLeftX, 40, Reading::Whole, "13"));
    p.fields.push_back(input(std::move(sigma), "σ", kNone, Column::Left, kZmkLeftX, 64,
                             Reading::Required, "1.05"));
    p.titles.push_back(section("ZADANI", Column::Middle, 192, 8));
    p.titles.push_back(title("Par. prelivne kce:", Column::Middle, 244, 40));
    return p;
}

// The divergent basin's angles, under the basin width.
void addZmkAngles(PageSpec& p, const char* eps, const char* delta) {
    p.fields.push_back(optional(eps, "ε", kRad, Column::Left, kZmkLeftX, 136));
    p.fields.push_back(optional(delta, "δ", kRad, Column::Left, kZmkLeftX, 160));
}

PageSpec zmkOv() {
    PageSpec p = zmkPage(PageId::ZmkOv, "ZMK-OV", "ZMK- OV", "TabSheet2", "Navrh_vyvaru",
                         "Navrh_vyvaru", 504, 88, 24, "Edit24", "Edit163");
    auto& f = p.fields;
    f.push_back(input("Edit26", "b", kM, Column::Left, kZmkLeftX, 104));
    f.push_back(input("Edit29", "s", kM, Column::Middle, kZmkMidX, 64));
    f.push_back(input("Edit31", "φ", kNone, Column::Middle, kZmkMidX, 88));
    f.push_back(input("Edit32", "β", kNone, Column::Middle, kZmkMidX, 112, Reading::Required, "1"));
    f.push_back(
        input("Edit180", "α", kNone, Column::Middle, kZmkMidX, 136, Reading::Required, "1.05"));
    p.titles.push_back(title("Parametry vyvaru:", Column::Left, 28, 88));
    p.titles.push_back(section("DIMENZOVANI VYVARU", Column::Result, 504, 104));
    p.grids.push_back(zmkWeirInput("StringGrid2", 88));
    p.grids.push_back(grid("StringGrid3", false,
                           {"   h1/ [m]", "   h2/ [m]", "    typ VS", "    d/ [m]", "   typ VS",
                            "        K", "   Lv/ [m]"},
                           kZmkRows, 504, 200, 464, 361));
    return p;
}

PageSpec zmkDv() {
    PageSpec p = zmkPage(PageId::ZmkDv, "ZMK-DV", "ZMK- DV", "TabSheet6", "ZMK_DV", "Navrh_div_vyv",
                         456, 88, 25, "Edit154", "Edit162");
    auto& f = p.fields;
    f.push_back(input("Edit155", "b", kM, Column::Left, kZmkLeftX, 104));
    addZmkAngles(p, "Edit159", "Edit160");
    f.push_back(input("Edit156", "s", kM, Column::Middle, kZmkMidX, 64));
    f.push_back(input("Edit157", "φ", kNone, Column::Middle, kZmkMidX, 88));
    f.push_back(
        input("Edit158", "β", kNone, Column::Middle, kZmkMidX, 112, Reading::Required, "1"));
    f.push_back(
        input("Edit161", "α", kNone, Column::Middle, kZmkMidX, 136, Reading::Required, "1.05"));
    p.titles.push_back(title("Parametry vyvaru:", Column::Left, 28, 88));
    p.titles.push_back(section("DIMENZOVANI VYVARU", Column::Result, 456, 104));
    p.grids.push_back(zmkWeirInput("StringGrid7", 64));
    p.grids.push_back(grid("StringGrid8", false,
                           {"   h1/ [m]", "   h2/ [m]", "   Fr <= 35", "   (b/h1)<4", "    typ VS",
                            "   d/ [m]", "   typ VS", "   Lv/ [m]"},
                           kZmkRows, 456, 200, 537, 361));
    return p;
}

PageSpec zmkSmOv() {
    PageSpec p = zmkPage(PageId::ZmkSmOv, "ZMK-SM-OV", "ZMK- S+M- OV", "TabSheet7", "ZMK_M_OV",
                         "Navrh_vyv_za_mustkem", 504, 137, 25, "Edit164", "Edit165");
    auto& f = p.fields;
    f.push_back(input("Edit170", "b", kM, Column::Left, kZmkLeftX, 104));
    f.push_back(optional("Edit166", "p", kM, Column::Middle, kZmkMidX, 64));
    f.push_back(input("Edit167", "β", kNone, Column::Middle, kZmkMidX, 88, Reading::Required, "1"));
    f.push_back(
        input("Edit168", "α", kNone, Column::Middle, kZmkMidX, 112, Reading::Required, "1.05"));
    f.push_back(optional("Edit169", "ν", kRad, Column::Middle, kZmkMidX, 136));
    p.titles.push_back(title("Parametry vyvaru:", Column::Left, 60, 88));
    p.titles.push_back(section("DIMENZOVANI VYVARU", Column::Result, 504, 104));
    p.grids.push_back(zmkChuteInput("StringGrid9", 88));
    p.grids.push_back(grid("StringGrid10", false,
                           {"   h1/ [m]", "   h2/ [m]", "    typ VS", "   d/ [m]", "   typ VS",
                            "        K", "   Lv/ [m]"},
                           kZmkRows, 504, 200, 464, 361));
    return p;
}

PageSpec zmkSmDv() {
    PageSpec p = zmkPage(PageId::ZmkSmDv, "ZMK-SM-DV", "ZMK- S+M- DV", "TabSheet8", "ZMK_M_DV",
                         "Navrh_div_vyv za_mustkem", 456, 153, 25, "Edit171", "Edit172");
    auto& f = p.fields;
    f.push_back(input("Edit177", "b", kM, Column::Left, kZmkLeftX, 104));
    addZmkAngles(p, "Edit178", "Edit179");
    f.push_back(optional("Edit173", "p", kM, Column::Middle, kZmkMidX, 64));
    f.push_back(input("Edit174", "β", kNone, Column::Middle, kZmkMidX, 88, Reading::Required, "1"));
    f.push_back(
        input("Edit175", "α", kNone, Column::Middle, kZmkMidX, 112, Reading::Required, "1.05"));
    f.push_back(optional("Edit176", "ν", kRad, Column::Middle, kZmkMidX, 136));
    p.titles.push_back(title("Parametry vyvaru:", Column::Left, 28, 88));
    p.titles.push_back(section("DIMENZOVANI VYVARU", Column::Result, 456, 104));
    p.grids.push_back(zmkChuteInput("StringGrid11", 64));
    p.grids.push_back(grid("StringGrid12", false,
                           {"   h1/ [m]", "   h2/ [m]", "   Fr <= 35", "  (b1/h1)<4", "    typ VS",
                            "   d/ [m]", "   typ VS", "   Lp/ [m]", "   Lv/ [m]"},
                           kZmkRows, 392, 200, 601, 361));
    return p;
}

std::vector<PageSpec> buildPages() {
    return {vmkOv(), vmkDv(), vmkSmOv(), vmkSmDv(), zmkOv(), zmkDv(), zmkSmOv(), zmkSmDv()};
}

// Name indexes over all pages, built once with the tables.
struct Index {
    std::map<std::string, const FieldSpec*> fields;
    std::map<std::string, const GridSpec*> grids;
    std::map<std::string, const RadioSpec*> radios;
    std::map<std::string, const PageSpec*> owners;
    std::map<std::string, const PageSpec*> pagesById;
};

Index buildIndex(const std::vector<PageSpec>& pages) {
    Index ix;
    for (const PageSpec& p : pages) {
        ix.pagesById[p.idText] = &p;
        for (const FieldSpec& f : p.fields) {
            ix.fields[f.name] = &f;
            ix.owners[f.name] = &p;
        }
        for (const GridSpec& g : p.grids) {
            ix.grids[g.name] = &g;
            ix.owners[g.name] = &p;
        }
        for (const RadioSpec& r : p.radios) {
            ix.radios[r.name] = &r;
            ix.owners[r.name] = &p;
        }
        ix.owners[p.buttonName] = &p;
        ix.owners[p.sheetName] = &p;
    }
    return ix;
}

const Index& index() {
    static const Index ix = buildIndex(pageSpecs());
    return ix;
}

template <class T>
const T* lookup(const std::map<std::string, const T*>& m, const std::string& name) {
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

} // namespace

const std::vector<PageSpec>& pageSpecs() {
    static const std::vector<PageSpec> pages = buildPages();
    return pages;
}

const PageSpec& pageSpec(PageId id) {
    for (const PageSpec& p : pageSpecs()) {
        if (p.id == id) {
            return p;
        }
    }
    throw std::logic_error("unknown page");
}

const PageSpec* findPage(const std::string& idText) {
    return lookup(index().pagesById, idText);
}

const FieldSpec* findField(const std::string& name) {
    return lookup(index().fields, name);
}

const GridSpec* findGrid(const std::string& name) {
    return lookup(index().grids, name);
}

const RadioSpec* findRadio(const std::string& name) {
    return lookup(index().radios, name);
}

const PageSpec* pageOf(const std::string& controlName) {
    return lookup(index().owners, controlName);
}

const GridSpec& resultGrid(const PageSpec& page) {
    return page.grids.back();
}

const GridSpec* inputGrid(const PageSpec& page) {
    for (const GridSpec& g : page.grids) {
        if (g.input) {
            return &g;
        }
    }
    return nullptr;
}

} // namespace brolk::pages
