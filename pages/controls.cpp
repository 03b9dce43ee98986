// The control tables of the eight pages: what each control is (its name,
// label, unit, default and how the page reads it) and which quantity it holds.
// Where a control stands on its page is the window's business.

#include "pages/controls.h"

#include "pages/registry.h"

#include <array>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace brolk::pages {

namespace {

using core::Reading;

const char* const kM3s = "m³/s";
const char* const kMs = "m/s";
const char* const kM = "m";
const char* const kRad = "rad";
const char* const kNone = "";

FieldControl input(std::string name, std::string symbol, std::string unit,
                   Reading reading = Reading::Required, std::string defaultText = {}) {
    FieldControl f;
    f.name = std::move(name);
    f.symbol = std::move(symbol);
    f.unit = std::move(unit);
    f.defaultText = std::move(defaultText);
    f.kind = FieldKind::Input;
    f.reading = reading;
    return f;
}

FieldControl optional(std::string name, std::string symbol, std::string unit) {
    return input(std::move(name), std::move(symbol), std::move(unit), Reading::Optional);
}

FieldControl output(std::string name, std::string symbol, std::string unit, std::string note = {}) {
    FieldControl f;
    f.name = std::move(name);
    f.symbol = std::move(symbol);
    f.unit = std::move(unit);
    f.kind = FieldKind::Output;
    f.note = std::move(note);
    return f;
}

FieldControl message(std::string name) {
    FieldControl f;
    f.name = std::move(name);
    f.kind = FieldKind::Message;
    return f;
}

// The chute side slope m_h of the S+M pages: a disabled field showing "0".
FieldControl fixedZero(std::string name) {
    FieldControl f = input(std::move(name), "m<sub>h</sub>", kNone, Reading::Required, "0");
    f.kind = FieldKind::Fixed;
    return f;
}

GridControl grid(std::string name, bool isInput, std::vector<std::string> headers, int rows) {
    GridControl g;
    g.name = std::move(name);
    g.input = isInput;
    g.headers = std::move(headers);
    g.initialRows = rows;
    return g;
}

// Result grid of a VMK page: a header row and 18 data rows.
constexpr int kVmkRows = 19;
// Input and result grids of a ZMK page: a header row and 13 data rows.
constexpr int kZmkRows = 14;

GridControl vmkGrid(std::string name) {
    return grid(
        std::move(name), false,
        {" Q/ [m3/s]", "   hd/ [m]", "   h0/ [m]", "   h1/ [m]", "   h2/ [m]", "    d/ [m]"},
        kVmkRows);
}

// The weir pages and the chute pages head the vp column of their input
// tables differently.
GridControl zmkWeirInput(std::string name) {
    return grid(std::move(name), true, {"  Q/[m3/s]", "   hd/ [m]", "   h/ [m]", "  vp/ [m/s]"},
                kZmkRows);
}

GridControl zmkChuteInput(std::string name) {
    return grid(std::move(name), true, {"  Q/[m3/s]", "   hd/ [m]", "   h/ [m]", "   vp/ [m/s]"},
                kZmkRows);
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

RadioControl radio(std::string name, std::string caption, std::string item3, std::string field2,
                   std::string field3) {
    RadioControl r;
    r.name = std::move(name);
    r.caption = std::move(caption);
    r.items = {kItemSmetana, kItemScimemi, itemGiven(), std::move(item3)};
    r.item2Field = std::move(field2);
    r.item3Field = std::move(field3);
    return r;
}

// The weir pages' inputs: series, channel above the weir, coefficients and
// the weir in the left column; σ, the downstream channel and the
// contractions in the middle one; the m and t of the coefficient group.
void addWeirInputs(PageControls& p, const Roles& n) {
    auto& f = p.fields;
    f.push_back(input(n.qmin, "Q<sub>min</sub>", kM3s));
    f.push_back(input(n.qmax, "Q<sub>max</sub>", kM3s));
    f.push_back(input(n.qp, "Q<sub>p</sub>", kM3s));
    f.push_back(input(n.bh, "b<sub>h</sub>", kM));
    f.push_back(input(n.mh, "m<sub>h</sub>", kNone));
    f.push_back(input(n.alpha, "α", kNone, Reading::Required, "1.05"));
    f.push_back(input(n.beta, "β", kNone, Reading::Required, "1"));
    f.push_back(input(n.phi, "φ", kNone));
    f.push_back(input(n.structureWidth, "B<sub>p</sub>", kM));
    f.push_back(input(n.clearWidth, "b<sub>p</sub>", kM));
    f.push_back(input(n.s1, "s<sub>1</sub>", kM));
    f.push_back(input(n.s, "s", kM));

    f.push_back(input(n.sigma, "σ", kNone, Reading::Required, "1.05"));
    f.push_back(input(n.bd, "b<sub>d</sub>", kM));
    f.push_back(input(n.jd, "J<sub>d</sub>", kNone));
    f.push_back(input(n.md, "m<sub>d</sub>", kNone));
    f.push_back(input(n.nd, "n<sub>d</sub>", kNone));
    f.push_back(input(n.ns, "n<sub>s</sub>", kNone));
    for (int i = 0; i < 5; ++i) {
        const std::string k = std::to_string(i + 1);
        f.push_back(optional(n.nk[i], "n<sub>k" + k + "</sub>", kNone));
        f.push_back(optional(n.zeta[i], "ζ<sub>" + k + "</sub>", kNone));
    }
    f.push_back(input(n.mGiven, "m=", kNone));
    f.push_back(input(n.thickness, "t=", kM));
}

// The outputs of the design row that every VMK page shows, from the tailwater
// depth down, with the fields that only some pages have.
struct DesignOutputs {
    bool hn = false;        // the design head of the weir
    bool divergent = false; // Fr_1, b_1/h_1 and no K
    const char* typ = "TYP<sub>0</sub>";
    const char* typ1 = "TYP<sub>1</sub>";
};

void addDesignOutputs(PageControls& p, const Roles& r, const DesignOutputs& o) {
    auto& f = p.fields;
    if (o.hn)
        f.push_back(output(r.hn, "h<sub>n</sub>", kM));
    f.push_back(output(r.hd, "h<sub>d</sub>", kM));
    f.push_back(output(r.h0, "h<sub>0</sub>", kM));
    f.push_back(output(r.v0, "v<sub>0</sub>", kMs));
    f.push_back(output(r.h1, "h<sub>1</sub>", kM));
    f.push_back(output(r.h2, "h<sub>2</sub>", kM));
    f.push_back(output(r.typ0, o.typ, kNone));
    if (o.divergent) {
        f.push_back(output(r.fr1, "Fr<sub>1</sub>", kNone, "(<=35)"));
        f.push_back(output(r.bh1, "b<sub>1</sub>/h<sub>1</sub>", kNone, "(<4)"));
    }
    f.push_back(output(r.d, "d", kM));
    f.push_back(output(r.typ1, o.typ1, kNone));
    f.push_back(output(r.qn, "Q<sub>n</sub>", kM3s));
    if (!o.divergent)
        f.push_back(output(r.K, "K", kNone));
    if (!r.Lp.empty())
        f.push_back(output(r.Lp, "L<sub>p</sub>", kM));
    f.push_back(output(r.Lv, "L<sub>v</sub>", kM));
    f.push_back(message(r.message));
}

// The chute pages' inputs: series, downstream channel and coefficients in the
// left column; σ, the chute and the můstek in the middle one.
void addChuteInputs(PageControls& p, const Roles& n) {
    auto& f = p.fields;
    f.push_back(input(n.qmin, "Q<sub>min</sub>", kM3s));
    f.push_back(input(n.qmax, "Q<sub>max</sub>", kM3s));
    f.push_back(input(n.qp, "Q<sub>p</sub>", kM3s));
    f.push_back(input(n.bd, "b<sub>d</sub>", kM));
    f.push_back(input(n.jd, "J<sub>d</sub>", kNone));
    f.push_back(input(n.md, "m<sub>d</sub>", kNone));
    f.push_back(input(n.nd, "n<sub>d</sub>", kNone));
    f.push_back(input(n.ns, "n<sub>s</sub>", kNone));
    f.push_back(input(n.alpha, "α", kNone, Reading::Required, "1.05"));
    f.push_back(input(n.beta, "β", kNone, Reading::Required, "1"));

    f.push_back(input(n.sigma, "σ", kNone, Reading::Required, "1.05"));
    f.push_back(input(n.bh, "b<sub>h</sub>", kM));
    f.push_back(input(n.js, "J<sub>s</sub>", kNone));
    f.push_back(fixedZero(n.mh));
    f.push_back(input(n.ndS, "n<sub>d</sub>", kNone));
    f.push_back(input(n.nsS, "n<sub>s</sub>", kNone));
    f.push_back(optional(n.nu, "ν", kRad));
    f.push_back(optional(n.p, "p", kM));
}

void addAngles(PageControls& p, const Roles& r) {
    p.fields.push_back(optional(r.eps, "ε", kRad));
    p.fields.push_back(optional(r.delta, "δ", kRad));
}

// The ZMK pages: the row count and σ, the basin, the structure, the tables.
void addZmkInputs(PageControls& p, const Roles& r) {
    auto& f = p.fields;
    f.push_back(input(r.rows, "Poc. radku", kNone, Reading::Whole, "13"));
    f.push_back(input(r.sigma, "σ", kNone, Reading::Required, "1.05"));
    f.push_back(input(r.b, "b", kM));
    if (!r.eps.empty())
        addAngles(p, r);
    if (!r.p.empty()) {
        f.push_back(optional(r.p, "p", kM));
    } else {
        f.push_back(input(r.s, "s", kM));
        f.push_back(input(r.phi, "φ", kNone));
    }
    f.push_back(input(r.beta, "β", kNone, Reading::Required, "1"));
    f.push_back(input(r.alpha, "α", kNone, Reading::Required, "1.05"));
    if (!r.nu.empty())
        f.push_back(optional(r.nu, "ν", kRad));
}

} // namespace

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
    r.structureWidth = "Edit58";
    r.clearWidth = "Edit25";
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
    r.structureWidth = "Edit76";
    r.clearWidth = "Edit77";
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

// The control tables of the eight pages.

void vmkOvControls(PageControls& p, const Roles& r) {
    addWeirInputs(p, r);
    addDesignOutputs(p, r, {.hn = true});
    p.radios.push_back(
        radio(r.method, "Soucinitel prepadu", itemThickness(16), r.mGiven, r.thickness));
    p.grids.push_back(vmkGrid(r.resultGrid));
}

void vmkDvControls(PageControls& p, const Roles& r) {
    addWeirInputs(p, r);
    addAngles(p, r);
    addDesignOutputs(p, r, {.hn = true, .divergent = true});
    // The fourth item has one blank less before its unit than on VMK-OV.
    p.radios.push_back(
        radio(r.method, "Prepadový soucinitel", itemThickness(15), r.mGiven, r.thickness));
    p.grids.push_back(vmkGrid(r.resultGrid));
}

void vmkSmOvControls(PageControls& p, const Roles& r) {
    addChuteInputs(p, r);
    addDesignOutputs(p, r, {});
    p.grids.push_back(vmkGrid(r.resultGrid));
}

void vmkSmDvControls(PageControls& p, const Roles& r) {
    addChuteInputs(p, r);
    addAngles(p, r);
    // Both jump kinds are labelled "TYP" on this page.
    addDesignOutputs(p, r, {.divergent = true, .typ = "TYP", .typ1 = "TYP"});
    p.grids.push_back(vmkGrid(r.resultGrid));
}

void zmkOvControls(PageControls& p, const Roles& r) {
    addZmkInputs(p, r);
    p.grids.push_back(zmkWeirInput(r.inputGrid));
    p.grids.push_back(grid(r.resultGrid, false,
                           {"   h1/ [m]", "   h2/ [m]", "    typ VS", "    d/ [m]", "   typ VS",
                            "        K", "   Lv/ [m]"},
                           kZmkRows));
}

void zmkDvControls(PageControls& p, const Roles& r) {
    addZmkInputs(p, r);
    p.grids.push_back(zmkWeirInput(r.inputGrid));
    p.grids.push_back(grid(r.resultGrid, false,
                           {"   h1/ [m]", "   h2/ [m]", "   Fr <= 35", "   (b/h1)<4", "    typ VS",
                            "   d/ [m]", "   typ VS", "   Lv/ [m]"},
                           kZmkRows));
}

void zmkSmOvControls(PageControls& p, const Roles& r) {
    addZmkInputs(p, r);
    p.grids.push_back(zmkChuteInput(r.inputGrid));
    p.grids.push_back(grid(r.resultGrid, false,
                           {"   h1/ [m]", "   h2/ [m]", "    typ VS", "   d/ [m]", "   typ VS",
                            "        K", "   Lv/ [m]"},
                           kZmkRows));
}

void zmkSmDvControls(PageControls& p, const Roles& r) {
    addZmkInputs(p, r);
    p.grids.push_back(zmkChuteInput(r.inputGrid));
    p.grids.push_back(grid(r.resultGrid, false,
                           {"   h1/ [m]", "   h2/ [m]", "   Fr <= 35", "  (b1/h1)<4", "    typ VS",
                            "   d/ [m]", "   typ VS", "   Lp/ [m]", "   Lv/ [m]"},
                           kZmkRows));
}

namespace {

// A page's roles with the names its registry line gives.
Roles rolesOf(const PageEntry& e) {
    Roles r = e.roles();
    r.message = e.message;
    r.resultGrid = e.resultGrid;
    r.inputGrid = e.inputGrid;
    return r;
}

PageControls buildPage(const PageEntry& e) {
    PageControls p;
    p.id = e.id;
    p.idText = e.idText;
    p.tabCaption = e.tabCaption;
    p.sheetName = e.sheet;
    p.buttonName = e.button;
    p.buttonCaption = e.buttonCaption;
    p.messageField = e.message;
    p.reportFile = e.report;
    const Roles& r = roles(e.id);
    p.rowCountField = r.rows;
    // Room for every field at once (a VMK page has at most 46, a ZMK page
    // 9): no field is moved while the table grows.
    p.fields.reserve(e.rating == Rating::Computed ? 48 : 12);
    e.controls(p, r);
    return p;
}

std::vector<PageControls> buildPages() {
    std::vector<PageControls> pages;
    pages.reserve(kPageCount);
    for (const PageEntry& e : kPages)
        pages.push_back(buildPage(e));
    return pages;
}

// One index over the names of every control, sheet and button of the pages:
// what the name describes, the page that owns it and, for a field or a grid,
// its number. Built once with the tables as an open-addressed hash table of
// positions (no node and no copy of a name per entry); a name is looked up
// by its hash and one comparison, where maps of names took a dozen.
struct Named {
    std::string_view name;
    const PageControls* owner = nullptr;
    const FieldControl* field = nullptr;
    const GridControl* grid = nullptr;
    const RadioControl* radio = nullptr;
    int number = -1; // fields and grids in table order
};

class Index {
  public:
    explicit Index(const std::vector<PageControls>& pages) {
        std::size_t count = 0;
        for (const PageControls& p : pages)
            count += p.fields.size() + p.grids.size() + p.radios.size() + 2;
        entries_.reserve(count);
        while (slots_.size() < 2 * count)
            slots_.resize(slots_.empty() ? 64 : 2 * slots_.size(), kFree);
        for (const PageControls& p : pages) {
            for (const FieldControl& f : p.fields) {
                Named& n = add(f.name, p);
                n.field = &f;
                number(n, f.name);
            }
            for (const GridControl& g : p.grids) {
                Named& n = add(g.name, p);
                n.grid = &g;
                number(n, g.name);
            }
            for (const RadioControl& r : p.radios)
                add(r.name, p).radio = &r;
            add(p.buttonName, p);
            add(p.sheetName, p);
        }
    }

