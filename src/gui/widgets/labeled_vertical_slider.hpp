#pragma once

#include "gui/widgets/labeled_slider.hpp"

/// A labelled slider laid out vertically: caption, slider, value text.
class LabeledVerticalSlider : public LabeledSlider
{
    Q_OBJECT

public:
    explicit LabeledVerticalSlider(QWidget* parent = nullptr) : LabeledVerticalSlider("", "", "", parent) {}
    LabeledVerticalSlider(const QString& text, const QString& prefix, const QString& suffix, QWidget* parent = nullptr)
        : LabeledSlider(Qt::Vertical, "LabeledVerticalSlider", text, prefix, suffix, parent)
    {}
};
