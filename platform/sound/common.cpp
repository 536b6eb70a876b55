/*
 * Plays sounds by key: a key leads to a row of a fixed table, the row to a clip name, and the clip
 * goes to QSSound2D, which returns an id. The last id of each key is remembered, so stopping,
 * pausing, resuming and asking by key work through that id. Effects and music obey separate
 * switches. Rows may also forbid a sound while another plays, or stop others first.
 */
#include "platform/sound/common.h"

#include <cstdio>

#include "content/setting_asset.h"
#include "engine/audio_clip.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/run_state.h"
#include "platform/sound/qs_sound2d.h"
#include "platform/sound/sound_text.h"

namespace {

std::map<std::string, Common::SoundTemplate> BuildTable() {
  std::map<std::string, Common::SoundTemplate> table;
  // The row copies the key before the map takes it over by move. emplace keeps an existing row, so
  // a key added twice retains its first entry.
  auto add = [&table](std::string key, std::string name, bool loop = false) {
    Common::SoundTemplate row;
    row.key = key;
    row.Name = std::move(name);
    row.IsLoop = loop;
    table.emplace(std::move(key), std::move(row));
  };
  add("Common:button", "button");
  add("Common:start", "start");
  for (int i = 1; i <= 12; ++i) {
    // Room for two digits and the terminating zero. A count above 99 would be cut off by snprintf.
    char number[3];
    std::snprintf(number, sizeof number, "%02d", i);
    // For i = 3 this adds "Common:jump03" playing "charging03". Only number 12 loops.
    add(std::string("Common:jump") + number, std::string("charging") + number, i == 12);
  }
  for (int i = 1; i <= 3; ++i) add("Common:fall0" + std::to_string(i), "fall0" + std::to_string(i));
  for (int i = 1; i <= 7; ++i) add("Common:bonus" + std::to_string(i), "bonus" + std::to_string(i));
  add("Common:coin", "charge");
  add("SFX:bingo", "coin");
  // Must follow the add above: on a missing key, operator[] would create a blank row, and the
  // later add would not replace it. The rule refuses bingo while the score sound plays, but not
  // the other way round.
  table["SFX:bingo"].MutexSoundID = "SFX:score";
  add("SFX:score", "record");
  add("Map:rains", "rains");
  add("Map:snow", "flower");
  add("Map:flower", "snow");
  return table;
}

// One of the ':'-separated names, chosen uniformly; "" when that one is empty.
std::string PickPart(const std::string& names) {
  const std::vector<std::string> parts = sound_text::Split(names, ':');
  // Relies on Range leaving out its upper bound: with three names the index has to be 0, 1 or 2.
  return parts[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(parts.size())))];
}

}  // namespace

const std::map<std::string, Common::SoundTemplate>& Common::Dic() {
  static const std::map<std::string, SoundTemplate> table = BuildTable();
  return table;
}

// The pointer leads into the static table, which is not changed after it is built, so it stays
// valid while the program runs.
const Common::SoundTemplate* Common::Find(const std::string& key) {
  auto it = Dic().find(key);
  return it == Dic().end() ? nullptr : &it->second;
}

bool Common::SoundOn() { return !soundSwitch || soundSwitch(); }
bool Common::MusicOn() { return !musicSwitch || musicSwitch(); }

// The id is that of the key's latest started play and remains here after the sound has ended.
// Whether it still sounds has to be asked of QSSound2D.
int Common::IdOf(const std::string& soundKey) {
  auto it = s_soundIds.find(soundKey);
  return it == s_soundIds.end() ? -1 : it->second;
}

const std::string& Common::LocalizationAudioPath() {
  // The language is read once and the path is kept, so a different language in the settings takes
  // effect here only after ResetStatics. Without a settings record English is used.
  if (!s_localization_audio_path) {
    std::shared_ptr<SettingAsset> settings = SettingReader::Record();
    const SystemLanguage language = settings ? settings->Language : SystemLanguage::English;
    s_localization_audio_path = s_default_audio_path + SystemLanguageName(language) + "/";
  }
  return *s_localization_audio_path;
}

int Common::PlaySoundEffect(const std::string& soundKey) {
  if (!SoundOn()) return -1;
  const SoundTemplate* row = Find(soundKey);
  if (!row) {
    engine::Debug::LogWarning("not found SoundEffect key:" + soundKey);
    return -1;
  }
  return PlaySoundEffect(soundKey, row->Delay, row->IsLoop, row->Volume, false, row);
}

