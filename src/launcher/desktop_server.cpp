// The desktop process.
#include "launcher/desktop_server.h"

#include "launcher/connection.h"
#include "platform/files.h"
#include "platform/programs.h"
#include "services/core/nmcore.h"
#include "shared/messages.h"
#include "translator/translator.h"
#include "ui/application.h"

#include <csignal>
#include <fmt/format.h>
#include <sys/signalfd.h>
#include <sys/socket.h>

namespace norvessa::launcher {
namespace {

namespace fs = std::filesystem;

constexpr Millis timeForRestart = 250ms;
constexpr Millis timeToReadOutput = 10min;
constexpr std::string_view questionOpen =
    "its desktop is ending and waits for the answer to a question in one of its windows";

/// The task's oldest window, not counting that of a translator which it started first.
HWND mainWindowOf(TaskId task) {
    for (const HWND window : enumWindows())
        if (windowTask(window) == task && windowTitle(window) != translatorTitle)
            return window;
    return 0;
}

/// Runs the command's program and waits for it, or for the successors that take its place.
int runProgram(const Command& command, const std::function<bool()>& interrupted) {
    const Program* const program = findProgram(command.words.front());
    if (!program) {
        printError(fmt::format("norvessa: there is no program \"{}\"\n", command.words.front()));
        return 1;
    }
    setCurrentDirectory(command.directory);
    const Launch launch{
        {command.words.begin() + 1, command.words.end()}, Show::Normal, findTask(program->name)};
    const auto status = std::make_shared<int>(0);
    TaskId task = startTask(std::string(program->name), [=] {
        onTaskEnd(currentTask(), [status](int result) { *status = result; });
        return runMain(*program, launch);
    });
    while (task != 0 && !desktopEnding()) {
        waitUntil([&] { return !isTask(task) || interrupted(); });
        if (interrupted()) {
            postMessage(mainWindowOf(task), WM_CLOSE);
            waitUntil([&] { return !isTask(task); });
            break;
        }
        task = 0;
        if (program->restartedByOthers && launch.previousInstance == 0 && *status == 0)
            waitUntil([&] { return (task = findTask(program->name)) != 0; }, timeForRestart);
        onTaskEnd(task, [status](int result) { *status = result; });
        inheritConsole(task);
    }
    return *status;
}

void reportLeakedBlocks() {
    for (const LiveBlock& block : liveBlocks())
        outputDebugString(fmt::format("leaked block of {} bytes from {}:{}\n", block.size,
                                      block.allocatedAt.file, block.allocatedAt.line));
}

/// Must come before Qt starts its threads, which inherit the mask.
Descriptor catchEndSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    return Descriptor(::signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC));
}

class DesktopServer {
public:
    DesktopServer(Descriptor listener, Descriptor signals)
        : listener_(std::move(listener)), signals_(std::move(signals)),
          listenerWatch_(listener_.get(), [this] { acceptConnections(); }),
          signalWatch_(signals_.get(), [this] { takeSignals(); }) {}

    int run(Desktop& desktop, const Command& first) {
        int status = 0;
        startTask("first command", [&] {
            status = runCommand(first, [] { return false; });
            return 0;
        });
        startTask("desktop", [this] {
            endWhenAgreed();
            ui::quitEventLoop();
            return 0;
        });
        ui::runEventLoop(desktop);
        desktop.end();
        reportLeakedBlocks();
        return status;
    }

    /// Lets `norvessa stop` return, once the desktop has given everything back.
    void answerStopCommands() {
        for (const auto& connection : stopCommands_)
            connection->finish(0);
    }

private:
    /// Asks the programs whenever an end is due, and ends the suite once they agree. An operator who keeps a
    /// program's work keeps the suite running, until the next end is asked for.
    void endWhenAgreed() {
        TaskId keeper = 0;
        for (;;) {
            waitUntil(
                [&] { return stopping_ || isSystemEndRequested() || (commands_ == 0 && !isTask(keeper)); });
            stopping_ = true; // A signal from now on ends the suite at once.
            takeSystemEndRequest();
            keeper = askToEndSuite();
            if (keeper == 0)
                keeper = shutDownSuite(); // Work that changed after the answers may still be kept.
            if (keeper == 0)
                return;
            // What asked for the end while it ran, such as a window that closed because of it, was answered
            // with it.
            takeSystemEndRequest();
            stopping_ = false;
            for (const auto& connection : std::exchange(stopCommands_, {}))
                startTask("refused stop", [connection] {
                    connection->send(FrameKind::Error, "norvessa: a program keeps the suite running\n");
                    connection->finish(1);
                    waitUntil([&] { return connection->flushed(); }, timeToReadOutput);
                    connection->close();
                    return 0;
                });
        }
    }

