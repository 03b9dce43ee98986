#include "report/sketchpainter.h"

#include "report/designchart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace brolk::ui {

namespace {

std::optional<double> finite(std::optional<double> v) {
    if (v && std::isfinite(*v))
        return v;
    return std::nullopt;
}

std::optional<double> key(const pages::Plot& plot, const char* name) {
    auto it = plot.structure.find(name);
    if (it == plot.structure.end() || !std::isfinite(it->second))
        return std::nullopt;
    return it->second;
}

const QColor kWater(0xb8, 0xd8, 0xf2);
const QColor kWaterLine(0x1f, 0x5f, 0xbf);
const QColor kConcrete(0xc8, 0xc4, 0xbc);
const QColor kGround(0xa0, 0x82, 0x5a);
const QColor kDim(0x30, 0x30, 0x30);
const QColor kJump(0xc0, 0x39, 0x2b);

// World (metres, y up) to the area, with independent scales.
struct Frame {
    double xMin, yMax, sx, sy;
    QRectF box;
    QPointF operator()(double x, double y) const {
        return {box.left() + (x - xMin) * sx, box.top() + (yMax - y) * sy};
    }
};

void arrowHead(QPainter& p, QPointF tip, QPointF from) {
    const QPointF d = tip - from;
    const double len = std::hypot(d.x(), d.y());
    if (len <= 0)
        return;
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    const double a = 6, w = 2.5;
    QPolygonF head;
    head << tip << tip - u * a + n * w << tip - u * a - n * w;
    p.setBrush(kDim);
    p.drawPolygon(head);
}

// Labels of the dimension lines are placed after all lines are drawn, each
// moved clear of the labels before it, so that short dimensions next to each
// other stay readable. A label that finds no free place inside `area` (the
// room between the caption and the note) is left out.
struct Label {
    QRectF rect; // the text's box
    QString text;
};

void placeLabels(QPainter& p, std::vector<Label>& labels, const QRectF& area, SketchTexts& out) {
    const QFontMetricsF fm(p.font());
    auto inside = [&](QRectF r) {
        r.moveLeft(std::clamp(r.left(), area.left() + 1,
                              std::max(area.left() + 1, area.right() - r.width() - 1)));
        r.moveTop(std::clamp(r.top(), area.top() + 1,
                             std::max(area.top() + 1, area.bottom() - r.height() - 1)));
        return r;
    };
    auto fits = [&](const QRectF& r) {
        return area.contains(r) && std::none_of(out.labels.begin(), out.labels.end(),
                                                [&](const QRectF& o) { return o.intersects(r); });
    };
    for (Label& l : labels) {
        const QRectF start = inside(l.rect);
        std::optional<QRectF> at;
        // Up, down, further up, further down …; then the same beside.
        for (double dx : {0.0, -0.5 * start.width(), 0.5 * start.width()}) {
            for (int k = 0; k < 16 && !at; ++k) {
                const double step = (start.height() + 1) * ((k + 1) / 2);
                const QRectF r = inside(start.translated(dx, k == 0 ? 0 : k % 2 ? -step : step));
                if (fits(r))
                    at = r;
            }
            if (at)
                break;
        }
        if (!at) {
            ++out.labelsLeftOut;
            continue;
        }
        out.labels.push_back(*at);
        p.fillRect(*at, QColor(255, 255, 255, 215));
        p.setPen(kDim);
        p.drawText(QPointF(at->left() + 1, at->top() + fm.ascent()), l.text);
    }
}

// A vertical dimension at screen x between screen ys; label to the right
// (or left) of the line. Short dimensions get their arrows from outside.
// `at` places the label along the line: 0.5 the middle, 1 the upper end.
void vDim(QPainter& p, std::vector<Label>& labels, double x, double y0, double y1,
          const QString& label, bool labelLeft, double at = 0.5) {
    if (y0 > y1)
        std::swap(y0, y1);
    p.setPen(QPen(kDim, 1));
    const double len = y1 - y0;
    const QFontMetricsF fm(p.font());
    if (len >= 14) {
        p.drawLine(QPointF(x, y0), QPointF(x, y1));
        arrowHead(p, QPointF(x, y0), QPointF(x, y0 + 1));
        arrowHead(p, QPointF(x, y1), QPointF(x, y1 - 1));
    } else {
        p.drawLine(QPointF(x, y0 - 10), QPointF(x, y1 + 10));
        arrowHead(p, QPointF(x, y0), QPointF(x, y0 - 1));
        arrowHead(p, QPointF(x, y1), QPointF(x, y1 + 1));
    }
    p.drawLine(QPointF(x - 4, y0), QPointF(x + 4, y0));
    p.drawLine(QPointF(x - 4, y1), QPointF(x + 4, y1));
    const double w = fm.horizontalAdvance(label);
    const double lo = y0 + fm.ascent(), hi = std::max(y1, lo);
    const double ty = std::clamp(y1 - at * (y1 - y0) + fm.ascent() / 2 - 1, lo, hi);
    const double tx = labelLeft ? x - 5 - w : x + 5;
    labels.push_back({QRectF(tx - 1, ty - fm.ascent(), w + 2, fm.height()), label});
}

void hDim(QPainter& p, std::vector<Label>& labels, double y, double x0, double x1,
          const QString& label) {
    if (x0 > x1)
        std::swap(x0, x1);
    p.setPen(QPen(kDim, 1));
    const QFontMetricsF fm(p.font());
    p.drawLine(QPointF(x0, y), QPointF(x1, y));
    p.drawLine(QPointF(x0, y - 4), QPointF(x0, y + 4));
    p.drawLine(QPointF(x1, y - 4), QPointF(x1, y + 4));
    if (x1 - x0 >= 14) {
        arrowHead(p, QPointF(x0, y), QPointF(x0 + 1, y));
        arrowHead(p, QPointF(x1, y), QPointF(x1 - 1, y));
    }
    const double w = fm.horizontalAdvance(label);
    double tx = (x0 + x1) / 2 - w / 2;
    if (x1 - x0 < w + 8)
        tx = x1 + 6;
    const double ty = y - 3;
    labels.push_back({QRectF(tx - 1, ty - fm.ascent(), w + 2, fm.height()), label});
}

} // namespace

