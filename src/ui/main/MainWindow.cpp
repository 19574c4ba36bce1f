/*
 * Builds the program's main window, keeps it in step with the shared AppState, and runs the
 * dialogs behind its buttons. The constructor goes through FormCreate, whose steps depend on one
 * another: controls must exist before texts and states are put in them, and the texts must be
 * loaded before anything is reported. After that, each button press enters Btn_Click, which opens
 * a modal dialog or runs the device update and then refreshes the step lines from AppState. The
 * dialogs are made on demand and kept, and share the same AppState reference. The update path
 * builds the images once as a check, asks its questions, builds and records them again, and hands
 * the outcome to the wizard that matches the device type.
 */
#include "ui/main/MainWindow.h"

#include "core/history/BuildAndRecord.h"
#include "core/history/History.h"
#include "core/image/Images.h"
#include "core/lang/HomePage.h"
#include "core/lang/LanguageFile.h"
#include "core/lang/Version.h"
#include "core/update/UpdateDoubts.h"
#include "core/workspace/ParGenFile.h"
#include "core/workspace/SettingsFile.h"
#include "core/workspace/Workspace.h"
#include "platform/ProcessLauncher.h"
#include "platform/UrlOpener.h"
#include "ui/editors/ParGenDialog.h"
#include "ui/editors/ReceiveFrameDialog.h"
#include "ui/main/AboutBox.h"
#include "ui/main/NewProjectDialog.h"
#include "ui/main/OpenConfDialog.h"
#include "ui/main/StepStates.h"
#include "ui/options/SoftOptionsDialog.h"
#include "ui/options/UpdateTimer.h"
#include "ui/shared/Icons.h"
#include "ui/shared/Keyboard.h"
#include "ui/shared/LanguageSwitch.h"
#include "ui/shared/MessageBox.h"
#include "ui/shared/OpenLink.h"
#include "ui/shared/TitlePanel.h"
#include "ui/shared/WindowKit.h"
#include "ui/update/BootSerDialog.h"
#include "ui/update/BootTcpDialog.h"
#include "ui/update/UpdateChangeLine.h"
#include "ui/update/UpdaterStart.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace cf::ui {