    int runCommand(const Command& command, const std::function<bool()>& interrupted) {
        ++commands_;
        const int status = runProgram(command, interrupted);
        --commands_;
        return status;
    }

    /// A stop that a question holds up hears of it, once: the end waits for the answer however long it takes.
    void tellOfQuestion(Connection& connection) const {
        const auto waiting = [&] {
            return std::ranges::find(stopCommands_, &connection, &std::shared_ptr<Connection>::get) !=
                   stopCommands_.end();
        };
        if (waitUntil([&] { return isKeepingQuestionOpen() || !waiting() || connection.gone(); }) &&
            isKeepingQuestionOpen() && waiting())
            connection.send(
                FrameKind::Error,
                "norvessa: a question in one of the suite's windows waits for an answer; the suite "
                "ends once it is answered\n");
    }

    void takeSignals() {
        for (signalfd_siginfo signal; ::read(signals_.get(), &signal, sizeof signal) > 0;)
            if (std::exchange(stopping_, true))
                ui::quitEventLoop(); // Asked twice: no more waiting for answers.
    }

    void acceptConnections() {
        while (
            Descriptor socket{::accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)}) {
            const auto connection = std::make_shared<Connection>(std::move(socket));
            startTask("later command", [this, connection] {
                serve(connection);
                return 0;
            });
        }
    }

    /// A command that is not accepted tries again, and finds or becomes the next desktop.
    void serve(const std::shared_ptr<Connection>& connection) {
        const auto command = connection->receiveCommand();
        if (command && command->words.front() == "stop") {
            connection->send(FrameKind::Accepted);
            stopCommands_.push_back(connection);
            stopping_ = true;
            tellOfQuestion(*connection);
            return;
        }
        if (command && stopping_)
            connection->send(FrameKind::Busy,
                             isKeepingQuestionOpen() ? questionOpen : "its desktop is ending");
        if (command && !stopping_) {
            connection->send(FrameKind::Accepted);
            setConsole(currentTask(), connection);
            ++commands_;
            connection->finish(runProgram(*command, [&] { return connection->gone(); }));
            waitUntil([&] { return connection->flushed(); }, timeToReadOutput);
            --commands_;
        }
        connection->close();
    }

    Descriptor listener_;
    Descriptor signals_;
    DescriptorWatch listenerWatch_;
    DescriptorWatch signalWatch_;
    std::vector<std::shared_ptr<Connection>> stopCommands_;
    int commands_ = 0;
    bool stopping_ = false;
};

}

int runDesktop(const fs::path& home, const Command& first, void (*registerPrograms)()) {
    Descriptor signals = catchEndSignals();
    Descriptor listener = listenInHome(home);
    if (!listener) {
        fmt::print(stderr, "norvessa: cannot listen in {}: {}\n", home.string(), std::strerror(errno));
        return 1;
    }
    ui::startApplication();
    int status = 0;
    {
        Desktop desktop({.home = home, .boxes = ui::makeMessageBoxes()});
        ui::setShadedLook(!bNmNo3dLook());
        registerPrograms();
        DesktopServer server(std::move(listener), std::move(signals));
        status = server.run(desktop, first);
        removeSocket(home);
        server.answerStopCommands();
    }
    ui::stopApplication();
    return status;
}

int runAlone(const fs::path& home, const Command& command, void (*registerPrograms)()) {
    const Desktop desktop({.home = home});
    registerPrograms();
    return runProgram(command, [] { return false; });
}

}
