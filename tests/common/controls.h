// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sheet/prazd.h"
#include "sheet/stringgrid.h"
#include "stations/stationlistbox.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QtGlobal>

#include <memory>

// A control of the form by its designer name, which is its object name. A
// control that is not there, or of another kind, ends the test program with
// its name: no test goes on with a control it does not have.
template <typename W> W *control(const QObject *form, const char *name) {
    W *found = form ? form->findChild<W *>(QString::fromLatin1(name)) : nullptr;
    if (!found)
        qFatal("the form has no control %s of the kind asked for", name);
    return found;
}

template <typename W> W *control(const QObject &form, const char *name) {
    return control<W>(&form, name);
}

template <typename W, typename Form>
W *control(const std::unique_ptr<Form> &form, const char *name) {
    return control<W>(form.get(), name);
}

// The grid's click, as the grid raises it for a press on a cell or a move
// of its current cell: the summation on the current row.
inline void clickGrid(const TForm1 *form) {
    Q_EMIT control<StringGrid>(form, "StringGrid1")->cellClicked();
}

// The month box's current text taken as the user's choice, as the box
// reports an item chosen from its list, with the wheel or the arrow keys.
inline void chooseMonthAsIs(const TForm1 *form) {
    auto *box = control<QComboBox>(form, "ComboBox1");
    Q_EMIT box->activated(box->currentIndex());
}
