/*
 * Lets a window take files dragged onto it. FileDrop filters the window's drag-enter, drag-move
 * and drop events. It accepts one only when the source allows a copy and the first URL is a local
 * file without a host. On the drop itself it emits filesDropped with every local URL, so the first
 * URL decides the answer while the list may hold more paths.
 */
#include "qt/file_drop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace qtui {

std::optional<QString> droppedLocalFile(const QMimeData& data) {
    const QList<QUrl> urls = data.urls();
    // A file URL with a host names a file on another machine.
    if (urls.isEmpty() || !urls.front().isLocalFile() || !urls.front().host().isEmpty())
        return std::nullopt;
    return urls.front().toLocalFile();
}

QStringList droppedLocalFiles(const QMimeData& data) {
    QStringList paths;
    for (const QUrl& url : data.urls()) {
        // Unlike droppedLocalFile, a remote URL is skipped rather than refused: with three URLs
        // and the second remote, two paths come back.
        if (url.isLocalFile() && url.host().isEmpty())
            paths.append(url.toLocalFile());
    }
    return paths;
}

FileDrop::FileDrop(QWidget* window) : QObject(window) {
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

// Only as a copy: a source offered a move would remove the file after the drop.
std::optional<QString> FileDrop::takenFile(const QDropEvent& drop) {
    if (!drop.mimeData() || !(drop.possibleActions() & Qt::CopyAction))
        return std::nullopt;
    return droppedLocalFile(*drop.mimeData());
}

bool FileDrop::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            break;
        default:
            return false;
    }
    auto& drop = static_cast<QDropEvent&>(*event);
    const std::optional<QString> path = takenFile(drop);
    if (!path)
        return false;
    // The copy action is set on enter and move as well as on the drop, so the source is told a
    // copy all along.
    drop.setDropAction(Qt::CopyAction);
    drop.accept();
    if (event->type() == QEvent::Drop)
        emit filesDropped(droppedLocalFiles(*drop.mimeData()));
    return true;
}

}  // namespace qtui
