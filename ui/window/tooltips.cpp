#include "ui/window/tooltips.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace brolk::ui {

QString ToolTipWrapper::wrapped(const QString& text) {
    if (text.isEmpty() || Qt::mightBeRichText(text))
        return text;
    const QFontMetrics fm(QToolTip::font());
    bool long_ = false;
    for (const QString& line : text.split('\n'))
        long_ = long_ || fm.horizontalAdvance(line) > kToolTipWidth;
    if (!long_)
        return text;
    QString html = text.toHtmlEscaped();
    html.replace('\n', QStringLiteral("<br>"));
    return QStringLiteral("<table width=\"%1\"><tr><td>%2</td></tr></table>")
        .arg(kToolTipWidth)
        .arg(html);
}

bool ToolTipWrapper::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return false;
    auto* help = static_cast<QHelpEvent*>(event);
    QString text;
    if (auto* view = qobject_cast<QAbstractItemView*>(w->parentWidget());
        view && view->viewport() == w) {
        const QModelIndex index = view->indexAt(help->pos());
        if (!index.isValid())
            return false;
        text = index.data(Qt::ToolTipRole).toString();
    } else {
        text = w->toolTip();
    }
    const QString shown = wrapped(text);
    if (shown == text)
        return false; // Qt shows it as it is
    QToolTip::showText(help->globalPos(), shown, w);
    return true;
}

} // namespace brolk::ui
