/*
 * Derives the error box's caption from the program path and its text from the exception's message.
 */
#include "editor/error_box.h"

#include <algorithm>

#include "rows/message_text.h"

namespace editor {

std::string errorBoxCaption(std::string_view programPath) {
    const auto folderEnd = programPath.find_last_of("/\\");
    std::string_view name =
        folderEnd == std::string_view::npos ? programPath : programPath.substr(folderEnd + 1);
    // Cuts at the first full stop, so "PROJECT1.EXE" keeps "PROJECT1", which the loop below lowers
    // past its first character to "Project1"; an empty name stays empty.
    name = name.substr(0, name.find('.'));
    std::string caption(name);
    // Letters beyond ASCII keep their case: the program's own name has none.
    std::transform(caption.begin() + std::min<std::size_t>(1, caption.size()), caption.end(),
                   caption.begin() + std::min<std::size_t>(1, caption.size()),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return caption;
}

std::string errorBoxText(const std::string& message) {
    return rows::withFullStop(message);
}

}  // namespace editor
