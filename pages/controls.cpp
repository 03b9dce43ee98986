// The control tables of the eight pages.
//
// Positions: a field's x, y is the top left corner of its edit box; its label
// stands to the left of it and its unit to the right. Titles and the group
// boxes are placed by their own top left corner. In the input columns of the
// VMK pages the labels begin at x 32 (left) and x 192 (middle) and the edit
// boxes end at x 168 and x 352; the result column runs from x 440 to x 576.

#include "pages/controls.h"

#include "pages/registry.h"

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

// The role tables of the eight pages: which control holds which quantity.
Roles vmkOvRoles() {
    Roles r;
    r.qmin = "Edit9";
    r.qmax = "Edit13";
    r.qp = "Edit23";
    r.sigma = "Edit138";
    r.bd = "Edit1";
    r.jd = "Edit15";
    r.md = "Edit16";
    r.nd = "Edit17";
    r.ns = "Edit18";
    r.bh = "Edit19";
    r.mh = "Edit21";
    r.alpha = "Edit2";
    r.beta = "Edit6";
    r.phi = "Edit7";
    r.Bp = "Edit58";
    r.bp = "Edit25";
    r.s1 = "Edit4";
    r.s = "Edit3";
    const char* nk[5] = {"Edit61", "Edit63", "Edit65", "Edit67", "Edit69"};
    const char* zeta[5] = {"Edit62", "Edit64", "Edit66", "Edit68", "Edit70"};
    for (int i = 0; i < 5; ++i) {
        r.nk[i] = nk[i];
        r.zeta[i] = zeta[i];
    }
    r.method = "RadioGroup1";
    r.mGiven = "Edit72";
    r.thickness = "Edit73";
    r.hn = "Edit71";
    r.hd = "Edit5";
    r.h0 = "Edit8";
    r.v0 = "Edit30";
    r.h1 = "Edit11";
    r.h2 = "Edit12";
    r.typ0 = "Edit14";
    r.d = "Edit20";
    r.typ1 = "Edit27";
    r.qn = "Edit22";
    r.K = "Edit10";
    r.Lv = "Edit28";
    return r;
}

Roles vmkDvRoles() {
    Roles r;
    r.qmin = "Edit33";
    r.qmax = "Edit34";
    r.qp = "Edit35";
    r.sigma = "Edit151";
    r.bd = "Edit36";
    r.jd = "Edit37";
    r.md = "Edit38";
    r.nd = "Edit39";
    r.ns = "Edit40";
    r.bh = "Edit43";
    r.mh = "Edit44";
    r.alpha = "Edit41";
    r.beta = "Edit47";
    r.phi = "Edit48";
    r.Bp = "Edit76";
    r.bp = "Edit77";
    r.s1 = "Edit42";
    r.s = "Edit46";
    const char* nk[5] = {"Edit78", "Edit80", "Edit82", "Edit84", "Edit86"};
    const char* zeta[5] = {"Edit79", "Edit81", "Edit83", "Edit85", "Edit87"};
    for (int i = 0; i < 5; ++i) {
        r.nk[i] = nk[i];
        r.zeta[i] = zeta[i];
    }
    r.method = "RadioGroup2";
    r.mGiven = "Edit74";
    r.thickness = "Edit75";
    r.eps = "Edit60";
    r.delta = "Edit45";
    r.hn = "Edit88";
    r.hd = "Edit49";
    r.h0 = "Edit50";
    r.v0 = "Edit51";
    r.h1 = "Edit52";
    r.h2 = "Edit53";
    r.typ0 = "Edit54";
    r.fr1 = "Edit104";
    r.bh1 = "Edit107";
    r.d = "Edit55";
    r.typ1 = "Edit56";
    r.qn = "Edit57";
    r.Lv = "Edit59";
    return r;
}

