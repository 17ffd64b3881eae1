// The text interface of a one-line edit for assistive technology, for the
// controls that build on it (the numeric field's text).
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QVariant>
#include <algorithm>
#include <utility>

namespace qtui {

// Edits go through the line edit's own editing, as typing and pasting do, so
// that a length limit or validator holds for them too: the toolkit's interface
// sets the whole text, which a validator cannot tell from a write of the
// program's. The text is one run without attributes (the toolkit's reports an
// empty run at each character, which a screen reader joins into the text less
// its last character), and one line (the toolkit's hangs when asked for the
// word at the end of the text).
class LineTextAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
  public:
    explicit LineTextAccessible(QLineEdit* edit, QAccessible::Role role = QAccessible::EditableText)
        : QAccessibleWidget(edit, role) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !edit()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return edit()->text();
        return QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value)
            replaceText(0, characterCount(), text);
        else
            QAccessibleWidget::setText(t, text);
    }

    QString text(int startOffset, int endOffset) const override {
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(edit()->text().size()); }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }

    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (index == 0 && edit()->hasSelectedText()) {
            *startOffset = edit()->selectionStart();
            *endOffset = *startOffset + edit()->selectionLength();
        }
    }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int index) override {
        if (index == 0)
            edit()->deselect();
    }
    void setSelection(int index, int startOffset, int endOffset) override {
        if (index == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }

    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        const auto [start, end] = around(offset, boundary);
        *startOffset = start;
        *endOffset = end;
        return text(start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        return textAtOffset(around(offset, boundary).first - 1, boundary, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        const int end = around(offset, boundary).second;
        if (end <= offset) {
            *startOffset = *endOffset = characterCount();
            return {};
        }
        return textAtOffset(end, boundary, startOffset, endOffset);
    }

    QRect characterRect(int offset) const override {
        const QString shown = edit()->text();
        if (offset < 0 || offset >= shown.size())
            return {};
        const QFontMetrics metrics(edit()->font());
        const QRect inside = edit()->contentsRect().marginsRemoved(edit()->textMargins());
        const int left = inside.left() + metrics.horizontalAdvance(shown.left(offset));
        const QRect local(left, inside.top(), metrics.horizontalAdvance(shown.at(offset)),
                          inside.height());
        return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }

    void deleteText(int startOffset, int endOffset) override {
        replaceText(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        if (!edit()->isEnabled() || edit()->isReadOnly())
            return;
        const int count = characterCount();
        startOffset = std::clamp(startOffset, 0, count);
        endOffset = std::clamp(endOffset, startOffset, count);
        edit()->setSelection(startOffset, endOffset - startOffset);
        if (text.isEmpty())
            edit()->del();
        else
            edit()->insert(text);
    }

  protected:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }

  private:
    // The boundaries of the character, word or line at `offset`: words are runs
    // without spaces, and the whole text is one line, sentence and paragraph.
    std::pair<int, int> around(int offset, QAccessible::TextBoundaryType boundary) const {
        const QString shown = edit()->text();
        const int count = int(shown.size());
        if (offset < 0 || offset >= count)
            return {std::clamp(offset, 0, count), std::clamp(offset, 0, count)};
        switch (boundary) {
            case QAccessible::CharBoundary:
                return {offset, offset + 1};
            case QAccessible::WordBoundary: {
                int start = offset;
                int end = offset;
                const bool space = shown.at(offset).isSpace();
                while (start > 0 && shown.at(start - 1).isSpace() == space) --start;
                while (end < count && shown.at(end).isSpace() == space) ++end;
                return {start, end};
            }
            default:
                return {0, count};
        }
    }
};

}  // namespace qtui
