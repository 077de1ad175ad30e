#pragma once
// The signals that end the editor from outside, SIGTERM, SIGHUP and SIGINT,
// turned into an event of the event loop: their handler only writes the
// signal's number into a pipe, which wakes the loop; everything else (the
// recovery copy) happens there, outside the handler.

#include <QObject>

class QSocketNotifier;

class TQuitSignals : public QObject {
    Q_OBJECT

public:
    // Installs the handlers; one object at a time.
    explicit TQuitSignals(QObject* Parent = nullptr);
    ~TQuitSignals() override;

signals:
    // One of the signals arrived.
    void Caught(int Signal);

private:
    void Read();

    QSocketNotifier* FNotifier = nullptr;
};

// Ends the process as Signal does when nothing catches it.
[[noreturn]] void DieOfSignal(int Signal);
