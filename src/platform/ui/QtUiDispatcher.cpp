/*
 * Hands the given work to the application object through Qt's event queue instead of calling it
 * directly.
 */
#include "platform/ui/QtUiDispatcher.h"

#include <QCoreApplication>

namespace platform {

void QtUiDispatcher::Post(std::function<void()> work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

} // namespace platform
