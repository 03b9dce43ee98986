#pragma once
// Where the inputs of a report come from, as its title block and the
// dialog "Vlastnosti projektu" say it: the project file, and whether the
// inputs still are that file's.

#include <QString>
#include <QStringList>

namespace brolk::ui {

struct ProjectSource {
    QString path;          // the project file; empty when there is none
    bool example = false;  // an example opened and not saved under a name
    bool modified = false; // the inputs differ from the file's
};

// "preliv-ov.txt", "preliv-ov.txt (po uložení změněno)", "příklad
// preliv-ov.txt", "příklad preliv-ov.txt (po otevření změněno)" or
// "neuložený projekt".
QString projectSourceText(const ProjectSource& source);

} // namespace brolk::ui
