#pragma once
// The pictures of the glyph buttons: the desktop's icon theme first, the project's own picture
// where the theme has none.

#include <QIcon>
#include <QPixmap>

namespace cf::ui {

enum class Glyph {
    New,
    Open,
    Settings,
    Receive,
    Update,
    Info,
    Options,
    Close,
    Ok,
    Cancel,
    Refresh,
    InsertRow,
    DeleteRow,
    Next,
    Previous,
};

// The theme's icon for the glyph, or the shipped picture (":/icons/NAME.svg").
QIcon Glyph_Icon(Glyph glyph);

// The shipped picture alone, whatever the theme holds (screenshots, tests).
QIcon Shipped_Icon(Glyph glyph);

// The program's own picture (":/icons/cf40718.svg"), the one its desktop entry names.
QIcon App_Icon();

// The maker's picture of the About box, `size` pixels square.
QPixmap Logo_Pixmap(int size);

} // namespace cf::ui
