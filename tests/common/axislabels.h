// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "overview/chartaxes.h"

#include <QDateTime>
#include <QStringList>

// The label of each tick as Qt's date axis places it: evenly between the ends.
inline QStringList axisLabels(const TimeAxisPlan &plan) {
    QStringList labels;
    const qreal min = qreal(plan.min.toMSecsSinceEpoch());
    const qreal step = (qreal(plan.max.toMSecsSinceEpoch()) - min) / (plan.tickCount - 1);
    for (int i = 0; i < plan.tickCount; ++i)
        labels << QDateTime::fromMSecsSinceEpoch(qint64(min + i * step)).toString(plan.format);
    return labels;
}
