/*
 * Keeps its scene object alive across scene changes by marking it on enable.
 */
#include "app/bootstrap/KeepAcrossScenes.h"

#include "platform/engine/SceneObject.h"

void KeepAcrossScenes::OnEnable() { sceneObject().DontDestroyOnLoad(); }
