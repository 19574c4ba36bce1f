/*
 * Gives each dialog test its own workspace folders, an AppState pointing into them and a Services
 * filled with fakes. A test sets up the fakes, builds a dialog from st and services, and
 * afterwards reads what the dialog did from the fakes, st and MessageBox.
 */
#pragma once
// What the update wizard tests share: a workspace in a temporary folder with an active
// configuration, the default texts and fake platform services.

#include "ui/support/EditorTestSupport.h"
#include "core/workspace/TempDir.h"
#include "fakes/FakePinger.h"
#include "fakes/FakePortProbe.h"
#include "fakes/FakeProcessLauncher.h"
#include "ui/shared/Services.h"

#include <QCoreApplication>
#include <QWidget>
#include <filesystem>

namespace cf::ui::test {

class WizardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Ensure_Qt_App();
        MessageBox::setTestMode(true);
        Build_Default_Texts(st.Texts);
        st.SoftwareCode = kSoftwareCode;
        st.AppDir = ws.path();
        st.MasterDir = ws / "MASTER";
        st.ProjectsDir = ws / "PROJECTS";
        st.ProjectName = "Boat One";
        st.ProjectDir = ws / "PROJECTS/Boat One";
        std::filesystem::create_directories(st.ProjectDir + "/bin");
        std::filesystem::create_directories(st.MasterDir);
        // Services keeps addresses of the fixture's own members. A dialog must therefore not
        // outlive the fixture, which holds for one that is a local of the test body.
        services.launcher = &launcher;
        services.ports = &ports;
        services.pinger = &pinger;
    }
    void TearDown() override { MessageBox::clear(); }

    // Finds the child by object name, hidden or not; the default W serves checks that need only
    // QWidget.
    template <class W = QWidget> static W* In(QWidget* parent, const char* name) {
        W* w = parent->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString Text(int i) const { return QString::fromStdString(st.text(i)); }

    cf::test::TempDir ws;
    AppState st;
    cf::test::FakeProcessLauncher launcher;
    cf::test::FakePortProbe ports;
    cf::test::FakePinger pinger;
    Services services;
};

} // namespace cf::ui::test
