#pragma once
// What tells the filters apart: the identifiers the rest of the system knows them by. A filter is
// declared as
//
//   class TavWindFilter : public TavFilterKind<TavWindFilter> {
//   public:
//       static constexpr TavFilterIdentity kIdentity{"TavWindFilter", "Wind", ...};
//   };
//
// and registered from its file with registerFilterKind<T>(): by class name for the commands, and
// into the filter catalog, from which the Filter menu and the filter table are read. A filter
// with parameters lists them as
//
//       static constexpr TavFilterParameter kParameters[]{...};
//
// and gets its properties, its operation values (in row order, after the base's) and its reset
// from that table; a filter that sends anything else says so itself. A filter that shares code
// with another names that one's class as Base; declared on another filter, it keeps that one's
// handling of the rows and brings its own rows and identity.

#include "engine/filters/TavFilterCatalog.h"
#include "engine/filters/TavFilterParameters.h"
#include "engine/filters/TavFilterable.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavLocalization.h"

#include <span>
#include <type_traits>

// The properties and operation values of a filter's rows, added once at the root of its classes:
// the rows are those of the class the filter is (parameterRows).
template<class Base>
class TavFilterRows : public Base {
public:
    void updateOperationsParameters() override
    {
        Base::updateOperationsParameters();
        if (const auto operation = this->filterOperation()) filterparameter::writeValues(*this->properties(), this->parameterRows(), *operation);
    }

protected:
    TavFilterRows() = default;
    template<class... Arguments>
    explicit TavFilterRows(Arguments&&... arguments) : Base(std::forward<Arguments>(arguments)...)
    {
    }
    void buildProperties() override
    {
        this->prepareProperties();
        Base::buildProperties();
        filterparameter::addProperties(*this->properties(), this->parameterRows(), this->image());
        this->addPropertiesAfterRows();
    }
};

template<class Base>
concept TavFilterWithRows = requires { typename Base::FilterRoot; };

template<class Kind, class Base = TavFilterable>
class TavFilterKind : public std::conditional_t<TavFilterWithRows<Base>, Base, TavFilterRows<Base>> {
    using Root = std::conditional_t<TavFilterWithRows<Base>, Base, TavFilterRows<Base>>;

public:
    // The class whose rows layer a filter declared on this one shares.
    using FilterRoot = TavFilterKind;
    static inline const QString kClassName = QString::fromLatin1(Kind::kIdentity.className);

    static TavMerger::Ptr newEmpty() { return TavMerger::Ptr(new Kind); }
    TavMerger::Ptr makeEmpty() const override { return newEmpty(); }

    QString description() const override
    {
        const TavFilterIdentity& identity = Kind::kIdentity;
        switch (identity.naming) {
        case TavFilterNaming::Filters: return this->nameWithKey(identity.name);
        case TavFilterNaming::Menu: return TavLocalization::tr("Menu", identity.name);
        case TavFilterNaming::Fixed: break;
        }
        return QString::fromLatin1(identity.name);
    }
    QString controllerName() const override { return text(Kind::kIdentity.controllerName); }
    QString filterOperationClass() const override { return text(Kind::kIdentity.operationClass); }
    QString filterNodeName() const override { return text(Kind::kIdentity.nodeName); }

    // The filter's own parameter rows; none for a filter that builds its properties itself.
    static std::span<const TavFilterParameter> parameters()
    {
        if constexpr (requires { Kind::kParameters; }) return Kind::kParameters;
        else return {};
    }
    std::span<const TavFilterParameter> parameterRows() const override { return parameters(); }

protected:
    TavFilterKind() = default;
    // For a base that takes arguments.
    template<class... Arguments>
    explicit TavFilterKind(Arguments&&... arguments) : Root(std::forward<Arguments>(arguments)...)
    {
    }

private:
    static QString text(const char* value) { return value ? QString::fromLatin1(value) : QString(); }
};

// Makes the filter startable by its class name and enters it into the catalog.
template<class Kind>
bool registerFilterKind()
{
    TavFilterCatalog::add(Kind::kIdentity);
    return TavFilterable::registerFilterClass<Kind>(QString::fromLatin1(Kind::kIdentity.className));
}
