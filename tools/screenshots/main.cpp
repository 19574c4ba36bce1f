// Draws the configurator's windows into PNG files:
//   cf_screenshots OUTPUT_FOLDER [LANGUAGE_FOLDER [LANGUAGE_NAME]]
// The main window goes to main-window.png, each dialog to <its object name>.png. The windows
// run on a sample workspace in a temporary folder, so nothing of the user's is read or changed.

#include "core/editors/ReceiveTable.h"
#include "core/workspace/AppState.h"
#include "core/fs/AtomicFile.h"
#include "core/workspace/ParGenFile.h"
#include "core/workspace/RCobDefFile.h"
#include "core/workspace/SettingsFile.h"
#include "core/workspace/Workspace.h"
#include "ui/buslog/BusLogImportDialog.h"
#include "ui/main/MainWindow.h"
#include "ui/shared/MessageBox.h"
#include "ui/shared/Services.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Lets the window lay itself out and paint before it is grabbed.
void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

bool save(QWidget* w, const QString& file) {
    settle();
    if (!w->grab().save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [LANGUAGE_FOLDER [LANGUAGE_NAME]]\n",
                     argv[0]);
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName(cf::kSoftwareCode);
    cf::ui::MessageBox::setTestMode(true);
    QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(".")) return 1;

    // A sample workspace: two configurations, the first one active, and the shipped languages.
    std::string tmpl = (fs::temp_directory_path() / "cfshotXXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return 1;
    const std::string ws = tmpl;
    std::error_code ec;
    fs::create_directories(ws + "/PROJECTS/Harbour Boat/bin", ec);
    fs::create_directories(ws + "/PROJECTS/Workboat 2/bin", ec);
    if (argc > 2) fs::copy(argv[2], ws + "/LANGUAGE", fs::copy_options::recursive, ec);
    // The first configuration: an Ethernet device and a few received PGNs, one with a warning.
    {
        cf::ParGenSettings settings;
        settings.Device_Type = 1;
        cf::Write_ParGen(settings, ws + "/PROJECTS/Harbour Boat/ParGen.xml");
        cf::Write_RCobDef(
            {cf::ReceiveEntry{"127250", "5", "N", "N", "", "", "N", "N", "1000", "Heading"},
             cf::ReceiveEntry{"0x1F805", "3", "N", "Y", "1", "43", "N", "N", "1000",
                              "GNSS Position Data"},
             cf::ReceiveEntry{"129025", "3", "N", "N", "", "", "N", "N", "1000", "Position"},
             cf::ReceiveEntry{"130306", "10", "N", "N", "", "", "N", "Y", "500", "Wind"},
             cf::ReceiveEntry{"126996", "1", "N", "N", "", "", "N", "N", "1000", ""}},
            ws + "/PROJECTS/Harbour Boat/RCobDef.xml");
    }
    // The settings file: the first configuration active, and the language of an optional third
    // argument (the program's own choice without it).
    cf::AppState saved;
    saved.ProjectName = "Harbour Boat";
    saved.LastIpAddress = cf::kDefaultIpAddress;
    saved.MakerHost = cf::kDefaultMakerHost;
    if (argc > 3) saved.LanguageName = argv[3];
    cf::Write_File_Atomic(ws + "/" + cf::kSettingsFileName, cf::Settings_Bytes(saved));

    int failures = 0;
    {
        cf::AppState st;
        cf::ui::Services services;
        cf::ui::TFQuillmarcheFirmWare window(st, services, ws + "/Quillmarch_NMEA2000_Ethernet");
        window.show();
        if (!save(&window, out.filePath("main-window.png"))) ++failures;
        for (QDialog* dlg : window.All_Dialogs()) {
            dlg->show();
            if (!save(dlg, out.filePath(dlg->objectName() + ".png"))) ++failures;
            dlg->hide();
        }
        // The bus log import over a two-row table, with the sample log of a boat.
        cf::ReceiveTable table;
        table.Set_Cell(1, cf::kColPGN, "127250");
        table.Set_Cell(1, cf::kColSourceAddress, "5");
        table.Set_Cell(2, cf::kColPGN, "129025");
        table.Set_Cell(2, cf::kColSourceAddress, "3");
        cf::ui::TFImport_Bus_Log import(table, st, &window);
        if (import.Load(QStringLiteral(CF_SAMPLE_BUS_LOG))) {
            import.Set_Ticked(2, true);
            import.Set_Ticked(3, true);
            import.resize(1200, 420);
            import.show();
            if (!save(&import, out.filePath(import.objectName() + ".png"))) ++failures;
        } else {
            ++failures;
        }
    }
    fs::remove_all(ws, ec);
    return failures ? 1 : 0;
}
