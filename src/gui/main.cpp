#include <QIcon>
#include <QMessageBox>
#include <exception>
#include <memory>
#include "gui/main_window/command_line_options.hpp"
#include "gui/main_window/main_window.hpp"
#include "gui/main_window/stored_settings.hpp"
#include "gui/q_application_wrapper.hpp"
#include "gui/translation_loader.hpp"
#include "settings/configuration.hpp"
#include "settings/configuration_store.hpp"
#include "settings/settings_file_transaction.hpp"

// Starts the program: settings, application object, translations, the main window, the
// event loop; then saves the settings and tears down in order.
int main(int argc, char* argv[])
{
    Q_INIT_RESOURCE(halvor_quintet);
    std::unique_ptr<QApplicationWrapper> application;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<QString> filePath;
    try {
        SettingsFileTransaction::removeStaleWorkingCopies();
        auto config = std::make_shared<Configuration>();
        // A settings file that exists but cannot be read is no first start: the run goes on
        // with the defaults, says so, and leaves the file as it is.
        QString readFailure, damage;
        const bool isFirstLaunch =
            !ConfigurationStore::loadConfiguration(config, &readFailure, &damage) && readFailure.isEmpty();
        application = std::make_unique<QApplicationWrapper>(argc, argv);
        if (config->getEnableTranslation()) installTranslations(*application);
        QApplication::setWindowIcon(QIcon(":/icon/app_icon"));
        // The desktop entry's name: the Wayland app id, by which docks find the launcher.
        QGuiApplication::setDesktopFileName("org.halvorquintet.HalvorQuintet");
        const CommandLineOptions options(QCoreApplication::arguments());
        if (options.endsProgram()) {
            options.printAnswer();
            application.reset();
            return options.exitCode();
        }
        filePath = std::make_unique<QString>(options.modulePath());
        window = std::make_unique<MainWindow>(config, *filePath, isFirstLaunch);
        window->show();
        auto* storedSettings = StoredSettings::of(window.get());
        if (!readFailure.isEmpty()) storedSettings->configurationNotRead(readFailure);
        if (!damage.isEmpty()) storedSettings->configurationDamaged(damage);
        const int result = application->exec();
        storedSettings->saveConfigurationAtExit(config);
        if (result != 0) showUnknownErrorBox(QString(), false);
        window.reset();
        filePath.reset();
        application.reset();
        return result;
    } catch (const std::exception& e) {
        if (!application) application = std::make_unique<QApplicationWrapper>(argc, argv);
        showUnknownErrorBox(QString::fromUtf8(e.what()));
        window.reset();
        filePath.reset();
        application.reset();
        return 1;
    }
}
