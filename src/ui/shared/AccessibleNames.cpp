#include "ui/shared/AccessibleNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QWidget>

namespace cf::ui {

namespace {

constexpr char kOwnName[] = "cf_accessible_name"; // the name this file set last

// What a label shows, without markup, access-key ampersands or a trailing colon.
QString Plain(const QString& text, bool rich) {
    QString s = rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    s.replace(QLatin1String("&&"), QLatin1String("\x01"));
    s.remove(QLatin1Char('&'));
    s.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    s = s.simplified();
    while (s.endsWith(QLatin1Char(':')))
        s.chop(1);
    return s.trimmed();
}

QString Label_Text(const QLabel* l) {
    return Plain(l->text(), l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text()));
}

// The label that names `w`: its buddy, else the nearest visible label ending left of it on the
// same row of the same parent.
QString Label_Beside(QWidget* w) {
    QWidget* parent = w->parentWidget();
    if (!parent) return {};
    for (QLabel* l : w->window()->findChildren<QLabel*>())
        if (l->buddy() == w && !Label_Text(l).isEmpty()) return Label_Text(l);
    const QRect r = w->geometry();
    const QLabel* best = nullptr;
    for (QLabel* l : parent->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!l->isVisibleTo(parent) || Label_Text(l).isEmpty()) continue;
        const QRect g = l->geometry();
        const bool sameRow = g.top() < r.bottom() && g.bottom() > r.top();
        if (!sameRow || g.right() > r.left()) continue;
        if (!best || g.right() > best->geometry().right()) best = l;
    }
    return best ? Label_Text(best) : QString();
}

QString Group_Title(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p && p != w->window(); p = p->parentWidget())
        if (auto* g = qobject_cast<QGroupBox*>(p); g && !g->title().trimmed().isEmpty())
            return Plain(g->title(), false);
    return {};
}

// A tooltip without the access key that the keyboard code names in brackets.
QString Tip(const QWidget* w) {
    QString tip = w->toolTip();
    if (tip.isEmpty()) return {};
    return Plain(tip.section(QLatin1Char('\n'), 0, 0), Qt::mightBeRichText(tip));
}

QString Name_For(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (const QString t = Plain(b->text(), false); !t.isEmpty()) return t;
        return Tip(w);
    }
    if (auto* l = qobject_cast<QLabel*>(w)) return Label_Text(l); // a link
    if (auto* tabs = qobject_cast<QTabBar*>(w)) {
        if (tabs->count() && tabs->currentIndex() >= 0)
            return Plain(tabs->tabText(tabs->currentIndex()), false);
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        if (tabs->count() && tabs->currentIndex() >= 0)
            return Plain(tabs->tabText(tabs->currentIndex()), false);
    }
    // The text field of an editable list is named as the list.
    if (auto* combo = qobject_cast<QComboBox*>(w->parentWidget());
        combo && static_cast<QWidget*>(combo->lineEdit()) == w)
        return Name_For(combo);
    if (QString s = Label_Beside(w); !s.isEmpty()) return s;
    if (QString s = Group_Title(w); !s.isEmpty()) return s;
    if (QString s = Tip(w); !s.isEmpty()) return s;
    if (qobject_cast<QAbstractItemView*>(w)) return Plain(w->window()->windowTitle(), false);
    return {};
}

} // namespace

void Name_Controls(QWidget* window) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || w->focusPolicy() == Qt::NoFocus) continue;
        // A name the window chose itself stays; one set here follows the texts.
        const QString own = w->property(kOwnName).toString();
        if (!w->accessibleName().isEmpty() && w->accessibleName() != own) continue;
        const QString name = Name_For(w);
        w->setAccessibleName(name);
        w->setProperty(kOwnName, name);
    }
}

} // namespace cf::ui
