/*
 * Swaps the translator for Qt's own texts and tells the windows to re-read theirs. One translator
 * at a time is held in a static pointer, which Load_Toolkit_Translation replaces. Load first and
 * announce second: Announce_Language_Change drops the notices that loading posted and sends its
 * own before returning. Each follower made by Follow_Language answers that event by calling its
 * window's callback.
 */
#include "ui/shared/LanguageSwitch.h"

#include "core/lang/LanguageList.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <QWidget>

namespace cf::ui {

namespace {

// The QPointer goes null when the translator is deleted, whether by the loader or along with the
// application that owns it.
QPointer<QTranslator>& loaded() {
    static QPointer<QTranslator> translator;
    return translator;
}

class LanguageFollower : public QObject {
public:
    LanguageFollower(QWidget* window, std::function<void()> setLang)
        : QObject(window), setLang_(std::move(setLang)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LanguageChange && watched == parent()) setLang_();
        // The window still handles the event itself, after the callback has run.
        return false;
    }

private:
    std::function<void()> setLang_;
};

} // namespace

QString Toolkit_Translation_File(const std::string& languageName) {
    const std::string code = Language_Code_Of(languageName);
    if (code.empty() || code == "en") return {};
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_") +
           QString::fromStdString(code) + QStringLiteral(".qm");
}

bool Load_Toolkit_Translation(const std::string& languageName) {
    // The old translator goes first, so English or a failed load leaves Qt's untranslated texts,
    // not those of the former language.
    if (loaded()) {
        QCoreApplication::removeTranslator(loaded());
        delete loaded();
    }
    const QString file = Toolkit_Translation_File(languageName);
    if (file.isEmpty()) return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(file)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    loaded() = translator;
    return true;
}

void Announce_Language_Change() {
    // Qt posts its own notice when a translation comes or goes; the one sent here replaces it,
    // so each window re-reads its texts once, now.
    QCoreApplication::removePostedEvents(nullptr, QEvent::LanguageChange);
    // A widget passes the notice on to its children, dialogs included: start from the roots.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // A dialog with a parent is reached through that parent; sending to it here as well would
        // run its callback twice.
        if (w->parentWidget() || w->windowType() == Qt::Desktop) continue;
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(w, &change);
    }
}

void Follow_Language(QWidget* window, std::function<void()> setLang) {
    // The window owns the follower as its QObject parent and deletes it when it goes.
    new LanguageFollower(window, std::move(setLang));
}

} // namespace cf::ui
