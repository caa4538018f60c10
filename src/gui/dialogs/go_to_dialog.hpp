#pragma once

#include <QDialog>
#include <memory>

class HalvorQuintet;
class QComboBox;
class QSpinBox;

/// Picks an order, a step and a track of the current song to move the cursor to. It
/// opens on the cursor position; a step can only be one that is played at the chosen
/// order. It changes nothing itself: the caller reads the getters after acceptance.
class GoToDialog : public QDialog
{
    Q_OBJECT

public:
    GoToDialog(std::weak_ptr<HalvorQuintet> controller, QWidget* parent = nullptr);
    ~GoToDialog() override;

    int getOrder() const;
    int getStep() const;
    int getTrack() const;

private slots:
    void on_orderSpinBox_valueChanged(int order);

private:
    QSpinBox* orderSpinBox;
    QSpinBox* stepSpinBox;
    QComboBox* trackComboBox;

    std::weak_ptr<HalvorQuintet> controllerRef;
    int songNumber;

    void setupForm();
};
