#pragma once
// Long work (reading a large bus log, a log streamed into a FIFO) runs on a thread of its own
// while the window repaints and answers. After a tenth of a second a small window-modal dialog
// shows how far the work is, with a Cancel that returns at once: the work is asked to stop and is
// left to end by itself, so whatever it fills must belong to it alone (hand it a shared_ptr) and
// nothing it made is taken.

#include <QString>
#include <functional>

class QWidget;

namespace cf::ui {

struct WorkApart {
    QString title;      // the dialog's caption
    QString cancelText; // the Cancel button's caption
    // Runs on the worker thread; touches nothing of the windows.
    std::function<void()> work;
    // Run on the window's thread every 50 ms: what to show, and how far, in thousandths (-1 when
    // unknown: the bar runs without an end).
    std::function<QString()> status;
    std::function<int()> permille;
    // Run on the window's thread when the user cancels: asks the work to stop.
    std::function<void()> cancel;
};

// True when the work ended, false when the user cancelled it.
bool Run_Apart(QWidget* parent, const WorkApart& w);

} // namespace cf::ui
