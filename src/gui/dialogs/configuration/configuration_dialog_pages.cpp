// The Formats and Appearance pages of the configuration dialog.
#include "gui/dialogs/configuration/configuration_dialog.hpp"

#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include "gui/dialogs/configuration/color_tree_items.hpp"
#include "gui/dialogs/configuration/envelope_text_order.hpp"
#include "gui/instrument_editor/fm/fm_envelope_set_edit_dialog.hpp"
#include "gui/seams/dialog_seam.hpp"
#include "gui/seams/file_dialog_seam.hpp"
#include "settings/color_palette.hpp"
#include "settings/color_palette_store.hpp"
#include "settings/configuration.hpp"

namespace
{
QString schemeFolder() { return QCoreApplication::applicationDirPath() + "/skins"; }

QString schemeFilter()
{
    return ConfigurationDialog::tr("ini file (*.ini)") + ";;" + ConfigurationDialog::tr("All files (*)");
}

/// The font fields of the configuration, in the order of the page's rows.
struct FontField
{
    std::string (Configuration::*family)() const;
    void (Configuration::*setFamily)(const std::string&);
    int (Configuration::*size)() const;
    void (Configuration::*setSize)(int);
};

using C = Configuration;
// Entry i is used with fontComboBoxes[i] and fontSizeComboBoxes[i] when the page is filled and
// when it is applied. Reordering the table alone would save a font under another part's setting.
const FontField fontFields[4] = {
    {&C::getPatternEditorHeaderFont, &C::setPatternEditorHeaderFont, &C::getPatternEditorHeaderFontSize,
     &C::setPatternEditorHeaderFontSize},
    {&C::getPatternEditorRowsFont, &C::setPatternEditorRowsFont, &C::getPatternEditorRowsFontSize,
     &C::setPatternEditorRowsFontSize},
    {&C::getOrderListHeaderFont, &C::setOrderListHeaderFont, &C::getOrderListHeaderFontSize,
     &C::setOrderListHeaderFontSize},
    {&C::getOrderListRowsFont, &C::setOrderListRowsFont, &C::getOrderListRowsFontSize, &C::setOrderListRowsFontSize},
};
}  // namespace

// Formats page ------------------------------------------------------------------------------

void ConfigurationDialog::updateEnvelopeSetUi()
{
    // Sorting comes before the refill because the other slots use a list row directly as an index
    // into envelopeTexts. Clearing the list also drops its current row, so a caller that wants a
    // selection has to set it afterwards.
    sortByName(envelopeTexts);
    envelopeTypeListWidget->clear();
    for (const FMEnvelopeText& text : envelopeTexts)
        envelopeTypeListWidget->addItem(QString::fromStdString(text.name));
}

void ConfigurationDialog::on_envelopeTypeListWidget_currentRowChanged(int currentRow)
{
    // Qt reports -1 when no row is current, for instance after the list was cleared.
    const bool hasRow = currentRow >= 0;
    editEnvelopeSetPushButton->setEnabled(hasRow);
    removeEnvelopeSetpushButton->setEnabled(hasRow);
    envelopeSetNameLineEdit->setEnabled(hasRow);
    if (hasRow) envelopeSetNameLineEdit->setText(envelopeTypeListWidget->item(currentRow)->text());
}

// Renames the current set in envelopeTexts and in the list together. The list is not sorted again
// here, so the row stays put while the user types; the name takes its sorted place at the next
// updateEnvelopeSetUi.
void ConfigurationDialog::on_envelopeSetNameLineEdit_textChanged(const QString& text)
{
    const int row = envelopeTypeListWidget->currentRow();
    if (row < 0 || static_cast<size_t>(row) >= envelopeTexts.size()) return;
    envelopeTexts[static_cast<size_t>(row)].name = text.toStdString();
    envelopeTypeListWidget->currentItem()->setText(text);
}

void ConfigurationDialog::on_addEnvelopeSetPushButton_clicked()
{
    // The number is the count plus one: with three sets present the new one is called Set 4.
    const QString name = tr("Set %1").arg(envelopeTexts.size() + 1);
    envelopeTexts.push_back({name.toStdString(), {}});
    updateEnvelopeSetUi();
    // Sorting may have moved the new set away from the end, so its row is looked up by name.
    // Searching from the bottom picks the last of several equal names.
    for (int row = envelopeTypeListWidget->count() - 1; row >= 0; --row) {
        if (envelopeTypeListWidget->item(row)->text() == name) {
            envelopeTypeListWidget->setCurrentRow(row);
            break;
        }
    }
}

void ConfigurationDialog::on_removeEnvelopeSetpushButton_clicked()
{
    const int row = envelopeTypeListWidget->currentRow();
    if (row < 0 || static_cast<size_t>(row) >= envelopeTexts.size()) return;
    envelopeTexts.erase(envelopeTexts.begin() + row);
    updateEnvelopeSetUi();
}

void ConfigurationDialog::on_editEnvelopeSetPushButton_clicked()
{
    const int row = envelopeTypeListWidget->currentRow();
    if (row < 0 || static_cast<size_t>(row) >= envelopeTexts.size()) return;
    FMEnvelopeSetEditDialog editor(envelopeTexts[static_cast<size_t>(row)].order, this);
    editor.setWindowTitle(editor.windowTitle() + ": " + envelopeSetNameLineEdit->text());
    if (DialogSeam::exec(editor) != QDialog::Accepted) return;
    // The edited order is stored only on acceptance. at() checks the row once more after the
    // editor has run and throws if it is out of range.
    envelopeTexts.at(static_cast<size_t>(row)).order = editor.getSet();
}

