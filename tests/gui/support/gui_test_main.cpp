#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

// Every GUI test program runs its tests inside one QApplication on the offscreen
// platform, with the program's resources loaded and Qt's test paths for settings.
// Run by hand, outside the test environment, it still draws with the tests' fonts.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        qputenv("FONTCONFIG_FILE", HQ_TEST_DATA_DIR "/gui/support/fonts.conf");
    QStandardPaths::setTestModeEnabled(true);
    Q_INIT_RESOURCE(halvor_quintet);
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
