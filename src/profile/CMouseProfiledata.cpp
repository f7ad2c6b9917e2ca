/*
 * Adds the mouse sections to the base document: the DPI stage list and active stage under
 * "DPIStages", system settings packed as 16-bit halves of three words, and the sensor correction
 * list, which is only read. The third system word is split over two objects, its low half in
 * "SystemStages" and its high half in "ReportStages".
 */
#include "profile/CMouseProfiledata.h"

#include "profile/JsonAccess.h"
#include "profile/JsonMembers.h"
#include "profile/WideText.h"

namespace profile {
namespace {

// The report rate sits in the high half of the third word, in its own object.
const HalfWordMember kSystemMembers[] = {
    {"DoubleClickTime", &SystemWords::a, 0},  {"MouseSpeed", &SystemWords::a, 16},
    {"PointerPrecision", &SystemWords::b, 0}, {"ScorllPage", &SystemWords::b, 16},
    {"WheelScorlllinse", &SystemWords::c, 0},
};
// This "StageActive" belongs to "ReportStages" and is not the active DPI stage of the same name
// inside "DPIStages".
const HalfWordMember kReportMembers[] = {{"StageActive", &SystemWords::c, 16}};

const JsonMember<CorrectEntry, uint8_t> kCorrectMembers[] = {
    {"CorrectPixThresh", &CorrectEntry::correctPixThresh},
    {"CorrectMinSq", &CorrectEntry::correctMinSq},
    {"CorrectSelect", &CorrectEntry::correctSelect},
};

const JsonMember<DpiStage, uint8_t> kStageBytes[] = {
    {"StageActive", &DpiStage::stageActive}, {"StageXY", &DpiStage::stageXY},
    {"StageColorR", &DpiStage::stageColorR}, {"StageColorG", &DpiStage::stageColorG},
    {"StageColorB", &DpiStage::stageColorB},
};

const JsonMember<DpiStage, uint16_t> kStageWords[] = {
    {"StageDPIX", &DpiStage::stageDPIX},
    {"StageDPIY", &DpiStage::stageDPIY},
};

}  // namespace

// The cache only grows. A JSON list shorter than the cache leaves the later cached stages as they
// were, and a missing "DPIStages" returns the cache unchanged. m_activeStage changes only when the
// section is an object.
std::vector<DpiStage> CMouseProfiledata::ReadDPIStages() {
    const Json::Value& stages = MemberOf(m_profileDocument, "DPIStages");
    if (stages.isObject()) {
        m_activeStage = static_cast<int>(IntegerOf(MemberOf(stages, "StageActive")));
        const Json::Value& list = MemberOf(stages, "StageDPIs");
        if (list.isArray()) {
            if (m_dpiStages.size() < list.size()) {
                m_dpiStages.resize(list.size());
            }
            for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
                ReadMembers(list[i], kStageBytes, m_dpiStages[i]);
                ReadMembers(list[i], kStageWords, m_dpiStages[i]);
            }
        }
    }
    return m_dpiStages;
}

// An empty list only sets the cache. Stages past the list's end stay in the document, and the
// active stage is written separately by WriteActiveStage.
void CMouseProfiledata::WriteDPIStages(const std::vector<DpiStage>& list) {
    m_dpiStages = list;
    if (list.empty()) {
        return;
    }
    Json::Value& stages = ObjectMember(ObjectMember(WritableDocument(), "DPIStages"), "StageDPIs");
    for (size_t i = 0; i < list.size(); ++i) {
        Json::Value& element = ArrayElement(stages, static_cast<uint32_t>(i));
        WriteMembers(element, kStageBytes, list[i]);
        WriteMembers(element, kStageWords, list[i]);
    }
}

void CMouseProfiledata::WriteActiveStage(int stage) {
    m_activeStage = stage;
    ObjectMember(ObjectMember(WritableDocument(), "DPIStages"), "StageActive") = stage;
}

// "ReportStages" is read only when "SystemStages" is an object. For example, a report value of
// 1000 with a wheel value of 3 gives c = 3 + (1000 << 16) = 65536003.
SystemWords CMouseProfiledata::ReadMouseSystem() {
    const Json::Value& system = MemberOf(m_profileDocument, "SystemStages");
    SystemWords words;
    if (system.isObject()) {
        ReadHalves(system, kSystemMembers, words);
        const Json::Value& report = MemberOf(m_profileDocument, "ReportStages");
        if (report.isObject()) {
            ReadHalves(report, kReportMembers, words);
        }
    }
    m_system = words;
    return words;
}

void CMouseProfiledata::WriteMouseSystem(uint32_t a, uint32_t b, uint32_t c) {
    m_system = {a, b, c};
    Json::Value& document = WritableDocument();
    WriteHalves(ObjectMember(document, "SystemStages"), kSystemMembers, m_system);
    WriteHalves(ObjectMember(document, "ReportStages"), kReportMembers, m_system);
}

std::vector<CorrectEntry> CMouseProfiledata::ReadCorrectInfo() {
    std::vector<CorrectEntry> list;
    const Json::Value& corrections = MemberOf(m_profileDocument, "CorrectInfo");
    if (corrections.isArray()) {
        for (const Json::Value& element : corrections) {
            CorrectEntry entry;
            ReadMembers(element, kCorrectMembers, entry);
            // The name is held as UTF-8 in the document and handed to callers as a wide string.
            entry.correctName = Utf8ToWide(StringOf(MemberOf(element, "CorrectName")));
            list.push_back(entry);
        }
    }
    m_corrections = list;
    return list;
}

}  // namespace profile
