#include "ui/shared/WorkApart.h"

#include "ui/shared/Icons.h"
#include "ui/shared/WindowKit.h"

#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace cf::ui {

namespace {
constexpr int kShowAfterMs = 100; // short work never flashes a dialog
constexpr int kTickMs = 50;
} // namespace

bool Run_Apart(QWidget* parent, const WorkApart& w) {
    QThread* thread = QThread::create(w.work);
    // The thread deletes itself when the work ends, also after a cancel left it running.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);

    QDialog box(parent);
    box.setObjectName("TFWork_Apart");
    box.setWindowTitle(w.title);
    box.setWindowFlags(kDialogFlags);
    box.setWindowModality(Qt::WindowModal);
    QLabel* status = Make_Label(&box, "L_Work_Status");
    status->setMinimumWidth(360);
    auto* bar = new QProgressBar(&box);
    bar->setObjectName("PB_Work");
    bar->setTextVisible(false);
    QPushButton* cancel = Make_Button(&box, "Btn_Work_Cancel", Glyph::Cancel, w.cancelText);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(status);
    layout->addWidget(bar);
    layout->addLayout(buttons);

    QEventLoop loop;
    bool ended = false, cancelled = false;
    QObject::connect(thread, &QThread::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    auto stop = [&] {
        if (ended || cancelled) return;
        cancelled = true;
        if (w.cancel) w.cancel();
        loop.quit();
    };
    QObject::connect(cancel, &QPushButton::clicked, &loop, stop);
    QObject::connect(&box, &QDialog::rejected, &loop, stop); // Escape, the close box

    auto update = [&] {
        if (w.status) status->setText(w.status());
        const int done = w.permille ? w.permille() : -1;
        if (done < 0) {
            bar->setRange(0, 0);
        } else {
            bar->setRange(0, 1000);
            bar->setValue(done);
        }
    };
    QTimer tick;
    tick.setInterval(kTickMs);
    QObject::connect(&tick, &QTimer::timeout, &box, update);
    QTimer::singleShot(kShowAfterMs, &box, [&] {
        if (ended || cancelled) return;
        update();
        box.show();
    });

    thread->start();
    tick.start();
    loop.exec();
    tick.stop();
    box.hide();
    return ended && !cancelled;
}

} // namespace cf::ui
