#pragma once
// The application object. An error that leaves a command, whether through a
// guarded handler or through an event, is shown in the standard error box and
// goes no further: the editor stays usable.

#include <QApplication>
#include <exception>
#include <utility>

class TEditorApplication : public QApplication {
public:
    TEditorApplication(int& argc, char** argv);
    bool notify(QObject* Receiver, QEvent* Event) override;
};

// Shows an error that interrupted a command.
void ShowException(const std::exception& E);
void ShowUnknownException();

// Runs Command; an error it raises is shown and stops there.
template <class F>
void RunGuarded(F&& Command)
{
    try {
        std::forward<F>(Command)();
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        ShowUnknownException();
    }
}
