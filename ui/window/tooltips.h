#pragma once
// Tooltips that wrap: Qt shows a plain-text tooltip on one line however long
// it is (a finding of the checks ran 1,270 pixels wide). A long plain text is
// shown as a paragraph of at most kToolTipWidth pixels instead.

#include <QObject>

namespace brolk::ui {

inline constexpr int kToolTipWidth = 420;

class ToolTipWrapper : public QObject {
  public:
    using QObject::QObject;
    // The tooltip text as it is shown: a long plain text as a wrapped
    // paragraph, anything else as it is.
    static QString wrapped(const QString& text);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace brolk::ui
