// Writes a picture of each page of Form1 in its starting state into the folder
// given (the README's screenshots), then one of the "Backups" dialog of a
// character saved three times: take_screenshots FOLDER. Needs a display.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>

#include "qt/application_setup.h"
#include "qt/backups_dialog.h"
#include "qt/form1.h"
#include "saved_history.h"
#include "scratch_data_home.h"
#include "temp_dir.h"

namespace {

bool save(QWidget& window, const QDir& folder, const char* name) {
    QTest::qWait(50);
    const QString file = folder.filePath(QString::fromLatin1(name));
    if (window.grab().save(file, "PNG"))
        return true;
    std::fprintf(stderr, "take_screenshots: cannot write %s\n", qPrintable(file));
    return false;
}

// The dialog of hero.chr as the context menu's "Backups..." opens it, its
// newest backup picked, so that "Restore" is enabled.
bool saveBackups(qtui::Form1Window& form, const QDir& folder) {
    const testsupport::TempDir saves;
    form.openFile(QString::fromStdString(testsupport::writeThreeSaves(saves.file("hero.chr"))));
    form.findChild<QAction*>(QStringLiteral("Backups1"))->trigger();
    qtui::BackupsDialog* dialog = nullptr;
    const bool opened = QTest::qWaitFor(
        [&] { return (dialog = form.findChild<qtui::BackupsDialog*>()) != nullptr; });
    if (!opened || !QTest::qWaitForWindowExposed(dialog) ||
        dialog->BackupList->topLevelItemCount() != 3) {
        std::fprintf(stderr, "take_screenshots: the Backups dialog showed no three backups\n");
        return false;
    }
    QTreeWidget* list = dialog->BackupList;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->topLevelItem(0)).center());
    const bool saved = save(*dialog, folder, "backups.png");
    dialog->done(0);
    return saved;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    qtui::prepareApplication(app);
    // The saves of the dialog's picture keep their backups out of the user's own.
    const testsupport::ScratchDataHome dataHome;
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
    saved = saveBackups(form, folder) && saved;
    return saved ? 0 : 1;
}
