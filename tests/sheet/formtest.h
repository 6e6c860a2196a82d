// SPDX-License-Identifier: GPL-3.0-or-later
// The started form the tests of the sheet's form work on, one for each test,
// with the few helpers they share.
#pragma once

#include "common/formfixture.h"
#include "common/formstate.h"

#include <QComboBox>
#include <QObject>
#include <QPointer>
#include <QTest>

#include <memory>

class FormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        fx = std::make_unique<FormFixture>();
        QVERIFY(fx->start());
        form = fx->form;
        dialogs = fx->dialogs;
    }

    void cleanup() { fx.reset(); }

protected:
    void chooseMonth(int month) {
        control<QComboBox>(form, "ComboBox1")->setFocus();
        control<QComboBox>(form, "ComboBox1")->setCurrentIndex(month - 1);
        Q_EMIT control<QComboBox>(form, "ComboBox1")->activated(month - 1);
    }
    QColor cellColour(int column, int row) { return ::cellColour(*form, column, row); }
    void fill(int column, int row, const QString &text) { fx->cells().setText(column, row, text); }
    const QString &cell(int column, int row) { return fx->cell(column, row); }

    std::unique_ptr<FormFixture> fx;
    QPointer<TForm1> form;
    std::shared_ptr<ScriptedDialogs> dialogs;
};
