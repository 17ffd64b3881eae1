/*
 * Gives the main window a context menu of the two items from the editor's menu description and
 * wires it to the editor's TForm1 behaviour. It also supplies the behaviour with callbacks for
 * message boxes, showing a folder and opening the backups dialog. The menu opens at the focused
 * widget on Shift+F10 or on the keyboard's context-menu key. That key is caught by an
 * application-wide event filter before the focused control sees it.
 */
#include "qt/backups_menu.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QShortcut>

#include "editor/backups_description.h"
#include "qt/backups_dialog.h"
#include "qt/folder_view.h"
#include "qt/message_box.h"

namespace qtui {

namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class MenuItemControl final : public editor::TMenuItem {
  public:
    // The item's handler runs once the menu has closed and given the focus
    // back, so that a dialog it opens keeps the focus.
    explicit MenuItemControl(QAction& action) : action_(action) {
        QObject::connect(
            &action_, &QAction::triggered, &action_, [this] { editor::raise(OnClick); },
            Qt::QueuedConnection);
    }
    bool enabled() const override { return action_.isEnabled(); }
    void setEnabled(bool enabled) override { action_.setEnabled(enabled); }

  private:
    QAction& action_;
};

// Items start disabled; the behaviour enables them through setEnabled.
QAction* addItem(QMenu& menu, const editor::MenuItemDescription& item) {
    QAction* action = menu.addAction(fromUtf8(item.text));
    action->setObjectName(fromUtf8(item.name));
    action->setEnabled(false);
    return action;
}

}  // namespace

struct BackupsMenuItems {
    explicit BackupsMenuItems(QMenu& menu)
        : Backups1(*addItem(menu, editor::contextMenuDescription().at(0))),
          ShowBackupsFolder1(*addItem(menu, editor::contextMenuDescription().at(1))) {}
    MenuItemControl Backups1, ShowBackupsFolder1;
};

// A box raised while a modal child of the window is active, such as the backups dialog, is owned
// by that child so that it appears above it; otherwise the window owns it.
QWidget* ownerOfBoxes(QWidget* window) {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->parentWidget() == window ? modal : window;
}

BackupsMenu::BackupsMenu(QWidget& window, editor::TForm1& behaviour)
    : QObject(&window), PopupMenu1(new QMenu(&window)), window_(window) {
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    items_ = std::make_unique<BackupsMenuItems>(*PopupMenu1);
    behaviour.setContextMenu({items_->Backups1, items_->ShowBackupsFolder1});
    behaviour.setMessageBox(
        [this](editor::MessageKind kind, const std::string& caption, const std::string& text) {
            QWidget* owner = ownerOfBoxes(&window_);
            // A question returns the user's answer; a notice always returns true.
            if (kind == editor::MessageKind::Question)
                return askQuestion(owner, fromUtf8(caption), fromUtf8(text));
            showNotice(owner, fromUtf8(caption), fromUtf8(text));
            return true;
        });
    // Qt's desktop services cannot pick a file in the folder they show.
    behaviour.setFolderShower(
        [](const std::string& folder, const std::string&) { showFolder(folder); });
    // Shown without blocking; the dialog deletes itself once finished.
    behaviour.setBackupsDialog([this](editor::BackupsSession session) {
        (new BackupsDialog(&window_, std::move(session)))->show();
    });
    auto* shiftF10 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), &window_);
    connect(shiftF10, &QShortcut::activated, this, &BackupsMenu::popupAtFocus);
    // The context-menu key goes to the control with the focus, which may have
    // a menu of its own (the name's edit): the window's menu comes first.
    qApp->installEventFilter(this);
}

BackupsMenu::~BackupsMenu() = default;

void BackupsMenu::popup(const QPoint& globalPos) {
    PopupMenu1->popup(globalPos);
}

void BackupsMenu::popupAtFocus() {
    const QWidget* focus = window_.focusWidget();
    if (!focus)
        focus = &window_;
    // The menu appears at the centre of the focused widget, or of the window when nothing has the
    // focus.
    popup(focus->mapToGlobal(focus->rect().center()));
}

bool BackupsMenu::eventFilter(QObject* watched, QEvent* event) {
    // Only keyboard-raised context-menu events are taken; mouse right-clicks go on to their
    // widget.
    if (event->type() != QEvent::ContextMenu ||
        static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Keyboard)
        return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    // Events from widgets in other windows, such as a dialog, are left alone.
    if (!widget || widget->window() != &window_)
        return false;
    popupAtFocus();
    // Consuming the event keeps the focused control's own menu from opening as well.
    return true;
}

}  // namespace qtui
