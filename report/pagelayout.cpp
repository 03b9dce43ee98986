// The layout of the eight pages.
//
// Positions: a field's x, y is the top left corner of its edit box; its label
// stands to the left of it and its unit to the right. Titles are placed by
// their own top left corner. In the input columns of the VMK pages the labels
// begin at x 32 (left) and x 192 (middle) and the edit boxes end at x 168 and
// x 352; the result column runs from x 440 to x 576.

#include "report/pagelayout.h"

#include "pages/registry.h"

#include <map>
#include <stdexcept>

namespace brolk::ui {

namespace {

using pages::PageId;
using pages::Roles;

constexpr Column L = Column::Left;
constexpr Column M = Column::Middle;
constexpr Column R = Column::Result;

// Left edge of the edit boxes of the three columns of a VMK page.
constexpr int kLeftX = 104;
constexpr int kMidX = 288;
constexpr int kResX = 512;
// Left edge of the edit boxes of the two blocks of a ZMK page.
constexpr int kZmkLeftX = 120;
constexpr int kZmkMidX = 296;
// The coefficient group of the weir pages, and the m and t fields on the
// lines of its third and fourth item.
constexpr int kRadioY = 248;
constexpr int kItemFieldX = 336;
constexpr int kItem2Y = 302;
constexpr int kItem3Y = 322;

class Builder {
  public:
    explicit Builder(PageId id) : r_(pages::roles(id)) {}
    const Roles& roles() const { return r_; }

    FieldPlace& at(const std::string& name, Column column, int x, int y) {
        FieldPlace f;
        f.name = name;
        f.column = column;
        f.x = x;
        f.y = y;
        l_.fields.push_back(f);
        return l_.fields.back();
    }
    void title(std::string text, Column column, int x, int y, bool section = false) {
        l_.titles.push_back(TitlePlace{std::move(text), column, x, y, section});
    }
    void section(std::string text, Column column, int x, int y) {
        title(std::move(text), column, x, y, true);
    }
    void button(int x, int y, int w, int h) {
        l_.buttonX = x;
        l_.buttonY = y;
        l_.buttonW = w;
        l_.buttonH = h;
    }
    // The message field of a VMK page, under the result grid.
    FieldPlace& message() {
        FieldPlace& f = at(r_.message, R, 608, 544);
        f.width = 409;
        return f;
    }
    // The design outputs from h_d down, in the result column at these y.
    void outputs(std::initializer_list<std::pair<const std::string*, int>> ys) {
        for (const auto& [name, y] : ys)
            at(*name, R, kResX, y);
    }
    void widthOfOutputs(int width) {
        for (FieldPlace& f : l_.fields)
            if (f.column == R && f.name != r_.message)
                f.width = width;
    }
    PageLayout take() { return std::move(l_); }

