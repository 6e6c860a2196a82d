// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of unsaved sheets and their drafts share: each test keeps its
// drafts in a data folder of its own, and types as a person does.
#pragma once

#include "common/environment.h"
#include "common/files.h"
#include "common/formfixture.h"
#include "common/tempfolder.h"
#include "common/typing.h"
#include "common/userfolders.h"
#include "storage/draft.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

inline const QString SavedName = QStringLiteral("201801_000.csv");
// The offer at start: the station number, the month and the year of the
// draft's header, and when the draft was written.
inline const QRegularExpression OfferPattern(
    QStringLiteral("^question: Byl nalezen neuložený protokol \\(stanice %1, %2/%3, rozepsáno "
                   "\\d{1,2}\\.\\d{1,2}\\.\\d{4} \\d{1,2}:\\d{2}\\)\\. Obnovit\\?$"));

inline QRegularExpression offerFor(const QString &station, const QString &month,
                                   const QString &year) {
    return QRegularExpression(OfferPattern.pattern().arg(station, month, year));
}

inline void typeIntoCell(TForm1 &form, int column, int row, const QString &text,
                         bool commit = true) {
    control<StringGrid>(form, "StringGrid1")->setFocus();
    control<StringGrid>(form, "StringGrid1")->setCurrentCell(column, row);
    type(text);
    if (commit)
        key(Qt::Key_Return);
}

inline void typeIntoField(QLineEdit *field, const QString &text) {
    field->setFocus();
    type(text);
}

inline QString draftFileOf(const QString &folder) {
    return DraftStore(draftDirectory(), folder).path();
}

// Whether any draft in the user's data folder holds all the texts.
inline bool someDraftHolds(const QList<QByteArray> &texts) {
    const QDir drafts(draftDirectory());
    for (const QString &name : drafts.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        const QByteArray bytes = readBytes(drafts.filePath(name));
        if (std::all_of(texts.begin(), texts.end(),
                        [&](const QByteArray &text) { return bytes.contains(text); }))
            return true;
    }
    return false;
}

class UnsavedTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // The drafts live under the program's name, whichever process wrote them.
        QApplication::setApplicationName(QStringLiteral("Protokol"));
    }
    void init() {
        // Every test keeps its drafts in a data folder of its own.
        m_dataHome = std::make_unique<QTemporaryDir>();
        VERIFY_TEMP_FOLDER(*m_dataHome);
        m_dataHomeVariable = std::make_unique<DataFolderAt>(m_dataHome->path());
    }
    void cleanup() {
        m_dataHomeVariable.reset();
        m_dataHome.reset();
    }

protected:
    // Starts a fixture's form in its own folder.
    std::unique_ptr<FormFixture> startForm(const QList<bool> &answers = {});
    // Waits until the draft of the folder exists (or no longer does).
    bool waitForDraft(const QString &folder, bool present = true);

    std::unique_ptr<QTemporaryDir> m_dataHome;
    std::unique_ptr<DataFolderAt> m_dataHomeVariable;
};

inline std::unique_ptr<FormFixture> UnsavedTest::startForm(const QList<bool> &answers) {
    auto fx = std::make_unique<FormFixture>();
    fx->dialogs->answers = answers;
    if (!fx->start())
        return nullptr;
    return fx;
}

inline bool UnsavedTest::waitForDraft(const QString &folder, bool present) {
    const QString path = draftFileOf(folder);
    return QTest::qWaitFor([&] { return QFile::exists(path) == present; }, 10000);
}
