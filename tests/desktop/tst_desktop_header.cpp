// SPDX-License-Identifier: GPL-3.0-or-later
// The header on a desktop: the month chosen or typed after a restored
// header, a bad year, the station list, and the open-file dialog in Czech.
#include "desktop/desktoptest.h"
#include "stations/stationlistbox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

namespace {

const QString April2023 = QStringLiteral(TEST_DATA "/protocols/202304_042.csv");

// Runs an action on the open-file dialog once it is the active window. The
// dialog runs its own event loop inside the handler that opened it, so the
// test answers it from a timer, as it answers message boxes.
void whenFileDialogIsActive(const std::function<void(QFileDialog *)> &action) {
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isActiveWindow())
            return;
        poll->stop();
        poll->deleteLater();
        action(dialog);
    });
    poll->start(20);
}

} // namespace

class TestDesktopHeader : public DesktopTest {
    Q_OBJECT
private Q_SLOTS:
    void monthChoiceAfterARestoredHeader_data();
    void monthChoiceAfterARestoredHeader();
    void monthTypedWithTwoDigits();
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
    // The focus on the field behind the grid scrolls the form down; the
    // user scrolls back to the month.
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
