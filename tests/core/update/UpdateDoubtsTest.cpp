/*
 * Checks the two doubts about a configuration: that its ParGen file is missing and that its table
 * has no receive rows. Each case sets up a folder, points an AppState at the file paths and reads
 * both flags from one call.
 */
#include "core/update/UpdateDoubts.h"

#include "core/workspace/RCobDefFile.h"
#include "support/ReceiveRows.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace cf {
namespace {

TEST(UpdateDoubts, MissingSettingsAndEmptyTables) {
    // One real row keeps the second doubt quiet, so the cases that use it show the ParGen flag
    // alone.
    const std::string oneRow = RCobDef_Bytes({test::Entry("0x1F805", "3")});
    struct Case {
        const char* parGen;  // nullptr: no file
        const char* rCobDef; // nullptr: no file
        bool noParGen, noRows;
    } cases[] = {
        {"<ParGen/>", oneRow.c_str(), false, false},
        {nullptr, oneRow.c_str(), true, false},
        {"<ParGen/>", nullptr, false, true},
        {"<ParGen/>", "<RCobDef></RCobDef>", false, true},
        {nullptr, nullptr, true, true},
        // A table that cannot be read is the image builder's to report, not a doubt.
        {"<ParGen/>", "<RCobDef><a", false, false},
    };
    for (const Case& c : cases) {
        // A new folder for each case, or a file written by an earlier one would still be there
        // when a later case needs it missing.
        test::TempDir dir;
        AppState st;
        st.ProjectDir = dir.path();
        st.ParGenFile = dir / "ParGen.xml";
        st.RCobDefFile = dir / "RCobDef.xml";
        if (c.parGen) dir.write("ParGen.xml", c.parGen);
        if (c.rCobDef) dir.write("RCobDef.xml", c.rCobDef);
        UpdateDoubts d = Update_Doubts(st);
        EXPECT_EQ(d.NoParGen, c.noParGen) << (c.parGen ? c.parGen : "-");
        EXPECT_EQ(d.NoReceiveRows, c.noRows) << (c.rCobDef ? c.rCobDef : "-");
    }
}

TEST(UpdateDoubts, NoneWhenTheConfigurationFolderIsGone) {
    test::TempDir dir;
    AppState st;
    // This folder is never created. Both files are therefore missing, which raises both doubts in
    // the table above, but without the folder neither is raised.
    st.ProjectDir = dir / "Boat";
    st.ParGenFile = dir / "Boat/ParGen.xml";
    st.RCobDefFile = dir / "Boat/RCobDef.xml";
    UpdateDoubts d = Update_Doubts(st);
    EXPECT_FALSE(d.NoParGen);
    EXPECT_FALSE(d.NoReceiveRows);
}

} // namespace
} // namespace cf
