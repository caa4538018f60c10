/*
 * Fixes the orientation of LabeledSlider and adds no behaviour of its own.
 */
#pragma once

#include "gui/widgets/labeled_slider.hpp"

/// A labelled slider laid out horizontally: caption, slider, value text.
class LabeledHorizontalSlider : public LabeledSlider
{
    Q_OBJECT

public:
    explicit LabeledHorizontalSlider(QWidget* parent = nullptr) : LabeledHorizontalSlider("", "", "", parent) {}
    // The base uses the class name as a style sheet selector, so it must stay equal to this
    // class's name.
    LabeledHorizontalSlider(const QString& text, const QString& prefix, const QString& suffix,
                            QWidget* parent = nullptr)
        : LabeledSlider(Qt::Horizontal, "LabeledHorizontalSlider", text, prefix, suffix, parent)
    {}
};
