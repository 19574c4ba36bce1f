#pragma once
// The process's QApplication for the window tests, created by the first test that needs one.

#include <QApplication>

namespace cf::test {

inline void Ensure_Qt_App() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

} // namespace cf::test
