/*
 * Turns a layout written in XML into a tree of controls. Create takes either the layout text
 * itself or a file name, reads it with a Qt stream reader and hands it to Parse. Parse applies
 * Window, Font and Default elements to the paint manager and builds every other element through
 * BuildElement. BuildElement creates the control from the built-in table, the control factory or
 * the caller's callback, applies default and own attributes, adds the control to its parent
 * container and recurses into its children. Include builds other layout files into the current
 * parent through nested builders. Every problem becomes a line in m_reports, prefixed with the
 * file and line, and also goes to the trace; building continues past most problems.
 */
#include "uilib/DialogBuilder.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <unordered_map>

#include "platform/FileStore.h"
#include "platform/Trace.h"
#include "uilib/ButtonUI.h"
#include "uilib/CheckBoxUI.h"
#include "uilib/ColorPaletteUI.h"
#include "uilib/ComboUI.h"
#include "uilib/ContainerUI.h"
#include "uilib/ControlFactory.h"
#include "uilib/EditUI.h"
#include "uilib/HorizontalLayoutUI.h"
#include "uilib/LabelUI.h"
#include "uilib/ListContainerElementUI.h"
#include "uilib/ListLabelElementUI.h"
#include "uilib/ListUI.h"
#include "uilib/MenuElementUI.h"
#include "uilib/OptionUI.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ProgressUI.h"
#include "uilib/RenderEngine.h"
#include "uilib/ResourceManager.h"
#include "uilib/RichEditUI.h"
#include "uilib/SliderUI.h"
#include "uilib/TabLayoutUI.h"
#include "uilib/TextUI.h"
#include "uilib/VerticalLayoutUI.h"

