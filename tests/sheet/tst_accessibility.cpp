// SPDX-License-Identifier: GPL-3.0-or-later
//
// What a screen reader learns of the form: Qt's accessibility interfaces,
// the same ones AT-SPI (Linux) and UI Automation (Windows) read, walked from
// the form's window down.

#include "common/formfixture.h"
#include "sheet/prazd.h"
#include "sheet/stringgrid.h"

#include <QAccessible>
#include <QAccessibleTableCellInterface>
#include <QAccessibleTableInterface>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Every interface below the given one, depth first.
void walk(QAccessibleInterface *iface, const std::function<void(QAccessibleInterface *)> &visit) {
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        if (!child)
            continue;
        visit(child);
        walk(child, visit);
    }
}

QAccessibleInterface *accessible(QObject *object) {
    return QAccessible::queryAccessibleInterface(object);
}

QString nameOf(QAccessibleInterface *iface) {
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

// The names of the header cells a table cell reports.
// The names of a table cell's header cells. Qt makes each header cell anew
// for the asker and keeps none; registered, they go again with the cache's
// own delete, so that asking leaks nothing.
QStringList headerNames(const QList<QAccessibleInterface *> &cells) {
    QStringList names;
    for (QAccessibleInterface *cell : cells) {
        names << nameOf(cell);
        QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(cell));
    }
    return names;
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void everyFieldNamedNoTwoAlike();
    void headerFieldsNamedByTheirLabels_data();
    void headerFieldsNamedByTheirLabels();
    void gridHeaders_data();
    void gridHeaders();

private:
    std::unique_ptr<FormFixture> fx;
    QPointer<TForm1> form;
};

void TestAccessibility::init() {
    fx = std::make_unique<FormFixture>();
    QVERIFY(fx->start());
    form = fx->form;
}

void TestAccessibility::cleanup() {
    fx.reset();
}

// The whole tree, listed: every text field and button has a name, and no two
// have the same. The field of a combo box is the edit box inside it, where
// the typing goes; the box itself is named after its label by the label
// relation (on Linux Qt gives the box its text as its name).
void TestAccessibility::everyFieldNamedNoTwoAlike() {
    QAccessibleInterface *root = accessible(form);
    QVERIFY(root);
    QMap<QString, QString> fields; // name -> object name
    QSet<QObject *> reached;
    QStringList faults;
    walk(root, [&](QAccessibleInterface *iface) {
        const QAccessible::Role role = iface->role();
        QObject *object = iface->object();
        if (role == QAccessible::ComboBox) {
            reached.insert(object);
            // A hidden one (the choice of the method) is never announced.
            if (!iface->state().invisible && iface->relations(QAccessible::Label).isEmpty())
                faults << QStringLiteral("%1 has no label").arg(object->objectName());
            return;
        }
        if (role != QAccessible::EditableText && role != QAccessible::Button)
            return;
        reached.insert(object);
        QString objectName = object->objectName();
        QAccessibleInterface *parent = iface->parent();
        if (parent && parent->role() == QAccessible::ComboBox)
            objectName = parent->object()->objectName() + QStringLiteral(" (edit box)");
        const QString name = nameOf(iface);
        qInfo("%s \"%s\" (%s)", role == QAccessible::Button ? "button" : "field", qPrintable(name),
              qPrintable(objectName));
        if (name.trimmed().isEmpty()) {
            faults << QStringLiteral("%1 has no name").arg(objectName);
            return;
        }
        if (fields.contains(name))
            faults << QStringLiteral("%1 and %2 are both \"%3\"")
                          .arg(fields.value(name), objectName, name);
        fields.insert(name, objectName);
    });
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    // The walk reached every edit box, combo box and button of the form,
    // hidden ones included.
    for (QWidget *widget : form->findChildren<QWidget *>()) {
        if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QComboBox *>(widget) ||
            qobject_cast<QPushButton *>(widget))
            QVERIFY2(reached.contains(widget), qPrintable(widget->objectName()));
    }
}

