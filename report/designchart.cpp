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

ChartData chartData(const pages::Plot& plot, int marked, char separator) {
    ChartData data;
    // Rows by discharge (an entered table need not be ordered); rows whose Q
    // is not a finite number cannot be placed.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < plot.rows.size(); ++i)
        if (std::isfinite(plot.rows[i].Q))
            order.push_back(i);
    const auto byQ = [&](std::size_t a, std::size_t b) { return plot.rows[a].Q < plot.rows[b].Q; };
    // A table entered in order of discharge (the usual one) is not sorted again.
    if (!std::is_sorted(order.begin(), order.end(), byQ))
        std::stable_sort(order.begin(), order.end(), byQ);
    for (CurveKind k : {CurveKind::Tailwater, CurveKind::SecondDepth, CurveKind::Required,
                        CurveKind::BasinLevel}) {
        Curve c{k, curveName(k), {}};
        bool open = false;
        for (std::size_t i : order) {
            const auto v = valueOf(k, plot.rows[i]);
            if (!v) {
                open = false;
                continue;
            }
            if (!open)
                c.segments.emplace_back();
            c.segments.back().emplace_back(plot.rows[i].Q, *v);
            open = true;
        }
        data.curves.push_back(std::move(c));
    }
    const int m = marked >= 0 ? marked : plot.design;
    if (m >= 0 && m < static_cast<int>(plot.rows.size()) &&
        std::isfinite(plot.rows[static_cast<std::size_t>(m)].Q)) {
        data.markedQ = plot.rows[static_cast<std::size_t>(m)].Q;
        data.markedName =
            QStringLiteral("%1 = %2").arg(marked >= 0 ? QStringLiteral("Q") : QStringLiteral("Qn"),
                                          formatNumber(*data.markedQ, 1, separator));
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

    double xMin = 0, xMax = 1, yMax = 1;
    bool any = false;
    for (const Curve& c : data.curves)
        for (const auto& seg : c.segments)
            for (const QPointF& p : seg) {
                if (!any) {
                    xMin = xMax = p.x();
                    yMax = p.y();
                    any = true;
                }
                xMin = std::min(xMin, p.x());
                xMax = std::max(xMax, p.x());
                yMax = std::max(yMax, p.y());
            }
    if (data.markedQ && any) {
        xMin = std::min(xMin, *data.markedQ);
        xMax = std::max(xMax, *data.markedQ);
    }
    // A little room on both sides, so that the mark of the first or the last
    // discharge stands clear of the frame.
    const double pad = xMax > xMin ? (xMax - xMin) * 0.04 : std::max(std::abs(xMin) * 0.1, 0.5);
    const double smallest = xMin;
    xMin -= pad;
    xMax += pad;
    if (!(yMax > 0))
        yMax = 1;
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
    y->setRange(0, yMax * 1.08);
    y->applyNiceNumbers();

    for (const Curve& c : data.curves) {
        const Style st = styleOf(c.kind);
        QPen pen(st.color, st.width, st.pen);
        pen.setCapStyle(Qt::RoundCap);
        bool first = true;
        for (const auto& seg : c.segments) {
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
                line->setPointsVisible(seg.size() <= 40);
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