namespace {

// What the section takes from the structure, the same for every row.
SketchData structureOf(const pages::Plot& plot) {
    SketchData s;
    s.p = key(plot, "p");
    s.nu = key(plot, "nu");
    s.s = key(plot, "s");
    s.s1 = key(plot, "s1");
    s.eps = key(plot, "eps");
    s.chute = s.p.has_value() && !s.s.has_value();
    s.divergent = s.eps.has_value();
    return s;
}

// The depths a row's section is drawn with (h₁ and h₂ of the deepened basin
// where it is deepened); none when one is missing or out of its range.
struct RowDepths {
    double hd = 0;
    double h1 = 0;
    double h2 = 0;
    double d = 0;
};
std::optional<RowDepths> rowDepths(const pages::PlotRow& r) {
    const auto hd = finite(r.hd);
    auto h1 = finite(r.h1);
    auto h2 = finite(r.h2);
    const auto d = finite(r.d);
    if (d && *d > 0 && finite(r.h1d) && finite(r.h2d)) {
        h1 = r.h1d;
        h2 = r.h2d;
    }
    if (!hd || !h1 || !h2 || *h1 <= 0 || *h2 <= 0 || *hd < 0 || !std::isfinite(r.Q))
        return std::nullopt;
    return RowDepths{*hd, *h1, *h2, d && *d > 0 ? *d : 0};
}

// The section of row `row` over the structure `base` of its plot.
std::optional<SketchData> rowSketch(const pages::Plot& plot, int row, const SketchData& base) {
    if (row < 0 || row >= static_cast<int>(plot.rows.size()))
        return std::nullopt;
    const pages::PlotRow& r = plot.rows[static_cast<std::size_t>(row)];
    SketchData s = base;
    s.row = r.row;
    s.design = row == plot.design;
    if (!s.chute && !s.s)
        return std::nullopt;
    const auto depths = rowDepths(r);
    if (!depths)
        return std::nullopt;
    s.Q = r.Q;
    s.hd = depths->hd;
    s.h1 = depths->h1;
    s.h2 = depths->h2;
    s.d = depths->d;
    s.Lv = finite(r.Lv);
    if (s.Lv && *s.Lv <= 0)
        s.Lv.reset();
    s.Lp = finite(r.Lp);
    if (s.Lp && *s.Lp <= 0)
        s.Lp.reset();
    s.h0 = finite(r.h0);
    if (s.h0 && *s.h0 <= 0)
        s.h0.reset();
    if (s.s && *s.s < 0)
        return std::nullopt;
    return s;
}

// The basin depth of the section of row `row`, as rowSketch gives it, none
// when rowSketch gives no section; without making the section (a long table
// has a million rows).
std::optional<double> rowSketchDepth(const pages::Plot& plot, int row, const SketchData& base) {
    if (row < 0 || row >= static_cast<int>(plot.rows.size()))
        return std::nullopt;
    if ((!base.chute && !base.s) || (base.s && *base.s < 0))
        return std::nullopt;
    const auto depths = rowDepths(plot.rows[static_cast<std::size_t>(row)]);
    if (!depths)
        return std::nullopt;
    return depths->d;
}

} // namespace

