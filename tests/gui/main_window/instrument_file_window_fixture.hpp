#pragma once

#include <QListWidget>
#include <QMessageBox>
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include "controller/controller_test_support.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"
#include "gui/instrument_editor/instrument_selection_dialog.hpp"
#include "gui/main_window/module_window_fixture.hpp"
#include "io/byte_buffer.hpp"

/// A main window with a folder of instrument and bank files. The files are made by a
/// second controller (`maker`) that the window never sees.
class InstrumentFileWindowTest : public ModuleWindowTest
{
protected:
    void SetUp() override
    {
        ModuleWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        maker = controller_test::makeQuietController(config);
    }

    /// An ADPCM instrument of the maker on a sample of `size` bytes of `fill`.
    void makeSampledInstrument(int number, const std::string& name, int sample, std::size_t size, std::uint8_t fill)
    {
        maker->addInstrument(number, InstrumentType::ADPCM, name);
        maker->setInstrumentADPCMSample(number, sample);
        maker->storeSampleADPCMRawSample(sample, std::vector<std::uint8_t>(size, fill));
    }

    static QByteArray imageBytes(const ByteBuffer& image)
    {
        return QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size()));
    }

    /// The maker's instrument n as an instrument file in the folder.
    QString instrumentFile(int number, const QString& name)
    {
        ByteBuffer image;
        maker->saveInstrument(image, number);
        writeBytes(path(name), imageBytes(image));
        return path(name);
    }

    /// The maker's instruments as a bank file in the folder.
    QString bankFile(const std::vector<int>& numbers, const QString& name)
    {
        ByteBuffer image;
        maker->exportInstrumentsToBankFile(image, numbers);
        writeBytes(path(name), imageBytes(image));
        return path(name);
    }

    static QListWidget& entriesOf(QDialog& dialog)
    {
        auto* list = dialog.findChild<QListWidget*>("listWidget");
        EXPECT_NE(list, nullptr);
        return *list;
    }

    /// Answers the next bank dialog: `play` may press keys on it while it is shown, then
    /// the entries of `rows` are selected in that order and the dialog gets `result`.
    void answerBankDialog(std::vector<int> rows, int result = QDialog::Accepted,
                          std::function<void(QDialog&, QListWidget&)> play = {})
    {
        dialogs.answer([this, rows, result, play](QDialog& dialog) {
            EXPECT_NE(dynamic_cast<InstrumentSelectionDialog*>(&dialog), nullptr);
            QListWidget& list = entriesOf(dialog);
            shownEntries.clear();
            for (int row = 0; row < list.count(); ++row)
                shownEntries << list.item(row)->text();
            if (play) play(dialog, list);
            for (const int row : rows)
                list.item(row)->setSelected(true);
            return result;
        });
    }

    /// "NN: name" of every list row.
    QStringList listTexts()
    {
        QStringList texts;
        for (int row = 0; row < ui().instrumentList->count(); ++row)
            texts << ui().instrumentList->item(row)->text();
        return texts;
    }

    /// The texts of the error boxes shown so far.
    QStringList errorTexts() const
    {
        QStringList texts;
        for (const auto& seen : dialogs.seen())
            if (seen.title == "Error") texts << seen.text;
        return texts;
    }

    std::unique_ptr<HalvorQuintet> maker;
    QStringList shownEntries;
};
