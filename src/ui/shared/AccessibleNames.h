#pragma once
// Names for screen readers: every control of a window that takes the keyboard focus gets an
// accessible name, taken from what the user sees beside it: its own caption, the label that
// names it (its buddy, or the label just before it in the same row), the title of the group it
// sits in, its tooltip, or for a list or grid the window's title. A name the window set itself
// is kept.

class QWidget;

namespace cf::ui {

// Names the focusable controls of `window` (not those of other windows parented to it). Run
// again after the texts change; names set by an earlier run follow the new texts.
void Name_Controls(QWidget* window);

} // namespace cf::ui
