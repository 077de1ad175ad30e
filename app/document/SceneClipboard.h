#pragma once
// Scene fragments on the clipboard: a copy offers the fragment's JSON text
// (SceneFragmentToJson) under the fragment's own MIME type and as plain
// text, and a paste takes a fragment from either, read as any text from
// outside is (ParseJson, then SceneFragmentFromJson): from this editor or
// another one running, from a script or a text file.

#include <QString>
#include <memory>

class QByteArray;
class QMimeData;
struct TSceneFragment;

// "application/x-rpg-scene-fragment".
QString FragmentMimeType();

// The fragment's text under both types, for the clipboard.
std::unique_ptr<QMimeData> FragmentMimeData(const TSceneFragment& Fragment);

// Whether Data may hold a fragment: it has the fragment's type, or text
// that opens as a JSON object does (after blanks and a byte order mark).
bool MayHoldFragment(const QMimeData* Data);

// Reads the fragment that Data holds under its own type, else as text,
// into Fragment. False, with Why telling the status bar why, when Data
// holds none or the text is refused; Fragment is then not to be used.
bool ReadFragment(const QMimeData* Data, TSceneFragment& Fragment, QString& Why);
// The same for UTF-8 text.
bool ReadFragmentText(const QByteArray& Text, TSceneFragment& Fragment, QString& Why);
