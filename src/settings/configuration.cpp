/*
 * Builds the default settings and gives access to the custom keyboard layout.
 */
#include "settings/configuration.hpp"

Configuration::Configuration()
    : mappingLayouts(builtInKeyboardLayouts()), keyboardShortcuts(defaultKeyboardShortcuts()),
      fmEnvelopeTexts(builtInFMEnvelopeTexts())
{
    // Indexing inserts an empty layout, so getCustomLayout's at() finds one.
    mappingLayouts[KeyboardLayout::CUSTOM];
}

JamKeyLayout Configuration::getCustomLayout() const { return mappingLayouts.at(KeyboardLayout::CUSTOM); }

void Configuration::setCustomLayout(const JamKeyLayout& layout) { mappingLayouts[KeyboardLayout::CUSTOM] = layout; }