namespace {

// Layout of the steps, in client pixels.
constexpr int kStepX = 16;
constexpr int kFirstStepY = 128;
// Rows follow from this pitch: step 1 is at 128 and step 4 at 128 + 3 * 44 = 260. Buttons start 16
// pixels higher, so Btn_CreateBin has its top at 244, from which the separator, the update link
// and the window height are derived.
constexpr int kStepPitch = 44; // step rows are 44 pixels apart
constexpr int kButtonAboveLabel = 16;
constexpr int kStepButtonX = 80;
constexpr int kOpenButtonX = 258;
constexpr int kStepButtonWidth = 170;
constexpr int kStepButtonHeight = 40;
constexpr int kTarnwickX = 565;
constexpr int kClientWidth = 694;
constexpr int kStateGap = 12;     // between a step's button and its state line
constexpr int kShape1Below = 51;  // Shape1 below the top of Btn_CreateBin
constexpr int kClientBelow = 152; // client height below the top of Btn_CreateBin

// Any other value, 0 included, leads to the serial wizard.
constexpr int kEthernetDeviceType = 1;

int stepY(int step) {
    return kFirstStepY + (step - 1) * kStepPitch;
} // step counted from 1

// The caption as shown: the program's name first, the maker's address (which `WindowTitle`
// starts with) last.
std::string Shown_Window_Title(const AppState& st) {
    const std::string title = std::string(kSoftwareCode) + " Configurator - NMEA 2000 / Ethernet";
    return st.MakerHost.empty() ? title : title + " - " + st.MakerHost;
}

QPushButton* glyphButton(QWidget* parent, const char* name, Glyph glyph, bool caption) {
    auto* b = new QPushButton(Glyph_Icon(glyph), QString(), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    if (caption) {
        b->setIconSize(QSize(24, 24));
        b->setStyleSheet("text-align: left; padding-left: 8px;");
    } else {
        b->setIconSize(QSize(28, 28));
        b->setFlat(true);
        b->setFixedSize(38, 38);
    }
    return b;
}

} // namespace

// `st` is held by reference and must outlive the window, while `services` is copied. FormCreate
// runs before Follow_Language is given its callback, so the callback can rely on every control
// being there.
TFQuillmarcheFirmWare::TFQuillmarcheFirmWare(AppState& st, const Services& services,
                                             const std::string& executablePath, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      st_(st), services_(services) {
    setObjectName("FQuillmarcheFirmWare");
    // The program's own picture, for this window, every dialog and the desktop's task list.
    const QIcon icon = App_Icon();
    QApplication::setWindowIcon(icon);
    setWindowIcon(icon);
    FormCreate(executablePath);
    // Set_Lang leaves out the configuration lines and the update link, so both are redone here.
    // The link is rewritten only while it shows; Timer_UpdateChecked writes it afresh before
    // showing it.
    Follow_Language(this, [this] {
        Set_Lang();
        Show_Configuration_Lines();
        if (LL_Update_->isVisible()) Show_Update_Link();
    });
}

TFQuillmarcheFirmWare::~TFQuillmarcheFirmWare() = default;

namespace {

// The dialog in `slot`, made by `make` the first time.
template <class Dialog, class Make> Dialog* Once(Dialog*& slot, Make make) {
    // The slot must start as null, as the header's initialisers ensure. Later calls return the
    // same object, so a dialog keeps its state between showings, and callers may call the accessor
    // repeatedly, as Open_Project does to read the result after exec().
    if (!slot) slot = make();
    return slot;
}

} // namespace

TFNew_Project* TFQuillmarcheFirmWare::FNew_Project() {
    return Once(FNew_Project_, [this] { return new TFNew_Project(st_, this); });
}

TFOpenConf* TFQuillmarcheFirmWare::FOpenConf() {
    return Once(FOpenConf_, [this] { return new TFOpenConf(st_, this, services_.trash); });
}

TFBootSer* TFQuillmarcheFirmWare::FBootSer() {
    return Once(FBootSer_, [this] { return new TFBootSer(st_, services_, this); });
}

TFBootTCP* TFQuillmarcheFirmWare::FBootTCP() {
    return Once(FBootTCP_, [this] { return new TFBootTCP(st_, services_, this); });
}

TFAbout* TFQuillmarcheFirmWare::FAbout() {
    return Once(FAbout_, [this] { return new TFAbout(st_, services_.urls, this); });
}

TFSoftOptions* TFQuillmarcheFirmWare::FSoftOptions() {
    // The callback and the timer are set before the pointer reaches the slot, so no caller gets
    // the dialog without them. Timer_Update_ must already exist; Build_Layout creates it during
    // construction.
    return Once(FSoftOptions_, [this] {
        auto* options = new TFSoftOptions(st_, services_, this);
        options->setChangeLanguage([this] { Change_Language(); });
        options->setUpdateTimer(Timer_Update_);
        return options;
    });
}

TFParGen* TFQuillmarcheFirmWare::FParGen() {
    return Once(FParGen_, [this] { return new TFParGen(st_, this); });
}

TFReceive_NMEA2000_Frame* TFQuillmarcheFirmWare::FReceive_NMEA2000_Frame() {
    return Once(FReceive_NMEA2000_Frame_,
                [this] { return new TFReceive_NMEA2000_Frame(st_, this); });
}

std::vector<QDialog*> TFQuillmarcheFirmWare::All_Dialogs() {
    // A braced list is evaluated from left to right, so dialogs not made yet are created in
    // exactly this order.
    return {FNew_Project(), FOpenConf(),    FBootSer(), FBootTCP(),
            FAbout(),       FSoftOptions(), FParGen(),  FReceive_NMEA2000_Frame()};
}

// The calls can't be reordered freely. Show_Used_Step_Labels needs the labels,
// Place_Separator_And_Update_Link and the window height read the position of Btn_CreateBin, and
// Connect_Controls needs all the buttons, both links and the timer.
void TFQuillmarcheFirmWare::Build_Layout() {
    // In the order of creation, which the access letters follow (Btn_New's first).
    Place_Title_Area();
    Place_Picture_Buttons();
    Place_Configuration_Box();
    Place_Step_Labels();
    Place_Step_Buttons();
    Show_Used_Step_Labels();
    Place_Step_State_Lines();
    Place_Maker_Link();
    Place_Separator_And_Update_Link();
    Create_Update_Timer();
    // The height comes to 244 + 152 = 396 pixels, giving a client area of 694 by 396 that the user
    // can't resize. Controls are placed by coordinates, not by a Qt layout, so nothing would move
    // along with a new size.
    setFixedSize(kClientWidth, Btn_CreateBin->y() + kClientBelow);
    Connect_Controls();
}

void TFQuillmarcheFirmWare::Place_Title_Area() {
    L_SW_Code = new QLabel(this);
    L_SW_Code->setObjectName("L_SW_Code");
    Style_Code_Label(L_SW_Code, 20);
    L_SW_Code->move(kStepX, 6);
    L_SW_Desc = Make_Bold_Label(this, "L_SW_Desc");
    L_SW_Desc->move(kStepX, 40);
}

void TFQuillmarcheFirmWare::Place_Picture_Buttons() {
    // Information, Options, Close, left to right at the top right.
    Btn_Info = glyphButton(this, "Btn_Info", Glyph::Info, false);
    Btn_Opz = glyphButton(this, "Btn_Opz", Glyph::Options, false);
    Btn_Close = glyphButton(this, "Btn_Close", Glyph::Close, false);
    // Each button is 38 wide on a pitch of 42, which leaves gaps of 4. The left edges are 562, 604
    // and 646, and Close ends at 684, 10 pixels from the window's edge.
    Btn_Info->move(kClientWidth - 3 * 42 - 6, 8);
    Btn_Opz->move(kClientWidth - 2 * 42 - 6, 8);
    Btn_Close->move(kClientWidth - 42 - 6, 8);
}

void TFQuillmarcheFirmWare::Place_Configuration_Box() {
    L_Begin = Make_Bold_Label(this, "L_Begin");
    L_Begin->move(kStepX, 76);
    Shape2 = new QFrame(this);
    Shape2->setObjectName("Shape2");
    Shape2->setFrameShape(QFrame::Box);
    // The frame runs from x = 76 to 684 and from y = 62 to 106. That holds the two text lines at
    // 66 and 85 and ends above the step 1 buttons, which start at 112.
    Shape2->setGeometry(kStepButtonX - 4, 62, kClientWidth - kStepButtonX - 6, 44);
    L_Name_Conf = new QLabel(this);
    L_Name_Conf->setObjectName("L_Name_Conf");
    L_Name_Conf->move(kStepButtonX + 4, 66);
    L_Name_Conf_L2 = Make_Bold_Label(this, "L_Name_Conf_L2");
    L_Name_Conf_L2->move(kStepButtonX + 4, 85);
}

void TFQuillmarcheFirmWare::Place_Step_Labels() {
    // All eight rows, hidden; Show_Used_Step_Labels shows the four in use.
    for (int i = 0; i < 8; ++i) {
        // The temporary Latin-1 bytes live until the end of this full expression, so the pointer
        // is valid only during the call. Object names count from 1, the array from 0.
        L_Step[i] = Make_Bold_Label(this, QString("L_Step_%1").arg(i + 1).toLatin1().constData());
        L_Step[i]->move(kStepX, stepY(i + 1));
        L_Step[i]->hide();
    }
}

void TFQuillmarcheFirmWare::Place_Step_Buttons() {
    Btn_New = glyphButton(this, "Btn_New", Glyph::New, true);
    Btn_Open = glyphButton(this, "Btn_Open", Glyph::Open, true);
    Btn_Prm_Gen = glyphButton(this, "Btn_Prm_Gen", Glyph::Settings, true);
    Btn_Receive_NMEA = glyphButton(this, "Btn_Receive_NMEA", Glyph::Receive, true);
    Btn_CreateBin = glyphButton(this, "Btn_CreateBin", Glyph::Update, true);
    // Each row's buttons sit above its label: New and Open in step 1, one button in each other.
    const auto place = [](QPushButton* b, int x, int step) {
        // The width is only a starting value: Put_Texts widens a button whose caption needs more
        // room.
        b->setGeometry(x, stepY(step) - kButtonAboveLabel, kStepButtonWidth, kStepButtonHeight);
    };
    place(Btn_New, kStepButtonX, 1);
    place(Btn_Open, kOpenButtonX, 1);
    place(Btn_Prm_Gen, kStepButtonX, 2);
    place(Btn_Receive_NMEA, kStepButtonX, 3);
    place(Btn_CreateBin, kStepButtonX, 4);
}

void TFQuillmarcheFirmWare::Show_Used_Step_Labels() {
    for (int i = 0; i < 4; ++i)
        L_Step[i]->show();
}

void TFQuillmarcheFirmWare::Place_Step_State_Lines() {
    // Placed beside their buttons by Show_Step_States; smaller and greyer than the captions.
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QString("L_Step_%1_State").arg(i + 2));
        l->setWordWrap(true);
        // Plain text keeps any angle brackets in a state line from being read as markup.
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QFont f = l->font();
        // pointSizeF() is -1 for a font whose size was set in pixels; such a font keeps its size,
        // as Qt accepts only point sizes above 0.
        if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * 0.9);
        l->setFont(f);
        l->setForegroundRole(QPalette::PlaceholderText);
        L_Step_State[i] = l;
    }
}

