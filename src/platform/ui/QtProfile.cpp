#include "platform/ui/QtProfile.h"

namespace platform {

namespace {

// QSettings takes the slash as a group separator: "Setup" and "ComPort" give "Setup/ComPort", the
// entry ComPort in the group Setup.
QString KeyOf(const std::string& section, const std::string& key) {
    return QString::fromStdString(section) + '/' + QString::fromStdString(key);
}

} // namespace

QtProfile::QtProfile(const std::string& applicationName)
    : settings(QSettings::NativeFormat, QSettings::UserScope, "Haldenware",
               QString::fromStdString(applicationName)) {}

int QtProfile::GetInt(const std::string& section, const std::string& key, int defaultValue) const {
    std::lock_guard guard(lock);
    const QVariant v = settings.value(KeyOf(section, key));
    bool ok = false;
    const int value = v.toInt(&ok);
    return ok ? value : defaultValue;
}

std::string QtProfile::GetString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
    std::lock_guard guard(lock);
    const QVariant v = settings.value(KeyOf(section, key));
    return v.isValid() ? v.toString().toStdString() : defaultValue;
}

void QtProfile::SetInt(const std::string& section, const std::string& key, int value) {
    std::lock_guard guard(lock);
    settings.setValue(KeyOf(section, key), value);
}

void QtProfile::SetString(const std::string& section, const std::string& key, const std::string& value) {
    std::lock_guard guard(lock);
    settings.setValue(KeyOf(section, key), QString::fromStdString(value));
}

} // namespace platform
