#pragma once
// "Listen to the bus…" of the receive frame editor: picks a source (a CAN adapter, a gateway's
// TCP server or datagrams, a serial gateway), listens while the list of PGNs and sources fills in,
// and after Stop adds the ticked rows as the bus log import does. Nothing is ever sent to the bus.
// The source chosen is remembered in the settings.

#include "core/buslog/BusCapture.h"
#include "core/buslog/BusSourceSpec.h"
#include "core/workspace/AppState.h"
#include "ui/buslog/BusLogImportDialog.h"

#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QStackedWidget;

namespace cf::platform {
class BusSource;
}

namespace cf::ui {

class LastAddressButton;

class TFListen_Bus : public TFImport_Bus_Log {
    Q_OBJECT
public:
    // Asks where to save a capture, offering `start` (a name from the configuration, in the
    // folder of the last save or the configuration's: Save_Start_Folder); an empty text when none
    // was chosen. Tests replace it.
    static std::function<QString(QWidget* parent, const QString& start)> Pick_Capture_File;

    // The list refreshes this often while listening.
    static constexpr int kRefreshMs = 250;

    TFListen_Bus(ReceiveTable& table, AppState& st, QWidget* parent = nullptr);
    ~TFListen_Bus() override;

    void Btn_StartClick();
    void Btn_StopClick();
    void Btn_SaveClick();

    // Called with the capture's latest payloads at every refresh while listening, so a window
    // behind the dialog can show the values live.
    void Set_Live_Payloads(std::function<void(const LastPayloads&)> live) {
        live_ = std::move(live);
    }

    bool Listening() const { return source_ != nullptr; }
    const BusCapture* Capture() const { return capture_.get(); }
    QString Status_Text() const;
    // The source the fields name, or the reason they name none.
    std::optional<BusSourceSpec> Chosen_Source(QString* why = nullptr) const;

    void done(int result) override;

protected:
    bool Adding_Allowed() const override { return !Listening(); }

private:
    // The steps of building the window.
    void Build_Source_Fields();
    void List_Adapters_And_Ports();
    void Build_Source_Pages();
    void Build_Listen_Controls();
    void Place_Listen_Rows();

    void Fill_From_Settings();
    void Keep_In_Settings() const;
    void Refresh(bool fit);
    void Ended(const QString& why);
    void Set_Listening_Look();

    AppState& st_;
    std::unique_ptr<BusCapture> capture_;
    std::unique_ptr<platform::BusSource> source_; // after capture_: goes first
    BusSourceSpec spec_;
    QTimer refresh_;
    QElapsedTimer clock_;
    qint64 listenedMs_ = 0;
    QString endNote_;
    std::function<void(const LastPayloads&)> live_;

    QComboBox* CB_Listen_Kind = nullptr;
    QStackedWidget* SW_Listen_Source = nullptr;
    QComboBox* CB_Listen_Plugin = nullptr;
    QComboBox* CB_Listen_Interface = nullptr;
    QLineEdit* E_Listen_TcpHost = nullptr;
    LastAddressButton* Btn_Listen_LastHost = nullptr;
    QLineEdit* E_Listen_TcpPort = nullptr;
    QLineEdit* E_Listen_UdpPort = nullptr;
    QComboBox* CB_Listen_SerialPort = nullptr;
    QComboBox* CB_Listen_Baud = nullptr;
    QPushButton* Btn_Listen_Start = nullptr;
    QPushButton* Btn_Listen_Stop = nullptr;
    QPushButton* Btn_Listen_Save = nullptr;
    QLabel* L_Listen_Status = nullptr;
};

} // namespace cf::ui
