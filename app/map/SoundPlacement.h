#pragma once
// The map tool of the sound page: the left button grabs the sound effect
// standing on the pressed step and drags it, the right button creates one on
// that step through the sound dialog. The sound pressed becomes the selected
// sound, and the drag acts on the selected sound. A left drag from a step
// where no sound stands draws a rubber band that selects the sounds in it;
// Ctrl+click adds or removes one sound, and a press on one of several
// selected sounds drags them all.

#include <functional>

#include "map/ItemSelection.h"

class TBruitage;
class TFenetreEditionBruitage;
class TScenarioDocument;

class TSoundPlacement : public TItemTool {
public:
    // FocusTree gives the sound tree the focus, DeleteSelected deletes what
    // it has selected by its rules.
    TSoundPlacement(TScenarioDocument& Document, TFenetreEditionBruitage& Dialog, std::function<void()> FocusTree,
                    std::function<void()> DeleteSelected);

    void MousePressed(const TMapMouseEvent& Event) override;
    void MouseMoved(const TMapMouseEvent& Event) override { SoundDragMove(Event); }
    // The selected sound jumps to the step under the pointer; sounds
    // selected together follow it step by step; the rubber band reaches to it.
    void SoundDragMove(const TMapMouseEvent& Event);
    bool Nudge(QPoint Delta, QPoint Last) override;
    bool DeleteSelected() override;
    // Each sound's step filled in red, its radius hatched and the ring of
    // its fade; outlined in black, in yellow for the selected sounds; the
    // rubber band.
    void DrawOverlay(QPainter& Canvas, const TMapViewport& Viewport, const TObjetScene& Scene) const override;
    TMapLayer Layer() const override { return TMapLayer::Sounds; }


private:
    // Asks for a new sound's values in the dialog and adds it on the step.
    void CreateSound(int Col, int Row);

    TScenarioDocument& FDocument;
    TFenetreEditionBruitage& FDialog;
    std::function<void()> FFocusTree;
    std::function<void()> FDeleteSelected;
};