void TFQuillmarcheFirmWare::Place_Maker_Link() {
    // At the height of step 4; its text and final place come with the maker's address.
    L_Tarnwick = new QLabel(this);
    L_Tarnwick->setObjectName("L_Tarnwick");
    L_Tarnwick->setTextFormat(Qt::RichText);
    L_Tarnwick->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    L_Tarnwick->move(kTarnwickX, stepY(4));
}

void TFQuillmarcheFirmWare::Place_Separator_And_Update_Link() {
    // Both below step 4: the line under the steps, the new-version notice (hidden) under it.
    const int binTop = Btn_CreateBin->y();
    Shape1 = new QFrame(this);
    Shape1->setObjectName("Shape1");
    // With Btn_CreateBin at 244, the line lies at y = 295 from x = 10 to 684, and the update link
    // starts 12 pixels lower, at 307.
    Shape1->setGeometry(10, binTop + kShape1Below, kClientWidth - 20, 1);
    Shape1->setStyleSheet("background-color: #a0a0a0;");

    LL_Update_ = new QLabel(this);
    LL_Update_->setObjectName("LL_Update");
    LL_Update_->setTextFormat(Qt::RichText);
    LL_Update_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With this off, a click emits linkActivated, which LL_UpdateLinkClick handles through the
    // UrlOpener, instead of Qt opening the address itself.
    LL_Update_->setOpenExternalLinks(false);
    LL_Update_->move(kStepX, binTop + kShape1Below + 12);
    LL_Update_->hide();
}

