// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/formlayout.h"

#include <algorithm>

FormLayout computeFormLayout(QSize screen, int clientWidth, int staticText1Width,
                             int defaultRowHeight, int defaultColumnWidth) {
    using namespace DesignedForm;
    FormLayout l;
    // Integer divisions truncate toward zero, as C++ does.
    l.staticText1Left = (clientWidth - staticText1Width) / 2 - 100;
    // 36 rows with their 2-pixel lines and frame, and 3 pixels to spare; 16
    // ordinary columns, the 200-pixel remark column, 17 lines and the frame.
    l.grid = QSize(16 * defaultColumnWidth + 238, 36 * defaultRowHeight + 72);
    const int formHeight = screen.height() - 10;
    l.panel1 = QPoint((clientWidth - Panel1Width) / 2, GridTop + l.grid.height() + 10);
    l.panel3Top = l.panel1.y() + Panel1Height + 50;
    l.contentHeight = l.panel3Top + Panel3Height;
    l.form = QRect((screen.width() - Width) / 2, 2, Width, formHeight);
    return l;
}

WindowPlacement placeWindow(QRect available, int clientWidth, QMargins frame) {
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    const int top = available.top() + 2;
    // The designed height, within what lies below the designed top.
    const int height = std::min(available.height() - 10, available.bottom() + 1 - top);
    const int width = std::min(clientWidth + frameWidth, available.width());
    const int left = available.left() + (available.width() - width) / 2;
    WindowPlacement p;
    p.frame = QRect(left, top, width, std::max(height, frameHeight + 1));
    p.client = p.frame.marginsRemoved(frame);
    return p;
}
