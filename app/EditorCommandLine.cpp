#include "EditorCommandLine.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "TEditorApplication.h"
#include "UnitFenetreScenario.h"
#include "UnitScene.h"
#include "dialogs/Dialogs.h"
#include "document/TScenarioDocument.h"

TEditorCommandLine ParseEditorCommandLine(const QStringList& Arguments)
{
    TEditorCommandLine result;
    auto usageError = [&result](const QString& Error) {
        result.Action = TEditorCommandLine::acUsageError;
        result.Error = Error;
        return result;
    };
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption scene(QStringLiteral("scene"), QString(), QStringLiteral("N"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(scene);
    if (!parser.parse(QStringList{QStringLiteral("rpg-editor")} + Arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (unknown.isEmpty())
            return usageError(parser.errorText());
        const QString dashes = unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
        return usageError(QStringLiteral("unknown option %1%2").arg(dashes, unknown.first()));
    }
    if (parser.isSet(help)) {
        result.Action = TEditorCommandLine::acHelp;
        return result;
    }
    if (parser.isSet(version)) {
        result.Action = TEditorCommandLine::acVersion;
        return result;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return usageError(QStringLiteral("one FILE.sco at most"));
    if (!files.isEmpty())
        result.FileName = files.first();
    if (parser.isSet(scene)) {
        bool ok = false;
        result.Scene = parser.value(scene).toInt(&ok);
        if (!ok)
            return usageError(QStringLiteral("bad --scene: %1 (a scene number, from 0)").arg(parser.value(scene)));
        if (result.FileName.isEmpty())
            return usageError(QStringLiteral("--scene needs FILE.sco"));
        result.HasScene = true;
    }
    return result;
}

QString EditorUsageLine()
{
    return QStringLiteral("Usage: rpg-editor [--scene N] [FILE.sco]  (rpg-editor --help tells more)");
}

QString EditorHelpText()
{
    return QStringLiteral(
        "Usage: rpg-editor [--scene N] [FILE.sco]\n"
        "       rpg-editor --help | --version\n"
        "\n"
        "The scenario editor of the tile-based role-playing game: scenes, terrain\n"
        "painted with textures, decors objects, actions and sound effects. It opens\n"
        "FILE.sco when given, otherwise it starts with an empty scenario.\n"
        "\n"
        "Options:\n"
        "  --scene N   after opening FILE.sco, makes scene N (from 0) current, as a\n"
        "              click on its row does; the map shows it at once\n"
        "  --version   prints the version and exits\n"
        "  -h, --help  prints this help and exits\n"
        "\n"
        "The recent files are read from ./rpg.ini (section EDITEUR, keys FILE0 to\n"
        "FILE4), which the editor never writes. A scene's decors library is looked\n"
        "up in the current folder, then in the folder of the scenario file.\n"
        "Unsaved work is copied every minute, and when the editor is ended by\n"
        "SIGTERM, SIGHUP or SIGINT, to ~/.local/share/rpg-editor/recovery/; the\n"
        "next start offers to restore it.\n"
        "\n"
        "Exit status:\n"
        "  0  the editor was quit (or --help, --version)\n"
        "  2  bad arguments\n");
}

void OpenFromCommandLine(TFenetreScenario& Window, const TEditorCommandLine& CommandLine)
{
    if (CommandLine.FileName.isEmpty())
        return;
    bool opened = false;
    RunGuarded([&] {
        Window.OpenScenario(CommandLine.FileName);
        opened = true;
    });
    // A file that could not be opened, missing or not a scenario, leaves the
    // document untitled and has already been told: its scenes are not.
    TScenarioDocument& document = Window.Document();
    if (!opened || document.FileName().isEmpty() || !CommandLine.HasScene)
        return;
    const int count = document.Scenario().SceneCount();
    if (CommandLine.Scene < 0 || CommandLine.Scene >= count) {
        const QString name = ExtractFileName(CommandLine.FileName);
        const QString text =
            count == 0
                ? QStringLiteral("Le scénario « %1 » ne contient aucune scène : la scène %2 ne peut pas être affichée.")
                      .arg(name)
                      .arg(CommandLine.Scene)
                : QStringLiteral("Le scénario « %1 » n'a pas de scène %2 : ses scènes sont numérotées de 0 à %3.")
                      .arg(name)
                      .arg(CommandLine.Scene)
                      .arg(count - 1);
        UserDialogs().ShowMessage(&Window, text);
        return;
    }
    RunGuarded([&] { document.SetCurrentScene(document.Scenario().GetScene(CommandLine.Scene)); });
}

QSize FirstStartSize(QSize Available)
{
    // What the window's frame takes beyond its size, about.
    const QSize frame(24, 40);
    const QSize least(1000, 660);
    return {std::max(Available.width() * 4 / 5, std::min(Available.width() - frame.width(), least.width())),
            std::max(Available.height() * 4 / 5, std::min(Available.height() - frame.height(), least.height()))};
}

void SizeForFirstStart(QWidget& Window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    Window.resize(FirstStartSize(available.size()));
    Window.move(available.center() - Window.rect().center());
}
