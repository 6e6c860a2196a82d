// SPDX-License-Identifier: GPL-3.0-or-later
// The header on a desktop: the month chosen or typed after a restored
// header, the header kept in view after the month's Tab, a bad year, the
// station list, and the open-file dialog in Czech.
#include "desktop/desktoptest.h"
#include "stations/stationlistbox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

namespace {

const QString April2023 = QStringLiteral(TEST_DATA "/protocols/202304_042.csv");

} // namespace

class TestDesktopHeader : public DesktopTest {
    Q_OBJECT
private Q_SLOTS:
    void monthChoiceAfterARestoredHeader_data();
    void monthChoiceAfterARestoredHeader();
    void monthTypedWithTwoDigits();
    void headerStaysInViewAfterAMonthChange_data();
    void headerStaysInViewAfterAMonthChange();
    void tabIntoAControlBelowTheFoldScrollsToIt();
    void badYearShowsOneBoxPerCharacter();
    void stationChoiceFocusesTheAddress();
    void openFileDialogInCzech();
};

void TestDesktopHeader::monthChoiceAfterARestoredHeader_data() {
    QTest::addColumn<bool>("reopened");
    QTest::newRow("restored at start-up") << false;
    QTest::newRow("reopened with Oprava") << true;
}

void TestDesktopHeader::monthChoiceAfterARestoredHeader() {
    QFETCH(bool, reopened);
    const QString name = QStringLiteral("202304_042.csv");
    if (reopened) {
        // Kept aside, so that start-up restores nothing.
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("archiv")));
        QVERIFY(QFile::copy(April2023, dir->filePath(QStringLiteral("archiv/") + name)));
    } else {
        QVERIFY(QFile::copy(April2023, dir->filePath(name)));
    }
    QVERIFY(startForm());
    if (reopened) {
        bool answered = false;
        whenFileDialogIsActive([&](QFileDialog *) {
            answered = true;
            input->type(QStringLiteral("archiv/") + name);
            input->key(RealInput::Key::Return);
        });
        input->click(centreOf(control<QPushButton>(form, "Oprava")));
        settle();
        QVERIFY(QTest::qWaitFor([&] { return answered && form->isActiveWindow(); }));
        QVERIFY(QTest::qWaitFor(
            [&] { return control<QComboBox>(form, "ComboBox1")->currentText() == "4"; }));
    }
    QCOMPARE(control<QComboBox>(form, "ComboBox1")->currentText(), QStringLiteral("4"));
    QCOMPARE(control<QLineEdit>(form, "Edit5")->text(), QStringLiteral("2023"));
    const QString instrument = control<QComboBox>(form, "ComboBox2")->currentText();
    const QString aperture = control<QLineEdit>(form, "Edit9")->text();
    // 31 after a start-up restore (the header only), 30 after reopening April.
    const int days = form->sheet().daysInMonth();

    // The month's list, opened with its arrow; then "5" chosen in it.
    QComboBox *month = control<QComboBox>(form, "ComboBox1");
    input->click(month->mapToGlobal(QPoint(month->width() - 8, month->height() / 2)));
    settle();
    QAbstractItemView *list = month->view();
    QVERIFY(QTest::qWaitFor([&] { return list->isVisible(); }));
    // Opening the list is no choice: nothing has moved yet.
    QCOMPARE(form->sheet().daysInMonth(), days);
    QCOMPARE(month->currentText(), QStringLiteral("4"));
    const QRect item = list->visualRect(list->model()->index(4, 0));
    input->click(list->viewport()->mapToGlobal(item.center()));
    settle();
    QVERIFY(QTest::qWaitFor([&] { return !list->isVisible() && form->isActiveWindow(); }));
    QCOMPARE(month->currentText(), QStringLiteral("5"));
    QCOMPARE(form->sheet().daysInMonth(), 31);
    QVERIFY(QTest::qWaitFor(
        [&] { return QApplication::focusWidget() == control<QLineEdit>(form, "Edit6"); }));

    // Tab and the year, as the user goes on.
    press(RealInput::Key::Tab);
    settle();
    QVERIFY(QTest::qWaitFor([&] { return control<QLineEdit>(form, "Edit5")->hasFocus(); }));
    typeSlowly(QStringLiteral("2024"));
    QCOMPARE(control<QLineEdit>(form, "Edit5")->text(), QStringLiteral("2024"));
    QCOMPARE(control<QComboBox>(form, "ComboBox2")->currentText(), instrument);
    QCOMPARE(control<QLineEdit>(form, "Edit9")->text(), aperture);
    QVERIFY(boxes->seen.isEmpty());
}

