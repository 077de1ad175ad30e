#pragma once
// The editor's widgets in a benchmark: never on a screen, and the offscreen
// platform's word on every window shown left out.

#include <QtGlobal>
#include <QString>

// Call before the application object is made.
inline void UseOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static const QtMessageHandler standard = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
        if (!Text.contains(QLatin1String("propagateSizeHints")))
            standard(Type, Context, Text);
    });
}
