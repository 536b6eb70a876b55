// The settings store's reads, writes and batches. Opening a file (checks,
// read-only copies, setting a damaged file aside) is in prefs_open.cpp.
#include "engine/prefs.h"
#include "engine/char_conv.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "engine/log.h"
#include "engine/prefs_impl.h"

namespace engine {

using prefs_detail::Use;

namespace {

// int64's maximum, 2^63 - 1, has no exact double and would round up to this value, so the range
// test in SaturatingRound uses 2^63 itself with >=.
constexpr double kInt64Edge = 9223372036854775808.0;  // 2^63

// llround has no defined result outside int64, so both ends are cut off first. Halves round away
// from zero: 2.5 gives 3 and -2.5 gives -3. NaN passes both tests, so callers must rule it out.
int64_t SaturatingRound(double v) {
  if (v >= kInt64Edge) return std::numeric_limits<int64_t>::max();
  if (v <= -kInt64Edge) return std::numeric_limits<int64_t>::min();
  return std::llround(v);
}

// The number a text holds, spaces around it allowed; nullopt otherwise.
std::optional<int64_t> NumberInText(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // Without this exit, strtod below would consume all zero characters of an empty text and report
  // the number 0.
  if (text.empty()) return std::nullopt;
  const char* end = text.data() + text.size();
  int64_t whole = 0;
  auto [at, ec] = engine::from_chars(text.data(), end, whole);
  // Whole numbers stay exact here: 9007199254740993 (2^53 + 1) would lose its last digit as a
  // double. "12.0" stops at the dot and too many digits set an error, so both go on to strtod.
  if (ec == std::errc() && at == end) return whole;
  // Not a whole number: a decimal one ("1.5e3", "12.0"), rounded; a number
  // beyond double's range saturates, the text "inf" holds no number.
  const std::string copy(text);
  char* stop = nullptr;
  errno = 0;
  const double real = std::strtod(copy.c_str(), &stop);
  // The whole text must be consumed: "12abc" and "1 500" hold no number, nor does text with a zero
  // byte inside, where strtod stops early.
  if (stop != copy.c_str() + copy.size() || std::isnan(real)) return std::nullopt;
  // Overflow and a spelled-out infinity both return infinity; only errno tells them apart. "1e400"
  // sets ERANGE and saturates, "inf" does not and is refused. That is why errno is cleared before
  // the call.
  if (std::isinf(real) && errno != ERANGE) return std::nullopt;
  return SaturatingRound(real);
}

}  // namespace

// Statements are finalized first because sqlite3_close_v2 keeps a connection alive while any
// remain. PrefsStore::Open relies on a failed attempt having let go of the file before it renames
// it.
PrefsStore::Impl::~Impl() {
  update.reset();
  insert.reset();
  get.reset();
  has.reset();
  erase.reset();
  eraseAll.reset();
  if (db) sqlite3_close_v2(db);
}

bool PrefsStore::Impl::Prepare(Statement& out, const char* sql) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
  // On failure SQLite leaves s null, so `out` ends up empty rather than holding an older
  // statement.
  out.reset(s);
  return rc == SQLITE_OK;
}

// Unusable lets PrefsStore::Open move an existing file aside, while Unavailable leaves it in
// place. The message comes from the connection's latest error, so call this before anything else
// uses the connection.
PrefsStore::Impl::Failure PrefsStore::Impl::Classify(int rc, std::string& problem) {
  problem = Error();
  // Extended codes keep the primary one in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
  // 0xff is 5, SQLITE_BUSY.
  int primary = rc & 0xff;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM)
    return Failure::Unavailable;
  return Failure::Unusable;
}

void PrefsStore::Impl::Write(Use& use, const std::string& what, const std::string& key) {
  int rc = sqlite3_step(*use);
  if (rc != SQLITE_DONE) Debug::LogError("Could not " + what + " in " + where + ": " + Error());
  // The write hook runs after a failed statement too; the commit hook needs a successful one.
  if (writeHook) writeHook(key);
  if (rc == SQLITE_DONE) Committed();
}