void TFQuillmarcheFirmWare::Create_Update_Timer() {
    Timer_Update_ = new UpdateTimer(this);
    // The check goes through the accessor, so the first tick creates the options dialog if the
    // user has not opened it yet. The dialog is looked up at the tick, not here, since it needs
    // this timer for its own wiring.
    Timer_Update_->setCheck([this] { return FSoftOptions()->Check_Version(); });
}

void TFQuillmarcheFirmWare::Connect_Controls() {
    for (QPushButton* b : {Btn_New, Btn_Open, Btn_Prm_Gen, Btn_Receive_NMEA, Btn_CreateBin,
                           Btn_Info, Btn_Opz, Btn_Close})
        connect(b, &QPushButton::clicked, this, [this, b] { Btn_Click(b); });
    connect(L_Tarnwick, &QLabel::linkActivated, this, &TFQuillmarcheFirmWare::L_TarnwickClick);
    connect(Timer_Update_, &UpdateTimer::checked, this,
            &TFQuillmarcheFirmWare::Timer_UpdateChecked);
    connect(LL_Update_, &QLabel::linkActivated, this, &TFQuillmarcheFirmWare::LL_UpdateLinkClick);
}

// The order matters. The timer and labels come from Build_Layout, so it precedes Set_Update_Timer
// and Set_Titles. Show_Step_States measures the widths set by Put_Texts and the maker link placed
// by Set_Titles, so it follows both.
void TFQuillmarcheFirmWare::FormCreate(const std::string& executablePath) {
    st_.Texts.clear();
    Build_Layout();
    const std::optional<WorkspaceProblem> workspaceProblem = Init_Workspace(st_, executablePath);
    st_.ProjectName.clear();
    Load_Setting(st_); // an unreadable file gives the defaults; start-up goes on
    Set_Update_Timer();
    Set_Titles();
    Load_Language(st_); // a language file that cannot be used leaves the English texts
    Load_Toolkit_Translation(st_.LanguageName); // without it Qt's own texts stay English
    Restore_Configuration(st_);
    Show_Configuration_Lines();
    // Put_Texts is used rather than Set_Lang, because Set_Lang would also show the step states,
    // before Set_Files has named the files they are read from.
    Put_Texts();
    Set_Files();
    Show_Step_States(); // from the files Set_Files names
    Install_Keyboard(this);
    // The problem is found early but shown only here, because its message is taken from the text
    // table that Load_Language fills.
    if (workspaceProblem) Report_Workspace_Problem(*workspaceProblem);
    Centre_On_Screen();
}

