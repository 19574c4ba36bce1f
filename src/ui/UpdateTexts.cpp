/*
 * Maps each UpdateText value to its English sentence, with the markers still in it for the caller
 * to fill.
 */
#include "ui/UpdateTexts.h"

namespace cf::ui {

QString Update_Text(UpdateText t) {
    // There is no default case, so a compiler that checks switches over enums can point out a
    // value without a text.
    switch (t) {
    case UpdateText::Running:
        // The 150 s is plain text here and under LeftRunning, so a change of the waiting time has
        // to be made in both sentences.
        return QStringLiteral("The updater %1 is running. This window takes no input until it "
                              "ends (at most 150 s).");
    case UpdateText::EndedWithStatus:
        return QStringLiteral("The updater %1 ended with exit status %2.");
    case UpdateText::EndedBySignal:
        return QStringLiteral("The updater %1 was ended by signal %2.");
    case UpdateText::EndedUnknown:
        return QStringLiteral("The updater %1 ended; its exit status could not be read.");
    case UpdateText::LeftRunning:
        return QStringLiteral("The updater %1 is still running after 150 s and was left "
                              "running. No other update can start until it has ended.");
    // This text has no marker, and neither have EarlierRunning, CloseWhileRunning, NoParGen and
    // NoReceiveRows; calling arg() on them changes nothing and logs a Qt warning.
    case UpdateText::CloseWizard:
        return QStringLiteral("Close the update window?");
    case UpdateText::EarlierRunning:
        return QStringLiteral("The updater started earlier is still working on the device. Wait "
                              "until it has ended, then execute the update again.");
    case UpdateText::CloseWhileRunning:
        return QStringLiteral("An updater started from this configurator is still working on "
                              "the device. Close the configurator anyway? The updater goes on "
                              "running.");
    // arg() replaces the lowest number first, so the COM name is the first argument although %2
    // stands earlier in the sentence.
    case UpdateText::AdapterNamed:
        return QStringLiteral("The serial adapter %2 is now %1 for the updater: the link %3 "
                              "was made for it.");
    // Here and in AdapterFailed %1 is the adapter, unlike in AdapterNamed, so the arguments cannot
    // be shared between them.
    case UpdateText::AdapterNoPrefix:
        return QStringLiteral("The serial adapter %1 has no COM name yet, and there is no Wine "
                              "prefix at %2 to give it one. Run winecfg once to create the "
                              "prefix, then choose the adapter again.");
    case UpdateText::AdapterFailed:
        return QStringLiteral("The serial adapter %1 could not be given a COM name in %2: %3");
    case UpdateText::NoParGen:
        return QStringLiteral("This configuration has no communication settings (ParGen.xml): "
                              "the converter will get the default communication settings. "
                              "Update the device anyway?");
    case UpdateText::NoReceiveRows:
        return QStringLiteral("This configuration has no receive rows (RCobDef.xml): the "
                              "converter will forward nothing from the NMEA 2000 bus. Update "
                              "the device anyway?");
    }
    // Reached only by a value outside the enum, such as a cast integer; the caller then gets a
    // null string.
    return {};
}

} // namespace cf::ui
