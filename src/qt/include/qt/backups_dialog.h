// The "Backups" dialog in Qt: built from its description, its controls handed
// to the dialog's behaviour (editor::TBackupsForm). Modal to the main window
// and never blocking it: it is shown, and deletes itself once closed.
#pragma once

#include <QDialog>
#include <memory>

#include "editor/backups_form.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace qtui {

struct BackupsDialogControls;

class BackupsDialog final : public QDialog {
    Q_OBJECT

  public:
    BackupsDialog(QWidget* owner, editor::BackupsSession session);
    ~BackupsDialog() override;

    QTreeWidget* BackupList = nullptr;
    QLabel* EmptyLabel = nullptr;
    QPushButton* RestoreButton = nullptr;
    QPushButton* ShowFolderButton = nullptr;
    QPushButton* CloseButton = nullptr;

  private:
    void createControls();

    std::unique_ptr<BackupsDialogControls> controls_;
    std::unique_ptr<editor::TBackupsForm> behaviour_;
};

}  // namespace qtui
