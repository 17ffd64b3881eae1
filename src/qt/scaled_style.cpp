#include "scaled_style.h"

#include <QString>
#include <cmath>

namespace qtui {

ScaledStyle::ScaledStyle(QStyle* base, double scale) : QProxyStyle(base), scale_(scale) {}

int ScaledStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                             const QWidget* widget) const {
    return scaledLength(QProxyStyle::pixelMetric(metric, option, widget));
}

// The classic style gives a drop-down list's arrow a width of its own, not one
// of its metrics: it grows here with the rest, the text's field giving way.
QRect ScaledStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                  SubControl part, const QWidget* widget) const {
    QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
    if (control != CC_ComboBox || (part != SC_ComboBoxArrow && part != SC_ComboBoxEditField) ||
        baseStyle()->name().compare(QStringLiteral("windows"), Qt::CaseInsensitive) != 0)
        return rect;
    const int arrow =
        QProxyStyle::subControlRect(control, option, SC_ComboBoxArrow, widget).width();
    const int wider = scaledLength(arrow) - arrow;
    if (part == SC_ComboBoxArrow)
        rect.setLeft(rect.left() - wider);
    else
        rect.setRight(rect.right() - wider);
    return rect;
}

int ScaledStyle::scaledLength(int length) const {
    return static_cast<int>(std::lround(length * scale_));
}

}  // namespace qtui