void TFQuillmarcheFirmWare::Set_Titles() {
    st_.SoftwareCode = kSoftwareCode;
    st_.ProductDescription = kProductDescription;
    std::string title =
        std::string(" - Configurator ") + kSoftwareCode + " - NMEA 2000 / Ethernet ";
    // The string starts with the separator " - ". With a maker's host it is joined as it is;
    // without one, substr(3) drops those three characters, so the title begins at "Configurator".
    st_.WindowTitle = st_.MakerHost.empty() ? title.substr(3) : st_.MakerHost + title;
    setWindowTitle(QStr(Shown_Window_Title(st_)));
    L_SW_Code->setText(QStr(st_.SoftwareCode));
    L_SW_Desc->setText(QStr(st_.ProductDescription));
    L_SW_Code->adjustSize();
    L_SW_Desc->adjustSize();
    QString host = QStr(st_.MakerHost).toHtmlEscaped();
    // The href "home" is only a marker that makes the label clickable. L_TarnwickClick ignores it
    // and builds the address from AppState. With no host the text is empty, which Show_Step_States
    // takes as a sign that step 4's line may use the full width.
    L_Tarnwick->setText(host.isEmpty() ? QString()
                                       : QStringLiteral("<a href=\"home\">%1</a>").arg(host));
    L_Tarnwick->adjustSize();
    // A host name too long for its place moves left rather than leaving the window.
    L_Tarnwick->move(std::min(kTarnwickX, kClientWidth - 10 - L_Tarnwick->width()), stepY(4));
}

void TFQuillmarcheFirmWare::Report_Workspace_Problem(const WorkspaceProblem& problem) {
    MessageBox::error(
        this, Tx(st_, kTxWorkspaceNotCreated, {QStr(problem.folder), QStr(problem.reason)}) +
                  QLatin1Char('\n') + Tx(st_, kTxWorkspaceNotCreatedEffect));
}

void TFQuillmarcheFirmWare::Centre_On_Screen() {
    // The middle of the window is subtracted from the middle of the usable screen area. For an
    // area of 1920 by 1080 at the origin, (959, 539) - (346, 197) puts the window at (613, 342).
    // Without a screen it stays where it is.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFQuillmarcheFirmWare::Show_Configuration_Lines() {
    if (Has_Active_Configuration(st_)) {
        L_Name_Conf->setText(Tx(st_, kTxMainOpenedConfiguration));
        L_Name_Conf_L2->setText(QStr(st_.ProjectName));
    } else {
        L_Name_Conf->setText(Tx(st_, kTxMainNoConfiguration));
        L_Name_Conf_L2->setText(Tx(st_, kTxMainNoConfigurationHint));
    }
    // The labels are outside any layout, so they don't grow by themselves; without this a longer
    // text would be cut at the old size.
    L_Name_Conf->adjustSize();
    L_Name_Conf_L2->adjustSize();
}

