#pragma once
// A paste in hand ("Coller"): the fragment floats over the map under the
// pointer, its cells drawn in the target scene's textures from the cell
// under the pointer and its items shifted with them (PlaceUnder), until a
// left click places it; the right button or Escape drops it. It stands in
// for the page's tool meanwhile, whose marks it draws beneath its own, and
// hands the map back to it once the button is released.

#include <QImage>
#include <functional>
#include <vector>

#include "FragmentEdits.h"
#include "SceneFragment.h"
#include "TScaledRenderer.h"
#include "map/CellPictures.h"
#include "map/TMapTool.h"

class TPastePreview : public TMapTool {
public:
    // Placed pastes the fragment at the place clicked; Ended gives the map
    // back to the page's tool, the fragment placed or dropped.
    TPastePreview(std::function<void(const TSceneFragment&, const TPastePlace&)> Placed, std::function<void()> Ended);

    // Takes Fragment in hand over Scene, Under's marks showing beneath;
    // shown at once under the pointer when At gives where it is on the map.
    void Hold(TSceneFragment Fragment, const TObjetScene& Scene, TMapTool* Under, const TMapMouseEvent* At);
    bool Holding() const { return FHolding; }
    // Where a click would place it now; shown only while the pointer is over the map.
    const TPastePlace& Place() const { return FPlace; }
    bool Shown() const { return FHolding && FShown; }

    // Another tool takes the map: the fragment is dropped, without a word.
    void Deactivate() override;
    // Left: placed there; right: dropped.
    void MousePressed(const TMapMouseEvent& Event) override;
    void MouseReleased(const TMapMouseEvent& Event) override;
    void MouseHovered(const TMapMouseEvent& Event) override;
    void MouseLeft() override;
    // Escape drops it.
    bool Cancel() override;
    bool WorksOnCells() const override { return FFragment.HasCells(); }
    // The page tool's marks, then the fragment's cells at three quarters'
    // opacity (those whose texture the scene lacks hatched in red) within a
    // dashed outline, and its objects' pictures with their items' marks in
    // yellow (decors the library lacks crossed in red), all clipped to the
    // scene.
    void DrawOverlay(QPainter& Canvas, const TMapViewport& Viewport, const TObjetScene& Scene) const override;

private:
    void DrawCells(QPainter& Canvas, const TMapViewport& Viewport, const TObjetScene& Scene) const;
    void DrawItems(QPainter& Canvas, const TMapViewport& Viewport, const TObjetScene& Scene) const;
    // Ends the paste: the map goes back to the page's tool.
    void End();

    std::function<void(const TSceneFragment&, const TPastePlace&)> FPlaced;
    std::function<void()> FEnded;
    TSceneFragment FFragment;
    TMapTool* FUnder = nullptr;
    bool FHolding = false;
    bool FShown = false;
    // A press placed or dropped the fragment: the map goes back at its release.
    bool FEnding = false;
    TPastePlace FPlace;
    // The target's texture index for each of the fragment's.
    std::vector<int> FTextureMap;
    // For each object of the fragment, whether the target's library has its
    // decors, and the map pixels its picture covers when it stands on step (1, 1).
    std::vector<bool> FObjectKnown;
    std::vector<TPixelBox> FObjectExtents;
    // The picture each object shows there, with its transparency.
    std::vector<QImage> FObjectImages;
    // The cells' pictures at the size the view shows them.
    mutable TCellPictures FCellPictures;
};
