// The glyph buttons' pictures: the desktop's icon theme where it names one, the shipped picture
// where the only theme is Qt's bare "hicolor" fallback.

#include "ui/shared/Icons.h"

#include "support/TempDir.h"
#include "support/ui/Widgets.h"

#include <QIcon>
#include <QImage>
#include <filesystem>

namespace cf::ui::test {
namespace {

// A theme folder `name` under `root` holding `icons` (freedesktop names) as 16-pixel PNG
// pictures, which every build of Qt reads (the SVG engine is not everywhere).
void makeTheme(const cf::test::TempDir& root, const std::string& name,
               std::initializer_list<const char*> icons) {
    std::filesystem::create_directories(root / (name + "/16x16/actions"));
    root.write(name + "/index.theme", "[Icon Theme]\nName=" + name +
                                          "\nDirectories=16x16/actions\n\n"
                                          "[16x16/actions]\nSize=16\nType=Fixed\n");
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::black);
    for (const char* icon : icons)
        picture.save(QString::fromStdString(root / (name + "/16x16/actions/" + icon + ".png")));
}

// Glyph_Icon keeps each picture for the run and the theme: the themes here have names of their
// own, and ctest runs the case in a process of its own.
TEST(Icons, DesktopThemeServesTheGlyphsAndTheBareFallbackIsNotWalked) {
    cf::test::Ensure_Qt_App();
    const QStringList paths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    cf::test::TempDir root;
    makeTheme(root, "cf-test-desktop", {"go-next"});
    makeTheme(root, "hicolor", {"go-previous"});
    QIcon::setThemeSearchPaths({QString::fromStdString(root.path())});

    QIcon::setThemeName(QStringLiteral("cf-test-desktop"));
    const QIcon themed = Glyph_Icon(Glyph::Next);
    EXPECT_EQ(themed.name(), QStringLiteral("go-next")); // the theme's picture

    // Without a desktop theme the shipped picture shows, not asked of hicolor.
    QIcon::setThemeName(QStringLiteral("hicolor"));
    const QIcon shipped = Glyph_Icon(Glyph::Previous);
    EXPECT_TRUE(shipped.name().isEmpty());
    EXPECT_FALSE(shipped.pixmap(16, 16).isNull());

    QIcon::setThemeName(theme);
    QIcon::setThemeSearchPaths(paths);
}

} // namespace
} // namespace cf::ui::test
