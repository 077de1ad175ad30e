#pragma once
// The tool pages (Onglet): the surface, decors, action and sound pages under
// their tabs, each page building its own widgets and owning its map tool.

#include <QTabWidget>
#include <array>

class TFenetreEditionAction;
class TFenetreEditionBruitage;
class TListeIcone;
class TMapPage;
class TMapViewport;
class TScenarioDocument;

// The tool pages, in the order of their tabs.
enum class TToolPage { Surface, Decors, Action, Sound };

class TToolPages : public QTabWidget {
public:
    // Viewport is the map's, which the action tool measures zones in.
    TToolPages(TScenarioDocument& Document, const TListeIcone& Icons, TFenetreEditionAction& ActionDialog,
               TFenetreEditionBruitage& SoundDialog, const TMapViewport& Viewport, QWidget* Parent);

    TMapPage* Page(TToolPage Page) const { return FPages[size_t(Page)]; }
    const std::array<TMapPage*, 4>& Pages() const { return FPages; }
    // The page shown, whose tool works on the map.
    TMapPage* CurrentPage() const;
    void ShowPage(TToolPage Page) { setCurrentIndex(int(Page)); }

private:
    std::array<TMapPage*, 4> FPages{};
};
