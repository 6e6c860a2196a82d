// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/formfixture.h"
#include "legend/Unit2.h"
#include "legend/legendtext.h"
#include "sheet/prazd.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>

// The legend windows opened from the real form with the "Legenda" button.
class TestLegend : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void oneClickOpensOneWindow();
    void legendText();
    void legendLines_data();
    void legendLines();
    void labelShowsEveryLineWhole();
    void threeClicksThreeWindows();
    void mainFormEditableWhileLegendsOpen();
    void mainFormTakesItsLegendsAlong_data();
    void mainFormTakesItsLegendsAlong();

private:
    QList<TForm2 *> legends() const {
        return form->findChildren<TForm2 *>(Qt::FindDirectChildrenOnly);
    }
    // Clicks "Legenda" and returns the window it opened.
    QPointer<TForm2> clickLegenda();

    std::unique_ptr<FormFixture> fx;
    QPointer<TForm1> form;
};

void TestLegend::init() {
    fx = std::make_unique<FormFixture>();
    QVERIFY(fx->start());
    form = fx->form;
}

void TestLegend::cleanup() {
    fx.reset();
}

QPointer<TForm2> TestLegend::clickLegenda() {
    const QList<TForm2 *> before = legends();
    QTest::mouseClick(control<QPushButton>(form, "Button4"), Qt::LeftButton);
    const QList<TForm2 *> after = legends();
    if (after.size() != before.size() + 1)
        return nullptr;
    for (TForm2 *legend : after) {
        if (!before.contains(legend))
            return legend;
    }
    return nullptr;
}

