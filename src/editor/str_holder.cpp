#include "str_holder.h"

#include "rows.h"

namespace editor {

StrHolder::StrHolder(QObject* parent) : QObject(parent) {
    for (const char* entry : kSkillNameTable) strings_.append(QString::fromUtf8(entry));
}

}  // namespace editor
