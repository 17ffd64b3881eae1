// Lets a window take a local file dropped anywhere on it. A control under the
// pointer that does not take the drag hands it on to its parents, up to the
// window; a control that takes text must refuse a drag of URLs for this.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class QDropEvent;
class QMimeData;
class QWidget;

namespace qtui {

// The local path of the first dropped URL, or nullopt when there is no URL or
// the first one is not a file on this machine.
std::optional<QString> droppedLocalFile(const QMimeData& data);
// The local paths of every dropped URL that names a file on this machine.
QStringList droppedLocalFiles(const QMimeData& data);

class FileDrop final : public QObject {
    Q_OBJECT

  public:
    explicit FileDrop(QWidget* window);

  signals:
    // The local files of a drop, in the order dropped.
    void filesDropped(const QStringList& paths);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    static std::optional<QString> takenFile(const QDropEvent& drop);
};

}  // namespace qtui
