#pragma once
// The scenario model: scenario, scenes and what they hold.

#include "ScenarioCheck.h"
#include "SceneObjects.h"
#include "TObjetScenario.h"
#include "TObjetScene.h"
#include "TSceneRenderer.h"
