// Writes the program icon as a PNG of the given size, for installation:
// make_icon SIZE FILE. Larger sizes are the 32 x 32 icon scaled up square.
#include <QImage>
#include <QString>
#include <cstdio>

#include "qt/pictures.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIZE FILE\n", argv[0]);
        return 2;
    }
    const int size = QString::fromLocal8Bit(argv[1]).toInt();
    const QImage icon = qtui::programIcon().scaled(size, size);
    if (size <= 0 || !icon.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