namespace DuiLib {
namespace {

// Returns a new heap control with no manager or parent; BuildElement either adds it to a container
// or hands it back as the root.
template <class T>
CControlUI* Make() {
    return new T();
}

// Keyed by the lowercase class name, so CreateBuiltIn matches <Button> and <button> alike; the
// static table is built once, on the first lookup.
const std::unordered_map<std::string, CControlUI* (*)()>& BuiltIns() {
    static const std::unordered_map<std::string, CControlUI* (*)()> table = {
        {"control", Make<CControlUI>},
        {"container", Make<CContainerUI>},
        {"verticallayout", Make<CVerticalLayoutUI>},
        {"horizontallayout", Make<CHorizontalLayoutUI>},
        {"tablayout", Make<CTabLayoutUI>},
        {"label", Make<CLabelUI>},
        {"text", Make<CTextUI>},
        {"button", Make<CButtonUI>},
        {"option", Make<COptionUI>},
        {"checkbox", Make<CCheckBoxUI>},
        {"combo", Make<CComboUI>},
        {"list", Make<CListUI>},
        {"listlabelelement", Make<CListLabelElementUI>},
        {"listcontainerelement", Make<CListContainerElementUI>},
        {"edit", Make<CEditUI>},
        {"richedit", Make<CRichEditUI>},
        {"slider", Make<CSliderUI>},
        {"progress", Make<CProgressUI>},
        {"colorpalette", Make<CColorPaletteUI>},
        {"menuelement", Make<CMenuElementUI>},
    };
    return table;
}

// True for any name ending in "image", such as "bkimage" or "hotimage", and for "image" itself;
// the caller must lowercase the name first.
bool IsImageAttribute(const std::string& lowerName) {
    return lowerName.size() >= 5 && lowerName.compare(lowerName.size() - 5, 5, "image") == 0;
}

// An attribute the current element lacks comes back as an empty string.
std::string Attr(const QXmlStreamReader& xml, const char* name) {
    return xml.attributes().value(QLatin1String(name)).toString().toStdString();
}

}  // namespace

// A name outside the table gives nullptr, which sends BuildElement on to the factory and then to
// the callback.
CControlUI* CDialogBuilder::CreateBuiltIn(const std::string& className) {
    auto it = BuiltIns().find(ToLower(className));
    return it == BuiltIns().end() ? nullptr : it->second();
}

void CDialogBuilder::Report(long long line, const std::string& text) {
    std::string report = m_file + "(" + std::to_string(line) + "): " + text;
    platform::Trace(report);
    m_reports.push_back(report);
}

// The second parameter is not used. Callback and manager are kept for the whole build, and nested
// Include builders take them over.
CControlUI* CDialogBuilder::Create(const std::string& xml, const std::string&,
                                   IDialogBuilderCallback* callback, CPaintManagerUI* manager,
                                   CControlUI* parent) {
    m_callback = callback;
    m_manager = manager;
    QByteArray data;
    // Text that starts with '<' is taken as the layout itself. Anything else names a layout file:
    // the resource manager may map it to another path, and a relative path is read below the
    // resource path.
    if (!xml.empty() && xml.front() == '<') {
        m_file = "<layout text>";
        data = QByteArray::fromStdString(xml);
    } else {
        m_file = CResourceManager::GetInstance().GetXmlPath(xml);
        std::filesystem::path path(m_file);
        if (!path.is_absolute()) {
            path = std::filesystem::path(CPaintManagerUI::GetResourcePath()) / path;
        }
        std::string text;
        // Any answer but kRead leaves no tree at all.
        if (platform::ReadRegularFile(path, text, platform::kReadLimit) !=
            platform::FileRead::kRead) {
            Report(0, "layout file cannot be read");
            return nullptr;
        }
        data = QByteArray::fromStdString(text);
    }
    QXmlStreamReader reader(data);
    CControlUI* root = Parse(reader, parent);
    // On a parse error the partial tree is dropped. Without a parent, the root is still held only
    // here and is deleted; with a parent, the built controls were already added to it and are left
    // there.
    if (reader.hasError()) {
        Report(reader.lineNumber(), "layout does not parse: " + reader.errorString().toStdString());
        if (root != nullptr && parent == nullptr) {
            delete root;
        }
        return nullptr;
    }
    return root;
}

// <Include source="file" count="n"/>: the file's tree, n times (once by
// default), in place of the element.
CControlUI* CDialogBuilder::Include(QXmlStreamReader& xml, CControlUI* parent) {
    // The line and attributes are read first, because skipCurrentElement below moves the reader
    // past the element; any children written inside an Include are ignored.
    long long line = xml.lineNumber();
    std::string source = Attr(xml, "source");
    // count is at least 1, so count="0" or a negative count also builds the file once.
    int count = std::max(1, ParseInt(Attr(xml, "count"), 1));
    xml.skipCurrentElement();
    // An included tree needs a parent to go into; without one, Parse would keep only a single
    // root.
    if (parent == nullptr) {
        Report(line, "Include needs a parent control");
        return nullptr;
    }
    // m_depth counts Include levels across nested builders, since each inner builder starts from
    // the outer depth. A file that includes itself stops at kMaxIncludeDepth with a report instead
    // of recursing without end.
    if (++m_depth > kMaxIncludeDepth) {
        Report(line, "Include nested too deep: " + source);
        --m_depth;
        return nullptr;
    }
    CControlUI* first = nullptr;
    for (int i = 0; i < count; ++i) {
        // A fresh builder per copy keeps this builder's m_file intact, and its reports are copied
        // into this one's. Each copy adds its own controls to parent, so only the first copy is
        // returned, and the loop stops at the first copy that fails.
        CDialogBuilder inner;
        inner.m_depth = m_depth;
        CControlUI* built = inner.Create(source, {}, m_callback, m_manager, parent);
        m_reports.insert(m_reports.end(), inner.m_reports.begin(), inner.m_reports.end());
        if (built == nullptr) {
            break;
        }
        first = first != nullptr ? first : built;
    }
    --m_depth;
    return first;
}

// Names are compared in lowercase. Each setting needs a manager; without one, the value is read
// and dropped. sizebox, mininfo and maxinfo are accepted and left unused.
void CDialogBuilder::ApplyWindowAttributes(QXmlStreamReader& xml) {
    for (const QXmlStreamAttribute& attribute : xml.attributes()) {
        std::string name = ToLower(attribute.name().toString().toStdString());
        std::string value = attribute.value().toString().toStdString();
        uint32_t color = 0;
        if (name == "size") {
            UiSize size = ParseSize(value);
            if (m_manager != nullptr) {
                m_manager->SetInitSize(size.cx, size.cy);
            }
        } else if (name == "caption") {
            if (m_manager != nullptr) {
                m_manager->SetCaptionRect(ParseRect(value));
            }
        } else if (name == "roundcorner") {
            if (m_manager != nullptr) {
                m_manager->SetRoundCorner(ParseSize(value));
            }
        } else if (name == "defaultfontcolor" && ParseColor(value, color)) {
            if (m_manager != nullptr) {
                m_manager->SetDefaultTextColor(color);
            }
        } else if (name == "disabledfontcolor" && ParseColor(value, color)) {
            if (m_manager != nullptr) {
                m_manager->SetDefaultDisabledColor(color);
            }
        } else if (name != "sizebox" && name != "mininfo" && name != "maxinfo") {
            Report(xml.lineNumber(), "unknown window attribute '" + name + "'");
        }
    }
}

// Reads to the end of the document. The first control built becomes the root. With a parent, every
// top-level control is added to it, but only the first is returned.
CControlUI* CDialogBuilder::Parse(QXmlStreamReader& xml, CControlUI* parent) {
    CControlUI* root = nullptr;
    while (!xml.atEnd()) {
        QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            continue;
        }
        if (token != QXmlStreamReader::StartElement) {
            continue;
        }
        std::string name = xml.name().toString().toStdString();
        // The reader is not moved past a Window element, so elements inside it are read by this
        // same loop as if they stood at the top level.
        if (name == "Window") {
            ApplyWindowAttributes(xml);
            continue;
        }
        if (name == "Font") {
            // Fonts go to the paint manager's shared table, not to m_manager, so they are added
            // even when no manager is given; an absent id or size falls back to -1 and 12.
            CPaintManagerUI::AddFont(
                ParseInt(Attr(xml, "id"), -1), Attr(xml, "name"), ParseInt(Attr(xml, "size"), 12),
                ParseBool(Attr(xml, "bold")), ParseBool(Attr(xml, "underline")),
                ParseBool(Attr(xml, "italic")), ParseBool(Attr(xml, "default")));
            xml.skipCurrentElement();
            continue;
        }
        // Stores an attribute list under a class name; BuildElement applies it before an element's
        // own attributes.
        if (name == "Default") {
            if (m_manager != nullptr) {
                m_manager->AddDefaultAttributeList(Attr(xml, "name"), Attr(xml, "value"));
            }
            xml.skipCurrentElement();
            continue;
        }
        long long line = xml.lineNumber();
        CControlUI* control = BuildElement(xml, parent);
        if (control != nullptr && root == nullptr) {
            root = control;
        } else if (control != nullptr && parent == nullptr) {
            Report(line, "a layout holds one root control; '" + name + "' is left out");
            delete control;
        }
        // After an XML error the loop stops; Create then reports the error and drops the tree.
        if (xml.hasError()) {
            break;
        }
    }
    return root;
}

