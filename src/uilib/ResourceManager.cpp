/*
 * Reads the resource description and language files, both XML, from the resource folder.
 * LoadResource registers each font with the paint manager and keeps its spec. It also records
 * named layout files, default attribute lists keyed by lower-case class name, and icon files by
 * id. LoadLanguage swaps in a new id-to-text map only after the whole file reads, then drops the
 * texts already drawn. Translate looks a key up in that map, then asks the query object, then
 * returns the key. Release clears all of it and bumps the text generation.
 */
#include "uilib/ResourceManager.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <algorithm>
#include <filesystem>

#include "platform/FileStore.h"
#include "platform/Trace.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/RenderEngine.h"

namespace DuiLib {
namespace {

// Unlike the image path lookup, this joins relative names to the resource folder without checking
// that the file exists there.
std::string InResourceFolder(const std::string& file) {
    std::filesystem::path path(file);
    if (path.is_absolute()) {
        return file;
    }
    return (std::filesystem::path(CPaintManagerUI::GetResourcePath()) / path).string();
}

// A missing attribute gives an empty string.
std::string Attr(const QXmlStreamReader& xml, const char* name) {
    return xml.attributes().value(QLatin1String(name)).toString().toStdString();
}

// Runs each element of the file through visit; false with a trace on a
// parse error.
template <class Visit>
bool ReadXml(const std::string& file, Visit visit) {
    std::string text;
    // Any result other than kRead counts as failure, a file over kReadLimit included.
    if (platform::ReadRegularFile(InResourceFolder(file), text, platform::kReadLimit) !=
        platform::FileRead::kRead) {
        platform::TraceF("%s: cannot be read", file.c_str());
        return false;
    }
    QXmlStreamReader xml(QByteArray::fromStdString(text));
    // On a parse error, atEnd turns true and reading stops. Elements visited before it keep their
    // effect, so a broken file can load in part.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            visit(xml);
        }
    }
    if (xml.hasError()) {
        platform::TraceF("%s(%lld): %s", file.c_str(), static_cast<long long>(xml.lineNumber()),
                         xml.errorString().toStdString().c_str());
        return false;
    }
    return true;
}

}  // namespace

CResourceManager& CResourceManager::GetInstance() {
    // Made on the first call and shared by every caller afterwards.
    static CResourceManager manager;
    return manager;
}

bool CResourceManager::LoadResource(const std::string& file) {
    return ReadXml(file, [&](QXmlStreamReader& xml) {
        auto name = xml.name();
        if (name == QLatin1String("Font")) {
            // A font without id gets -1 and one without size gets 12.
            FontSpec font{ParseInt(Attr(xml, "id"), -1),     Attr(xml, "name"),
                          ParseInt(Attr(xml, "size"), 12),   ParseBool(Attr(xml, "bold")),
                          ParseBool(Attr(xml, "underline")), ParseBool(Attr(xml, "italic")),
                          ParseBool(Attr(xml, "default"))};
            CPaintManagerUI::AddFont(font.id, font.family, font.size, font.bold, font.underline,
                                     font.italic, font.isDefault);
            // A description read again replaces the fonts it declared before.
            auto same = std::find_if(m_fonts.begin(), m_fonts.end(),
                                     [&font](const FontSpec& f) { return f.id == font.id; });
            if (same != m_fonts.end()) {
                *same = std::move(font);
            } else {
                m_fonts.push_back(std::move(font));
            }
        } else if (name == QLatin1String("Xml")) {
            // A later element with the same name replaces the earlier one, as do repeated Default
            // and Icon entries.
            m_xmls[Attr(xml, "name")] = Attr(xml, "file");
        } else if (name == QLatin1String("Default")) {
            // Lower-casing here and in GetDefaultAttributeList makes class names match whatever
            // their case.
            m_defaults[ToLower(Attr(xml, "name"))] = Attr(xml, "value");
        } else if (name == QLatin1String("Icon")) {
            m_icons[static_cast<unsigned>(ParseInt(Attr(xml, "id")))] = Attr(xml, "file");
        } else if (name != QLatin1String("Res")) {
            platform::TraceF("%s(%lld): unknown element %s", file.c_str(),
                             static_cast<long long>(xml.lineNumber()),
                             name.toString().toStdString().c_str());
        }
    });
}

std::string CResourceManager::GetXmlPath(const std::string& name) const {
    auto it = m_xmls.find(name);
    // An unknown name is returned as it is, so it is taken as a path itself.
    return it == m_xmls.end() ? name : it->second;
}

std::string CResourceManager::GetIconFile(unsigned id) const {
    auto it = m_icons.find(id);
    // A relative file is resolved in the resource folder; an unknown id gives an empty string.
    return it == m_icons.end() ? std::string() : InResourceFolder(it->second);
}

const std::string* CResourceManager::GetDefaultAttributeList(const std::string& className) const {
    auto it = m_defaults.find(ToLower(className));
    return it == m_defaults.end() ? nullptr : &it->second;
}

bool CResourceManager::ReadLanguage(const std::string& file,
                                    std::unordered_map<std::string, std::string>& texts) {
    // On failure texts may hold part of the file, but LoadLanguage then discards it, so the
    // current language stays.
    texts.clear();
    return ReadXml(file, [&](QXmlStreamReader& xml) {
        if (xml.name() == QLatin1String("Text")) {
            texts[Attr(xml, "id")] = Attr(xml, "value");
        }
    });
}

bool CResourceManager::LoadLanguage(const std::string& file) {
    std::unordered_map<std::string, std::string> texts;
    if (!ReadLanguage(file, texts)) {
        return false;
    }
    m_texts = std::move(texts);
    m_sLanguage = file;
    // Bumped so anything holding texts of the old language can tell they are stale.
    ++m_textsGeneration;
    // The texts drawn so far are those of the old language.
    CRenderEngine::FlushTexts();
    return true;
}

const std::string* CResourceManager::FindText(const std::string& key) const {
    auto it = m_texts.find(key);
    return it == m_texts.end() ? nullptr : &it->second;
}

std::string CResourceManager::Translate(const std::string& key) const {
    // An empty key is returned at once, without asking the query object.
    if (key.empty()) {
        return key;
    }
    if (const std::string* text = FindText(key)) {
        return *text;
    }
    if (m_pQuery != nullptr) {
        std::string text = m_pQuery->QueryControlText(key, {});
        // An empty answer from the query counts as no answer, and the key itself is returned.
        if (!text.empty()) {
            return text;
        }
    }
    return key;
}

void CResourceManager::Release() {
    m_xmls.clear();
    m_icons.clear();
    m_defaults.clear();
    m_fonts.clear();
    m_texts.clear();
    m_sLanguage.clear();
    m_pQuery = nullptr;
    // Bumped as well, since the texts are gone.
    ++m_textsGeneration;
}

}  // namespace DuiLib
