// Writes a picture of each page of Form1 in its starting state into the folder
// given (the README's screenshots): take_screenshots FOLDER. Needs a display.
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTest>
#include <cstdio>

#include "qt/application_setup.h"
#include "qt/form1.h"

namespace {

bool save(qtui::Form1Window& form, const QDir& folder, const char* name) {
    QTest::qWait(50);
    const QString file = folder.filePath(QString::fromLatin1(name));
    if (form.grab().save(file, "PNG"))
        return true;
    std::fprintf(stderr, "take_screenshots: cannot write %s\n", qPrintable(file));
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    qtui::prepareApplication(app);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    qtui::Form1Window form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "take_screenshots: the window was never shown\n");
        return 1;
    }
    bool saved = save(form, folder, "general.png");
    form.PageControl1->setCurrentWidget(form.TabSheet2);
    saved = save(form, folder, "settings-charakter.png") && saved;
    form.PageControl2->setCurrentWidget(form.TabSheet5);
    saved = save(form, folder, "settings-skills.png") && saved;
    form.PageControl1->setCurrentWidget(form.TabSheet3);
    saved = save(form, folder, "info.png") && saved;
    return saved ? 0 : 1;
}