void TestAccessibility::headerFieldsNamedByTheirLabels_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("label"); // its buddy
    QTest::addColumn<QString>("name");
    const auto row = [](const char *field, const char *label, const char *name) {
        QTest::newRow(field) << QString::fromLatin1(field) << QString::fromLatin1(label)
                             << QString::fromUtf8(name);
    };
    row("Edit1", "Label1", "Hvězdárna (stanice)");
    row("Edit2", "Label2", "číslo (stanice)");
    row("Edit3", "Label3", "Adresa (stanice)");
    row("Edit4", "Label4", "tel.. email");
    row("ComboBox1", "Label5", "Za měsíc");
    row("Edit5", "Label6", "Rok");
    row("ComboBox2", "Label7", "Přístroj");
    row("Edit9", "Label13", "Průměr mm");
    row("Edit7", "Label8", "Ohnisko v mm");
    row("Edit8", "Label9", "Okulár v mm");
    row("Edit10", "Label10", "Metoda");
    const char *const observerLabels[9] = {"Label22", "Label23", "Label24", "Label25", "Label26",
                                           "Label11", "Label14", "Label15", "Label16"};
    for (int i = 0; i < 9; ++i) {
        const QByteArray field = "Edit" + QByteArray::number(18 + i);
        const QByteArray name = "Pozorovatel " + QByteArray::number(i + 1);
        row(field.constData(), observerLabels[i], name.constData());
    }
}

// Each header field has its label's caption as its name, and the label is
// the field's: a screen reader that follows the label relation finds it (the
// observers' group box labels them too).
void TestAccessibility::headerFieldsNamedByTheirLabels() {
    QFETCH(QString, field);
    QFETCH(QString, label);
    QFETCH(QString, name);
    auto *control = form->findChild<QWidget *>(field);
    auto *caption = form->findChild<QLabel *>(label);
    QVERIFY(control && caption);
    QAccessibleInterface *iface = accessible(control);
    QVERIFY(iface);
    // Typing into a combo box goes into its edit box.
    auto *box = qobject_cast<QComboBox *>(control);
    QCOMPARE(nameOf(box ? accessible(box->lineEdit()) : iface), name);
    QStringList labelledBy;
    for (const auto &relation : iface->relations(QAccessible::Label)) {
        if (qobject_cast<QLabel *>(relation.first->object()))
            labelledBy << relation.first->object()->objectName();
    }
    QCOMPARE(labelledBy, QStringList{label});
}

// The grid reports its captions as the columns' headers and the days as the
// rows' headers, as column 0 shows them: after a change to April, the row of
// day 31 has none.
void TestAccessibility::gridHeaders_data() {
    QTest::addColumn<int>("month"); // 0: as the form starts
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("columnHeader");
    QTest::addColumn<QString>("rowHeader");
    QTest::newRow("hour of day 1") << 0 << 1 << 2 << QStringLiteral("U h") << QStringLiteral("1");
    QTest::newRow("r of day 5") << 0 << 5 << 6 << QStringLiteral("r") << QStringLiteral("5");
    QTest::newRow("r Sou. of day 31")
        << 0 << 11 << 32 << QStringLiteral("r Sou. rJ") << QStringLiteral("31");
    QTest::newRow("the remark's sum")
        << 0 << 16 << 34 << QStringLiteral("Poznámka") << QStringLiteral("Suma");
    QTest::newRow("the mean of Q")
        << 0 << 14 << 35 << QStringLiteral("Q") << QStringLiteral("Prům.");
    QTest::newRow("day 31 of April") << 4 << 3 << 32 << QStringLiteral("g") << QString();
    QTest::newRow("day 30 of April") << 4 << 3 << 31 << QStringLiteral("g") << QStringLiteral("30");
}

void TestAccessibility::gridHeaders() {
    QFETCH(int, month);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, columnHeader);
    QFETCH(QString, rowHeader);
    if (month > 0) {
        control<QComboBox>(form, "ComboBox1")->setFocus();
        control<QComboBox>(form, "ComboBox1")->setCurrentIndex(month - 1);
        Q_EMIT control<QComboBox>(form, "ComboBox1")->activated(month - 1);
        QCOMPARE(form->sheet().daysInMonth(), 30);
    }
    QAccessibleInterface *grid = accessible(control<StringGrid>(form, "StringGrid1"));
    QVERIFY(grid);
    QCOMPARE(grid->role(), QAccessible::Table);
    QCOMPARE(nameOf(grid), QStringLiteral("Tabulka pozorování"));
    QAccessibleTableInterface *table = grid->tableInterface();
    QVERIFY(table);
    QAccessibleInterface *cell = table->cellAt(row, column);
    QVERIFY(cell && cell->tableCellInterface());
    QCOMPARE(headerNames(cell->tableCellInterface()->columnHeaderCells()),
             QStringList{columnHeader});
    QCOMPARE(headerNames(cell->tableCellInterface()->rowHeaderCells()), QStringList{rowHeader});
    QCOMPARE(table->columnDescription(column), columnHeader);
    QCOMPARE(table->rowDescription(row), rowHeader);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
