/*
 * Keeps the local date of the last update-service answer in a small JSON file in the user's data
 * folder. ReadLastCheck returns the stored text, or an empty string on any read or shape problem.
 * WriteLastCheck writes a new object holding only that date, and DateText builds the text from a
 * local time.
 */
#include "update/UpdateTimeFile.h"

#include "platform/Paths.h"
#include "profile/JsonFile.h"

namespace update {
namespace {

constexpr std::size_t kTimeFileLimit = 4096;

}  // namespace

std::filesystem::path UpdateTimeFile() {
    return platform::UserDataFolder() / "updatetime.config";
}

std::string ReadLastCheck(const std::filesystem::path& file) {
    const profile::JsonFileRead read = profile::ReadJson(file, kTimeFileLimit);
    // Any read result other than kRead, or a top level that is not an object, gives an empty date
    // rather than an error.
    if (read.result != profile::JsonRead::kRead || !read.value.isObject()) {
        return {};
    }
    const Json::Value& last = read.value["updatelasttime"];
    if (!last.isObject() || !last["value"].isString()) {
        return {};
    }
    return last["value"].asString();
}

bool WriteLastCheck(const std::filesystem::path& file, const std::string& date) {
    Json::Value root(Json::objectValue);
    root["updatelasttime"]["value"] = date;
    return profile::TryWriteJsonFile(root, file);
}

std::string DateText(const platform::LocalTime& time) {
    return std::to_string(time.year) + "-" + std::to_string(time.month) + "-" +
           std::to_string(time.day);
}

}  // namespace update