std::optional<SketchData> sketchData(const pages::Plot& plot, int row) {
    if (row < 0 || row >= static_cast<int>(plot.rows.size()))
        return std::nullopt;
    return rowSketch(plot, row, structureOf(plot));
}

int defaultSketchRow(const pages::Plot& plot) {
    if (plot.design >= 0 && sketchData(plot, plot.design))
        return plot.design;
    // The structure is looked up once, not for every row of a long table.
    const SketchData base = structureOf(plot);
    int deepest = -1;
    double d = 0;
    for (int i = 0; i < static_cast<int>(plot.rows.size()); ++i) {
        const auto s = rowSketchDepth(plot, i, base);
        if (s && (deepest < 0 || *s >= d)) {
            deepest = i;
            d = *s;
        }
    }
    return deepest;
}

namespace {

// The section laid out in metres (x along the flow from the start of the
// basin, y up from the downstream bed) and mapped into its box.
struct Section {
    const SketchData& k;
    bool hasL = false; // the basin length is known, else it is drawn schematically
    double L = 0;      // basin length
    double up = 0;     // the structure upstream of x = 0
    double down = 0;   // the downstream channel after the basin
    double d = 0;      // basin depth
    double floorY = 0;
    double crest = 0, upBed = 0;              // weir
    double lipY = 0, chuteTop = 0, tanNu = 0; // chute and můstek
    double land = 0;                          // chute: where the jet meets the floor
    double toeX = 0;                          // where the jump begins
    double jumpEnd = 0;                       // where it ends
    double yTop = 0, yBot = 0, ySpan = 0;
    double xMin = 0, xMax = 0;
    double lineH = 0;  // height of a line of text
    int rowsBelow = 0; // dimension lines under the floor: L_v, L_p
    QRectF box;        // where the drawing goes, inside the margins for labels
    Frame f{};
    double exaggeration = 1; // vertical scale over horizontal scale

