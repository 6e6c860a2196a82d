// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/stationlistbox.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QToolTip>

// Reports the user's picks through userSelected and shows tooltips for names the list cuts. Both
// input handlers let QListWidget act first and then judge by the current row it leaves behind. The
// signal comes from these handlers alone, not from a change of the current row.
StationListBox::StationListBox(QWidget *parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
}

void StationListBox::mouseReleaseEvent(QMouseEvent *event) {
    QListWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    // A release below the last item has no valid index, and one over a row that is not current
    // picks nothing.
    if (index.isValid() && index.row() == currentRow())
        Q_EMIT userSelected(index.row());
}

void StationListBox::keyPressEvent(QKeyEvent *event) {
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    // A key that moves nothing, such as Up on the first item, stays silent; row -1 means no
    // current item.
    if (currentRow() != before && currentRow() >= 0)
        Q_EMIT userSelected(currentRow());
}

bool StationListBox::viewportEvent(QEvent *event) {
    if (event->type() != QEvent::ToolTip)
        return QListWidget::viewportEvent(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex index = indexAt(help->pos());
    if (index.isValid()) {
        const QString name = index.data().toString();
        // The margins Qt's item views keep on either side of a text.
        const int margins =
            2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
        // Only the visible part counts: a 120-pixel name with margins of 6 gets its tooltip when
        // 100 pixels show.
        const QRect shown = visualRect(index).intersected(viewport()->rect());
        // Only a name the list cuts needs telling again.
        if (fontMetrics().horizontalAdvance(name) + margins > shown.width()) {
            QToolTip::showText(help->globalPos(), name, viewport(), shown);
            return true;
        }
    }
    // Also reached over empty space, so a tip left from another row disappears.
    QToolTip::hideText();
    return true;
}
