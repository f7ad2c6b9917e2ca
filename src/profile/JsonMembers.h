// Member tables of the profile records: each record's JSON member names are
// written once, in a table that both reading and writing go through.
#pragma once

#include <json/json.h>

#include <cstddef>
#include <string>

#include "profile/JsonAccess.h"
#include "profile/ProfileRecords.h"

namespace profile {

// How a member is read: as an integer cut to the field's width, or as a flag
// (true or a non-zero number reads as 1). Both are written as integers.
enum class MemberRead { kInteger, kFlag };

template <typename Record, typename Field>
struct JsonMember {
    const char* key;
    Field Record::*field;
    MemberRead read = MemberRead::kInteger;
};

// Reads every member of the table from `object` into `record`; a missing
// member or one of the wrong type reads as 0.
template <typename Record, typename Field, std::size_t N>
void ReadMembers(const Json::Value& object, const JsonMember<Record, Field> (&table)[N],
                 Record& record) {
    for (const JsonMember<Record, Field>& member : table) {
        const Json::Value& value = MemberOf(object, member.key);
        record.*member.field = member.read == MemberRead::kFlag
                                   ? static_cast<Field>(FlagOf(value) ? 1 : 0)
                                   : static_cast<Field>(IntegerOf(value));
    }
}

// Writes every member of the table into `object`, keeping its other members.
template <typename Record, typename Field, std::size_t N>
void WriteMembers(Json::Value& object, const JsonMember<Record, Field> (&table)[N],
                  const Record& record) {
    for (const JsonMember<Record, Field>& member : table) {
        ObjectMember(object, member.key) = record.*member.field;
    }
}

// A text member of a record (UTF-8 in the file and in the record).
template <typename Record>
struct JsonTextMember {
    const char* key;
    std::string Record::*field;
};

// Reads every text member of the table; a missing member or one that is not
// a string reads as empty.
template <typename Record, std::size_t N>
void ReadTexts(const Json::Value& object, const JsonTextMember<Record> (&table)[N],
               Record& record) {
    for (const JsonTextMember<Record>& member : table) {
        record.*member.field = StringOf(MemberOf(object, member.key));
    }
}

template <typename Record, std::size_t N>
void WriteTexts(Json::Value& object, const JsonTextMember<Record> (&table)[N],
                const Record& record) {
    for (const JsonTextMember<Record>& member : table) {
        ObjectMember(object, member.key) = record.*member.field;
    }
}

// A 16-bit setting kept in one half of a word of `SystemWords`.
struct HalfWordMember {
    const char* key;
    uint32_t SystemWords::*word;
    unsigned shift;  // 0 for the low half, 16 for the high half
};

// Ors every member's low 16 bits into its half of `words`.
template <std::size_t N>
void ReadHalves(const Json::Value& object, const HalfWordMember (&table)[N], SystemWords& words) {
    for (const HalfWordMember& member : table) {
        const auto half = static_cast<uint32_t>(IntegerOf(MemberOf(object, member.key))) & 0xFFFF;
        words.*member.word |= half << member.shift;
    }
}

template <std::size_t N>
void WriteHalves(Json::Value& object, const HalfWordMember (&table)[N], const SystemWords& words) {
    for (const HalfWordMember& member : table) {
        ObjectMember(object, member.key) = (words.*member.word >> member.shift) & 0xFFFF;
    }
}

}  // namespace profile