Roles vmkSmOvRoles() {
    Roles r;
    r.qmin = "Edit89";
    r.qmax = "Edit90";
    r.qp = "Edit91";
    r.sigma = "Edit152";
    r.bd = "Edit94";
    r.jd = "Edit95";
    r.md = "Edit96";
    r.nd = "Edit97";
    r.ns = "Edit98";
    r.bh = "Edit99";
    r.js = "Edit100";
    r.mh = "Edit101";
    r.ndS = "Edit102";
    r.nsS = "Edit103";
    r.alpha = "Edit92";
    r.beta = "Edit93";
    r.nu = "Edit105";
    r.p = "Edit106";
    r.hd = "Edit108";
    r.h0 = "Edit109";
    r.v0 = "Edit110";
    r.h1 = "Edit111";
    r.h2 = "Edit112";
    r.typ0 = "Edit113";
    r.d = "Edit114";
    r.typ1 = "Edit115";
    r.qn = "Edit116";
    r.K = "Edit117";
    r.Lv = "Edit118";
    return r;
}

Roles vmkSmDvRoles() {
    Roles r;
    r.qmin = "Edit119";
    r.qmax = "Edit120";
    r.qp = "Edit121";
    r.sigma = "Edit153";
    r.bd = "Edit126";
    r.jd = "Edit127";
    r.md = "Edit128";
    r.nd = "Edit129";
    r.ns = "Edit130";
    r.bh = "Edit131";
    r.js = "Edit132";
    r.mh = "Edit133";
    r.ndS = "Edit134";
    r.nsS = "Edit135";
    r.alpha = "Edit122";
    r.beta = "Edit123";
    r.nu = "Edit124";
    r.p = "Edit125";
    r.eps = "Edit136";
    r.delta = "Edit137";
    r.hd = "Edit139";
    r.h0 = "Edit140";
    r.v0 = "Edit141";
    r.h1 = "Edit142";
    r.h2 = "Edit143";
    r.typ0 = "Edit144";
    r.fr1 = "Edit145";
    r.bh1 = "Edit146";
    r.d = "Edit147";
    r.typ1 = "Edit148";
    r.qn = "Edit149";
    r.Lp = "Edit181";
    r.Lv = "Edit150";
    return r;
}

Roles zmkOvRoles() {
    Roles r;
    r.rows = "Edit24";
    r.sigma = "Edit163";
    r.b = "Edit26";
    r.s = "Edit29";
    r.phi = "Edit31";
    r.beta = "Edit32";
    r.alpha = "Edit180";
    return r;
}

Roles zmkDvRoles() {
    Roles r;
    r.rows = "Edit154";
    r.sigma = "Edit162";
    r.b = "Edit155";
    r.eps = "Edit159";
    r.delta = "Edit160";
    r.s = "Edit156";
    r.phi = "Edit157";
    r.beta = "Edit158";
    r.alpha = "Edit161";
    return r;
}

Roles zmkSmOvRoles() {
    Roles r;
    r.rows = "Edit164";
    r.sigma = "Edit165";
    r.b = "Edit170";
    r.p = "Edit166";
    r.beta = "Edit167";
    r.alpha = "Edit168";
    r.nu = "Edit169";
    return r;
}

Roles zmkSmDvRoles() {
    Roles r;
    r.rows = "Edit171";
    r.sigma = "Edit172";
    r.b = "Edit177";
    r.eps = "Edit178";
    r.delta = "Edit179";
    r.p = "Edit173";
    r.beta = "Edit174";
    r.alpha = "Edit175";
    r.nu = "Edit176";
    return r;
}

Roles rolesOf(PageId id) {
    Roles r;
    switch (id) {
    case PageId::VmkOv:
        r = vmkOvRoles();
        break;
    case PageId::VmkDv:
        r = vmkDvRoles();
        break;
    case PageId::VmkSmOv:
        r = vmkSmOvRoles();
        break;
    case PageId::VmkSmDv:
        r = vmkSmDvRoles();
        break;
    case PageId::ZmkOv:
        r = zmkOvRoles();
        break;
    case PageId::ZmkDv:
        r = zmkDvRoles();
        break;
    case PageId::ZmkSmOv:
        r = zmkSmOvRoles();
        break;
    case PageId::ZmkSmDv:
        r = zmkSmDvRoles();
        break;
    }
    const PageEntry& e = pageEntry(id);
    r.message = e.message;
    r.resultGrid = e.resultGrid;
    r.inputGrid = e.inputGrid;
    return r;
}

