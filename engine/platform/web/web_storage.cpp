/*
 * Copies files between the page's in-memory file system and localStorage, and reaches the page's
 * notice bar and address. The work is done in JavaScript functions, and thin C++ wrappers turn
 * their 0 or 1 into a bool. The storage functions catch their exceptions, so a full or blocked
 * storage reaches the caller as false.
 */
#include "engine/platform/web/web_storage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

namespace engine::web {
namespace {

// clang-format off
EM_JS(int, tn_restore_file, (const char* key, const char* path), {
  try {
    var text = window.localStorage.getItem(UTF8ToString(key));
    if (text === null) return 0;
    // localStorage holds only text, so files are kept as base64; decoding gives one character per
    // byte.
    var binary = atob(text);
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    FS.writeFile(UTF8ToString(path), bytes);
    return 1;
  } catch (e) {
    console.warn('TidyNest: stored copy of ' + UTF8ToString(key) + ' not readable: ' + e);
    return 0;
  }
});

EM_JS(int, tn_mirror_file, (const char* key, const char* path), {
  try {
    var bytes = FS.readFile(UTF8ToString(path));
    var parts = [];
    // Each byte becomes a call argument, and browsers limit how many a call may take. A file of
    // 70000 bytes goes in pieces of 32768, 32768 and 4464.
    for (var i = 0; i < bytes.length; i += 0x8000)
      parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000)));
    window.localStorage.setItem(UTF8ToString(key), btoa(parts.join("")));
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, tn_append_line, (const char* key, const char* line, int maxBytes), {
  try {
    var k = UTF8ToString(key);
    var text = (window.localStorage.getItem(k) || "") + UTF8ToString(line) + '\n';
    // With a limit of 10, "aaaa\nbbbb\n" plus "cc\n" makes 13, so the first line goes and 8
    // remain. A new line longer than the limit is dropped as well, leaving the text empty.
    while (text.length > maxBytes) {
      var cut = text.indexOf('\n');
      if (cut < 0) { text = ""; break; }
      text = text.substring(cut + 1);
    }
    window.localStorage.setItem(k, text);
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, tn_show_notice, (const char* text), {
  var bar = document.getElementById('notice');
  if (!bar) return;
  bar.textContent = UTF8ToString(text);
  bar.style.display = 'block';
});

EM_JS(char*, tn_query_parameter, (const char* name), {
  var params = new URLSearchParams(window.location.search);
  var n = UTF8ToString(name);
  if (!params.has(n)) return 0;
  var value = params.get(n);
  var size = lengthBytesUTF8(value) + 1;
  var out = _malloc(size);
  stringToUTF8(value, out, size);
  return out;
});
// clang-format on

}  // namespace

bool RestoreFile(const std::string& key, const std::filesystem::path& file) {
  return tn_restore_file(key.c_str(), file.c_str()) != 0;
}

bool MirrorFile(const std::string& key, const std::filesystem::path& file) {
  return tn_mirror_file(key.c_str(), file.c_str()) != 0;
}

bool AppendLine(const std::string& key, const std::string& line, int maxBytes) {
  return tn_append_line(key.c_str(), line.c_str(), maxBytes) != 0;
}

void ShowNotice(const std::string& text) { tn_show_notice(text.c_str()); }

std::string QueryParameter(const std::string& name, const std::string& fallback) {
  // The JavaScript side allocated the string with malloc, so it is released with free. Null means
  // the parameter is absent; a bare one gives an empty string instead.
  std::unique_ptr<char, decltype(&std::free)> value(tn_query_parameter(name.c_str()), &std::free);
  return value ? std::string(value.get()) : fallback;
}

}  // namespace engine::web