int Common::PlaySoundEffect(const std::string& soundKey, float delay, bool isLoop, float volume,
                            bool bOneShot, const SoundTemplate* st) {
  if (!SoundOn()) return -1;
  if (!st) st = Find(soundKey);
  if (!st) {
    engine::Debug::LogWarning("not found SoundEffect key:" + soundKey);
    return -1;
  }
  const std::string name = PickPart(st->Name);
  if (name.empty()) {
    engine::Debug::LogWarning(sound_text::kNoClipInDescription + soundKey);
    return -1;
  }
  // Refusal is tested before anything is stopped, so a sound that may not play leaves the others
  // running.
  for (const std::string& key : sound_text::Keys(st->MutexSoundID)) {
    if (IsPlaySoundEffect(key)) {
      engine::Debug::Log(sound_text::kRefusedByMutex + soundKey);
      return -1;
    }
  }
  for (const std::string& key : sound_text::Keys(st->MutexAndStopSoundID)) StopSoundEffect(key);

  const std::string localized = LocalizationAudioPath() + name;
  const std::string plain = s_default_audio_path + name;
  // The clip in the language folder wins, and the common folder serves sounds that have no
  // localised version.
  std::shared_ptr<engine::AudioClip> clip = engine::Resources::Load<engine::AudioClip>(localized);
  if (!clip) clip = engine::Resources::Load<engine::AudioClip>(plain);
  if (!clip) {
    engine::Debug::LogWarning(sound_text::Format2(sound_text::kClipNotFound, localized, plain));
    return -1;
  }

  SoundBaseInfo info;
  // Key and Name both carry the chosen clip name. The link back to the sound key exists only in
  // s_soundIds.
  info.Key = name;
  info.Name = name;
  if (bOneShot) {
    info.Volume = volume;
    QSSound2D::PlayEffectOneShot(clip, info);
    // A one-shot has no id to hand out, so -1 is the normal result here. Delay and looping are not
    // passed on either.
    return -1;
  }
  info.Volume = volume;
  info.Delay = delay;
  info.IsLoop = isLoop;
  const int id = QSSound2D::PlayEffect(clip, info);
  // A second play of the same key replaces the first id, after which calls by key reach only the
  // newer one. A failed play keeps the older id.
  if (id != -1) s_soundIds[soundKey] = id;
  return id;
}

void Common::PlaySoundEffectOneShot(const std::string& soundKey) {
  if (!SoundOn()) return;
  const SoundTemplate* row = Find(soundKey);
  if (!row) {
    engine::Debug::LogWarning("not found SoundEffect key:" + soundKey);
    return;
  }
  // Takes the common path, so the refusal and stop rules of the row hold for one-shots too.
  PlaySoundEffect(soundKey, row->Delay, row->IsLoop, row->Volume, true, row);
}

void Common::StopSoundEffect(const std::string& soundKey) {
  if (const int id = IdOf(soundKey); id != -1) QSSound2D::StopEffect(id, true);
}
void Common::StopSoundEffect(int soundId) { QSSound2D::StopEffect(soundId, true); }

bool Common::IsPlaySoundEffect(const std::string& soundKey) {
  const int id = IdOf(soundKey);
  return id != -1 && QSSound2D::IsPlaying(id);
}
bool Common::IsPlaySoundEffect(int soundId) { return QSSound2D::IsPlaying(soundId); }

void Common::PauseEffect(const std::string& soundKey) {
  if (const int id = IdOf(soundKey); id != -1) QSSound2D::PauseEffect(id);
}
void Common::PauseEffect(int soundId) { QSSound2D::PauseEffect(soundId); }

void Common::ResumeEffect(const std::string& soundKey) {
  if (const int id = IdOf(soundKey); id != -1) QSSound2D::ResumeEffect(id);
}
void Common::ResumeEffect(int soundId) { QSSound2D::ResumeEffect(soundId); }

void Common::PlayBackground(const std::string& key) {
  if (!MusicOn()) return;
  const SoundTemplate* row = Find(key);
  if (!row) {
    engine::Debug::LogWarning("not found Background key:" + key);
    return;
  }
  // The choice among several names is made here and QSSound2D receives a single one. Only the
  // volume is taken from the row; delay and fades keep the defaults of SoundBaseInfo.
  const std::string name = PickPart(row->Name);
  SoundBaseInfo info;
  info.Key = name;
  info.Name = name;
  info.Volume = row->Volume;
  QSSound2D::PlayBackground(info);
}

void Common::ResetStatics() {
  soundSwitch = {};
  musicSwitch = {};
  s_soundIds.clear();
  s_localization_audio_path.reset();
}

TN_RUN_STATE("Common", [] { Common::ResetStatics(); });