void TestLegend::oneClickOpensOneWindow() {
    QVERIFY(legends().isEmpty());
    const QPointer<TForm2> legend = clickLegenda();
    QVERIFY(legend);
    QCOMPARE(legends().size(), 1);
    QVERIFY(QTest::qWaitForWindowExposed(legend));
    QVERIFY(legend->isWindow());
    QVERIFY(legend->isVisible());
    QCOMPARE(legend->windowTitle(), QStringLiteral("Legenda"));
    QVERIFY(legend->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(legend->windowModality(), Qt::NonModal);
    QCOMPARE(legend->palette().color(QPalette::Window), QColor(220, 220, 255));
    // The colour is what the window shows, away from the label.
    const QImage shown = legend->grab().toImage();
    QCOMPARE(shown.pixelColor(10, 10), QColor(220, 220, 255));
    QCOMPARE(shown.pixelColor(legend->width() - 10, legend->height() - 10), QColor(220, 220, 255));
    // The main form stays where it was, neither hidden nor blocked.
    QVERIFY(form->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TestLegend::legendText() {
    const QPointer<TForm2> legend = clickLegenda();
    QVERIFY(legend);
    const QString text = legend->legend();
    QCOMPARE(text, ::legendText());
    QCOMPARE(text.size(), 334);
    QCOMPARE(text.count(u'\r'), 5);
    QVERIFY(!text.contains(u'\n'));
    QVERIFY(!text.endsWith(u'\r'));
    const QStringList lines = text.split(u'\r');
    QCOMPARE(lines.size(), 6);
    QVERIFY(lines[0].contains(QStringLiteral("spuštění  bude")));
    QVERIFY(lines[0].endsWith(QStringLiteral("prázdná .")));
    QVERIFY(lines[4].endsWith(QStringLiteral("aplikace .")));
    QVERIFY(lines[5].endsWith(QStringLiteral("jméno ")));
}

void TestLegend::legendLines_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 0
                       << QStringLiteral("Při prvním spuštění  bude hlavička protokolu prázdná .");
    QTest::newRow("2") << 1
                       << QStringLiteral(
                              "Po druhé se již hlavička vyplní podle posledního uložení.");
    QTest::newRow("3") << 2
                       << QStringLiteral("Kliknutím na stanici nebo čislo otevře se výběr "
                                         "stanice ze seznamu.");
    QTest::newRow("4") << 3 << QStringLiteral("Sumace dat se provede kliknutím na řádku suma.");
    QTest::newRow("5") << 4
                       << QStringLiteral(
                              "Data budou uložena jako CSV do adresáře kde je aplikace .");
    QTest::newRow("6") << 5 << QStringLiteral("Pozorvatele vyplňte ve formátu přijmení a jméno ");
}

void TestLegend::legendLines() {
    QFETCH(int, line);
    QFETCH(QString, text);
    const QPointer<TForm2> legend = clickLegenda();
    QVERIFY(legend);
    QCOMPARE(legend->legend().split(u'\r').value(line), text);
    // The label shows the same line, blanks and all.
    QCOMPARE(legend->Label1->text().split(u'\n').value(line), text);
}

void TestLegend::labelShowsEveryLineWhole() {
    const QPointer<TForm2> legend = clickLegenda();
    QVERIFY(legend);
    QVERIFY(QTest::qWaitForWindowExposed(legend));
    const QLabel *label = legend->Label1;
    const QStringList lines = label->text().split(u'\n');
    QCOMPARE(lines, legend->legend().split(u'\r'));
    // Plain text keeps runs of blanks; rich text would fold them into one.
    QVERIFY(label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text()));
    QCOMPARE(label->pos(), QPoint(48, 40));
    const QFontMetrics metrics(label->font());
    QVERIFY(label->height() >= 6 * metrics.lineSpacing());
    for (const QString &line : lines)
        QVERIFY2(label->width() >= metrics.horizontalAdvance(line), qPrintable(line));
    QVERIFY(legend->rect().contains(label->geometry()));
}

void TestLegend::threeClicksThreeWindows() {
    const QPointer<TForm2> first = clickLegenda();
    const QPointer<TForm2> second = clickLegenda();
    const QPointer<TForm2> third = clickLegenda();
    QVERIFY(first && second && third);
    QVERIFY(first != second && second != third && first != third);
    QCOMPARE(legends().size(), 3);
    for (const QPointer<TForm2> &legend : {first, second, third})
        QVERIFY(legend->isVisible());

    QVERIFY(second->close());
    QTRY_VERIFY(second.isNull());
    QCOMPARE(legends().size(), 2);
    for (const QPointer<TForm2> &legend : {first, third}) {
        QVERIFY(legend);
        QVERIFY(legend->isVisible());
        QCOMPARE(legend->legend(), ::legendText());
    }

    // The button still opens new ones next to those left.
    const QPointer<TForm2> fourth = clickLegenda();
    QVERIFY(fourth);
    QCOMPARE(legends().size(), 3);
    QVERIFY(first->close());
    QTRY_VERIFY(first.isNull());
    QVERIFY(third && fourth);
    QVERIFY(third->isVisible());
    QVERIFY(fourth->isVisible());
}

void TestLegend::mainFormEditableWhileLegendsOpen() {
    const QPointer<TForm2> first = clickLegenda();
    const QPointer<TForm2> second = clickLegenda();
    QVERIFY(first && second);
    QVERIFY(QTest::qWaitForWindowExposed(second));

    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    control<QLineEdit>(form, "Edit1")->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(),
                 static_cast<QWidget *>(control<QLineEdit>(form, "Edit1")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Ondrejov"));
    QCOMPARE(control<QLineEdit>(form, "Edit1")->text(), QStringLiteral("Ondrejov"));

    // The mouse reaches the form as well.
    QTest::mouseClick(control<QLineEdit>(form, "Edit3"), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(),
             static_cast<QWidget *>(control<QLineEdit>(form, "Edit3")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Fricova 298"));
    QCOMPARE(control<QLineEdit>(form, "Edit3")->text(), QStringLiteral("Fricova 298"));

    QVERIFY(first && second);
    QVERIFY(first->isVisible());
    QVERIFY(second->isVisible());
}

void TestLegend::mainFormTakesItsLegendsAlong_data() {
    QTest::addColumn<bool>("byClosing");
    QTest::newRow("deleted") << false;
    QTest::newRow("closed") << true;
}

void TestLegend::mainFormTakesItsLegendsAlong() {
    QFETCH(bool, byClosing);
    const QPointer<TForm2> first = clickLegenda();
    const QPointer<TForm2> second = clickLegenda();
    QVERIFY(first && second);
    QVERIFY(QTest::qWaitForWindowExposed(second));
    // Any warning on the way out counts as an error.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));

    if (byClosing) {
        QVERIFY(form->close());
        QTRY_VERIFY(form.isNull());
    } else {
        delete form.data();
        QVERIFY(form.isNull());
    }
    QVERIFY(first.isNull());
    QVERIFY(second.isNull());
}

QTEST_MAIN(TestLegend)
#include "tst_legend.moc"
