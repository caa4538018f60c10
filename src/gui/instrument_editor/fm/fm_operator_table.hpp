#pragma once

#include <QFrame>
#include <QPixmap>
#include <QStringList>
#include <map>
#include <memory>

class ColorPalette;
class LabeledVerticalSlider;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;

namespace Ui
{
/// The parameters of one operator as the operator table knows them.
enum class FMOperatorParameter : int
{
    AR = 0,
    DR = 1,
    SR = 2,
    RR = 3,
    SL = 4,
    TL = 5,
    KS = 6,
    ML = 7,
    DT = 8,
    SSGEG = 10
};
}  // namespace Ui

/// One operator of an FM envelope: nine rate and level sliders, SSG-EG on/off and type,
/// and a graph of the envelope. The checkable group box switches the operator on and
/// off. The table reports user changes as signals; it never talks to the controller.
class FMOperatorTable : public QFrame
{
    Q_OBJECT

public:
    /// The SSG-EG value of an operator whose SSG-EG is off.
    static constexpr int ssgegOff = -1;

    explicit FMOperatorTable(QWidget* parent = nullptr);
    ~FMOperatorTable() override;

    void setOperatorNumber(int n);
    int getOperatorNumber() const { return number; }
    void setColorPalette(std::shared_ptr<ColorPalette> newPalette) { colorPalette = std::move(newPalette); }
    /// Shows one value as a change the user made (reported unless it equals the shown one).
    /// DT is a raw code; SSG-EG is ssgegOff or the type. Throws std::out_of_range for a
    /// parameter the table has no slider for.
    void setValue(Ui::FMOperatorParameter param, int value);
    void setGroupChecked(bool checked);
    void setDTDisplayType(bool isSigned);
    void setEnvelopeSetNames(const QStringList& names) { envelopeSetNames_ = names; }
    QStringList envelopeSetNames() const { return envelopeSetNames_; }
    /// AR, DR, SR, RR, SL, TL, KS, ML, DT (raw code), SSG-EG, comma separated.
    QString toString() const;

    /// The group box's menu, ready to show; its entries only emit this table's signals.
    std::unique_ptr<QMenu> createContextMenu();

signals:
    void operatorValueChanged(Ui::FMOperatorParameter param, int value);
    void operatorEnableChanged(bool enable);
    void copyEnvelopePressed();
    void pasteEnvelopePressed();
    void pasteEnvelopeFromPressed(int typenum);
    void copyOperatorPressed(int num);
    void pasteOperatorPressed(int num);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void on_ssgegCheckBox_stateChanged(int state);
    void on_groupBox_toggled(bool checked);
    void on_groupBox_customContextMenuRequested(const QPoint& pos);

private:
    QGroupBox* groupBox;
    QCheckBox* ssgegCheckBox;
    LabeledVerticalSlider* ssgegSlider;
    QFrame* envFrame;
    std::map<Ui::FMOperatorParameter, LabeledVerticalSlider*> sliders;
    std::shared_ptr<ColorPalette> colorPalette;
    QStringList envelopeSetNames_;
    QPixmap graph_;
    double xScale = 1, yScale = 1;
    int number = 0;
    bool dtSigned = false;
    bool isIgnoreEvent = false;

    void onSliderChanged(Ui::FMOperatorParameter param, int value);
    void resizeGraph();
    void repaintGraph();
    int rawDT() const;
    int ssgegValue() const;
};
