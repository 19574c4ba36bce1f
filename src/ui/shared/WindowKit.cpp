#include "ui/shared/WindowKit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace cf::ui {

QLabel* Make_Label(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

QLabel* Make_Bold_Label(QWidget* parent, const char* name) {
    QLabel* l = Make_Label(parent, name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QPushButton* Make_Button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setMinimumWidth(kButtonMinWidth);
    return b;
}

QPushButton* Make_Button(QWidget* parent, const char* name, Glyph glyph, const QString& text) {
    QPushButton* b = Make_Button(parent, name, text);
    b->setIcon(Glyph_Icon(glyph));
    return b;
}

QVBoxLayout* Titled_Column(QWidget* dialog, QWidget* title) {
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(title);
    return column;
}

void Centre_And_Report(QWidget* window, std::function<void()> report) {
    if (QScreen* s = window->screen()) {
        const QRect avail = s->availableGeometry();
        QRect frame = window->frameGeometry();
        frame.moveCenter(avail.center());
        // A frame 800 high on an area 700 high centres at -50; this brings its title bar back to
        // 0.
        if (frame.top() < avail.top()) frame.moveTop(avail.top());
        window->move(frame.topLeft());
    }
    // Runs when the event loop next turns, and not at all if the window is destroyed first.
    if (report) QTimer::singleShot(0, window, std::move(report));
}

void Commit_Open_Edit(QAbstractItemView* view, QWidget* to) {
    // A widget is not its own ancestor, so a view that has the focus itself, with no editor open,
    // is left alone.
    if (QWidget* focus = QApplication::focusWidget(); focus && view->isAncestorOf(focus))
        to->setFocus();
}

} // namespace cf::ui
