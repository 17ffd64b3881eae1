// A drop as the window system hands it to a window: the drag enters over the
// middle of a control, moves there, and is dropped, or leaves when the window
// did not take it.
#pragma once

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <QWindow>

struct DropOutcome {
    bool entered = false;
    bool dropped = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

inline DropOutcome dropOn(QWidget* target, const QMimeData& data,
                          Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction |
                                                    Qt::LinkAction) {
    QWidget* window = target->window();
    QWindow* handle = window->windowHandle();
    const QPoint at = target->mapTo(window, target->rect().center());
    DropOutcome outcome;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &enter);
    outcome.entered = enter.isAccepted();
    // The window system takes the answer to the enter for the first move.
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    if (enter.isAccepted()) {
        move.setDropAction(enter.dropAction());
        move.accept();
    }
    QCoreApplication::sendEvent(handle, &move);
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(handle, &leave);
        return outcome;
    }
    QDropEvent drop(at, offered, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &drop);
    outcome.dropped = drop.isAccepted();
    outcome.action = drop.dropAction();
    return outcome;
}

// As file managers and browsers offer URLs: as a URL list and as plain text.
inline void setUrls(QMimeData& data, const QList<QUrl>& urls) {
    QStringList lines;
    for (const QUrl& url : urls) lines.append(url.toString());
    data.setUrls(urls);
    data.setText(lines.join(QLatin1Char('\n')));
}

inline void setUrlTexts(QMimeData& data, const QStringList& urls) {
    QList<QUrl> list;
    for (const QString& url : urls) list.append(QUrl(url));
    setUrls(data, list);
}
