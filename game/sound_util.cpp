/*
 * Turns a sound key into a SoundBaseInfo copied from its table row and hands it to QSSound2D,
 * which does the playing. Playing by key and TryLoadSoundAsset go through GetSoundInfo and stop
 * early without a row, while the stop and query calls pass the key on with no lookup.
 * LoadAudioClip stands apart: it takes a content path and runs as a coroutine.
 */
#include "game/sound_util.h"

#include "content/resources_manager.h"
#include "core/config_tables.h"
#include "engine/audio_clip.h"
#include "engine/log.h"
#include "engine/random.h"

std::optional<SoundBaseInfo> SoundUtil::GetSoundInfo(const std::string& key) {
  std::shared_ptr<const SoundTemplate> row = SoundTemplateData::Instance()->Tem(key);
  if (!row) {
    engine::Debug::LogWarning("SoundUtil: the sound table has no row for key \"" + key + "\"");
    return std::nullopt;
  }
  // The row is shared and const, so callers get a copy they can change.
  SoundBaseInfo info;
  info.Key = row->key;
  info.Delay = row->Delay;
  info.Volume = row->Volume;
  info.IsLoop = row->IsLoop;
  info.MutexSoundID = row->MutexSoundID;
  info.MutexAndStopSoundID = row->MutexAndStopSoundID;
  info.Name = row->Name;
  return info;
}

int SoundUtil::PlaySoundEffect(const std::string& key) {
  std::optional<SoundBaseInfo> info = GetSoundInfo(key);
  return info ? QSSound2D::PlaySoundEffect(*info) : -1;
}

int SoundUtil::PlaySoundEffect(const std::string& key, float delayTime, bool isLoop) {
  std::optional<SoundBaseInfo> info = GetSoundInfo(key);
  if (!info) return -1;
  // Overrides this call's copy only; the table row keeps its own delay and looping.
  info->Delay = delayTime;
  info->IsLoop = isLoop;
  return QSSound2D::PlaySoundEffect(*info);
}

void SoundUtil::PlayBackground(const std::string& key) {
  if (std::optional<SoundBaseInfo> info = GetSoundInfo(key)) QSSound2D::PlayBackground(*info);
}

bool SoundUtil::IsPlaySoundEffect(const std::string& key) { return QSSound2D::IsPlaySoundEffect(key); }
void SoundUtil::StopSoundEffect(const std::string& key) { QSSound2D::StopSoundEffect(key); }
void SoundUtil::StopBackground() { QSSound2D::StopBackgroundMusic(); }
void SoundUtil::StopAllSoundEffect() { QSSound2D::StopAllEffect(true); }
void SoundUtil::Mute(bool mute) { QSSound2D::SetMute(mute); }

std::shared_ptr<engine::AudioClip> SoundUtil::TryLoadSoundAsset(const std::string& key) {
  std::optional<SoundBaseInfo> info = GetSoundInfo(key);
  if (!info) return nullptr;
  std::vector<std::string> parts;
  size_t start = 0;
  // Name may hold several clips split by colons: "a:b:c" gives "a" and "b" here, and the last
  // piece is added after the loop.
  for (size_t at = info->Name.find(':'); at != std::string::npos; at = info->Name.find(':', start)) {
    parts.push_back(info->Name.substr(start, at - start));
    start = at + 1;
  }
  // Runs even without a colon, so parts has at least one entry and the random pick has something
  // to index.
  parts.push_back(info->Name.substr(start));
  const std::string& name =
      parts[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(parts.size())))];
  // An empty Name or a stray colon, as in "a:", can yield an empty pick, which loads nothing.
  return name.empty() ? nullptr : QSSound2D::TryLoadAudioClip(name);
}

// name is taken by value because the coroutine still uses it after a co_await, when a caller's
// string could be gone.
engine::Routine SoundUtil::LoadAudioClip(std::string name,
                                         std::function<void(std::shared_ptr<engine::AudioClip>)> onLoaded) {
  std::shared_ptr<engine::AudioClip> clip = ResourcesManager::Load<engine::AudioClip>(name, true);
  if (!clip) {
    engine::Debug::LogWarning("SoundUtil: no audio clip at \"" + name + "\"");
  } else {
    const std::string clipName = clip->assetPath().empty() ? name : clip->assetPath();
    if (clip->loadState() != engine::AudioDataLoadState::Loaded) {
      clip->LoadAudioData();
      engine::Debug::Log(std::string("Try Loading Data: ") + engine::ToString(clip->loadState()) +
                         "  name: " + name);
    }
    engine::Debug::LogError(clipName + ".loadState = " + engine::ToString(clip->loadState()));
    while (clip->loadState() == engine::AudioDataLoadState::Loading) co_await engine::NextFrame{};
    // The wait ends on any state other than Loading, so a failed load gets here too.
    engine::Debug::Log(clipName + ".loadState end = " + engine::ToString(clip->loadState()));
  }
  // Called for a missing clip as well, and loadState is not checked again, so a non-null clip may
  // still lack its data.
  if (onLoaded) onLoaded(clip);
}
