// SPDX-License-Identifier: GPL-3.0-or-later
// "Uložit" over a protocol file that changed since the window read or wrote
// it: another window's save, another program's, and the cases that are no
// change at all and keep the routine question.
#include "formfilestest.h"

#include "common/files.h"
#include "common/formfixture.h"
#include "common/gridfill.h"
#include "protocol/gridmodel.h"
#include "sheet/prazd.h"

#include <QDateTime>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString Name = QStringLiteral("201801_000.csv");

// The warning before a save replaces another's work, with the time the file
// was written last.
const QRegularExpression ChangedElsewhere(QStringLiteral(
    "^warning question: Soubor 201801_000\\.csv byl mezitím změněn jinde \\(uložen "
    "\\d{1,2}\\.\\d{1,2}\\.\\d{4} \\d{1,2}:\\d{2}\\)\\. Přepsat ho tímto protokolem\\?$"));

void save(FormFixture &fx, const QList<bool> &answers) {
    fx.dialogs->shown.clear();
    fx.dialogs->answers = answers;
    control<QPushButton>(fx.form, "Button1")->click();
}

void reopen(FormFixture &fx, const QString &path) {
    fx.dialogs->shown.clear();
    fx.dialogs->files = {path};
    control<QPushButton>(fx.form, "Oprava")->click();
}

} // namespace

class TestFormChanged : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void anotherWindowSavedMeanwhile_data();
    void anotherWindowSavedMeanwhile();
    void changedByAnotherProgram_data();
    void changedByAnotherProgram();
};

void TestFormChanged::anotherWindowSavedMeanwhile_data() {
    QTest::addColumn<bool>("replace");
    QTest::newRow("Ne keeps the other window's work") << false;
    QTest::newRow("Ano replaces it") << true;
}

// Two windows in one folder have the same month open; the second saves
// first, then the first.
void TestFormChanged::anotherWindowSavedMeanwhile() {
    QFETCH(bool, replace);
    FormFixture first;
    QVERIFY(first.start());
    save(first, {true});
    QCOMPARE(readBytes(first.path(Name)), StartSheetFile);

    FormFixture second;
    QVERIFY(second.startIn(first.dir.path()));
    reopen(second, first.path(Name));
    fillThreeDays(second.cells());
    save(second, {true, true});
    // The second window read the file itself: only the routine question.
    QCOMPARE(second.dialogs->shown, (QStringList{SaveQuestion, replaceQuestion(Name)}));
    const QByteArray secondsWork = readBytes(first.path(Name));
    QCOMPARE(secondsWork, threeDaysFile().bytes());

    first.cells().setText(GridModel::RemarkColumn, GridModel::FirstDayRow, QStringLiteral("x"));
    save(first, {true, replace});
    QCOMPARE(first.dialogs->shown.size(), 2);
    QCOMPARE(first.dialogs->shown.first(), SaveQuestion);
    QVERIFY2(ChangedElsewhere.match(first.dialogs->shown.last()).hasMatch(),
             qPrintable(first.dialogs->shown.last()));
    QCOMPARE(first.dialogs->unscriptedQuestions, 0);
    if (!replace) {
        QCOMPARE(readBytes(first.path(Name)), secondsWork);
        QVERIFY(first.form->hasUnsavedChanges());
        return;
    }
    QVERIFY(readBytes(first.path(Name)) != secondsWork);
    QVERIFY(readBytes(first.path(Name)).contains(";x;"));
    // What the first window wrote is what it knows now: its next save asks
    // the routine question, and the second window is the one warned.
    save(first, {true, true});
    QCOMPARE(first.dialogs->shown, (QStringList{SaveQuestion, replaceQuestion(Name)}));
    save(second, {true, false});
    QVERIFY2(ChangedElsewhere.match(second.dialogs->shown.last()).hasMatch(),
             qPrintable(second.dialogs->shown.last()));
}

void TestFormChanged::changedByAnotherProgram_data() {
    QTest::addColumn<bool>("reopened"); // or else saved by this window
    QTest::addColumn<QByteArray>("meanwhile");
    QTest::addColumn<bool>("touchedOnly");
    QTest::addColumn<bool>("warned");
    const QByteArray other = threeDaysFile().bytes();
    QTest::newRow("reopened, then rewritten") << true << other << false << true;
    QTest::newRow("saved, then rewritten") << false << other << false << true;
    QTest::newRow("saved, then cut short")
        << false << StartSheetFile.left(StartSheetFile.size() / 2) << false << true;
    QTest::newRow("saved, then emptied") << false << QByteArray() << false << true;
    // The same bytes under a new time are nobody's new work.
    QTest::newRow("reopened, then touched") << true << QByteArray() << true << false;
    QTest::newRow("saved, then touched") << false << QByteArray() << true << false;
}

void TestFormChanged::changedByAnotherProgram() {
    QFETCH(bool, reopened);
    QFETCH(QByteArray, meanwhile);
    QFETCH(bool, touchedOnly);
    QFETCH(bool, warned);
    FormFixture fx;
    QVERIFY(fx.dir.isValid());
    const QString path = fx.path(Name);
    if (reopened)
        QVERIFY(writeBytes(path, StartSheetFile));
    QVERIFY(fx.start());
    if (reopened)
        reopen(fx, path);
    else
        save(fx, {true});
    QCOMPARE(readBytes(path), StartSheetFile);

    if (touchedOnly)
        QVERIFY(setModified(path, QDateTime::currentDateTime().addSecs(-3600)));
    else
        QVERIFY(writeBytes(path, meanwhile));
    const QByteArray before = readBytes(path);
    save(fx, {true, false});
    QCOMPARE(fx.dialogs->shown.size(), 2);
    if (warned)
        QVERIFY2(ChangedElsewhere.match(fx.dialogs->shown.last()).hasMatch(),
                 qPrintable(fx.dialogs->shown.last()));
    else
        QCOMPARE(fx.dialogs->shown.last(), replaceQuestion(Name));
    // "Ne" leaves the file as it was.
    QCOMPARE(readBytes(path), before);
}

QTEST_MAIN(TestFormChanged)
#include "tst_form_changed.moc"