void PrefsStore::Impl::Committed() {
  // Inside a batch this stays silent, and EndBatch calls it again once the depth is back to 0.
  if (batchDepth == 0 && commitHook) commitHook();
}

// An update of the key's rows, or a new row when there is none: works on any
// table with the three columns, whatever its keys and indexes.
void PrefsStore::Impl::Put(const std::string& key, const char* type,
                           const std::function<void(sqlite3_stmt*, int)>& bind) {
  const std::string what = "store setting '" + key + "'";
  {
    Use use(update);
    use.Text(1, key);
    sqlite3_bind_text(*use, 2, type, -1, SQLITE_STATIC);
    bind(*use, 3);
    if (sqlite3_step(*use) != SQLITE_DONE) {
      Debug::LogError("Could not " + what + " in " + where + ": " + Error());
      if (writeHook) writeHook(key);
      return;
    }
  }
  // SQLite counts matched rows even if their values stay the same, so 0 means the key is absent.
  // The count is read before the hook, which could run another write and change it.
  if (sqlite3_changes(db) > 0) {
    if (writeHook) writeHook(key);
    Committed();
    return;
  }
  Use use(insert);
  use.Text(1, key);
  sqlite3_bind_text(*use, 2, type, -1, SQLITE_STATIC);
  bind(*use, 3);
  Write(use, what, key);
}

// On true the statement still stands on its row, so the caller can read the value from column 1
// until its Use ends. A missing key returns false without a log line.
bool PrefsStore::Impl::Find(Use& use, const std::string& key, const char* type, int columnType) {
  use.Text(1, key);
  int rc = sqlite3_step(*use);
  if (rc == SQLITE_DONE) return false;
  if (rc != SQLITE_ROW) {
    Debug::LogError("Could not read setting '" + key + "' from " + where + ": " + Error());
    return false;
  }
  auto stored = reinterpret_cast<const char*>(sqlite3_column_text(*use, 0));
  // Both the type label and the storage class must match: a row labelled "int" that holds text
  // counts as not found.
  return stored && std::string_view(stored) == type && sqlite3_column_type(*use, 1) == columnType;
}

void PrefsStore::Impl::BeginBatch() {
  if (batchDepth++ > 0) return;
  // IMMEDIATE takes the write lock now, so a lock conflict shows up here and not at a later write.
  // Nested batches only raise the depth and join this transaction.
  batchOpen = Exec("BEGIN IMMEDIATE");
  if (!batchOpen)
    Debug::LogError("Could not begin a batch of settings in " + where + ": " + Error() +
                    "; its writes commit one by one");
}

void PrefsStore::Impl::EndBatch() {
  // The depth drops before Committed is called, since that fires the hook only at depth 0.
  if (--batchDepth > 0) return;
  if (!batchOpen) {  // its writes were committed one by one
    Committed();
    return;
  }
  batchOpen = false;
  if (Exec("COMMIT")) {
    Committed();
    return;
  }
  Debug::LogError("Could not commit a batch of settings in " + where + ": " + Error() +
                  "; none of its writes were kept");
  // A failed COMMIT can leave the transaction open, which would swallow later writes and make the
  // next BEGIN fail.
  Exec("ROLLBACK");
}

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PrefsStore::~PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::Wrap(std::unique_ptr<Impl> impl) {
  return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
}

const std::filesystem::path& PrefsStore::path() const { return impl_->file; }
bool PrefsStore::saves() const { return impl_->saves; }
void PrefsStore::SetWriteHook(std::function<void(const std::string&)> hook) {
  impl_->writeHook = std::move(hook);
}
void PrefsStore::SetCommitHook(std::function<void()> hook) { impl_->commitHook = std::move(hook); }

