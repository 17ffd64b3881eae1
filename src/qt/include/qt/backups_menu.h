// Where the player finds the backups in the Qt window: its context menu
// (PopupMenu1), opened by a right click that no control takes for itself, by
// the context-menu key or by Shift+F10 wherever the focus is. It gives the
// window's behaviour its items and the seams behind them: the "Backups"
// dialog, the question and notice boxes, the file manager.
#pragma once

#include <QObject>
#include <QPoint>
#include <memory>

#include "editor/Unit1.h"

class QMenu;
class QWidget;

namespace qtui {

struct BackupsMenuItems;

class BackupsMenu final : public QObject {
    Q_OBJECT

  public:
    // Owned by `window`, whose behaviour it is.
    BackupsMenu(QWidget& window, editor::TForm1& behaviour);
    ~BackupsMenu() override;

    QMenu* PopupMenu1;

    // Shows the menu at a point of the screen and returns at once.
    void popup(const QPoint& globalPos);
    // Shows it at the control that has the focus, as the keyboard asks.
    void popupAtFocus();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& window_;
    std::unique_ptr<BackupsMenuItems> items_;
};

// Where the window's boxes go: on top of the dialog that is open, else the window.
QWidget* ownerOfBoxes(QWidget* window);

}  // namespace qtui