    explicit Section(const SketchData& data) : k(data) {}
};

// The horizontal and vertical extent of the section and its frame inside
// `area` less `top` for the caption and `bottom` for the note; false when
// that leaves too little room.
bool layOut(Section& s, const QRectF& area, double lineH, double top, double bottom) {
    const SketchData& k = s.k;
    s.hasL = k.Lv.has_value();
    s.L = s.hasL ? *k.Lv : std::max({6 * (k.h2 - k.h1), 2 * k.h2, 1.0});
    const double L = s.L;
    s.up = (k.chute ? 0.55 : 0.8) * L;
    s.down = 0.22 * L;
    s.d = k.d;
    s.floorY = -s.d;
    if (k.chute) {
        s.lipY = *k.p;
        s.tanNu = k.nu ? std::tan(std::clamp(*k.nu, -1.2, 1.2)) : 0;
        s.chuteTop = s.lipY + std::max(0.3 * (s.lipY + s.d + k.h2), 0.5 * k.h2);
        // The jet leaves the lip at the angle ν and meets the floor at L_p.
        s.land = k.Lp ? std::min(*k.Lp, 0.9 * L) : 0.25 * L;
        s.toeX = s.land;
    } else {
        s.crest = *k.s;
        s.upBed = k.s1 ? s.crest - *k.s1 : std::min(0.0, s.crest);
        s.toeX = 0.02 * L;
    }
    s.jumpEnd = s.toeX + 0.85 * (L - s.toeX);
    // The energy head is drawn over a weir crest only.
    const double energy = k.chute ? s.lipY : s.crest + (k.h0 ? *k.h0 : 0);
    s.yTop = std::max({energy, k.hd, s.floorY + k.h2, k.chute ? s.chuteTop : s.crest, 0.0,
                       s.floorY + (k.sill ? *k.sill : 0)});
    s.yBot = std::min({s.floorY, s.upBed, 0.0});
    s.ySpan = std::max(s.yTop - s.yBot, 1e-3);
    s.yTop += 0.08 * s.ySpan;
    s.yBot -= 0.10 * s.ySpan;

    // Room for the caption, the labels beside the drawing, the lengths under
    // the basin floor (the floor lies above the bottom of the box) and the note.
    s.lineH = lineH;
    s.rowsBelow = (s.hasL ? 1 : 0) + (k.chute && k.Lp ? 1 : 0);
    const double below = lineH * 0.8 + s.rowsBelow * (lineH * 1.3) + 6;
    s.box = area.adjusted(lineH * 6.5, top + lineH * 0.4, -lineH * 6.5, -bottom - below);
    if (s.box.width() < 40 || s.box.height() < 30)
        return false;
    s.xMin = -s.up;
    s.xMax = L + s.down;
    s.f = Frame{s.xMin, s.yTop, s.box.width() / (s.xMax - s.xMin),
                s.box.height() / (s.yTop - s.yBot), s.box};
    s.exaggeration = s.f.sy / s.f.sx;
    return true;
}

// The jump from h1 at its toe to h2 at its end, continuing a path that stands
// at the toe.
void addJump(QPainterPath& path, const Section& s) {
    const Frame& f = s.f;
    const double h1 = s.floorY + s.k.h1, h2 = s.floorY + s.k.h2;
    path.cubicTo(f(s.toeX + 0.25 * (s.jumpEnd - s.toeX), h1),
                 f(s.toeX + 0.45 * (s.jumpEnd - s.toeX), h2), f(s.jumpEnd, h2));
}

// From the end of the jump down to the tailwater and on downstream.
void addTailwater(QPainterPath& path, const Section& s) {
    const Frame& f = s.f;
    const double L = s.L;
    path.cubicTo(f(s.jumpEnd + 0.4 * (L - s.jumpEnd), s.floorY + s.k.h2), f(L, s.k.hd),
                 f(L + 0.05 * L, s.k.hd));
    path.lineTo(f(s.xMax, s.k.hd));
}

// The outline of the section: the bed (upstream bed, weir or chute with its
// můstek, the lowered floor, the end of the basin and the downstream bed),
// the water surface from upstream down to the toe of the jump, and below a
// můstek the underside of the jet.
struct Outline {
    QPainterPath bed;
    QPainterPath nappe;
    QPainterPath jetUnder;
};

Outline outline(const Section& s) {
    const SketchData& k = s.k;
    const Frame& f = s.f;
    const double L = s.L;
    Outline o;
    if (!k.chute) {
        const double xu = -0.30 * L, xc = -0.22 * L;
        o.bed.moveTo(f(s.xMin, s.upBed));
        o.bed.lineTo(f(xu, s.upBed));
        o.bed.lineTo(f(xu, s.crest));
        o.bed.lineTo(f(xc, s.crest));
        o.bed.cubicTo(f(xc + 0.10 * L, s.crest), f(-0.04 * L, s.floorY), f(0, s.floorY));
        const double level = s.crest + (k.h0 ? *k.h0 : std::max(k.h1, 0.05 * s.ySpan));
        o.nappe.moveTo(f(s.xMin, level));
        o.nappe.lineTo(f(xu, level));
        o.nappe.cubicTo(f(xc + 0.04 * L, level), f(-0.06 * L, s.floorY + k.h1),
                        f(0.02 * L, s.floorY + k.h1));
    } else {
        const double lipX = 0;
        const double lipUp = s.lipY + 0.04 * L * s.tanNu;
        o.bed.moveTo(f(s.xMin, s.chuteTop));
        o.bed.lineTo(f(-0.05 * L, s.lipY));
        o.bed.lineTo(f(lipX, lipUp));
        o.bed.lineTo(f(lipX, s.floorY));
        const double land = s.land;
        const double y0 = lipUp, y1 = s.floorY;
        const double kk = (y0 + s.tanNu * land - y1) / (land * land);
        const double t = std::max(k.h1, 0.02 * s.ySpan);
        o.nappe.moveTo(f(s.xMin, s.chuteTop + t));
        o.nappe.lineTo(f(-0.05 * L, s.lipY + t));
        o.nappe.lineTo(f(lipX, lipUp + t));
        for (int i = 1; i <= 24; ++i) {
            const double x = land * i / 24.0;
            const double yy = y0 + s.tanNu * x - kk * x * x;
            o.nappe.lineTo(f(x, std::max(yy + t * (1 - 0.6 * i / 24.0), s.floorY + k.h1)));
        }
        // The underside of the jet, from the chute bed over the lip.
        o.jetUnder.moveTo(f(s.xMin, s.chuteTop));
        o.jetUnder.lineTo(f(-0.05 * L, s.lipY));
        o.jetUnder.lineTo(f(lipX, lipUp));
        for (int i = 1; i <= 24; ++i) {
            const double x = land * i / 24.0;
            o.jetUnder.lineTo(f(x, std::max(y0 + s.tanNu * x - kk * x * x, s.floorY)));
        }
    }
    o.bed.lineTo(f(L, s.floorY));
    o.bed.lineTo(f(L, 0));
    o.bed.lineTo(f(s.xMax, 0));
    return o;
}

// The water, the concrete and ground below the bed, the water surface with
// the jump in its own colour, the tailwater level and the downstream bed.
void drawBody(QPainter& p, const Section& s, const Outline& o) {
    const SketchData& k = s.k;
    const Frame& f = s.f;
    const double L = s.L;
    QPainterPath surface = o.nappe;
    addJump(surface, s);
    addTailwater(surface, s);

    // Water: the surface, then the bed back to the start.
    QPainterPath water;
    if (!k.chute) {
        water = surface;
        water.connectPath(o.bed.toReversed());
        water.closeSubpath();
    } else {
        // Below a můstek: the jet as a band of its own, the basin water from
        // where it lands.
        water = o.nappe;
        water.connectPath(o.jetUnder.toReversed());
        water.closeSubpath();
        QPainterPath pool;
        pool.moveTo(f(s.toeX, s.floorY));
        pool.lineTo(f(s.toeX, s.floorY + k.h1));
        addJump(pool, s);
        addTailwater(pool, s);
        pool.lineTo(f(s.xMax, 0));
        pool.lineTo(f(L, 0));
        pool.lineTo(f(L, s.floorY));
        pool.closeSubpath();
        water.addPath(pool);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kWater);
    p.drawPath(water);
    if (k.chute) {
        // Below the jet the basin is not dry: the roller of the jump backs the
        // water up to the tailwater level from the můstek to where the jet
        // lands, under the jet.
        const double y0 = s.lipY + 0.04 * L * s.tanNu;
        const double kk = (y0 + s.tanNu * s.land - s.floorY) / (s.land * s.land);
        const double level = std::max(k.hd, s.floorY + k.h1);
        QPainterPath under;
        under.moveTo(f(0, s.floorY));
        for (int i = 0; i <= 24; ++i) {
            const double x = s.toeX * i / 24.0;
            const double jet =
                x < s.land ? y0 + s.tanNu * x - kk * x * x : std::numeric_limits<double>::max();
            under.lineTo(f(x, std::max(std::min(level, jet), s.floorY)));
        }
        under.lineTo(f(s.toeX, s.floorY));
        under.closeSubpath();
        p.drawPath(under);
    }

    QPainterPath solid = o.bed;
    solid.lineTo(f(s.xMax, s.yBot));
    solid.lineTo(f(s.xMin, s.yBot));
    solid.closeSubpath();
    p.setBrush(kConcrete);
    p.setPen(QPen(Qt::black, 1.6));
    p.drawPath(solid);
    // The blocks of a basin alternative and its end sill, on the floor.
    p.setPen(QPen(Qt::black, 1.2));
    for (const SketchData::Block& b : k.blocks) {
        const double x0 = std::clamp(s.toeX + b.x, 0.0, L);
        const double x1 = std::min(x0 + b.width, L);
        p.drawRect(QRectF(f(x0, s.floorY + b.height), f(x1, s.floorY)));
    }
    if (k.sill && *k.sill > 0) {
        const double w = std::clamp(k.sillWidth, 0.01 * L, 0.2 * L);
        p.drawRect(QRectF(f(L - w, s.floorY + *k.sill), f(L, s.floorY)));
    }

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kWaterLine, 1.8));
    p.drawPath(surface);
    QPainterPath jump;
    jump.moveTo(f(s.toeX, s.floorY + k.h1));
    addJump(jump, s);
    p.setPen(QPen(kJump, 2.4));
    p.drawPath(jump);

    // The tailwater level across the basin, and the downstream bed level.
    p.setPen(QPen(kWaterLine, 1.2, Qt::DashLine));
    p.drawLine(f(s.toeX, k.hd), f(L, k.hd));
    if (s.d > 0) {
        p.setPen(QPen(QColor(0x70, 0x50, 0x30), 1, Qt::DashLine));
        p.drawLine(f(0, 0), f(L, 0));
    }
    // The level of the tailwater: a small triangle.
    const QPointF t = f(L + 0.6 * s.down, k.hd);
    QPolygonF tri;
    tri << t << t + QPointF(-5, -8) << t + QPointF(5, -8);
    p.setPen(QPen(kWaterLine, 1));
    p.setBrush(Qt::white);
    p.drawPolygon(tri);
}

