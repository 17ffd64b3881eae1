/*
 * Copies every entry of the skill-name table, in order, into strings_ as UTF-8 QStrings.
 */
#include "editor/str_holder.h"

#include "rows/skill_names.h"

namespace editor {

StrHolder::StrHolder(QObject* parent) : QObject(parent) {
    for (const char* entry : rows::kSkillNameTable) strings_.append(QString::fromUtf8(entry));
}

}  // namespace editor
