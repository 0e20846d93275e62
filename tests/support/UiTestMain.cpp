// The main of the window tests: the offscreen platform unless a display is asked for, the settings in a
// folder of their own, and help pages recorded instead of shown.

#include "shell/ui/HelpPages.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

QStringList& OpenedHelpPages() {
    static QStringList pages;
    return pages;
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settingsDir;
    qputenv("XDG_CONFIG_HOME", settingsDir.path().toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QApplication qt(argc, argv);
    shell::ui::SetHelpOpener([](const QString& path) { OpenedHelpPages() << path; });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