// The dimension lines with their labels: h1 at the toe, h2 at the end of the
// jump, d at the end sill, hd downstream, the structure upstream; L_v under
// the floor and L_p under it below a můstek.
void drawDimensions(QPainter& p, const Section& s, const QRectF& labelArea, char sep,
                    SketchTexts& out) {
    const SketchData& k = s.k;
    const Frame& f = s.f;
    const double L = s.L, lineH = s.lineH;
    auto m = [sep](double v) { return formatNumber(v, 2, sep) + " m"; };
    p.setBrush(Qt::NoBrush);
    std::vector<Label> labels;
    const double gap = lineH * 0.8;
    const QPointF floorL = f(0, s.floorY), floorR = f(L, s.floorY);
    vDim(p, labels, f(s.toeX, 0).x() + 6, f(0, s.floorY).y(), f(0, s.floorY + k.h1).y(),
         QStringLiteral("h₁ = ") + m(k.h1), false);
    vDim(p, labels, f(s.jumpEnd, 0).x(), f(0, s.floorY).y(), f(0, s.floorY + k.h2).y(),
         QStringLiteral("h₂ = ") + m(k.h2), true, 0.8);
    if (s.d > 0)
        vDim(p, labels, floorR.x() + 10, f(0, s.floorY).y(), f(0, 0).y(),
             QStringLiteral("d = ") + m(s.d), false);
    if (k.sill && *k.sill > 0)
        vDim(p, labels, floorR.x() - 4 - std::clamp(k.sillWidth, 0.01 * L, 0.2 * L) * f.sx,
             f(0, s.floorY).y(), f(0, s.floorY + *k.sill).y(),
             QStringLiteral("práh = ") + m(*k.sill), true);
    vDim(p, labels, s.box.right() + 4, f(0, 0).y(), f(0, k.hd).y(),
         QStringLiteral("hd = ") + m(k.hd), false);
    if (!k.chute) {
        // s in the left margin, with extension lines from the downstream bed
        // level and from the crest.
        const double xs = s.box.left() - 6;
        p.setPen(QPen(kDim, 0.8, Qt::DotLine));
        p.drawLine(QPointF(xs - 3, f(0, 0).y()), f(0, 0));
        p.drawLine(QPointF(xs - 3, f(0, s.crest).y()), f(-0.30 * L, s.crest));
        vDim(p, labels, xs, f(0, 0).y(), f(0, s.crest).y(), QStringLiteral("s = ") + m(s.crest),
             true);
        if (k.s1)
            vDim(p, labels, f(s.xMin, 0).x() + 10, f(0, s.upBed).y(), f(0, s.crest).y(),
                 QStringLiteral("s₁ = ") + m(*k.s1), false);
        if (k.h0)
            vDim(p, labels, f(-0.30 * L, 0).x() - 6, f(0, s.crest).y(), f(0, s.crest + *k.h0).y(),
                 QStringLiteral("h₀ = ") + m(*k.h0), true);
    } else {
        vDim(p, labels, f(0, 0).x() - 8, f(0, 0).y(), f(0, s.lipY).y(),
             QStringLiteral("p = ") + m(s.lipY), true);
    }
    // The lengths under the floor, one row each, as layOut left room for.
    double yDim = std::max(floorL.y(), f(0, 0).y()) + gap + lineH * 1.3;
    auto length = [&](double x1, const QString& label) {
        hDim(p, labels, yDim, floorL.x(), x1, label);
        out.lengths.push_back(QRectF(QPointF(std::min(floorL.x(), x1), yDim - 4),
                                     QPointF(std::max(floorL.x(), x1), yDim + 4)));
        yDim += lineH * 1.3;
    };
    // The lengths with one decimal, as the table and the fields give them.
    auto m1 = [sep](double v) { return formatNumber(v, 1, sep) + " m"; };
    if (s.hasL)
        length(floorR.x(), QStringLiteral("Lv = ") + m1(L));
    if (k.chute && k.Lp)
        length(f(std::min(*k.Lp, 0.9 * L), 0).x(), QStringLiteral("Lp = ") + m1(*k.Lp));
    placeLabels(p, labels, labelArea, out);
}

