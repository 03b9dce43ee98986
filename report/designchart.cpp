#include "report/designchart.h"
#include "report/columnextremes.h"

#include "core/numbers.h"

#include <QChart>
#include <QFont>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace brolk::ui {

namespace {

struct Style {
    QColor color;
    Qt::PenStyle pen;
    qreal width;
};

Style styleOf(CurveKind k) {
    switch (k) {
    case CurveKind::Tailwater:
        return {QColor(0x1f, 0x5f, 0xbf), Qt::SolidLine, 2.5};
    case CurveKind::SecondDepth:
        return {QColor(0xc0, 0x39, 0x2b), Qt::SolidLine, 2.0};
    case CurveKind::Required:
        return {QColor(0xe6, 0x7e, 0x22), Qt::DashLine, 2.0};
    case CurveKind::BasinLevel:
        return {QColor(0x1e, 0x8c, 0x4e), Qt::SolidLine, 2.5};
    }
    return {Qt::black, Qt::SolidLine, 1.0};
}

// Short legend texts (the chart is often narrow); the tooltip of a legend
// entry and the report say what they mean.
QString curveName(CurveKind k) {
    switch (k) {
    case CurveKind::Tailwater:
        return QStringLiteral("hd");
    case CurveKind::SecondDepth:
        return QStringLiteral("h₂ (d = 0)");
    case CurveKind::Required:
        return QStringLiteral("σ·h₂");
    case CurveKind::BasinLevel:
        return QStringLiteral("hd + d");
    }
    return {};
}

std::optional<double> valueOf(CurveKind k, const pages::PlotRow& r) {
    auto finite = [](std::optional<double> v) -> std::optional<double> {
        if (v && std::isfinite(*v))
            return v;
        return std::nullopt;
    };
    switch (k) {
    case CurveKind::Tailwater:
        return finite(r.hd);
    case CurveKind::SecondDepth:
        return finite(r.h2);
    case CurveKind::Required:
        return finite(r.required);
    case CurveKind::BasinLevel:
        if (r.hd && r.d)
            return finite(*r.hd + *r.d);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

QString formatNumber(double v, int decimals, char separator) {
    if (!std::isfinite(v))
        return QStringLiteral("–");
    if (std::abs(v) < 0.5 * std::pow(10.0, -decimals))
        v = 0; // no "-0.00"
    // One, two and three decimals as the tables write them, digit for digit
    // (a label never says 6,25 → 6,3 where the table says 6,2, or the reverse).
    if (decimals >= 1 && decimals <= 3) {
        const std::string t = decimals == 1   ? core::fmt1(v, separator)
                              : decimals == 2 ? core::fmt2(v, separator)
                                              : core::fmt3(v, separator);
        return QString::fromStdString(t);
    }
    QString s = QString::number(v, 'f', decimals);
    if (separator != '.')
        s.replace('.', QChar(separator));
    return s;
}

bool ChartData::empty() const {
    return std::all_of(curves.begin(), curves.end(),
                       [](const Curve& c) { return c.segments.empty(); });
}

namespace {

// The range of the discharge axis for the extent of the points and the
// marked discharge: round steps around the data where they are few enough,
// Qt's nice numbers otherwise.
void setDischargeRange(QValueAxis* x, double xMin, double xMax) {
    // A little room on both sides, so that the mark of the first or the last
    // discharge stands clear of the frame.
    const double pad = xMax > xMin ? (xMax - xMin) * 0.04 : std::max(std::abs(xMin) * 0.1, 0.5);
    const double smallest = xMin;
    xMin -= pad;
    xMax += pad;
    // Ticks on round steps; the axis ends at the steps around the data.
    const double raw = (xMax - xMin) / 5;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    const double unit = raw / mag;
    const double step = (unit <= 1     ? 1
                         : unit <= 2   ? 2
                         : unit <= 2.5 ? 2.5
                         : unit <= 5   ? 5
                                       : 10) *
                        mag;
    const double round = std::floor(xMin / step) * step, hi = std::ceil(xMax / step) * step;
    // The discharge axis begins at 0, or, for discharges far from 0, at the
    // smallest discharge shown: never at a discharge below 0 that no row has.
    const double lo = round <= 0 || smallest <= step ? std::min(0.0, smallest) : smallest;
    if (std::isfinite(round) && std::isfinite(hi) && hi > lo && (hi - round) / step <= 50) {
        x->setTickType(QValueAxis::TicksDynamic);
        x->setTickAnchor(round);
        x->setTickInterval(step);
        x->setRange(lo, hi);
    } else {
        x->setRange(xMin, xMax);
        x->applyNiceNumbers();
        if (x->min() < 0 && smallest >= 0)
            x->setMin(0);
    }
}

// The extent of the points of the curves (and the marked discharge): the
// discharges and the highest depth; false when there are no points.
struct Extent {
    bool any = false;
    double xMin = 0, xMax = 1, yMax = 1;
    void add(double x, double y) {
        if (!any) {
            xMin = xMax = x;
            yMax = y;
            any = true;
        }
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x);
        yMax = std::max(yMax, y);
    }
};

constexpr CurveKind kCurves[] = {CurveKind::Tailwater, CurveKind::SecondDepth, CurveKind::Required,
                                 CurveKind::BasinLevel};

// A run of a curve as it is gathered row by row: kept whole while it is
// short, and at the same time reduced column by column as columnExtremes
// reduces it, so that a long run never holds all its points.
class RunOfPoints {
  public:
    RunOfPoints(double x0, double x1, int columns)
        : thin_(columns > 0 && x1 > x0 && std::isfinite(x1 - x0)), x0_(x0),
          scale_(thin_ ? columns / (x1 - x0) : 0), columns_(columns),
          whole_(thin_ ? 4 * static_cast<std::size_t>(columns) : SIZE_MAX) {}

    void add(QPointF p) {
        if (n_ < whole_ || !thin_)
            all_.push_back(p);
        ++n_;
        if (!thin_)
            return;
        const int column = columnOf(p.x());
        if (n_ == 1 || column != column_) {
            flush();
            column_ = column;
            first_ = low_ = high_ = last_ = {p, n_};
            return;
        }
        last_ = {p, n_};
        if (p.y() < low_.p.y())
            low_ = last_;
        if (p.y() > high_.p.y())
            high_ = last_;
    }

    // The points as the chart draws them, and the rows they stand for.
    std::pair<std::vector<QPointF>, std::size_t> take() {
        if (n_ <= whole_ || !thin_)
            return {std::move(all_), n_};
        flush();
        return {std::move(kept_), n_};
    }

  private:
    struct At {
        QPointF p;
        std::size_t i = 0; // 1 … in the order of the run
    };
    int columnOf(double x) const {
        const double c = std::floor((x - x0_) * scale_);
        return c < 0 ? 0 : c >= columns_ ? columns_ - 1 : static_cast<int>(c);
    }
    void flush() {
        if (first_.i == 0)
            return;
        // The four in the order of the curve, each once.
        const At pick[4] = {first_, low_.i <= high_.i ? low_ : high_,
                            low_.i <= high_.i ? high_ : low_, last_};
        for (int k = 0; k < 4; ++k)
            if (k == 0 || pick[k].i != pick[k - 1].i)
                kept_.push_back(pick[k].p);
        first_ = {};
    }

    bool thin_;
    double x0_, scale_;
    int columns_;
    std::size_t whole_; // a run of at most this many points is kept whole
    std::size_t n_ = 0;
    std::vector<QPointF> all_, kept_;
    int column_ = -1;
    At first_, low_, high_, last_;
};

} // namespace

ChartData chartData(const pages::Plot& plot, int marked, char separator) {
    ChartData data;
    // Rows by discharge (an entered table need not be ordered); rows whose Q
    // is not a finite number cannot be placed. Ordered by discharge and, of
    // equal discharges, by row, as a stable sort of the rows orders them.
    std::vector<std::pair<double, std::uint32_t>> order;
    order.reserve(plot.rows.size());
    for (std::size_t i = 0; i < plot.rows.size(); ++i)
        if (std::isfinite(plot.rows[i].Q))
            order.emplace_back(plot.rows[i].Q, static_cast<std::uint32_t>(i));
    // A table entered in order of discharge (the usual one) is not sorted again.
    if (!std::is_sorted(order.begin(), order.end()))
        std::sort(order.begin(), order.end());
    const int m = marked >= 0 ? marked : plot.design;
    if (m >= 0 && m < static_cast<int>(plot.rows.size()) &&
        std::isfinite(plot.rows[static_cast<std::size_t>(m)].Q)) {
        data.markedQ = plot.rows[static_cast<std::size_t>(m)].Q;
        data.markedName =
            QStringLiteral("%1 = %2").arg(marked >= 0 ? QStringLiteral("Q") : QStringLiteral("Qn"),
                                          formatNumber(*data.markedQ, 1, separator));
    }
    // The discharge axis the chart will have, for the columns of the long
    // curves: from the extent of all the points.
    Extent e;
    for (const auto& [q, i] : order)
        for (CurveKind k : kCurves)
            if (const auto v = valueOf(k, plot.rows[i]))
                e.add(q, *v);
    double x0 = 0, x1 = 0;
    if (e.any) {
        if (data.markedQ) {
            e.xMin = std::min(e.xMin, *data.markedQ);
            e.xMax = std::max(e.xMax, *data.markedQ);
        }
        QValueAxis axis;
        setDischargeRange(&axis, e.xMin, e.xMax);
        x0 = axis.min();
        x1 = axis.max();
    }
    for (CurveKind k : kCurves) {
        Curve c{k, curveName(k), {}, {}};
        std::optional<RunOfPoints> run;
        auto close = [&] {
            if (!run)
                return;
            auto [points, rows] = run->take();
            c.segments.push_back(std::move(points));
            c.rows.push_back(rows);
            run.reset();
        };
        for (const auto& [q, i] : order) {
            const auto v = valueOf(k, plot.rows[i]);
            if (!v) {
                close();
                continue;
            }
            if (!run)
                run.emplace(x0, x1, kChartColumns);
            run->add(QPointF(q, *v));
        }
        close();
        data.curves.push_back(std::move(c));
    }
    return data;
}

QChart* buildChart(const ChartData& data, char separator) {
    auto* chart = new QChart;
    chart->setObjectName("DesignChart");
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setShowToolTips(true);
    chart->setLocalizeNumbers(true);
    chart->setLocale(separator == ',' ? QLocale(QLocale::Czech) : QLocale::c());

    auto* x = new QValueAxis;
    x->setObjectName("AxisQ");
    x->setTitleText(QStringLiteral("Q [m³/s]"));
    x->setLabelFormat("%.1f");
    auto* y = new QValueAxis;
    y->setObjectName("AxisH");
    y->setTitleText(QStringLiteral("h [m]"));
    y->setLabelFormat("%.2f");
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);

    Extent e;
    for (const Curve& c : data.curves)
        for (const auto& seg : c.segments)
            for (const QPointF& p : seg)
                e.add(p.x(), p.y());
    if (data.markedQ && e.any) {
        e.xMin = std::min(e.xMin, *data.markedQ);
        e.xMax = std::max(e.xMax, *data.markedQ);
    }
    setDischargeRange(x, e.xMin, e.xMax);
    const double yMax = e.yMax > 0 ? e.yMax : 1;
    y->setRange(0, yMax * 1.08);
    y->applyNiceNumbers();

    for (const Curve& c : data.curves) {
        const Style st = styleOf(c.kind);
        QPen pen(st.color, st.width, st.pen);
        pen.setCapStyle(Qt::RoundCap);
        bool first = true;
        for (std::size_t si = 0; si < c.segments.size(); ++si) {
            const auto& seg = c.segments[si];
            const std::size_t rows = si < c.rows.size() ? c.rows[si] : seg.size();
            QAbstractSeries* s = nullptr;
            if (seg.size() == 1) {
                // A row alone between gaps: a point, not a line.
                auto* sc = new QScatterSeries;
                sc->setMarkerSize(7);
                sc->setColor(st.color);
                sc->setBorderColor(st.color);
                sc->append(seg.front());
                s = sc;
            } else {
                auto* line = new QLineSeries;
                line->setPen(pen);
                const std::vector<QPointF> drawn =
                    columnExtremes(seg, x->min(), x->max(), kChartColumns);
                line->append(QList<QPointF>(drawn.begin(), drawn.end()));
                line->setPointsVisible(rows <= 40);
                s = line;
            }
            s->setName(c.name);
            s->setProperty("curve", static_cast<int>(c.kind));
            chart->addSeries(s);
            s->attachAxis(x);
            s->attachAxis(y);
            // One legend entry per curve, however many pieces it has.
            for (QLegendMarker* m : chart->legend()->markers(s)) {
                m->setVisible(first);
                if (seg.size() == 1 && first) {
                    m->setPen(pen);
                    m->setBrush(st.color);
                }
            }
            first = false;
        }
    }
    if (data.markedQ) {
        auto* mark = new QLineSeries;
        mark->setName(data.markedName);
        mark->setProperty("curve", -1);
        QPen pen(QColor(0x55, 0x55, 0x55), 1.5, Qt::DashDotLine);
        mark->setPen(pen);
        mark->append(*data.markedQ, y->min());
        mark->append(*data.markedQ, y->max());
        chart->addSeries(mark);
        mark->attachAxis(x);
        mark->attachAxis(y);
    }
    return chart;
}

} // namespace brolk::ui
