/*
 * Overrides one style hint and leaves the others to the proxied style.
 */
#include "gui/widgets/slider_style.hpp"

int SliderStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returnData) const
{
    // The hint is a mask of mouse buttons.
    if (hint == QStyle::SH_Slider_AbsoluteSetButtons) return Qt::LeftButton;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
