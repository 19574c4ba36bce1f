#include "ui/shared/Keyboard.h"

#include "ui/shared/AccessibleNames.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QShortcut>
#include <QTabBar>
#include <algorithm>

namespace cf::ui {

namespace {

// Dynamic properties kept on the widgets between two assignments.
constexpr char kShownText[] = "cf_shown_text";     // the caption as last escaped by us
constexpr char kShortcut[] = "cf_access_shortcut"; // QShortcut* of a button
constexpr char kOwnTip[] = "cf_access_tip";        // the tooltip we wrote
constexpr char kPlainTip[] = "cf_plain_tip";       // the window's own tooltip before ours

// A caption where every '&' shows as itself. Idempotent: a caption we escaped before is kept.
QString Literal(QObject* w, const QString& text) {
    if (!text.contains(QLatin1Char('&')) || w->property(kShownText).toString() == text) return text;
    QString shown = text;
    shown.replace(QLatin1String("&"), QLatin1String("&&"));
    w->setProperty(kShownText, shown);
    return shown;
}

// The caption as the user reads it: escaped ampersands back to one.
QString Readable(const QString& shown) {
    QString s = shown;
    s.replace(QLatin1String("&&"), QLatin1String("&"));
    return s;
}

// The key a character of a caption stands for: its letter without accent, A-Z or 0-9.
QChar Key_Char(QChar c) {
    const QString base = QString(c).normalized(QString::NormalizationForm_D);
    if (base.isEmpty()) return {};
    const QChar b = base.at(0).toUpper();
    if ((b >= QLatin1Char('A') && b <= QLatin1Char('Z')) ||
        (b >= QLatin1Char('0') && b <= QLatin1Char('9')))
        return b;
    return {};
}

// The first free letter of `caption`: first letters of words first, then any letter, then any
// free key.
QChar Pick_Letter(const QString& caption, const QSet<QChar>& taken) {
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < caption.size(); ++i) {
            const bool wordStart = i == 0 || !caption.at(i - 1).isLetterOrNumber();
            if (pass == 0 && !wordStart) continue;
            const QChar k = Key_Char(caption.at(i));
            if (!k.isNull() && !taken.contains(k)) return k;
        }
    }
    // A window with many buttons may have taken every letter of a caption: any free letter or
    // digit then, which the button's tooltip names. A button without a caption gets none.
    if (std::none_of(caption.begin(), caption.end(), [](QChar c) { return !Key_Char(c).isNull(); }))
        return {};
    for (const char* keys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"; *keys; ++keys)
        if (!taken.contains(QLatin1Char(*keys))) return QLatin1Char(*keys);
    return {};
}

QShortcut* Shortcut_Of(const QAbstractButton* b) {
    return qobject_cast<QShortcut*>(b->property(kShortcut).value<QObject*>());
}

void Set_Tip(QAbstractButton* b, const QKeySequence& key) {
    // Keep a tooltip the window wrote itself, and name the key after it.
    if (b->toolTip() != b->property(kOwnTip).toString()) b->setProperty(kPlainTip, b->toolTip());
    const QString plain = b->property(kPlainTip).toString();
    const QString name = key.toString(QKeySequence::NativeText);
    QString tip = plain;
    if (!name.isEmpty()) tip = plain.isEmpty() ? name : plain + QLatin1String(" (") + name + ')';
    b->setToolTip(tip);
    b->setProperty(kOwnTip, tip);
}

// Buttons in the order their letters are handed out: push buttons first (the window's actions),
// then check boxes and radio buttons, each in the window's creation order.
QList<QAbstractButton*> Buttons(QWidget* window) {
    QList<QAbstractButton*> push, other;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->window() != window) continue; // a dialog parented to this window has its own keys
        if (qobject_cast<QPushButton*>(b))
            push << b;
        else if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
            other << b;
    }
    return push + other;
}

class KeyboardFilter : public QObject {
public:
    explicit KeyboardFilter(QWidget* window) : QObject(window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_) {
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::WindowActivate:
            case QEvent::LanguageChange:
                Assign_Access_Keys(window_);
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
};

} // namespace

void Install_Keyboard(QWidget* window) {
    window->installEventFilter(new KeyboardFilter(window));
    Assign_Access_Keys(window);
}

void Assign_Access_Keys(QWidget* window) {
    // Captions that Qt reads as mnemonics: keep a literal '&' visible.
    for (QGroupBox* g : window->findChildren<QGroupBox*>())
        g->setTitle(Literal(g, g->title()));
    for (QTabBar* t : window->findChildren<QTabBar*>())
        for (int i = 0; i < t->count(); ++i)
            if (t->tabText(i).contains(QLatin1Char('&')) &&
                !t->tabText(i).contains(QLatin1String("&&"))) {
                QString shown = t->tabText(i);
                shown.replace(QLatin1String("&"), QLatin1String("&&"));
                t->setTabText(i, shown);
            }
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy() && l->textFormat() != Qt::RichText) l->setText(Literal(l, l->text()));

    const QList<QAbstractButton*> buttons = Buttons(window);
    QSet<QChar> taken;
    // Keys set by the window itself stay and are not handed out again.
    for (QAbstractButton* b : buttons) {
        b->setText(Literal(b, b->text()));
        const QKeySequence own = b->shortcut();
        if (!own.isEmpty() && !Shortcut_Of(b)) {
            const QString s = own.toString(QKeySequence::PortableText);
            if (s.startsWith(QLatin1String("Alt+")) && s.size() == 5) taken << s.at(4);
        }
    }
    for (QAbstractButton* b : buttons) {
        if (!b->shortcut().isEmpty()) continue;
        QShortcut* sc = Shortcut_Of(b);
        const QChar letter = Pick_Letter(Readable(b->text()), taken);
        if (letter.isNull()) {
            if (sc) sc->setKey(QKeySequence());
            Set_Tip(b, QKeySequence());
            continue;
        }
        taken << letter;
        const QKeySequence key(QStringLiteral("Alt+") + letter);
        if (!sc) {
            sc = new QShortcut(window);
            sc->setContext(Qt::WindowShortcut);
            QPointer<QAbstractButton> target(b);
            QObject::connect(sc, &QShortcut::activated, b, [target] {
                if (!target || !target->isVisible() || !target->isEnabled()) return;
                // Focus first, so an open cell editor or field commits before the button acts.
                if (target->focusPolicy() & Qt::TabFocus) target->setFocus(Qt::ShortcutFocusReason);
                target->click();
            });
            b->setProperty(kShortcut, QVariant::fromValue<QObject*>(sc));
        }
        sc->setKey(key);
        Set_Tip(b, key);
    }
    Name_Controls(window); // screen readers read the same captions
}

QKeySequence Access_Key(const QAbstractButton* button) {
    if (!button->shortcut().isEmpty()) return button->shortcut();
    if (QShortcut* sc = Shortcut_Of(button)) return sc->key();
    return {};
}

} // namespace cf::ui
