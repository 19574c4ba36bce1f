/*
 * Starts the updater on a worker thread and holds the caller until the launcher returns, while the
 * window goes on painting. Start_Program first rules out the cases in which nothing may be
 * started, then leaves the waiting to waitWithoutInput. A refusal leaves the outcome of a fresh
 * LaunchResult, NotStarted, and fills in the reason; apart from an earlier updater still running,
 * which has its own message, such results share one error box at the end.
 */
#include "ui/update/UpdaterStart.h"

#include "core/fs/FileKind.h"
#include "core/update/UpdaterCommand.h"
#include "ui/shared/MessageBox.h"
#include "ui/shared/WindowKit.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QWidget>

namespace cf::ui {

namespace {
void reportNotStarted(QWidget* parent, const AppState& st, const std::string& program,
                      const std::string& reason) {
    MessageBox::error(parent, Tx(st, kTxUpdaterNotStarted, {QStr(program), QStr(reason)}));
}
// Where to put a missing updater, and where else it was looked for.
std::string Updater_Missing_Reason(const AppState& st, const std::string& program) {
    // The first folder is named as the place to put the updater, the others as places also
    // searched. The list must not be empty, as front() needs an element.
    std::vector<std::string> folders = Updater_Folders(st);
    QStringList others;
    for (size_t i = 1; i < folders.size(); ++i)
        others << QStr(folders[i]);
    // In "/opt/upd" the last slash is at 4, so the name starts at 5. Without a slash, npos + 1
    // wraps to 0 and the whole string is kept.
    const std::string name = program.substr(program.rfind('/') + 1);
    QString text = Tx(st, kTxUpdaterMissing, {QStr(name), QStr(folders.front())});
    if (!others.isEmpty())
        text += Tx(st, kTxUpdaterAlsoIn, {others.join(QStringLiteral("\", \""))});
    return text.toStdString();
}

// Refuses the window's close box while the updater is waited for.
class CloseRefuser : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            event->ignore();
            // Returning true ends the handling here, so the window's own close handler does not
            // run.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Runs the launcher on a thread while the event loop goes on with `window` disabled.
platform::LaunchResult waitWithoutInput(QWidget* window, platform::ProcessLauncher* launcher,
                                        const std::string& program, const std::string& parameters,
                                        int tipo) {
    platform::LaunchResult result;
    // The event loop below could see the window deleted; the pointer then turns null and the
    // clean-up is skipped.
    QPointer<QWidget> guarded(window);
    CloseRefuser refuser;
    if (window) {
        window->setEnabled(false);
        window->installEventFilter(&refuser);
    }
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QEventLoop loop;
    // `result` is written by the worker and read here only after wait(), so it needs no lock.
    QThread* thread = QThread::create([&result, launcher, program, parameters, tipo] {
        result = launcher->Start_Program(program, parameters, tipo);
    });
    // Queued, so that the quit is delivered inside exec(). A direct call from a thread that ends
    // very quickly could come before exec() and be lost, leaving the loop running for good.
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    loop.exec();
    // finished is emitted shortly before the thread has really ended, and a running QThread must
    // not be deleted.
    thread->wait();
    delete thread;
    QApplication::restoreOverrideCursor();
    if (guarded) {
        guarded->removeEventFilter(&refuser);
        guarded->setEnabled(true);
    }
    return result;
}
} // namespace

platform::LaunchResult Start_Program(QWidget* parent, platform::ProcessLauncher* launcher,
                                     const AppState& st, const std::string& NomeSW,
                                     const std::string& Parameter, int tipo) {
    platform::LaunchResult result;
    if (launcher && launcher->Left_Running() > 0) {
        // Two updaters writing one device at once could leave it half written.
        result.reason = "an updater started earlier is still running";
        MessageBox::error(parent, Tx(st, kTxUpdEarlierRunning));
        return result;
    }
    std::string folder = Unquotable_Folder(st);
    if (!folder.empty()) {
        result.reason = "the folder \"" + folder +
                        "\" contains a double quote, which its command line cannot carry";
    } else if (!launcher) {
        result.reason = "no program launcher is available";
    } else {
        // The whole top-level window is disabled, not just `parent`. Without a parent the wait
        // still works, with no window to block.
        result = waitWithoutInput(parent ? parent->window() : nullptr, launcher, NomeSW, Parameter,
                                  tipo);
    }
    // The file is looked for only after a failure, and its absence is added to the reason already
    // given.
    if (result.outcome == platform::LaunchResult::Outcome::NotStarted && !File_Exists(NomeSW))
        result.reason += "; " + Updater_Missing_Reason(st, NomeSW);
    if (result.outcome == platform::LaunchResult::Outcome::NotStarted)
        reportNotStarted(parent, st, NomeSW, result.reason);
    return result;
}

} // namespace cf::ui
