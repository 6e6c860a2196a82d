// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>

// The picker's list. userSelected(row) is the list's click: the user picked
// an item with the mouse (also the one already selected) or moved the
// selection with the keyboard. Items set by the program raise nothing.
class StationListBox : public QListWidget {
    Q_OBJECT
public:
    explicit StationListBox(QWidget *parent = nullptr);

Q_SIGNALS:
    void userSelected(int row);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;
};
