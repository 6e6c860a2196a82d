/*
 * Shared helpers for the storage tests: one lays out an empty grid, the others write, read and
 * re-date files and report failure through their return value, which the calling test has to
 * check.
 */
#pragma once

#include "sheet/gridmodel.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QTest>

// The grid of a freshly started form: captions, day numbers 1 to 31, "Suma"
// and "Prům.", no observations.
inline void fillStartGrid(GridModel &grid) {
    for (int column = 0; column < GridModel::ColumnCount; ++column)
        grid.setText(column, 0, ColumnCaptions[column]);
    for (const SubCaption &sub : SubCaptions)
        grid.setText(sub.column, 1, sub.text);
    // Day d goes to row d + 1, since rows 0 and 1 hold captions.
    for (int day = 1; day <= 31; ++day)
        grid.setText(0, day + 1, QString::number(day));
    grid.setText(0, GridModel::SumRow, QStringLiteral("Suma"));
    grid.setText(0, GridModel::AverageRow, QStringLiteral("Prům."));
}

[[nodiscard]] inline bool writeBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString &path) {
    QFile file(path);
    // The marker makes a comparison fail visibly, where an empty array could pass for an empty
    // file.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<cannot open>");
    return file.readAll();
}

[[nodiscard]] inline bool setModified(const QString &path, const QDateTime &time) {
    QFile file(path);
    // Append opens the file without truncating it.
    return file.open(QIODevice::Append) &&
           file.setFileTime(time, QFileDevice::FileModificationTime);
}
