#pragma once

#include <QProxyStyle>

/// The style of a labelled slider's inner slider: a left click on the groove moves the
/// handle straight to the clicked point instead of paging towards it.
class SliderStyle : public QProxyStyle
{
public:
    SliderStyle() = default;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
