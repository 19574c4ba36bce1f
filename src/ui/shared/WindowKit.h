#pragma once
// The small helpers every window uses, one name each: texts of the text table as the windows show
// them, core strings as Qt strings, the title bar of the dialogs, named labels, the push buttons
// of a window whose Enter belongs to a grid or a field, the column of a titled dialog, centring a
// dialog when it first shows, and committing a grid's open cell editor.

#include "core/lang/TextTable.h"
#include "core/workspace/AppState.h"
#include "ui/shared/Icons.h"

#include <QString>
#include <Qt>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class QAbstractItemView;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace cf::ui {

// An entry of the text table.
inline QString Tx(const AppState& st, int id) {
    return QString::fromStdString(st.Text(id));
}

// An entry with its "%1", "%2" ... filled in.
inline QString Tx(const AppState& st, int id, std::initializer_list<QString> args) {
    std::vector<std::string> values;
    for (const QString& a : args)
        values.push_back(a.toStdString());
    return QString::fromStdString(Fill_Text(st.Text(id), values));
}

// "1 line" / "12 lines": the entry `one` for one, else the entry `many` with the number.
inline QString Plural(const AppState& st, uint64_t n, int one, int many) {
    return n == 1 ? Tx(st, one) : Tx(st, many, {QString::number(n)});
}

// A string of the core (UTF-8) as the windows show it.
inline QString QStr(const std::string& s) {
    return QString::fromStdString(s);
}

// The title bar of the dialogs: their caption, the system menu and the close box, no minimise or
// help button. A window the user may enlarge adds Qt::WindowMaximizeButtonHint.
inline constexpr Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                                Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                Qt::WindowCloseButtonHint;

// A label named `name` for the tests, the access keys and the screen readers; the second in bold
// type.
QLabel* Make_Label(QWidget* parent, const char* name);
QLabel* Make_Bold_Label(QWidget* parent, const char* name);

// The narrowest a window's push button is drawn.
inline constexpr int kButtonMinWidth = 110;

// A push button that Enter never presses (Enter commits a cell or field edit), named `name` for
// the tests and the access keys, at least kButtonMinWidth wide.
QPushButton* Make_Button(QWidget* parent, const char* name, const QString& text = {});
QPushButton* Make_Button(QWidget* parent, const char* name, Glyph glyph, const QString& text = {});

// The column a titled dialog is laid out in: `title` across the top, edge to edge, and the parts
// the caller adds below it, 4 px apart.
QVBoxLayout* Titled_Column(QWidget* dialog, QWidget* title);

// Called from a dialog's first, not spontaneous show: centres `window` on its screen, never above
// the screen's top edge, and runs `report` (a problem met while loading, if any) once the window
// is up, so the message appears over it.
void Centre_And_Report(QWidget* window, std::function<void()> report = {});

// Commits a cell of `view` still being edited, by moving the focus from its editor to `to`; does
// nothing when no editor of the view has the focus.
void Commit_Open_Edit(QAbstractItemView* view, QWidget* to);

} // namespace cf::ui
