#include "ui/shared/Icons.h"

#include <QFile>
#include <QHash>

// The resource is compiled into the static ui library; this pulls it into every program that
// shows a glyph.
static void initIconResource() {
    Q_INIT_RESOURCE(icons);
}

namespace cf::ui {

namespace {

struct GlyphNames {
    const char* theme;   // freedesktop icon name
    const char* shipped; // file under :/icons
};

GlyphNames names(Glyph g) {
    switch (g) {
    case Glyph::New:
        return {"document-new", "new"};
    case Glyph::Open:
        return {"document-open", "open"};
    case Glyph::Settings:
        return {"network-wired", "settings"};
    case Glyph::Receive:
        return {"go-down", "receive"};
    case Glyph::Update:
        return {"system-software-update", "update"};
    case Glyph::Info:
        return {"help-about", "info"};
    case Glyph::Options:
        return {"preferences-system", "options"};
    case Glyph::Close:
        return {"application-exit", "close"};
    case Glyph::Ok:
        return {"dialog-ok", "ok"};
    case Glyph::Cancel:
        return {"dialog-cancel", "cancel"};
    case Glyph::Refresh:
        return {"view-refresh", "refresh"};
    case Glyph::InsertRow:
        return {"list-add", "insert-row"};
    case Glyph::DeleteRow:
        return {"list-remove", "delete-row"};
    case Glyph::Next:
        return {"go-next", "next"};
    case Glyph::Previous:
        return {"go-previous", "previous"};
    }
    return {"", "info"};
}

void ensureResource() {
    static const bool done = (initIconResource(), true);
    (void)done;
}

} // namespace

QIcon Shipped_Icon(Glyph glyph) {
    ensureResource();
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(names(glyph).shipped)));
}

QIcon Glyph_Icon(Glyph glyph) {
    // Each glyph is looked up and parsed once for the theme in use: the same OK and Cancel
    // pictures serve every dialog.
    const QString theme = QIcon::themeName();
    static QHash<QPair<QString, int>, QIcon> cache;
    const QPair<QString, int> key(theme, static_cast<int>(glyph));
    auto it = cache.find(key);
    if (it == cache.end()) {
        // As QIcon::fromTheme(name, fallback), but the shipped picture is read only when the
        // theme has none. Without a desktop theme Qt names "hicolor", which holds programs' own
        // pictures and none of these: asking it walks every one of its folders for each name
        // and its shorter forms (some 45 ms for the main window's eight under Xvfb), to find
        // nothing.
        QIcon icon;
        if (!theme.isEmpty() && theme != QLatin1String("hicolor"))
            icon = QIcon::fromTheme(QLatin1String(names(glyph).theme));
        if (icon.isNull() || icon.availableSizes().isEmpty()) icon = Shipped_Icon(glyph);
        it = cache.insert(key, icon);
    }
    return *it;
}

QIcon App_Icon() {
    ensureResource();
    static const QIcon icon(QStringLiteral(":/icons/cf40718.svg")); // read once
    return icon;
}

QPixmap Logo_Pixmap(int size) {
    ensureResource();
    return QIcon(QStringLiteral(":/icons/logo.svg")).pixmap(size, size);
}

} // namespace cf::ui