  private:
    const Roles& r_;
    PageLayout l_;
};

void weirInputs(Builder& b) {
    const Roles& n = b.roles();
    b.at(n.qmin, L, kLeftX, 32);
    b.at(n.qmax, L, kLeftX, 64);
    b.at(n.qp, L, kLeftX, 96);
    b.at(n.bh, L, kLeftX, 160);
    b.at(n.mh, L, kLeftX, 192);
    b.at(n.alpha, L, kLeftX, 352);
    b.at(n.beta, L, kLeftX, 384);
    b.at(n.phi, L, kLeftX, 416);
    b.at(n.structureWidth, L, kLeftX, 448);
    b.at(n.clearWidth, L, kLeftX, 480);
    b.at(n.s1, L, kLeftX, 512);
    b.at(n.s, L, kLeftX, 544);

    b.at(n.sigma, M, 252, 32);
    b.at(n.bd, M, kMidX, 80);
    b.at(n.jd, M, kMidX, 112);
    b.at(n.md, M, kMidX, 144);
    b.at(n.nd, M, kMidX, 176);
    b.at(n.ns, M, kMidX, 208);
    for (int i = 0; i < 5; ++i) {
        const int y = 352 + 32 * i;
        b.at(n.nk[i], M, 240, y).width = 40;
        b.at(n.zeta[i], M, 336, y).width = 40;
    }
    b.at(n.mGiven, L, kItemFieldX, kItem2Y);
    b.at(n.thickness, L, kItemFieldX, kItem3Y);

    b.title("Prutoky", L, 36, 8);
    b.title("Par. hor. koryta:", L, 36, 136);
    b.title("Par. prelivné konstrukce:", L, 36, 224);
    b.section("ZADANI", M, 184, 0);
    b.title("Par. dol. koryta:", M, 252, 56);
}

void chuteInputs(Builder& b) {
    const Roles& n = b.roles();
    b.at(n.qmin, L, kLeftX, 56);
    b.at(n.qmax, L, kLeftX, 96);
    b.at(n.qp, L, kLeftX, 128);
    b.at(n.bd, L, kLeftX, 192);
    b.at(n.jd, L, kLeftX, 224);
    b.at(n.md, L, kLeftX, 256);
    b.at(n.nd, L, kLeftX, 288);
    b.at(n.ns, L, kLeftX, 320);
    b.at(n.alpha, L, kLeftX, 384);
    b.at(n.beta, L, kLeftX, 416);

    b.at(n.sigma, M, 212, 56);
    b.at(n.bh, M, kMidX, 192);
    b.at(n.js, M, kMidX, 224);
    b.at(n.mh, M, kMidX, 256);
    b.at(n.ndS, M, kMidX, 288);
    b.at(n.nsS, M, kMidX, 320);
    b.at(n.nu, M, kMidX, 384);
    b.at(n.p, M, kMidX, 416);

    b.title("Prutoky", L, 36, 40);
    b.title("Par. dol. koryta:", L, 44, 168);
    b.section("ZADANI", M, 168, 8);
    b.title("Par. skluzu:", M, 220, 168);
    b.title("Par. mustku:", M, 220, 360);
    b.section("DIMENZOVANI", R, 448, 8);
    b.section("VYVARU", R, 472, 32);
}

PageLayout vmkOv() {
    Builder b(PageId::VmkOv);
    const Roles& r = b.roles();
    b.button(472, 72, 96, 24);
    weirInputs(b);
    b.outputs({{&r.hn, 128},
               {&r.hd, 160},
               {&r.h0, 192},
               {&r.v0, 224},
               {&r.h1, 288},
               {&r.h2, 320},
               {&r.typ0, 352},
               {&r.d, 416},
               {&r.typ1, 448},
               {&r.qn, 480},
               {&r.K, 512},
               {&r.Lv, 544}});
    b.message();
    b.section("DIMENZOVANI", R, 448, 8);
    b.section("VYVARU", R, 480, 32);
    b.title("Hodnoty pro d=0:", R, 440, 264);
    b.title("Hodnoty pro d=X:", R, 440, 392);
    PageLayout l = b.take();
    // The depths and the jump kind of the design row stand out on white.
    for (FieldPlace& f : l.fields)
        if (f.name == r.hd || f.name == r.h1 || f.name == r.h2 || f.name == r.typ0)
            f.white = true;
    l.radioY = kRadioY;
    return l;
}

PageLayout vmkDv() {
    Builder b(PageId::VmkDv);
    const Roles& r = b.roles();
    b.button(472, 56, 97, 24);
    weirInputs(b);
    b.at(r.eps, M, 240, 544);
    b.at(r.delta, M, 336, 544);
    b.outputs({{&r.hn, 96},
               {&r.hd, 128},
               {&r.h0, 160},
               {&r.v0, 192},
               {&r.h1, 256},
               {&r.h2, 288},
               {&r.typ0, 320},
               {&r.fr1, 352},
               {&r.bh1, 384},
               {&r.d, 448},
               {&r.typ1, 480},
               {&r.qn, 512},
               {&r.Lv, 544}});
    b.message();
    b.title("Par. vyvaru:", M, 204, 520);
    b.section("DIMENZOVANI", R, 456, 0);
    b.section("VYVARU", R, 480, 24);
    b.title("Hodnoty pro d=0:", R, 436, 232);
    b.title("Hodnoty pro d<>0:", R, 436, 424);
    PageLayout l = b.take();
    l.radioY = kRadioY;
    return l;
}

PageLayout vmkSmOv() {
    Builder b(PageId::VmkSmOv);
    const Roles& r = b.roles();
    b.button(432, 56, 145, 25);
    chuteInputs(b);
    b.outputs({{&r.hd, 128},
               {&r.h0, 160},
               {&r.v0, 192},
               {&r.h1, 256},
               {&r.h2, 288},
               {&r.typ0, 320},
               {&r.d, 384},
               {&r.typ1, 416},
               {&r.qn, 448},
               {&r.K, 480},
               {&r.Lv, 512}});
    b.widthOfOutputs(57);
    b.message();
    b.title("Hodnoty pro d=0:", R, 436, 232);
    b.title("Hodnoty pro d=X:", R, 436, 360);
    return b.take();
}

PageLayout vmkSmDv() {
    Builder b(PageId::VmkSmDv);
    const Roles& r = b.roles();
    b.button(432, 56, 147, 25);
    chuteInputs(b);
    // The widening angles have wider boxes here, the outputs narrower ones.
    b.at(r.eps, M, 248, 480).width = 73;
    b.at(r.delta, M, 248, 512).width = 73;
    b.outputs({{&r.hd, 96},
               {&r.h0, 128},
               {&r.v0, 160},
               {&r.h1, 224},
               {&r.h2, 256},
               {&r.typ0, 288},
               {&r.fr1, 320},
               {&r.bh1, 352},
               {&r.d, 416},
               {&r.typ1, 448},
               {&r.qn, 480},
               {&r.Lp, 512},
               {&r.Lv, 544}});
    b.widthOfOutputs(57);
    b.message().focusable = true;
    b.title("Par. vyvaru:", M, 220, 456);
    b.title("Hodnoty pro d=0:", R, 436, 200);
    b.title("Hodnoty pro d=X:", R, 436, 392);
    return b.take();
}

// The ZMK pages: the row count, σ and the basin on the left, the structure
// under "Par. prelivne kce:" in the middle, then button, input and result
// grid. `titleX` is where "Parametry vyvaru:" begins.
PageLayout zmk(PageId id, int buttonX, int buttonW, int buttonH, int titleX) {
    Builder b(id);
    const Roles& r = b.roles();
    b.button(buttonX, 40, buttonW, buttonH);
    b.at(r.rows, L, kZmkLeftX, 40);
    b.at(r.sigma, L, kZmkLeftX, 64);
    b.at(r.b, L, kZmkLeftX, 104);
    if (!r.eps.empty()) {
        b.at(r.eps, L, kZmkLeftX, 136);
        b.at(r.delta, L, kZmkLeftX, 160);
    }
    // The structure: crest and φ below a weir, můstek height below a chute;
    // then β and α, and the take-off angle below a chute.
    int y = 64;
    for (const std::string* name : {&r.s, &r.phi, &r.p, &r.beta, &r.alpha, &r.nu}) {
        if (name->empty())
            continue;
        b.at(*name, M, kZmkMidX, y);
        y += 24;
    }
    b.section("ZADANI", M, 192, 8);
    b.title("Par. prelivne kce:", M, 244, 40);
    b.title("Parametry vyvaru:", L, titleX, 88);
    b.section("DIMENZOVANI VYVARU", R, buttonX, 104);
    return b.take();
}

std::map<PageId, PageLayout> buildLayouts() {
    std::map<PageId, PageLayout> m;
    m[PageId::VmkOv] = vmkOv();
    m[PageId::VmkDv] = vmkDv();
    m[PageId::VmkSmOv] = vmkSmOv();
    m[PageId::VmkSmDv] = vmkSmDv();
    m[PageId::ZmkOv] = zmk(PageId::ZmkOv, 504, 88, 24, 28);
    m[PageId::ZmkDv] = zmk(PageId::ZmkDv, 456, 88, 25, 28);
    m[PageId::ZmkSmOv] = zmk(PageId::ZmkSmOv, 504, 137, 25, 60);
    m[PageId::ZmkSmDv] = zmk(PageId::ZmkSmDv, 456, 153, 25, 28);
    return m;
}

} // namespace

const FieldPlace* PageLayout::place(const std::string& field) const {
    for (const FieldPlace& f : fields)
        if (f.name == field)
            return &f;
    return nullptr;
}

const PageLayout& pageLayout(PageId page) {
    static const std::map<PageId, PageLayout> layouts = buildLayouts();
    const auto it = layouts.find(page);
    if (it == layouts.end())
        throw std::logic_error("a page without layout");
    return it->second;
}

} // namespace brolk::ui
