// The class-wide field table of a node class with its count of live instances: the
// first instance creates and fills the table, the last one frees it.
#pragma once

#include <memory>

#include "kit/QkExport.h"
#include "vrml/QvFieldTable.h"

class QK_EXPORT QvClassTable {
public:
    // Counts one more instance; `first` tells the caller to register the fields.
    QvFieldTable* attach(bool& first)
    {
        first = !m_table;
        if (first)
            m_table = std::make_unique<QvFieldTable>();
        ++m_instances;
        return m_table.get();
    }
    void detach()
    {
        if (m_instances > 0 && --m_instances == 0)
            m_table.reset();
    }
    QvFieldTable* get() const { return m_table.get(); }
    int getInstanceCount() const { return m_instances; }

private:
    std::unique_ptr<QvFieldTable> m_table;
    int m_instances = 0;
};

// One field of a class in registration order, and one value of an enumeration.
struct QvFieldSlot {
    const char* name;
    QvFieldBase* field;
};

struct QvEnumValue {
    const char* type;
    const char* name;
    int value;
};
