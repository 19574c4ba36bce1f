#pragma once
// What the editor dialog tests share: a QApplication, a temporary configuration folder and an
// AppState pointing at its two files, with message boxes answered by the test.

#include "core/lang/TextTable.h"
#include "core/workspace/AppState.h"
#include "core/workspace/FileIo.h"
#include "core/workspace/ReceiveRow.h"
#include "ui/shared/MessageBox.h"

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace cf::ui::test {

// The process's QApplication, created by the first test that needs one.
inline void Ensure_Qt_App() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

using cf::test::Entry;

class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Ensure_Qt_App();
        MessageBox::setTestMode(true);
        std::string tmpl = (std::filesystem::temp_directory_path() / "cfedXXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        Build_Default_Texts(st.Texts);
        st.SoftwareCode = kSoftwareCode;
        st.ProjectDir = dir;
        st.ParGenFile = dir + "/ParGen.xml";
        st.RCobDefFile = dir + "/RCobDef.xml";
    }
    void TearDown() override {
        MessageBox::clear();
        std::filesystem::remove_all(dir);
    }

    void Write(const std::string& path, const std::string& bytes) {
        ASSERT_FALSE(Write_File_Atomic(path, bytes));
    }
    std::string Contents(const std::string& path) {
        std::string s;
        if (Read_File(path, s)) return "<unreadable>";
        return s;
    }
    QString Text(int i) const { return QString::fromStdString(st.text(i)); }

    std::string dir;
    AppState st;
};

} // namespace cf::ui::test
