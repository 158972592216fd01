#pragma once
// The buffer's totals, kept beside its rows (dataview/totals.cpp computes them).
#include "dataview/buffer.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace dw {

// Figures over the rows, each computed the first time it is asked for and kept until the rows change.
struct Buffer::Totals {
    int runsColumn = -1; // the column `runs` were made for; -1: none yet
    bool runsAfterFailure = false; // made from the rows read before a failure
    QList<Run> runs;
    QHash<QString, QVariant> values; // "kind:column" over all rows, "kind:column:run" over a run
    // A sum refused, with the code and text it was refused with; the handler told.
    int sumRefusalCode = 0;
    QString sumRefusal;
};
} // namespace dw
