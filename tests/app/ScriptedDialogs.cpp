/*
 * Replaces the user in GUI tests and prepares the data those tests work on. A TScriptedDialogs
 * installs itself as the receiver of the program's dialogs, answers them from queues filled
 * beforehand, and logs what was asked; a request that finds its queue empty is refused and noted
 * in Unexpected. Scope objects redirect the user settings and the working folder. The free
 * functions write small libraries and scenarios, or bring a window to a known scene, and stop on
 * failure rather than let a test run on missing data.
 */
#include "ScriptedDialogs.h"

#include <QDialog>
#include <QFile>
#include <QSettings>
#include <QTabWidget>

#include <filesystem>
#include <stdexcept>

#include "AssetEncoders.h"
#include "DecorsFileWriter.h"
#include "UnitFenetreScenario.h"
#include "UnitScene.h"
#include "UserSettings.h"
#include "dialogs/TEditDialog.h"
#include "document/TScenarioDocument.h"
#include "panels/ScenePanel.h"
#include "widgets/ListControls.h"

// The handler in place before is kept and put back by the destructor, so nested instances must be
// destroyed in reverse order of creation.
TScriptedDialogs::TScriptedDialogs() : FPrevious(SetUserDialogs(this)) {}

TScriptedDialogs::~TScriptedDialogs()
{
    SetUserDialogs(FPrevious);
}

TModalResult TScriptedDialogs::Confirm(QWidget*, const QString& Text, TConfirmButtons Buttons)
{
    Questions << Text;
    // With no answer queued the test goes on with the refusing choice, No or Cancel depending on
    // the buttons, and AllUsed turns false.
    if (ConfirmAnswers.empty()) {
        Unexpected << QStringLiteral("confirm: ") + Text;
        return Buttons == TConfirmButtons::YesNo ? TModalResult::No : TModalResult::Cancel;
    }
    const TModalResult answer = ConfirmAnswers.front();
    ConfirmAnswers.pop_front();
    return answer;
}

void TScriptedDialogs::ShowMessage(QWidget*, const QString& Text)
{
    Messages << Text;
}

void TScriptedDialogs::ShowError(QWidget*, const QString& Text)
{
    Errors << Text;
    // An empty entry keeps ErrorDetails in step with Errors, so one index serves both lists.
    ErrorDetails << QString();
}

void TScriptedDialogs::ShowErrorWithDetails(QWidget*, const QString& Text, const QString& Details)
{
    Errors << Text;
    ErrorDetails << Details;
}

bool TScriptedDialogs::ExecuteFileDialog(QWidget*, TFileDialog& Dialog)
{
    // Logged before the answer is applied, so the entry shows the file name proposed by the
    // caller.
    FileDialogs.push_back(Dialog);
    if (FileAnswers.empty()) {
        Unexpected << QStringLiteral("file dialog: ") + Dialog.Title;
        return false;
    }
    // A queued nullopt is a planned cancel: it is consumed and returns false without touching
    // Unexpected.
    const std::optional<QString> answer = FileAnswers.front();
    FileAnswers.pop_front();
    if (!answer)
        return false;
    Dialog.FileName = *answer;
    return true;
}

TModalResult TScriptedDialogs::ExecDialog(QDialog& Dialog)
{
    // Valider refused by the dialog's own check leaves it open for the next answer.
    for (bool first = true;; first = false) {
        if (DialogAnswers.empty()) {
            Unexpected << (first ? QStringLiteral("dialog: ") : QStringLiteral("dialog left open: ")) +
                              Dialog.windowTitle();
            return TModalResult::Cancel;
        }
        // Removed before it is called, so a dialog opened from within the answer takes the next
        // one in the queue.
        const auto answer = DialogAnswers.front();
        DialogAnswers.pop_front();
        const TModalResult result = answer(Dialog);
        // Only an Ok on a TEditDialog goes through CheckFields. With the answers Ok then Cancel
        // and a refused check, the loop runs twice and returns Cancel; with the Ok alone, the
        // second pass logs "dialog left open: ".
        auto* edit = dynamic_cast<TEditDialog*>(&Dialog);
        if (result != TModalResult::Ok || !edit || edit->CheckFields())
            return result;
    }
}

bool TScriptedDialogs::AllUsed() const
{
    // Messages and errors don't count here; a test has to look at those lists itself.
    return ConfirmAnswers.empty() && FileAnswers.empty() && DialogAnswers.empty() && Unexpected.isEmpty();
}

TUserSettingsFolder::TUserSettingsFolder()
{
    if (!FFolder.isValid())
        throw std::runtime_error("no temporary folder for the user settings");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(FFolder.path()));
    // The recovery files too.
    qputenv("XDG_DATA_HOME", QFile::encodeName(FFolder.path()));
    // setPath has no effect on QSettings objects that already exist, so this object must be
    // created before the settings are first opened.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, FFolder.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FFolder.path());
}

TUserSettingsFolder::~TUserSettingsFolder()
{
    // Runs before the members are destroyed, while the temporary folder still exists.
    ClearUserSettings();
}

void ClearUserSettings()
{
    TUserSettings settings;
    settings.clear();
    settings.sync();
}

