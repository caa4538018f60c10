#pragma once

#include <QList>
#include <QRadioButton>
#include <QString>

class QGroupBox;
class QLabel;
class QWidget;

/// The "Target" part of the VGM and S98 export dialogs: the FM chip, the SSG chip and
/// the support panel that tells what the chosen target plays. Its widgets belong to
/// the dialog; captions are translated in the dialog's context.
class ExportTargetForm
{
public:
    /// Builds the group box, a child of `dialog`; YM2610B is offered only when asked.
    ExportTargetForm(QWidget* dialog, const char* newContext, bool offerYm2610b);

    QGroupBox* groupBox = nullptr;
    QRadioButton* ym2608RadioButton = nullptr;
    QRadioButton* ym2612RadioButton = nullptr;
    QRadioButton* ym2203RadioButton = nullptr;
    QRadioButton* ym2610bRadioButton = nullptr;  ///< null unless offered
    QRadioButton* noneFmRadioButton = nullptr;
    QRadioButton* internalSsgRadioButton = nullptr;
    QRadioButton* ay8910PsgRadioButton = nullptr;
    QRadioButton* ym2149PsgRadioButton = nullptr;
    QLabel* supportFmChannelsLabel = nullptr;
    QLabel* supportSsgLabel = nullptr;
    QLabel* supportRhythmLabel = nullptr;
    QLabel* supportAdpcmLabel = nullptr;

    /// The radio buttons of both groups, FM first, in tab order.
    QList<QRadioButton*> radioButtons() const;
    /// Runs the dialog's slot at every change of the choice in either group.
    template <typename Dialog>
    void connectChanges(Dialog* dialog, void (Dialog::*slot)()) const
    {
        for (QRadioButton* button : radioButtons())
            QObject::connect(button, &QRadioButton::toggled, dialog, slot);
    }
    /// The target flags of the checked buttons.
    int target() const;
    /// Shows what the target plays; what it cannot is written in red.
    void showSupport(const QString& yes, const QString& no);

private:
    const char* context;
    QString translated(const char* text) const;
};
