#include "report/projectsource.h"

#include <QFileInfo>

namespace brolk::ui {

QString projectSourceText(const ProjectSource& source) {
    if (source.path.isEmpty())
        return QStringLiteral("neuložený projekt");
    const QString name = QFileInfo(source.path).fileName();
    if (source.example)
        return QStringLiteral("příklad ") + name +
               (source.modified ? QStringLiteral(" (po otevření změněno)") : QString());
    return name + (source.modified ? QStringLiteral(" (po uložení změněno)") : QString());
}

} // namespace brolk::ui
