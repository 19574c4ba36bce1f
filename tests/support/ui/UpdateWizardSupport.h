#pragma once
// What the update wizard tests share: a workspace in a temporary folder with an active
// configuration, the default texts and fake platform services.

#include "core/update/UpdaterCommand.h"
#include "fakes/FakePinger.h"
#include "fakes/FakePortProbe.h"
#include "fakes/FakeProcessLauncher.h"
#include "support/TempDir.h"
#include "support/ui/EditorTestSupport.h"
#include "ui/shared/Services.h"

#include <QCoreApplication>
#include <QWidget>
#include <filesystem>
#include <fstream>

namespace cf::ui::test {

class WizardFixture : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        st.AppDir = ws.path();
        st.MasterDir = ws / "MASTER";
        st.ProjectsDir = ws / "PROJECTS";
        st.ProjectName = "Boat One";
        st.ProjectDir = ws / "PROJECTS/Boat One";
        std::filesystem::create_directories(st.ProjectDir + "/bin");
        std::filesystem::create_directories(st.MasterDir);
        // The firmware files the updaters are given, as the maker ships them.
        for (const char* sim : {kSerialSimFile, kTcpSimFile})
            std::ofstream(st.MasterDir + "/" + sim) << "firmware";
        services.launcher = &launcher;
        services.ports = &ports;
        services.pinger = &pinger;
    }

    template <class W = QWidget> static W* In(QWidget* parent, const char* name) {
        return Find_Child<W>(parent, name);
    }

    cf::test::TempDir ws;
    cf::test::FakeProcessLauncher launcher;
    cf::test::FakePortProbe ports;
    cf::test::FakePinger pinger;
    Services services;
};

} // namespace cf::ui::test