// Builds one control element and, recursively, its children; the reader ends
// on the element's end tag.
CControlUI* CDialogBuilder::BuildElement(QXmlStreamReader& xml, CControlUI* parent) {
    // The tag name is kept as written: "Include" must match exactly, while the built-in lookup
    // ignores case.
    std::string className = xml.name().toString().toStdString();
    long long line = xml.lineNumber();
    if (className == "Include") {
        return Include(xml, parent);
    }
    // Built-ins come before the factory, and the factory before the callback, so neither of them
    // can replace a built-in class.
    CControlUI* control = CreateBuiltIn(className);
    if (control == nullptr) {
        control = CControlFactory::GetInstance().CreateControl(className);
    }
    if (control == nullptr && m_callback != nullptr) {
        control = m_callback->CreateControl(className);
    }
    if (control == nullptr) {
        Report(line, "unknown control class '" + className + "'");
        xml.skipCurrentElement();
        return nullptr;
    }
    // Points back to the element, for example "XML/main.xml:12", or "<layout text>:12" for inline
    // text.
    control->SetSource(m_file + ":" + std::to_string(line));

    // The defaults are looked up by tag name, then by GetClass. The manager's lists are searched
    // first, and the resource manager's only when the manager has none for either name; at most
    // one list is applied.
    const std::string* defaults = nullptr;
    for (const std::string& name : {className, control->GetClass()}) {
        if (defaults == nullptr && m_manager != nullptr) {
            defaults = m_manager->GetDefaultAttributeList(name);
        }
    }
    for (const std::string& name : {className, control->GetClass()}) {
        if (defaults == nullptr) {
            defaults = CResourceManager::GetInstance().GetDefaultAttributeList(name);
        }
    }
    // Defaults go on before the element's own attributes, so an attribute written on the element
    // overrides its default.
    if (defaults != nullptr && !control->ApplyAttributeList(*defaults)) {
        Report(line, "default attributes of '" + className + "' hold an unknown attribute");
    }
    for (const QXmlStreamAttribute& attribute : xml.attributes()) {
        std::string name = attribute.name().toString().toStdString();
        std::string value = attribute.value().toString().toStdString();
        // An unknown attribute is reported and skipped; the remaining attributes are still
        // applied.
        if (!control->SetAttribute(name, value)) {
            Report(line, "unknown attribute '" + name + "' of " + className);
            continue;
        }
        // This check only reports: the value stays set even when its image file is missing.
        if (IsImageAttribute(ToLower(name)) && !value.empty()) {
            TDrawInfo info;
            if (CRenderEngine::ParseDrawInfo(value, info) &&
                !CRenderEngine::ImageExists(info.sFile)) {
                Report(line, "image not found: " + info.sFile);
            }
        }
    }

    // The control is added before its children are built, so they go in, in document order, under
    // a control that is already placed.
    if (parent != nullptr) {
        auto* container = dynamic_cast<CContainerUI*>(parent);
        // A control that is not a container cannot take children, so the new control and its whole
        // subtree are dropped.
        if (container == nullptr) {
            Report(line, "'" + className + "' placed in a control that holds no children");
            delete control;
            xml.skipCurrentElement();
            return nullptr;
        }
        container->Add(control);
    }

    // Each nested BuildElement consumes up to its own end tag, so the first EndElement seen here
    // belongs to this element. Text and comments between children are skipped.
    while (!xml.atEnd()) {
        QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            break;
        }
        if (token == QXmlStreamReader::StartElement) {
            BuildElement(xml, control);
        }
    }
    return control;
}

}  // namespace DuiLib