    const Named* find(std::string_view name) const {
        for (std::size_t i = hash(name) & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i] == kFree)
                return nullptr;
            const Named& n = entries_[slots_[i]];
            if (n.name == name)
                return &n;
        }
    }

    const std::vector<const std::string*>& names() const { return names_; }

  private:
    static constexpr std::uint32_t kFree = std::numeric_limits<std::uint32_t>::max();

    // FNV-1a: names differ mostly in their last digits, which it mixes in.
    static std::size_t hash(std::string_view s) {
        std::uint32_t h = 2166136261u;
        for (char c : s)
            h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        return h;
    }

    // The entry of a name, made on its first mention; a later mention makes
    // its page the owner, as the last word of the tables.
    Named& add(const std::string& name, const PageControls& owner) {
        std::size_t i = hash(name) & (slots_.size() - 1);
        while (slots_[i] != kFree && entries_[slots_[i]].name != name)
            i = (i + 1) & (slots_.size() - 1);
        if (slots_[i] == kFree) {
            slots_[i] = static_cast<std::uint32_t>(entries_.size());
            entries_.push_back(Named{.name = name});
        }
        Named& n = entries_[slots_[i]];
        n.owner = &owner;
        return n;
    }

    void number(Named& n, const std::string& name) {
        if (names_.size() > std::numeric_limits<ControlNumber>::max())
            throw std::logic_error("more controls than an effect can number");
        if (n.number < 0)
            n.number = static_cast<int>(names_.size());
        names_.push_back(&name);
    }