// A page's button and the names the registry gives it.
PageSpec page(PageId id, int buttonX, int buttonY, int buttonW, int buttonH) {
    const PageEntry& e = pageEntry(id);
    PageSpec p;
    p.id = id;
    p.idText = e.idText;
    p.tabCaption = e.tabCaption;
    p.sheetName = e.sheet;
    p.buttonName = e.button;
    p.buttonCaption = e.buttonCaption;
    p.buttonX = buttonX;
    p.buttonY = buttonY;
    p.buttonW = buttonW;
    p.buttonH = buttonH;
    p.messageField = e.message;
    p.reportFile = e.report;
    return p;
}

void addWeirInputs(PageSpec& p, const Roles& n) {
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
    f.push_back(input(n.Bp, "B<sub>p</sub>", kM, L, kLeftX, 448));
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
    PageSpec p = page(PageId::VmkOv, 472, 72, 96, 24);
    const Roles& r = roles(PageId::VmkOv);
    addWeirInputs(p, r);
    addItemFields(p, r.mGiven, r.thickness);
    auto& f = p.fields;
    f.push_back(output(r.hn, "h<sub>n</sub>", kM, kResX, 128));
    f.push_back(output(r.hd, "h<sub>d</sub>", kM, kResX, 160));
    f.push_back(output(r.h0, "h<sub>0</sub>", kM, kResX, 192));
    f.push_back(output(r.v0, "v<sub>0</sub>", kMs, kResX, 224));
    f.push_back(output(r.h1, "h<sub>1</sub>", kM, kResX, 288));
    f.push_back(output(r.h2, "h<sub>2</sub>", kM, kResX, 320));
    f.push_back(output(r.typ0, "TYP<sub>0</sub>", kNone, kResX, 352));
    f.push_back(output(r.d, "d", kM, kResX, 416));
    f.push_back(output(r.typ1, "TYP<sub>1</sub>", kNone, kResX, 448));
    f.push_back(output(r.qn, "Q<sub>n</sub>", kM3s, kResX, 480));
    f.push_back(output(r.K, "K", kNone, kResX, 512));
    f.push_back(output(r.Lv, "L<sub>v</sub>", kM, kResX, 544));
    f.push_back(message(r.message));
    // The depths and the jump kind of the design row stand out on white.
    for (FieldSpec& x : f)
        if (x.name == r.hd || x.name == r.h1 || x.name == r.h2 || x.name == r.typ0)
            x.white = true;

    addWeirLeftTitles(p);
    p.titles.push_back(section("DIMENZOVANI", Column::Result, 448, 8));
    p.titles.push_back(section("VYVARU", Column::Result, 480, 32));
    p.titles.push_back(title("Hodnoty pro d=0:", Column::Result, 440, 264));
    p.titles.push_back(title("Hodnoty pro d=X:", Column::Result, 440, 392));

    p.radios.push_back(
        radio(r.method, "Soucinitel prepadu", itemThickness(16), r.mGiven, r.thickness, 368));
    p.grids.push_back(vmkGrid(r.resultGrid, 408));
    return p;
}

