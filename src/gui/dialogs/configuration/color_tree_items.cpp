/*
 * Supplies the fixed table of colour groups and captions from which the Appearance page builds its
 * tree, and completes the file name of a saved colour scheme. The captions stay untranslated here
 * and are translated when the tree is built.
 */
#include "gui/dialogs/configuration/color_tree_items.hpp"

#include <QtGlobal>

// QT_TRANSLATE_NOOP marks the text for Qt's translation tools and yields it unchanged, because
// tr() on a variable gives them nothing to collect.
#define HQ_CAPTION(text) QT_TRANSLATE_NOOP("ConfigurationDialog", text)

// Captions such as "Background" occur in several groups, so a colour is known by its place and not
// by its caption. Moving an entry moves its tree row too.
const std::vector<ColorTreeGroup>& colorTreeGroups()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<ColorTreeGroup> groups{
        {HQ_CAPTION("Pattern editor"),
         "PatternEditor",
         {HQ_CAPTION("Default step text"),
          HQ_CAPTION("Default step background"),
          HQ_CAPTION("Highlighted step 1 background"),
          HQ_CAPTION("Highlighted step 2 background"),
          HQ_CAPTION("Current step text"),
          HQ_CAPTION("Current step background"),
          HQ_CAPTION("Current editing step background"),
          HQ_CAPTION("Current cell background"),
          HQ_CAPTION("Current playing step background"),
          HQ_CAPTION("Selection background"),
          HQ_CAPTION("Hovered cell background"),
          HQ_CAPTION("Default step number"),
          HQ_CAPTION("Highlighted step 1 number"),
          HQ_CAPTION("Highlighted step 2 number"),
          HQ_CAPTION("Note text"),
          HQ_CAPTION("Instrument text"),
          HQ_CAPTION("Volume text"),
          HQ_CAPTION("Effect text"),
          HQ_CAPTION("Error text"),
          HQ_CAPTION("Header text"),
          HQ_CAPTION("Header background"),
          HQ_CAPTION("Mask"),
          HQ_CAPTION("Border"),
          HQ_CAPTION("Header border"),
          HQ_CAPTION("Mute"),
          HQ_CAPTION("Unmute"),
          HQ_CAPTION("Background"),
          HQ_CAPTION("Marker"),
          HQ_CAPTION("Unfocused shadow")}},
        {HQ_CAPTION("Order list"),
         "OrderList",
         {HQ_CAPTION("Default row text"), HQ_CAPTION("Default row background"), HQ_CAPTION("Current row text"),
          HQ_CAPTION("Current row background"), HQ_CAPTION("Current editing row background"),
          HQ_CAPTION("Current cell background"), HQ_CAPTION("Current playing row background"),
          HQ_CAPTION("Selection background"), HQ_CAPTION("Hovered cell background"), HQ_CAPTION("Row number"),
          HQ_CAPTION("Header text"), HQ_CAPTION("Header background"), HQ_CAPTION("Border"), HQ_CAPTION("Header border"),
          HQ_CAPTION("Background"), HQ_CAPTION("Unfocused shadow")}},
        {HQ_CAPTION("Instrument list"),
         "InstrumentList",
         {HQ_CAPTION("Default text"), HQ_CAPTION("Background"), HQ_CAPTION("Selected background"),
          HQ_CAPTION("Hovered background"), HQ_CAPTION("Selected hovered background")}},
        {HQ_CAPTION("Oscilloscope"), "Oscilloscope", {HQ_CAPTION("Background"), HQ_CAPTION("Foreground")}},
    };
    return groups;
}

#undef HQ_CAPTION

QString colorSchemeFilePath(const QString& chosen)
{
    // "dark" becomes "dark.ini" and "dark.ini" stays, but "dark.INI" becomes "dark.INI.ini".
    return chosen.endsWith(".ini", Qt::CaseSensitive) ? chosen : chosen + ".ini";
}
