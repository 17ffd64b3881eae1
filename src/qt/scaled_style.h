// A widget style at the window's scale: every length the style measures (frames,
// margins, scroll bars, arrows) grows with the window, as the toolkit's own
// scale factor would make it.
#pragma once

#include <QProxyStyle>

namespace qtui {

class ScaledStyle final : public QProxyStyle {
  public:
    // Takes `base` over.
    ScaledStyle(QStyle* base, double scale);

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget = nullptr) const override;

  private:
    int scaledLength(int length) const;

    double scale_;
};

}  // namespace qtui
