// SPDX-License-Identifier: GPL-3.0-or-later
#include "overview/chartaxes.h"

#include <array>
#include <cmath>

namespace {

QDateTime monthStart(int index) {
    // Floor division: month indices of years before 1 are negative.
    const int year = index >= 0 ? index / 12 : -((-index + 11) / 12);
    const int month = index - year * 12 + 1;
    return QDateTime(QDate(year, month, 1), QTime(0, 0));
}

int floorTo(int value, int step) {
    const int q = value >= 0 ? value / step : -((-value + step - 1) / step);
    return q * step;
}

// The decimals that show an interval of 1, 2 or 5 times a power of ten.
int decimalsOf(double interval) {
    return interval >= 1 ? 0 : int(std::lround(-std::floor(std::log10(interval) + 1e-9)));
}

} // namespace

TimeAxisPlan timeAxisPlan(int firstMonth, int lastMonth) {
    // Steps that give round labels: months, two months and quarters over up
    // to two years, then whole years in ones, twos, fives and so on. A label
    // with the month is wider, so those ticks are fewer.
    struct Step {
        int months;
        int maxIntervals;
    };
    static constexpr std::array<Step, 11> steps = {{{1, MaxMonthIntervals},
                                                    {2, MaxMonthIntervals},
                                                    {3, MaxMonthIntervals},
                                                    {12, MaxTimeIntervals},
                                                    {24, MaxTimeIntervals},
                                                    {60, MaxTimeIntervals},
                                                    {120, MaxTimeIntervals},
                                                    {240, MaxTimeIntervals},
                                                    {600, MaxTimeIntervals},
                                                    {1200, MaxTimeIntervals},
                                                    {2400, MaxTimeIntervals}}};
    TimeAxisPlan plan;
    for (const Step &step : steps) {
        const int start = floorTo(firstMonth, step.months);
        const int end = floorTo(lastMonth, step.months) + step.months;
        const int intervals = (end - start) / step.months;
        if (intervals <= step.maxIntervals || step.months == steps.back().months) {
            plan.stepMonths = step.months;
            plan.tickCount = intervals + 1;
            plan.min = monthStart(start).addSecs(qint64(TimeTickShiftHours) * 3600);
            plan.max = monthStart(end).addSecs(qint64(TimeTickShiftHours) * 3600);
            plan.format = step.months % 12 == 0 ? QStringLiteral("yyyy") : QStringLiteral("M/yyyy");
            break;
        }
    }
    return plan;
}

ValueAxisPlan valueAxisPlan(double largestValue, double smallestInterval) {
    ValueAxisPlan plan;
    if (!(largestValue > 0) || !std::isfinite(largestValue)) {
        // The empty axis in the steps of the smallest interval.
        if (smallestInterval < 1) {
            plan.max = 10 * smallestInterval;
            plan.interval = 2 * smallestInterval;
            plan.decimals = decimalsOf(plan.interval);
        }
        return plan;
    }
    const double rough = largestValue / 5;
    double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    double interval = 1;
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * magnitude >= rough) {
            interval = m * magnitude;
            break;
        }
    }
    plan.interval = std::max(interval, smallestInterval);
    plan.max = (std::floor(largestValue / plan.interval) + 1) * plan.interval;
    plan.decimals = decimalsOf(plan.interval);
    return plan;
}
