#pragma once
// Texts of the text table as the windows show them: an entry, or an entry with its "%1", "%2"
// ... filled in.

#include "core/lang/TextTable.h"
#include "core/workspace/AppState.h"

#include <QString>
#include <initializer_list>
#include <string>
#include <vector>

namespace cf::ui {

inline QString Tx(const AppState& st, int id) {
    return QString::fromStdString(st.text(id));
}

inline QString Tx(const AppState& st, int id, std::initializer_list<QString> args) {
    std::vector<std::string> values;
    for (const QString& a : args)
        values.push_back(a.toStdString());
    return QString::fromStdString(Fill_Text(st.text(id), values));
}

} // namespace cf::ui