PrefsStore::Batch::Batch(PrefsStore& store) : store_(store) { store_.impl_->BeginBatch(); }
PrefsStore::Batch::~Batch() { store_.impl_->EndBatch(); }

void PrefsStore::SetInt(const std::string& key, int32_t value) {
  impl_->Put(key, "int", [value](sqlite3_stmt* s, int i) { sqlite3_bind_int(s, i, value); });
}

void PrefsStore::SetFloat(const std::string& key, float value) {
  // SQLite turns a bound NaN into NULL, which the value column's NOT NULL rule rejects. Returning
  // here keeps the key's earlier value and calls no hook.
  if (std::isnan(value)) {
    Debug::LogWarning("Setting '" + key + "' was not stored: NaN is not a storable number");
    return;
  }
  impl_->Put(key, "float", [value](sqlite3_stmt* s, int i) { sqlite3_bind_double(s, i, value); });
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
  impl_->Put(key, "string", [&value](sqlite3_stmt* s, int i) {
    sqlite3_bind_text(s, i, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  });
}

int32_t PrefsStore::GetInt(const std::string& key, int32_t defaultValue) const {
  Use use(impl_->get);
  if (!impl_->Find(use, key, "int", SQLITE_INTEGER)) return defaultValue;
  sqlite3_int64 v = sqlite3_column_int64(*use, 1);
  if (v < INT32_MIN) return INT32_MIN;
  if (v > INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(v);
}

float PrefsStore::GetFloat(const std::string& key, float defaultValue) const {
  Use use(impl_->get);
  if (!impl_->Find(use, key, "float", SQLITE_FLOAT)) return defaultValue;
  return static_cast<float>(sqlite3_column_double(*use, 1));
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  Use use(impl_->get);
  if (!impl_->Find(use, key, "string", SQLITE_TEXT)) return defaultValue;
  auto text = reinterpret_cast<const char*>(sqlite3_column_text(*use, 1));
  // The byte count, not a terminator, sets the length, so zero bytes inside a string survive the
  // round trip with SetString.
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(*use, 1)));
}

std::optional<int64_t> PrefsStore::GetWholeNumber(const std::string& key) const {
  Use use(impl_->get);
  use.Text(1, key);
  if (sqlite3_step(*use) != SQLITE_ROW) return std::nullopt;
  auto stored = reinterpret_cast<const char*>(sqlite3_column_text(*use, 0));
  const std::string_view type = stored ? stored : "";
  if (type != "int" && type != "float" && type != "string") return std::nullopt;  // an unreadable row
  // The storage class picks the conversion, not the label: a row labelled "string" that holds the
  // integer 5 gives 5.
  switch (sqlite3_column_type(*use, 1)) {
    case SQLITE_INTEGER:
      return sqlite3_column_int64(*use, 1);
    case SQLITE_FLOAT: {
      const double v = sqlite3_column_double(*use, 1);
      if (!std::isfinite(v)) return std::nullopt;
      return SaturatingRound(v);
    }
    case SQLITE_TEXT: {
      auto text = reinterpret_cast<const char*>(sqlite3_column_text(*use, 1));
      return NumberInText(std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(*use, 1))));
    }
    default:
      return std::nullopt;
  }
}

// True also for a row whose type the getters refuse, so a present key can still read as its
// default.
bool PrefsStore::HasKey(const std::string& key) const {
  Use use(impl_->has);
  use.Text(1, key);
  return sqlite3_step(*use) == SQLITE_ROW;
}

// Deleting a missing key is a successful statement, so both hooks still run, the commit hook only
// outside a batch.
void PrefsStore::DeleteKey(const std::string& key) {
  Use use(impl_->erase);
  use.Text(1, key);
  impl_->Write(use, "delete setting '" + key + "'", key);
}

void PrefsStore::DeleteAll() {
  Use use(impl_->eraseAll);
  impl_->Write(use, "delete all settings", "");
}

}  // namespace engine
