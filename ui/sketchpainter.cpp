#include "ui/sketchpainter.h"

#include "ui/designchart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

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
// other stay readable.
struct Label {
    QRectF rect; // the text's box
    QString text;
};

void placeLabels(QPainter& p, std::vector<Label>& labels, const QRectF& area) {
    const QFontMetricsF fm(p.font());
    std::vector<QRectF> placed;
    for (Label& l : labels) {
        QRectF r = l.rect;
        // Inside the sketch.
        r.moveLeft(std::clamp(r.left(), area.left() + 1,
                              std::max(area.left() + 1, area.right() - r.width() - 1)));
        r.moveTop(std::clamp(r.top(), area.top() + 1,
                             std::max(area.top() + 1, area.bottom() - r.height() - 1)));
        const QRectF start = r;
        for (int k = 1; k < 12; ++k) {
            const bool clear = std::none_of(placed.begin(), placed.end(),
                                            [&](const QRectF& o) { return o.intersects(r); });
            if (clear)
                break;
            // Up, down, further up, further down …
            const double step = (r.height() + 1) * ((k + 1) / 2);
            r = start.translated(0, k % 2 ? -step : step);
        }
        placed.push_back(r);
        p.fillRect(r, QColor(255, 255, 255, 215));
        p.setPen(kDim);
        p.drawText(QPointF(r.left() + 1, r.top() + fm.ascent()), l.text);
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

std::optional<SketchData> sketchData(const pages::Plot& plot, int row) {
    if (row < 0 || row >= static_cast<int>(plot.rows.size()))
        return std::nullopt;
    const pages::PlotRow& r = plot.rows[static_cast<std::size_t>(row)];
    SketchData s;
    s.p = key(plot, "p");
    s.nu = key(plot, "nu");
    s.s = key(plot, "s");
    s.s1 = key(plot, "s1");
    s.eps = key(plot, "eps");
    s.chute = s.p.has_value() && !s.s.has_value();
    s.divergent = s.eps.has_value();
    if (!s.chute && !s.s)
        return std::nullopt;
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
    s.Q = r.Q;
    s.hd = *hd;
    s.h1 = *h1;
    s.h2 = *h2;
    s.d = d && *d > 0 ? *d : 0;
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

int defaultSketchRow(const pages::Plot& plot) {
    if (plot.design >= 0 && sketchData(plot, plot.design))
        return plot.design;
    for (int i = 0; i < static_cast<int>(plot.rows.size()); ++i)
        if (sketchData(plot, i))
            return i;
    return -1;
}

void paintSketch(QPainter& p, const QRectF& area, const std::optional<SketchData>& data, char sep,
                 const QString& emptyText) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(area, Qt::white);
    const QFontMetricsF fm(p.font());
    if (!data) {
        p.setPen(QColor(0x60, 0x60, 0x60));
        p.drawText(area.adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, emptyText);
        p.restore();
        return;
    }
    const SketchData& k = *data;
    auto m = [sep](double v) { return formatNumber(v, 2, sep) + " m"; };

    // Horizontal layout in metres: the structure upstream of x = 0, the basin
    // from 0 to L, the downstream channel after it.
    const bool hasL = k.Lv.has_value();
    const double L = hasL ? *k.Lv : std::max({6 * (k.h2 - k.h1), 2 * k.h2, 1.0});
    const double up = (k.chute ? 0.55 : 0.8) * L, down = 0.22 * L;
    const double d = k.d;
    const double floorY = -d;

    double crest = 0, upBed = 0, lipY = 0, chuteTop = 0;
    double tanNu = 0;
    if (k.chute) {
        lipY = *k.p;
        tanNu = k.nu ? std::tan(std::clamp(*k.nu, -1.2, 1.2)) : 0;
        chuteTop = lipY + std::max(0.3 * (lipY + d + k.h2), 0.5 * k.h2);
    } else {
        crest = *k.s;
        upBed = k.s1 ? crest - *k.s1 : std::min(0.0, crest);
    }
    // The energy head is drawn over a weir crest only.
    const double energy = k.chute ? lipY : crest + (k.h0 ? *k.h0 : 0);
    double yTop = std::max({energy, k.hd, floorY + k.h2, k.chute ? chuteTop : crest, 0.0});
    double yBot = std::min({floorY, upBed, 0.0});
    const double ySpan = std::max(yTop - yBot, 1e-3);
    yTop += 0.08 * ySpan;
    yBot -= 0.10 * ySpan;

    // Room for the title, the labels and the dimension lines.
    const double lineH = fm.height();
    QRectF box = area.adjusted(lineH * 6.5, lineH * 1.8, -lineH * 6.5, -lineH * 4.2);
    if (box.width() < 40 || box.height() < 30) {
        p.setPen(QColor(0x60, 0x60, 0x60));
        p.drawText(area, Qt::AlignCenter, QStringLiteral("Málo místa pro řez."));
        p.restore();
        return;
    }
    const double xMin = -up, xMax = L + down;
    Frame f{xMin, yTop, box.width() / (xMax - xMin), box.height() / (yTop - yBot), box};
    const double exaggeration = f.sy / f.sx;

    // The bed: upstream bed, weir or chute with its můstek, the lowered
    // floor, the end of the basin and the downstream bed.
    QPainterPath bed;
    QPainterPath nappe;    // the water surface from upstream down to the toe
    QPainterPath jetUnder; // below a můstek: the bed of the chute and the underside of the jet
    double toeX = 0;       // where the jump begins
    if (!k.chute) {
        const double xu = -0.30 * L, xc = -0.22 * L;
        bed.moveTo(f(xMin, upBed));
        bed.lineTo(f(xu, upBed));
        bed.lineTo(f(xu, crest));
        bed.lineTo(f(xc, crest));
        bed.cubicTo(f(xc + 0.10 * L, crest), f(-0.04 * L, floorY), f(0, floorY));
        const double level = crest + (k.h0 ? *k.h0 : std::max(k.h1, 0.05 * ySpan));
        nappe.moveTo(f(xMin, level));
        nappe.lineTo(f(xu, level));
        nappe.cubicTo(f(xc + 0.04 * L, level), f(-0.06 * L, floorY + k.h1),
                      f(0.02 * L, floorY + k.h1));
        toeX = 0.02 * L;
    } else {
        const double lipX = 0;
        const double lipUp = lipY + 0.04 * L * tanNu;
        bed.moveTo(f(xMin, chuteTop));
        bed.lineTo(f(-0.05 * L, lipY));
        bed.lineTo(f(lipX, lipUp));
        bed.lineTo(f(lipX, floorY));
        // The jet leaves the lip at the angle ν and meets the floor at L_p.
        const double land = k.Lp ? std::min(*k.Lp, 0.9 * L) : 0.25 * L;
        const double y0 = lipUp, y1 = floorY;
        const double kk = (y0 + tanNu * land - y1) / (land * land);
        const double t = std::max(k.h1, 0.02 * ySpan);
        nappe.moveTo(f(xMin, chuteTop + t));
        nappe.lineTo(f(-0.05 * L, lipY + t));
        nappe.lineTo(f(lipX, lipUp + t));
        for (int i = 1; i <= 24; ++i) {
            const double x = land * i / 24.0;
            const double yy = y0 + tanNu * x - kk * x * x;
            nappe.lineTo(f(x, std::max(yy + t * (1 - 0.6 * i / 24.0), floorY + k.h1)));
        }
        toeX = land;
        // The underside of the jet, from the chute bed over the lip.
        jetUnder.moveTo(f(xMin, chuteTop));
        jetUnder.lineTo(f(-0.05 * L, lipY));
        jetUnder.lineTo(f(lipX, lipUp));
        for (int i = 1; i <= 24; ++i) {
            const double x = land * i / 24.0;
            jetUnder.lineTo(f(x, std::max(y0 + tanNu * x - kk * x * x, floorY)));
        }
    }
    bed.lineTo(f(L, floorY));
    bed.lineTo(f(L, 0));
    bed.lineTo(f(xMax, 0));

    // The water surface: over the structure, the jump from h1 to h2, then
    // the tailwater.
    const double jumpEnd = toeX + 0.85 * (L - toeX);
    QPainterPath surface = nappe;
    surface.cubicTo(f(toeX + 0.25 * (jumpEnd - toeX), floorY + k.h1),
                    f(toeX + 0.45 * (jumpEnd - toeX), floorY + k.h2), f(jumpEnd, floorY + k.h2));
    surface.cubicTo(f(jumpEnd + 0.4 * (L - jumpEnd), floorY + k.h2), f(L, k.hd),
                    f(L + 0.05 * L, k.hd));
    surface.lineTo(f(xMax, k.hd));

    // Water: the surface, then the bed back to the start.
    QPainterPath water;
    if (!k.chute) {
        water = surface;
        water.connectPath(bed.toReversed());
        water.closeSubpath();
    } else {
        // Below a můstek: the jet as a band of its own, the basin water from
        // where it lands.
        water = nappe;
        water.connectPath(jetUnder.toReversed());
        water.closeSubpath();
        QPainterPath pool;
        pool.moveTo(f(toeX, floorY));
        pool.lineTo(f(toeX, floorY + k.h1));
        pool.cubicTo(f(toeX + 0.25 * (jumpEnd - toeX), floorY + k.h1),
                     f(toeX + 0.45 * (jumpEnd - toeX), floorY + k.h2), f(jumpEnd, floorY + k.h2));
        pool.cubicTo(f(jumpEnd + 0.4 * (L - jumpEnd), floorY + k.h2), f(L, k.hd),
                     f(L + 0.05 * L, k.hd));
        pool.lineTo(f(xMax, k.hd));
        pool.lineTo(f(xMax, 0));
        pool.lineTo(f(L, 0));
        pool.lineTo(f(L, floorY));
        pool.closeSubpath();
        water.addPath(pool);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kWater);
    p.drawPath(water);

    // Concrete and ground below the bed.
    QPainterPath solid = bed;
    solid.lineTo(f(xMax, yBot));
    solid.lineTo(f(xMin, yBot));
    solid.closeSubpath();
    p.setBrush(kConcrete);
    p.setPen(QPen(Qt::black, 1.6));
    p.drawPath(solid);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kWaterLine, 1.8));
    p.drawPath(surface);
    // The jump in its own colour over the water line.
    QPainterPath jump;
    jump.moveTo(f(toeX, floorY + k.h1));
    jump.cubicTo(f(toeX + 0.25 * (jumpEnd - toeX), floorY + k.h1),
                 f(toeX + 0.45 * (jumpEnd - toeX), floorY + k.h2), f(jumpEnd, floorY + k.h2));
    p.setPen(QPen(kJump, 2.4));
    p.drawPath(jump);

    // The tailwater level across the basin, and the downstream bed level.
    p.setPen(QPen(kWaterLine, 1.2, Qt::DashLine));
    p.drawLine(f(toeX, k.hd), f(L, k.hd));
    if (d > 0) {
        p.setPen(QPen(QColor(0x70, 0x50, 0x30), 1, Qt::DashLine));
        p.drawLine(f(0, 0), f(L, 0));
    }
    // The level of the tailwater: a small triangle.
    {
        const QPointF t = f(L + 0.6 * down, k.hd);
        QPolygonF tri;
        tri << t << t + QPointF(-5, -8) << t + QPointF(5, -8);
        p.setPen(QPen(kWaterLine, 1));
        p.setBrush(Qt::white);
        p.drawPolygon(tri);
    }

    // Dimensions.
    p.setBrush(Qt::NoBrush);
    std::vector<Label> labels;
    const double gap = lineH * 0.8;
    const QPointF floorL = f(0, floorY), floorR = f(L, floorY);
    // Vertical: h1 at the toe, h2 at the end of the jump, d at the end sill,
    // hd downstream, and the structure upstream.
    vDim(p, labels, f(toeX, 0).x() + 6, f(0, floorY).y(), f(0, floorY + k.h1).y(),
         QStringLiteral("h1 = ") + m(k.h1), false);
    vDim(p, labels, f(jumpEnd, 0).x(), f(0, floorY).y(), f(0, floorY + k.h2).y(),
         QStringLiteral("h2 = ") + m(k.h2), true, 0.8);
    if (d > 0)
        vDim(p, labels, floorR.x() + 10, f(0, floorY).y(), f(0, 0).y(),
             QStringLiteral("d = ") + m(d), false);
    vDim(p, labels, box.right() + 4, f(0, 0).y(), f(0, k.hd).y(), QStringLiteral("hd = ") + m(k.hd),
         false);
    if (!k.chute) {
        // s in the left margin, with extension lines from the downstream bed
        // level and from the crest.
        const double xs = box.left() - 6;
        p.setPen(QPen(kDim, 0.8, Qt::DotLine));
        p.drawLine(QPointF(xs - 3, f(0, 0).y()), f(0, 0));
        p.drawLine(QPointF(xs - 3, f(0, crest).y()), f(-0.30 * L, crest));
        vDim(p, labels, xs, f(0, 0).y(), f(0, crest).y(), QStringLiteral("s = ") + m(crest), true);
        if (k.s1)
            vDim(p, labels, f(xMin, 0).x() + 10, f(0, upBed).y(), f(0, crest).y(),
                 QStringLiteral("s1 = ") + m(*k.s1), false);
        if (k.h0)
            vDim(p, labels, f(-0.30 * L, 0).x() - 6, f(0, crest).y(), f(0, crest + *k.h0).y(),
                 QStringLiteral("h0 = ") + m(*k.h0), true);
    } else {
        vDim(p, labels, f(0, 0).x() - 8, f(0, 0).y(), f(0, lipY).y(),
             QStringLiteral("p = ") + m(lipY), true);
    }
    // Horizontal: L_v under the floor, L_p under it on chute pages.
    double yDim = std::max(floorL.y(), f(0, 0).y()) + gap + lineH * 1.6;
    if (hasL) {
        hDim(p, labels, yDim, floorL.x(), floorR.x(), QStringLiteral("Lv = ") + m(L));
        yDim += lineH * 1.3;
    }
    if (k.chute && k.Lp) {
        hDim(p, labels, yDim, floorL.x(), f(std::min(*k.Lp, 0.9 * L), 0).x(),
             QStringLiteral("Lp = ") + m(*k.Lp));
    }

    placeLabels(p, labels, area.adjusted(0, lineH * 1.5, 0, -lineH * 2.6));

    // Title and the note on the scales.
    p.setPen(Qt::black);
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    QString title =
        QStringLiteral("Podélný řez vývarem, Q = %1 m³/s").arg(formatNumber(k.Q, 1, sep));
    title = QFontMetricsF(bold).elidedText(title, Qt::ElideRight, area.width() - 16);
    p.drawText(QRectF(area.left() + 6, area.top() + 3, area.width() - 12, lineH * 1.4),
               Qt::AlignLeft | Qt::AlignVCenter, title);
    QFont plain = bold;
    plain.setBold(false);
    p.setFont(plain);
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
    if (!hasL)
        note += QStringLiteral(" Délka vývaru neurčena, kresleno schematicky.");
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawText(QRectF(area.left() + 6, area.bottom() - lineH * 2.6, area.width() - 12, lineH * 2.5),
               Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, note);
    p.restore();
}

} // namespace brolk::ui