// The caption: which row, its discharge and the basin depth at which h1 and
// h2 are drawn (the page's fields and table give them at d = 0).
struct Caption {
    QString title;
    QString depths;
};

Caption captionOf(const SketchData& k, char sep) {
    Caption c;
    if (!k.title.isEmpty())
        return {k.title, k.depths};
    const QString q = formatNumber(k.Q, 1, sep);
    c.title = k.design
                  ? QStringLiteral("Podélný řez vývarem – návrhový průtok Q = %1 m³/s "
                                   "(řádek %2)")
                        .arg(q)
                        .arg(k.row)
                  : QStringLiteral("Podélný řez vývarem – řádek %1, Q = %2 m³/s").arg(k.row).arg(q);
    const QString d = formatNumber(k.d, 2, sep);
    if (k.d <= 0)
        c.depths = QStringLiteral("h₁ a h₂ při d = %1 m (dno vývaru v úrovni dna koryta).").arg(d);
    else if (k.design)
        c.depths = QStringLiteral("h₁ a h₂ při návrhové hloubce vývaru d = %1 m; výstupní "
                                  "hodnoty h₁ a h₂ jsou při d = 0.")
                       .arg(d);
    else
        c.depths = QStringLiteral("h₁ a h₂ při hloubce vývaru d = %1 m; sloupce h1 a h2 tabulky "
                                  "jsou při d = 0.")
                       .arg(d);
    return c;
}

} // namespace

