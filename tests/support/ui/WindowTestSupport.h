#pragma once
// What the main window tests share: a workspace in a temporary folder, the main window started
// on it with fake services, and answering a modal dialog from the event loop.

#include "fakes/FakeUrlOpener.h"
#include "support/TempDir.h"
#include "support/ui/EditorTestSupport.h"
#include "ui/main/MainWindow.h"
#include "ui/shared/Services.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

namespace cf::ui::test {

// Calls `answer` with the next modal dialog once it is up. A dialog that `answer` leaves open is
// rejected after ten seconds, and a dialog that never appears fails the test, so no test hangs.
inline void On_Modal(std::function<void(QDialog*)> answer) {
    auto* poll = new QTimer;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    QObject::connect(poll, &QTimer::timeout, [poll, deadline, answer] {
        if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            auto* guard = new QTimer(dlg);
            guard->setSingleShot(true);
            QObject::connect(guard, &QTimer::timeout, dlg, [dlg] {
                ADD_FAILURE() << "dialog " << dlg->objectName().toStdString() << " left open";
                dlg->reject();
            });
            QObject::connect(dlg, &QDialog::finished, guard, &QObject::deleteLater);
            guard->start(10000);
            answer(dlg);
        } else if (std::chrono::steady_clock::now() > deadline) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "no modal dialog appeared";
        }
    });
    poll->start(5);
}

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Ensure_Qt_App();
        MessageBox::setTestMode(true);
        services.urls = &urls;
    }
    void TearDown() override {
        window.reset();
        MessageBox::clear();
    }

    std::string Exe() const { return ws / "Quillmarch_NMEA2000_Ethernet"; }
    std::string Projects(const std::string& name = "") const {
        return name.empty() ? ws / "PROJECTS" : ws / ("PROJECTS/" + name);
    }
    void Start() {
        window = std::make_unique<TFQuillmarcheFirmWare>(st, services, Exe());
        window->show();
        QCoreApplication::processEvents();
    }
    template <class W = QWidget> W* Child(const char* name) const {
        return Find_Child<W>(window.get(), name);
    }
    QString Text(int i) const { return Tx(st, i); }

    cf::test::TempDir ws;
    AppState st;
    cf::test::FakeUrlOpener urls;
    Services services;
    std::unique_ptr<TFQuillmarcheFirmWare> window;
};

} // namespace cf::ui::test
