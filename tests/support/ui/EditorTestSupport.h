#pragma once
// What the editor dialog tests share: a QApplication, a temporary configuration folder and an
// AppState pointing at its two files, with message boxes answered by the test.

#include "core/fs/AtomicFile.h"
#include "core/fs/FileReader.h"
#include "core/lang/TextTable.h"
#include "core/workspace/AppState.h"
#include "support/ReceiveRows.h"
#include "support/TempDir.h"
#include "support/ui/Widgets.h"
#include "ui/shared/MessageBox.h"
#include "ui/shared/WindowKit.h"

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace cf::ui::test {

using cf::test::Ensure_Qt_App;
using cf::test::Entry;
using cf::test::Find_Child;

// What the dialog tests start from: a QApplication, message boxes answered by the test (and
// forgotten after it), and an AppState with the default texts.
class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Ensure_Qt_App();
        MessageBox::setTestMode(true);
        Build_Default_Texts(st.Texts);
        st.SoftwareCode = kSoftwareCode;
    }
    void TearDown() override { MessageBox::clear(); }

    QString Text(int i) const { return Tx(st, i); }

    AppState st;
};

class EditorFixture : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        st.ProjectDir = dir;
        st.ParGenFile = dir + "/ParGen.xml";
        st.RCobDefFile = dir + "/RCobDef.xml";
    }

    void Write(const std::string& path, const std::string& bytes) {
        ASSERT_FALSE(Write_File_Atomic(path, bytes));
    }
    std::string Contents(const std::string& path) {
        std::string s;
        if (Read_File(path, s)) return "<unreadable>";
        return s;
    }

    cf::test::TempDir tmp;
    const std::string dir = tmp.path();
};

} // namespace cf::ui::test