QString sketchCaption(const SketchData& data, char separator) {
    const Caption c = captionOf(data, separator);
    return c.title + '\n' + c.depths;
}

namespace {

// The note on the scales under the section.
QString noteOf(const Section& s, char sep) {
    const SketchData& k = s.k;
    const double exaggeration = s.exaggeration;
    QString note;
    if (std::abs(exaggeration - 1) < 0.05)
        note = QStringLiteral("Výšky a délky ve stejném měřítku.");
    else if (exaggeration > 1)
        note = QStringLiteral("Osy v různém měřítku: výšky převýšeny %1×.")
                   .arg(formatNumber(exaggeration, exaggeration < 10 ? 1 : 0, sep));
    else
        note = QStringLiteral("Osy v různém měřítku: délky převýšeny %1×.")
                   .arg(formatNumber(1 / exaggeration, 1 / exaggeration < 10 ? 1 : 0, sep));
    if (k.divergent)
        note += QStringLiteral(" Divergentní vývar: stěny se rozšiřují pod úhlem ε = %1 rad.")
                    .arg(formatNumber(*k.eps, 3, sep));
    if (!s.hasL)
        note += QStringLiteral(" Délka vývaru neurčena, kresleno schematicky.");
    return note;
}

constexpr int kWrap = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// The height of a text wrapped at word boundaries into `width`.
double wrappedHeight(const QFont& font, double width, const QString& text) {
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, width, 1e6), kWrap, text).height();
}

