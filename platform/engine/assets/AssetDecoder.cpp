/*
 * Chooses the decoder by the entry's kind alone and hands it the path along with the bytes. Faults
 * leave as exceptions, so there is no null result to test for here.
 */
#include "platform/engine/assets/AssetDecoder.h"

#include <stdexcept>
#include <string>

#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/assets/ObjectTemplate.h"
#include "platform/engine/assets/SceneAsset.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/assets/Texture2D.h"

namespace engine {

std::shared_ptr<Asset> AssetDecoder::Decode(const BundleEntry& entry, AssetBytes bytes) {
    switch (entry.kind) {
        case AssetKind::Text:
            return std::make_shared<TextAsset>(entry.path, std::move(bytes));
        case AssetKind::Audio:
            return AudioClip::Decode(entry.path, bytes);
        case AssetKind::Texture:
            return Texture2D::Decode(entry.path, bytes);
        case AssetKind::Template:
            return ObjectTemplate::Parse(entry.path, bytes.chars());
        case AssetKind::Scene: {
            SceneDescription d;
            // The scene parser is given only characters and cannot name the asset, so the path is
            // added here: "bad line" in a.scene becomes "scene asset a.scene: bad line".
            try {
                d = SceneDescription::Parse(bytes.chars());
            } catch (const std::runtime_error& e) {
                throw std::runtime_error("scene asset " + entry.path + ": " + e.what());
            }
            return std::make_shared<SceneAsset>(entry.path, std::move(d), bytes.size());
        }
    }
    // Reached only by a kind value that matches no case above.
    throw std::runtime_error("asset " + entry.path + ": unknown kind");
}

}  // namespace engine