    std::vector<Named> entries_; // reserved once: the slots keep positions
    std::vector<std::uint32_t> slots_;
    std::vector<const std::string*> names_; // by control number
};

const Index& index() {
    static const Index ix(allPageControls());
    return ix;
}

} // namespace

const std::string& Roles::operator[](In q) const {
    // Every input quantity and the member that names its control.
    static constexpr std::string Roles::*kMembers[] = {
        &Roles::qmin,       &Roles::qmax, &Roles::qp,
        &Roles::sigma,      &Roles::bd,   &Roles::jd,
        &Roles::md,         &Roles::nd,   &Roles::ns,
        &Roles::bh,         &Roles::mh,   &Roles::js,
        &Roles::ndS,        &Roles::nsS,  &Roles::alpha,
        &Roles::beta,       &Roles::phi,  &Roles::structureWidth,
        &Roles::clearWidth, &Roles::s1,   &Roles::s};
    static_assert(std::size(kMembers) == static_cast<std::size_t>(In::Nk1));
    static constexpr std::string Roles::*kTail[] = {&Roles::nu,    &Roles::p, &Roles::eps,
                                                    &Roles::delta, &Roles::b, &Roles::rows};
    static_assert(static_cast<int>(In::Zeta5) + 1 + std::size(kTail) == kInputCount);
    const int i = static_cast<int>(q);
    if (q < In::Nk1)
        return this->*kMembers[i];
    if (q <= In::Nk5)
        return nk[i - static_cast<int>(In::Nk1)];
    if (q <= In::Zeta5)
        return zeta[i - static_cast<int>(In::Zeta1)];
    if (q < In::Count)
        return this->*kTail[i - static_cast<int>(In::Zeta5) - 1];
    throw std::logic_error("unknown input quantity");
}