TWorkingFolder::TWorkingFolder(const QString& Folder) : FPrevious(QDir::currentPath())
{
    QDir::setCurrent(Folder);
}

TWorkingFolder::~TWorkingFolder()
{
    QDir::setCurrent(FPrevious);
}

namespace {

TPaletteSource SamplePalette()
{
    TPaletteSource palette;
    palette.ColorCount = 4;
    palette.Colors = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    return palette;
}

// Each entry of FrameColors gives one frame filled with that value: {2, 3, 4} makes three frames
// of 142 * 72 = 10224 bytes, 30672 in all.
std::vector<uint8_t> FlatTexture(const std::string& Name, const std::vector<uint8_t>& FrameColors)
{
    TTextureSource texture;
    texture.Name = Name;
    texture.Width = 142;
    texture.Height = 72;
    texture.Frames = int(FrameColors.size());
    for (uint8_t color : FrameColors)
        texture.Pixels.insert(texture.Pixels.end(), 142 * 72, color);
    texture.Palette = SamplePalette();
    return EncodeTextureBlock(texture);
}

TDecorsSource Decors(const std::string& Code, const std::string& Group)
{
    TDecorsSource decors;
    decors.Code = Code;
    decors.Group = Group;
    return decors;
}

} // namespace

void WriteSampleLibrary(const std::string& FileName)
{
    TDecorsLibrarySource library;
    // Two decors share the group Foret without being neighbours, and the textures differ in frame
    // count, three against one.
    library.Decors = {Decors("Arbre", "Foret"), Decors("Rocher", ""), Decors("Sapin", "Foret"),
                      Decors("Puits", "Village")};
    library.TextureBlocks = {FlatTexture("Herbe", {2, 3, 4}), FlatTexture("Sable", {4})};
    if (!WriteDecorsFile(FileName, library))
        throw std::runtime_error("cannot write " + FileName);
}

void WriteLibrary(const std::string& FileName, const std::vector<std::string>& Textures,
                  const std::vector<std::string>& DecorsCodes)
{
    TDecorsLibrarySource library;
    for (const std::string& code : DecorsCodes)
        library.Decors.push_back(Decors(code, ""));
    for (const std::string& name : Textures)
        library.TextureBlocks.push_back(FlatTexture(name, {1, 2, 3}));
    if (!WriteDecorsFile(FileName, library))
        throw std::runtime_error("cannot write " + FileName);
}

void WriteScenario(const std::string& FileName, const std::vector<std::string>& Codes, const std::string& Title)
{
    TObjetScenario scenario;
    scenario.Title = Title;
    // E9 is é in Latin-1 and is not valid UTF-8 before a space, so the label is single-byte text.
    // The space also ends the hex escape.
    for (const std::string& code : Codes)
        scenario.AddScene(code, "Libell\xE9 " + code)->SetSize(10, 8);
    if (!scenario.SaveToFile(FileName))
        throw std::runtime_error("cannot write " + FileName);
}

void CopySample(const std::string& Folder)
{
    // Subfolders are not entered and suffixes are matched in lower case only. copy_file throws if
    // the target exists, so Folder must not already hold these files.
    for (const auto& entry : std::filesystem::directory_iterator(RPG_SAMPLE_DIR)) {
        const std::string name = entry.path().filename().string();
        const std::string suffix = entry.path().extension().string();
        if (entry.is_regular_file() && (suffix == ".sco" || suffix == ".dec" || suffix == ".mid" || suffix == ".wav"))
            std::filesystem::copy_file(entry.path(), std::filesystem::path(Folder) / name);
    }
}

void OpenSampleInWindow(TFenetreScenario& Window, const std::string& Folder)
{
    CopySample(Folder);
    Window.resize(1100, 760);
    Window.show();
    if (!QTest::qWaitForWindowExposed(&Window))
        qFatal("the window is not shown");
    Window.OpenScenario(QString::fromStdString((std::filesystem::path(Folder) / "sample.sco").string()));
    TListView* scenes = Named<TListView>(Window, "ListeScene");
    scenes->setCurrentItem(scenes->topLevelItem(0));
    // Selecting the item in code is not a click, so the panel's handler is called directly.
    Only<TScenePanel>(Window).ListeSceneClick();
    QCoreApplication::processEvents();
}

void ShowSceneOnPage(TFenetreScenario& Window, TObjetScene* Scene, TToolPage Page)
{
    TListView* scenes = Named<TListView>(Window, "ListeScene");
    // The new item goes to the end of the list while row 0 is selected below, so the list is
    // expected to be empty on entry.
    Only<TScenePanel>(Window).FillSceneItem(new QTreeWidgetItem(scenes), Scene);
    Window.resize(1000, 700);
    Window.show();
    scenes->setCurrentItem(scenes->topLevelItem(0));
    Only<TScenePanel>(Window).ListeSceneClick();
    // The enum value serves as the tab index, so TToolPage must follow the order of the tabs.
    Named<QTabWidget>(Window, "Onglet")->setCurrentIndex(int(Page));
    QCoreApplication::processEvents();
    // Cleared last, once pending events have run, so that a change flagged while the scene was
    // being displayed is not taken for an edit by the test.
    Window.Document().Scenario().Modified = false;
    Scene->Modified = false;
}
