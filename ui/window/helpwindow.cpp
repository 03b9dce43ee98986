#include "ui/window/helpwindow.h"

#include "report/qtext.h"

#include "pages/registry.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <cmath>

namespace brolk::ui {

using pages::PageId;

QUrl manualUrl() {
    return QUrl(QStringLiteral("qrc:/help/brolk.html"));
}

QString pageAnchor(PageId page) {
    return qs(pages::pageControls(page).idText);
}

namespace {

// The anchor of a result or input grid column by its header, as the headers
// stand in the control tables (leading blanks taken off).
QString columnAnchor(const pages::GridControl& g, int col, bool chute) {
    if (col < 0 || col >= static_cast<int>(g.headers.size()))
        return {};
    const QString head = qs(g.headers[static_cast<std::size_t>(col)]).trimmed();
    struct Column {
        const char* head;
        const char* weir;
        const char* chute;
    };
    static const Column columns[] = {
        {"Q/[m3/s]", "q-Q", "q-Q"},
        {"Q/ [m3/s]", "q-Q", "q-Q"},
        {"hd/ [m]", "q-hd", "q-hd"},
        {"h/ [m]", "q-h", "q-hsk"},
        {"vp/ [m/s]", "q-vp", "q-vsk"},
        {"h0/ [m]", "q-h0", "q-Esk"},
        {"h1/ [m]", "q-h1", "q-h1"},
        {"h2/ [m]", "q-h2", "q-h2"},
        {"typ VS", "q-typ", "q-typ"},
        {"d/ [m]", "q-d", "q-d"},
        {"K", "q-K", "q-K"},
        {"Lv/ [m]", "q-Lv", "q-Lv"},
        {"Lp/ [m]", "q-Lp", "q-Lp"},
        {"Fr <= 35", "q-Fr1", "q-Frsk"},
        {"(b/h1)<4", "q-b1h1", "q-b1h1"},
        {"(b1/h1)<4", "q-b1h1", "q-b1h1"},
    };
    for (const Column& c : columns)
        if (head == QLatin1String(c.head))
            return QString::fromLatin1(chute ? c.chute : c.weir);
    return {};
}

} // namespace

QString controlAnchor(const std::string& control, int col) {
    const pages::PageControls* page = pages::pageOf(control);
    if (!page)
        return {};
    const bool chute = pages::pageEntry(page->id).inflow == pages::Inflow::Chute;
    if (const pages::GridControl* g = pages::findGrid(control))
        return col < 0 ? pageAnchor(page->id) : columnAnchor(*g, col, chute);
    const pages::Roles& r = pages::roles(page->id);
    // The chute's own quantities carry the symbols of the upper channel.
    struct Role {
        const std::string& name;
        const char* anchor;
        const char* onChute = nullptr;
    };
    const Role roles[] = {
        {r.qmin, "Qmin"},     {r.qmax, "Qmax"},
        {r.qp, "Qp"},         {r.sigma, "sigma"},
        {r.bd, "bd"},         {r.jd, "Jd"},
        {r.md, "md"},         {r.nd, "nd"},
        {r.ns, "ns"},         {r.bh, "bh", "bsk"},
        {r.mh, "mh", "msk"},  {r.js, "Js"},
        {r.ndS, "ndsk"},      {r.nsS, "nssk"},
        {r.alpha, "alfa"},    {r.beta, "beta"},
        {r.phi, "fi"},        {r.structureWidth, "Bp"},
        {r.clearWidth, "bp"}, {r.s1, "s1"},
        {r.s, "s"},           {r.method, "soucinitel"},
        {r.mGiven, "m"},      {r.thickness, "t"},
        {r.nu, "ny"},         {r.p, "p"},
        {r.eps, "epsilon"},   {r.delta, "delta"},
        {r.b, "b"},           {r.rows, "radky"},
        {r.hn, "hn"},         {r.hd, "hd"},
        {r.h0, "h0", "Esk"},  {r.v0, "v0", "vsk"},
        {r.h1, "h1"},         {r.h2, "h2"},
        {r.typ0, "typ"},      {r.typ1, "typ"},
        {r.fr1, "Fr1"},       {r.bh1, "b1h1"},
        {r.d, "d"},           {r.qn, "Qn"},
        {r.K, "K"},           {r.Lp, "Lp"},
        {r.Lv, "Lv"},         {r.message, "zpravy"},
    };
    for (const Role& role : roles)
        if (!role.name.empty() && role.name == control)
            return QStringLiteral("q-") + (chute && role.onChute ? role.onChute : role.anchor);
    for (int i = 0; i < 5; ++i) {
        if (r.nk[i] == control)
            return QStringLiteral("q-nk");
        if (r.zeta[i] == control)
            return QStringLiteral("q-zeta");
    }
    return {};
}

QString pageSummary(PageId page) {
    const pages::PageEntry& e = pages::pageEntry(page);
    QString s = e.basin == pages::Basin::Plain ? "Obyčejný (prizmatický) vývar"
                                               : "Divergentní vývar (stěny se rozšiřují)";
    s += e.inflow == pages::Inflow::Weir ? " pod přelivem" : " pod skluzem s můstkem (S+M)";
    s += e.rating == pages::Rating::Computed
             ? ", měrné křivky vypočtené z parametrů koryt pro řadu průtoků Q_min … Q_max: "
               "hloubky skoku, hloubka a délka vývaru pro každý průtok, návrhový průtok s "
               "nejhlubším vývarem a soubor výsledků " +
                   qs(e.report) + "."
             : ", měrné křivky zadané tabulkou (Q, hd, h, vp): hloubky skoku, hloubka a délka "
               "vývaru pro každý řádek tabulky.";
    s += " F1: nápověda.";
    return s;
}

ManualBrowser::ManualBrowser(QWidget* parent) : QTextBrowser(parent) {
    setObjectName("manual");
    setOpenExternalLinks(true);
}

// An SVG figure is drawn at the size it gives, sharp at the screen's pixel
// ratio; everything else as the browser loads it.
QVariant ManualBrowser::loadResource(int type, const QUrl& name) {
    QVariant data = QTextBrowser::loadResource(type, name);
    if (type != QTextDocument::ImageResource || !name.path().endsWith(QLatin1String(".svg")))
        return data;
    QSvgRenderer svg(data.toByteArray());
    if (!svg.isValid())
        return data;
    const qreal ratio = std::max<qreal>(1, devicePixelRatioF());
    const QSize size = svg.defaultSize();
    QImage image(QSize(static_cast<int>(std::ceil(size.width() * ratio)),
                       static_cast<int>(std::ceil(size.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
    painter.end();
    image.setDevicePixelRatio(ratio);
    return image;
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("help");
    setWindowTitle(QStringLiteral("Nápověda – Brolk"));
    browser_ = new ManualBrowser(this);
    auto* back = new QPushButton(QStringLiteral("◀ Zpět"));
    auto* forward = new QPushButton(QStringLiteral("Vpřed ▶"));
    auto* contents = new QPushButton(QStringLiteral("Obsah"));
    back->setObjectName("helpBack");
    forward->setObjectName("helpForward");
    contents->setObjectName("helpContents");
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(contents, &QPushButton::clicked, this, [this] { showAt({}); });
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    auto* bar = new QHBoxLayout;
    bar->addWidget(back);
    bar->addWidget(forward);
    bar->addWidget(contents);
    bar->addStretch(1);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->addLayout(bar);
    v->addWidget(browser_, 1);
    resize(920, 720);
}

void HelpWindow::showAt(const QString& anchor) {
    QUrl url = manualUrl();
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    if (browser_->source().matches(url, QUrl::RemoveFragment)) {
        // The same document: only the place changes (and goes to the history).
        browser_->setSource(url);
        if (anchor.isEmpty())
            browser_->verticalScrollBar()->setValue(0);
    } else {
        browser_->setSource(url);
    }
    show();
    raise();
    activateWindow();
}

} // namespace brolk::ui
