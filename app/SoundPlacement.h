#pragma once
// The map tool of the sound page: the right button creates a sound effect on
// the pressed step through the sound dialog, the left button grabs the sound
// standing on the step and drags it.

#include <functional>

#include "TZone.h"

class QObject;
class TFenetreEditionBruitage;
class TListeIcone;
class TObjetScene;
class TTreeView;

class TSoundPlacement {
public:
    // Scene is the window's current scene (read at each call); Dialog the
    // window's sound dialog; MouseMoveHandler the window's drag in progress;
    // ZonePaint repaints the map.
    TSoundPlacement(TObjetScene* const& Scene, TTreeView* ArbreBruitage, const TListeIcone& Icons,
                    TFenetreEditionBruitage& Dialog, TMouseMoveEvent& MouseMoveHandler,
                    std::function<void()> ZonePaint);

    // A press on the map pixel (X, Y).
    void SoundMouseDown(Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    // The sound selected in ArbreBruitage jumps to the step under the pointer.
    void SoundDragMove(QObject* Sender, TShiftState Shift, int X, int Y);

private:
    // Shows the sound dialog preset for a new sound; adds the sound on OK.
    void CreateSound(int Col, int Row);

    TObjetScene* const& FScene;
    TTreeView* FArbreBruitage;
    const TListeIcone& FIcons;
    TFenetreEditionBruitage& FDialog;
    TMouseMoveEvent& FMouseMoveHandler;
    std::function<void()> FZonePaint;
};
