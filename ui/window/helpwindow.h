#pragma once
// The manual: a Czech HTML document in ui/help/, compiled
// into the program and installed as HTML with it, shown in a window of its
// own. F1 opens it at the quantity of the field or grid column that has the
// focus, or at the section of the page shown.

#include "pages/controls.h"

#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

#include <string>

namespace brolk::ui {

// Where the manual lies in the program's resources.
QUrl manualUrl();

// The anchor of a page's section ("VMK-OV").
QString pageAnchor(pages::PageId page);
// The anchor of the quantity a control holds ("q-sigma"); for a grid the
// quantity of its column `col`, the page's section when the column is not
// given. "" for a control the manual does not know.
QString controlAnchor(const std::string& control, int col = -1);
// What a page computes, for the tooltip of its tab.
QString pageSummary(pages::PageId page);

// The manual's text: a browser that also draws SVG figures (crisp on any
// screen).
class ManualBrowser : public QTextBrowser {
    Q_OBJECT

  public:
    explicit ManualBrowser(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
};

class HelpWindow : public QWidget {
    Q_OBJECT

  public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the manual at `anchor` ("" at its beginning) and brings the
    // window up.
    void showAt(const QString& anchor);
    ManualBrowser* browser() const { return browser_; }

  private:
    ManualBrowser* browser_;
};

} // namespace brolk::ui
