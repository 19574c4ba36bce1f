// The save dialogs' one behaviour: the name proposed from the configuration in the language shown,
// the filter's extension added to a name without it, and the folder of the last save.

#include "support/ui/WindowTestSupport.h"

#include "core/lang/TextTable.h"
#include "ui/shared/FileDialogs.h"

#include <QDir>

namespace cf::ui::test {
namespace {

TEST(FileDialogs, TheChosenFiltersExtensionIsAddedToANameWithoutIt) {
    const struct {
        const char *path, *filter, *want;
    } cases[] = {
        {"/d/mappa", "CSV (*.csv)", "/d/mappa.csv"},
        {"/d/mappa.csv", "CSV (*.csv)", "/d/mappa.csv"},
        {"/d/mappa.CSV", "CSV (*.csv)", "/d/mappa.CSV"},
        {"/d/mappa", "HTML (*.html *.htm)", "/d/mappa.html"},
        {"/d/mappa.htm", "HTML (*.html *.htm)", "/d/mappa.htm"},
        {"/d/mappa.csv", "HTML (*.html *.htm)", "/d/mappa.csv.html"}, // saving as HTML
        {"/d/v1.2/boat", "candump logs (*.log)", "/d/v1.2/boat.log"}, // a dot in the folder
        {"/d/boat.txt", "All files (*)", "/d/boat.txt"},
        {"", "CSV (*.csv)", ""}, // cancelled
    };
    for (const auto& c : cases)
        EXPECT_EQ(With_Filter_Extension(c.path, c.filter), c.want) << c.path << " " << c.filter;
}

TEST(FileDialogs, TheNameComesFromTheConfigurationAndTheFolderFromTheLastSave) {
    cf::test::TempDir tmp;
    AppState st;
    Build_Default_Texts(st.Texts);
    st.Texts[kTxDataMapFileName] = "%1 \u2013 mappa dei dati";
    st.Texts[kTxDataMapFileNameBare] = "mappa dei dati";
    st.ProjectName = "Barca1";
    st.ProjectDir = tmp.path();
    const QString folder = QString::fromStdString(tmp.path());
    EXPECT_EQ(Proposed_Save_Path(st, kTxDataMapFileName, kTxDataMapFileNameBare, "CSV (*.csv)"),
              folder + QString::fromUtf8("/Barca1 \u2013 mappa dei dati.csv"));
    st.ProjectName.clear();
    EXPECT_EQ(Proposed_Save_Path(st, kTxDataMapFileName, kTxDataMapFileNameBare,
                                 "HTML (*.html *.htm);;All files (*)"),
              folder + "/mappa dei dati.html");
    // After a save elsewhere, the next dialog starts there.
    QDir(folder).mkdir("out");
    Remember_Save_Folder(folder + "/out/x.csv");
    EXPECT_EQ(Save_Start_Folder(st), folder + "/out");
    QDir(folder).rmdir("out"); // gone: the configuration's folder again
    EXPECT_EQ(Save_Start_Folder(st), folder);
}

} // namespace
} // namespace cf::ui::test