// Writes a wrapped text from the top left of `box` and records where.
void drawWrapped(QPainter& p, const QRectF& box, const QString& text, SketchTexts& out) {
    const QRectF used = QFontMetricsF(p.font()).boundingRect(box, kWrap, text);
    p.drawText(box, kWrap, text);
    out.caption.push_back(used);
}

// A text in place of the section.
void drawNotice(QPainter& p, const QRectF& area, const QString& text, int flags) {
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.drawText(area, flags, text);
}

} // namespace

SketchTexts paintSketch(QPainter& p, const QRectF& area, const std::optional<SketchData>& data,
                        char sep, const QString& emptyText) {
    SketchTexts out;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(area, Qt::white);
    if (!data) {
        drawNotice(p, area.adjusted(8, 8, -8, -8), emptyText, Qt::AlignCenter | Qt::TextWordWrap);
        p.restore();
        return out;
    }
    const QFont plain = p.font();
    QFont bold = plain;
    bold.setBold(true);
    const double lineH = QFontMetricsF(plain).height();
    const double textW = std::max(area.width() - 12, 1.0);
    const Caption caption = captionOf(*data, sep);
    const double titleH = wrappedHeight(bold, textW, caption.title);
    const double top = 3 + titleH + wrappedHeight(plain, textW, caption.depths) + lineH * 0.2;

    // The note tells the scales, and the scales follow the room it leaves.
    Section s(*data);
    double noteH = lineH;
    QString note;
    for (int pass = 0; pass < 4; ++pass) {
        if (!layOut(s, area, lineH, top, noteH + lineH * 0.3)) {
            drawNotice(p, area, QStringLiteral("Málo místa pro řez."), Qt::AlignCenter);
            p.restore();
            return out;
        }
        note = noteOf(s, sep);
        const double needed = wrappedHeight(plain, textW, note);
        if (needed <= noteH)
            break;
        noteH = needed;
    }
    drawBody(p, s, outline(s));
    const double bottom = noteH + lineH * 0.3;
    drawDimensions(
        p, s, QRectF(area.left(), area.top() + top, area.width(), area.height() - top - bottom),
        sep, out);

    p.setPen(Qt::black);
    p.setFont(bold);
    drawWrapped(p, QRectF(area.left() + 6, area.top() + 3, textW, titleH), caption.title, out);
    p.setFont(plain);
    drawWrapped(p, QRectF(area.left() + 6, area.top() + 3 + titleH, textW, top), caption.depths,
                out);
    p.setPen(QColor(0x40, 0x40, 0x40));
    drawWrapped(p, QRectF(area.left() + 6, area.bottom() - noteH - 2, textW, noteH), note, out);
    p.restore();
    return out;
}

QRectF paintStaleBand(QPainter& p, const QRectF& area) {
    p.save();
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    const double h = std::min(QFontMetricsF(bold).height() * 1.5, area.height());
    const QRectF band(area.left(), area.top(), area.width(), h);
    p.fillRect(band, QColor(0xc0, 0x1f, 0x1f));
    p.setPen(Qt::white);
    p.drawText(band, Qt::AlignCenter, QStringLiteral("Výsledky neodpovídají zadání"));
    p.restore();
    return area.adjusted(0, h, 0, 0);
}

} // namespace brolk::ui