ControlNumber controlNumber(const std::string& name) {
    const Named* n = index().find(name);
    if (n == nullptr || n->number < 0)
        throw std::logic_error("not a control of the tables: " + name);
    return static_cast<ControlNumber>(n->number);
}

const std::string& controlName(ControlNumber number) {
    return *index().names().at(number);
}

const std::vector<PageControls>& allPageControls() {
    static const std::vector<PageControls> pages = buildPages();
    return pages;
}

const Roles& roles(PageId id) {
    static const std::array<Roles, kPageCount> all = [] {
        std::array<Roles, kPageCount> r;
        for (std::size_t i = 0; i < kPageCount; ++i)
            r[i] = rolesOf(kPages[i]);
        return r;
    }();
    for (std::size_t i = 0; i < kPageCount; ++i)
        if (kPages[i].id == id)
            return all[i];
    throw std::out_of_range("unknown page");
}

const PageControls& pageControls(PageId id) {
    for (const PageControls& p : allPageControls()) {
        if (p.id == id) {
            return p;
        }
    }
    throw std::logic_error("unknown page");
}

const PageControls* findPage(const std::string& idText) {
    for (const PageControls& p : allPageControls())
        if (p.idText == idText)
            return &p;
    return nullptr;
}

const FieldControl* findField(const std::string& name) {
    const Named* n = index().find(name);
    return n ? n->field : nullptr;
}

const GridControl* findGrid(const std::string& name) {
    const Named* n = index().find(name);
    return n ? n->grid : nullptr;
}

const RadioControl* findRadio(const std::string& name) {
    const Named* n = index().find(name);
    return n ? n->radio : nullptr;
}

const PageControls* pageOf(const std::string& controlName) {
    const Named* n = index().find(controlName);
    return n ? n->owner : nullptr;
}

const GridControl& resultGrid(const PageControls& page) {
    return page.grids.back();
}

const GridControl* inputGrid(const PageControls& page) {
    for (const GridControl& g : page.grids) {
        if (g.input) {
            return &g;
        }
    }
    return nullptr;
}

} // namespace brolk::pages
