// The one way for tests and benchmarks into TForm1's loaded state and the
// halves of its handlers, which the behaviour keeps private.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "charfile/character_image.h"
#include "editor/Unit1.h"
#include "rows/edited_rows.h"

namespace editor {

class TForm1TestAccess {
  public:
    static charfile::CharacterImage& image(TForm1& form) { return form.image; }
    static const std::string& currentFileName(const TForm1& form) { return form.CurrentFileName; }
    static int currentAttributeRow(const TForm1& form) { return form.CurrentAttributeRow; }
    static int currentSkillRow(const TForm1& form) { return form.CurrentSkillRow; }

    static std::optional<std::string> chooseFile(TForm1& form) {
        if (!form.fileChooser_)
            return std::nullopt;
        return form.fileChooser_();
    }
    static void showCharacter(TForm1& form) { form.showCharacter(); }
    static rows::EditedRows editedRows(const TForm1& form) { return form.editedRows(); }
    static void guard(TForm1& form, const std::function<void()>& handler) { form.guard(handler); }
};

}  // namespace editor
