/*
 * Keeps one process-wide registry from class name to creator, with a separate list of names in
 * first-registration order, plus helpers that register a whole table or create a control from a
 * table by tag without using the registry.
 */
#include "uilib/ControlFactory.h"

#include <algorithm>

#include "uilib/UiTypes.h"

namespace DuiLib {

CControlFactory& CControlFactory::GetInstance() {
    static CControlFactory factory;
    return factory;
}

void CControlFactory::RegistControl(const std::string& className, CreateClass create) {
    // Only a first registration appends to m_order, so registering again replaces the creator but
    // keeps the name's place.
    if (m_classes.count(className) == 0) {
        m_order.push_back(className);
    }
    m_classes[className] = std::move(create);
}

CControlUI* CControlFactory::CreateControl(const std::string& className) const {
    auto it = m_classes.find(className);
    return it == m_classes.end() ? nullptr : it->second();
}

bool CControlFactory::IsRegistered(const std::string& className) const {
    return m_classes.count(className) != 0;
}

void CControlFactory::Clear() {
    m_classes.clear();
    m_order.clear();
}

void RegisterControlClasses(std::span<const ControlClassRow> rows) {
    CControlFactory& factory = CControlFactory::GetInstance();
    for (const ControlClassRow& row : rows) {
        factory.RegistControl(row.name, row.create);
    }
}

CControlUI* CreateControlOfTag(std::span<const ControlClassRow> rows, const std::string& tag) {
    for (const ControlClassRow& row : rows) {
        // The first row that matches wins; this match ignores case while the registry lookup does
        // not.
        if (EqualsNoCase(tag, row.name)) {
            return row.create();
        }
    }
    return nullptr;
}

}  // namespace DuiLib
