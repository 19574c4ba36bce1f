// The floor of the start-up benchmark (startup_xvfb.sh): a separate Qt Widgets program that
// links Qt Widgets alone and shows the smallest window with text, a label and a button, at the
// configurator's first size. It stays up until it is ended.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle(QStringLiteral("Minimal window"));
    QLabel label(QStringLiteral("Minimal window"), &w);
    QPushButton button(QStringLiteral("OK"), &w);
    button.move(0, 40);
    w.resize(694, 396);
    w.show();
    return app.exec();
}