void TestDesktopHeader::monthTypedWithTwoDigits() {
    QVERIFY(startForm());
    QComboBox *month = control<QComboBox>(form, "ComboBox1");
    // Wherever the form stands, the month is brought into view before it is
    // clicked.
    const auto clickMonth = [&] {
        form->scrollArea()->ensureWidgetVisible(month);
        settle();
        input->click(month->mapToGlobal(QPoint(20, month->height() / 2)));
        settle();
    };
    const auto typeMonth = [&](const QString &text) {
        clickMonth();
        QVERIFY(QTest::qWaitFor([&] { return month->lineEdit()->hasFocus(); }));
        press(RealInput::Key::End);
        press(RealInput::Key::Home, Qt::ShiftModifier);
        typeSlowly(text);
    };
    control<QLineEdit>(form, "Edit5")->setText(QStringLiteral("2023"));
    // "1" could still become "10" to "12": the box keeps the focus for the
    // "2", and then moves on.
    typeMonth(QStringLiteral("12"));
    QCOMPARE(month->currentText(), QStringLiteral("12"));
    QCOMPARE(form->sheet().daysInMonth(), 31);
    QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(form, "Edit6"));

    typeMonth(QStringLiteral("1"));
    QVERIFY(month->lineEdit()->hasFocus());
    press(RealInput::Key::Tab);
    QCOMPARE(month->currentText(), QStringLiteral("1"));
    QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(form, "Edit6"));

    // One wheel step goes on from the month typed, not from the list's old
    // item.
    typeMonth(QStringLiteral("9"));
    QCOMPARE(form->sheet().daysInMonth(), 30);
    QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(form, "Edit6"));
    clickMonth();
    QVERIFY(QTest::qWaitFor([&] { return month->lineEdit()->hasFocus(); }));
    input->wheel(month->mapToGlobal(QPoint(20, month->height() / 2)), -1);
    settle();
    QVERIFY(QTest::qWaitFor([&] { return month->currentText() == QStringLiteral("10"); }));
    QCOMPARE(form->sheet().daysInMonth(), 31);
    QVERIFY(boxes->seen.isEmpty());
}

namespace {

// Where a control stands on the screen, and whether all of it shows in the
// form's scrolled view.
struct OnScreen {
    QPoint place;
    bool whole = false;
    bool operator==(const OnScreen &other) const {
        return place == other.place && whole == other.whole;
    }
};

OnScreen onScreen(const TForm1 *form, const QWidget *control) {
    const QWidget *viewport = form->scrollArea()->viewport();
    const QRect inView(control->mapTo(viewport, QPoint()), control->size());
    return {control->mapToGlobal(QPoint()), viewport->rect().contains(inView)};
}

QString described(const QString &name, const OnScreen &before, const OnScreen &after) {
    return QStringLiteral("%1 was at %2,%3%4, is at %5,%6%7")
        .arg(name)
        .arg(before.place.x())
        .arg(before.place.y())
        .arg(before.whole ? QString() : QStringLiteral(" (not all in view)"))
        .arg(after.place.x())
        .arg(after.place.y())
        .arg(after.whole ? QString() : QStringLiteral(" (not all in view)"));
}

} // namespace

void TestDesktopHeader::headerStaysInViewAfterAMonthChange_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("tabAfter");
    QTest::addColumn<int>("wheelSteps");
    QTest::addColumn<int>("days");
    // The month's own Tab, after a month that can be no other.
    QTest::newRow("12 typed") << QStringLiteral("12") << false << 0 << 31;
    // "1" could become "10" to "12": the user's own Tab moves on.
    QTest::newRow("1 typed, then Tab") << QStringLiteral("1") << true << 0 << 31;
    // A wheel step over the month chooses the next item.
    QTest::newRow("a wheel step") << QString() << false << -1 << 28;
}

