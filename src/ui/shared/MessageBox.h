#pragma once
// The one way windows show a message box. Tests switch it to answering by itself, so that no
// modal box ever blocks them, and read what would have been shown.

#include <QString>
#include <QStringList>

class QWidget;

namespace cf::ui {

class MessageBox {
public:
    // A modal box with the error icon and one OK button.
    static void error(QWidget* parent, const QString& text);
    // A modal box with the question icon and the buttons Yes and No; true for Yes.
    static bool question(QWidget* parent, const QString& text);
    // A modal box with the information icon and one OK button.
    static void information(QWidget* parent, const QString& text);

    // Tests: while on, no box is shown; each question takes the next queued answer (Yes when the
    // queue is empty) and every text is recorded.
    static void setTestMode(bool on);
    static void queueAnswer(bool yes);
    static QStringList shown(); // texts shown since the last clear, oldest first
    static QString lastShown();
    static void clear();

private:
    MessageBox() = delete;
};

} // namespace cf::ui
