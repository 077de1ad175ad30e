#pragma once
// Filling and finding in the lists of the tool pages: the decors object tree,
// the library's decors tree, the action list and the sound tree. A tree has
// group nodes (no data, text = the group name) and item nodes (the object as
// their data); a group node is made with the first item of its group, and an
// item without a group stands at the root.

#include <QString>
#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class TAction;
class TBruitage;
class TDecorsContainer;
class TListeIcone;
class TObjetDecors;
class TObjetScene;

// "Arbre-3" for the decors code Arbre and the code 3; "Arbre" without a code.
QString ObjectNodeText(const TObjetDecors& Obj);
// The sound's code, or its file name when the code is empty.
QString SoundNodeText(const TBruitage& Sound);

// The first node from the top, at any level, that has no data and whose text
// is Name exactly (letter case counts), or nullptr.
QTreeWidgetItem* FindGroupNode(const QTreeWidget* Tree, const std::string& Name);
// The last root group node named Name that has no child, or nullptr.
QTreeWidgetItem* EmptyGroupNode(const QTreeWidget* Tree, const std::string& Name);
// Why Delete leaves a group node with Members items: "Le groupe "Foret"
// n'est pas supprimé : il contient 2 objets (...)", Noun naming the items
// ("objet", "bruitage") and Advice what to do first.
QString GroupKeptText(const QString& Group, int Members, const QString& Noun, const QString& Advice);
// The node whose data is Data, among the root nodes and their children, or nullptr.
QTreeWidgetItem* FindNodeByData(const QTreeWidget* Tree, const void* Data);
// The nodes whose data are Data, among the root nodes and their children, in
// the order of Data; data without a node has none.
std::vector<QTreeWidgetItem*> FindNodesOf(const QTreeWidget* Tree, const std::vector<const void*>& Data);
template <class T>
std::vector<QTreeWidgetItem*> FindNodesByData(const QTreeWidget* Tree, const std::vector<T*>& Items)
{
    return FindNodesOf(Tree, std::vector<const void*>(Items.begin(), Items.end()));
}

// The node of Group, made as the last root node when it is missing; nullptr
// for an empty group.
QTreeWidgetItem* GroupNodeFor(QTreeWidget* Tree, const std::string& Group, const TListeIcone& Icons);
// Adds the object's node under the node of its group (made at the end of
// the root level when missing), or at the end of the root level.
QTreeWidgetItem* AddObjectNode(QTreeWidget* Tree, TObjetDecors* Obj, const TListeIcone& Icons);
// Adds the objects' nodes in one go, as AddObjectNode for each in order would.
void AddObjectNodes(QTreeWidget* Tree, const std::vector<TObjetDecors*>& Objects, const TListeIcone& Icons);
// Rebuilds Tree from the scene's decors objects, in the scene's order.
void FillObjectTree(QTreeWidget* Tree, const TObjetScene& Scene, const TListeIcone& Icons);
// Adds the nodes of the library's decors, in the library's order, by group.
void FillDecorsTree(QTreeWidget* Tree, const TDecorsContainer& Library, const TListeIcone& Icons);

// Writes an action's row: its code, then its label; the action is the row's data.
void FillActionItem(QTreeWidgetItem* Item, TAction* Action);
// Rebuilds the list with one row per action of the scene, in order.
void FillActionList(QTreeWidget* List, const TObjetScene& Scene);

QTreeWidgetItem* AddSoundNode(QTreeWidget* Tree, TBruitage* Sound, const TListeIcone& Icons);
// Rebuilds Tree from the scene's sound effects, in order.
void FillSoundTree(QTreeWidget* Tree, const TObjetScene& Scene, const TListeIcone& Icons);

// The texts a list's filter looks in (TListFilter::TItemKey), for a node's
// data: a decors object's name ("ARBRE-Arbre-3") and group, a library
// decors' code and group, an action's code, caption and object code, a
// sound's code, file name and group.
void ObjectFilterKey(const void* Data, std::string& Key);
void DecorsFilterKey(const void* Data, std::string& Key);
void ActionFilterKey(const void* Data, std::string& Key);
void SoundFilterKey(const void* Data, std::string& Key);
