// The container every configuration table uses. A table is a one-liner:
//
//   class ItemsTemplateData final
//       : public TemplateData<ItemsTemplate, ItemsTemplateData, "Config/ItemsTemplateData"> {};
//
// and is read as ItemsTemplateData::Instance()->Tem("Dress"). Rows are shared:
// a row (or a whole container) taken before a Reload stays valid after it.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/config_constants.h"
#include "engine/log.h"
#include "engine/serialize.h"

// A string literal usable as a template argument (the table's default path).
template <size_t N>
struct TablePath {
  char value[N]{};
  constexpr TablePath(const char (&text)[N]) { std::copy_n(text, N, value); }
  constexpr std::string_view view() const { return {value, N - 1}; }
};

// One bucket of a table's index: the rows in the order the content stores
// them, findable by key.
template <class Row>
class TableBucket {
 public:
  using RowPtr = std::shared_ptr<const Row>;

  RowPtr Find(const std::string& key) const {
    auto it = byKey_.find(key);
    return it == byKey_.end() ? nullptr : rows_[it->second];
  }
  const std::vector<RowPtr>& rows() const { return rows_; }
  size_t size() const { return rows_.size(); }
  // False (and nothing added) when a row with the same key is already here.
  bool Add(RowPtr row) {
    if (!byKey_.emplace(row->key, rows_.size()).second) return false;
    rows_.push_back(std::move(row));
    return true;
  }

 private:
  std::vector<RowPtr> rows_;
  std::unordered_map<std::string, size_t> byKey_;
};

// What the containers share beyond their row type.
class TemplateDataBase {
 public:
  static constexpr const char* kEnglishBucket = "english";

 protected:
  // Loads the table at `path` and hands every record to `readRow`, which may
  // throw engine::SerializeError for a field of the wrong type. A record that
  // is not a record, or that throws, is skipped with one error line naming
  // the table, the row and the field. False, with the table's error logged,
  // when the file is missing or is not a JSON array.
  static bool LoadRows(std::string_view path, const std::function<void(engine::Archive&)>& readRow);
  static void LogDuplicateKey(const std::string& path, const std::string& key);
  static std::string JoinKey(std::initializer_list<std::string_view> parts);
  // The parts each followed by ":".
  static std::string JoinPrefix(std::initializer_list<std::string_view> parts);
  // Whether key + ":" begins with `prefix`.
  static bool MatchesPrefix(std::string_view key, std::string_view prefix);
};

template <class... Parts>
concept KeyParts = sizeof...(Parts) >= 1 && (std::convertible_to<const Parts&, std::string_view> && ...);

template <class Row, class Derived, TablePath kDefaultPath>
class TemplateData : public TemplateDataBase {
 public:
  using RowPtr = std::shared_ptr<const Row>;
  using Bucket = TableBucket<Row>;
  // Bucket name -> bucket. Holds the single "english" bucket, or nothing when
  // the table has a duplicate key.
  using Index = std::map<std::string, Bucket, std::less<>>;

  // The records, in the order the content stores them.
  std::vector<RowPtr> data;

  static constexpr std::string_view DefaultPath() { return kDefaultPath.view(); }

  // The loaded table; when none is loaded, loads the default path first. After
  // a failed load this is an empty table (and the next call tries again).
  static std::shared_ptr<const Derived> Instance() {
    if (!instance_) Reload(DefaultPath());
    if (instance_) return instance_;
    static const std::shared_ptr<const Derived> empty = std::make_shared<const Derived>();
    return empty;
  }

  // Loads the table at `path` and makes it the Instance. An empty path logs
  // "Error Empty Path" and changes nothing; a path that yields no table
  // leaves no Instance loaded.
  static bool Reload(std::string_view path) {
    if (path.empty()) {
      engine::Debug::LogError("Error Empty Path");
      return false;
    }
    auto loaded = std::make_shared<Derived>();
    TemplateData& table = *loaded;
    bool ok = LoadRows(path, [&table](engine::Archive& ar) {
      auto row = std::make_shared<Row>();
      row->Serialize(ar);
      table.data.push_back(std::move(row));
    });
    if (!ok) {
      instance_.reset();
      return false;
    }
    table.path_ = std::string(path);
    instance_ = std::move(loaded);
    return true;
  }

  static bool IsLoaded() { return instance_ != nullptr; }
  // Forgets the loaded table, as at process start.
  static void ResetForTests() { instance_.reset(); }

  // The resource path this table was loaded from ("" for the empty table).
  const std::string& path() const { return path_; }

  // The index, built on first use.
  const Index& msData() const {
    if (!indexBuilt_) {
      indexBuilt_ = true;
      BuildIndex();
    }
    return index_;
  }

  // The row whose key is the parts joined with ":", or nullptr.
  template <class... Parts>
  requires KeyParts<Parts...> RowPtr Tem(const Parts&... parts)
  const {
    const std::string key = JoinKey({std::string_view(parts)...});
    const Index& index = msData();
    const std::string& custom = ConfigConstants::customKey;
    if (!custom.empty()) {
      if (auto it = index.find(custom); it != index.end()) {
        if (RowPtr row = it->second.Find(key)) return row;
      }
    }
    if (auto it = index.find(CurrentLanguageBucket()); it != index.end()) {
      if (RowPtr row = it->second.Find(key)) return row;
    }
    auto it = index.find(kEnglishBucket);
    return it == index.end() ? nullptr : it->second.Find(key);
  }

  // Every row, in index order, whose key is the parts or begins with the
  // parts followed by ":" (level3 matches level3 and level3:x, not level30).
  template <class... Parts>
  requires KeyParts<Parts...> std::vector<RowPtr> Lis(const Parts&... parts)
  const {
    const std::string prefix = JoinPrefix({std::string_view(parts)...});
    std::vector<RowPtr> rows;
    const Bucket* bucket = ChooseBucket();
    if (!bucket) return rows;
    for (const RowPtr& row : bucket->rows()) {
      if (MatchesPrefix(row->key, prefix)) rows.push_back(row);
    }
    return rows;
  }

 private:
  const Bucket* ChooseBucket() const {
    const Index& index = msData();
    const std::string& custom = ConfigConstants::customKey;
    if (!custom.empty()) {
      if (auto it = index.find(custom); it != index.end()) return &it->second;
    }
    if (auto it = index.find(CurrentLanguageBucket()); it != index.end()) return &it->second;
    auto it = index.find(kEnglishBucket);
    return it == index.end() ? nullptr : &it->second;
  }

  void BuildIndex() const {
    Bucket english;
    for (const RowPtr& row : data) {
      if (!english.Add(row)) {
        LogDuplicateKey(path_, row->key);
        return;  // no index: every lookup in this table fails
      }
    }
    index_.emplace(kEnglishBucket, std::move(english));
  }

  static inline std::shared_ptr<const Derived> instance_;

  std::string path_;
  mutable bool indexBuilt_ = false;
  mutable Index index_;
};