void TFQuillmarcheFirmWare::Set_Lang() {
    Put_Texts();
    Show_Steps();
}

void TFQuillmarcheFirmWare::Put_Texts() {
    L_Begin->setText(Tx(st_, kTxMainBegin));
    L_Begin->adjustSize();
    constexpr int kStepTexts[] = {kTxStep1, kTxStep2, kTxStep3, kTxStep4,
                                  kTxStep5, kTxStep6, kTxStep7, kTxStep8};
    // All eight labels get their text, the four hidden ones too; kStepTexts must keep the order of
    // L_Step.
    for (int i = 0; i < 8; ++i) {
        L_Step[i]->setText(Tx(st_, kStepTexts[i]));
        L_Step[i]->adjustSize();
    }
    Btn_Info->setToolTip(Tx(st_, kTxMainInformationTip));
    Btn_Opz->setToolTip(Tx(st_, kTxMainOptionsTip));
    Btn_Close->setToolTip(Tx(st_, kTxMainCloseTip));
    Btn_New->setText(Tx(st_, kTxMainNewConfiguration));
    Btn_Open->setText(Tx(st_, kTxMainOpenConfiguration));
    Btn_CreateBin->setText(Tx(st_, kTxMainUpdateDevice));
    Btn_Prm_Gen->setText(Tx(st_, kTxMainSetCommunication));
    Btn_Receive_NMEA->setText(Tx(st_, kTxMainReceiveNmea));
    // A longer caption widens its button (Open moves along beside New) instead of being cut off.
    for (QPushButton* b : {Btn_New, Btn_Open, Btn_Prm_Gen, Btn_Receive_NMEA, Btn_CreateBin})
        b->resize(std::max(kStepButtonWidth, b->sizeHint().width() + 8), kStepButtonHeight);
    // Open keeps New's original gap of 258 - 80 - 170 = 8 pixels. If New grows to 200, its edge is
    // at 280 and Open moves to 288. QRect::right() is the last pixel inside, hence the + 1. Taking
    // the maximum lets Open return to 258 when a later language has a shorter caption.
    Btn_Open->move(std::max(kOpenButtonX, Btn_New->geometry().right() + 1 + kOpenButtonX -
                                              kStepButtonX - kStepButtonWidth),
                   Btn_Open->y());
}

void TFQuillmarcheFirmWare::Show_Steps() {
    Show_Step_States();
    Assign_Access_Keys(this); // the letters follow the captions, the tooltips name them again
}

// Reads the current button widths and the maker link's position, so it must run after the texts
// change. Set_Lang therefore calls Put_Texts before Show_Steps.
void TFQuillmarcheFirmWare::Show_Step_States() {
    const bool active = Has_Active_Configuration(st_);
    const std::array<QPushButton*, 3> steps = {Btn_Prm_Gen, Btn_Receive_NMEA, Btn_CreateBin};
    for (size_t i = 0; i < steps.size(); ++i) {
        QPushButton* b = steps[i];
        b->setEnabled(active);
        b->setToolTip(active ? QString() : Tx(st_, kTxStepNeedsConfig));
        // The line beside the button, as high as it; step 4's ends before the maker's address.
        QLabel* l = L_Step_State[i];
        // For a button of normal width, x is 80 + 170 + 12 = 262. The line then ends at 684, so it
        // is 422 wide; in step 4, with the maker link at 565, it ends at 553 and is 291 wide. A
        // very wide button could make the difference negative, so the width is held at 0 or more.
        const int x = b->geometry().right() + 1 + kStateGap;
        const int right = b == Btn_CreateBin && !L_Tarnwick->text().isEmpty()
                              ? L_Tarnwick->x() - kStateGap
                              : kClientWidth - 10;
        l->setGeometry(x, b->y(), std::max(0, right - x), b->height());
        l->setText(Step_State_Text(st_, int(i) + 2));
        // The line has a fixed area, so the tooltip gives the whole text even where the label
        // can't show it.
        l->setToolTip(l->text());
        l->setVisible(!l->text().isEmpty());
    }
}

