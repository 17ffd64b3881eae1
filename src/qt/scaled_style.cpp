#include "scaled_style.h"

#include <cmath>

namespace qtui {

ScaledStyle::ScaledStyle(QStyle* base, double scale) : QProxyStyle(base), scale_(scale) {}

int ScaledStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                             const QWidget* widget) const {
    const int length = QProxyStyle::pixelMetric(metric, option, widget);
    return static_cast<int>(std::lround(length * scale_));
}

}  // namespace qtui
