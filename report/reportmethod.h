#pragma once
// "Metoda výpočtu" of the printed report: in words, the relations a page
// uses, its constants and the limits of the method, written with the
// report's decimal separator.

#include "pages/controls.h"

#include <QStringList>

namespace brolk::ui {

// The paragraphs of the section for `page`, as rich text.
QStringList methodParagraphs(pages::PageId page, char separator);

} // namespace brolk::ui
