// The Qt application and its event loop.
#include "ui/application.h"

#include <QApplication>
#include <QFont>
#include <QSocketNotifier>
#include <QTimer>

namespace norvessa::ui {
namespace {

bool isSet(const char* variable) {
    return !qEnvironmentVariableIsEmpty(variable);
}

/// Qt's notes about missing theme files, fonts and the like mean nothing to an operator.
void logQtMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg || isSet("NORVESSA_DEBUG"))
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

}

void startApplication() {
    if (QApplication::instance())
        return;
    static char name[] = "norvessa", option[] = "-platform", onScreen[] = "xcb;offscreen",
                offScreen[] = "offscreen";
    static char* arguments[] = {name, option, isSet("DISPLAY") ? onScreen : offScreen, nullptr};
    static int count = isSet("QT_QPA_PLATFORM") ? 1 : 3;
    qputenv("QT_NO_GLIB", "1"); // Qt's own dispatcher costs far less for each wake-up.
    qInstallMessageHandler(logQtMessage);
    new QApplication(count, arguments);
    std::setlocale(LC_ALL, "C"); // Logs and files have fixed formats.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setFont(QFont("Liberation Sans", 10));
}

void stopApplication() {
    delete QApplication::instance();
}

bool hasDisplay() {
    return QApplication::instance() && QApplication::platformName() != "offscreen";
}

void setShadedLook(bool shaded) {
    QApplication::setStyle(shaded ? "Fusion" : "Windows");
}

void runEventLoop(Desktop& desktop) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    const auto runSlice = [&] {
        const Millis idle = desktop.runSlice();
        idle == forever ? timer.stop() : timer.start(std::min<Millis>(idle, 1h));
    };
    QSocketNotifier events(desktop.eventDescriptor(), QSocketNotifier::Read);
    QObject::connect(&timer, &QTimer::timeout, runSlice);
    QObject::connect(&events, &QSocketNotifier::activated, runSlice);
    desktop.setWakeUp([&] { timer.start(0); });
    timer.start(0);
    QApplication::exec();
    desktop.setWakeUp(nullptr);
}

void quitEventLoop() {
    // Queued, so that it also counts before the loop has begun.
    QTimer::singleShot(0, [] { QApplication::exit(); });
}

}
