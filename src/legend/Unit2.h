// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;

// The legend: a small window with six lines of help, modeless and on top.
// Each "Legenda" click opens a new one; closing one destroys it
// (WA_DeleteOnClose), it is never kept hidden.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget *owner);

    // The text the label shows, carriage returns and all.
    const QString &legend() const { return m_legend; }
    // Shows the window at the centre of the desktop.
    void showCentred();

    QLabel *Label1 = nullptr;

private:
    void FormCreate();

    QString m_legend;
};