PageSpec vmkDv() {
    PageSpec p = page(PageId::VmkDv, 472, 56, 97, 24);
    const Roles& r = roles(PageId::VmkDv);
    addWeirInputs(p, r);
    addItemFields(p, r.mGiven, r.thickness);
    auto& f = p.fields;
    f.push_back(optional(r.eps, "ε", kRad, Column::Middle, 240, 544));
    f.push_back(optional(r.delta, "δ", kRad, Column::Middle, 336, 544));
    f.push_back(output(r.hn, "h<sub>n</sub>", kM, kResX, 96));
    f.push_back(output(r.hd, "h<sub>d</sub>", kM, kResX, 128));
    f.push_back(output(r.h0, "h<sub>0</sub>", kM, kResX, 160));
    f.push_back(output(r.v0, "v<sub>0</sub>", kMs, kResX, 192));
    f.push_back(output(r.h1, "h<sub>1</sub>", kM, kResX, 256));
    f.push_back(output(r.h2, "h<sub>2</sub>", kM, kResX, 288));
    f.push_back(output(r.typ0, "TYP<sub>0</sub>", kNone, kResX, 320));
    f.push_back(output(r.fr1, "Fr<sub>1</sub>", kNone, kResX, 352, "(<=35)"));
    f.push_back(output(r.bh1, "b<sub>1</sub>/h<sub>1</sub>", kNone, kResX, 384, "(<4)"));
    f.push_back(output(r.d, "d", kM, kResX, 448));
    f.push_back(output(r.typ1, "TYP<sub>1</sub>", kNone, kResX, 480));
    f.push_back(output(r.qn, "Q<sub>n</sub>", kM3s, kResX, 512));
    f.push_back(output(r.Lv, "L<sub>v</sub>", kM, kResX, 544));
    f.push_back(message(r.message));

    addWeirLeftTitles(p);
    p.titles.push_back(title("Par. vyvaru:", Column::Middle, 204, 520));
    p.titles.push_back(section("DIMENZOVANI", Column::Result, 456, 0));
    p.titles.push_back(section("VYVARU", Column::Result, 480, 24));
    p.titles.push_back(title("Hodnoty pro d=0:", Column::Result, 436, 232));
    p.titles.push_back(title("Hodnoty pro d<>0:", Column::Result, 436, 424));

    // The fourth item has one blank less before its unit than on VMK-OV.
    p.radios.push_back(
        radio(r.method, "Prepadový soucinitel", itemThickness(15), r.mGiven, r.thickness, 376));
    p.grids.push_back(vmkGrid(r.resultGrid, 408));
    return p;
}

void addChuteInputs(PageSpec& p, const Roles& n) {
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
    PageSpec p = page(PageId::VmkSmOv, 432, 56, 145, 25);
    const Roles& r = roles(PageId::VmkSmOv);
    addChuteInputs(p, r);
    auto& f = p.fields;
    f.push_back(output(r.hd, "h<sub>d</sub>", kM, kResX, 128));
    f.push_back(output(r.h0, "h<sub>0</sub>", kM, kResX, 160));
    f.push_back(output(r.v0, "v<sub>0</sub>", kMs, kResX, 192));
    f.push_back(output(r.h1, "h<sub>1</sub>", kM, kResX, 256));
    f.push_back(output(r.h2, "h<sub>2</sub>", kM, kResX, 288));
    f.push_back(output(r.typ0, "TYP<sub>0</sub>", kNone, kResX, 320));
    f.push_back(output(r.d, "d", kM, kResX, 384));
    f.push_back(output(r.typ1, "TYP<sub>1</sub>", kNone, kResX, 416));
    f.push_back(output(r.qn, "Q<sub>n</sub>", kM3s, kResX, 448));
    f.push_back(output(r.K, "K", kNone, kResX, 480));
    f.push_back(output(r.Lv, "L<sub>v</sub>", kM, kResX, 512));
    f.push_back(message(r.message));
    for (FieldSpec& x : f)
        if (x.kind == FieldKind::Output)
            x.width = 57;

    addChuteTitles(p);
    p.titles.push_back(title("Hodnoty pro d=0:", Column::Result, 436, 232));
    p.titles.push_back(title("Hodnoty pro d=X:", Column::Result, 436, 360));

    p.grids.push_back(vmkGrid(r.resultGrid, 408));
    return p;
}

