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

// Qt's warnings that always mean a fault of ours: an item view handed an editor it did not open
// (a commit that went nowhere), or a cell it could not edit. Each fails the test that caused it.
inline QtMessageHandler previousQtHandler = nullptr; // the handler before ours

inline void Fail_On_Item_View_Faults(QtMsgType type, const QMessageLogContext& context,
                                     const QString& message) {
    static const char* const faults[] = {"does not belong to this view", "edit: editing failed"};
    if (type == QtWarningMsg)
        for (const char* f : faults)
            if (message.contains(QLatin1String(f)))
                ADD_FAILURE() << "Qt warning: " << message.toStdString();
    if (previousQtHandler) previousQtHandler(type, context, message);
}

inline void Ensure_Qt_App() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    previousQtHandler = qInstallMessageHandler(Fail_On_Item_View_Faults);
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