void TFQuillmarcheFirmWare::Change_Language() {
    Announce_Language_Change();
}

void TFQuillmarcheFirmWare::Set_Files() {
    // Inside the class the plain name finds this member, which takes no argument, so the free
    // function needs its namespace.
    cf::Set_Files(st_);
}

void TFQuillmarcheFirmWare::Set_Update_Timer() {
    Timer_Update_->Arm(st_);
}

void TFQuillmarcheFirmWare::Timer_UpdateChecked(bool newer) {
    if (!newer) {
        LL_Update_->hide();
        return;
    }
    // The text is set and measured before the label appears, so the notice shows at its full size
    // and in the current language.
    Show_Update_Link();
    LL_Update_->show();
}

void TFQuillmarcheFirmWare::Show_Update_Link() {
    const QString url = QStr(Download_Page_Url(st_.MakerHost));
    // Both parts are escaped, since the address goes into an attribute and the translated text
    // into markup. The address travels in the href: linkActivated hands it to LL_UpdateLinkClick,
    // which opens what it receives.
    LL_Update_->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                            .arg(url.toHtmlEscaped(), Tx(st_, kTxMainNewVersion).toHtmlEscaped()));
    LL_Update_->adjustSize();
}

void TFQuillmarcheFirmWare::LL_UpdateLinkClick(const QString& link) {
    Open_Link(this, st_, services_.urls, link.toStdString());
}

// The order of the branches carries a rule: New, Open, Close, Info and Options are tested before
// the check for an active configuration, so they work without one. A new button that needs a
// configuration belongs after that check.
void TFQuillmarcheFirmWare::Btn_Click(QAbstractButton* button) {
    if (button == Btn_New) {
        Create_New_Project();
    } else if (button == Btn_Open) {
        Open_Project();
    } else if (button == Btn_Close) {
        close();
    } else if (button == Btn_Info) {
        FAbout()->exec();
    } else if (button == Btn_Opz) {
        Show_Options();
    } else if (!Has_Active_Configuration(st_)) {
        MessageBox::error(this, Tx(st_, kTxMainProjectInvalid));
    } else if (button == Btn_Prm_Gen) {
        FParGen()->exec();
    } else if (button == Btn_Receive_NMEA) {
        FReceive_NMEA2000_Frame()->exec();
    } else if (button == Btn_CreateBin) {
        Update_Device();
    }
    Show_Steps(); // what the step just did shows in its line
}

void TFQuillmarcheFirmWare::Show_Options() {
    // Settings are saved and the timer armed again only when the dialog was accepted.
    if (FSoftOptions()->exec() != QDialog::Accepted) return;
    Save_Setting();
    Set_Update_Timer();
}

void TFQuillmarcheFirmWare::Create_New_Project() {
    if (FNew_Project()->exec() != QDialog::Accepted) return;
    Show_Configuration_Lines();
    Show_Steps();
}

void TFQuillmarcheFirmWare::Open_Project() {
    const bool accepted = FOpenConf()->exec() == QDialog::Accepted;
    // The opening comes before the save below, so the settings file is written from AppState as
    // the opening left it.
    if (accepted) Open_Configuration(st_, FOpenConf()->Name_Conf());
    // A rename or delete in the dialog may have moved the active or remembered configuration,
    // even when it was then cancelled.
    if (FOpenConf()->State_Changed()) Save_Setting();
    Show_Configuration_Lines();
    Show_Steps();
}

