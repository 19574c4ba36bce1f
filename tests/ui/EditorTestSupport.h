#pragma once
// What the editor dialog tests share: a QApplication, a temporary configuration folder and an
// AppState pointing at its two files, with message boxes answered by the test.

#include "core/lang/TextTable.h"
#include "core/workspace/AppState.h"
#include "core/workspace/FileIo.h"
#include "core/workspace/RCobDefFile.h"
#include "ui/MessageBox.h"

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

// A table row as the editor writes it: the cells given, On Request "N" and Time(ms) "1000".
inline ReceiveEntry Entry(const std::string& pgn, const std::string& src, const char* tp = "N",
                          const char* fp = "N", const char* start = "", const std::string& n = "",
                          const char* mnemonic = "") {
    ReceiveEntry e;
    e.PGN = pgn;
    e.ID_DEV = src;
    e.MultiFrame = tp;
    e.FastPacket = fp;
    e.StartByte = start;
    e.NByte = n;
    e.Delete = e.OnRequest = "N";
    e.OnReq_Time = "1000";
    e.Mnemonic = mnemonic;
    return e;
}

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
