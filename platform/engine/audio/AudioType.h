#pragma once
// The encoding of audio data a clip is loaded from.
namespace engine {

enum class AudioType { Unknown, Wav, OggVorbis, Mpeg };

}  // namespace engine
