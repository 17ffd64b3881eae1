/*
 * Checks the two built-in images for their size, 8-bit indexed format and colours. opaqueColoursOf
 * collects the distinct fully opaque pixels, so transparent parts count towards neither colour
 * check.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "qt/pictures.h"

namespace {

QSet<QRgb> opaqueColoursOf(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 255)
                colours.insert(pixel);
        }
    }
    return colours;
}

TEST(Pictures, GeneralPictureIsA120By100BitmapOf256Colours) {
    const QImage picture = qtui::generalPicture();
    EXPECT_EQ(picture.size(), QSize(120, 100));
    EXPECT_EQ(picture.format(), QImage::Format_Indexed8);
    EXPECT_LE(picture.colorCount(), 256);
    // More than sixteen distinct opaque colours rules out a picture drawn in the icon's small
    // palette.
    EXPECT_GT(opaqueColoursOf(picture).size(), 16) << "more than a flat drawing";
}

TEST(Pictures, ProgramIconIs32By32InTheSixteenVgaColoursWithATransparentSurround) {
    const QSet<QRgb> vga = {0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080,
                            0xff008080, 0xffc0c0c0, 0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00,
                            0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff};
    const QImage icon = qtui::programIcon();
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(icon.format(), QImage::Format_Indexed8);
    const QSet<QRgb> used = opaqueColoursOf(icon);
    // contains with a set argument is a subset test: every opaque colour the icon uses must be one
    // of the sixteen.
    EXPECT_TRUE(vga.contains(used));
    EXPECT_GE(used.size(), 4);
    // Opposite corners must be fully transparent, as a sample of the surround.
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(31, 31)), 0);
}

}  // namespace
