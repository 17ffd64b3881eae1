#include "qt/choice_box.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <algorithm>

namespace qtui {

namespace {

// The toolkit's drop-down list names itself after its item, which its label
// hides from a screen reader, and has no text of its own. This one also has the
// item as its text; its child is the list of items, as the toolkit's is.
class ChoiceAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit ChoiceAccessible(QComboBox* choice)
        : QAccessibleWidget(choice, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(choice()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == choice()->view() ? 0 : -1;
    }

    // Named after its item as the toolkit's is on Linux, so that a reader that
    // takes no label still hears the item; the label names it through its relation.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value || (t == QAccessible::Name && !item().isEmpty()))
            return item();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = choice()->view()->isVisible();
        state.collapsed = !state.expanded;
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) {
            if (choice()->isEnabled())
                choice()->showPopup();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

    // The item as text: one line without attributes, nothing to select.
    QString text(int startOffset, int endOffset) const override {
        return item().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(item().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    int selectionCount() const override { return 0; }
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType, int* startOffset,
                         int* endOffset) const override {
        return whole(offset, startOffset, endOffset);
    }
    QString textBeforeOffset(int, QAccessible::TextBoundaryType, int* startOffset,
                             int* endOffset) const override {
        *startOffset = *endOffset = 0;
        return {};
    }
    QString textAfterOffset(int, QAccessible::TextBoundaryType, int* startOffset,
                            int* endOffset) const override {
        *startOffset = *endOffset = characterCount();
        return {};
    }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}

  private:
    QComboBox* choice() const { return static_cast<QComboBox*>(widget()); }
    QString item() const { return choice()->currentText(); }

    QString whole(int offset, int* startOffset, int* endOffset) const {
        const int count = characterCount();
        if (offset < 0 || offset >= count) {
            *startOffset = *endOffset = std::max(0, std::min(offset, count));
            return {};
        }
        *startOffset = 0;
        *endOffset = count;
        return item();
    }
};

QAccessibleInterface* choiceInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(ChoiceBox::staticMetaObject.className()))
        return new ChoiceAccessible(static_cast<ChoiceBox*>(object));
    return nullptr;
}

}  // namespace

ChoiceBox::ChoiceBox(QWidget* parent) : QComboBox(parent) {
    static const bool installed = (QAccessible::installFactory(&choiceInterface), true);
    static_cast<void>(installed);
    connect(this, &QComboBox::currentIndexChanged, this, &ChoiceBox::tellCurrentItem);
}

// The closed list changes its item under the keyboard (Up, Down, Home, End).
// The bus of assistive technology has no selection of a closed list's items to
// report, so the item is reported as the point of regard, as the open list's
// own items are.
void ChoiceBox::tellCurrentItem(int index) {
    if (!QAccessible::isActive() || index < 0 || !hasFocus() || view()->isVisible())
        return;
    QAccessibleInterface* items = QAccessible::queryAccessibleInterface(view());
    QAccessibleInterface* item = items ? items->child(index) : nullptr;
    if (!item)
        return;
    QAccessibleEvent event(item, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

}  // namespace qtui
