#include "settings/configuration.hpp"

Configuration::Configuration()
    : mappingLayouts(builtInKeyboardLayouts()), keyboardShortcuts(defaultKeyboardShortcuts()),
      fmEnvelopeTexts(builtInFMEnvelopeTexts())
{
    mappingLayouts[KeyboardLayout::Custom];
}

JamKeyLayout Configuration::getCustomLayout() const { return mappingLayouts.at(KeyboardLayout::Custom); }

void Configuration::setCustomLayout(const JamKeyLayout& layout) { mappingLayouts[KeyboardLayout::Custom] = layout; }
