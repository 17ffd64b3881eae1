/*
 * Opens a folder in the desktop's file manager, turning the local 8-bit path into a file URL, and
 * throws runtime_error when no opener succeeds.
 */
#include "qt/folder_view.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>
#include <stdexcept>

namespace qtui {

void showFolder(const std::string& folder) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(folder));
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        throw std::runtime_error("No file manager could be started to show the folder \"" + folder +
                                 "\"");
}

}  // namespace qtui
