// The "Backups" dialog of a file with 20 backups on the disk: the history
// read (every backup listed, read and compared with the file as it is), and
// the whole way from the menu's item to the dialog shown on the screen.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QWindow>
#include <memory>

#include "character_file_builder.h"
#include "charfile/character_file.h"
#include "editor/backup_rows.h"
#include "qt/application_setup.h"
#include "qt/backups_dialog.h"
#include "qt/form1.h"
#include "ratio_report.h"
#include "scratch_base.h"
#include "scratch_data_home.h"
#include "temp_dir.h"

namespace {

qtui::Form1Window* gForm = nullptr;
std::string gPath;

// 21 saves of one file, a skill changed by each, so that its history is full.
std::string fileWithHistory(const testsupport::TempDir& folder) {
    const std::string path = testsupport::CharacterFileBuilder().writeTo(folder.file("hero.chr"));
    for (int save = 1; save <= 21; ++save) {
        auto image = charfile::ReadCharacter(path);
        image.SkillBlock[0] = static_cast<std::uint8_t>(save);
        charfile::SaveCharacter(path, image);
    }
    return path;
}

qtui::BackupsDialog* shownDialog() {
    for (auto* dialog : gForm->findChildren<qtui::BackupsDialog*>()) {
        if (dialog->isVisible() && dialog->windowHandle() && dialog->windowHandle()->isExposed())
            return dialog;
    }
    return nullptr;
}

void readHistory(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(editor::readBackupHistory(gPath));
}

void dialogShown(benchmark::State& state) {
    QAction* item = gForm->findChild<QAction*>(QStringLiteral("Backups1"));
    for (auto _ : state) {
        item->trigger();
        qtui::BackupsDialog* dialog = nullptr;
        while (!(dialog = shownDialog())) QApplication::processEvents();
        state.PauseTiming();
        dialog->done(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

BENCHMARK(readHistory)->Name("backups/readBackupHistory")->UseRealTime();
BENCHMARK(dialogShown)->Name("backups/dialogShown")->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const std::string base = bench::scratchBase(argc, argv);
    const testsupport::ScratchDataHome dataHome(base);
    const testsupport::TempDir folder(base);
    gPath = fileWithHistory(folder);
    QApplication app(argc, argv);
    qtui::prepareApplication(app);
    const auto form = std::make_unique<qtui::Form1Window>();
    form->show();
    form->openFile(QString::fromStdString(gPath));
    QApplication::processEvents();
    gForm = form.get();
    bench::RatioReporter reporter({}, {
                                          {"backups/readBackupHistory", 0.1},
                                          {"backups/dialogShown", 0.1},
                                      });
    return bench::runBenchmarks(argc, argv, reporter);
}
