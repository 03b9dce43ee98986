#pragma once
// A page's worked example typed into the window's fields, as a user would.

#include "tests/worked_examples.h"
#include "ui/window/mainwindow.h"

#include <QLineEdit>
#include <QString>

namespace brolk::testing {

// Types the worked example's field texts into the enabled fields of `page`
// that do not hold them yet; returns the example's state (its rows too).
inline pages::State typeWorkedExample(ui::MainWindow& w, pages::PageId page) {
    pages::State example = pages::initialState();
    workedExample(page, example);
    for (const auto& [name, text] : example.fields)
        if (auto* e = w.findChild<QLineEdit*>(QString::fromStdString(name));
            e && e->isEnabled() && e->text().toStdString() != text)
            e->setText(QString::fromStdString(text));
    return example;
}

} // namespace brolk::testing