void TFQuillmarcheFirmWare::Update_Device() {
    // A first build says what cannot be built before anything is asked.
    history::ConfigSnapshot files;
    image::Images images;
    // This read and the build after it serve only as a check; `images` is not used again. With no
    // active configuration an error is made up here, so all three failures end in the same message
    // box.
    FileStatus err = st_.ProjectDir.empty()
                         ? FileError{"", "no configuration is active", 0, 0}
                         : history::Read_Config_Snapshot(st_.ParGenFile, st_.RCobDefFile, files);
    if (!err) err = history::Build_Snapshot(files, st_.ParGenFile, st_.RCobDefFile, images);
    if (err) {
        MessageBox::error(this, QStr(err->Describe()));
        return;
    }
    if (!Confirm_Update()) return;
    // The images written are built again under the configuration's lock, from the files as they
    // are after the questions: a writer that ended meanwhile is not overwritten by an old read.
    const history::HistoryTexts texts = history::History_Texts_Of(&st_.Texts);
    history::BuildOutcome built;
    err = history::Build_And_Record(st_.ProjectDir, st_.ParGenFile, st_.RCobDefFile,
                                    "Update Device", false, &texts, built);
    if (err) {
        MessageBox::error(this, QStr(err->Describe()));
        return;
    }
    const history::RecordOutcome& record = built.record;
    const ui::UpdateReport report{built.changes, st_.ProjectDir, record.entry, texts};
    // A record that cannot be written is said once per configuration and run; the update goes on.
    if (record.historyError && historyReported_.insert(st_.ProjectDir).second)
        MessageBox::error(this, QStr(history::Fill_Text(texts.historyNotWritten,
                                                        {record.historyError->Describe()})));
    // Entries beyond the limit that this user cannot remove: said once, by the update that found
    // them so; they stay in the record until they can be removed.
    if (!record.notRemoved.empty()) {
        QStringList names;
        for (const std::string& n : record.notRemoved)
            names << QStr(n);
        MessageBox::information(this, Tx(st_, kTxHistEntriesKept).arg(names.join(", ")));
    }
    // The type is read once and used for both choices below, so the report goes to the same wizard
    // that is opened. The report must be set first, because exec() does not return until the
    // wizard closes.
    const int type = Select_Type();
    (type == kEthernetDeviceType ? FBootTCP()->Change_Line() : FBootSer()->Change_Line())
        ->Set_Report(report);
    Open_Update_Wizard(type);
}

bool TFQuillmarcheFirmWare::Confirm_Update() {
    const UpdateDoubts doubts = Update_Doubts(st_);
    // A No to the first question ends the step without asking the second. A configuration with
    // neither doubt passes without a question.
    if (doubts.NoParGen && !MessageBox::question(this, Tx(st_, kTxUpdNoParGen))) return false;
    if (doubts.NoReceiveRows && !MessageBox::question(this, Tx(st_, kTxUpdNoReceiveRows)))
        return false;
    return true;
}

void TFQuillmarcheFirmWare::Start_Program(const std::string& NomeSW, const std::string& Parameter,
                                          int tipo) {
    ui::Start_Program(this, services_.launcher, st_, NomeSW, Parameter, tipo);
}

int TFQuillmarcheFirmWare::Select_Type() const {
    return Read_Device_Type(st_.ParGenFile);
}

void TFQuillmarcheFirmWare::Open_Update_Wizard(int deviceType) {
    if (deviceType == kEthernetDeviceType) {
        FBootTCP()->exec();
    } else {
        FBootSer()->exec();
    }
}

bool TFQuillmarcheFirmWare::Save_Setting() {
    // cf::Save_Setting returns a value that tests true only on failure. Callers here ignore the
    // result, as the user has already been told.
    if (auto err = cf::Save_Setting(st_)) {
        MessageBox::error(this, QStr(err->Describe()));
        return false;
    }
    return true;
}

void TFQuillmarcheFirmWare::L_TarnwickClick() {
    std::string url = Home_Page_Url(st_.MakerHost, st_.SoftwareCode);
    Open_Link(this, st_, services_.urls, url);
}

void TFQuillmarcheFirmWare::FormClose() {
    Save_Setting();
}

void TFQuillmarcheFirmWare::closeEvent(QCloseEvent* event) {
    // An updater left running is still writing the device: closing is the user's choice.
    if (services_.launcher && services_.launcher->Left_Running() > 0 &&
        !MessageBox::question(this, Tx(st_, kTxUpdCloseWhileRunning))) {
        event->ignore();
        return;
    }
    // The settings are saved on every accepted close. A failed save is shown, but the window still
    // closes.
    FormClose();
    event->accept();
}

} // namespace cf::ui