void TestDesktopHeader::headerStaysInViewAfterAMonthChange() {
    QFETCH(QString, typed);
    QFETCH(bool, tabAfter);
    QFETCH(int, wheelSteps);
    QFETCH(int, days);
    QVERIFY(startForm());
    auto *field = control<QLineEdit>(form, "Edit6");
    // On this screen the field behind the grid lies below what the form
    // shows: following the focus into it would scroll the header away.
    QVERIFY2(!onScreen(form, field).whole,
             "the screen shows the field behind the grid; this test needs a low screen");
    QComboBox *month = control<QComboBox>(form, "ComboBox1");
    const QList<std::pair<QString, QWidget *>> header = {
        {QStringLiteral("the title"), control<QLabel>(form, "StaticText1")},
        {QStringLiteral("the month"), month},
        {QStringLiteral("the year"), control<QLineEdit>(form, "Edit5")}};
    QList<OnScreen> before;
    for (const auto &[name, control] : header) {
        before << onScreen(form, control);
        QVERIFY2(before.last().whole, qPrintable(name + QStringLiteral(" is not in view")));
    }
    const int scrolled = form->scrollArea()->verticalScrollBar()->value();

    input->click(month->mapToGlobal(QPoint(20, month->height() / 2)));
    settle();
    QVERIFY(QTest::qWaitFor([&] { return month->lineEdit()->hasFocus(); }));
    if (wheelSteps != 0) {
        input->wheel(month->mapToGlobal(QPoint(20, month->height() / 2)), wheelSteps);
        settle();
    } else {
        press(RealInput::Key::End);
        press(RealInput::Key::Home, Qt::ShiftModifier);
        typeSlowly(typed);
    }
    if (tabAfter)
        press(RealInput::Key::Tab);
    QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }));
    QCOMPARE(form->sheet().daysInMonth(), days);
    // Whatever the focus step set off has been drawn.
    settle();
    QTest::qWait(100);
    for (qsizetype i = 0; i < header.size(); ++i) {
        const OnScreen after = onScreen(form, header[i].second);
        QVERIFY2(after == before[i], qPrintable(described(header[i].first, before[i], after)));
    }
    QCOMPARE(form->scrollArea()->verticalScrollBar()->value(), scrolled);

    // The next Tab goes on to the year, where the user sees it.
    press(RealInput::Key::Tab);
    QVERIFY(QTest::qWaitFor([&] { return control<QLineEdit>(form, "Edit5")->hasFocus(); }));
    QCOMPARE(onScreen(form, control<QLineEdit>(form, "Edit5")), before.last());
    QVERIFY(boxes->seen.isEmpty());
}

// Every control but the field behind the grid is followed: the Tab from the
// last observer into "Uložit", at the form's foot, brings the button into view.
void TestDesktopHeader::tabIntoAControlBelowTheFoldScrollsToIt() {
    QVERIFY(startForm());
    auto *observer = control<QLineEdit>(form, "Edit26");
    auto *save = control<QPushButton>(form, "Button1");
    QVERIFY(onScreen(form, observer).whole);
    QVERIFY2(!onScreen(form, save).whole,
             "the screen shows the form's foot; this test needs a low screen");
    input->click(centreOf(observer));
    settle();
    QVERIFY(QTest::qWaitFor([&] { return observer->hasFocus(); }));
    press(RealInput::Key::Tab);
    QVERIFY(QTest::qWaitFor([&] { return save->hasFocus(); }));
    settle();
    QVERIFY(form->scrollArea()->verticalScrollBar()->value() > 0);
    QVERIFY(onScreen(form, save).whole);
    QVERIFY(boxes->seen.isEmpty());
}

