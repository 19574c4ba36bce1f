#pragma once
// What the window tests share: the process's QApplication, created by the first test that needs
// one, and finding a named widget without going on with a null one.

#include <QApplication>
#include <QObject>
#include <QString>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace cf::test {

inline void Ensure_Qt_App() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// The child of `parent` named `name`. A missing one fails the test and throws, so the test
// stops there instead of crashing on the null widget its next step would use.
template <class W = QWidget> W* Find_Child(const QObject* parent, const QString& name) {
    W* w = parent ? parent->findChild<W*>(name) : nullptr;
    if (!w) {
        ADD_FAILURE() << "no widget named " << name.toStdString();
        throw std::runtime_error("no widget named " + name.toStdString());
    }
    return w;
}
template <class W = QWidget> W* Find_Child(const QObject* parent, const char* name) {
    return Find_Child<W>(parent, QString::fromLatin1(name));
}

} // namespace cf::test
