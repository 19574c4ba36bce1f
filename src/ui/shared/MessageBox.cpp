/*
 * Shows modal boxes, or in test mode records their texts and answers questions from a queue. The
 * mode, the answers and the record sit in one static state shared by all callers, so a test
 * switches the mode on first and queues its answers afterwards.
 */
#include "ui/shared/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QQueue>

namespace cf::ui {

namespace {
struct Seam {
    bool testMode = false;
    QQueue<bool> answers;
    QStringList shown;
};
Seam& seam() {
    static Seam s;
    return s;
}

QString caption() {
    return QApplication::applicationDisplayName();
}
} // namespace

void MessageBox::error(QWidget* parent, const QString& text) {
    if (seam().testMode) {
        seam().shown << text;
        return;
    }
    QMessageBox::critical(parent, caption(), text, QMessageBox::Ok);
}

void MessageBox::information(QWidget* parent, const QString& text) {
    if (seam().testMode) {
        seam().shown << text;
        return;
    }
    QMessageBox::information(parent, caption(), text, QMessageBox::Ok);
}

bool MessageBox::question(QWidget* parent, const QString& text) {
    if (seam().testMode) {
        seam().shown << text;
        // Answers leave in the order queued: after No and Yes, three questions get No, Yes and the
        // default Yes.
        return seam().answers.isEmpty() ? true : seam().answers.dequeue();
    }
    // No is the default button, so a stray Enter does not confirm; Escape counts as No too.
    return QMessageBox::question(parent, caption(), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void MessageBox::setTestMode(bool on) {
    seam().testMode = on;
    // Switching either way empties both lists, so answers queued before this call are lost.
    clear();
}
void MessageBox::queueAnswer(bool yes) {
    seam().answers.enqueue(yes);
}
QStringList MessageBox::shown() {
    return seam().shown;
}
QString MessageBox::lastShown() {
    return seam().shown.isEmpty() ? QString() : seam().shown.last();
}
void MessageBox::clear() {
    seam().shown.clear();
    seam().answers.clear();
}

} // namespace cf::ui