PageSpec vmkSmDv() {
    PageSpec p = page(PageId::VmkSmDv, 432, 56, 147, 25);
    const Roles& r = roles(PageId::VmkSmDv);
    addChuteInputs(p, r);
    auto& f = p.fields;
    f.push_back(optional(r.eps, "ε", kRad, Column::Middle, 248, 480));
    f.push_back(optional(r.delta, "δ", kRad, Column::Middle, 248, 512));
    f.push_back(output(r.hd, "h<sub>d</sub>", kM, kResX, 96));
    f.push_back(output(r.h0, "h<sub>0</sub>", kM, kResX, 128));
    f.push_back(output(r.v0, "v<sub>0</sub>", kMs, kResX, 160));
    f.push_back(output(r.h1, "h<sub>1</sub>", kM, kResX, 224));
    f.push_back(output(r.h2, "h<sub>2</sub>", kM, kResX, 256));
    f.push_back(output(r.typ0, "TYP", kNone, kResX, 288));
    f.push_back(output(r.fr1, "Fr<sub>1</sub>", kNone, kResX, 320, "(<=35)"));
    f.push_back(output(r.bh1, "b<sub>1</sub>/h<sub>1</sub>", kNone, kResX, 352, "(<4)"));
    f.push_back(output(r.d, "d", kM, kResX, 416));
    f.push_back(output(r.typ1, "TYP", kNone, kResX, 448));
    f.push_back(output(r.qn, "Q<sub>n</sub>", kM3s, kResX, 480));
    f.push_back(output(r.Lp, "L<sub>p</sub>", kM, kResX, 512));
    f.push_back(output(r.Lv, "L<sub>v</sub>", kM, kResX, 544));
    f.push_back(message(r.message));
    f.back().focusable = true;
    // The widening angles have wider boxes here, the outputs narrower ones.
    for (FieldSpec& x : f) {
        if (x.name == r.eps || x.name == r.delta)
            x.width = 73;
        else if (x.kind == FieldKind::Output)
            x.width = 57;
    }

    addChuteTitles(p);
    p.titles.push_back(title("Par. vyvaru:", Column::Middle, 220, 456));
    p.titles.push_back(title("Hodnoty pro d=0:", Column::Result, 436, 200));
    p.titles.push_back(title("Hodnoty pro d=X:", Column::Result, 436, 392));

    p.grids.push_back(vmkGrid(r.resultGrid, 409));
    return p;
}

// The ZMK pages: the row count, σ and the basin on the left, the structure
// under "Par. prelivne kce:" in the middle, then button, input and result grid.
PageSpec zmkPage(PageId id, int buttonX, int buttonW, int buttonH) {
    PageSpec p = page(id, buttonX, 40, buttonW, buttonH);
    const Roles& r = roles(id);
    p.rowCountField = r.rows;
    p.fields.push_back(
        input(r.rows, "Poc. radku", kNone, Column::Left, kZmkLeftX, 40, Reading::Whole, "13"));
    p.fields.push_back(
        input(r.sigma, "σ", kNone, Column::Left, kZmkLeftX, 64, Reading::Required, "1.05"));
    p.titles.push_back(section("ZADANI", Column::Middle, 192, 8));
    p.titles.push_back(title("Par. prelivne kce:", Column::Middle, 244, 40));
    return p;
}

// The divergent basin's angles, under the basin width.
void addZmkAngles(PageSpec& p, const Roles& r) {
    p.fields.push_back(optional(r.eps, "ε", kRad, Column::Left, kZmkLeftX, 136));
    p.fields.push_back(optional(r.delta, "δ", kRad, Column::Left, kZmkLeftX, 160));
}

PageSpec zmkOv() {
    PageSpec p = zmkPage(PageId::ZmkOv, 504, 88, 24);
    const Roles& r = roles(PageId::ZmkOv);
    auto& f = p.fields;
    f.push_back(input(r.b, "b", kM, Column::Left, kZmkLeftX, 104));
    f.push_back(input(r.s, "s", kM, Column::Middle, kZmkMidX, 64));
    f.push_back(input(r.phi, "φ", kNone, Column::Middle, kZmkMidX, 88));
    f.push_back(input(r.beta, "β", kNone, Column::Middle, kZmkMidX, 112, Reading::Required, "1"));
    f.push_back(
        input(r.alpha, "α", kNone, Column::Middle, kZmkMidX, 136, Reading::Required, "1.05"));
    p.titles.push_back(title("Parametry vyvaru:", Column::Left, 28, 88));
    p.titles.push_back(section("DIMENZOVANI VYVARU", Column::Result, 504, 104));
    p.grids.push_back(zmkWeirInput(r.inputGrid, 88));
    p.grids.push_back(grid(r.resultGrid, false,
                           {"   h1/ [m]", "   h2/ [m]", "    typ VS", "    d/ [m]", "   typ VS",
                            "        K", "   Lv/ [m]"},
                           kZmkRows, 504, 200, 464, 361));
    return p;
}