void TestDesktopHeader::badYearShowsOneBoxPerCharacter() {
    QVERIFY(startForm());
    input->click(centreOf(control<QLineEdit>(form, "Edit5")));
    settle();
    QVERIFY(QTest::qWaitFor([&] { return control<QLineEdit>(form, "Edit5")->hasFocus(); }));
    press(RealInput::Key::End);
    press(RealInput::Key::Home, Qt::ShiftModifier);
    typeSlowly(QStringLiteral("20x8"));
    QCOMPARE(control<QLineEdit>(form, "Edit5")->text(), QStringLiteral("20x8"));

    QComboBox *month = control<QComboBox>(form, "ComboBox1");
    input->click(month->mapToGlobal(QPoint(20, month->height() / 2)));
    settle();
    QVERIFY(QTest::qWaitFor([&] { return month->lineEdit()->hasFocus(); }));
    press(RealInput::Key::End);
    press(RealInput::Key::Home, Qt::ShiftModifier);
    typeSlowly(QStringLiteral("5"));
    // Time for a second box, should one come.
    QTest::qWait(300);
    settle();
    QCOMPARE(boxes->seen, QStringList{QStringLiteral("'20x8' is not a valid integer value.")});
    QCOMPARE(month->currentText(), QStringLiteral("5"));
    QCOMPARE(form->sheet().daysInMonth(), 31);
    QCOMPARE(control<StringGrid>(form, "StringGrid1")->cells().text(0, 32), QStringLiteral("31"));
}

void TestDesktopHeader::stationChoiceFocusesTheAddress() {
    QVERIFY(startForm());
    input->click(centreOf(control<QLineEdit>(form, "Edit2")));
    settle();
    QVERIFY(QTest::qWaitFor([&] { return control<QFrame>(form, "Panel2")->isVisible(); }));
    QListWidget *list = control<StationListBox>(form, "ListBox1");
    input->click(list->viewport()->mapToGlobal(list->visualItemRect(list->item(0)).center()));
    settle();
    QVERIFY(QTest::qWaitFor([&] { return !control<QFrame>(form, "Panel2")->isVisible(); }));
    QCOMPARE(control<QLineEdit>(form, "Edit2")->text(), QStringLiteral("001"));
    QVERIFY(control<QLineEdit>(form, "Edit1")->isEnabled() &&
            control<QLineEdit>(form, "Edit2")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(form, "Edit3"));
    // A Space now types into the address; it presses no button.
    press(RealInput::Key::Space);
    settle();
    QCOMPARE(control<QLineEdit>(form, "Edit3")->text(), QStringLiteral(" "));
    QVERIFY(boxes->seen.isEmpty());
}

void TestDesktopHeader::openFileDialogInCzech() {
    const QString name = QStringLiteral("202304_042.csv");
    QVERIFY(QFile::copy(April2023, dir->filePath(name)));
    QVERIFY(startForm());
    // What the dialog's detail view shows for the file, and its header.
    QString size, date, sizeHeader;
    bool listed = false;
    whenFileDialogIsActive([&](QFileDialog *dialog) {
        auto *details = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        QAbstractItemModel *model = details ? details->model() : nullptr;
        // The folder is read in the background.
        listed = model && QTest::qWaitFor([&] {
                     for (int row = 0; row < model->rowCount(details->rootIndex()); ++row) {
                         const QModelIndex i = model->index(row, 0, details->rootIndex());
                         if (i.data().toString() == name) {
                             size = i.siblingAtColumn(1).data().toString();
                             date = i.siblingAtColumn(3).data().toString();
                             return true;
                         }
                     }
                     return false;
                 });
        if (model)
            sizeHeader = model->headerData(1, Qt::Horizontal).toString();
        // Escape closes the dialog; the form says that no file was chosen.
        input->key(RealInput::Key::Escape);
    });
    input->click(centreOf(control<QPushButton>(form, "Oprava")));
    settle();
    QVERIFY(QTest::qWaitFor([&] { return boxes->seen.size() == 1; }));
    QCOMPARE(boxes->seen, QStringList{QStringLiteral("Nebyl vybrán soubor !! ")});

    QVERIFY(listed);
    const QFileInfo info(dir->filePath(name));
    const QLocale czech(QLocale::Czech, QLocale::Czechia);
    QCOMPARE(size, czech.formattedDataSize(info.size()));
    QVERIFY2(size.contains(u','), qPrintable(size));
    QCOMPARE(date, czech.toString(info.lastModified(), QLocale::ShortFormat));
    QCOMPARE(sizeHeader, QStringLiteral("Velikost"));
}

QTEST_MAIN(TestDesktopHeader)
#include "tst_desktop_header.moc"