// Appearance page ---------------------------------------------------------------------------

std::vector<QTreeWidgetItem*> ConfigurationDialog::colorItems() const
{
    // Flattens the tree group by group, top to bottom, leaving out the group rows. fillColorTree
    // and readColorTree match the result with ColorPaletteStore::schemeColors by position alone,
    // so both must keep the same order.
    std::vector<QTreeWidgetItem*> items;
    for (int group = 0; group < colorsTreeWidget->topLevelItemCount(); ++group) {
        QTreeWidgetItem* groupItem = colorsTreeWidget->topLevelItem(group);
        for (int child = 0; child < groupItem->childCount(); ++child)
            items.push_back(groupItem->child(child));
    }
    return items;
}

// Shows a palette in the tree, whose column 1 backgrounds are the dialog's working colors: picking
// and loading a color change only these. Entries beyond the shorter of the two lists are skipped.
void ConfigurationDialog::fillColorTree(const ColorPalette& palette)
{
    const auto colors = ColorPaletteStore::schemeColors(palette);
    const auto items = colorItems();
    for (size_t i = 0; i < colors.size() && i < items.size(); ++i)
        items[i]->setData(1, Qt::BackgroundRole, *colors[i].color);
}

// Reverse of fillColorTree. The entries of schemeColors point into the palette passed in, so
// writing through them fills it; colors without a row keep the value they had.
void ConfigurationDialog::readColorTree(ColorPalette& palette) const
{
    const auto colors = ColorPaletteStore::schemeColors(palette);
    const auto items = colorItems();
    for (size_t i = 0; i < colors.size() && i < items.size(); ++i)
        *colors[i].color = items[i]->data(1, Qt::BackgroundRole).value<QColor>();
}

void ConfigurationDialog::fillAppearancePage(const Configuration& config)
{
    colorsTreeWidget->setColumnWidth(0, 250);
    if (const auto palette = paletteRef.lock()) fillColorTree(*palette);
    for (int row = 0; row < 4; ++row) {
        const FontField& field = fontFields[row];
        fontComboBoxes[row]->setCurrentFont(QFont(QString::fromStdString((config.*field.family)())));
        fontSizeComboBoxes[row]->setCurrentText(QString::number((config.*field.size)()));
    }
}

void ConfigurationDialog::applyAppearancePage(Configuration& config)
{
    // The tree's colors go into the shared palette, not into config, so whoever else holds that
    // palette sees them from here on.
    if (const auto palette = paletteRef.lock()) readColorTree(*palette);
    for (int row = 0; row < 4; ++row) {
        const FontField& field = fontFields[row];
        (config.*field.setFamily)(fontComboBoxes[row]->currentFont().family().toStdString());
        (config.*field.setSize)(fontSizeComboBoxes[row]->currentText().toInt());
    }
}

void ConfigurationDialog::on_colorEditPushButton_clicked()
{
    QTreeWidgetItem* item = colorsTreeWidget->currentItem();
    // Group rows have no parent and stand for no color of the scheme, so only their children open
    // the picker.
    if (!item || !item->parent()) return;
    QColorDialog picker(item->data(1, Qt::BackgroundRole).value<QColor>(), this);
    picker.setOption(QColorDialog::ShowAlphaChannel);
    if (DialogSeam::exec(picker) == QDialog::Accepted) item->setData(1, Qt::BackgroundRole, picker.currentColor());
}

void ConfigurationDialog::on_colorLoadPushButton_clicked()
{
    const QString path =
        FileDialogSeam::instance().getOpenFileName(this, tr("Open color scheme"), schemeFolder(), schemeFilter());
    if (path.isEmpty()) return;
    // The file is read into a local palette and shown in the tree; applyAppearancePage later
    // carries the colors to the shared one. On failure the tree stays as it was.
    ColorPalette loaded;
    QString failure;
    if (ColorPaletteStore::loadPalette(loaded, path, &failure)) {
        fillColorTree(loaded);
    } else {
        showError(tr("An unknown error occurred while loading the color scheme.") + "\n\n" + failure);
    }
}

void ConfigurationDialog::on_colorSavePushButton_clicked()
{
    const QString chosen =
        FileDialogSeam::instance().getSaveFileName(this, tr("Save color scheme"), schemeFolder(), schemeFilter());
    if (chosen.isEmpty()) return;
    // The file dialog asked about the name it was given; a file under the name with the
    // appended suffix would otherwise be replaced unasked.
    const QString path = colorSchemeFilePath(chosen);
    if (path != chosen && QFileInfo::exists(path)) {
        QMessageBox question(QMessageBox::Question, tr("Save color scheme"),
                             tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName()),
                             QMessageBox::Yes | QMessageBox::No, this);
        // The text holds a file name, which Qt's automatic detection could otherwise take for rich
        // text.
        question.setTextFormat(Qt::PlainText);
        question.setDefaultButton(QMessageBox::No);
        // Closing the box without an answer also ends here, so only an explicit Yes overwrites the
        // file.
        if (DialogSeam::exec(question) != QMessageBox::Yes) return;
    }
    // Saves what the tree shows, including colors not yet applied to the shared palette.
    ColorPalette shown;
    readColorTree(shown);
    if (!ColorPaletteStore::savePalette(shown, path)) showError(tr("Failed to save the color scheme."));
}