PageSpec zmkDv() {
    PageSpec p = zmkPage(PageId::ZmkDv, 456, 88, 25);
    const Roles& r = roles(PageId::ZmkDv);
    auto& f = p.fields;
    f.push_back(input(r.b, "b", kM, Column::Left, kZmkLeftX, 104));
    addZmkAngles(p, r);
    f.push_back(input(r.s, "s", kM, Column::Middle, kZmkMidX, 64));
    f.push_back(input(r.phi, "φ", kNone, Column::Middle, kZmkMidX, 88));
    f.push_back(input(r.beta, "β", kNone, Column::Middle, kZmkMidX, 112, Reading::Required, "1"));
    f.push_back(
        input(r.alpha, "α", kNone, Column::Middle, kZmkMidX, 136, Reading::Required, "1.05"));
    p.titles.push_back(title("Parametry vyvaru:", Column::Left, 28, 88));
    p.titles.push_back(section("DIMENZOVANI VYVARU", Column::Result, 456, 104));
    p.grids.push_back(zmkWeirInput(r.inputGrid, 64));
    p.grids.push_back(grid(r.resultGrid, false,
                           {"   h1/ [m]", "   h2/ [m]", "   Fr <= 35", "   (b/h1)<4", "    typ VS",
                            "   d/ [m]", "   typ VS", "   Lv/ [m]"},
                           kZmkRows, 456, 200, 537, 361));
    return p;
}

PageSpec zmkSmOv() {
    PageSpec p = zmkPage(PageId::ZmkSmOv, 504, 137, 25);
    const Roles& r = roles(PageId::ZmkSmOv);
    auto& f = p.fields;
    f.push_back(input(r.b, "b", kM, Column::Left, kZmkLeftX, 104));
    f.push_back(optional(r.p, "p", kM, Column::Middle, kZmkMidX, 64));
    f.push_back(input(r.beta, "β", kNone, Column::Middle, kZmkMidX, 88, Reading::Required, "1"));
    f.push_back(
        input(r.alpha, "α", kNone, Column::Middle, kZmkMidX, 112, Reading::Required, "1.05"));
    f.push_back(optional(r.nu, "ν", kRad, Column::Middle, kZmkMidX, 136));
    p.titles.push_back(title("Parametry vyvaru:", Column::Left, 60, 88));
    p.titles.push_back(section("DIMENZOVANI VYVARU", Column::Result, 504, 104));
    p.grids.push_back(zmkChuteInput(r.inputGrid, 88));
    p.grids.push_back(grid(r.resultGrid, false,
                           {"   h1/ [m]", "   h2/ [m]", "    typ VS", "   d/ [m]", "   typ VS",
                            "        K", "   Lv/ [m]"},
                           kZmkRows, 504, 200, 464, 361));
    return p;
}

PageSpec zmkSmDv() {
    PageSpec p = zmkPage(PageId::ZmkSmDv, 456, 153, 25);
    const Roles& r = roles(PageId::ZmkSmDv);
    auto& f = p.fields;
    f.push_back(input(r.b, "b", kM, Column::Left, kZmkLeftX, 104));
    addZmkAngles(p, r);
    f.push_back(optional(r.p, "p", kM, Column::Middle, kZmkMidX, 64));
    f.push_back(input(r.beta, "β", kNone, Column::Middle, kZmkMidX, 88, Reading::Required, "1"));
    f.push_back(
        input(r.alpha, "α", kNone, Column::Middle, kZmkMidX, 112, Reading::Required, "1.05"));
    f.push_back(optional(r.nu, "ν", kRad, Column::Middle, kZmkMidX, 136));
    p.titles.push_back(title("Parametry vyvaru:", Column::Left, 28, 88));
    p.titles.push_back(section("DIMENZOVANI VYVARU", Column::Result, 456, 104));
    p.grids.push_back(zmkChuteInput(r.inputGrid, 64));
    p.grids.push_back(grid(r.resultGrid, false,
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

const Roles& roles(PageId id) {
    static const std::map<PageId, Roles> all = [] {
        std::map<PageId, Roles> m;
        for (PageId p : kAllPages)
            m[p] = rolesOf(p);
        return m;
    }();
    return all.at(id);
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
