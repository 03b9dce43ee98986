#include "report/variantschart.h"

#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace brolk::ui {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// The value of a variant on the chart's axis.
struct Point {
    double x;
    std::optional<double> d, Lv;
    bool current;
};

std::vector<Point> points(const pages::Variants& v) {
    std::vector<Point> p;
    for (const pages::VariantRow& r : v.rows)
        p.push_back({r.number, r.dValue, r.LvValue, r.current});
    std::stable_sort(p.begin(), p.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
    return p;
}

void niceRange(QValueAxis* axis, double lo, double hi) {
    if (!(hi > lo)) {
        const double pad = std::max(std::abs(lo) * 0.1, 0.1);
        lo -= pad;
        hi += pad;
    }
    axis->setRange(lo, hi);
    axis->applyNiceNumbers();
}

} // namespace

QChart* buildVariantsChart(const pages::Variants& v, char separator) {
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto* d = new QLineSeries;
    d->setName(QStringLiteral("d [m]"));
    d->setPen(QPen(QColor(0x1f, 0x5f, 0xbf), 2));
    auto* L = new QLineSeries;
    L->setName(QStringLiteral("Lv [m]"));
    L->setPen(QPen(QColor(0xc0, 0x60, 0x10), 2));
    // Every variant a point on its curve.
    d->setPointsVisible(true);
    L->setPointsVisible(true);
    auto* markD = new QScatterSeries;
    markD->setName(QStringLiteral("zadaná hodnota"));
    markD->setMarkerSize(11);
    markD->setColor(Qt::red);
    auto* markL = new QScatterSeries;
    markL->setMarkerSize(11);
    markL->setColor(Qt::red);
    double x0 = 0, x1 = 0, d0 = 0, d1 = 0, L0 = 0, L1 = 0;
    bool first = true, firstD = true, firstL = true;
    for (const Point& p : points(v)) {
        if (!std::isfinite(p.x))
            continue;
        x0 = first ? p.x : std::min(x0, p.x);
        x1 = first ? p.x : std::max(x1, p.x);
        first = false;
        if (p.d) {
            d->append(p.x, *p.d);
            d0 = firstD ? *p.d : std::min(d0, *p.d);
            d1 = firstD ? *p.d : std::max(d1, *p.d);
            firstD = false;
            if (p.current)
                markD->append(p.x, *p.d);
        }
        if (p.Lv) {
            L->append(p.x, *p.Lv);
            L0 = firstL ? *p.Lv : std::min(L0, *p.Lv);
            L1 = firstL ? *p.Lv : std::max(L1, *p.Lv);
            firstL = false;
            if (p.current)
                markL->append(p.x, *p.Lv);
        }
    }
    for (QAbstractSeries* s :
         {static_cast<QAbstractSeries*>(d), static_cast<QAbstractSeries*>(L),
          static_cast<QAbstractSeries*>(markD), static_cast<QAbstractSeries*>(markL)})
        chart->addSeries(s);
    auto* ax = new QValueAxis;
    ax->setTitleText(qs(v.symbol.empty() ? v.field : v.symbol + " (" + v.field + ")"));
    ax->setLabelFormat(QStringLiteral("%.4g"));
    niceRange(ax, x0, x1);
    auto* ayD = new QValueAxis;
    ayD->setTitleText(QStringLiteral("d [m]"));
    niceRange(ayD, std::min(0.0, d0), d1);
    auto* ayL = new QValueAxis;
    ayL->setTitleText(QStringLiteral("Lv [m]"));
    niceRange(ayL, std::min(0.0, L0), L1);
    chart->addAxis(ax, Qt::AlignBottom);
    chart->addAxis(ayD, Qt::AlignLeft);
    chart->addAxis(ayL, Qt::AlignRight);
    for (QAbstractSeries* s :
         {static_cast<QAbstractSeries*>(d), static_cast<QAbstractSeries*>(markD)}) {
        s->attachAxis(ax);
        s->attachAxis(ayD);
    }
    for (QAbstractSeries* s :
         {static_cast<QAbstractSeries*>(L), static_cast<QAbstractSeries*>(markL)}) {
        s->attachAxis(ax);
        s->attachAxis(ayL);
    }
    // The legend names the marked value once.
    if (!chart->legend()->markers(markL).isEmpty())
        chart->legend()->markers(markL).first()->setVisible(false);
    if (separator == ',') {
        QLocale cz(QLocale::Czech, QLocale::CzechRepublic);
        cz.setNumberOptions(QLocale::OmitGroupSeparator);
        chart->setLocale(cz);
        chart->setLocalizeNumbers(true);
    }
    chart->setTitle(QStringLiteral("Varianty zadání: d a Lv podle %1")
                        .arg(qs(v.symbol.empty() ? v.field : v.symbol)));
    return chart;
}

QImage variantsChartImage(const pages::Variants& v, char separator, QSize size, qreal scale) {
    // Laid out for `size`, drawn at the full resolution of the image.
    QImage img((QSizeF(size) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QChartView view(buildVariantsChart(v, separator)); // owns the chart
    view.setRenderHint(QPainter::Antialiasing);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(size);
    view.show();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QChart* chart = view.chart();
    chart->scene()->render(&p, QRectF(QPointF(0, 0), QSizeF(img.size())), chart->geometry());
    p.end();
    return img;
}

} // namespace brolk::ui
